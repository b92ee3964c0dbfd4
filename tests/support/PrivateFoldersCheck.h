#pragma once
// Checks, inside a test, that the test program runs in folders of its own (PrivateFolders): each
// of the variables names a folder of one temporary directory, the runtime folder is the user's
// alone, and no administrator's or user's settings file is there until a test writes one.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/IniFileLocation.h"

inline void ExpectPrivateFoldersInForce() {
    const std::string temp = std::filesystem::temp_directory_path().string() + "/korvane-test-";
    std::string root;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME",
                                 "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        SCOPED_TRACE(variable);
        const char* value = std::getenv(variable);
        ASSERT_NE(value, nullptr);
        const std::string folder = value;
        ASSERT_TRUE(folder.starts_with(temp))
            << variable << "=" << folder << ", not a folder of the program's own";
        const std::string parent = std::filesystem::path(folder).parent_path().string();
        if (root.empty()) root = parent;
        EXPECT_EQ(parent, root);
    }
    struct stat status {};
    ASSERT_EQ(::stat(std::getenv("XDG_RUNTIME_DIR"), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(status.st_uid, ::getuid());
    EXPECT_TRUE(std::filesystem::is_directory(std::getenv("HOME")));
    EXPECT_TRUE(LocateDefaultIniFiles("Korvane.ini").empty());
    EXPECT_FALSE(std::filesystem::exists(GetUserIniFile("Korvane.ini")));
}
