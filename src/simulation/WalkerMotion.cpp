/*
 * Keeps the army's motion in parallel arrays, where one index across them is one walker, and moves
 * it in fours. Put grows the arrays through Append, while Erase and Truncate shrink them all
 * alike, so their lengths stay equal. MoveRun advances walkers and shifts them down to close a gap
 * in the same pass. It changes only the arrays: an object gets its new position and scale from
 * WriteBack.
 */
#include "simulation/WalkerMotion.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void ArmyMotion::Append() {
    for (auto* v : {&px_, &py_, &pz_, &sx_, &sy_, &sz_, &tx_, &ty_, &tz_, &speed_})
        v->emplace_back();
    object_.emplace_back();
}

// Later walkers move down one place, which keeps the army's order but makes their old indices
// stale. Needs i below Size().
void ArmyMotion::Erase(size_t i) {
    for (auto* v : {&px_, &py_, &pz_, &sx_, &sy_, &sz_, &tx_, &ty_, &tz_, &speed_})
        v->erase(v->begin() + static_cast<long>(i));
    object_.erase(object_.begin() + static_cast<long>(i));
}

void ArmyMotion::Truncate(size_t n) {
    if (n >= Size()) return;
    for (auto* v : {&px_, &py_, &pz_, &sx_, &sy_, &sz_, &tx_, &ty_, &tz_, &speed_}) v->resize(n);
    object_.resize(n);
}

void ArmyMotion::WriteBack(size_t i) const {
    SceneObject& o = *object_[i];
    o.localPosition = {px_[i], py_[i], pz_[i]};
    o.localScale = {sx_[i], sy_[i], sz_[i]};
}

#if defined(__SSE2__)

size_t ArmyMotion::MoveRun(size_t from, size_t to, size_t end, float grown, float arrival) {
    // Lane by lane the same operations in the same order as Vec3::MoveTowards and
    // Vec3::SquaredDistance, so every result is bit for bit the one a walker alone gets.
    float *px = px_.data(), *py = py_.data(), *pz = pz_.data();
    float *sx = sx_.data(), *sy = sy_.data(), *sz = sz_.data();
    float *tx = tx_.data(), *ty = ty_.data(), *tz = tz_.data(), *speed = speed_.data();
    SceneObject** object = object_.data();
    const __m128 grownAt = _mm_set1_ps(grown), arrivedAt = _mm_set1_ps(arrival);
    const __m128 zero = _mm_setzero_ps();
    size_t f = from, t = to;
    // With from 8 and end 18 the fours at 8 and 12 can move; 16 and 17 are too few for another, so
    // the answer is at most 8.
    for (; f + 4 <= end; f += 4, t += 4) {
        __m128 scaleX = _mm_loadu_ps(sx + f);
        if (_mm_movemask_ps(_mm_cmplt_ps(scaleX, grownAt))) break;
        __m128 cx = _mm_loadu_ps(px + f), cy = _mm_loadu_ps(py + f), cz = _mm_loadu_ps(pz + f);
        __m128 gx = _mm_loadu_ps(tx + f), gy = _mm_loadu_ps(ty + f), gz = _mm_loadu_ps(tz + f);
        __m128 step = _mm_loadu_ps(speed + f);
        __m128 dx = _mm_sub_ps(gx, cx), dy = _mm_sub_ps(gy, cy), dz = _mm_sub_ps(gz, cz);
        __m128 sq =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
        // At the target already, or within one step of it: the target.
        __m128 there = _mm_or_ps(
            _mm_cmpeq_ps(sq, zero),
            _mm_and_ps(_mm_cmpge_ps(step, zero), _mm_cmple_ps(sq, _mm_mul_ps(step, step))));
        // A lane already at its target divides by zero here; pick discards the result, as `there`
        // selects the target. With speed 2 and distance 1, sq 1 is at most 4, so that lane lands
        // on the target instead of passing it.
        __m128 k = _mm_div_ps(step, _mm_sqrt_ps(sq));
        auto pick = [&](__m128 target, __m128 moved) {
            return _mm_or_ps(_mm_and_ps(there, target), _mm_andnot_ps(there, moved));
        };
        __m128 nx = pick(gx, _mm_add_ps(cx, _mm_mul_ps(dx, k)));
        __m128 ny = pick(gy, _mm_add_ps(cy, _mm_mul_ps(dy, k)));
        __m128 nz = pick(gz, _mm_add_ps(cz, _mm_mul_ps(dz, k)));
        __m128 ex = _mm_sub_ps(nx, gx), ey = _mm_sub_ps(ny, gy), ez = _mm_sub_ps(nz, gz);
        __m128 left =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey)), _mm_mul_ps(ez, ez));
        // Tested before the first store, so one arriving lane leaves its whole four unmoved.
        if (_mm_movemask_ps(_mm_cmplt_ps(left, arrivedAt))) break;
        _mm_storeu_ps(px + t, nx);
        _mm_storeu_ps(py + t, ny);
        _mm_storeu_ps(pz + t, nz);
        // In place, only the positions differ from what the arrays already hold.
        if (t == f) continue;
        _mm_storeu_ps(sx + t, scaleX);
        _mm_storeu_ps(sy + t, _mm_loadu_ps(sy + f));
        _mm_storeu_ps(sz + t, _mm_loadu_ps(sz + f));
        _mm_storeu_ps(tx + t, gx);
        _mm_storeu_ps(ty + t, gy);
        _mm_storeu_ps(tz + t, gz);
        _mm_storeu_ps(speed + t, step);
        // Ascending order matters when the places overlap: with t one below f, object[f] is read
        // before it is overwritten.
        for (size_t l = 0; l < 4; ++l) object[t + l] = object[f + l];
    }
    return f - from;
}

#else

size_t ArmyMotion::MoveRun(size_t from, size_t to, size_t end, float grown, float arrival) {
    size_t f = from, t = to;
    for (; f + 4 <= end; f += 4, t += 4) {
        // Holds the results until all four have passed, so that an early return leaves none of
        // them half done.
        Vec3 moved[4];
        for (size_t l = 0; l < 4; ++l) {
            WalkerMotion m = Get(f + l);
            if (m.scale.x < grown) return f - from;
            moved[l] = Vec3::MoveTowards(m.position, m.target, m.speed);
            if (Vec3::SquaredDistance(moved[l], m.target) < arrival) return f - from;
        }
        for (size_t l = 0; l < 4; ++l) {
            WalkerMotion m = Get(f + l);
            m.position = moved[l];
            Put(t + l, m);
        }
    }
    return f - from;
}

#endif
