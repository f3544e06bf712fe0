#include "DesktopScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "game/GameSession.h"
#include "platform/DrawList.h"
#include "platform/Scene.h"

bool DesktopScript::Load(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "script: cannot read " + file;
        return false;
    }
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (auto hash = text.find('#');
            hash != std::string::npos && (hash == 0 || text[hash - 1] == ' '))
            text.erase(hash);
        std::istringstream words(text);
        Step s;
        s.line = line;
        if (!(words >> s.verb)) continue;
        auto bad = [&](const char* what) {
            error = "script " + file + ":" + std::to_string(line) + ": " + what;
            return false;
        };
        if (s.verb == "wait") {
            if (!(words >> s.seconds) || s.seconds < 0) return bad("wait SECONDS");
        } else if (s.verb == "wait-scene" || s.verb == "wait-inactive" || s.verb == "wait-active") {
            if (!(words >> s.arg >> s.seconds)) return bad("wait-scene/wait-inactive NAME SECONDS");
        } else if (s.verb == "size") {
            std::string shape;
            char x = 0;
            if (!(words >> shape)) return bad("size WxH");
            std::istringstream parts(shape);
            int w = 0, h = 0;
            if (!(parts >> w >> x >> h) || x != 'x' || w < 100 || h < 100 || w > 8192 || h > 8192)
                return bad("size WxH (100 to 8192 each)");
            s.arg = shape;
        } else if (s.verb == "tap" || s.verb == "press" || s.verb == "layout" ||
                   s.verb == "screenshot" || s.verb == "ui-layout" || s.verb == "show" ||
                   s.verb == "hide") {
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

DesktopScript::Result DesktopScript::Fail(const Step& s, const std::string& why) {
    std::fprintf(stderr, "foundry: script line %d (%s %s): %s\n", s.line, s.verb.c_str(),
                 s.arg.c_str(), why.c_str());
    return Result::Failed;
}

namespace {

// "GUI/1/4/0": the root's name, then child indices.
std::string PathOf(const SceneObject* o) {
    std::string path;
    for (; o && o->Parent(); o = o->Parent()) {
        const auto& siblings = o->Parent()->Children();
        size_t index = std::find(siblings.begin(), siblings.end(), o) - siblings.begin();
        path = "/" + std::to_string(index) + path;
    }
    return (o ? o->name : std::string("?")) + path;
}

void PrintUiLayout(const std::string& name, const DrawList& shown, float pixelScale) {
    float k = 1 / pixelScale;
    auto rect = [&](float x, float y, float w, float h) {
        std::printf(" %.1f %.1f %.1f %.1f", x * k, y * k, w * k, h * k);
    };
    for (size_t i = shown.worldCount; i < shown.sceneCount; ++i) {
        const DrawItem& item = shown.items[i];
        if (!item.object) continue;  // a pop-up's backdrop: the whole area, no element
        bool text = item.kind == DrawItem::Kind::Text;
        std::printf("ui %s %s %s", name.c_str(), text ? "text" : "box",
                    PathOf(item.object).c_str());
        rect(item.x, item.y, item.w, item.h);
        if (text) {
            const char* align = item.align == DrawItem::Align::Left    ? "left"
                                : item.align == DrawItem::Align::Right ? "right"
                                                                       : "center";
            std::printf(" %.2f %.2f %.1f %.1f %s", item.fontPixels * k, item.askedPixels * k,
                        item.textWidth * k, item.textHeight * k, align);
        }
        std::printf(" %s\n", item.object->name.c_str());
    }
    for (const HitRegion& r : shown.uiRegions) {
        if (!r.owner || r.target != r.owner) continue;
        std::printf("ui %s tap %s", name.c_str(), PathOf(r.owner).c_str());
        rect(r.x, r.y, r.w, r.h);
        std::printf(" %s\n", r.owner->name.c_str());
    }
    std::fflush(stdout);
}

}  // namespace

bool DesktopScript::Do(const Step& s, double now, GameSession& session, const DrawList& shown,
                       float pixelScale, std::string& shotFile, int& resizeW, int& resizeH) {
    Scene* scene = session.scene();
    Step& step = steps_[next_];
    double waited = now - since_;
    if (s.verb == "quit") return true;
    if (s.verb == "wait") return waited >= s.seconds;
    if (s.verb == "size") {
        int w = 0, h = 0;
        std::sscanf(s.arg.c_str(), "%dx%d", &w, &h);
        resizeW = w;
        resizeH = h;
        // Done once a frame of that size has been drawn, and one more to settle.
        bool sized = std::lround(shown.view.width / pixelScale) == w &&
                     std::lround(shown.view.height / pixelScale) == h;
        if (sized && waited > 0.2) return true;
        if (waited > 10) step = {"fail", "the window did not take that size", 0, s.line};
        return false;
    }
    if (s.verb == "ui-layout") {
        PrintUiLayout(s.arg, shown, pixelScale);
        return true;
    }
    if (s.verb == "wait-scene" || s.verb == "wait-inactive" || s.verb == "wait-active") {
        SceneObject* o = scene && s.verb != "wait-scene" ? scene->FindPath(s.arg) : nullptr;
        bool active = o && o->ActiveInHierarchy();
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
    if ((s.verb == "show" || s.verb == "hide") && o) {
        o->SetActive(s.verb == "show");
        return true;
    }
    if (!o || !o->ActiveInHierarchy()) {
        step = {"fail", "no active object " + s.arg, 0, s.line};
        return false;
    }
    if (s.verb == "tap") {
        scene->Hold(nullptr);
        scene->Tap(*o);
        return true;
    }
    if (s.verb == "press") {
        scene->Hold(o);
        return true;
    }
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
