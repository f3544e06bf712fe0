#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/GameSession.h"
#include "platform/Scene.h"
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
        if (tutorialOver) Get<Tutorial_Sc>("GUI/#7").phase = Tutorial_Sc::kOver;
    }
    void TearDown() override { GameSession::ResetClassState(); }

    Scene& scene() { return *session.scene(); }
    Runtime& runtime() { return session.runtime(); }

    SceneObject& At(const std::string& path) {
        SceneObject* o = scene().FindPath(path);
        if (!o) ADD_FAILURE() << "no object at " << path;
        return *o;
    }
    template <class T>
    T& Get(const std::string& path) {
        T* c = At(path).Get<T>();
        if (!c) ADD_FAILURE() << "no component at " << path;
        return *c;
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
