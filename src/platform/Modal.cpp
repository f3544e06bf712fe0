/*
 * Lets one queued child modal show at a time: each late frame it hides further active ones, and
 * reopens them in first-come order once the shown one closes.
 */
#include "platform/Modal.h"

#include <algorithm>

#include "platform/SceneObject.h"

namespace {
bool Queued(const SceneObject& o) {
    const Modal* m = o.Get<Modal>();
    return m && m->enabled && m->queued;
}
}  // namespace

void ModalQueue::LatePerFrame() {
    if (shown_ && !shown_->ActiveSelf()) shown_ = nullptr;
    for (SceneObject* child : object().Children()) {
        if (!child->ActiveSelf() || child == shown_ || !Queued(*child)) continue;
        if (!shown_) {
            shown_ = child;
            // A waiting child that was activated directly is shown now, so it must leave the queue
            // or it would open again later.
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
    for (const SceneObject* child : object().Children())
        if (child->ActiveInHierarchy())
            if (const Modal* m = child->Get<Modal>(); m && m->enabled) return true;
    return false;
}
