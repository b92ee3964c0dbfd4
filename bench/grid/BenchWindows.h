#pragma once
// What the grid benchmarks' windows stand on, each made once per process by its caller: the
// titles of a record class, a shown MDI area for the windows, and a scratch folder for files.
#include <QMdiArea>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "fields/MTitleFormat.h"
#include "grid/TitleManager.h"
#include "toolkit/UiHost.h"

// The titles of record class T, named name.
template <class T>
TitleManager BenchTitlesOf(const char* name) {
    MTitleFormat format;
    T::DescribeClass(format);
    return TitleManager(format.GetTitles(), name);
}

// A new MDI area of the given size, shown; it lives as long as the process.
inline QMdiArea* NewShownBenchArea(int width, int height) {
    auto* area = new QMdiArea;
    area->resize(width, height);
    area->show();
    return area;
}

// A new empty folder under the system's temporary one, named from prefix.
inline std::string NewBenchDirectory(const char* prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    return std::string(::mkdtemp(pattern.data()));
}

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
