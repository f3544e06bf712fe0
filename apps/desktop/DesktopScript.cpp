#include "DesktopScript.h"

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
        } else if (s.verb == "tap" || s.verb == "press" || s.verb == "layout" ||
                   s.verb == "screenshot") {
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

// The object's rect as the frame shows it: its tap region, else its first drawn item.
bool RectOf(const DrawList& shown, const SceneObject* o, float& x, float& y, float& w, float& h) {
    for (const HitRegion& r : shown.uiRegions)
        if (r.target == o) return x = r.x, y = r.y, w = r.w, h = r.h, true;
    for (const HitRegion& r : shown.worldRegions)
        if (r.target == o) return x = r.x, y = r.y, w = r.w, h = r.h, true;
    for (const DrawItem& i : shown.items)
        if (i.object == o) return x = i.x, y = i.y, w = i.w, h = i.h, true;
    return false;
}

}  // namespace

bool DesktopScript::Do(const Step& s, double now, GameSession& session, const DrawList& shown,
                       float pixelScale, std::string& shotFile) {
    Scene* scene = session.scene();
    Step& step = steps_[next_];
    double waited = now - since_;
    if (s.verb == "quit") return true;
    if (s.verb == "wait") return waited >= s.seconds;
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
    if (!RectOf(shown, o, x, y, w, h)) {
        step = {"fail", s.arg + " is not drawn", 0, s.line};
        return false;
    }
    std::printf("layout %s %.1f %.1f %.1f %.1f\n", s.arg.c_str(), x / pixelScale, y / pixelScale,
                w / pixelScale, h / pixelScale);
    std::fflush(stdout);
    return true;
}
