/*
 * Finds the settings file by trying places in a fixed order, and lists the administrator's files
 * beneath it. IsWritableIniFile decides on which side a file beside the executable falls:
 * LocateIniFile takes it when it is writable, LocateDefaultIniFiles when it is not. The checks on
 * the administrator's files start from that list, and the path set for the run overrides the
 * lookup but not the list.
 */
#include "core/IniFileLocation.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/MIniStore.h"
#include "core/RegistryReader.h"
#include "core/RegularFile.h"
#include "core/UserFolders.h"

namespace {

std::string& ExecutableDirectoryOverride() {
    static std::string directory;
    return directory;
}

std::string& IniFileOfTheRun() {
    static std::string path;
    return path;
}

// The error_code overload makes a failed look count as no file instead of throwing.
bool FileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

}  // namespace

std::string GetExecutableDirectory() {
    if (!ExecutableDirectoryOverride().empty()) return ExecutableDirectoryOverride();
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::string();
    std::string directory = executable.parent_path().string();
    // An executable in the root folder has the parent "/", which must not get a second slash.
    if (directory.empty() || directory.back() != '/') directory += '/';
    return directory;
}

void SetExecutableDirectory(const std::string& directory) {
    ExecutableDirectoryOverride() = directory;
}

void SetIniFileForRun(const std::string& path) {
    IniFileOfTheRun() = path;
}

const std::string& GetIniFileForRun() {
    return IniFileOfTheRun();
}

std::string GetUserIniFile(const std::string& fileName) {
    const std::string folder = UserFolders::Config();
    return folder.empty() ? std::string() : folder + fileName;
}

bool LocateIniFile(const std::string& applicationName, const std::string& fileName, std::string& path,
                   const std::string& registryValueName) {
    if (!IniFileOfTheRun().empty()) {
        path = IniFileOfTheRun();
        return FileExists(path);
    }
    path = GetExecutableDirectory() + fileName;
    if (FileExists(path) && IsWritableIniFile(path)) return true;
    RegistryReader registry;
    std::string directory;
    if (registry.OpenKey("\\Software\\KelpTools\\" + applicationName))
        directory = registry.ReadString(registryValueName);
    if (!directory.empty()) {
        if (directory.back() != '/') directory += '/';
        path = directory + fileName;
    } else {
        // An installed program never keeps its settings in its own folder.
        path = GetUserIniFile(fileName);
    }
    return FileExists(path);
}

bool IsWritableIniFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    // The permission bits are tested apart from access, which lets root write a file that has none
    // of them.
    const fs::perms perms = fs::status(path, error).permissions();
    if (error || (perms & (fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write)) ==
                     fs::perms::none)
        return false;
    const std::string folder = fs::path(path).parent_path().string();
    // A bare file name has no parent path, so the working directory is the folder tested.
    return ::access(path.c_str(), W_OK) == 0 && ::access(folder.empty() ? "." : folder.c_str(), W_OK) == 0;
}

namespace {

// Whether something is at the path, or may be (the user may not look).
bool SomethingAt(const std::string& path) {
    struct stat status {};
    // stat follows links, so a link to nothing fails with ENOENT and counts as nothing; a failure
    // such as EACCES counts as something.
    return ::stat(path.c_str(), &status) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

}  // namespace

std::vector<std::string> LocateDefaultIniFiles(const std::string& fileName) {
    std::vector<std::string> files;
    // A folder named twice in the list adds its file once, at its first and more important place.
    // The comparison is of texts, so two spellings of one file both stay.
    const auto add = [&files](const std::string& path) {
        if (SomethingAt(path) && std::find(files.begin(), files.end(), path) == files.end())
            files.push_back(path);
    };
    if (const std::string beside = GetExecutableDirectory() + fileName;
        FileExists(beside) && !IsWritableIniFile(beside))
        add(beside);
    const char* value = std::getenv("XDG_CONFIG_DIRS");
    const std::string folders = value && *value ? value : "/etc/xdg";
    // Traced on "/a::/b": start goes 0, 3, 4 and then 7, past the size of 6, giving "/a", an empty
    // part that is skipped, and "/b". Taking the smaller of find's result and the size ends the
    // last part, which no colon follows.
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        std::string folder = folders.substr(start, end - start);
        start = end + 1;
        if (folder.empty() || folder.front() != '/') continue;
        if (folder.back() != '/') folder += '/';
        add(folder + "korvane/" + fileName);
    }
    return files;
}

bool FindUnreadableDefaultIniFile(const std::string& fileName, std::string& path, std::string& reason) {
    for (const std::string& file : LocateDefaultIniFiles(fileName)) {
        // Opened as a read of the settings opens it, and closed at once.
        const int fd = RegularFile::Open(MIniStore::FollowLinks(file), RegularFile::kSettingsBound,
                                         RegularFile::Links::Refuse, reason);
        if (fd >= 0) {
            ::close(fd);
            continue;
        }
        // A file that went away after the list was made does not count as unreadable. errno is
        // read as Open left it, so no other call may come between.
        if (errno == ENOENT || errno == ENOTDIR) continue;
        path = file;
        return true;
    }
    // A file passed over above may have left its reason behind.
    reason.clear();
    return false;
}

std::string SameFileAmong(const std::string& path, const std::vector<std::string>& files) {
    struct stat target {};
    if (path.empty() || ::stat(path.c_str(), &target) != 0) return std::string();
    for (const std::string& file : files) {
        struct stat other {};
        // Device and inode together name a file; an inode number alone can recur on another file
        // system.
        if (!file.empty() && ::stat(file.c_str(), &other) == 0 && other.st_dev == target.st_dev &&
            other.st_ino == target.st_ino)
            return file;
    }
    return std::string();
}

std::string AdministratorsFileAt(const std::string& path) {
    return SameFileAmong(path, LocateDefaultIniFiles(kSettingsFileName));
}
