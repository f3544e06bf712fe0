#pragma once

#include <optional>
#include <string>

#include "platform/engine/Widgets.h"
#include "platform/services/SaveTransfer.h"

// The save file group of the settings screen (its child 7): "Export save" hands the saved game
// to the backend as a file, "Import save" brings one in. Children: 0 the export button, 1 the
// import button, 2 the message line, 3 the question asked before an import replaces the current
// game (its child 0 the text, 1 the replace button, 2 the cancel button).
//
// An imported file is checked with the save reader before anything is asked; on "Replace" the
// current game is saved and kept aside, the file becomes the save and the scene is loaded again
// from it. Every outcome is said on the message line and in the log.
class SaveTransfer_UI : public ComponentOf<SaveTransfer_UI> {
public:
    void Created() override;
    // Takes a file the backend delivered and asks about it (or says why not).
    void PerFrame() override;
    // Leaving the settings screen answers an open question with "Cancel".
    void Deactivated() override;

    void ExportSave();
    void ImportSave();
    void ConfirmImport();
    void CancelImport();

    // What the message line says now; tests read it.
    const std::string& Message() const { return message_; }

private:
    void Say(const std::string& text, bool warning);
    void Consider(SaveTransfer::ImportedFile file);
    void ShowQuestion(bool shown);
    void PlayClick();

    TextLabel* messageLabel_ = nullptr;
    TextLabel* questionLabel_ = nullptr;
    AudioSource* clickSound_ = nullptr;
    std::string message_;
    std::optional<SaveTransfer::ImportedFile> pending_;  // checked, waiting for an answer
};
