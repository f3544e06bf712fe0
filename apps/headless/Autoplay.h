#pragma once

#include <string>

class Scene;

// A player for the headless game: taps the tutorial's pointer until the tutorial is over,
// then keeps buying what it can afford (the next release, the cheapest level, the next
// research), through the game's own screens. Prints what it does.
class Autoplay {
public:
    explicit Autoplay(Scene& scene) : scene_(scene) {}
    // One decision; called once per game second. `when` prefixes the printed lines.
    void Act(long when);
    int Purchases() const { return purchases_; }

private:
    bool PlayTutorial(long when);
    bool Release(long when);
    bool StartResearch(long when);
    bool BuyCheapestLevel(long when);
    void Say(long when, const std::string& what);

    Scene& scene_;
    int lastPhase_ = -2;
    int purchases_ = 0;
};
