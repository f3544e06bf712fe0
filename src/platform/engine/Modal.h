#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

// A pop-up of the user interface. While it is shown the rest of the window is dimmed and
// takes no taps: the draw list puts a backdrop over the whole window beneath it, which
// swallows every tap that misses the pop-up itself. (What the game's screens add to it, the
// click lock and the input gate, is said in screens/HUD_UI.h.)
class Modal : public ComponentOf<Modal> {
public:
    Color32 backdrop{0, 0, 0, 150};
    // Pop-ups that open on their own (not from a tap of the player) wait their turn in the
    // ModalQueue rather than opening over one another.
    bool queued = false;
};

// On the canvas root: shows its queued pop-ups (children with a queued Modal) one after
// the other. One that opens while another is shown is put back and waits; when the shown
// one closes, the first waiting one opens again. Pop-ups opened in the same frame go in
// child order.
class ModalQueue : public ComponentOf<ModalQueue> {
public:
    void LatePerFrame() override;

    // Whether any pop-up (queued or not) under this object is shown.
    bool AnyShown() const;
    const SceneObject* Shown() const { return shown_; }
    const std::vector<SceneObject*>& Waiting() const { return waiting_; }

private:
    // The children with a Modal, in child order, with it: kept until the children change, as
    // both hooks of every frame look only at those. A copy finds its own.
    struct Popup {
        SceneObject* object;
        const Modal* modal;
    };
    struct Popups {
        std::vector<Popup> all;
        std::uint64_t shape = 0;
        bool found = false;
        Popups() = default;
        Popups(const Popups&) {}
        Popups& operator=(const Popups&) {
            found = false;
            return *this;
        }
    };
    const std::vector<Popup>& AllPopups() const {
        if (!popups_.found || popups_.shape != object().ChildrenChanges()) FindPopups();
        return popups_.all;
    }
    void FindPopups() const;
    void Move();
    // Whether the frame's walk would open or close anything.
    bool AnyToMove() const;

    SceneObject* shown_ = nullptr;
    std::vector<SceneObject*> waiting_;  // oldest first
    mutable Popups popups_;
};
