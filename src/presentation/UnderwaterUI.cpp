/*
 * Hides each listed variant before showing the one at the given index, so an index out of range or
 * an empty entry leaves them hidden.
 */
#include "presentation/UnderwaterUI.h"

#include "platform/engine/SceneObject.h"

void UnderwaterUI::FirstFrame() {
    waterSwitch = object().Get<Dropdown>();
    if (waterSwitch) waterSwitch->caption = "Water Type";
}

void UnderwaterUI::OnChange(int index) {
    for (SceneObject* o : options)
        if (o) o->SetActive(false);
    if (index >= 0 && index < static_cast<int>(options.size()) && options[index])
        options[index]->SetActive(true);
}
