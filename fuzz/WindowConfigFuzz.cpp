// Feeds arbitrary bytes to a grid window's loading of its settings section as the program meets
// them: the bytes are the lines of one window's section of a workspace file (hand-edited, or
// written by another version), read by the window's own reading of its section (the sort, the
// column options, the hidden columns, the filter lists and keys, the export schedule), into the
// settings of a positions view over a few fixed rows; the filters and the
// sort are then applied to those rows as the view does. Checks that the column order the saved
// options give is one the view takes (every column once, the row-number column first) and is
// loaded again as it is from what a save of it writes, that the displayed rows are rows of the
// view in the order of the sort read, and that the sort criteria and the filters read, written
// back as the window saves them and read again, are the same criteria and filters, and the filters
// show the same rows.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "FuzzInputFile.h"
#include "core/BaseIniFile.h"
#include "core/Key1ValueData.h"
#include "fields/MInterfaceFormat.h"
#include "grid/ChunkedKeyList.h"
#include "grid/ColumnOption.h"
#include "grid/WindowConfig.h"
#include "grid/WindowConfigText.h"
#include "store/FilterData.h"
#include "store/KB_Position.h"
#include "store/SortSelectionData.h"
#include "store/TInterfaceView.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

constexpr const char* kSection = "Window";
constexpr const char* kEntryEnd = WindowConfigText::kEntryEnd;
constexpr const char* kOpener = WindowConfigText::kOpener;
constexpr const char* kCloser = WindowConfigText::kCloser;
constexpr int32_t kDefaultWidth = 64;

// The fixed rows: each field's text in row 1, 2, 3 ... (blank where a row leaves it empty).
struct FieldTexts {
    const char* field;
    std::vector<const char*> texts;
};
const std::vector<FieldTexts> kRows = {
    {"ReportDate", {"20261201", "20261130", "20261201", "", "20250101"}},
    {"AccountNumber", {"NW-100", "HB-200", "NW-100", "ZZ;9)", ""}},
    {"Group", {"A", "B", "A", "", "C"}},
    {"Instrument", {"XYZ", "ABC", "XYZ", "A;B", ""}},
    {"LongQuantity", {"10", "0", "250", "", "7"}},
    {"ShortQuantity", {"0", "5", "0", "3", ""}},
    {"MasterAccountId", {"M1", "", "M1", "M(2)", "M3"}},
    {"AccountId", {"100", "200", "", "400", "500"}},
    {"SubmissionDate", {"20261201", "20261218", "", "20200229", "20261201"}},
    {"SubmissionTime", {"093000", "235959", "000000", "", "120000"}},
    {"StrikePrice", {"12.5", "0", "", "100", "12.50"}},
    {"ExpirationDate", {"20270115", "", "20261218", "20261231", "20270115"}},
    {"ClassSymbol", {"XYZ", "ABC", "", "XYZ*", "x?z"}},
};

std::vector<KB_Position> MakeRows() {
    KB_Position prototype;
    MInterfaceFormat format;
    prototype.FormatObject(format);
    format.MakeRelative(&prototype);
    const TInterfaceView<KB_Position> view;
    const std::vector<std::string>& titles = view.GetTitleList();
    std::vector<KB_Position> rows(kRows.front().texts.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].Key = BaseKey(1, static_cast<int32_t>(i + 1));
        for (const FieldTexts& field : kRows) {
            for (std::size_t f = 0; f < titles.size(); ++f) {
                if (titles[f] == field.field) format.SetText(&rows[i], static_cast<int>(f), field.texts[i]);
            }
        }
    }
    return rows;
}

// What a window's loading reads from the section of file.
WindowConfig Load(BaseIniFile& file, const InterfaceView& view) {
    return WindowConfig::Read(
        file, kSection, [&](const std::string& name) { return view.FindField(name); }, kDefaultWidth);
}

// The filters written as the window saves them, into a file of their own.
void SaveFilters(const FilterData& filters, BaseIniFile& file) {
    ChunkedKeyList values(file, kSection, "Filter");
    ChunkedKeyList conditions(file, kSection, "FilterCondition");
    ChunkedKeyList deltas(file, kSection, "FilterUseDeltaTime");
    WindowConfigText::AddFilterEntries(filters, values, conditions, deltas);
    values.Save();
    conditions.Save();
    deltas.Save();
}

// What of a filter its saved entries hold, and so what decides the rows it shows.
auto Meaning(const ColumnFilter& f) {
    const bool compare = f.CompareColumn;
    const bool list = f.Condition == 2, range = f.Condition == 5;
    const bool single = !list && !range && f.Condition >= 0 && f.Condition <= 7;
    return std::make_tuple(
        f.ColumnName, f.Column, f.Condition, f.Negation, f.UseDeltaTime, compare,
        compare && !range ? f.CompareColumnName : std::string(), compare ? f.CompareColumnIndex : 0,
        list && !compare ? f.Values : StringVector(), single && !compare ? f.Value : std::string(),
        f.Condition == 6 && !compare && f.MatchEmpty, range ? f.MinValue : std::string(),
        range ? f.MaxValue : std::string(), range && f.MinIncluded, range && f.MaxIncluded);
}

