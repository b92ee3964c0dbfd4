// Where the file dialogs open: through the UiHost's file dialogs, answered by the scripted UI,
// which records the start directory each dialog was given.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "guisupport/ScriptedUi.h"
#include "support/TestTempDir.h"
#include "toolkit/FileDialogPlace.h"
#include "toolkit/UiHost.h"

namespace {

FileDialogSpec Spec(const char* title) {
    FileDialogSpec spec;
    spec.title = title;
    spec.filter = "Workspace files (*.wrk)|*.WRK";
    return spec;
}

std::string Current() {
    return std::filesystem::current_path().string();
}

}  // namespace

// The first dialog opens in the home directory; every later one, open or save, where the last
// chosen file lies; a cancelled dialog moves nothing; a dialog given its own start directory
// keeps it, and the file chosen there counts as the last.
TEST(FileDialogPlace, EachDialogOpensWhereTheLastOneWasLeft) {
    TestTempDir dir;
    for (const char* name : {"home", "daily", "alerts"}) std::filesystem::create_directory(dir.File(name));
    FileDialogPlace place(dir.File("home"));
    ScriptedUi ui;
    ui.ExpectOpenFile(dir.File("daily/monday.wrk"))
        .ExpectSaveFile(std::nullopt)
        .ExpectSaveFile(dir.File("daily/tuesday.wrk"))
        .ExpectOpenFile(dir.File("alerts/bell.wrk"))
        .ExpectOpenFile(std::nullopt);
    std::string path;
    EXPECT_TRUE(Ui().OpenFile(nullptr, Spec("Open Workspace"), path));
    EXPECT_FALSE(Ui().SaveFile(nullptr, Spec("Save Workspace As"), path));
    EXPECT_TRUE(Ui().SaveFile(nullptr, Spec("Save Workspace As"), path));
    FileDialogSpec own = Spec("Alert Sound File");
    own.initialDir = dir.File("alerts");
    EXPECT_TRUE(Ui().OpenFile(nullptr, own, path));
    EXPECT_FALSE(Ui().OpenFile(nullptr, Spec("Load Configuration"), path));

    ASSERT_EQ(ui.fileDialogs.size(), 5u);
    EXPECT_EQ(ui.fileDialogs[0].initialDir, dir.File("home"));
    EXPECT_EQ(ui.fileDialogs[1].initialDir, dir.File("daily"));
    EXPECT_EQ(ui.fileDialogs[2].initialDir, dir.File("daily"));
    EXPECT_EQ(ui.fileDialogs[3].initialDir, dir.File("alerts"));
    EXPECT_EQ(ui.fileDialogs[4].initialDir, dir.File("alerts"));
}

// Without a home directory that exists the first dialog opens in the current directory; a last
// directory that has gone since gives way to the home directory; without a place installed the
// dialogs get no start directory (the current one) and nothing is remembered.
TEST(FileDialogPlace, DirectoriesThatDoNotExistGiveWay) {
    TestTempDir dir;
    std::filesystem::create_directory(dir.File("home"));
    std::filesystem::create_directory(dir.File("gone"));
    ScriptedUi ui;
    std::string path;
    {
        FileDialogPlace place(dir.File("missing"));
        ui.ExpectOpenFile(std::nullopt);
        Ui().OpenFile(nullptr, Spec("Open Workspace"), path);
        EXPECT_EQ(ui.fileDialogs.back().initialDir, Current());
    }
    {
        FileDialogPlace place(dir.File("home"));
        ui.ExpectOpenFile(dir.File("gone/old.wrk")).ExpectOpenFile(std::nullopt);
        Ui().OpenFile(nullptr, Spec("Open Workspace"), path);
        std::filesystem::remove(dir.File("gone"));
        Ui().OpenFile(nullptr, Spec("Open Workspace"), path);
        EXPECT_EQ(ui.fileDialogs.back().initialDir, dir.File("home"));
    }
    EXPECT_EQ(FileDialogPlace::Installed(), nullptr);
    ui.ExpectOpenFile(dir.File("home/x.wrk")).ExpectOpenFile(std::nullopt);
    Ui().OpenFile(nullptr, Spec("Open Workspace"), path);
    Ui().OpenFile(nullptr, Spec("Open Workspace"), path);
    EXPECT_EQ(ui.fileDialogs.back().initialDir, "");
}
