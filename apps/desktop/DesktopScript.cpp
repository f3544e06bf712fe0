/*
 * Reads a script into steps and plays them against the running game. Load checks the form of each
 * line up front; after a frame, Advance (in the header) hands the step at next_ to Do, which
 * returns true when it is done or false to be asked again after the next frame. Do leaves pictures
 * and resizing to Advance, passing back a file name or a size. A step that cannot be done is
 * overwritten in place with the verb "fail", which Advance sees in the same call and reports. The
 * layout printers write to stdout in window units.
 */
#include "DesktopScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "game/GameSession.h"
#include "platform/engine/CharacterRig.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/Effects.h"
#include "platform/engine/FontMetrics.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Widgets.h"

namespace {

// "Main Camera 5": a path (it may hold spaces), then seconds as the last word.
bool PathThenSeconds(std::istringstream& words, DesktopScript::Step& s) {
    std::getline(words >> std::ws, s.arg);
    while (!s.arg.empty() && s.arg.back() == ' ') s.arg.pop_back();
    // "Main Camera 5" is cut at its last space into the path "Main Camera" and the number 5; a
    // single word has no such space and is refused.
    auto cut = s.arg.find_last_of(' ');
    if (cut == std::string::npos) return false;
    std::istringstream last(s.arg.substr(cut + 1));
    s.arg.erase(cut);
    while (!s.arg.empty() && s.arg.back() == ' ') s.arg.pop_back();
    return last >> s.seconds && s.seconds >= 0 && !s.arg.empty();
}

}  // namespace

bool DesktopScript::Load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "script: cannot read " + file;
        return false;
    }
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        // A '#' glued to the text before it belongs to a path, as in "GUI/#0/#3", and does not
        // start a comment.
        if (auto hash = text.find('#');
            hash != std::string::npos && (hash == 0 || text[hash - 1] == ' '))
            text.erase(hash);
        std::istringstream words(text);
        Step s;
        s.line = line;
        // Blank and comment lines yield no verb and are skipped, but they still count in line, so
        // messages give the file's own line numbers.
        if (!(words >> s.verb)) continue;
        auto bad = [&](const char* what) {
            error = "script " + file + ":" + std::to_string(line) + ": " + what;
            return false;
        };
        if (s.verb == "wait") {
            if (!(words >> s.seconds) || s.seconds < 0) return bad("wait SECONDS");
        } else if (s.verb == "scroll") {
            // The notches travel in the seconds field. isfinite is tested on its own because a NaN
            // would pass the comparison with 100.
            if (!(words >> s.seconds) || !std::isfinite(s.seconds) || std::fabs(s.seconds) > 100)
                return bad("scroll NOTCHES (-100 to 100)");
        } else if (s.verb == "wait-scene" || s.verb == "wait-inactive" || s.verb == "wait-active" ||
                   s.verb == "wait-still" || s.verb == "wait-text") {
            if (!PathThenSeconds(words, s)) return bad((s.verb + " NAME SECONDS").c_str());
        } else if (s.verb == "size") {
            std::string shape;
            char x = 0;
            if (!(words >> shape)) return bad("size WxH");
            std::istringstream parts(shape);
            int w = 0, h = 0;
            // "540x960" reads as 540, 'x', 960. The lower limit matters beyond this check: Advance
            // takes a width of 0 to mean that no resize was asked for.
            if (!(parts >> w >> x >> h) || x != 'x' || w < 100 || h < 100 || w > 8192 || h > 8192)
                return bad("size WxH (100 to 8192 each)");
            // Kept as text; Do scans the two numbers again without checking them, relying on the
            // test above.
            s.arg = shape;
        } else if (s.verb == "tap" || s.verb == "press" || s.verb == "layout" ||
                   s.verb == "screenshot" || s.verb == "ui-layout" || s.verb == "show" ||
                   s.verb == "hide") {
            // The whole rest of the line is the argument, so paths and file names may hold spaces.
            std::getline(words >> std::ws, s.arg);
            while (!s.arg.empty() && s.arg.back() == ' ') s.arg.pop_back();
            if (s.arg.empty()) return bad("a path is missing");
        } else if (s.verb != "quit") {
            return bad(("unknown step " + s.verb).c_str());
        }
        steps_.push_back(s);
    }
    return true;
}

