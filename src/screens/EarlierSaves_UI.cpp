/*
 * Takes the player back to an earlier save in two steps, a choice and a confirmation. Open loads
 * the list into entries_ and Fill puts one entry on each row, so a row's number is also its index
 * in entries_. Choose checks the picked save and keeps its bytes in pending_ while the question is
 * up. ConfirmRestore saves the running game, puts those bytes in place and reloads the scene.
 * pending_ is set only while an answer is awaited; leaving the question by any path here clears
 * it.
 */
#include "screens/EarlierSaves_UI.h"

#include "persistence/SaveManager.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"

namespace {
constexpr size_t kListChild = 1;
constexpr size_t kRowsChild = 1;      // within the list
constexpr size_t kMessageChild = 2;   // within the list
constexpr size_t kQuestionChild = 4;  // within the list
constexpr size_t kQuestionText = 0;   // within the question
const Color32 kReadable{255, 255, 255, 255};
const Color32 kUnreadable{150, 150, 150, 255};  // greyed: it cannot be chosen
const Color32 kUnreadableText{225, 225, 215, 255};

// "2026-01-01 12:00:00" -> "2026-01-01 12:00"; unset -> "".
std::string Minutes(DateTime d) {
    return d == DateTime{} ? "" : d.ToString().substr(0, 16);
}

std::string Capital(std::string s) {
    // Only ASCII letters change; any other first byte, such as the start of a UTF-8 character, is
    // left whole.
    if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
    return s;
}

TextLabel* LabelAt(SceneObject* o) {
    return o ? o->Get<TextLabel>() : nullptr;
}
}  // namespace

std::string EarlierSaves_UI::Caption(const EarlierSaves::Entry& entry) {
    const SaveImport::Check& c = entry.check;
    // A refused save shows the reason in place of its date and summary.
    if (!c.accepted) return entry.backup.wording + ": cannot be chosen\n" + Capital(c.reason);
    return entry.backup.wording + ": " + When(entry) + "\n" + c.summary;
}

std::string EarlierSaves_UI::When(const EarlierSaves::Entry& entry) {
    // The time found in the save itself comes first; the backup's own time stands in when that is
    // unset.
    std::string when = Minutes(entry.check.saved);
    if (when.empty()) when = Minutes(entry.backup.taken);
    return when.empty() ? "date unknown" : when;
}

void EarlierSaves_UI::Created() {
    if (SceneObject* o = scene().Find("Click Sound")) clickSound_ = o->Get<AudioSource>();
}

void EarlierSaves_UI::PlayClick() {
    if (clickSound_) clickSound_->Play();
}

SceneObject* EarlierSaves_UI::ListPanel() const {
    return object().Child(kListChild);
}

// The same text goes to message_, the label and the log, so it is still recorded when the panel
// has no label.
void EarlierSaves_UI::Say(const std::string& text, bool warning) {
    message_ = text;
    if (SceneObject* list = ListPanel())
        if (TextLabel* l = LabelAt(list->Child(kMessageChild))) l->SetText(text);
    if (warning)
        runtime().log.Warning("save: " + text);
    else
        runtime().log.Info("save: " + text);
}

void EarlierSaves_UI::ShowQuestion(bool shown) {
    if (SceneObject* list = ListPanel())
        if (SceneObject* q = list->Child(kQuestionChild)) q->SetActive(shown);
}

void EarlierSaves_UI::Open() {
    PlayClick();
    // A choice left from an earlier visit holds a row number of the old list, so it is dropped
    // before the list is replaced.
    pending_.reset();
    entries_ = EarlierSaves::List(runtime(), scene().Name());
    Fill();
    ShowQuestion(false);
    if (SceneObject* list = ListPanel()) list->SetActive(true);
    if (entries_.empty())
        Say("No earlier saves yet: the game keeps them as you play.", false);
    else
        Say("Tap a save to go back to it.", false);
}

void EarlierSaves_UI::Fill() {
    SceneObject* list = ListPanel();
    SceneObject* rows = list ? list->Child(kRowsChild) : nullptr;
    if (!rows) return;
    // The number of rows is fixed by the scene: with 3 entries and 5 rows the last two are hidden,
    // while entries beyond the rows are only logged below.
    for (size_t i = 0; i < rows->Children().size(); ++i) {
        SceneObject* row = rows->Child(i);
        const bool shown = i < entries_.size();
        row->SetActive(shown);
        if (!shown) continue;
        const bool readable = entries_[i].check.accepted;
        // An unreadable save keeps its row, so its reason can be read, but the button does not
        // respond.
        if (auto* b = row->Get<Button>()) b->interactable = readable;
        if (auto* img = row->Get<Image>()) img->color = readable ? kReadable : kUnreadable;
        if (TextLabel* l = LabelAt(row->Child(0))) {
            l->SetText(Caption(entries_[i]));
            l->color = readable ? kReadable : kUnreadableText;
        }
    }
    if (entries_.size() > rows->Children().size())
        runtime().log.Warning("save: " + std::to_string(entries_.size()) +
                              " earlier saves, the list shows the first " +
                              std::to_string(rows->Children().size()));
}

