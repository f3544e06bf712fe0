#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/VirtualScreen.h"

namespace {

namespace fs = std::filesystem;

struct Shape {
    int w, h;
    bool smallest;    // the size rules hold here
    bool screenshot;  // pictures of every screen under build/screenshots
};

// Phones from 9:16 to 9:21, two tablets and a landscape desktop window.
const Shape kShapes[] = {
    {360, 640, true, true},    {360, 780, false, false}, {390, 844, false, true},
    {412, 915, false, false},  {768, 1024, false, true}, {1536, 2048, false, false},
    {1280, 720, false, false},
};

// Every screen a player can meet: how to open it, its name in the dump, how to close it.
// Screens the game opens on its own (bat, offline income, rating) are shown directly.
struct Screen {
    const char* name;
    const char* open;
    const char* close;
};
const Screen kScreens[] = {
    {"main", "", ""},
    {"fabricator", "tap Fabricators/Fabricator 1\nwait-active GUI/#1 5\n", ""},
    {"research", "tap GUI/#1/#8/#1\nwait-active GUI/#1/#9 5\n", ""},
    {"speed-up", "show GUI/#1/#9/#3\n",
     "hide GUI/#1/#9/#3\ntap GUI/#1/#9/#0/#1\ntap GUI/#1/#8/#0\nwait-inactive GUI/#1 5\n"},
    {"deliveryman", "tap Deliveryman Gate\nwait-active GUI/#2 5\n",
     "tap GUI/#2/#2\nwait-inactive GUI/#2 5\n"},
    {"income-boost", "tap GUI/#0/Ads Button\nwait-active GUI/#3 5\n",
     "tap GUI/#3/#1\nwait-inactive GUI/#3 5\n"},
    {"shop-skulls", "tap GUI/#0/Shop Button\nwait-active GUI/#4 5\n", ""},
    {"shop-brains", "tap GUI/#4/#0/#2\nwait-active GUI/#4/#2 5\n",
     "tap GUI/#4/#0/#3\nwait-inactive GUI/#4 5\n"},
    {"settings", "tap GUI/#0/Settings Button\nwait-active GUI/#5 5\n",
     "tap GUI/#5/#6\nwait-inactive GUI/#5 5\n"},
    {"earlier-saves",
     "tap GUI/#0/Settings Button\nwait-active GUI/#5 5\ntap GUI/#5/#8/#0\n"
     "wait-active GUI/#5/#8/#1 5\n",
     ""},
    {"earlier-saves-question", "tap GUI/#5/#8/#1/#1/#0\nwait-active GUI/#5/#8/#1/#4 5\n",
     "tap GUI/#5/#8/#1/#4/#2\ntap GUI/#5/#8/#1/#3\ntap GUI/#5/#6\nwait-inactive GUI/#5 5\n"},
    {"bat-offer", "show GUI/#6\n", ""},
    {"bat-result", "hide GUI/#6/#0\nshow GUI/#6/#1\n",
     "hide GUI/#6\nshow GUI/#6/#0\nhide GUI/#6/#1\n"},
    {"offline-offer", "show GUI/#8\n", ""},
    {"offline-result", "hide GUI/#8/#0\nshow GUI/#8/#1\n",
     "hide GUI/#8\nshow GUI/#8/#0\nhide GUI/#8/#1\n"},
    {"rating", "show GUI/#10\n", ""},
    {"rating-thanks", "hide GUI/#10/#0\nshow GUI/#10/#1\n",
     "hide GUI/#10\nshow GUI/#10/#0\nhide GUI/#10/#1\n"},
};

struct Item {
    std::string kind, path, object, align;
    float x = 0, y = 0, w = 0, h = 0, font = 0, asked = 0, textW = 0, textH = 0;
    float Left() const { return x - w / 2; }
    float Right() const { return x + w / 2; }
    float Top() const { return y - h / 2; }
    float Bottom() const { return y + h / 2; }
};

// "ui shape/screen kind path x y w h [font asked width height align] object"
bool Parse(const std::string& line, std::string& dump, Item& item) {
    std::istringstream in(line);
    std::string verb;
    if (!(in >> verb >> dump >> item.kind >> item.path >> item.x >> item.y >> item.w >> item.h) ||
        verb != "ui")
        return false;
    if (item.kind == "text" &&
        !(in >> item.font >> item.asked >> item.textW >> item.textH >> item.align))
        return false;
    std::getline(in >> std::ws, item.object);
    return true;
}

bool IsAncestor(const std::string& a, const std::string& b) {
    return b.size() > a.size() && b.compare(0, a.size(), a) == 0 && b[a.size()] == '/';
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

constexpr float kSlack = 1;  // pixels: rounding of the printed figures

bool Inside(const Item& a, const Item& outer) {
    return a.Left() >= outer.Left() - kSlack && a.Right() <= outer.Right() + kSlack &&
           a.Top() >= outer.Top() - kSlack && a.Bottom() <= outer.Bottom() + kSlack;
}

bool Overlap(const Item& a, const Item& b) {
    return a.Left() < b.Right() - kSlack && b.Left() < a.Right() - kSlack &&
           a.Top() < b.Bottom() - kSlack && b.Top() < a.Bottom() - kSlack;
}

std::string Describe(const Item& i) {
    std::ostringstream o;
    o << i.kind << " " << i.path << " \"" << i.object << "\" at " << i.x << "," << i.y << " " << i.w
      << "x" << i.h;
    if (i.kind == "text") o << " font " << i.font << " (asked " << i.asked << ")";
    return o.str();
}

// The rules of one dump; each broken one is a line of the returned list.
std::vector<std::string> Check(const Shape& shape, const std::vector<Item>& items) {
    std::vector<std::string> broken;
    Item window;
    window.x = shape.w / 2.0f;
    window.y = shape.h / 2.0f;
    window.w = static_cast<float>(shape.w);
    window.h = static_cast<float>(shape.h);
    for (const Item& i : items) {
        if (!Inside(i, window)) broken.push_back("outside the window: " + Describe(i));
        const Item* panel = PanelOf(i, items);
        if (i.kind == "tap") {
            if (shape.smallest && (i.w < 44 - 0.5f || i.h < 44 - 0.5f))
                broken.push_back("tap target under 44x44: " + Describe(i));
            if (panel && !Inside(i, *panel))
                broken.push_back("sticks out of " + panel->path + ": " + Describe(i));
        }
        if (i.kind != "text") continue;
        if (shape.smallest && i.font < 12 - 0.05f)
            broken.push_back("text under 12 px: " + Describe(i));
        if (shape.smallest && i.font >= i.asked - 0.05f && i.font < 13 - 0.05f)
            broken.push_back("body text under 13 px: " + Describe(i));
        Item glyphs = Glyphs(i);
        if (!Inside(glyphs, i)) broken.push_back("leaves its box: " + Describe(i));
        if (panel && !Inside(glyphs, *panel))
            broken.push_back("leaves " + panel->path + ": " + Describe(i));
        // An icon or badge beside the text, in the same panel (larger boxes are backgrounds
        // behind it or panels laid over it).
        for (const Item& o : items)
            if (o.kind == "box" && &o != panel && !IsAncestor(o.path, i.path) &&
                !IsAncestor(i.path, o.path) && PanelOf(o, items) == panel &&
                o.w * o.h < i.w * i.h && Overlap(glyphs, o))
                broken.push_back("runs into " + o.path + " \"" + o.object + "\": " + Describe(i));
    }
    return broken;
}

std::string ShapeName(const Shape& s) {
    return std::to_string(s.w) + "x" + std::to_string(s.h);
}

// A game past its tutorial, in one window resized through every shape: at each shape the
// script opens every screen and prints its layout as the engine computed it; the rules
// are checked here. The pictures of three shapes are left in build/screenshots/.
TEST(DesktopLayout, EveryScreenFitsEveryShape) {
    if (!OnPath("Xvfb") || !OnPath("xdpyinfo"))
        GTEST_SKIP() << "Xvfb or xdpyinfo is not installed (tools/deps screen)";
    VirtualScreen screen("1600x2100");
    ASSERT_TRUE(screen.Up()) << "Xvfb did not start on " << screen.Name();

    fs::path shots = fs::path(FOUNDRY_ROOT) / "build" / "screenshots";
    fs::create_directories(shots);
    fs::path work = fs::temp_directory_path() / ("foundry_layout_" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work / "save");
    {
        std::ofstream save(work / "save" / "save.json");
        save << R"({"format": "undead-foundry-save", "version": 1, "keys": {"MainScene": {
            "Main": {"Undead_Creation_Sc": {"skulls": 75, "rated": true,
                     "income": {"coefficient": 512.5, "magnitude": 4}}},
            "Fabricators/Fabricator 1": {"Fabricator_Sc": {"level": 240}},
            "Fabricators/Fabricator 2": {"Fabricator_Sc": {"level": 120}},
            "Delivery Road/Deliveryman": {"Deliveryman_Sc": {"level": 180}},
            "GUI/Tutorial": {"Tutorial_Sc": {"phase": 29}}}}})";
    }
    // Every row of the earlier saves in use, one of them unreadable.
    for (const char* suffix :
         {".backup-10m", ".backup-1d", ".backup-1w", ".before-import-20251230-101500",
          ".before-import-20251231-101500", ".before-import-20251231-201500"})
        fs::copy_file(work / "save" / "save.json",
                      work / "save" / ("save.json" + std::string(suffix)));
    std::ofstream(work / "save" / "save.json.backup-1h") << "{\"format\": \"undead-foundry-save\"";
    {
        std::ofstream script(work / "script.txt");
        for (const Shape& shape : kShapes) {
            script << "size " << ShapeName(shape) << "\nwait 0.3\n";
            for (const Screen& s : kScreens) {
                std::string dump = ShapeName(shape) + "/" + s.name;
                script << s.open << "wait 0.4\nui-layout " << dump << "\n";
                if (shape.screenshot)
                    script << "screenshot "
                           << (shots / (ShapeName(shape) + "-" + s.name + ".png")).string() << "\n";
                script << s.close;
            }
        }
        script << "quit\n";
    }
    std::string command =
        "DISPLAY=" + screen.Name() + " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \"" +
        FOUNDRY_DESKTOP_BIN "\" --assets \"" FOUNDRY_ROOT
                            "/assets\" --size 360x640 --scene MainScene --save-dir \"" +
        (work / "save").string() + "\" --script \"" + (work / "script.txt").string() + "\"";
    FILE* game = popen(command.c_str(), "r");
    ASSERT_NE(game, nullptr);
    std::map<std::string, std::vector<Item>> dumps;
    char line[1024];
    while (std::fgets(line, sizeof line, game)) {
        std::string dump;
        Item item;
        if (Parse(line, dump, item)) dumps[dump].push_back(item);
    }
    int status = pclose(game);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the script did not run through";

    for (const Shape& shape : kShapes)
        for (const Screen& s : kScreens) {
            std::string dump = ShapeName(shape) + "/" + s.name;
            SCOPED_TRACE(dump);
            const std::vector<Item>& items = dumps[dump];
            EXPECT_TRUE(std::any_of(items.begin(), items.end(), [](const Item& i) {
                return i.kind == "text";
            })) << "nothing laid out";
            for (const std::string& b : Check(shape, items)) ADD_FAILURE() << b;
        }
    fs::remove_all(work);
}

}  // namespace
