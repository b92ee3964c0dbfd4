#pragma once
// What a grid window keeps in its settings section, read as the window loads it: the sort
// criteria, the column options (by name, and the names in the list's order), the hidden columns,
// the filters with their negation and alerts, and the export schedule. Read only, and no Qt: the
// window applies what is read to its view and grid, and writes its section itself.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/KeyData.h"
#include "grid/ColumnOption.h"
#include "store/FilterData.h"
#include "store/SortSelectionData.h"

class BaseIniFile;

class WindowConfig {
public:
    std::vector<SortSelectionData> Sort;
    ColumnOptionMap Columns;
    std::vector<std::string> ColumnNames;
    KeyDataVector Hidden;
    bool Negation = false;
    FilterData Filters;
    KeyDataVector Schedule;

    // The section's settings. findField gives the view's field of a column name (-1 for none), as
    // the filters take it; a saved width out of range becomes defaultWidth.
    static WindowConfig Read(BaseIniFile& file, const std::string& section,
                             const std::function<int(const std::string&)>& findField, int32_t defaultWidth);
};
