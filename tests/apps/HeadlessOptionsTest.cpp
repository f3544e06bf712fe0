/*
 * Checks how the headless game reads its command line and how far a game may be resumed in the
 * future. Parse turns a list of words into an argv, calls ParseHeadlessOptions and hands back the
 * options, or an empty optional with an error text. The tables probe the limits of --away,
 * --lab-away and --model, while ResumeDate is called directly with a start date and a span. Each
 * parse gets its own error string, so a message cannot carry over from one case to the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "HeadlessOptions.h"

namespace {

std::optional<HeadlessOptions> Parse(std::vector<std::string> args, std::string& error) {
    // Inserted before any pointer is taken, because the insertion shifts the strings and would
    // leave earlier pointers wrong. args is a copy, so its buffers live until the parser returns.
    args.insert(args.begin(), "foundry");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseHeadlessOptions(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(HeadlessOptionsTest, TimeAwayIsFiniteAndWithinTheDatesASaveHolds) {
    struct Case {
        const char* value;
        bool accepted;
    };
    const Case cases[] = {
        {"0", true},
        {"86400", true},
        {"315537897599", true},   // the last one
        {"315537897600", false},  // the first out
        {"9.3e11", false},
        {"1e300", false},
        {"inf", false},
        {"-inf", false},
        {"nan", false},
        {"-1", false},
        {"12abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::string error;
        auto o = Parse({"--away", c.value}, error);
        EXPECT_EQ(o.has_value(), c.accepted) << error;
        if (!c.accepted) {
            EXPECT_NE(error.find("--away"), std::string::npos) << error;
        }
    }
}

TEST(HeadlessOptionsTest, TheResumeDateNeverPassesTheLastDateASaveHolds) {
    // From the last day's midnight, 86399 s later is the last whole second of 9999-12-31.
    const DateTime lastDay = DateTime::FromCivil(9999, 12, 31);
    auto last = ResumeDate(lastDay, 86399);
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(last->ToString(), "9999-12-31 23:59:59");
    EXPECT_FALSE(ResumeDate(lastDay, 86400).has_value());
    // From the first date, the whole span fits; one second more does not.
    EXPECT_TRUE(ResumeDate(DateTime::MinValue(), kMaxAwaySeconds).has_value());
    // Starting one day in, the same span ends 86400 s past the last second a save holds.
    EXPECT_FALSE(ResumeDate(DateTime::FromCivil(1, 1, 2), kMaxAwaySeconds).has_value());
    EXPECT_FALSE(ResumeDate(DateTime::FromCivil(2026, 1, 1), INFINITY).has_value());
    EXPECT_FALSE(ResumeDate(DateTime::FromCivil(2026, 1, 1), NAN).has_value());
    EXPECT_EQ(*ResumeDate(DateTime::FromCivil(2026, 1, 1), 3600),
              DateTime::FromCivil(2026, 1, 1, 1));
}

TEST(HeadlessOptionsTest, AModelIsNamedAsTheModelTableSaysAndImpliesTheAutoplayer) {
    for (const PlayerModelInfo& m : PlayerModels()) {
        SCOPED_TRACE(std::string(m.name));
        std::string error;
        auto o = Parse({"--model", std::string(m.name)}, error);
        ASSERT_TRUE(o.has_value()) << error;
        EXPECT_EQ(o->model, m.model);
        EXPECT_TRUE(o->autoplay);
    }
    // Names match exactly: a capital letter or a trailing space is enough for a refusal, and the
    // message must mention the model.
    for (const char* bad : {"", "Cheapest", "cheapest ", "nobody"}) {
        SCOPED_TRACE(bad);
        std::string error;
        EXPECT_FALSE(Parse({"--model", bad}, error).has_value());
        EXPECT_NE(error.find("model"), std::string::npos) << error;
    }
    std::string error;
    auto plain = Parse({"--autoplay"}, error);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->model, PlayerModel::Autoplay);
}

TEST(HeadlessOptionsTest, TheLabsTimeAwayIsPositiveFiniteAndWithinTheDatesASaveHolds) {
    struct Case {
        const char* value;
        bool accepted;
    };
    // Zero is refused here, though --away takes it, and a unit as in 8h is not understood.
    const Case cases[] = {
        {"0", false},           {"0.001", true},         {"28800", true},
        {"315537897599", true}, {"315537897600", false}, {"inf", false},
        {"nan", false},         {"-1", false},           {"8h", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::string error;
        auto o = Parse({"--lab-away", c.value}, error);
        EXPECT_EQ(o.has_value(), c.accepted) << error;
        if (o) {
            // Compared exactly: 0.001 has no exact double, so the parser must round it just as
            // std::stod does.
            EXPECT_EQ(o->labAway, std::stod(c.value));
        }
    }
}

}  // namespace
