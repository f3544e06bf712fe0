/*
 * Turns the command line into a DesktopOptions value and supplies the help text.
 * ParseDesktopOptions walks the arguments once from left to right, starting from the struct's
 * defaults, and gives up at the first bad one with a message in error. Options with a value go
 * through two local helpers that move the shared index on, so the loop does not meet the value
 * again as an option. Nothing is acted on here; main and the functions it calls carry the options
 * out.
 */
#include "DesktopOptions.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace {

// The whole text must be a number: "12x" stops before the end and fails, as do an empty string, a
// leading space or plus sign, and a value too large for int. After a failure out may still have
// been written, as with the 12 of "12x".
bool ToInt(const char* s, int& out) {
    const char* end = s + std::strlen(s);
    auto [p, err] = std::from_chars(s, end, out);
    return err == std::errc() && p == end;
}

}  // namespace

// A repeated option replaces the earlier value. --help does not end the parsing, so a bad argument
// after it is still reported as an error.
std::optional<DesktopOptions> ParseDesktopOptions(int argc, char** argv, std::string& error) {
    DesktopOptions o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument whatever it looks like, dashes included, and steps i onto it. As
        // the last argument an option has no value, and i stays where it is.
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // Checks the form and the lower bound together. A rejected number may already be in out,
        // which does no harm because the callers then return nullopt and drop the whole struct.
        auto number = [&](int& out, int min) {
            const char* v;
            if (!value(v)) return false;
            if (!ToInt(v, out) || out < min) {
                error = a + ": not a number of at least " + std::to_string(min) + ": " + v;
                return false;
            }
            return true;
        };
        const char* v = nullptr;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--assets") {
            if (!value(v)) return std::nullopt;
            o.assets = v;
        } else if (a == "--seed") {
            // Read as an int with a minimum of 0, so the cast to unsigned cannot change the value;
            // the largest seed is that of int.
            int s;
            if (!number(s, 0)) return std::nullopt;
            o.seed = static_cast<unsigned>(s);
        } else if (a == "--size") {
            if (!value(v)) return std::nullopt;
            // Both numbers must be read: "800" alone yields one and is refused, and so is "800x32"
            // for its height.
            if (std::sscanf(v, "%dx%d", &o.width, &o.height) != 2 || o.width < 64 ||
                o.height < 64) {
                error = "--size wants WIDTHxHEIGHT, at least 64x64: " + std::string(v);
                return std::nullopt;
            }
        } else if (a == "--script") {
            if (!value(v)) return std::nullopt;
            o.script = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return std::nullopt;
            o.screenshot = v;
        } else if (a == "--frames") {
            // RunGame counts frames from 1 and takes the picture once the count reaches this
            // number, so 1 means the first frame drawn.
            if (!number(o.frames, 1)) return std::nullopt;
        } else if (a == "--walkers") {
            if (!number(o.walkers, 0)) return std::nullopt;
        } else if (a == "--save-dir") {
            if (!value(v)) return std::nullopt;
            o.saveDir = v;
        } else if (a == "--import-save") {
            if (!value(v)) return std::nullopt;
            o.importSave = v;
        } else if (a == "--export-save") {
            if (!value(v)) return std::nullopt;
            o.exportSave = v;
        } else if (a == "--scene") {
            if (!value(v)) return std::nullopt;
            o.scene = v;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--software") {
            o.software = true;
        } else if (a == "--default-renderer") {
            o.defaultRenderer = true;
        } else if (a == "--bench") {
            o.bench = true;
        } else if (a == "--bench-frames") {
            // At least 1, because RunBench divides its totals by this number.
            if (!number(o.benchFrames, 1)) return std::nullopt;
        } else {
            // There are no positional arguments, so a bare word ends up here too.
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

// The text is a string literal, so the caller has nothing to free. main prints it on stdout for
// --help and on stderr after a parse error.
const char* DesktopUsage() {
    return "Desktop window options:\n"
           "  --size WxH              window size at start (default 540x960; it can be resized)\n"
           "  --screenshot PATH       run --frames frames of 1/60 s, write the picture as PNG, "
           "exit\n"
           "  --script FILE           timed actions: wait S, wait-scene NAME S, wait-(in)active "
           "PATH S,\n"
           "                          tap PATH, press PATH (held down), layout PATH (prints "
           "its\n"
           "                          screen rect), screenshot FILE, quit\n"
           "  --frames N              frames before the screenshot (default 60)\n"
           "  --walkers N             demo: N dressed undead walking in view\n"
           "  --save-dir DIR          where the game is saved (default: $UNDEAD_FOUNDRY_SAVE_DIR,\n"
           "                          else $XDG_DATA_HOME/undead-foundry or ~/.local/share/...)\n"
           "  --import-save PATH      continue the game saved in PATH (checked first; the current\n"
           "                          save is kept aside as save.json.before-import-...)\n"
           "  --export-save PATH      when the game closes, copy its save.json to PATH\n"
           "  --scene NAME            open on this scene (default StartScene; MainScene skips\n"
           "                          the intro)\n"
           "  --verbose               echo every log line (default: warnings only)\n"
           "  --software              use SDL's software renderer\n"
           "  --bench                 print frame times with 50, 500 and 2000 walkers of the army\n"
           "                          (software renderer), then exit; --bench-frames N frames\n"
           "                          each;\n"
           "                          --default-renderer: with the renderer SDL picks\n"
           "  --seed N, --assets DIR  as for the headless game\n"
           "Mouse: click = tap; drag or wheel scrolls the view between its stops;\n"
           "Escape = the phone's Back key (the game saves and quits).\n"
           "Settings, Export save: writes SAVE-DIR/export/save.json; Import save: reads\n"
           "SAVE-DIR/import/save.json and asks before it replaces the current game.\n";
}
