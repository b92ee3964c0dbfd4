#include "grid/BaseGridOption.h"

#include "core/BaseIniFile.h"
#include "grid/DecimalText.h"

void BaseGridOption::LoadFromFile(const BaseIniFile& file, const std::string& section) {
    fontManager_.LoadFromFile(file, section);
    gridSelection_ = kSelectByRowNumber;
    ParseDecimalText(file.ReadString(section, "GridSelection", ""), gridSelection_);
    rowHeight_ = file.ReadInteger(section, "RowHeight", kDefaultRowHeight);
    // A height below one pixel would hide every row, and an edited huge one makes a title row
    // taller than any screen: outside the sane range the default applies.
    if (rowHeight_ < 1 || rowHeight_ > kMaxRowHeight) rowHeight_ = kDefaultRowHeight;
    // A text offset outside any cell (a damaged or edited file) would place the cells' texts past
    // the coordinates' range: outside 0 to kMaxCellOffset the default applies.
    const auto offset = [&](const char* key) {
        const int32_t value = file.ReadInteger(section, key, kDefaultCellOffset);
        return value < 0 || value > kMaxCellOffset ? kDefaultCellOffset : value;
    };
    cellLeftOffset_ = offset("CellLeftOffset");
    cellTopOffset_ = offset("CellTopOffset");
}

void BaseGridOption::SaveToFile(BaseIniFile& file, const std::string& section) const {
    file.WriteString(section, "GridSelection", std::to_string(gridSelection_));
    file.WriteInteger(section, "RowHeight", rowHeight_);
    file.WriteInteger(section, "CellLeftOffset", cellLeftOffset_);
    file.WriteInteger(section, "CellTopOffset", cellTopOffset_);
    fontManager_.SaveToFile(file, section);
}