void EarlierSaves_UI::Close() {
    PlayClick();
    pending_.reset();
    ShowQuestion(false);
    if (SceneObject* list = ListPanel()) list->SetActive(false);
}

// Leaves the same state as Close but without the click, since no button was pressed here.
void EarlierSaves_UI::Deactivated() {
    pending_.reset();
    ShowQuestion(false);
    if (SceneObject* list = ListPanel()) list->SetActive(false);
}

void EarlierSaves_UI::Choose(int row) {
    PlayClick();
    // The old choice goes before the new one is checked; otherwise a refused save would leave the
    // previous one ready to be confirmed.
    pending_.reset();
    ShowQuestion(false);
    if (row < 0 || static_cast<size_t>(row) >= entries_.size()) return;
    const EarlierSaves::Entry& entry = entries_[static_cast<size_t>(row)];
    Pending p{static_cast<size_t>(row), {}, {}};
    // Take fills p with the bytes and a new check, so the result does not rest on the one made
    // when the list was opened. The bytes kept here are the ones ConfirmRestore puts in place.
    if (!EarlierSaves::Take(runtime(), scene().Name(), entry.backup.suffix, p.bytes, p.check)) {
        for (const std::string& d : p.check.details)
            runtime().log.Warning("save: restore check: " + d);
        return Say("Not restored: " + entry.backup.wording + ":\n" + p.check.reason +
                       ".\nNothing was replaced.",
                   true);
    }
    // The date comes from the new check, so the question describes the bytes held in p.
    if (SceneObject* list = ListPanel())
        if (TextLabel* l = LabelAt(list->ChildAt({kQuestionChild, kQuestionText})))
            l->SetText("Go back to the game saved\n" + When({entry.backup, p.check}) + " (" +
                       entry.backup.wording + "):\n" + p.check.summary +
                       "?\nThe current game is kept as an earlier save.");
    runtime().log.Info("save: asking to go back to " +
                       runtime().saveStore.Medium().DescribeBeside(entry.backup.suffix));
    Say("Go back to the save of\n" + entry.backup.wording + "?", false);
    // Handed over last, because the question's text still needs p.check.
    pending_ = std::move(p);
    ShowQuestion(true);
}

void EarlierSaves_UI::CancelRestore() {
    PlayClick();
    // With no question open there is nothing to cancel, and the current message stays.
    if (!pending_) return;
    pending_.reset();
    ShowQuestion(false);
    Say("Nothing was restored; the current game goes on.", false);
}

void EarlierSaves_UI::ConfirmRestore() {
    PlayClick();
    if (!pending_) return;
    // Moved out and cleared before any step that can fail, so a second press finds nothing and
    // cannot restore twice.
    Pending p = std::move(*pending_);
    pending_.reset();
    ShowQuestion(false);
    Runtime& rt = runtime();
    // p.row still fits entries_, because Open drops pending_ whenever it refills the list.
    const std::string chosen = entries_[p.row].backup.wording;
    SaveManager* manager = SaveManager::In(scene());
    // Saved first: what is kept aside is the game as it is now.
    if (!manager || !manager->SaveNow())
        return Say(
            "Not restored: the current game\ncould not be saved, so it was not "
            "replaced.",
            true);
    std::string keptAs, error;
    // A failure returns before the manager is disabled, so the running game can go on saving.
    if (!EarlierSaves::Restore(rt, p.bytes, keptAs, error)) {
        rt.log.Warning("save: not restored: " + error);
        return Say(
            "Not restored: the chosen save could not\nbe put in place. The current game "
            "goes on.",
            true);
    }
    // The chosen game is the save now: this scene must not write over it before it goes.
    manager->enabled = false;
    Say("Went back to the save of " + chosen + " (" + p.check.summary +
            "); the previous game was kept as " +
            (keptAs.empty() ? std::string("(there was none)") : keptAs),
        false);
    // Loading the scene under its own name replaces the running one, which still holds the state
    // of the game just set aside.
    rt.scenes.LoadScene(scene().Name());
}
