#pragma once
// A path is the file system's bytes (UTF-8 on Linux): as the file dialog gives it, in the settings
// and in workspace files, to the open call. A message or a log line that names a file shows it as
// a text of the system, in Windows-1252: the letters of a UTF-8 name ('?' for one the code page
// lacks); a name that is not UTF-8 (earlier runs wrote Windows-1252 names) as its bytes, which are
// its letters. The file dialog's side (PathToQt in toolkit/QtText.h) reads names by the same rule.
#include <string>
#include <string_view>

std::string PathText(std::string_view path);
// PathText of a path, or "(none)" for the empty path (where the user's folders are unknown).
std::string PathTextOrNone(std::string_view path);