// Only prints and returns Failed; Advance passes that on, and RunGame closes the game and exits
// with 1.
DesktopScript::Result DesktopScript::Fail(const Step& s, const std::string& why) {
    std::fprintf(stderr, "foundry: script line %d (%s %s): %s\n", s.line, s.verb.c_str(),
                 s.arg.c_str(), why.c_str());
    return Result::Failed;
}

namespace {

// "GUI/1/4/0": the root's name, then child indices.
std::string PathOf(const SceneObject* o) {
    std::string path;
    // Climbs to the root, putting each index in front: the third child of the first child of "GUI"
    // grows from "/2" to "/0/2" and ends as "GUI/0/2". A null object gives "?".
    for (; o && o->Parent(); o = o->Parent()) {
        const auto& siblings = o->Parent()->Children();
        size_t index = std::find(siblings.begin(), siblings.end(), o) - siblings.begin();
        path = "/" + std::to_string(index) + path;
    }
    return (o ? o->name : std::string("?")) + path;
}

const char* AlignName(DrawItem::Align a) {
    return a == DrawItem::Align::Left ? "left" : a == DrawItem::Align::Right ? "right" : "center";
}

// The rect a text's glyphs cover, pixels: measured with the font's widths, placed as the
// text is aligned at its point (world texts have no box of their own).
void GlyphRect(const DrawItem& item, float& x, float& w, float& h) {
    font_metrics::Extent e = font_metrics::Measure(*item.text);
    w = e.width * item.fontPixels;
    h = static_cast<float>(e.lines) * font_metrics::kLineHeight * item.fontPixels;
    x = item.x;
    // item.x is the middle of the box, and x has to be the middle of the glyphs. For x = 100, a
    // box 80 wide and glyphs 30 wide, left gives 100 - 40 + 15 = 75 and right 125; centred text
    // stays at 100.
    if (item.align == DrawItem::Align::Left) x = item.x - item.w / 2 + w / 2;
    if (item.align == DrawItem::Align::Right) x = item.x + item.w / 2 - w / 2;
}

// Puts a line together from parts: Head opens it, Rect adds four numbers scaled by k, and the item
// methods add the rest and the newline. The name is held by reference, so a printer must not
// outlive the string.
struct LayoutPrinter {
    const std::string& name;
    float k;  // window units per pixel

    void Rect(float x, float y, float w, float h) const {
        std::printf(" %.2f %.2f %.2f %.2f", x * k, y * k, w * k, h * k);
    }
    void Head(const char* kind, const std::string& path) const {
        std::printf("ui %s %s %s", name.c_str(), kind, path.c_str());
    }

    void UiItem(const DrawItem& item) const {
        if (!item.object) {  // a pop-up's backdrop: the whole area, no element
            Head("backdrop", "-");
            Rect(item.x, item.y, item.w, item.h);
            std::printf(" -\n");
            return;
        }
        bool text = item.kind == DrawItem::Kind::Text;
        std::string path = PathOf(item.object);
        Head(text ? "text" : "box", path);
        Rect(item.x, item.y, item.w, item.h);
        if (text)
            std::printf(" %.2f %.2f %.2f %.2f %s", item.fontPixels * k, item.askedPixels * k,
                        item.textWidth * k, item.textHeight * k, AlignName(item.align));
        std::printf(" %s\n", item.object->name.c_str());
        // A second line under the same path, so a reader can match the sprite to its box.
        if (item.kind == DrawItem::Kind::Sprite && item.sprite) {
            Head("art", path);
            std::printf(" %s\n", item.sprite->c_str());
        }
    }

