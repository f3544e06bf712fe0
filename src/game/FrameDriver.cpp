#include "game/FrameDriver.h"

#include "game/GameSession.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "screens/GuiScreens.h"
#include "screens/Settings_UI_Sc.h"

namespace {
// The settings of the scene shown, when it has a settings screen ("GUI" is one of its roots).
bool BatterySaverOn(const Scene& scene) {
    for (const SceneObject* root : scene.Roots()) {
        if (root->name != kGuiObject) continue;
        const SceneObject* screen = GuiChild(*root, GuiScreen::SettingsScreen);
        const auto* settings = screen ? screen->Get<Settings_UI_Sc>() : nullptr;
        return settings && settings->batterySaver;
    }
    return false;
}
}  // namespace

FrameDriver::FrameDriver(GameSession& session, bool composeCharacters)
    : session_(session), builder_(MakeBuilder(session.runtime(), composeCharacters)) {}

DrawListBuilder FrameDriver::MakeBuilder(Runtime& runtime, bool composeCharacters) {
    std::string error;
    auto rig = RigLayout::Load(runtime.resources.AssetFile("rig/undead.json"), error);
    if (!rig) runtime.log.Warning(error + "; characters are not drawn");
    DrawListBuilder builder(std::move(rig));
    builder.SetComposeCharacters(composeCharacters);
    return builder;
}

FrameDriver::End FrameDriver::Frame(FrameBackend& backend) {
    Runtime& runtime = session_.runtime();
    const FrameSize size = backend.Size();
    runtime.input.screenWidth = static_cast<float>(size.width);
    runtime.input.screenHeight = static_cast<float>(size.height);

    // The start scene gives way to the main scene during a step: the scene is asked afresh.
    if (!backend.DeliverInput(*session_.scene(), runtime.input, shown_)) return End::Stopped;
    const FrameTime time = backend.Time();
    session_.StepFrame(time.frame, time.wall);
    runtime.input.EndFrame();

    OpenNewUrls(backend);
    if (!backend.AfterStep(runtime.app)) {
        // The list points into the scene as it was before the step, which may have removed
        // objects (or the whole scene): no tap may be matched against it any more.
        shown_.Clear();
        return End::Stopped;
    }

    builder_.Build(*session_.scene(), size.width, size.height, shown_, size.safe);
    overlays_.Append(runtime, shown_);
    if (!ShowsFrame(time.frame)) return End::Undrawn;
    backend.Show(shown_);
    return End::Shown;
}

bool FrameDriver::ShowsFrame(double frameSeconds) {
    sinceShown_ += frameSeconds;
    if (BatterySaverOn(*session_.scene()) && sinceShown_ < kSaverInterval - kSaverSlack)
        return false;
    sinceShown_ = 0;
    return true;
}

void FrameDriver::OpenNewUrls(FrameBackend& backend) {
    const std::vector<std::string>& urls = session_.runtime().app.openedUrls;
    for (; urlsOpened_ < urls.size(); ++urlsOpened_) backend.OpenUrl(urls[urlsOpened_]);
}