// The filter as a save writes it: a settings value holds no line break, so a carriage return in a
// text (read from the middle of a hand-edited line) is written as a blank.
ColumnFilter Written(ColumnFilter filter) {
    const auto blank = [](std::string& text) { std::replace(text.begin(), text.end(), '\r', ' '); };
    for (std::string* text : {&filter.Value, &filter.MinValue, &filter.MaxValue, &filter.CompareColumnName})
        blank(*text);
    for (std::string& text : filter.Values) blank(text);
    std::sort(filter.Values.begin(), filter.Values.end());
    return filter;
}

// The keys of the displayed rows, in display order.
std::vector<int32_t> Shown(const InterfaceView& view) {
    std::vector<int32_t> keys;
    for (int i = 0; i + 1 < view.GetDisplayedRowCount(); ++i)
        keys.push_back(view.GetDisplayedKey(i).Second.GetValue());
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzInputFile input("workspace.ini");
    static const std::vector<KB_Position> rows = MakeRows();
    const std::string header = std::string("[") + kSection + "]\n";
    std::string text = header;
    text.append(reinterpret_cast<const char*>(data), size);
    input.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    BaseIniFile file(input.Path());

    TInterfaceView<KB_Position> view;
    for (const KB_Position& row : rows) view.UpdateRow(&row);
    WindowConfig loaded = Load(file, view);

    // The column order: a permutation of the screen columns with the row numbers first, which the
    // view takes as it is.
    const std::vector<std::string> titles = view.GetTitleList();
    const std::vector<int32_t> order =
        WindowConfigText::ColumnOrder(titles, loaded.Columns, loaded.ColumnNames, view.GetColumnCount());
    Check(static_cast<int>(order.size()) == view.GetColumnCount());
    std::vector<bool> seen(order.size(), false);
    for (const int32_t column : order) {
        Check(column >= 0 && static_cast<std::size_t>(column) < order.size() && !seen[column]);
        seen[column] = true;
    }
    Check(order.front() == 0);
    view.SetColumnOrder(order.data(), static_cast<int>(order.size()));
    Check(view.ColumnOrder == order);
    for (const auto& [name, option] : loaded.Columns) Check(option.Width >= 0 && option.Width <= 4096);
    // Saved as the window saves it (each field at its screen column) and loaded again, the order
    // stays.
    ColumnOptionMap placed;
    for (std::size_t column = 1; column < order.size(); ++column)
        placed[titles[static_cast<std::size_t>(order[column] - 1)]] = {static_cast<int32_t>(column),
                                                                       kDefaultWidth};
    Check(WindowConfigText::ColumnOrder(titles, placed, titles, view.GetColumnCount()) == order);

    // The filters and the sort on the rows.
    view.GetFilter() = loaded.Filters;
    view.SetFilterNegation(loaded.Negation);
    view.SetSortCriteria(loaded.Sort);
    // The criteria left, on fields of the view, are saved and read back as they are.
    BaseIniFile saved("");
    ChunkedKeyList sort(saved, kSection, "Sort");
    for (const SortSelectionData& criterion : loaded.Sort) {
        Check(view.FindField(criterion.Column) >= 0);
        sort.Add(WindowConfigText::Entry(criterion.Column, criterion.Ascending ? "1" : "0"));
    }
    sort.Save();
    const Key1ValueDataVector sortAgain =
        ChunkedKeyList(saved, kSection, "Sort").ReadKey1ValueList(kEntryEnd, kOpener, kCloser);
    Check(sortAgain.size() == loaded.Sort.size());
    for (std::size_t i = 0; i < sortAgain.size(); ++i)
        Check(sortAgain[i].Key == loaded.Sort[i].Column &&
              (sortAgain[i].Value == "1") == loaded.Sort[i].Ascending);
    view.ApplyFilter();
    view.SortRows();
    const std::vector<int32_t> shown = Shown(view);
    Check(shown.size() <= rows.size());
    MInterfaceFormat format;
    KB_Position prototype;
    prototype.FormatObject(format);
    format.MakeRelative(&prototype);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        Check(shown[i] >= 1 && static_cast<std::size_t>(shown[i]) <= rows.size());
        if (i == 0) continue;
        const KB_Position& before = rows[static_cast<std::size_t>(shown[i - 1] - 1)];
        const KB_Position& after = rows[static_cast<std::size_t>(shown[i] - 1)];
        // Ties stay in key order.
        Check(!format.IsLess(&after, &before, view.SortColumns));
        if (!format.IsLess(&before, &after, view.SortColumns)) Check(shown[i - 1] < shown[i]);
    }

    // Saved and read again, the filters are the same and show the same rows.
    SaveFilters(view.GetFilter(), saved);
    const FilterData again = Load(saved, view).Filters;
    Check(again.size() == view.GetFilter().size());
    bool sameTexts = true;
    bool delta = false;
    for (std::size_t i = 0; i < again.size(); ++i) {
        const ColumnFilter& first = view.GetFilter()[i];
        const ColumnFilter written = Written(first);
        Check(Meaning(again[i]) == Meaning(written));
        sameTexts &= Meaning(written) == Meaning(first);
        delta |= again[i].UseDeltaTime;
    }
    // Offsets from now are read against the clock of each pass: only other filters give one answer.
    if (sameTexts && !delta) {
        view.GetFilter() = again;
        view.ApplyFilter();
        view.SortRows();
        Check(Shown(view) == shown);
    }
    return 0;
}
