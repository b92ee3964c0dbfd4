#pragma once
// What an open or save file dialog is asked for. The filter is "Description|*.EXT" pairs joined
// by '|', several patterns of one description joined by ';'.
#include <string>
#include <vector>

struct FileDialogSpec {
    std::string title;
    std::string filter;
    std::string defaultExt;  // without the dot; added to a name typed without extension
    // Paths, in the file system's bytes as the chosen path is (see QtText.h). The dialog is given
    // only a path that it would give back as the same bytes: a proposed name that would not is
    // not proposed (the dialog opens in its folder), and a folder that would not gives way to the
    // nearest folder above it that would.
    std::string initialDir;
    std::string fileName;  // proposed name
    bool mustExist = false;
    bool overwritePrompt = false;
    bool pathMustExist = false;

    // The filter as Qt's name filters, "Description (*.EXT *.ext)": each pattern is offered in its
    // own, lower and upper case. A description that ends with its own patterns in brackets, in any
    // case ("Workspace files (*.wrk)" for *.WRK), is shown once, as it stands: the file dialog's
    // list matches a name filter's patterns in any case.
    std::vector<std::string> NameFilters() const;
    // True when the path's file name matches a pattern of the filter in any case (or no filter).
    bool Matches(const std::string& path) const;
};
