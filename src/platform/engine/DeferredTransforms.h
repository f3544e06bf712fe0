#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// Some components move many objects in a packed store of their own and write the objects'
// transforms only when someone is about to read them (thousands of walkers move in one array).
// Each registers a writer here; whoever reads the transforms of objects it does not own (the
// draw list builder) calls WriteAll first, so it never sees a stale one.
class DeferredTransforms {
public:
    using Handle = std::uint64_t;  // 0: none

    Handle Add(std::function<void()> write);
    void Remove(Handle handle);
    // Runs every writer, in the order they were added.
    void WriteAll() const;

private:
    std::vector<std::pair<Handle, std::function<void()>>> writers_;
    Handle next_ = 1;
};
