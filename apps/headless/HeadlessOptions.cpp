/*
 * Turns the command line into a HeadlessOptions value, builds the help text and works out the date
 * at which a saved game resumes. Parsing goes through the arguments once from left to right, so a
 * repeated flag overrides its earlier value, and the first bad one ends it with no options and a
 * message in error. The help text takes its model descriptions from PlayerModels, the same family
 * of names that --model is checked against.
 */
#include "HeadlessOptions.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {
// The number must fill the whole text: "12" passes, while "12x", " 12", "+12" and an empty text
// fail. A value too large for T fails as well, and out then keeps what it held.
template <class T>
bool ParseNumber(const char* text, T& out) {
    const char* end = text + std::strlen(text);
    auto [ptr, err] = std::from_chars(text, end, out);
    return err == std::errc() && ptr == end;
}
}  // namespace

std::optional<DateTime> ResumeDate(DateTime from, double awaySeconds) {
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // together with negative and overlong times.
    if (!(awaySeconds >= 0 && awaySeconds <= kMaxAwaySeconds)) return std::nullopt;
    if (from < DateTime::MinValue() || from > DateTime::MaxValue()) return std::nullopt;
    TimeSpan away = TimeSpan::FromSeconds(awaySeconds);  // at most ~3.2e18 ticks: no overflow
    // Compares with the room left before adding, so the sum cannot pass the last date. With one
    // hour left, 7200 seconds away gives no date.
    if (away.ticks > (DateTime::MaxValue() - from).ticks) return std::nullopt;
    return from + away;
}

