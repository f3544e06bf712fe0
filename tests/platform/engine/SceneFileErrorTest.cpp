// A scene file with values of the wrong type or out of range (a modder's file) loads what is
// sound and says, for each fault, the file, the object and the field.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/Widgets.h"

namespace {

// Has a field for each kind of value under test. Most defaults are neither zero nor empty, so a
// field wiped by a bad value can be told from one left alone.
class Numbers : public ComponentOf<Numbers> {
public:
    int count = 7;
    // The limits tested for this field take long to be 64 bits wide.
    long big = 7;
    float size = 7;
    double exact = 7;
    bool on = false;
    std::string text = "default";
    // Written after the bad field in the file, so finding it set proves that loading went on past
    // the fault.
    std::string marker;
    Color32 color{1, 2, 3, 4};
    Vec3 where{1, 2, 3};
    std::vector<int> list{9};
    std::vector<Binding> calls;
    DateTime when{5};
    // Does nothing; it is there so that a binding in a file can name Numbers.Call.
    void Call(int) {}
};

// One fault: value is pasted into the file as raw JSON, so a text carries its own quotes.
struct BadValue {
    const char* field;
    const char* value;
    const char* says;  // a part of the warning
};

class SceneFileErrorTest : public ::testing::TestWithParam<BadValue> {
protected:
    Runtime runtime;
    ComponentRegistry registry;
    // The names given here are the keys the files use, and Numbers with a field name is also how a
    // warning points at the fault.
    SceneFileErrorTest() {
        RegisterEngineComponents(registry);
        registry.Add<Numbers>("Numbers")
            .Field("count", &Numbers::count)
            .Field("big", &Numbers::big)
            .Field("size", &Numbers::size)
            .Field("exact", &Numbers::exact)
            .Field("on", &Numbers::on)
            .Field("text", &Numbers::text)
            .Field("marker", &Numbers::marker)
            .Field("color", &Numbers::color)
            .Field("where", &Numbers::where)
            .Field("list", &Numbers::list)
            .Field("calls", &Numbers::calls)
            .Field("when", &Numbers::when)
            .Method("Call", &Numbers::Call);
    }
    // The last argument is the file name that warnings must repeat. The result is null when the
    // whole file is refused, as it is for nesting that goes too deep.
    std::unique_ptr<Scene> Load(const std::string& text) {
        return SceneFile::FromText(runtime, "Mod", text, registry, "mods/Mod.json");
    }
    // Keeps only the warnings, in the order logged, so that lines of other levels do not upset the
    // counts.
    std::vector<std::string> Warnings() const {
        std::vector<std::string> w;
        for (const Log::Line& l : runtime.log.Lines())
            if (l.level == Log::Level::Warning) w.push_back(l.text);
        return w;
    }
};

TEST_P(SceneFileErrorTest, TheFieldKeepsItsDefaultAndTheWarningNamesFileObjectAndField) {
    const BadValue& c = GetParam();
    // For count and "five" this makes {"component": "Numbers", "count": "five", "marker":
    // "sound"}; the first piece ends with the quote that opens the field's name.
    auto scene = Load(std::string(R"({"objects": [{"name": "Holder", "components": [
        {"component": "Numbers", ")") +
                      c.field + "\": " + c.value + R"(, "marker": "sound"}]}]})");
    ASSERT_NE(scene, nullptr);
    Numbers* n = scene->FindPath("Holder")->Get<Numbers>();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->marker, "sound");  // the rest of the component loads
    auto w = Warnings();
    // A fault is reported once, even when the bad value sits inside a list.
    ASSERT_EQ(w.size(), 1u);
    EXPECT_NE(w[0].find("mods/Mod.json"), std::string::npos) << w[0];
    EXPECT_NE(w[0].find(std::string("Numbers.") + c.field), std::string::npos) << w[0];
    EXPECT_NE(w[0].find("\"Holder\""), std::string::npos) << w[0];
    EXPECT_NE(w[0].find(c.says), std::string::npos) << w[0];
    // Every field keeps its default; only the sound one was set.
    EXPECT_EQ(n->count, 7);
    EXPECT_EQ(n->big, 7);
    EXPECT_EQ(n->size, 7);
    EXPECT_EQ(n->exact, 7);
    EXPECT_FALSE(n->on);
    EXPECT_EQ(n->text, "default");
    EXPECT_EQ(n->color, (Color32{1, 2, 3, 4}));
    EXPECT_EQ(n->where, (Vec3{1, 2, 3}));
    // A list is taken whole or not at all: [1, 1e20] must not leave the sound 1 behind. The same
    // goes for the parts of color and where.
    EXPECT_EQ(n->list, std::vector<int>{9});
    EXPECT_TRUE(n->calls.empty());
    EXPECT_EQ(n->when, DateTime{5});
}

// Many values sit just past a limit. For color, 1e30 fits a float but not a byte and gets the
// range message, while 1e300 does not even fit a float and gets the other one.
const BadValue kBadValues[] = {
    {"count", "\"five\"", "a whole number"},
    {"count", "true", "a whole number"},
    {"count", "2147483648", "a whole number from -2147483648 to 2147483647"},  // first past int
    {"count", "-2147483649", "a whole number"},
    {"count", "1e20", "a whole number"},
    {"big", "1e300", "a whole number"},
    {"big", "9223372036854775808", "a whole number"},  // first past long
    {"big", "9.3e18", "a whole number"},
    {"size", "1e39", "a number a float holds"},
    {"size", "-1e300", "a number a float holds"},
    {"size", "[1]", "a number"},
    {"exact", "\"1\"", "a number"},
    {"on", "1", "true or false"},
    {"text", "1", "a text"},
    {"color", "[256, 0, 0, 255]", "from 0 to 255"},  // first past a byte
    {"color", "[0, -1, 0, 255]", "from 0 to 255"},
    {"color", "[0, 0, 1e30, 255]", "from 0 to 255"},
    {"color", "[0, 0, 1e300, 255]", "a number a float holds"},
    {"color", "\"red\"", "a list of numbers"},
    {"where", "[1, \"up\", 3]", "a number"},
    {"list", "{\"a\": 1}", "a list"},
    {"list", "[1, 1e20]", "a whole number"},
    {"calls", "[1]", "a call"},
    {"calls", "[{\"target\": 1, \"method\": \"Numbers.Call\"}]", "a text for \"target\""},
    {"calls", "[{\"target\": \"Holder\", \"method\": \"Numbers.Call\", \"arg\": 1e20}]",
     "a whole number"},
    {"when", "1e300", "a whole number"},
};

INSTANTIATE_TEST_SUITE_P(BadValues, SceneFileErrorTest, ::testing::ValuesIn(kBadValues),
                         [](const auto& info) {
                             // The test name needs the value as well as the field, since fields
                             // repeat in the table and GoogleTest wants each name in a suite to be
                             // unique.
                             return CaseName(std::string(info.param.field) + " " +
                                             info.param.value);
                         });

// Runs once and has no parameter, so it must not call GetParam. The numbers are the last ones
// accepted; 255.9 passes as a colour part because its fraction is cut, leaving 255.
TEST_F(SceneFileErrorTest, TheLastValuesEachFieldHoldsAreTaken) {
    auto scene = Load(R"({"objects": [{"name": "Holder", "components": [{"component": "Numbers",
        "count": 2147483647, "big": -9223372036854775808, "size": 3.4028234663852886e38,
        "color": [255, 0, 255.9, 0], "list": [-2147483648, 2.9], "when": 9223372036854775807,
        "on": true}]}]})");
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(Warnings().empty());
    Numbers& n = *scene->FindPath("Holder")->Get<Numbers>();
    EXPECT_EQ(n.count, 2147483647);
    EXPECT_EQ(n.big, INT64_MIN);
    EXPECT_EQ(n.size, 3.4028234663852886e38f);
    EXPECT_EQ(n.color, (Color32{255, 0, 255, 0}));
    EXPECT_EQ(n.list, (std::vector<int>{-2147483648, 2}));  // a fraction is cut, as always
    // This value has no exact double: it would round up to 2^63, one past the range. It has to be
    // read as an integer all the way.
    EXPECT_EQ(n.when, DateTime{INT64_MAX});
}

