/*
 * Plays the game unattended in simulated time and records the result, as one run or as a
 * comparison of branches from a common save. RunLab makes the folder and hands over to LabRunner,
 * whose Run decides when the game is launched and closed. PlaySession builds a fresh GameSession
 * for each launch, so the save folder is what carries the game itself from one to the next, while
 * the record and the result add up over the whole run. RunOnlineOffline calls RunLab four times,
 * copying the first run's save into the other three folders.
 */
#include "LabRun.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "Autoplay.h"
#include "LabRecord.h"
#include "game/GameSession.h"
#include "game/SaveFiles.h"
#include "persistence/SaveManager.h"
#include "platform/services/FileLock.h"
#include "platform/services/SaveStore.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

constexpr double kFramesPerSecond = 60;

const char* OutcomeName(SaveManager::LoadOutcome outcome) {
    switch (outcome) {
        case SaveManager::LoadOutcome::NotYet:
            return "not set up";
        case SaveManager::LoadOutcome::NewGame:
            return "new game";
        case SaveManager::LoadOutcome::Loaded:
            return "loaded";
        case SaveManager::LoadOutcome::LoadedSound:
            return "loaded what is sound";
        case SaveManager::LoadOutcome::BrokenNewGame:
            return "unreadable, new game";
    }
    return "?";
}

