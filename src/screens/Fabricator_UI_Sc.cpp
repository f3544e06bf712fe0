#include "screens/Fabricator_UI_Sc.h"

#include "platform/SceneObject.h"

void Fabricator_UI_Sc::Show(Fabricator_Sc* f) {
    fabricator = f;
    object().SetActive(true);
}
