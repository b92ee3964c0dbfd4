#pragma once
// Where the program's settings file lives: the file named for the run (the command line's), else
// beside the executable, else in the directory that the current user's registry names, else in
// the user's configuration folder; and where the administrator's settings files that stand beneath
// it are. No state beyond the file of the run and a test override of the executable's directory.
#include <string>
#include <vector>

// With a file named for the run, path becomes that file and the result tells whether it exists.
// Otherwise sets path to the executable's directory followed by fileName and returns true when
// that file exists and the user may write it (IsWritableIniFile); one the user cannot write is the
// administrator's (LocateDefaultIniFiles), and the lookup goes on. Otherwise opens the current user's key
// "\Software\KelpTools\" + applicationName and reads the value registryValueName as a directory: when it
// names one, path becomes that directory, with a '/' added when missing, followed by fileName, and the result
// tells whether that file exists. When neither names a file (no key, no value or an empty one),
// path becomes GetUserIniFile(fileName) and the result tells whether that file exists.
bool LocateIniFile(const std::string& applicationName, const std::string& fileName, std::string& path,
                   const std::string& registryValueName);

// The administrator's settings files, which stand beneath the one LocateIniFile finds (a value read
// from them where that one lacks it; never written), most important first: fileName beside the
// executable when it exists and the user cannot write it, then "korvane/" + fileName in each folder
// of $XDG_CONFIG_DIRS (a colon-separated list, first wins; unset or empty: /etc/xdg; folders that
// are not absolute paths are skipped), each one where a regular file exists, or where something is
// that cannot be read as one (another kind of file, or one the user may not look at), so that it is
// said.
std::vector<std::string> LocateDefaultIniFiles(const std::string& fileName);

// The name of the program's settings file.
inline constexpr char kSettingsFileName[] = "Korvane.ini";

// The first of the administrator's settings files (LocateDefaultIniFiles) that exists but cannot be
// read as settings (no permission, not a regular file, larger than RegularFile::kSettingsBound), and
// the reason; false when every one can be read.
bool FindUnreadableDefaultIniFile(const std::string& fileName, std::string& path, std::string& reason);

// The one of files that path is, the links of both followed, compared by device and inode; empty
// when none is, or when path names nothing.
std::string SameFileAmong(const std::string& path, const std::vector<std::string>& files);
// The administrator's settings file of the program (LocateDefaultIniFiles(kSettingsFileName)) that
// path is (SameFileAmong): a file that no write of the program may reach, through a link or otherwise.
std::string AdministratorsFileAt(const std::string& path);

// Whether an existing settings file may be written by the user: the file and its folder are
// writable, and the file's permissions let someone write it (a file with no write permission at
// all is read-only, also for root).
bool IsWritableIniFile(const std::string& path);

// The settings file in the user's configuration folder: fileName in UserFolders::Config()
// ($XDG_CONFIG_HOME/korvane/, else ~/.config/korvane/); empty without a home.
std::string GetUserIniFile(const std::string& fileName);

// Names the settings file of this run (the command line's --config); an empty text goes back to
// the lookup.
void SetIniFileForRun(const std::string& path);
const std::string& GetIniFileForRun();

// The directory of the running executable, ending in '/'.
std::string GetExecutableDirectory();
// Test hook: makes GetExecutableDirectory return directory (which ends in '/'); an empty text
// restores the real one.
void SetExecutableDirectory(const std::string& directory);
