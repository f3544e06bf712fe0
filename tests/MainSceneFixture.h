#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "game/GameSession.h"
#include "platform/engine/Scene.h"
#include "screens/GuiScreens.h"
#include "screens/Tutorial_Sc.h"

// Loads the main scene headless; the test may set fields (as a saved game would) before
// the first frame, then steps the clock.
class MainSceneFixture : public ::testing::Test {
protected:
    static GameSession::Options DefaultOptions() {
        GameSession::Options o;
        o.assets = std::string(FOUNDRY_ROOT) + "/assets";
        return o;
    }

    GameSession session{DefaultOptions()};

    // Most tests play a game past its tutorial; tests of a new game set this to false
    // before SetUp runs (in their constructor).
    bool tutorialOver = true;

    void SetUp() override {
        ASSERT_TRUE(session.LoadMainScene());
        if (tutorialOver) Get<Tutorial_Sc>(GuiPath(GuiScreen::Tutorial)).phase = Tutorial_Sc::kOver;
    }
    void TearDown() override { GameSession::ResetClassState(); }

    Scene& scene() { return *session.scene(); }
    Runtime& runtime() { return session.runtime(); }

    // A path that leads nowhere fails the test that asked, with the path (GoogleTest reports
    // the exception and goes on with the next test), instead of handing out a null reference.
    template <class T>
    static T& Found(T* p, const std::string& what) {
        if (!p) throw std::runtime_error(what);
        return *p;
    }
    SceneObject& At(const std::string& path) {
        return Found(scene().FindPath(path), "no object at " + path);
    }
    template <class T>
    T& Get(const std::string& path) {
        return Found(At(path).Get<T>(), "no component at " + path);
    }

    // Runs frames of frameSeconds until seconds have passed.
    void Run(double seconds, double frameSeconds = 1.0 / 60) {
        for (double t = 0; t + 1e-9 < seconds; t += frameSeconds) session.Step(frameSeconds);
    }
    void Frame(double seconds = 1.0 / 60) { session.Step(seconds); }
    // A finger dragged 400 pixels up from the bottom of the view, then lifted; a second
    // passes after it.
    void DragUp() {
        Input& in = runtime().input;
        in.pointerDown = in.pressed = true;
        in.pointerX = 540;
        in.pointerY = 1500;
        Frame(0.04);
        in.EndFrame();
        in.pointerY = 1100;
        in.dragY = -400;
        Frame(0.04);
        in.EndFrame();
        in.pointerDown = false;
        in.released = true;
        Run(1);
        in.EndFrame();
    }
};
