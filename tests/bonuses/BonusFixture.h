#pragma once

#include <string>

#include "MainSceneFixture.h"
#include "bonuses/RewardedVideoLink.h"
#include "screens/HUD_UI.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

// The main scene after the tutorial, first frame run, with the rewarded-video service live.
class BonusFixture : public MainSceneFixture {
protected:
    static constexpr const char* kPlacement = "rewardedVideo";

    void SetUp() override {
        MainSceneFixture::SetUp();
        game().tutorial->phase = 29;
        // Rated already: the rating prompt would keep every other pop-up waiting behind it.
        game().rated = true;
    }

    Undead_Creation_Sc& game() { return Get<Undead_Creation_Sc>("Main"); }
    HUD_UI& hud() { return Get<HUD_UI>("GUI"); }
    RewardedVideo& video() { return runtime().rewardedVideo; }
    AudioSource& click() { return Get<AudioSource>("Click Sound"); }
    DateTime Now() { return runtime().clock.Now(); }
    std::string Text(const std::string& path) { return Get<TextLabel>(path).text; }

    // Releases fabricator 1 before the first frame, so the income rate is above zero.
    void ReleaseFirstFabricator() { Get<Fabricator_Sc>("Fabricators/Fabricator 1").level = 1; }

    // Frames until the clip that was just requested has been reported; the clock then
    // reads the moment of the report.
    void PlayClip() {
        Frame();
        for (int frames = 0; video().IsShowing() && frames < 100000; ++frames) Frame();
    }
    void SkipClip() {
        Frame();  // the clip starts
        video().Skip();
        Frame();
    }
    // A video asked for by whichever screen owns the tag, shown straight through the service.
    void VideoFor(int tag, ShowResult result) {
        game().ad = tag;
        if (result == ShowResult::Failed) video().FailNext("test failure");
        video().Show(kPlacement);
        if (result == ShowResult::Skipped)
            SkipClip();
        else
            PlayClip();
    }
    bool Logged(const std::string& line) { return runtime().log.Contains(line); }
};
