#pragma once
// Folders of a test's own in place of the machine's and the user's: HOME, XDG_CONFIG_HOME,
// XDG_CONFIG_DIRS (the administrator's folder), XDG_DATA_HOME, XDG_STATE_HOME, XDG_CACHE_HOME (the
// font configuration's cache) and XDG_RUNTIME_DIR name folders of a fresh temporary directory, so
// that no administrator's file, user's settings, log or runtime folder of the machine reaches a
// test, and nothing a test writes reaches them. The home and the runtime folder (mode 0700) are
// made at once; the others are left for the program or the test to make, as on a new desk. The
// variables are put back and the folders removed when the object dies. Every test program holds one
// for its whole run (TestMain.cpp, GuiTestMain.cpp; a death test's child keeps its parent's); a
// test that needs a set of its own, or an administrator's or a user's file, holds another and
// writes what it needs.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/ScopedEnvironment.h"
#include "support/TestTempDir.h"

class PrivateFolders {
public:
    PrivateFolders() {
        if (temp_.Path().empty()) {
            std::perror("no temporary directory for the test's folders");
            std::abort();
        }
        std::filesystem::create_directories(Home());
        std::filesystem::create_directories(RuntimeDir());
        std::filesystem::permissions(RuntimeDir(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        environment_.Set("HOME", Home().c_str());
        environment_.Set("XDG_CONFIG_HOME", ConfigHome().c_str());
        environment_.Set("XDG_CONFIG_DIRS", temp_.File("xdg").c_str());
        environment_.Set("XDG_DATA_HOME", DataHome().c_str());
        environment_.Set("XDG_STATE_HOME", StateHome().c_str());
        environment_.Set("XDG_CACHE_HOME", temp_.File("cache").c_str());
        environment_.Set("XDG_RUNTIME_DIR", RuntimeDir().c_str());
    }
    PrivateFolders(const PrivateFolders&) = delete;
    PrivateFolders& operator=(const PrivateFolders&) = delete;

    // Whether the process is a death test's child, the test program run again by the one that
    // holds the folders: it keeps them (its environment names them) and ends without removing any.
    static bool IsDeathTestChild(int argc, char** argv) {
        for (int i = 1; i < argc; ++i)
            if (std::string_view(argv[i]).starts_with("--gtest_internal_run_death_test")) return true;
        return false;
    }

    // The path of name inside the temporary directory that holds the folders.
    std::string File(const std::string& name) const { return temp_.File(name); }
    const std::string& Path() const { return temp_.Path(); }
    std::string Home() const { return temp_.File("home"); }
    std::string ConfigHome() const { return temp_.File("config"); }
    std::string DataHome() const { return temp_.File("data"); }
    std::string StateHome() const { return temp_.File("state"); }
    std::string RuntimeDir() const { return temp_.File("run"); }
    // The user's settings file in the configuration folder.
    std::string UserSettingsPath() const { return temp_.File("config/korvane/Korvane.ini"); }
    // The administrator's settings file, beneath the user's.
    std::string AdminSettingsPath() const { return temp_.File("xdg/korvane/Korvane.ini"); }
    void WriteAdminSettings(const std::string& text) const {
        std::filesystem::create_directories(temp_.File("xdg/korvane"));
        TestTempDir::Write(AdminSettingsPath(), text);
    }

private:
    TestTempDir temp_;
    ScopedEnvironment environment_;
};
