// The window's life-cycle events as the desktop app passes them on to its session.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/SdlEvents.h"

namespace {

using R = SdlEvents::Result;

TEST(SdlWindowEvents, MinimisingSuspendsOnceAndRestoringResumesOnce) {
    SdlEvents events;
    const struct {
        std::uint8_t event;
        R result;
        bool paused;
    } steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, R::FocusLost, false},
        {SDL_WINDOWEVENT_MINIMIZED, R::Suspend, true},
        {SDL_WINDOWEVENT_HIDDEN, R::None, true},  // the same break
        {SDL_WINDOWEVENT_SHOWN, R::Resume, false},
        {SDL_WINDOWEVENT_RESTORED, R::None, false},
        {SDL_WINDOWEVENT_FOCUS_GAINED, R::FocusGained, false},
        {SDL_WINDOWEVENT_MOVED, R::None, false},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(events.HandleWindow(s.event), s.result) << int(s.event);
        EXPECT_EQ(events.Paused(), s.paused) << int(s.event);
    }
}

}  // namespace