    // Walkers and particles come and go with the game; the rest is the world's layout.
    void WorldItem(const DrawItem& item) const {
        const SceneObject* o = item.object;
        if (!o || o->Get<CharacterRig>()) return;
        if (item.kind == DrawItem::Kind::Sprite && !o->Get<ParticleEffect>()) {
            Head("world-box", PathOf(o));
            Rect(item.x, item.y, item.w, item.h);
            std::printf(" %s\n", o->name.c_str());
        }
        // GlyphRect dereferences the text, so an item without one has to stop here.
        if (item.kind != DrawItem::Kind::Text || !item.text) return;
        float x, w, h;
        GlyphRect(item, x, w, h);
        bool floater = o->Get<FloatingText>() != nullptr;
        Head(floater ? "floater" : "world-text", PathOf(o));
        Rect(x, item.y, w, h);
        std::printf(" %.2f", item.fontPixels * k);
        // Blanks and line breaks become "_", so that the text stays one field of the line: "+5
        // gold" prints as "+5_gold".
        if (floater) {
            std::string words = *item.text;
            std::replace_if(
                words.begin(), words.end(), [](char c) { return c == ' ' || c == '\n'; }, '_');
            std::printf(" %s", words.c_str());
        }
        std::printf(" %s\n", o->name.c_str());
    }
};

void PrintUiLayout(const std::string& name, const DrawList& shown, float pixelScale) {
    // k undoes the pixel scale: at 2 renderer pixels per window unit, a box 200 pixels wide prints
    // as 100.
    LayoutPrinter p{name, 1 / pixelScale};
    const View& v = shown.view;
    p.Head("canvas", "-");
    p.Rect(v.canvasX, v.canvasY, v.canvasRoomW * v.canvasScale, v.canvasRoomH * v.canvasScale);
    std::printf(" %.4f\n", v.canvasScale * p.k);
    // The list holds the world's items first, up to worldCount, then the UI's up to sceneCount;
    // whatever follows is not printed.
    for (size_t i = shown.worldCount; i < shown.sceneCount; ++i) p.UiItem(shown.items[i]);
    for (const HitRegion& r : shown.uiRegions) {
        // A region may send its tap to another object; just those that are their own target are
        // listed.
        if (!r.owner || r.target != r.owner) continue;
        p.Head("tap", PathOf(r.owner));
        p.Rect(r.x, r.y, r.w, r.h);
        std::printf(" %s\n", r.owner->name.c_str());
    }
    for (size_t i = 0; i < shown.worldCount; ++i) p.WorldItem(shown.items[i]);
    for (const HitRegion& r : shown.worldRegions) {
        if (!r.target) continue;
        p.Head("world-tap", PathOf(r.target));
        p.Rect(r.x, r.y, r.w, r.h);
        std::printf(" %s\n", r.target->name.c_str());
    }
    std::fflush(stdout);
}

}  // namespace

// Keeps its state between frames: the place last seen and since when. A move, however small,
// restarts the count, and Advance sets stillSince_ back to -1 after a finished step, so the next
// wait starts afresh. An object that stopped at 4.0 s fails at 4.2 and passes at 4.4.
bool DesktopScript::StoodStill(const SceneObject& o, double now) {
    constexpr double kStill = 0.3;  // seconds: longer than a tick of anything that moves
    Vec3 at = o.WorldPosition();
    if (stillSince_ < 0 || !(at == stillAt_)) {
        stillAt_ = at;
        stillSince_ = now;
    }
    return now - stillSince_ >= kStill;
}

// Looks for a text item of this very object; a text drawn by one of its children does not count.
bool DesktopScript::DrawsText(const DrawList& shown, const SceneObject* o) {
    return std::any_of(
        shown.items.begin(), shown.items.begin() + shown.sceneCount,
        [&](const DrawItem& i) { return i.object == o && i.kind == DrawItem::Kind::Text; });
}

