#include "core/IniFileLocation.h"

#include <filesystem>
#include <system_error>

#include "core/RegistryReader.h"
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
    if (FileExists(path)) return true;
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
