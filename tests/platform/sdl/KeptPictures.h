#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

// Pictures a test took (in its own folder, where it reads them) are copied to build/screenshots
// for people to look at. Nothing reads them there: each copy is written aside and renamed over
// the last, so runs side by side leave whole pictures, the last run's.
inline void KeepForPeople(const std::filesystem::path& picture, const std::string& subfolder = "") {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path shelf = fs::path(FOUNDRY_ROOT) / "build" / "screenshots" / subfolder;
    fs::create_directories(shelf, ec);
    std::string aside = (shelf / (".incoming-XXXXXX")).string();
    int fd = mkstemp(aside.data());
    if (fd < 0) return;
    close(fd);
    fs::copy_file(picture, aside, fs::copy_options::overwrite_existing, ec);
    if (!ec)
        fs::permissions(aside,
                        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read,
                        ec);
    if (!ec) fs::rename(aside, shelf / picture.filename(), ec);
    if (ec) fs::remove(aside, ec);
}

// Every picture in a folder.
inline void KeepAllForPeople(const std::filesystem::path& folder,
                             const std::string& subfolder = "") {
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".png") KeepForPeople(e.path(), subfolder);
}
