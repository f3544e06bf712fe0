// The game without a window: runs the main scene on a warped clock and prints the HUD.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "Autoplay.h"
#include "HeadlessOptions.h"
#include "HudLine.h"
#include "LabRun.h"
#include "bonuses/Offline_Income_Ui_Sc.h"
#include "game/GameSession.h"
#include "game/SaveFiles.h"
#include "persistence/SaveManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Widgets.h"
#include "platform/services/FileLock.h"
#include "platform/services/SaveStore.h"
#include "platform/services/SaveTransfer.h"
#include "screens/GuiScreens.h"
#include "screens/Tutorial_Sc.h"
#include "simulation/Deliveryman_Sc.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

// An active object by name. The object found last is asked first: the HUD is printed every
// game second and a search by name looks at every object.
class Named {
public:
    explicit Named(const char* name) : name_(name) {}
    SceneObject* In(Scene& scene) {
        if (!object_ || !object_->ActiveInHierarchy()) object_ = scene.Find(name_);
        return object_;
    }

private:
    const char* name_;
    SceneObject* object_ = nullptr;
};

// A HUD label's text, "?" while it is not shown.
class HudLabel {
public:
    explicit HudLabel(const char* name) : object_(name) {}
    const std::string& Text(Scene& scene) {
        static const std::string kNone = "?";
        SceneObject* o = object_.In(scene);
        TextLabel* t = o ? o->Get<TextLabel>() : nullptr;
        return t ? t->text : kNone;
    }

private:
    Named object_;
};

void ApplyDemoStart(Scene& scene, const HeadlessOptions& o) {
    if (o.deliverymanLevel)
        if (SceneObject* d = scene.Find("Deliveryman"))
            if (auto* man = d->Get<Deliveryman_Sc>()) man->level = *o.deliverymanLevel;
    if (SceneObject* main = scene.Find("Main"))
        if (auto* game = main->Get<Undead_Creation_Sc>()) {
            if (o.income) game->income = AlphabeticNotation(*o.income);
            if (o.tutorialPhase && game->tutorial) game->tutorial->phase = *o.tutorialPhase;
        }
}

// A run on a save resumes at the saved game's last moment plus the time the player says they
// were away, whatever the wall clock says (a warped run ends ahead of it, an old save lies
// behind it): the same save and flags play the same. False, with a message, when that would
// pass the last date a save can hold.
bool ResumeClock(GameSession& session, const HeadlessOptions& o) {
    SceneObject* main = session.scene()->Find("Main");
    auto* game = main ? main->Get<Undead_Creation_Sc>() : nullptr;
    if (!game || game->offlineDate == DateTime::MinValue()) return true;
    Clock& clock = session.runtime().clock;
    const DateTime from = game->offlineDate;
    std::optional<DateTime> resume = ResumeDate(from, o.away);
    if (!resume) {
        std::fprintf(
            stderr, "foundry: --away %.17g from %s passes 9999-12-31, the last date a save holds\n",
            o.away, from.ToString().c_str());
        return false;
    }
    clock.ShiftWallClock(*resume - clock.Now());
    return true;
}

// Each second's lines go out at once when someone may watch them come (a run paced to the
// wall clock) or when the warnings share their file or pipe, so the two stay in order. A run at
// full speed otherwise writes in blocks: a flush per game second is most of its system time.
bool FlushEverySecond(const HeadlessOptions& o) {
    if (o.warp > 0) return true;
    struct stat out {};
    struct stat err {};
    if (fstat(STDOUT_FILENO, &out) != 0 || fstat(STDERR_FILENO, &err) != 0) return true;
    bool shared = out.st_dev == err.st_dev && out.st_ino == err.st_ino;
    // A terminal shows each line as it ends anyway; nobody reads /dev/null.
    return shared && !S_ISCHR(out.st_mode);
}

size_t ArmySize(Scene& scene, Named& controller) {
    SceneObject* main = controller.In(scene);
    auto* game = main ? main->Get<Undead_Creation_Sc>() : nullptr;
    return game ? game->undeadArmy.size() : 0;
}

// The offline income the game offered at start-up; the bot collects it.
void ReportOfflineIncome(Scene& scene, bool collect) {
    SceneObject* o = scene.FindPath(GuiPath(GuiScreen::OfflineIncomeScreen));
    auto* offline = o ? o->Get<Offline_Income_Ui_Sc>() : nullptr;
    if (!offline || !o->ActiveSelf()) return;
    std::printf("offline income offered: %s\n", offline->offlineIncome.ToString().c_str());
    if (collect) offline->ExitWithoutAd();
}

