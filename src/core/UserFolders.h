#pragma once
// The program's folders in the user's home, as the desktop's base-directory rules place them:
// settings under $XDG_CONFIG_HOME (~/.config), data such as workspaces and import logs under
// $XDG_DATA_HOME (~/.local/share), the log under $XDG_STATE_HOME (~/.local/state), each in a
// folder "korvane". A variable that is unset, empty or not an absolute path counts as unset.
// Static functions only; they read the environment at each call.
#include <string>

class UserFolders {
public:
    // The folders, each ending in '/'; empty when neither the variable nor HOME is set.
    static std::string Config();
    // The user's configuration folder itself, $XDG_CONFIG_HOME/ (~/.config/), where the registry
    // stand-in lives beside the program's folder.
    static std::string ConfigHome();
    static std::string Data();
    static std::string State();
    // The working directory when the settings name none: "work/" in Data().
    static std::string DefaultWorkingDirectory();
    // The settings' working directory when it is not empty, else DefaultWorkingDirectory(), which
    // is made when missing (a failure leaves it missing, for its users to report).
    static std::string WorkingDirectory(const std::string& configured);

    // Makes the directory and each missing one above it, mode 0700 (less the umask); an existing
    // one is left as it is. True when the path is a directory afterwards; false with the reason in
    // error otherwise.
    static bool Make(const std::string& directory, std::string& error);
};
