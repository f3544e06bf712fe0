#pragma once

#include <cstddef>
#include <iterator>
#include <limits>
#include <vector>

#include "simulation/WalkerMotion.h"

class Undead_Sc;

// The walkers raised and not yet cashed in, oldest first, and their motion packed beside them in
// the same order (ArmyMotion, which the movement tick streams through four at a time). The game
// reads the list; walkers join and leave only through the army, which keeps the packed motion in
// step with it, during a tick too.
//
// A walker's object and its Undead_Sc are read when the tick first reaches it after it joined,
// and again after each step of its route; in between the tick moves it in the packed state, and
// its object's position and scale are those of the last WriteBack (or of its last route step).
class Army {
public:
    // The walkers' route: what a walker does at the end of a stretch (the controller's).
    class Route {
    public:
        // Acts on the walker's state and gives it its next stretch; may take it (or any other
        // walker) out of the army, or raise new ones.
        virtual void NextStretch(Undead_Sc& undead) = 0;

    protected:
        ~Route() = default;
    };

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Undead_Sc*;
        using difference_type = std::ptrdiff_t;
        using pointer = Undead_Sc* const*;
        using reference = Undead_Sc*;

        const_iterator() = default;
        Undead_Sc* operator*() const { return (*army_)[i_]; }
        const_iterator& operator++() {
            ++i_;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++i_;
            return before;
        }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }

    private:
        friend class Army;
        const_iterator(const Army* army, size_t i) : army_(army), i_(i) {}
        const Army* army_ = nullptr;
        size_t i_ = 0;
    };

    // The list, read only. While the route runs within a tick it reads as the army stands at
    // that moment: the walkers before the one arriving, then it and the rest.
    size_t size() const { return walkers_.size() - gap_; }
    bool empty() const { return size() == 0; }
    Undead_Sc* operator[](size_t i) const { return walkers_[i < kept_ ? i : i + gap_]; }
    Undead_Sc* at(size_t i) const;  // throws std::out_of_range past the end
    Undead_Sc* back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // Puts a walker at the end of the army (its object and component are read at the next tick).
    void Join(Undead_Sc& undead);
    // Takes a walker out, its object brought up to date; a walker not in the army is left alone.
    void Leave(Undead_Sc& undead);
    // Empties the army, leaving every walker's object up to date.
    void Clear();

    // Runs the route's next step for a walker, in the army or not: the route sees the walker's
    // object where it stands, and the army takes up what the route set.
    void Reroute(Undead_Sc& undead, Route& route);

    // One movement tick: a walker below full size grows, the others move toward their targets;
    // each that comes to the end of its stretch goes one state on and takes the route's next
    // step. A walker that leaves on arrival leaves its place to the next, which waits until the
    // next tick.
    void Tick(Route& route);

    // Writes every walker's packed position and scale to its object. Cheap when nothing moved
    // since the last time.
    void WriteBack() const;

private:
    static constexpr size_t kNowhere = std::numeric_limits<size_t>::max();

    // The walker's place in walkers_, kNowhere when it is not in the army.
    size_t PlaceOf(const Undead_Sc& undead) const;
    // Reads the motion of the walker at place i from its object and component.
    void Pack(size_t i);
    // Takes the walker at place i out of both lists (not the one the tick is at).
    void Erase(size_t i);
    // Whether the walker's route step runs now: its object is current, its packed state not.
    bool Routing(const Undead_Sc* undead) const;
    // The walker at place i has come to the end of its stretch: false when it left the army.
    bool Arrive(size_t i, Route& route);

    std::vector<Undead_Sc*> walkers_;
    // walkers_[0 .. motion_.Size()) in the same order; walkers that joined since the last tick
    // are read when it reaches it.
    ArmyMotion motion_;
    mutable bool objectsCurrent_ = true;     // nothing moved in motion_ since the last WriteBack
    std::vector<const Undead_Sc*> routing_;  // the walkers whose route step runs, innermost last

    // While the tick runs, walkers_ is closed up as it goes: places [kept_, kept_ + gap_) are
    // left behind (the walker at cursor_ is the one arriving, at kept_ + gap_ unless it left).
    // Between ticks kept_ is past any place and gap_ is 0.
    bool ticking_ = false;
    size_t kept_ = kNowhere;
    size_t gap_ = 0;
    size_t cursor_ = 0;
    bool cursorLeft_ = false;  // the walker at cursor_ left the army on its arrival
};
