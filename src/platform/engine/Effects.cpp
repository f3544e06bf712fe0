#include "platform/engine/Effects.h"

#include <algorithm>

#include "platform/engine/Runtime.h"

void FloatingText::Show(std::string text) {
    Entry& e = entries[static_cast<size_t>(shown) % kMaxShown];
    e.text = std::move(text);
    e.start = runtime().clock.RealtimeSinceStartup();
    ++shown;
}

void Pulse::Play() {
    start = runtime().clock.RealtimeSinceStartup();
    ++plays;
}

float Pulse::Strength(double now) const {
    if (start < 0 || !(duration > 0)) return 0;
    double t = (now - start) / duration;
    if (t < 0 || t >= 1) return 0;
    // Quick to swell, slower to settle.
    return static_cast<float>(t < 0.3 ? t / 0.3 : (1 - t) / 0.7);
}

namespace {
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * t;
}
}  // namespace

void MotionBlend::Blend(Vec3 position, Vec3 scale, double now, Vec3& drawnPosition,
                        Vec3& drawnScale) {
    if (tickTime < 0) {
        fromPosition = toPosition = position;
        fromScale = toScale = scale;
        tickTime = now;
    } else if (!(position == toPosition) || !(scale == toScale)) {
        double since = now - tickTime;
        seenInterval = since > 0 ? static_cast<float>(since) : 0;
        bool jump = Vec3::Distance(position, toPosition) > maxStep;
        fromPosition = jump ? position : toPosition;
        fromScale = jump ? scale : toScale;
        toPosition = position;
        toScale = scale;
        tickTime = now;
    }
    // The next tick is due about as long after the last as that was after the one before;
    // a pause (a frame that took long, a stop) falls back to the nominal interval.
    float step = seenInterval >= interval && seenInterval <= 3 * interval ? seenInterval : interval;
    float t = step > 0 ? static_cast<float>((now - tickTime) / step) : 1;
    t = std::clamp(t, 0.0f, 1.0f);
    drawnPosition = Lerp(fromPosition, toPosition, t);
    drawnScale = Lerp(fromScale, toScale, t);
}
