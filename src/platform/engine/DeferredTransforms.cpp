/*
 * Handles count up from 1 and are not reused, so removing a stale one does nothing. Writers must
 * not add or remove writers while running.
 */
#include "platform/engine/DeferredTransforms.h"

#include <algorithm>

DeferredTransforms::Handle DeferredTransforms::Add(std::function<void()> write) {
    Handle handle = next_++;
    writers_.emplace_back(handle, std::move(write));
    return handle;
}

void DeferredTransforms::Remove(Handle handle) {
    std::erase_if(writers_, [&](const auto& w) { return w.first == handle; });
}

void DeferredTransforms::WriteAll() const {
    for (const auto& w : writers_) w.second();
}
