#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "MainSceneFixture.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/FontMetrics.h"
#include "presentation/MouseCamera.h"
#include "screens/GuiScreens.h"
#include "simulation/Fabricator_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

struct Rect {
    float left, top, right, bottom;  // pixels, y down
};

const std::pair<int, int> kShapes[] = {{360, 640},  {360, 780},   {390, 844}, {412, 915},
                                       {768, 1024}, {1536, 2048}, {1280, 720}};

constexpr float kSlack = 1;  // pixels

// Every fabricator released, so each shows its level, in a game past its tutorial.
class FabricatorsInViewTest : public MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        Get<Undead_Creation_Sc>("Main").rated = true;  // no rating prompt over the view
        for (int t = 1; t <= 20; ++t) Get<Fabricator_Sc>(Fabricator(t)).level = 100 + t;
        Frame();
    }

    static std::string Fabricator(int t) { return "Fabricators/Fabricator " + std::to_string(t); }

    int Level() { return Get<MouseCamera>("Main Camera").level; }

    // Drags up until the view reaches the stop, a few drags at most.
    void ScrollTo(int stop) {
        for (int i = 0; i < 8 && Level() < stop; ++i) DragUp();
        ASSERT_EQ(Level(), stop);
    }

    Rect UiRect(const DrawList& list, const std::string& path) {
        float x = 0, y = 0, w = 0, h = 0;
        EXPECT_TRUE(list.RectOf(&At(path), x, y, w, h)) << path << " is not drawn";
        return {x - w / 2, y - h / 2, x + w / 2, y + h / 2};
    }

    // What a player sees of one fabricator: its tap area, its machine and its level label.
    std::vector<std::pair<std::string, Rect>> PartsOf(const DrawList& list, int t) {
        std::vector<std::pair<std::string, Rect>> parts;
        SceneObject& f = At(Fabricator(t));
        for (const HitRegion& r : list.worldRegions)
            if (r.target == &f)
                parts.push_back(
                    {"tap area", {r.x - r.w / 2, r.y - r.h / 2, r.x + r.w / 2, r.y + r.h / 2}});
        const SceneObject* machine = f.Child(0);
        const SceneObject* label = f.Child(1);
        for (size_t i = 0; i < list.worldCount; ++i) {
            const DrawItem& d = list.items[i];
            if (d.object == machine)
                parts.push_back(
                    {"machine", {d.x - d.w / 2, d.y - d.h / 2, d.x + d.w / 2, d.y + d.h / 2}});
            if (d.object == label && d.kind == DrawItem::Kind::Text) {
                float half = 0.5f * font_metrics::Measure(*d.text).width * d.fontPixels;
                parts.push_back({"level \"" + *d.text + "\"",
                                 {d.x - half, d.y - d.h / 2, d.x + half, d.y + d.h / 2}});
            }
        }
        return parts;
    }

    // The room between the head-up bar and the bottom buttons, inside the game's area.
    Rect ClearRoom(const DrawList& list) {
        const View& v = list.view;
        Rect room{v.areaX, UiRect(list, GuiPath(GuiScreen::Hud) + "/#0").bottom, v.areaX + v.areaW,
                  v.areaY + v.areaH};
        for (const char* pinned :
             {"Ads Button", "Ads Timer Text", "Shop Button", "Settings Button"})
            room.bottom = std::min(
                room.bottom, UiRect(list, std::string(GuiPath(GuiScreen::Hud) + "/") + pinned).top);
        return room;
    }

    static bool Within(const Rect& r, const Rect& room) {
        return r.left >= room.left - kSlack && r.right <= room.right + kSlack &&
               r.top >= room.top - kSlack && r.bottom <= room.bottom + kSlack;
    }

    // True when all of the fabricator's parts are drawn and lie in the clear room.
    bool Whole(const DrawList& list, int t, std::string* why = nullptr) {
        auto parts = PartsOf(list, t);
        if (parts.size() < 3) {
            if (why) *why = "not all drawn";
            return false;
        }
        Rect room = ClearRoom(list);
        for (const auto& [name, r] : parts)
            if (!Within(r, room)) {
                if (why)
                    *why = name + " at y " + std::to_string(r.top) + ".." +
                           std::to_string(r.bottom) + ", x " + std::to_string(r.left) + ".." +
                           std::to_string(r.right) + " outside the room y " +
                           std::to_string(room.top) + ".." + std::to_string(room.bottom);
                return false;
            }
        return true;
    }

    DrawListBuilder builder;
    DrawList list;
};

// Dragged as far as the view goes, the last row stands whole between the head-up bar and
// the bottom buttons: its machines, their tap areas and their level labels.
TEST_F(FabricatorsInViewTest, AtTheLastStopTheLastRowStandsWholeAboveTheBottomButtons) {
    ScrollTo(4);
    for (auto [w, h] : kShapes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        builder.Build(scene(), w, h, list);
        for (int t = 16; t <= 20; ++t) {
            std::string why;
            EXPECT_TRUE(Whole(list, t, &why)) << "Fabricator " << t << ": " << why;
        }
    }
}

// Scrolling from the top stop to the last, every fabricator is seen whole at one stop at
// least, on every shape: none stays behind the bottom buttons or the head-up bar.
TEST_F(FabricatorsInViewTest, EveryFabricatorIsSeenWholeAtSomeStop) {
    std::vector<std::vector<bool>> seen(std::size(kShapes), std::vector<bool>(21, false));
    for (int stop = 0; stop <= 4; ++stop) {
        ScrollTo(stop);
        for (size_t s = 0; s < std::size(kShapes); ++s) {
            builder.Build(scene(), kShapes[s].first, kShapes[s].second, list);
            for (int t = 1; t <= 20; ++t)
                if (Whole(list, t)) seen[s][t] = true;
        }
    }
    for (size_t s = 0; s < std::size(kShapes); ++s)
        for (int t = 1; t <= 20; ++t)
            EXPECT_TRUE(seen[s][t]) << kShapes[s].first << "x" << kShapes[s].second
                                    << ": Fabricator " << t << " is never whole in view";
}

}  // namespace
