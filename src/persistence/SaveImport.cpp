#include "persistence/SaveImport.h"

#include <algorithm>
#include <optional>

#include "persistence/SaveBounds.h"
#include "persistence/SaveManager.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneFile.h"
#include "screens/MyStoreClass.h"
#include "simulation/ObjectPool.h"
#include "simulation/Undead_Creation_Sc.h"

namespace {

// The file under check, named as the player knows it in the reader's log lines.
class CheckedFile : public MemorySaveMedium {
public:
    CheckedFile(std::string name, const std::string& bytes) : name_(std::move(name)) {
        text = bytes;
    }
    std::string Describe() const override { return name_; }

private:
    std::string name_;
};

// Class-wide fields that waking a second scene would point at that scene; put back afterwards.
class ClassStateKept {
public:
    ~ClassStateKept() {
        ObjectPool::sharedinstance = pool_;
        Undead_Creation_Sc::enableInput = enableInput_;
        MyStoreClass::m_StoreController = controller_;
        MyStoreClass::m_StoreExtensionProvider = extensions_;
    }

private:
    ObjectPool* pool_ = ObjectPool::sharedinstance;
    bool enableInput_ = Undead_Creation_Sc::enableInput;
    IStoreController* controller_ = MyStoreClass::m_StoreController;
    IExtensionProvider* extensions_ = MyStoreClass::m_StoreExtensionProvider;
};

std::string Stamp(DateTime now) {
    // "2026-01-01 12:00:00" -> "20260101-120000"
    std::string s;
    for (char c : now.ToString())
        if (c >= '0' && c <= '9') s += c;
    return s.substr(0, 8) + "-" + s.substr(8);
}

std::string Summary(Scene& scene) {
    SceneObject* main = scene.Find("Main");
    auto* game = main ? main->Get<Undead_Creation_Sc>() : nullptr;
    if (!game) return "";
    return "income " + game->income.ToString() + ", " + std::to_string(game->skulls) +
           (game->skulls == 1 ? " skull" : " skulls");
}

// What the reader said about the file. The checked copy is only in memory: what the reader did
// with it (kept aside, a new game) did not happen to any file, so those parts are left out.
std::vector<std::string> ReaderProblems(const Log& log) {
    std::vector<std::string> lines;
    for (const Log::Line& line : log.Lines()) {
        if (line.level != Log::Level::Warning || line.text.rfind("save: ", 0) != 0) continue;
        if (line.text.rfind("save: loaded what is sound", 0) == 0) continue;
        std::string text = line.text;
        if (size_t cut = text.find("; kept aside"); cut != std::string::npos) text.resize(cut);
        if (size_t cut = text.find("; the file was kept aside"); cut != std::string::npos)
            text.resize(cut);
        if (size_t cut = text.find("; a copy was kept"); cut != std::string::npos) text.resize(cut);
        if (std::find(lines.begin(), lines.end(), text) == lines.end()) lines.push_back(text);
    }
    return lines;
}

// The size of the save the game would write right after loading the file; none when it cannot
// even be written.
std::optional<std::size_t> ResavedBytes(const SaveManager& manager) {
    try {
        return manager.Capture().FileText().size();
    } catch (const SaveValueError&) {
        return std::nullopt;
    }
}

}  // namespace

namespace SaveImport {

Check CheckBytes(Runtime& live, const std::string& sceneName, const std::string& name,
                 const std::string& bytes) {
    Check check;
    if (!live.registry) {
        check.reason = "the game cannot check saves here";
        return check;
    }
    Runtime scratch;
    scratch.clock = Clock(live.clock.Now());
    scratch.resources = Resources(live.resources.Root());
    scratch.registry = live.registry;
    scratch.saveStore.SetMedium(std::make_unique<CheckedFile>(name, bytes));

    SaveManager::LoadOutcome outcome = SaveManager::LoadOutcome::NotYet;
    std::optional<std::size_t> resaved;  // bytes of the game's own save of what it loaded
    {
        ClassStateKept kept;
        std::unique_ptr<Scene> scene = SceneFile::Read(scratch, sceneName, *live.registry);
        if (!scene) {
            check.reason = "the game cannot check saves here (no scene " + sceneName + ")";
            return check;
        }
        scene->Awake();  // the save manager loads the file, as at a launch
        if (SaveManager* manager = SaveManager::In(*scene)) {
            outcome = manager->loadOutcome;
            if (outcome == SaveManager::LoadOutcome::Loaded) resaved = ResavedBytes(*manager);
        }
        check.summary = Summary(*scene);
        if (SceneObject* main = scene->Find("Main"))
            if (auto* game = main->Get<Undead_Creation_Sc>()) check.saved = game->offlineDate;
    }  // the scene goes before the class-wide fields are put back
    check.details = ReaderProblems(scratch.log);

    switch (outcome) {
        case SaveManager::LoadOutcome::Loaded:
            // Every later save must still fit where saves are kept.
            if (!resaved)
                check.reason = "it holds values no game of ours writes";
            else if (*resaved > SaveBounds::kMaxSaveBytes)
                check.reason = "it is too big to be saved again (" + std::to_string(*resaved) +
                               " bytes; a save holds at most " +
                               std::to_string(SaveBounds::kMaxSaveBytes) + ")";
            else
                check.accepted = true;
            break;
        case SaveManager::LoadOutcome::NewGame:
            check.reason = "it holds no game";
            break;
        case SaveManager::LoadOutcome::LoadedSound:
            check.reason = "it holds values no game of ours writes";
            break;
        case SaveManager::LoadOutcome::BrokenNewGame:
            check.reason = "it is not a save this game can read";
            break;
        case SaveManager::LoadOutcome::NotYet:
            check.reason = "the game cannot check saves here (no save manager)";
            break;
    }
    if (!check.accepted) {
        check.summary.clear();
        check.saved = DateTime{};
    }
    return check;
}

bool Replace(Runtime& live, const std::string& bytes, DateTime now, std::string& keptAs,
             std::string& error) {
    SaveMedium& medium = live.saveStore.Medium();
    keptAs.clear();
    std::string current, why;
    if (medium.Read(current, why) == SaveMedium::ReadResult::Failed) {
        error = "the current save cannot be read (" + why + ")";
        return false;
    }
    // A folder or a pipe in the save's place is kept aside too.
    return medium.ReplaceKeepingAside(bytes, ".before-import-" + Stamp(now), keptAs, error);
}

bool CurrentSave(Runtime& live, std::string& bytes, std::string& error) {
    switch (live.saveStore.Medium().Read(bytes, error)) {
        case SaveMedium::ReadResult::Read:
            return true;
        case SaveMedium::ReadResult::Missing:
            error = "there is no saved game yet";
            return false;
        case SaveMedium::ReadResult::Failed:
        case SaveMedium::ReadResult::NotASave:
            return false;
    }
    return false;
}

}  // namespace SaveImport
