#pragma once
// Where the file dialogs of one run of the program open: the first in the home directory (the
// settings' working directory) when that directory exists, else in the current directory; each
// later one in the directory of the file last chosen in any of them (while that directory still
// exists). A dialog cancelled leaves the place as it was. The file dialogs of UiHost follow the
// installed place; without one they open in the current directory and remember nothing.
//
// The program's main window holds the place of its run. A place installs itself for its
// lifetime and puts back the one installed before it. Plain C++; GUI thread only.
#include <string>

class FileDialogPlace {
public:
    explicit FileDialogPlace(std::string home);
    ~FileDialogPlace();
    FileDialogPlace(const FileDialogPlace&) = delete;
    FileDialogPlace& operator=(const FileDialogPlace&) = delete;

    // The directory the next file dialog opens in.
    std::string StartDirectory() const;
    // The user chose a file: later dialogs open in its directory.
    void Chosen(const std::string& path);

    // The installed place, or null.
    static FileDialogPlace* Installed();

private:
    std::string home_;
    std::string last_;  // directory of the file last chosen; empty before the first
    FileDialogPlace* previous_;
};
