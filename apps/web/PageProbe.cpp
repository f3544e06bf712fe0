// What the page (and its tests) may ask the running game: where an object is drawn, whether
// it is active, a label's text, the log. Answers are JSON text, valid until the next call.
#include <emscripten.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "WebGame.h"
#include "bonuses/Offline_Income_Ui_Sc.h"
#include "persistence/SaveManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Widgets.h"
#include "screens/GuiScreens.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

// Exported functions look up objects by scene path or read the running game, then hand back a C
// string of JSON or a plain 0 or 1. The lookups go through the game, its session and the current
// scene, and end in JSON null or 0 when a link is missing. Drawn positions come from the draw list
// of the last frame built, so they stand still while the game is suspended. Two of the queries
// also reset the figures they report.
WebGame* TheWebGame();

namespace {

// Owns the text behind the returned pointers: static storage outlives the call, and the next
// answer overwrites it.
std::string answer;

const char* Answer(const nlohmann::json& j) {
    answer = j.dump();
    return answer.c_str();
}

// A non-null result also proves that the game and its scene exist, so callers dereference both
// without a check once they have an object.
SceneObject* At(const char* path) {
    WebGame* game = TheWebGame();
    Scene* scene = game ? game->session().scene() : nullptr;
    return scene ? scene->FindPath(path) : nullptr;
}

// Null both when the path leads nowhere and when the object there lacks a T.
template <class T>
T* Find(Scene& scene, const std::string& path) {
    SceneObject* o = scene.FindPath(path);
    return o ? o->Get<T>() : nullptr;
}

// The few game values the page's tests follow.
nlohmann::json GameState(Scene& scene) {
    nlohmann::json j = nlohmann::json::object();
    if (auto* game = Find<Undead_Creation_Sc>(scene, "Main")) {
        j["income"] = game->income.ToString();
        j["highestFabricator"] = game->higestFabLvl;
        j["offlineDate"] = game->offlineDate.ToString();
        j["incomePerSecond"] = static_cast<double>(game->CalculateOverallIncome());
        j["skulls"] = game->skulls;
    }
    j["date"] = scene.runtime().clock.Now().ToString();
    if (auto* f = Find<Fabricator_Sc>(scene, "Fabricators/Fabricator 1"))
        j["fabricator1"] = f->level;
    if (auto* t = Find<Tutorial_Sc>(scene, GuiPath(GuiScreen::Tutorial)))
        j["tutorialPhase"] = t->phase;
    if (auto* o = Find<Offline_Income_Ui_Sc>(scene, GuiPath(GuiScreen::OfflineIncomeScreen))) {
        j["offlineOffers"] = o->shows;
        j["offered"] = static_cast<double>(o->offlineIncome);
    }
    auto label = [&](const char* name, const char* key) {
        if (SceneObject* text = scene.Find(name))
            if (auto* l = text->Get<TextLabel>()) j[key] = l->text;
    };
    label("Income Text", "incomeText");
    label("Ads Timer Text", "boostText");
    return j;
}

}  // namespace

extern "C" {

// {"x","y","w","h"} in CSS pixels (centre and size), or null when not drawn.
EMSCRIPTEN_KEEPALIVE const char* web_probe_rect(const char* path) {
    SceneObject* o = At(path);
    float x, y, w, h;
    // The test on o must come first: it guards the dereference of the game later in the condition.
    if (!o || !o->ActiveInHierarchy() || !TheWebGame()->shown().RectOf(o, x, y, w, h))
        return Answer(nullptr);
    // The draw list is in canvas pixels: at a scale of 2, an x of 600 becomes 300 CSS pixels.
    float s = TheWebGame()->PixelScale();
    return Answer({{"x", x / s}, {"y", y / s}, {"w", w / s}, {"h", h / s}});
}

EMSCRIPTEN_KEEPALIVE const char* web_probe_object(const char* path) {
    SceneObject* o = At(path);
    if (!o) return Answer(nullptr);
    Scene* scene = TheWebGame()->session().scene();
    nlohmann::json j = {{"active", o->ActiveInHierarchy()}, {"held", scene && scene->Held() == o}};
    if (const TextLabel* label = o->Get<TextLabel>()) j["text"] = label->text;
    return Answer(j);
}

EMSCRIPTEN_KEEPALIVE const char* web_probe_state() {
    WebGame* game = TheWebGame();
    if (!game) return Answer(nullptr);
    Scene* scene = game->session().scene();
    nlohmann::json lines = nlohmann::json::array();
    for (const Log::Line& l : game->session().runtime().log.Lines())
        lines.push_back((l.level == Log::Level::Warning ? "warning: " : "") + l.text);
    const View& v = game->shown().view;
    float k = game->PixelScale();
    nlohmann::json area = {
        {"x", v.areaX / k}, {"y", v.areaY / k}, {"w", v.areaW / k}, {"h", v.areaH / k}};
    return Answer({{"scene", scene ? scene->Name() : ""},
                   {"area", area},
                   {"suspended", game->Suspended()},
                   {"purchaseDialog", game->session().runtime().store.OpenDialog().has_value()},
                   {"video", game->session().runtime().rewardedVideo.IsShowing()},
                   {"longestStep", game->TakeLongestStep()},
                   {"items", game->shown().items.size()},
                   {"game", scene ? GameState(*scene) : nlohmann::json()},
                   {"log", lines}});
}

// The game's own work per frame since the last call (the benchmark's figures).
EMSCRIPTEN_KEEPALIVE const char* web_probe_work() {
    WebGame* game = TheWebGame();
    if (!game) return Answer(nullptr);
    WebGame::Work w = game->TakeWork();
    return Answer({{"frames", w.frames},
                   {"meanMs", w.frames ? w.totalMs / w.frames : 0},
                   {"longestMs", w.longestMs},
                   {"frameMs", w.frameMs}});
}

EMSCRIPTEN_KEEPALIVE int web_probe_tap(const char* path) {
    SceneObject* o = At(path);
    if (!o || !o->ActiveInHierarchy()) return 0;
    // Goes straight to the scene, bypassing the queue that real pointer events wait in until the
    // next frame.
    TheWebGame()->session().scene()->Tap(*o);
    return 1;
}

// Shows or hides an object as the game would (a screen the game opens on its own).
EMSCRIPTEN_KEEPALIVE int web_probe_show(const char* path, int shown) {
    SceneObject* o = At(path);
    if (!o) return 0;
    o->SetActive(shown != 0);
    return 1;
}

EMSCRIPTEN_KEEPALIVE int web_probe_save() {
    WebGame* game = TheWebGame();
    SaveManager* manager =
        game && game->session().scene() ? SaveManager::In(*game->session().scene()) : nullptr;
    // 0 covers a missing game, scene or manager as well as a save that did not succeed.
    return manager && manager->SaveNow() ? 1 : 0;
}

// The last frame's list drawn again, the game not stepped (pictures of a still game).
EMSCRIPTEN_KEEPALIVE void web_probe_redraw() {
    if (TheWebGame()) TheWebGame()->Redraw();
}

EMSCRIPTEN_KEEPALIVE void web_probe_walkers(int count) {
    if (TheWebGame()) TheWebGame()->AddWalkers(count);
}

}  // extern "C"