// A balance-lab run: its files go into the folder; stdout gets one line for people.
int RunLabFromOptions(const HeadlessOptions& o) {
    LabRunOptions lab;
    lab.model = o.model;
    lab.seed = o.seed;
    lab.duration = o.duration;
    lab.assets = o.assets;
    lab.out = o.labOut;
    const auto start = std::chrono::steady_clock::now();
    if (o.labAway) {
        OnlineOfflineResult r = RunOnlineOffline(lab, *o.labAway);
        if (!r.ok) {
            std::fprintf(stderr, "foundry: lab run failed: %s\n", r.error.c_str());
            return 1;
        }
        std::printf(
            "lab online/offline %s seed %u: %.0f s online earned %.6g, away %.6g "
            "(ratio %.3g), into %s\n",
            std::string(PlayerModelName(o.model)).c_str(), o.seed, *o.labAway, r.online, r.offline,
            r.online > 0 ? r.offline / r.online : 0.0, o.labOut.c_str());
        return 0;
    }
    LabRunResult r = RunLab(lab);
    double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!r.ok) {
        std::fprintf(stderr, "foundry: lab run failed: %s\n", r.error.c_str());
        return 1;
    }
    std::printf(
        "lab run %s seed %u: %.0f game seconds in %.2f s real (%.0fx), %d sessions, "
        "%d saves loaded, income %.6g, into %s\n",
        std::string(PlayerModelName(o.model)).c_str(), o.seed, o.duration, real,
        real > 0 ? o.duration / real : 0.0, r.sessions, r.savesLoaded, r.income, o.labOut.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = ParseHeadlessOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "foundry: %s\n%s", error.c_str(), HeadlessUsage());
        return 2;
    }
    if (options->help) {
        std::printf("%s", HeadlessUsage());
        return 0;
    }
    if (options->labAway && options->labOut.empty()) {
        std::fprintf(stderr, "foundry: --lab-away goes with --lab-out DIR\n");
        return 2;
    }
    if (!options->labOut.empty()) return RunLabFromOptions(*options);
    if (SessionRhythmOf(options->model)) {
        std::fprintf(stderr,
                     "foundry: the %s model closes and reopens the game; it plays in a "
                     "lab run (--lab-out DIR)\n",
                     std::string(PlayerModelName(options->model)).c_str());
        return 2;
    }

    GameSession::Options so;
    so.assets = options->assets;
    so.seed = options->seed;
    so.echoLog = true;
    so.launchDate = DateTime::LocalNow();  // offline income counts real time away
    // A run is a simulation: it uses a player's save only when asked to (flag or variable),
    // never the default data folder.
    if (!options->saveDir.empty())
        so.saveDir = options->saveDir;
    else if (const char* env = std::getenv(SaveStore::kFolderVariable); env && *env)
        so.saveDir = env;
    FileLock folderLock;  // held to the end of the run: one game per save folder
    if (!so.saveDir.empty()) {
        std::string report;
        bool locked = SaveFiles::LockFolder(so.saveDir, folderLock, report);
        if (!report.empty()) std::fprintf(stderr, "foundry: %s\n", report.c_str());
        if (!locked) return 1;
    }
    GameSession session(so);
    // Without a folder the run is not saved, so the game does not build saves either (a save
    // imported or to export is kept in memory).
    if (so.saveDir.empty() && options->importSave.empty() && options->exportSave.empty())
        session.runtime().saveStore.SetMedium(std::make_unique<NoSaveMedium>());
    if (!options->importSave.empty()) {
        std::string report;
        bool imported = SaveFiles::ImportFrom(session, options->importSave, report);
        std::printf("%s\n", report.c_str());
        if (!imported) return 1;
    }
    if (!so.saveDir.empty())
        session.runtime().saveTransfer.SetBackend(
            std::make_unique<FileSaveTransfer>(session.runtime().saveTransfer, so.saveDir));
    if (!session.LoadMainScene()) return 1;
    Scene& scene = *session.scene();
    if (so.saveDir.empty() && options->importSave.empty()) {
        std::printf("save: none (no --save-dir); a new game starts and is not saved\n");
    } else if (SaveManager* saves = SaveManager::In(scene)) {
        std::printf("%s\n", saves->loadReport.c_str());
    }
    ApplyDemoStart(scene, *options);
    if (!ResumeClock(session, *options)) return 2;
    Autoplay bot(scene, options->model);

    HudLabel incomeText("Income Text"), perSecText("Income per Sec Text"), partsText("Parts Text"),
        adsText("Ads Timer Text");
    Named controller("Main");  // the one object of that name; the game makes no other
    const bool flushEverySecond = FlushEverySecond(*options);
    const double frame = 1.0 / 60;
    const auto realStart = std::chrono::steady_clock::now();
    double gameTime = 0;
    long nextPrint = 1;
    std::string line;
    while (gameTime + 1e-9 < options->duration) {
        session.Step(frame);
        gameTime += frame;
        if (nextPrint == 1) ReportOfflineIncome(scene, options->autoplay);
        if (gameTime + 1e-9 >= nextPrint) {
            if (options->autoplay) bot.Act(nextPrint);
            line.clear();
            AppendHudLine(line, nextPrint, incomeText.Text(scene).c_str(),
                          perSecText.Text(scene).c_str(), partsText.Text(scene).c_str(),
                          adsText.Text(scene).c_str(), ArmySize(scene, controller));
            std::fwrite(line.data(), 1, line.size(), stdout);
            if (flushEverySecond) std::fflush(stdout);
            ++nextPrint;
        }
        if (options->warp > 0) {
            auto due = realStart + std::chrono::duration<double>(gameTime / options->warp);
            std::this_thread::sleep_until(due);
        }
    }
    if (!so.saveDir.empty() || !options->exportSave.empty()) {
        bool saved = session.Close();
        if (!so.saveDir.empty())
            std::printf("save: %s\n", saved ? ("saved to " + so.saveDir + "/save.json").c_str()
                                            : "not saved (see the warning above)");
        if (!saved) return 1;
    }
    if (!options->exportSave.empty()) {
        std::string report;
        bool exported = SaveFiles::ExportTo(session, options->exportSave, report);
        std::printf("%s\n", report.c_str());
        if (!exported) return 1;
    }
    return 0;
}
