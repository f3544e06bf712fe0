#pragma once

#include <optional>
#include <span>
#include <string_view>

// The kinds of player the autoplayer can be. Every model plays the tutorial by tapping its
// pointer; they differ in what they do once it is over. This table is the one place that names
// and describes them (the balance lab's `--model` flag and its README list come from it).
enum class PlayerModel {
    Autoplay,  // the runner's own player; the default, its recorded runs must not change
    Cheapest,
    Payback,
    Saver,
    Videos,
    CheckIn,
    Idler,
};

struct PlayerModelInfo {
    PlayerModel model;
    std::string_view name;         // as the command line takes it
    std::string_view description;  // one line for people
};

inline constexpr PlayerModelInfo kPlayerModels[] = {
    {PlayerModel::Autoplay, "autoplay",
     "the next release, else the next research, else the cheapest fabricator level (the "
     "deliveryman first when that level would take all the parts he brings)"},
    {PlayerModel::Cheapest, "cheapest",
     "starts every research it can, then buys the cheapest thing on offer: a release, a "
     "fabricator level or a deliveryman level (every model buys the deliveryman instead of a "
     "level that would need all the parts he brings, which the game refuses)"},
    {PlayerModel::Payback, "payback",
     "starts every research it can, then buys the level or release that adds the most \"/S\" "
     "per price, saving for it when it cannot be paid yet"},
    {PlayerModel::Saver, "saver",
     "starts every research it can and releases the next fabricator as soon as it can pay; "
     "buys as cheapest does only while that release is more than an hour of "
     "\"/S\" away, and saves within the hour"},
    {PlayerModel::Videos, "videos",
     "buys as autoplay does and watches every rewarded video offered: the income boost kept "
     "full, the bat, the offline income tripled, the research speed-up"},
    {PlayerModel::CheckIn, "checkin",
     "buys as autoplay does for 5 minutes every 4 hours; in between the game is closed, saved "
     "and reopened through the save file, and the offline income collected"},
    {PlayerModel::Idler, "idler",
     "plays the tutorial as autoplay does, then closes the game and only opens it once a day "
     "to collect the offline income"},
};

inline std::span<const PlayerModelInfo> PlayerModels() {
    return kPlayerModels;
}

inline std::optional<PlayerModel> PlayerModelNamed(std::string_view name) {
    for (const PlayerModelInfo& m : kPlayerModels)
        if (m.name == name) return m.model;
    return std::nullopt;
}

inline std::string_view PlayerModelName(PlayerModel model) {
    for (const PlayerModelInfo& m : kPlayerModels)
        if (m.model == model) return m.name;
    return "?";
}

// Models that play in sessions, the game closed (and saved) in between: a launch every
// everySeconds of game time, closed playSeconds after it. The idler's first session lasts until
// the tutorial is over instead.
struct SessionRhythm {
    double playSeconds;
    double everySeconds;
    bool firstUntilTutorialOver = false;
};

inline std::optional<SessionRhythm> SessionRhythmOf(PlayerModel model) {
    if (model == PlayerModel::CheckIn) return SessionRhythm{5 * 60, 4 * 3600};
    if (model == PlayerModel::Idler) return SessionRhythm{10, 24 * 3600, true};
    return std::nullopt;
}