// Owns the FILE: get() is null when opening failed, and copying is deleted because two owners
// would close the same handle twice.
class File {
public:
    explicit File(const std::filesystem::path& path) : f_(std::fopen(path.c_str(), "w")) {}
    ~File() {
        if (f_) std::fclose(f_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    std::FILE* get() const { return f_; }

private:
    std::FILE* f_;
};

// Holds the options by reference, so they have to outlive the runner. On failure the methods put
// the reason in result_.error, and Run returns with ok still false.
class LabRunner {
public:
    explicit LabRunner(const LabRunOptions& o)
        : o_(o), actions_(o.out / "actions.log"), sessions_(o.out / "sessions.csv") {}

    LabRunResult Run();

private:
    // Plays from game second `from` (a launch) to `until`, or until the tutorial is over.
    bool PlaySession(double from, double until, bool untilTutorialOver);
    void RowsUpTo(double seconds, bool open);

    const LabRunOptions& o_;
    File actions_, sessions_;
    LabRecord record_;
    LabRunResult result_;
    std::filesystem::path saveDir_;  // empty: the game is not saved
    long nextMinute_ = 1;
};

LabRunResult LabRunner::Run() {
    if (!actions_.get() || !sessions_.get() ||
        !record_.Open(o_.out / "timeline.csv", o_.out / "milestones.csv")) {
        result_.error = "cannot write into " + o_.out.string();
        return result_;
    }
    std::fputs("session,launched,closed,save,offline_collected\n", sessions_.get());
    std::optional<SessionRhythm> rhythm = SessionRhythmOf(o_.model);
    // keepSave overrides the model's rhythm, so even the idler plays one unbroken session.
    if (o_.keepSave) rhythm.reset();
    // The first row is the first whole minute after the start: from 3600 gives minute 61, as
    // minute 60 belongs to the run being continued.
    nextMinute_ = static_cast<long>(std::floor(o_.from / 60)) + 1;
    // Declared out here so that the folder stays locked over all sessions and the gaps between
    // them.
    FileLock lock;
    if (rhythm || o_.keepSave) {
        saveDir_ = o_.out / "save";
        std::string report;
        if (!SaveFiles::LockFolder(saveDir_.string(), lock, report)) {
            result_.error = report;
            return result_;
        }
        // A run from the start is a new game: a save left by an earlier run would be loaded.
        std::error_code ec;
        if (o_.from == 0 && std::filesystem::exists(saveDir_ / "save.json", ec)) {
            result_.error = (saveDir_ / "save.json").string() +
                            " holds the game of an earlier run; a run starts a new game in a "
                            "folder of its own";
            return result_;
        }
    }
    if (!rhythm) {
        if (!PlaySession(o_.from, o_.duration, false)) return result_;
    } else {
        // With the check-in rhythm, launches come at 0, 14400, 28800 and so on, each played for
        // 300 seconds. The gap is then filled with closed rows, so the timeline has no missing
        // minutes.
        for (double launch = 0; launch < o_.duration; launch += rhythm->everySeconds) {
            bool first = launch == 0;
            double until = std::min(o_.duration, launch + rhythm->playSeconds);
            // The end is not known yet, so the whole duration is allowed and PlaySession stops
            // early once the tutorial is over.
            if (first && rhythm->firstUntilTutorialOver) until = o_.duration;
            if (!PlaySession(launch, until, first && rhythm->firstUntilTutorialOver))
                return result_;
            RowsUpTo(std::min(o_.duration, launch + rhythm->everySeconds), false);
        }
    }
    RowsUpTo(o_.duration, false);
    result_.income = record_.Last().income;
    result_.ok = true;
    return result_;
}

// Writes each minute now due, once. After a session from 0 to 300, a call with 14400 adds minutes
// 6 to 240. The small tolerance keeps a rounding error in the time from delaying a row.
void LabRunner::RowsUpTo(double seconds, bool open) {
    while (nextMinute_ * 60.0 <= seconds + 1e-9) record_.Row(nextMinute_++, open);
}

bool LabRunner::PlaySession(double from, double until, bool untilTutorialOver) {
    const int session = ++result_.sessions;
    GameSession::Options so;
    so.assets = o_.assets;
    // The first session uses the seed unchanged; later ones each get a different but repeatable
    // one, so relaunches do not replay the same random sequence.
    so.seed = o_.seed ^ (static_cast<unsigned>(session - 1) * 0x9E3779B9u);
    // The date follows game time and not the wall clock, so the game sees the closed hours as
    // passed and a repeated run sees the same dates.
    so.launchDate = o_.start.AddSeconds(from);
    so.saveDir = saveDir_.string();
    GameSession game(so);
    if (saveDir_.empty()) game.runtime().saveStore.SetMedium(std::make_unique<NoSaveMedium>());
    if (!game.LoadMainScene()) {
        result_.error = "the main scene cannot be loaded from " + o_.assets;
        return false;
    }
    Scene& scene = *game.scene();
    SaveManager* saves = SaveManager::In(scene);
    SaveManager::LoadOutcome outcome =
        saves ? saves->loadOutcome : SaveManager::LoadOutcome::NotYet;
    if (outcome == SaveManager::LoadOutcome::Loaded) ++result_.savesLoaded;
    SceneObject* main = scene.Find("Main");
    Undead_Creation_Sc* controller = main ? main->Get<Undead_Creation_Sc>() : nullptr;
    if (!controller) {
        result_.error = "the main scene has no game controller";
        return false;
    }
    record_.Watch(&scene);
    Autoplay bot(scene, o_.model, actions_.get());
    double collected = 0;
    long frames = 0;
    long nextSecond = static_cast<long>(std::floor(from)) + 1;
    double now = from;
    while (now + 1e-9 < until) {
        // Only what Step itself adds counts as earned. The bot collects and buys after this
        // measurement, so offline income does not land in the earned sum and purchases do not
        // reduce it.
        AlphabeticNotation before = controller->income;
        game.Step(1 / kFramesPerSecond);
        // Computed from the frame count, since adding 1/60 again and again would pile up rounding
        // errors over a long run.
        now = from + static_cast<double>(++frames) / kFramesPerSecond;
        double gain = static_cast<double>(controller->income - before);
        if (gain > 0) record_.Earned(gain), result_.earned += gain;
        if (now + 1e-9 >= nextSecond) {
            // The runner's own player leaves the offer to the runner, as a plain run does.
            if (o_.model == PlayerModel::Autoplay) bot.CollectOfflineIncome(nextSecond);
            bot.Act(nextSecond);
            // OfflineCollected is a running total for this bot, so only the part beyond what was
            // already noted is recorded.
            if (double got = bot.OfflineCollected() - collected; got > 0) {
                record_.Collected(got);
                collected += got;
            }
            record_.Check(nextSecond);
            ++nextSecond;
            if (untilTutorialOver && controller->tutorial &&
                controller->tutorial->phase >= Tutorial_Sc::kOver)
                until = now;
        }
        RowsUpTo(now, true);
    }
    result_.collected += collected;
    bool saved = saveDir_.empty() || game.Close();
    // The record outlives the game, which is destroyed when this method returns, so its pointers
    // are dropped first.
    record_.Watch(nullptr);
    std::fprintf(sessions_.get(), "%d,%.0f,%.0f,%s,%.6g\n", session, from, now,
                 saveDir_.empty() ? "none" : OutcomeName(outcome), collected);
    if (!saved) {
        result_.error = "the game could not be saved into " + saveDir_.string();
        return false;
    }
    if (o_.closed && !saveDir_.empty()) o_.closed(session, saveDir_ / "save.json");
    return true;
}

bool CopySave(const std::filesystem::path& from, const std::filesystem::path& to,
              std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(to, ec);
    // Without an overwrite option copy_file fails when the target exists, so a save already in a
    // branch folder is reported and not replaced.
    if (!ec) std::filesystem::copy_file(from / "save.json", to / "save.json", ec);
    if (ec) error = "cannot copy the save into " + to.string() + ": " + ec.message();
    return !ec;
}

}  // namespace

OnlineOfflineResult RunOnlineOffline(const LabRunOptions& options, double awaySeconds) {
    OnlineOfflineResult result;
    LabRunOptions warmup = options;
    warmup.out = options.out / "warmup";
    warmup.keepSave = true;
    LabRunResult played = RunLab(warmup);
    if (!played.ok) {
        result.error = played.error;
        return result;
    }
    constexpr double kCollectSeconds = 10;  // launch, collect, close
    // With a duration of 3600 and 7200 away, the warmup ends at 3600, online and idle play from
    // 3600 to 10800, and offline launches at 10800 and closes at 10810.
    LabRunOptions online = warmup, idle = warmup, offline = warmup;
    online.out = options.out / "online";
    online.from = options.duration;
    online.duration = options.duration + awaySeconds;
    idle.out = options.out / "online-idle";
    idle.model = PlayerModel::Idler;  // plays the same hours, buying nothing
    idle.from = online.from;
    idle.duration = online.duration;
    offline.out = options.out / "offline";
    offline.from = online.duration;
    offline.duration = online.duration + kCollectSeconds;
    for (LabRunOptions* branch : {&online, &idle, &offline}) {
        if (!CopySave(warmup.out / "save", branch->out / "save", result.error)) return result;
        LabRunResult r = RunLab(*branch);
        if (!r.ok) {
            result.error = r.error;
            return result;
        }
        if (branch == &online) result.online = r.earned;
        if (branch == &idle) result.idle = r.earned;
        // Takes the collected sum and not the earned one, so walkers arriving during those ten
        // seconds do not count as offline income.
        if (branch == &offline) result.offline = r.collected;
    }
    File csv(options.out / "onoff.csv");
    if (!csv.get()) {
        result.error = "cannot write into " + options.out.string();
        return result;
    }
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::fprintf(csv.get(),
                 "model,seed,played_seconds,away_seconds,online_earned,online_idle_earned,"
                 "offline_earned,offline_over_online,offline_over_idle\n"
                 "%s,%u,%.0f,%.0f,%.6g,%.6g,%.6g,%.6g,%.6g\n",
                 std::string(PlayerModelName(options.model)).c_str(), options.seed,
                 options.duration, awaySeconds, result.online, result.idle, result.offline,
                 ratio(result.offline, result.online), ratio(result.offline, result.idle));
    result.ok = true;
    return result;
}

LabRunResult RunLab(const LabRunOptions& options) {
    std::error_code ec;
    // An error here is not checked; it shows in Run, when the files cannot be opened.
    std::filesystem::create_directories(options.out, ec);
    LabRunner runner(options);
    return runner.Run();
}

bool ParseGameDuration(const std::string& text, double& seconds) {
    if (text.empty()) return false;
    double unit = 1;
    std::string number = text;
    switch (text.back()) {
        case 's':
            unit = 1;
            break;
        case 'm':
            unit = 60;
            break;
        case 'h':
            unit = 3600;
            break;
        case 'd':
            unit = 86400;
            break;
        default:
            unit = 0;
    }
    // "12h" becomes "12" with unit 3600, giving 43200. In "90" the last character is no unit, so
    // the text stays whole and counts as seconds.
    if (unit != 0)
        number.pop_back();
    else
        unit = 1;
    double value = 0;
    const char* end = number.data() + number.size();
    auto [ptr, err] = std::from_chars(number.data(), end, value);
    // The number has to use up the whole text, so "5x" and "1h30m" fail, as does a bare "m", which
    // leaves nothing to parse. from_chars also accepts "inf" and "nan", hence the isfinite test.
    if (err != std::errc() || ptr != end || !std::isfinite(value) || value < 0) return false;
    seconds = value * unit;
    // A finite value can still overflow when multiplied: "1e308d" fails here.
    return std::isfinite(seconds);
}
