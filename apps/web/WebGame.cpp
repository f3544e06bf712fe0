#include "WebGame.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>

#include "DemoWalkers.h"
#include "persistence/SaveManager.h"
#include "platform/engine/Scene.h"
#include "platform/web/PageClock.h"
#include "platform/web/PageRecords.h"
#include "platform/web/WebSaveMedium.h"
#include "platform/web/WebSaveTransfer.h"

// clang-format off
EM_JS(void, foundry_frame_size, (int* w, int* h, float* scale, float* safe), {
    const s = foundryPage.frameSize();
    HEAP32[w >> 2] = s.width;
    HEAP32[h >> 2] = s.height;
    HEAPF32[scale >> 2] = s.scale;
    HEAPF32.set([s.safe.top, s.safe.bottom, s.safe.left, s.safe.right], safe >> 2);
});
EM_JS(void, foundry_open_url, (const char* url), {
    foundryPage.openUrl(UTF8ToString(url));
});
EM_JS(void, foundry_scene_shown, (const char* name), {
    foundryPage.sceneShown(UTF8ToString(name));
});
EM_JS(void, foundry_show_suspended, (int shown), {
    foundryPage.showSuspended(shown !== 0);
});
// clang-format on

namespace {

GameSession::Options SessionOptions() {
    GameSession::Options o;
    o.assets = "/assets";
    // Milliseconds since 1970 pass any unsigned: the low bits vary, and a double out of range
    // must not be converted to unsigned directly.
    o.seed = static_cast<unsigned>(static_cast<std::uint64_t>(PageWallMs()));
    o.echoLog = true;  // warnings go to the page's console
    o.echoWarningsOnly = true;
    o.launchDate = DateTime::LocalNow();  // offline income counts real time away
    return o;
}

}  // namespace

WebGame::WebGame() : session_(SessionOptions()), driver_(session_, true) {
    Runtime& runtime = session_.runtime();
    runtime.saveStore.SetMedium(std::make_unique<WebSaveMedium>());
    runtime.store.SetPendingMedium(std::make_unique<WebSaveMedium>(WebSaveMedium::kPurchasesKey));
    runtime.saveTransfer.SetBackend(std::make_unique<WebSaveTransfer>());
}

bool WebGame::Start(const std::string& scene) {
    PageRecords::AskToPersist();
    if (!session_.LoadScene(scene)) return false;
    lastWallMs_ = PageWallMs();
    if (PageRecords::Blocked()) session_.runtime().notice.Show(kNoticeStorageBlocked);
    return true;
}

void WebGame::Frame(double nowMs) {
    if (Suspended()) return;
    nowMs_ = nowMs;
    if (driver_.Frame(*this) == FrameDriver::End::Stopped) return;
    double spent = emscripten_get_now() - nowMs;
    ++work_.frames;
    work_.totalMs += spent;
    work_.longestMs = std::max(work_.longestMs, spent);
    if (work_.frameMs.size() < kKeptFrames) work_.frameMs.push_back(spent);
    if (session_.scene()->Name() != sceneShown_) {
        sceneShown_ = session_.scene()->Name();
        foundry_scene_shown(sceneShown_.c_str());
    }
}

FrameSize WebGame::Size() {
    int w = 0, h = 0;
    float safe[4] = {};  // top, bottom, left, right
    foundry_frame_size(&w, &h, &pixelScale_, safe);
    return {w, h, SafeInsets{safe[0], safe[1], safe[2], safe[3]}};
}

bool WebGame::DeliverInput(Scene& scene, Input& input, const DrawList& shown) {
    input_.Deliver(scene, input, shown);
    return true;
}

// A page in view that got no frames for a while (a sleeping phone, a frozen tab) was away: the
// session takes a long wall-clock gap as a break.
FrameTime WebGame::Time() {
    const double wallMs = PageWallMs();
    const double wall = (wallMs - lastWallMs_) / 1000;
    double step = lastFrameMs_ < 0 ? 0 : std::clamp((nowMs_ - lastFrameMs_) / 1000, 0.0, kMaxStep);
    if (returning_) {
        // Back from a break: the clock moves on by the wall clock's time since the last frame
        // (the page's own clock may have stood still meanwhile), which the session offers once
        // as offline income and runs as one ordinary frame.
        step = std::max(0.0, wall);
        returning_ = false;
    }
    lastFrameMs_ = nowMs_;
    lastWallMs_ = wallMs;
    return {step, wall};
}

void WebGame::OpenUrl(const std::string& url) {
    foundry_open_url(url.c_str());
}

// A page cannot close itself or go to the background: the game is saved and waits for a tap,
// as a phone app sent back and opened again would.
bool WebGame::AfterStep(App& app) {
    longestStep_ =
        std::max(longestStep_, static_cast<double>(session_.runtime().clock.DeltaTime()));
    if (app.quitRequested || app.sentToBack) {
        app.quitRequested = app.sentToBack = false;
        if (!Suspended()) {
            quit_ = true;
            Suspend();
            foundry_show_suspended(1);
        }
    }
    return !Suspended();
}

void WebGame::Show(const DrawList& shown) {
    audio_.Update(shown.audioSources);
    canvas_.Draw(shown);
}

// Focus loss and pause go out and the game is saved (the session's break); no frame runs
// until Unsuspend.
void WebGame::Suspend() {
    input_.Release(session_.runtime().input, session_.scene());
    session_.Suspend();
}

// The break counts from the last frame: the session's clock still shows that moment, and a
// page hidden after a while without frames was away for that while too.
void WebGame::Unsuspend() {
    returning_ = true;
    session_.Resume();
}

void WebGame::Elsewhere() {
    if (elsewhere_) return;
    if (!Suspended()) Suspend();  // saved while this page may still write
    elsewhere_ = true;
    audio_.Update({});
}

void WebGame::Hide() {
    if (hidden_) return;
    hidden_ = true;
    if (quit_ || elsewhere_) return;  // already saved and waiting
    Suspend();
}

void WebGame::Show() {
    if (!hidden_) return;
    hidden_ = false;
    if (!quit_ && !elsewhere_) Unsuspend();
}

void WebGame::Resume() {
    if (!quit_ || elsewhere_) return;
    quit_ = false;
    foundry_show_suspended(0);
    if (!hidden_) Unsuspend();
}

void WebGame::Focus(bool focused) {
    if (Suspended()) return;
    if (focused)
        session_.FocusGained();
    else
        session_.FocusLost();
}

void WebGame::Back() {
    if (Suspended()) return;
    if (Scene* scene = session_.scene())
        if (SaveManager* manager = SaveManager::In(*scene)) manager->SaveNow();
    input_.QueueKey(WebInput::Key::Back, true);
}

WebGame::Work WebGame::TakeWork() {
    Work w = work_;
    work_ = {};
    return w;
}

double WebGame::TakeLongestStep() {
    double s = longestStep_;
    longestStep_ = 0;
    return s;
}

void WebGame::AddWalkers(int count) {
    if (session_.scene()) AddDemoWalkers(*session_.scene(), count, 1);
}
