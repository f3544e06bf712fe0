// The game in a browser page (Emscripten): page.js loads this module, then calls the
// exported functions below with the page's input and life events.
#include <emscripten.h>

#include <cstring>
#include <memory>
#include <string>

#include "WebGame.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Scene.h"

namespace {
std::unique_ptr<WebGame> game;

void Frame() {
    game->Frame(emscripten_get_now());
}
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_pointer(int kind, int id, float x, float y, int primary) {
    if (!game) return;
    if (kind == 0 && game->Suspended()) {
        game->Resume();
        return;
    }
    game->input().QueuePointer(static_cast<WebInput::Pointer>(kind), id, x, y, primary != 0);
}

EMSCRIPTEN_KEEPALIVE void web_wheel(float notches) {
    if (game) game->input().QueueWheel(notches);
}

EMSCRIPTEN_KEEPALIVE void web_key(int key, int down) {
    if (game) game->input().QueueKey(static_cast<WebInput::Key>(key), down != 0);
}

// visibilitychange, pagehide and freeze; and their way back.
EMSCRIPTEN_KEEPALIVE void web_page_hidden() {
    if (game) game->Hide();
}

EMSCRIPTEN_KEEPALIVE void web_page_shown() {
    if (game) game->Show();
}

// Another tab took the game over (page/tabs.js).
EMSCRIPTEN_KEEPALIVE void web_elsewhere() {
    if (game) game->Elsewhere();
}

// The file the player picked for "Import save" (bytes may hold any byte, length given).
EMSCRIPTEN_KEEPALIVE void web_import_file(const char* name, const char* bytes, int length) {
    if (game && length >= 0)
        game->session().runtime().saveTransfer.Deliver(
            name, std::string(bytes, static_cast<size_t>(length)));
}

// blur and focus of a page in view.
EMSCRIPTEN_KEEPALIVE void web_page_focus(int focused) {
    if (game) game->Focus(focused != 0);
}

// The phone's back button (the page's history): saved at once, then the game's Back key.
EMSCRIPTEN_KEEPALIVE void web_back() {
    if (game) game->Back();
}

// Whether the page asks for the phone upright (its #turn cover): the column the layout gives a
// window of width x height pixels (scale pixels per CSS pixel, safe insets in pixels) is too
// small to play, and upright it would be larger. The game runs on beneath the cover.
EMSCRIPTEN_KEEPALIVE int web_ask_upright(int width, int height, float scale, float top,
                                         float bottom, float left, float right) {
    const Scene* scene = game ? game->session().scene() : nullptr;
    const Canvas* canvas = scene ? AreaCanvas(*scene) : nullptr;
    return AskUpright(canvas, width, height, scale, SafeInsets{top, bottom, left, right}) ? 1 : 0;
}

}  // extern "C"

WebGame* TheWebGame() {
    return game.get();
}

// The page's address may ask for the main scene at once (?scene=MainScene), as the desktop's
// --scene does; any other value opens the start scene.
std::string FirstScene(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--scene") == 0 && std::strcmp(argv[i + 1], "MainScene") == 0)
            return "MainScene";
    return "StartScene";
}

// clang-format off
EM_JS(int, foundry_page_plays, (), {
    return foundryTabs.plays() ? 1 : 0;
});
// clang-format on

int main(int argc, char** argv) {
    game = std::make_unique<WebGame>();
    if (!game->Start(FirstScene(argc, argv))) {
        emscripten_log(EM_LOG_ERROR, "foundry: the start scene cannot be read");
        return 1;
    }
    // Another tab asked for the game while this module was loading.
    if (!foundry_page_plays()) game->Elsewhere();
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
