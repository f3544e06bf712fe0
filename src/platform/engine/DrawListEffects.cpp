// The effects the draw list builder adds beside the scene's own sprites: particle bursts,
// rising texts and the backdrop of a pop-up.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/DrawList.h"
#include "platform/engine/Effects.h"
#include "platform/engine/FontMetrics.h"
#include "platform/engine/Modal.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Widgets.h"

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// A fixed scatter per (burst, particle, channel), 0 to 1: a burst looks the same on every
// backend and in every frame it is drawn.
float Scatter(int burst, int particle, int channel) {
    std::uint32_t h = static_cast<std::uint32_t>(burst) * 0x9E3779B1u ^
                      static_cast<std::uint32_t>(particle) * 0x85EBCA77u ^
                      static_cast<std::uint32_t>(channel) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Pixels a rising text keeps from the edges of the game's area.
constexpr float kEdgeMargin = 8;

// Moves a rising text sideways to lie whole inside the game's area, a margin from its
// edges: a cash-in at the edge still shows its whole amount. One that crosses the top or
// bottom edge belongs to a burst the view is leaving: false, it is not drawn.
bool KeepInside(const View& v, DrawItem& item) {
    float halfW = item.textWidth * 0.5f, halfH = item.textHeight * 0.5f;
    float left = v.areaX + kEdgeMargin + halfW, right = v.areaX + v.areaW - kEdgeMargin - halfW;
    item.x = left <= right ? std::clamp(item.x, left, right) : v.areaX + v.areaW * 0.5f;
    return item.y - halfH >= v.areaY && item.y + halfH <= v.areaY + v.areaH;
}

// Full for the first part of a life, then fading out.
unsigned char FadeOut(float age, float fadeFrom) {
    float a = age < fadeFrom ? 1 : 1 - (age - fadeFrom) / (1 - fadeFrom);
    return static_cast<unsigned char>(std::clamp(a, 0.0f, 1.0f) * 255);
}

}  // namespace

void DrawListBuilder::AddParticles(const SceneObject& o, const ParticleEffect& effect, Vec3 pos,
                                   DrawList& out) {
    if (effect.sprite.IsNone() || effect.count <= 0 || !(effect.lifetime > 0)) return;
    const View& v = out.view;
    for (const ParticleEffect::Burst& burst : effect.bursts) {
        if (burst.start < 0) continue;
        float t = static_cast<float>(time_ - burst.start);
        if (t < 0 || t >= effect.lifetime) continue;
        float age = t / effect.lifetime;
        for (int i = 0; i < effect.count; ++i) {
            float heading =
                (effect.direction + (Scatter(burst.serial, i, 0) - 0.5f) * effect.spread) *
                kDegToRad;
            float speed = effect.speed * (0.55f + 0.45f * Scatter(burst.serial, i, 1));
            float x = pos.x + std::cos(heading) * speed * t;
            float y = pos.y + std::sin(heading) * speed * t - 0.5f * effect.gravity * t * t;
            DrawItem item;
            item.kind = DrawItem::Kind::Sprite;
            item.sprite = &effect.sprite.Path();
            item.object = &o;
            v.WorldToScreen(x, y, item.x, item.y);
            float size = effect.size * (0.7f + 0.5f * Scatter(burst.serial, i, 2)) *
                         (1 - 0.35f * age) * v.pixelsPerUnit;
            item.w = item.h = size;
            item.angle = (Scatter(burst.serial, i, 3) - 0.5f) * 720 * t;
            item.tint.a = FadeOut(age, 0.6f);
            AddWorld(item, effect.sortingOrder, pos.z, out);
        }
    }
}

void DrawListBuilder::AddFloatingTexts(const SceneObject& o, const FloatingText& texts, Vec3 pos,
                                       DrawList& out) {
    if (!(texts.lifetime > 0)) return;
    const View& v = out.view;
    for (const FloatingText::Entry& e : texts.entries) {
        if (e.start < 0 || e.text.empty()) continue;
        float t = static_cast<float>(time_ - e.start);
        if (t < 0 || t >= texts.lifetime) continue;
        float age = t / texts.lifetime;
        // Rises fast, then slows to a halt as it fades.
        float risen = texts.rise * (1 - (1 - age) * (1 - age));
        DrawItem item;
        item.kind = DrawItem::Kind::Text;
        item.text = &e.text;
        item.object = &o;
        item.tint = texts.color;
        item.tint.a = static_cast<unsigned char>(texts.color.a * FadeOut(age, 0.55f) / 255);
        v.WorldToScreen(pos.x, pos.y + risen, item.x, item.y);
        item.fontPixels = texts.fontSize * v.pixelsPerUnit;
        item.h = item.fontPixels * 1.2f;
        font_metrics::Extent extent = font_metrics::Measure(e.text);
        item.textWidth = extent.width * item.fontPixels;
        item.textHeight = extent.lines * font_metrics::kLineHeight * item.fontPixels;
        if (!KeepInside(v, item)) continue;
        AddWorld(item, texts.sortingOrder, pos.z, out);
    }
}

void DrawListBuilder::AddBackdrop(const Modal& modal, DrawList& out) {
    const View& v = out.view;
    DrawItem dim;
    dim.kind = DrawItem::Kind::Rect;
    dim.ui = true;
    dim.tint = modal.backdrop;
    dim.x = v.width * 0.5f;
    dim.y = v.height * 0.5f;
    dim.w = static_cast<float>(v.width);
    dim.h = static_cast<float>(v.height);
    if (dim.tint.a > 0) out.items.push_back(dim);
    // Swallows every tap beneath the pop-up: a region without a target.
    out.uiRegions.push_back({dim.x, dim.y, dim.w, dim.h, nullptr, OverlayAction::None});
}
