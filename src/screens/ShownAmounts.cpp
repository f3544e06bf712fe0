/*
 * Writes the standing amount texts again from the values their owners hold; without the Main
 * object or its controller only the income and parts are skipped, and the fabricators still
 * update.
 */
#include "screens/ShownAmounts.h"

#include "platform/engine/Scene.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

void ShowAmountsAgain(Scene& scene) {
    if (SceneObject* main = scene.Find("Main"))
        if (auto* game = main->Get<Undead_Creation_Sc>()) {
            game->RefreshIncomeText(true);
            if (game->partsText) game->partsText->text = game->parts.ToString();
        }
    for (SceneObject* o : scene.AllObjects())
        if (auto* f = o->Get<Fabricator_Sc>()) f->UpdateFabricator(false);
}
