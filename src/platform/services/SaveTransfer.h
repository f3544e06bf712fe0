#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

// Moving the saved game out of the game and back in as a file, so one save.json travels
// between the desktop, the browser and the headless runner. The game calls Export and
// PickImport from the settings screen; a backend carries them out. Everything here runs on the
// main thread.
class SaveTransfer {
public:
    // What a backend provides. Both calls come from inside a frame (a button of the settings
    // screen) and must return without waiting for the player.
    class Backend {
    public:
        virtual ~Backend() = default;
        // Puts bytes where the player can take them: a whole save file, exactly as the save
        // store wrote it (the desktop writes it to a file, the browser downloads it as
        // "save.json"). True when done (or handed to the browser), with where telling the player
        // where it went (a full path, "your downloads"); false with error saying why not.
        virtual bool Export(const std::string& bytes, std::string& where, std::string& error) = 0;
        // Lets the player choose a file to import. The file's bytes come back through
        // SaveTransfer::Deliver, during this call or at a later frame; a player who gives up
        // delivers nothing. False, with error for the player, when there is nothing to choose
        // from (for the desktop: no file where it looks).
        virtual bool PickImport(std::string& error) = 0;
    };

    struct ImportedFile {
        std::string name;   // file name or path, for messages
        std::string bytes;  // the file as read, unchecked
    };

    // A file larger than this is not one the game wrote; backends need not read past it.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    void SetBackend(std::unique_ptr<Backend> backend) { backend_ = std::move(backend); }
    // False on a build without one (headless): the game says the actions are not available.
    bool Available() const { return backend_ != nullptr; }

    // The game's side; both false with error when no backend is set.
    bool Export(const std::string& bytes, std::string& where, std::string& error);
    bool PickImport(std::string& error);
    // The backend's side: the bytes of the file the player chose, with its name. A second file
    // delivered before the game took the first replaces it.
    void Deliver(std::string name, std::string bytes);
    // The game's side: the file delivered since the last call, once.
    std::optional<ImportedFile> TakeImport();

private:
    std::unique_ptr<Backend> backend_;
    std::optional<ImportedFile> delivered_;
};

// The desktop's backend, plain files in the save folder:
//   export: FOLDER/export/save.json, written whole (temporary file, then renamed over)
//   import: FOLDER/import/save.json, read when the player presses "Import save"
class FileSaveTransfer : public SaveTransfer::Backend {
public:
    FileSaveTransfer(SaveTransfer& transfer, std::string folder);
    bool Export(const std::string& bytes, std::string& where, std::string& error) override;
    bool PickImport(std::string& error) override;

    std::string ExportPath() const { return folder_ + "/export/save.json"; }
    std::string ImportPath() const { return folder_ + "/import/save.json"; }

private:
    SaveTransfer& transfer_;
    std::string folder_;
};

// Whole-file helpers for save files given by path (the desktop's transfer, and the
// --export-save and --import-save flags).
namespace SaveFile {
// Writes a new path.tmp-XXXXXX exclusively, flushes it and renames it over path, making
// path's folder first. Only a plain file is replaced: something else at path (a link, a
// folder, a pipe, a device) is refused and left as it is.
bool WriteAtomically(const std::string& path, const std::string& bytes, std::string& error);
// Reads a file of at most SaveTransfer::kMaxFileBytes.
bool Read(const std::string& path, std::string& bytes, std::string& error);
}  // namespace SaveFile
