#pragma once

#include "platform/services/DateTime.h"

// The one source of time for the game. Backends advance it once per frame; nothing
// in the game reads the system clock, so tests and simulations are deterministic.
class Clock {
public:
    // uptime: seconds the app has already been running (a test of a long-open app).
    explicit Clock(DateTime launchDate = DateTime::FromCivil(2026, 1, 1, 12), double uptime = 0)
        : launch_(launchDate), elapsed_(uptime) {}

    // Unscaled seconds since launch.
    double RealtimeSinceStartup() const { return elapsed_; }
    // Seconds between the last two frames.
    float DeltaTime() const { return delta_; }
    // Local wall-clock date-time.
    DateTime Now() const { return launch_ + TimeSpan::FromSeconds(elapsed_) + shift_; }

    void Advance(double seconds) { Advance(seconds, seconds); }
    // Time passes by seconds while the frame reports frameDelta (the first frame after a
    // break is an ordinary frame, not the whole break).
    void Advance(double seconds, double frameDelta) {
        elapsed_ += seconds;
        delta_ = static_cast<float>(frameDelta);
    }
    // Moves the wall clock only (a player changing the device's date, or time away).
    void ShiftWallClock(TimeSpan s) { shift_.ticks += s.ticks; }

private:
    DateTime launch_;
    TimeSpan shift_{};
    double elapsed_ = 0;  // seconds, unscaled
    float delta_ = 0;
};