namespace {
// A model's name and description, wrapped under the flag's text.
std::string ModelLines(const PlayerModelInfo& m) {
    const std::string indent(28, ' ');
    constexpr size_t kWidth = 96;
    std::string out = indent + std::string(m.name) + ":";
    // Counts the characters on the current output line, indent included.
    size_t column = out.size();
    std::string_view rest = m.description;
    while (!rest.empty()) {
        size_t space = rest.find(' ');
        // When no space is left, find gives npos and substr takes the whole remainder as the last
        // word.
        std::string_view word = rest.substr(0, space);
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        // The 1 is the space before the word. At column 90 a word of 5 letters just fits (96),
        // while one of 6 starts a new line. A word longer than a line is not split.
        if (column + 1 + word.size() > kWidth) {
            out += "\n" + indent + "  ";
            // Continuation lines sit two deeper than the name, so the count restarts at 30.
            column = indent.size() + 2;
        } else {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
    }
    return out + "\n";
}

std::string UsageWithModels() {
    std::string text =
        "  --headless              run without a window, printing the HUD once per game second\n"
        "    --warp X              game seconds per real second (default 60; 0 = flat out)\n"
        "    --duration S          game seconds to run (default 120)\n"
        "    --seed N              random seed (default 1)\n"
        "    --deliveryman-level N start with the deliveryman at level N (demo)\n"
        "    --tutorial-phase N    start at tutorial phase N (29 skips the tutorial)\n"
        "    --income X            start with an income total of X (demo)\n"
        "    --away S              with a save: resume S seconds after the saved game's last\n"
        "                          moment, as if the player had been away (offline income);\n"
        "                          at most 315537897599 and never past year 9999\n"
        "    --autoplay            play the tutorial by tapping its pointer, then keep buying\n"
        "                          what can be afforded, printing each step\n"
        "    --model NAME          the autoplayer plays as NAME (implies --autoplay):\n"
        "%MODELS%"
        "    --lab-out DIR         a balance-lab run: plays --duration game seconds flat out\n"
        "                          and writes timeline.csv, milestones.csv, sessions.csv and\n"
        "                          actions.log into DIR (no HUD lines)\n"
        "    --assets DIR          asset folder (default: assets)\n"
        "    --save-dir DIR        load DIR/save.json at start, save it at the end (default:\n"
        "                          $UNDEAD_FOUNDRY_SAVE_DIR; without either nothing is saved)\n"
        "    --import-save PATH    run the game saved in PATH (checked first; with a save\n"
        "                          folder it becomes the save, the old one kept aside)\n"
        "    --export-save PATH    at the end, copy the game's save.json to PATH\n";
    std::string models;
    for (const PlayerModelInfo& m : PlayerModels()) models += ModelLines(m);
    // 8 is the length of the marker, and both must change together. The marker line has no newline
    // of its own because each model's text ends with one. Without the marker in the text, replace
    // would throw.
    text.replace(text.find("%MODELS%"), 8, models);
    return text;
}
}  // namespace

const char* HeadlessUsage() {
    // Built on the first call and kept until the program ends, so the returned pointer stays valid
    // and must not be freed by the caller.
    static const std::string usage = UsageWithModels();
    return usage.c_str();
}

// error must come in empty: a text already in it would be kept in place of the general message at
// the end of the loop.
std::optional<HeadlessOptions> ParseHeadlessOptions(int argc, char** argv, std::string& error) {
    HeadlessOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        // Moves i on to the value, so the loop does not read it as a flag. Whatever follows is
        // taken, even another flag: "--seed --headless" tries to read "--headless" as the number
        // and fails.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                error = flag + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        bool ok = true;
        // Accepted without storing anything, so that it does not end up as an unknown flag.
        if (flag == "--headless") {
        } else if (flag == "--away") {
            const char* v = value();
            // from_chars reads "inf" and "nan" too.
            ok = v && ParseNumber(v, o.away) && std::isfinite(o.away) && o.away >= 0 &&
                 o.away <= kMaxAwaySeconds;
            // Only for a value that was given but refused; when it is absent, the message from
            // value() stays.
            if (v && !ok)
                error = "--away takes seconds from 0 to " +
                        std::to_string(static_cast<long long>(kMaxAwaySeconds)) + ", not " + v;
        } else if (flag == "--autoplay") {
            o.autoplay = true;
        } else if (flag == "--help" || flag == "-h") {
            o.help = true;
        } else if (flag == "--warp") {
            const char* v = value();
            ok = v && ParseNumber(v, o.warp) && o.warp >= 0;
        } else if (flag == "--duration") {
            const char* v = value();
            ok = v && ParseNumber(v, o.duration) && o.duration >= 0;
        } else if (flag == "--seed") {
            const char* v = value();
            ok = v && ParseNumber(v, o.seed);
        } else if (flag == "--deliveryman-level") {
            const char* v = value();
            int n = 0;
            // n is stored below even if this fails, which does no harm because a failed flag
            // discards all the options.
            ok = v && ParseNumber(v, n) && n >= 0;
            o.deliverymanLevel = n;
        } else if (flag == "--tutorial-phase") {
            const char* v = value();
            int n = 0;
            ok = v && ParseNumber(v, n) && n >= -1 && n <= 29;
            o.tutorialPhase = n;
        } else if (flag == "--income") {
            const char* v = value();
            double x = 0;
            ok = v && ParseNumber(v, x) && x >= 0;
            o.income = x;
        } else if (flag == "--save-dir") {
            const char* v = value();
            // An empty text is refused, so an unset shell variable in quotes is reported as a bad
            // value.
            ok = v != nullptr && *v != '\0';
            if (ok) o.saveDir = v;
        } else if (flag == "--import-save" || flag == "--export-save") {
            const char* v = value();
            ok = v != nullptr && *v != '\0';
            // The flag picks which of the two fields receives the path, as both share the same
            // check.
            if (ok) (flag == "--import-save" ? o.importSave : o.exportSave) = v;
        } else if (flag == "--model") {
            const char* v = value();
            std::optional<PlayerModel> m = v ? PlayerModelNamed(v) : std::nullopt;
            ok = m.has_value();
            // The autoplay switch is set here too, so a model works without --autoplay and in
            // either order with it.
            if (m) o.model = *m, o.autoplay = true;
            if (v && !ok) error = std::string("no player model named ") + v + " (see --help)";
        } else if (flag == "--lab-away") {
            const char* v = value();
            double x = 0;
            // Zero is refused here, unlike with --away, where 0 is a valid time.
            ok = v && ParseNumber(v, x) && std::isfinite(x) && x > 0 && x <= kMaxAwaySeconds;
            o.labAway = x;
        } else if (flag == "--lab-out") {
            const char* v = value();
            ok = v != nullptr && *v != '\0';
            if (ok) o.labOut = v;
        } else if (flag == "--assets") {
            const char* v = value();
            // Unlike the save paths, an empty text is accepted here and replaces the default.
            ok = v != nullptr;
            if (v) o.assets = v;
        } else {
            error = "unknown flag " + flag;
            return std::nullopt;
        }
        if (!ok) {
            // Keeps a more precise message if a branch has already written one.
            if (error.empty()) error = "bad value for " + flag;
            return std::nullopt;
        }
    }
    return o;
}
