/*
 * Draws the rewarded video and the purchase dialog over a built frame by pushing more items and
 * hit regions into its draw list. Append fits a canvas with its origin at the window's centre into
 * the window, and the helpers turn canvas units into pixels through that Frame. Each overlay first
 * covers the window, then adds its own art and buttons. A button's region carries an action, which
 * TapGesture passes to Perform once a tap on it is complete.
 */
#include "platform/ui/Overlays.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Runtime.h"

namespace {

constexpr Color32 kWhite{255, 255, 255, 255};
constexpr Color32 kBarBack{70, 64, 90, 255};
constexpr Color32 kBarFill{120, 220, 120, 255};

}  // namespace

void Overlays::Append(const Runtime& runtime, DrawList& out) {
    const View& v = out.view;
    // The smaller ratio keeps the whole canvas visible: a 1920 by 1080 window gives min(1.78,
    // 0.5625) = 0.5625 and leaves room at both sides.
    Frame f{&out, std::min(v.width / kReferenceWidth, v.height / kReferenceHeight), v.width * 0.5f,
            v.height * 0.5f};
    if (runtime.store.OpenDialog()) AppendDialog(runtime, f);
    if (runtime.rewardedVideo.IsShowing()) AppendVideo(runtime, f);
}

void Overlays::Perform(OverlayAction action, Runtime& runtime) {
    switch (action) {
        case OverlayAction::SkipVideo:
            if (runtime.rewardedVideo.IsShowing()) runtime.rewardedVideo.Skip();
            break;
        case OverlayAction::ConfirmPurchase:
            if (runtime.store.OpenDialog()) runtime.store.Confirm();
            break;
        case OverlayAction::CancelPurchase:
            if (runtime.store.OpenDialog()) runtime.store.Cancel();
            break;
        case OverlayAction::None:
            break;
    }
}

DrawItem Overlays::Box(const Frame& f, float x, float y, float w, float h, Color32 colour) {
    DrawItem item;
    item.kind = DrawItem::Kind::Rect;
    item.ui = true;
    item.tint = colour;
    item.x = f.cx + x * f.scale;
    // Canvas y runs opposite to pixel y: in a 1080 by 1920 window, y = 700 becomes 960 - 700 =
    // 260.
    item.y = f.cy - y * f.scale;
    item.w = w * f.scale;
    item.h = h * f.scale;
    return item;
}

DrawItem Overlays::Label(const Frame& f, const std::string& text, float x, float y, float w,
                         float fontSize, Color32 colour) {
    DrawItem item = Box(f, x, y, w, fontSize * 1.2f, colour);
    item.kind = DrawItem::Kind::Text;
    // The item holds a pointer, not a copy, so the string must live as long as the draw list is
    // used; callers here pass members, not temporaries.
    item.text = &text;
    item.fontPixels = fontSize * f.scale;
    return item;
}

// The whole window in one colour; the scene beneath takes no taps while an overlay is up.
void Overlays::Cover(const Frame& f, Color32 colour) {
    const View& v = f.out->view;
    // The zero-sized box only supplies centre and colour; the size comes from the window in
    // pixels, because the fitted canvas may not reach all its edges.
    DrawItem cover = Box(f, 0, 0, 0, 0, colour);
    cover.w = static_cast<float>(v.width);
    cover.h = static_cast<float>(v.height);
    f.out->items.push_back(cover);
    // With no target and no action, a press that hits this region never becomes live in
    // TapGesture.
    f.out->uiRegions.push_back({v.width * 0.5f, v.height * 0.5f, static_cast<float>(v.width),
                                static_cast<float>(v.height), nullptr, OverlayAction::None});
}

DrawItem Overlays::Art(const Frame& f, const std::string& sprite, float x, float y, float w,
                       float h) {
    DrawItem item = Box(f, x, y, w, h, kWhite);
    item.kind = DrawItem::Kind::Sprite;
    item.sprite = &sprite;
    return item;
}

void Overlays::ButtonAt(const Frame& f, const std::string& text, float x, float y, float w, float h,
                        Color32 colour, OverlayAction action) {
    ButtonAt(f, text, Box(f, x, y, w, h, colour), x, y, w, action);
}

void Overlays::ButtonAt(const Frame& f, const std::string& text, const DrawItem& face, float x,
                        float y, float w, OverlayAction action) {
    f.out->items.push_back(face);
    f.out->items.push_back(Label(f, text, x, y, w, 48, kWhite));
    // The region is taken from the face, already in pixels, so a caption wider than the button
    // does not widen the tap area.
    f.out->uiRegions.push_back({face.x, face.y, face.w, face.h, nullptr, action});
}

void Overlays::AppendVideo(const Runtime& runtime, const Frame& f) {
    Cover(f, {8, 6, 14, 240});

    f.out->items.push_back(Label(f, caption_, 0, 700, 1000, 64, kWhite));
    // The clip itself: a bat flapping across, to show something moves.
    // Angles in double: the flight keeps its pace after long uptime.
    double t = runtime.clock.RealtimeSinceStartup();
    DrawItem bat = Box(f, static_cast<float>(300 * std::sin(t * 1.3)),
                       static_cast<float>(60 + 80 * std::sin(t * 2.6)), 360, 240, kWhite);
    bat.kind = DrawItem::Kind::Sprite;
    // The two sprites alternate six times a second: t = 0.5 gives 3 % 2 = 1, the second one.
    bat.sprite = &bat_[static_cast<long long>(t * 6) % 2];
    // The cosine has the sign of the horizontal speed, so the sprite flips while the bat moves
    // towards smaller x.
    bat.flipX = std::cos(t * 1.3) < 0;
    f.out->items.push_back(bat);

    DrawItem back = Box(f, 0, -500, 800, 36, kBarBack);
    f.out->items.push_back(back);
    DrawItem fill = Box(f, 0, -500, 800, 36, kBarFill);
    fill.fill = std::clamp(runtime.rewardedVideo.Progress(), 0.0f, 1.0f);
    f.out->items.push_back(fill);
    ButtonAt(f, skip_, 380, 820, 220, 100, {90, 80, 110, 255}, OverlayAction::SkipVideo);
}

void Overlays::AppendDialog(const Runtime& runtime, const Frame& f) {
    const Product& product = runtime.store.OpenDialog()->product;
    const std::string& title = product.metadata.localizedTitle.empty()
                                   ? product.definition.id
                                   : product.metadata.localizedTitle;
    question_ = "Buy " + title + " for " + product.metadata.localizedPriceString + "?";

    Cover(f, {0, 0, 0, 170});
    f.out->items.push_back(Art(f, dialogPanel_, 0, 0, 940, 520));
    f.out->items.push_back(Label(f, question_, 0, 100, 860, 48, kWhite));
    ButtonAt(f, confirm_, Art(f, dialogButton_, -220, -130, 360, 140), -220, -130, 320,
             OverlayAction::ConfirmPurchase);
    ButtonAt(f, cancel_, Art(f, dialogButton_, 220, -130, 360, 140), 220, -130, 320,
             OverlayAction::CancelPurchase);
}
