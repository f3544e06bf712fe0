/*
 * Keeps at most one queued pop-up open. Each late frame first forgets a shown pop-up that has
 * closed, then asks the cached list whether anything would change, and only then walks the
 * children, putting surplus pop-ups back and opening the oldest waiting one if the place is still
 * free. shown_ and waiting_ carry the turn order from frame to frame.
 */
#include "platform/engine/Modal.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"

namespace {
bool Queued(const SceneObject& o) {
    const Modal* m = o.Get<Modal>();
    return m && m->enabled && m->queued;
}
}  // namespace

void ModalQueue::FindPopups() const {
    const SceneObject& self = object();
    popups_.all.clear();
    for (SceneObject* child : self.Children())
        if (const Modal* m = child->Get<Modal>()) popups_.all.push_back({child, m});
    // Stored with the list so that AllPopups can tell when children have changed since.
    popups_.shape = self.ChildrenChanges();
    popups_.found = true;
}

bool ModalQueue::AnyToMove() const {
    if (!shown_ && !waiting_.empty()) return true;
    for (const Popup& p : AllPopups())
        if (p.object->ActiveSelf() && p.object != shown_ && p.modal->enabled && p.modal->queued)
            return true;
    return false;
}

void ModalQueue::LatePerFrame() {
    if (shown_ && !shown_->ActiveSelf()) shown_ = nullptr;
    // Most frames nothing opens or closes.
    if (AnyToMove()) Move();
}

// The walk runs hooks, so it goes over the children themselves.
void ModalQueue::Move() {
    for (SceneObject* child : object().Children()) {
        if (!child->ActiveSelf() || child == shown_ || !Queued(*child)) continue;
        // A pop-up already open takes the free place ahead of those waiting, and leaves the
        // waiting list so that its turn does not come twice.
        if (!shown_) {
            shown_ = child;
            std::erase(waiting_, child);
            continue;
        }
        child->SetActive(false);
        if (std::find(waiting_.begin(), waiting_.end(), child) == waiting_.end())
            waiting_.push_back(child);
    }
    if (shown_ || waiting_.empty()) return;
    shown_ = waiting_.front();
    waiting_.erase(waiting_.begin());
    shown_->SetActive(true);
}

bool ModalQueue::AnyShown() const {
    for (const Popup& p : AllPopups())
        if (p.object->ActiveInHierarchy() && p.modal->enabled) return true;
    return false;
}
