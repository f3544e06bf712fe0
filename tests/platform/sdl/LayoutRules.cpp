#include "LayoutRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace layout_rules {

namespace {

// Pixels: the overlaps and the size rules forgive a pixel of rounding; the edges and the
// frames are measured to the dump's last digit.
constexpr float kSlack = 1;
constexpr float kExact = 0.05f;

bool IsUi(const Item& i) {
    return i.kind == "box" || i.kind == "tap" || i.kind == "text";
}
bool IsWorld(const Item& i) {
    return i.kind == "world-box" || i.kind == "world-text" || i.kind == "world-tap";
}

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

bool IsAncestor(const std::string& a, const std::string& b) {
    return b.size() > a.size() && b.compare(0, a.size(), a) == 0 && b[a.size()] == '/';
}

Item RectOf(float left, float top, float right, float bottom) {
    Item r;
    r.x = (left + right) / 2;
    r.y = (top + bottom) / 2;
    r.w = right - left;
    r.h = bottom - top;
    return r;
}

// The nearest drawn panel or image above the item; null at the canvas.
const Item* PanelOf(const Item& item, const std::vector<Item>& items) {
    const Item* best = nullptr;
    for (const Item& o : items)
        if (o.kind == "box" && IsAncestor(o.path, item.path) &&
            (!best || o.path.size() > best->path.size()))
            best = &o;
    return best;
}

// The rectangle the text's glyphs cover: its measured extent placed as it is aligned.
Item Glyphs(const Item& t) {
    Item g = t;
    g.w = t.textW;
    g.h = t.textH;
    if (t.align == "left") g.x = t.Left() + t.textW / 2;
    if (t.align == "right") g.x = t.Right() - t.textW / 2;
    return g;
}

bool Inside(const Item& a, const Item& outer, float slack = kSlack) {
    return a.Left() >= outer.Left() - slack && a.Right() <= outer.Right() + slack &&
           a.Top() >= outer.Top() - slack && a.Bottom() <= outer.Bottom() + slack;
}

bool Overlap(const Item& a, const Item& b) {
    return a.Left() < b.Right() - kSlack && b.Left() < a.Right() - kSlack &&
           a.Top() < b.Bottom() - kSlack && b.Top() < a.Bottom() - kSlack;
}

std::string Figure(float v) {
    std::ostringstream o;
    o << std::round(v * 100) / 100;
    return o.str();
}

std::string Describe(const Item& i) {
    std::string s = i.kind + " " + i.path + " \"" + i.object + "\" at " + Figure(i.x) + "," +
                    Figure(i.y) + " " + Figure(i.w) + "x" + Figure(i.h);
    if (i.kind == "text") s += " font " + Figure(i.font) + " (asked " + Figure(i.asked) + ")";
    if (i.kind == "floater") s += " \"" + i.text + "\"";
    return s;
}

// The inner area of a panel drawn with the frame art, inside its rim: the art is drawn at
// its own size in canvas units, stretched to the panel's box. False for other panels.
bool FrameInner(const Item& panel, const Dump& dump, Item& inner) {
    auto art = dump.art.find(panel.path);
    int w = 0, h = 0;
    if (art == dump.art.end() || !StartsWith(art->second, "Scene/Frame/") ||
        std::sscanf(art->second.c_str(), "Scene/Frame/%dx%d/", &w, &h) != 2 || w <= 0 || h <= 0)
        return false;
    float rimX = kFrameRim * panel.w / static_cast<float>(w);
    float rimY = kFrameRim * panel.h / static_cast<float>(h);
    inner = RectOf(panel.Left() + rimX, panel.Top() + rimY, panel.Right() - rimX,
                   panel.Bottom() - rimY);
    return true;
}

// How far a rect reaches past the outer one's edges, at most.
float Overshoot(const Item& a, const Item& outer) {
    return std::max({outer.Left() - a.Left(), a.Right() - outer.Right(), outer.Top() - a.Top(),
                     a.Bottom() - outer.Bottom()});
}

// The safe part of the game's area inside the window: what the player sees of the game (in a
// landscape window, the column between the bars).
Item Bounds(const Shape& shape, const Dump& dump) {
    Item b = RectOf(0, 0, static_cast<float>(shape.w), static_cast<float>(shape.h));
    if (dump.canvas.w <= 0) return b;
    return RectOf(std::max(b.Left(), dump.canvas.Left()), std::max(b.Top(), dump.canvas.Top()),
                  std::min(b.Right(), dump.canvas.Right()),
                  std::min(b.Bottom(), dump.canvas.Bottom()));
}

// Exempt from the edge margin: a background that covers the whole safe area, or a bar that
// runs the whole length of one edge and lies against it (the head-up bar at the top). Only
// images qualify; what a bar holds keeps the margin.
bool EdgeBar(const Item& b, const Item& bounds) {
    bool wide = b.Left() <= bounds.Left() + kSlack && b.Right() >= bounds.Right() - kSlack;
    bool tall = b.Top() <= bounds.Top() + kSlack && b.Bottom() >= bounds.Bottom() - kSlack;
    bool atTopOrBottom = b.Top() <= bounds.Top() + kSlack || b.Bottom() >= bounds.Bottom() - kSlack;
    bool atSide = b.Left() <= bounds.Left() + kSlack || b.Right() >= bounds.Right() - kSlack;
    return b.kind == "box" && ((wide && atTopOrBottom) || (tall && atSide));
}

void CheckMargin(const Item& seen, const Item& item, const Item& bounds,
                 std::vector<std::string>& broken) {
    const char* edges[] = {"left", "top", "right", "bottom"};
    float gaps[] = {seen.Left() - bounds.Left(), seen.Top() - bounds.Top(),
                    bounds.Right() - seen.Right(), bounds.Bottom() - seen.Bottom()};
    for (int e = 0; e < 4; ++e)
        if (gaps[e] < kEdgeMargin - kExact)
            broken.push_back(std::string("within 8 px of the ") + edges[e] + " edge (" +
                             Figure(gaps[e]) + " px): " + Describe(item));
}

// An icon or badge beside a text in the same panel, drawn before or after it (larger boxes
// are backgrounds behind it or panels laid over it).
bool RunsInto(const Item& text, const Item& o, const Item* panel, const std::vector<Item>& items) {
    return o.kind == "box" && &o != panel && !IsAncestor(o.path, text.path) &&
           !IsAncestor(text.path, o.path) && PanelOf(o, items) == panel &&
           o.w * o.h < text.w * text.h && Overlap(Glyphs(text), o);
}

Item Intersection(const Item& a, const Item& b) {
    return RectOf(std::max(a.Left(), b.Left()), std::max(a.Top(), b.Top()),
                  std::min(a.Right(), b.Right()), std::min(a.Bottom(), b.Bottom()));
}

// Whether a box drawn after items[after] in its layer, other than items[but], covers the
// rect whole: that part of items[after] is out of sight under a panel laid over it (a
// screen opened on top of another), whatever is drawn there later.
bool CoveredLater(const Item& rect, size_t after, size_t but, const std::vector<Item>& items) {
    for (size_t c = after + 1; c < items.size(); ++c)
        if (c != but && items[c].kind == "box" && items[c].layer == items[after].layer &&
            Inside(rect, items[c], 0))
            return true;
    return false;
}

// Texts over texts, and images drawn over part of a text, in one layer of pop-ups.
void CheckCovered(size_t a, const std::vector<Item>& items, const Item* panel,
                  std::vector<std::string>& broken) {
    const Item& t = items[a];
    Item glyphs = Glyphs(t);
    for (size_t b = a + 1; b < items.size(); ++b) {
        const Item& o = items[b];
        if (o.layer != t.layer || o.path == t.path) continue;
        if (o.kind == "text" && Overlap(glyphs, Glyphs(o)) &&
            !CoveredLater(Intersection(glyphs, Glyphs(o)), a, b, items))
            broken.push_back("overlaps text " + o.path + " \"" + o.object + "\": " + Describe(t));
        if (o.kind == "box" && !RunsInto(t, o, panel, items) && Overlap(glyphs, o) &&
            !Inside(glyphs, o, 0) && !CoveredLater(Intersection(glyphs, o), a, b, items))
            broken.push_back("under " + o.path + " \"" + o.object + "\": " + Describe(t));
    }
}

// The world items the player taps or reads, which the head-up display must leave in view.
bool WorldKept(const Item& i) {
    return IsWorld(i) && (StartsWith(i.path, "Fabricators/") || i.path == "Deliveryman Gate" ||
                          StartsWith(i.path, "Deliveryman Gate/"));
}

// The HUD elements over a world item; one inside another that is over it too is not named
// again, nor the tap of an image that is.
std::vector<const Item*> HudOver(const Item& w, const Dump& dump, const Item& bounds) {
    std::map<std::string, const Item*> over;
    for (const Item& u : dump.items) {
        if (!IsUi(u) || u.layer != 0 || !StartsWith(u.path, "GUI/0/")) continue;
        if (u.kind == "box" && Inside(bounds, u)) continue;  // the whole screen
        if (Overlap(w, u.kind == "text" ? Glyphs(u) : u)) over.emplace(u.path, &u);
    }
    std::vector<const Item*> outermost;
    for (const auto& [path, u] : over)
        if (std::none_of(over.begin(), over.end(),
                         [&](const auto& o) { return IsAncestor(o.first, path); }))
            outermost.push_back(u);
    return outermost;
}

void CheckFloaters(const Dump& dump, const Item& bounds, std::vector<std::string>& broken) {
    for (const Item& f : dump.items) {
        if (f.kind != "floater") continue;
        // One scrolled out of sight with its row is not drawn to the player; one beside the
        // rows it rises over must be whole.
        bool rowInView = f.Bottom() > bounds.Top() && f.Top() < bounds.Bottom();
        if (rowInView && !Inside(f, bounds, kExact))
            broken.push_back("floater outside the screen: " + Describe(f));
    }
}

}  // namespace

