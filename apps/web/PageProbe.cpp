// What the page (and its tests) may ask the running game: where an object is drawn, whether
// it is active, a label's text, the log. Answers are JSON text, valid until the next call.
#include <emscripten.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "WebGame.h"
#include "persistence/SaveManager.h"
#include "platform/Scene.h"
#include "platform/Widgets.h"

WebGame* TheWebGame();

namespace {

std::string answer;

const char* Answer(const nlohmann::json& j) {
    answer = j.dump();
    return answer.c_str();
}

SceneObject* At(const char* path) {
    WebGame* game = TheWebGame();
    Scene* scene = game ? game->session().scene() : nullptr;
    return scene ? scene->FindPath(path) : nullptr;
}

// The object's rect as the last frame showed it: its tap region, else its first drawn item.
bool RectOf(const DrawList& shown, const SceneObject* o, float& x, float& y, float& w, float& h) {
    for (const HitRegion& r : shown.uiRegions)
        if (r.target == o) return x = r.x, y = r.y, w = r.w, h = r.h, true;
    for (const HitRegion& r : shown.worldRegions)
        if (r.target == o) return x = r.x, y = r.y, w = r.w, h = r.h, true;
    for (const DrawItem& i : shown.items)
        if (i.object == o) return x = i.x, y = i.y, w = i.w, h = i.h, true;
    return false;
}

}  // namespace

extern "C" {

// {"x","y","w","h"} in CSS pixels (centre and size), or null when not drawn.
EMSCRIPTEN_KEEPALIVE const char* web_probe_rect(const char* path) {
    SceneObject* o = At(path);
    float x, y, w, h;
    if (!o || !o->ActiveInHierarchy() || !RectOf(TheWebGame()->shown(), o, x, y, w, h))
        return Answer(nullptr);
    float s = TheWebGame()->PixelScale();
    return Answer({{"x", x / s}, {"y", y / s}, {"w", w / s}, {"h", h / s}});
}

EMSCRIPTEN_KEEPALIVE const char* web_probe_object(const char* path) {
    SceneObject* o = At(path);
    if (!o) return Answer(nullptr);
    nlohmann::json j = {{"active", o->ActiveInHierarchy()}};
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
    return Answer({{"scene", scene ? scene->Name() : ""},
                   {"suspended", game->Suspended()},
                   {"longestStep", game->TakeLongestStep()},
                   {"items", game->shown().items.size()},
                   {"log", lines}});
}

EMSCRIPTEN_KEEPALIVE int web_probe_tap(const char* path) {
    SceneObject* o = At(path);
    if (!o || !o->ActiveInHierarchy()) return 0;
    TheWebGame()->session().scene()->Tap(*o);
    return 1;
}

EMSCRIPTEN_KEEPALIVE int web_probe_save() {
    WebGame* game = TheWebGame();
    SaveManager* manager =
        game && game->session().scene() ? SaveManager::In(*game->session().scene()) : nullptr;
    return manager && manager->SaveNow() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void web_probe_walkers(int count) {
    if (TheWebGame()) TheWebGame()->AddWalkers(count);
}

}  // extern "C"
