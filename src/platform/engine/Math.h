#pragma once

#include <cmath>

// Positions are in world units (UI: canvas units); z is the drawing depth.
struct Vec3 {
    float x = 0, y = 0, z = 0;

    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    // The smallest squared length whose Magnitude() is limit or more: Distance(a, b) < limit
    // exactly when the squared distance is below it (a float's square root is correctly
    // rounded, so it never falls as its argument grows), without taking the root.
    static float SquaredLimit(float limit) {
        float q = limit * limit;
        while (q > 0 && std::sqrt(q) >= limit) q = std::nextafter(q, 0.0f);
        while (std::sqrt(q) < limit) q = std::nextafter(q, limit * limit * 2 + 1);
        return q;
    }
    static float SquaredDistance(Vec3 a, Vec3 b) {
        Vec3 d = a - b;
        return d.x * d.x + d.y * d.y + d.z * d.z;
    }

    // Moves from current toward target by at most maxDelta, never past it.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
        Vec3 d = target - current;
        float sq = d.x * d.x + d.y * d.y + d.z * d.z;
        if (sq == 0 || (maxDelta >= 0 && sq <= maxDelta * maxDelta)) return target;
        float dist = std::sqrt(sq);
        return current + d * (maxDelta / dist);
    }
};

// Euler angles in degrees, applied z, then x, then y. The game mostly uses a half
// turn about the vertical axis (y) to mirror a character.
struct Rotation {
    float x = 0, y = 0, z = 0;

    static Rotation Identity() { return {}; }
    static Rotation Euler(float x, float y, float z) { return {x, y, z}; }
    friend bool operator==(Rotation a, Rotation b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }

    // True when the rotation shows a sprite mirrored (facing the other way).
    bool Mirrored() const {
        float c = std::cos(y * kDegToRad) * std::cos(x * kDegToRad);
        return c < 0;
    }

    Vec3 Apply(Vec3 v) const {
        float cz, sz, cx, sx, cy, sy;
        CosSin(z, cz, sz);
        Vec3 a{v.x * cz - v.y * sz, v.x * sz + v.y * cz, v.z};
        CosSin(x, cx, sx);
        Vec3 b{a.x, a.y * cx - a.z * sx, a.y * sx + a.z * cx};
        CosSin(y, cy, sy);
        return {b.x * cy + b.z * sy, b.y, -b.x * sy + b.z * cy};
    }

    // Cosine and sine of an angle in degrees. Most angles in a scene are zero: those give the
    // library's own answers (1 and the zero, sign kept) without asking it.
    static void CosSin(float degrees, float& c, float& s) {
        if (degrees == 0) {
            c = 1;
            s = degrees;
            return;
        }
        c = std::cos(degrees * kDegToRad);
        s = std::sin(degrees * kDegToRad);
    }

    static constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
};

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
};

// One step of a critically damped spring from current toward target: reaches the target
// in about smoothTime seconds without overshooting it. velocity is the caller's state
// for this axis, kept between calls.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                        float deltaTime) {
    smoothTime = smoothTime < 0.0001f ? 0.0001f : smoothTime;
    float omega = 2 / smoothTime;
    float x = omega * deltaTime;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((target - current > 0) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

struct Color32 {
    unsigned char r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(Color32 p, Color32 q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    }
};
