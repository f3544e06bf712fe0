#include "screens/SaveTransfer_UI.h"

#include "persistence/SaveImport.h"
#include "persistence/SaveManager.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Scene.h"
#include "platform/services/SaveBackups.h"

namespace {
constexpr size_t kMessageChild = 2;
constexpr size_t kQuestionChild = 3;
constexpr size_t kQuestionText = 0;  // within the question
constexpr size_t kLineChars = 44;    // what the message line holds across the panel

// The file's last path part: the screen names the file, the log gives the whole path.
std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Breaks text into lines of about width characters, after a space or a slash (paths are long).
std::string Wrap(const std::string& text, size_t width) {
    std::string out, line;
    auto flush = [&] {
        if (!out.empty()) out += '\n';
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out += line;
        line.clear();
    };
    size_t breakAt = std::string::npos;  // in line, just after the last space or slash
    for (char c : text) {
        if (c == '\n') {
            flush();
            breakAt = std::string::npos;
            continue;
        }
        line += c;
        if (c == ' ' || c == '/') breakAt = line.size();
        if (line.size() > width && breakAt != std::string::npos && breakAt < line.size()) {
            std::string rest = line.substr(breakAt);
            line.resize(breakAt);
            flush();
            line = rest;
            breakAt = std::string::npos;
        }
    }
    if (!line.empty()) flush();
    return out;
}
}  // namespace

void SaveTransfer_UI::Created() {
    if (SceneObject* o = object().Child(kMessageChild)) messageLabel_ = o->Get<TextLabel>();
    if (SceneObject* o = object().ChildAt({kQuestionChild, kQuestionText}))
        questionLabel_ = o->Get<TextLabel>();
    if (SceneObject* o = scene().Find("Click Sound")) clickSound_ = o->Get<AudioSource>();
}

void SaveTransfer_UI::PlayClick() {
    if (clickSound_) clickSound_->Play();
}

void SaveTransfer_UI::Say(const std::string& text, bool warning) {
    message_ = text;
    if (messageLabel_) messageLabel_->SetText(Wrap(text, kLineChars));
    if (warning)
        runtime().log.Warning("save: " + text);
    else
        runtime().log.Info("save: " + text);
}

void SaveTransfer_UI::ShowQuestion(bool shown) {
    if (SceneObject* o = object().Child(kQuestionChild)) o->SetActive(shown);
}

void SaveTransfer_UI::ExportSave() {
    PlayClick();
    Runtime& rt = runtime();
    if (!rt.saveTransfer.Available()) return Say("Export is not available in this build.", true);
    // The current game first, so the file is up to date.
    SaveManager* manager = SaveManager::In(scene());
    if (!manager || !manager->SaveNow())
        return Say("Not exported: the game could not be saved (see the log).", true);
    std::string bytes, where, error;
    if (!SaveImport::CurrentSave(rt, bytes, error) || !rt.saveTransfer.Export(bytes, where, error))
        return Say("Not exported: " + error + ".", true);
    Say("Save exported to " + where, false);
}

void SaveTransfer_UI::ImportSave() {
    PlayClick();
    std::string error;
    if (!runtime().saveTransfer.PickImport(error)) return Say("Not imported: " + error + ".", true);
    // A backend that has the file at hand delivers it at once.
    if (auto file = runtime().saveTransfer.TakeImport()) Consider(std::move(*file));
}

void SaveTransfer_UI::PerFrame() {
    if (auto file = runtime().saveTransfer.TakeImport()) Consider(std::move(*file));
}

void SaveTransfer_UI::Consider(SaveTransfer::ImportedFile file) {
    Runtime& rt = runtime();
    pending_.reset();
    ShowQuestion(false);
    SaveImport::Check check = SaveImport::CheckBytes(rt, scene().Name(), file.name, file.bytes);
    if (!check.accepted) {
        for (const std::string& d : check.details) rt.log.Warning("save: import check: " + d);
        return Say("Not imported: " + BaseName(file.name) + ": " + check.reason +
                       ". Nothing was replaced.",
                   true);
    }
    if (questionLabel_)
        questionLabel_->SetText("Replace the current game with\n" + BaseName(file.name) + " (" +
                                check.summary + ")?\nThe current game is kept aside.");
    Say("Import " + file.name + "? (" + check.summary + ")", false);
    pending_ = std::move(file);
    ShowQuestion(true);
}

void SaveTransfer_UI::CancelImport() {
    PlayClick();
    if (!pending_) return;
    pending_.reset();
    ShowQuestion(false);
    Say("Import cancelled; the current game goes on.", false);
}

void SaveTransfer_UI::Deactivated() {
    if (!pending_) return;
    pending_.reset();
    ShowQuestion(false);
    Say("Import cancelled; the current game goes on.", false);
}

void SaveTransfer_UI::ConfirmImport() {
    PlayClick();
    if (!pending_) return;
    SaveTransfer::ImportedFile file = std::move(*pending_);
    pending_.reset();
    ShowQuestion(false);
    Runtime& rt = runtime();
    SaveManager* manager = SaveManager::In(scene());
    // Saved first: what is kept aside is the game as it is now.
    if (!manager || !manager->SaveNow())
        return Say("Not imported: the current game could not be saved, so it was not replaced.",
                   true);
    std::string keptAs, error;
    if (!SaveImport::Replace(rt, file.bytes, rt.clock.Now(), keptAs, error))
        return Say("Not imported: " + error + ". The current game goes on.", true);
    SaveBackups::TrimBeforeImport(rt.saveStore.Medium(), rt.log);
    // The imported file is the save now: this scene must not write over it before it goes.
    manager->enabled = false;
    Say("Imported " + file.name + "; the previous game was kept as " +
            (keptAs.empty() ? std::string("(there was none)") : keptAs),
        false);
    rt.scenes.LoadScene(scene().Name());
}
