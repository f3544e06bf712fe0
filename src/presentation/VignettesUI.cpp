/*
 * Shows the image with the sprite at the given index; an index out of range or an empty entry
 * hides it and keeps its old sprite.
 */
#include "presentation/VignettesUI.h"

#include "platform/engine/SceneObject.h"

void VignettesUI::FirstFrame() {
    switcher = object().Get<Dropdown>();
    if (switcher) switcher->caption = "Vingette Type";
}

void VignettesUI::OnChange(int index) {
    if (!image) return;
    bool chosen =
        index >= 0 && index < static_cast<int>(options.size()) && !options[index].IsNone();
    image->object().SetActive(chosen);
    if (chosen) image->sprite = options[index];
}
