#pragma once

#include <optional>
#include <string>
#include <vector>

#include "persistence/EarlierSaves.h"
#include "platform/engine/Widgets.h"

// The earlier saves of the settings screen (its child 8). Children: 0 the "Earlier saves" button,
// 1 the list, which covers the settings screen while it is open: its child 0 the title, 1 the
// rows (one button each, child 0 its caption), 2 the message line, 3 the back button, 4 the
// question asked before a choice replaces the current game (its child 0 the text, 1 the restore
// button, 2 the cancel button).
//
// Each row is one earlier save, with its date, income and skulls as the save reader finds them;
// one the reader would not load says so and cannot be chosen. A chosen save is asked about, then
// loaded as an import is: the current game is saved and kept as an earlier save, the chosen one
// becomes the save and the scene is loaded again from it.
class EarlierSaves_UI : public ComponentOf<EarlierSaves_UI> {
public:
    void Created() override;
    // Leaving the settings screen closes the list and answers an open question with "Cancel".
    void Deactivated() override;

    void Open();
    void Close();
    void Choose(int row);
    void ConfirmRestore();
    void CancelRestore();

    // What the list shows now; tests read them.
    const std::vector<EarlierSaves::Entry>& Entries() const { return entries_; }
    const std::string& Message() const { return message_; }

    // The caption of a row: "1 hour ago: 2026-01-01 12:00\nincome 1.2M, 7 skulls".
    static std::string Caption(const EarlierSaves::Entry& entry);
    // When its game was saved ("2026-01-01 12:00"); where the save does not say, when it was
    // kept; else "date unknown".
    static std::string When(const EarlierSaves::Entry& entry);

private:
    struct Pending {
        size_t row;
        std::string bytes;  // read and checked when chosen
        SaveImport::Check check;
    };

    void Fill();
    void Say(const std::string& text, bool warning);
    void ShowQuestion(bool shown);
    void PlayClick();
    SceneObject* ListPanel() const;

    AudioSource* clickSound_ = nullptr;
    std::vector<EarlierSaves::Entry> entries_;
    std::optional<Pending> pending_;
    std::string message_;
};
