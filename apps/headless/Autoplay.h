#pragma once

#include <string>
#include <vector>

class Scene;
class SceneObject;
class Undead_Creation_Sc;
class HUD_UI;
class Tutorial_Sc;
class Fabricator_UI_Sc;
class Fabricator_Sc;
class Deliveryman_UI;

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
    bool NextLevelNeedsAllParts(Fabricator_Sc& f, bool anyAffordable);
    void Say(long when, const std::string& what);

    // What the bot works with, looked up by path. The game removes no object from its scene
    // and only ever adds objects and components after the others, so once a look-up finds
    // something, the same look-up finds it again for as long as the scene lives.
    template <class T>
    T* Keep(T*& kept, const std::string& path);
    Fabricator_Sc* FabricatorNumber(int number);

    Scene& scene_;
    Undead_Creation_Sc* game_ = nullptr;
    HUD_UI* hud_ = nullptr;
    Tutorial_Sc* tutorial_ = nullptr;
    SceneObject* pointer_ = nullptr;
    Fabricator_UI_Sc* screen_ = nullptr;
    Deliveryman_UI* gate_ = nullptr;
    std::vector<Fabricator_Sc*> fabricators_;  // by number, 1 at index 0
    bool screenShown_ = false;                 // the bot has opened and closed its screen
    int lastPhase_ = -2;
    int purchases_ = 0;
};