bool DesktopScript::Do(const Step& s, double now, GameSession& session, const DrawList& shown,
                       float pixelScale, std::string& shotFile, int& resizeW, int& resizeH) {
    Scene* scene = session.scene();
    // The same element that s refers to, so writing step changes s as well; that is how Advance
    // comes to see "fail". Each such write is therefore followed by a return.
    Step& step = steps_[next_];
    double waited = now - since_;
    if (s.verb == "quit") return true;
    if (s.verb == "wait") return waited >= s.seconds;
    if (s.verb == "size") {
        int w = 0, h = 0;
        std::sscanf(s.arg.c_str(), "%dx%d", &w, &h);
        // Handed back on every call while waiting, but Advance resizes the window just on the
        // step's first one.
        resizeW = w;
        resizeH = h;
        // Done once a frame of that size has been drawn, and one more to settle.
        bool sized = std::lround(shown.view.width / pixelScale) == w &&
                     std::lround(shown.view.height / pixelScale) == h;
        // shown was drawn before the resize, so the first calls still see the old size. Both sizes
        // are compared in window units, rounded: 1080 pixels at scale 2 match 540.
        if (sized && waited > 0.2) return true;
        if (waited > 10) step = {"fail", "the window did not take that size", 0, s.line};
        return false;
    }
    if (s.verb == "ui-layout") {
        PrintUiLayout(s.arg, shown, pixelScale);
        return true;
    }
    if (s.verb == "scroll") {
        // Added, not set, so two scroll steps in a row, which run in the same Advance call, sum
        // up.
        session.runtime().input.wheel += static_cast<float>(s.seconds);
        return true;
    }
    if (s.verb == "wait-still" || s.verb == "wait-text") {
        SceneObject* o = scene ? scene->FindPath(s.arg) : nullptr;
        // The goal is tested before the time limit, so a step that gets there on its last frame
        // still passes.
        if (o && (s.verb == "wait-still" ? StoodStill(*o, now) : DrawsText(shown, o))) return true;
        if (waited > s.seconds) step = {"fail", "not reached in time", 0, s.line};
        return false;
    }
    if (s.verb == "wait-scene" || s.verb == "wait-inactive" || s.verb == "wait-active") {
        SceneObject* o = scene && s.verb != "wait-scene" ? scene->FindPath(s.arg) : nullptr;
        bool active = o && o->ActiveInHierarchy();
        // With wait-inactive, a path that finds nothing counts as inactive, so an object that has
        // been removed ends the wait too.
        bool reached = s.verb == "wait-scene" ? scene && scene->Name() == s.arg
                                              : active == (s.verb == "wait-active");
        if (reached) return true;
        if (waited > s.seconds) step = {"fail", "not reached in time", 0, s.line};
        return false;
    }
    if (s.verb == "screenshot") {
        shotFile = s.arg;
        return true;
    }
    SceneObject* o = scene ? scene->FindPath(s.arg) : nullptr;
    // Comes before the check for an active object, because show is meant for one that is inactive.
    // A path that finds nothing falls through to that check and fails there.
    if ((s.verb == "show" || s.verb == "hide") && o) {
        o->SetActive(s.verb == "show");
        return true;
    }
    if (!o || !o->ActiveInHierarchy()) {
        step = {"fail", "no active object " + s.arg, 0, s.line};
        return false;
    }
    if (s.verb == "tap") {
        // Lets go of whatever an earlier press step still holds before tapping.
        scene->Hold(nullptr);
        scene->Tap(*o);
        return true;
    }
    if (s.verb == "press") {
        scene->Hold(o);
        return true;
    }
    // Of the verbs Load accepts, just layout gets this far. It reads the rect from the frame
    // already drawn, so an active object that was not drawn in it fails.
    float x, y, w, h;
    if (!shown.RectOf(o, x, y, w, h)) {
        step = {"fail", s.arg + " is not drawn", 0, s.line};
        return false;
    }
    std::printf("layout %s %.1f %.1f %.1f %.1f\n", s.arg.c_str(), x / pixelScale, y / pixelScale,
                w / pixelScale, h / pixelScale);
    std::fflush(stdout);
    return true;
}