bool ParseLine(const std::string& line, std::map<std::string, Dump>& dumps) {
    std::istringstream in(line);
    std::string verb, name;
    Item item;
    if (!(in >> verb >> name >> item.kind >> item.path) || verb != "ui") return false;
    Dump& dump = dumps[name];
    if (item.kind == "art") {
        std::string sprite;
        if (!(in >> sprite)) return false;
        dump.art[item.path] = sprite;
        return true;
    }
    if (!(in >> item.x >> item.y >> item.w >> item.h)) return false;
    if (item.kind == "canvas") {
        if (!(in >> dump.canvasScale)) return false;
        dump.canvas = item;
        return true;
    }
    if (item.kind == "text" &&
        !(in >> item.font >> item.asked >> item.textW >> item.textH >> item.align))
        return false;
    if ((item.kind == "world-text" || item.kind == "floater") && !(in >> item.font)) return false;
    if (item.kind == "floater" && !(in >> item.text)) return false;
    std::getline(in >> std::ws, item.object);
    item.layer = static_cast<int>(std::count_if(
        dump.items.begin(), dump.items.end(), [](const Item& i) { return i.kind == "backdrop"; }));
    dump.items.push_back(item);
    return true;
}

std::vector<std::string> Check(const Shape& shape, const Dump& dump) {
    std::vector<std::string> broken;
    const std::vector<Item>& items = dump.items;
    Item window = RectOf(0, 0, static_cast<float>(shape.w), static_cast<float>(shape.h));
    Item bounds = Bounds(shape, dump);
    for (size_t n = 0; n < items.size(); ++n) {
        const Item& i = items[n];
        if (!IsUi(i)) continue;
        bool inWindow = Inside(i, window);
        if (!inWindow) broken.push_back("outside the window: " + Describe(i));
        const Item* panel = PanelOf(i, items);
        Item seen = i.kind == "text" ? Glyphs(i) : i;
        if (inWindow && !EdgeBar(i, bounds)) CheckMargin(seen, i, bounds, broken);
        if (i.kind == "tap") {
            if (shape.smallest && (i.w < 44 - 0.5f || i.h < 44 - 0.5f))
                broken.push_back("tap target under 44x44: " + Describe(i));
            Item inner;
            if (panel && !Inside(i, *panel))
                broken.push_back("sticks out of " + panel->path + ": " + Describe(i));
            else if (panel && FrameInner(*panel, dump, inner) && !Inside(i, inner, kExact))
                broken.push_back("crosses the frame of " + panel->path + " by " +
                                 Figure(Overshoot(i, inner)) + " px: " + Describe(i));
        }
        if (i.kind != "text") continue;
        if (shape.smallest && i.font < 12 - 0.05f)
            broken.push_back("text under 12 px: " + Describe(i));
        if (shape.smallest && i.font >= i.asked - 0.05f && i.font < 13 - 0.05f)
            broken.push_back("body text under 13 px: " + Describe(i));
        if (!Inside(seen, i)) broken.push_back("leaves its box: " + Describe(i));
        if (panel && !Inside(seen, *panel))
            broken.push_back("leaves " + panel->path + ": " + Describe(i));
        for (const Item& o : items)
            if (RunsInto(i, o, panel, items))
                broken.push_back("runs into " + o.path + " \"" + o.object + "\": " + Describe(i));
        CheckCovered(n, items, panel, broken);
    }
    if (dump.views) CheckFloaters(dump, bounds, broken);
    return broken;
}

std::vector<std::string> CheckKeptInView(const Shape& shape, const std::vector<Dump>& stops) {
    // Per world item: whether some stop shows it whole and clear of the HUD, else where it
    // was last seen and what covered it there.
    std::map<std::string, bool> seen;
    std::map<std::string, std::string> hidden;
    for (const Dump& d : stops) {
        Item bounds = Bounds(shape, d);
        for (const Item& w : d.items) {
            if (!WorldKept(w)) continue;
            std::string key = w.kind + " " + w.path;
            std::vector<const Item*> over = HudOver(w, d, bounds);
            if (over.empty() && Inside(w, bounds, kExact)) {
                seen[key] = true;
                continue;
            }
            seen.emplace(key, false);
            std::string by = over.empty() ? std::string("the screen's edge") : over[0]->path;
            for (size_t k = 1; k < over.size(); ++k) by += ", " + over[k]->path;
            hidden[key] = "hidden behind " + by + " at every stop: " + Describe(w);
        }
    }
    std::vector<std::string> broken;
    for (const auto& [key, ok] : seen)
        if (!ok) broken.push_back(hidden[key]);
    return broken;
}

}  // namespace layout_rules
