#pragma once
#include <string>
#include <string_view>

#include "toolkit/UiHost.h"

// A host with no one at it: every box is answered OK, every dialog given up, and the clipboard's
// text kept as it is handed over. A benchmark overrides what it asks of the user.
class BenchUiHost : public UiHost {
public:
    int MessageBox(QWidget*, const std::string&, const std::string&, BoxIcon, BoxButtons) override {
        return mrOk;
    }
    int RunModal(Form&) override { return mrCancel; }
    bool ShowOpenFile(QWidget*, const FileDialogSpec&, std::string&) override { return false; }
    bool ShowSaveFile(QWidget*, const FileDialogSpec&, std::string&) override { return false; }
    bool ChooseFont(QWidget*, FontSpec&) override { return false; }
    bool ChooseColor(QWidget*, ColorValue&) override { return false; }
    bool PrintSetup(QWidget*, QPrinter*) override { return false; }
    bool InputQuery(QWidget*, const std::string&, const std::string&, std::string&) override { return false; }
    std::string ClipboardText() override { return text; }
    void SetClipboardText(std::string_view t) override { text.assign(t); }
    void BeginBusy() override {}
    void EndBusy() override {}
    void ProcessMessages() override {}
    void AlertSound(const std::string&) override {}
    std::string text;  // the clipboard's
};
