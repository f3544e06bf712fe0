#pragma once

#include <string>

#include "platform/services/SaveTransfer.h"

// Save files in the browser: an export downloads "save.json" (the bytes the save store
// wrote); an import opens the page's file picker and delivers the chosen file's bytes at a
// later frame (page.js calls web_import_file, see apps/web/main.cpp).
class WebSaveTransfer : public SaveTransfer::Backend {
public:
    bool Export(const std::string& bytes, std::string& where, std::string& error) override;
    bool PickImport(std::string& error) override;
};
