/*
 * Works out folder paths from the environment and creates folders on demand. The path functions
 * build on BaseDirectory, whose empty result is passed up unchanged, so that no relative path such
 * as "korvane/" arises from a missing HOME. Of them only WorkingDirectory touches the disk,
 * through Make.
 */
#include "core/UserFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The base directory a variable names, else fallback under HOME, ending in '/'; empty when there
// is none.
std::string BaseDirectory(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    std::string base;
    if (value && value[0] == '/') {
        base = value;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) return std::string();
        base = std::string(home) + "/" + fallback;
    }
    // base is not empty here in either branch, as back() requires.
    if (base.back() != '/') base += '/';
    return base;
}

std::string ProgramFolder(const char* variable, const char* fallback) {
    const std::string base = BaseDirectory(variable, fallback);
    return base.empty() ? base : base + "korvane/";
}

}  // namespace

std::string UserFolders::ConfigHome() {
    return BaseDirectory("XDG_CONFIG_HOME", ".config");
}

std::string UserFolders::Config() {
    return ProgramFolder("XDG_CONFIG_HOME", ".config");
}

std::string UserFolders::Data() {
    return ProgramFolder("XDG_DATA_HOME", ".local/share");
}

std::string UserFolders::State() {
    return ProgramFolder("XDG_STATE_HOME", ".local/state");
}

std::string UserFolders::DefaultWorkingDirectory() {
    const std::string data = Data();
    return data.empty() ? std::string() : data + "work/";
}

std::string UserFolders::WorkingDirectory(const std::string& configured) {
    if (!configured.empty()) return configured;
    const std::string directory = DefaultWorkingDirectory();
    std::string error;
    // The reason for a failure is dropped and the path returned all the same. A configured
    // directory is returned above without being made.
    if (!directory.empty()) Make(directory, error);
    return directory;
}

bool UserFolders::Make(const std::string& directory, std::string& error) {
    error.clear();
    if (directory.empty()) {
        error = "no folder is named";
        return false;
    }
    // Each level from the top, so that every folder made gets the mode.
    std::size_t end = 0;
    while (end != std::string::npos) {
        // Searching from end + 1 passes over a leading '/'. "/a/b/" gives the levels "/a" and
        // "/a/b"; the last round's "/a/b/" ends in '/' and is skipped, as doubled slashes are.
        end = directory.find('/', end + 1);
        const std::string level = directory.substr(0, end);
        if (level.empty() || level.back() == '/') continue;
        struct stat status {};
        if (::stat(level.c_str(), &status) == 0) {
            if (S_ISDIR(status.st_mode)) continue;
            error = level + " is not a directory";
            return false;
        }
        // A stat failure other than ENOENT is reported without trying mkdir. EEXIST is accepted
        // because another process may make the folder between the two calls.
        if (errno != ENOENT || (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST)) {
            error = level + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}