// A wrong shape costs only the part it is in. Even a file that is a list at the top gives a scene,
// not null, along with one warning.
TEST_F(SceneFileErrorTest, ObjectsOfTheWrongShapeAreNamedAndSkipped) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {R"({"objects":[{"name":1}]})", "\"name\" must be a text"},
        {R"({"objects":[{"name":"A","tag":[]}]})", "\"tag\" must be a text"},
        {R"({"objects":[{"name":"A","active":"yes"}]})", "\"active\" must be true or false"},
        {R"({"objects":[{"name":"A","position":{"x":1}}]})", "bad position"},
        {R"({"objects":[{"name":"A","components":{"component":"Numbers"}}]})",
         "\"components\" must be a list"},
        {R"({"objects":[{"name":"A","components":[7]}]})", "a component must be an object"},
        {R"({"objects":[{"name":"A","components":[{"component":3}]}]})",
         "\"component\" must be a text"},
        {R"({"objects":[{"name":"A","children":[5]}]})", "must be an object"},
        {R"({"objects":{"name":"A"}})", "\"objects\" must be a list"},
        {R"([1,2])", "a scene file must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The cases share one runtime, so without this the warnings of earlier cases would add to
        // the count.
        runtime.log.Clear();
        auto scene = Load(c.text);
        ASSERT_NE(scene, nullptr);
        auto w = Warnings();
        ASSERT_EQ(w.size(), 1u);
        EXPECT_NE(w[0].find("scene mods/Mod.json: "), std::string::npos) << w[0];
        EXPECT_NE(w[0].find(c.says), std::string::npos) << w[0];
    }
}

TEST_F(SceneFileErrorTest, NestingIsRefusedBeyondTheLimitAndTakenUpToIt) {
    auto nested = [](int levels) {
        // Each object in a children list takes two levels; the file's object and list two more.
        std::string open, close;
        for (int i = 0; i < levels; ++i) {
            open += R"({"name":"a","children":[)";
            close += "]}";
        }
        return R"({"objects":[)" + open + close + "]}";
    };
    // With the limit of 64 this is 31 objects: 31 * 2 + 2 = 64 levels, exactly the limit. One
    // object more makes 66 and the file is refused.
    const int deepest = (SceneFile::kMaxDepth - 2) / 2;
    auto scene = Load(nested(deepest));
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(Warnings().empty());
    EXPECT_EQ(Load(nested(deepest + 1)), nullptr);
    auto w = Warnings();
    ASSERT_EQ(w.size(), 1u);
    EXPECT_NE(w[0].find("nests deeper than 64 levels"), std::string::npos) << w[0];
    // About 200,000 levels, enough to exhaust the stack of a parser that recursed all the way, so
    // the limit has to stop it on the way down.
    EXPECT_EQ(Load(nested(100000)), nullptr);
}

}  // namespace
