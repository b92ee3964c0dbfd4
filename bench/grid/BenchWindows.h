#pragma once
// What the grid benchmarks' windows stand on, each made once per process by its caller: the
// titles of a record class, a shown MDI area for the windows, and a scratch folder for files.
#include <QMdiArea>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>

#include "benchsupport/BenchUiHost.h"
#include "fields/MTitleFormat.h"
#include "grid/TitleManager.h"

// The titles of record class T, named name.
template <class T>
TitleManager BenchTitlesOf(const char* name) {
    MTitleFormat format;
    T::DescribeClass(format);
    return TitleManager(format.GetTitles(), name);
}

// A new MDI area of the given size, shown; it lives as long as the process.
inline QMdiArea* NewShownBenchArea(int width, int height) {
    auto* area = new QMdiArea;
    area->resize(width, height);
    area->show();
    return area;
}

// A new empty folder under the system's temporary one, named from prefix.
inline std::string NewBenchDirectory(const char* prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    return std::string(::mkdtemp(pattern.data()));
}
