/*
 * Turns filters into list entries and back, and turns saved column options into a column order. On
 * saving, AddFilterEntries spreads what FilterToEntries makes of each filter over three lists; on
 * loading, ReadFilters joins those lists again by column name. The two sides must agree on the
 * condition codes, the flag entries and their order, so a change to one needs the matching change
 * in the other. ReadColumnOptions prepares the map and name list that ColumnOrder later combines
 * with the view's current titles. The class keeps no state of its own.
 */
#include "grid/WindowConfigText.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "grid/DecimalText.h"
#include "store/ParseRangeBound.h"

std::string WindowConfigText::Entry(const std::string& name, const std::string& value) {
    return name + kOpener + value + kCloser + kEntryEnd;
}

// One pair of quotes goes, so a doubly quoted text keeps its inner pair. The size check leaves a
// lone quote character alone, which would otherwise count as both the first and the last.
std::string WindowConfigText::Unquoted(std::string text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

WindowConfigText::FilterEntries WindowConfigText::FilterToEntries(const ColumnFilter& filter) {
    FilterEntries entries;
    const std::string& name = filter.ColumnName;
    switch (filter.Condition) {
        case 2:
            // The flag comes before the column name because ReadFilters, on reaching the name,
            // must already know that it is not a list value.
            if (filter.CompareColumn) {
                entries.Operands = Entry(name, "@") + Entry(name, filter.CompareColumnName);
            } else {
                // With one entry per value, a long list can be divided between chunks; loading
                // appends them one by one.
                for (const std::string& value : filter.Values)
                    entries.ListValues.push_back(Entry(name, value));
            }
            break;
        case 5:
            // The compare flag goes first, as loading reads it.
            if (filter.CompareColumn) entries.Operands = Entry(name, "@");
            // Angle brackets mark an included bound and braces an excluded one. For column Price,
            // a minimum of 10 included and a maximum of 20 excluded give Price(<10>{20});
            entries.Operands += Entry(
                name, (filter.MinIncluded ? "<" + filter.MinValue + ">" : "{" + filter.MinValue + "}") +
                          (filter.MaxIncluded ? "<" + filter.MaxValue + ">" : "{" + filter.MaxValue + "}"));
            break;
        default:
            // The compare flag is written in place of the match-empty flag, never beside it.
            if (filter.CompareColumn)
                entries.Operands = Entry(name, "@");
            else if (filter.MatchEmpty)
                entries.Operands = Entry(name, "+");
            // This entry is written even when the value is empty, giving name(); after a possible
            // flag entry.
            entries.Operands += Entry(name, filter.CompareColumn ? filter.CompareColumnName : filter.Value);
            break;
    }
    entries.Delta = Entry(name, filter.UseDeltaTime ? "1" : "0");
    // A negated condition 5 is written as "!5", which ReadFilters takes apart again.
    std::string condition = filter.Negation ? "!" : "";
    condition += std::to_string(filter.Condition);
    entries.Condition = Entry(name, condition);
    return entries;
}

void WindowConfigText::AddFilterEntries(const FilterData& filters, ChunkedKeyList& values,
                                        ChunkedKeyList& conditions, ChunkedKeyList& deltas) {
    for (const ColumnFilter& filter : filters) {
        const FilterEntries entries = FilterToEntries(filter);
        for (const std::string& value : entries.ListValues) values.Add(value);
        deltas.Add(entries.Delta);
        conditions.Add(entries.Condition);
        // Empty for a list condition that is not compared with a column, since its values were
        // added above.
        if (!entries.Operands.empty()) values.Add(entries.Operands);
    }
}

// Works in passes that depend on each other: conditions create the filters, values and delta flags
// fill them, and then the field indexes are looked up. Values or flags whose column has no filter
// by then are ignored.
void WindowConfigText::ReadFilters(const Key1ValueDataVector& conditions, const Key1ValueDataVector& values,
                                   const Key1ValueDataVector& deltas,
                                   const std::function<int(const std::string&)>& findField,
                                   FilterData& filters) {
    // The iterator is looked up anew for each entry, since push_back below may invalidate earlier
    // ones.
    const auto named = [&](const std::string& name) {
        return std::find_if(filters.begin(), filters.end(),
                            [&](const ColumnFilter& f) { return f.ColumnName == name; });
    };
    for (const Key1ValueData& entry : conditions) {
        ColumnFilter filter;
        filter.ColumnName = entry.Key;
        std::string code = entry.Value;
        if (code.find('!') != std::string::npos) {
            filter.Negation = true;
            code.erase(0, 1);
        }
        if (!ParseDecimalText(code, filter.Condition)) continue;
        const auto existing = named(filter.ColumnName);
        // The replacement keeps the earlier filter's place in the list but none of its contents.
        // Its column needs no new check by findField, as the name is already among the filters.
        if (existing != filters.end())
            *existing = std::move(filter);
        else if (findField(filter.ColumnName) != -1)
            filters.push_back(std::move(filter));
    }
    for (const Key1ValueData& entry : values) {
        const auto found = named(entry.Key);
        if (found == filters.end()) continue;
        ColumnFilter& filter = *found;
        // The flag entry is used up here; the column name, where the condition takes one, arrives
        // in a later entry for the same column.
        if (entry.Value == "@") {
            filter.CompareColumn = true;
            continue;
        }
        switch (filter.Condition) {
            case 0:
            case 1:
            case 3:
            case 4:
            case 6:
            case 7:
                // "+" is a flag for condition 6 alone; under the other codes of this group it is
                // stored as an ordinary value or column name.
                if (filter.Condition == 6 && entry.Value == "+")
                    filter.MatchEmpty = true;
                else if (filter.CompareColumn)
                    filter.CompareColumnName = entry.Value;
                else
                    filter.Value = entry.Value;
                break;
            case 2:
                if (filter.CompareColumn)
                    filter.CompareColumnName = entry.Value;
                else
                    filter.Values.push_back(entry.Value);
                break;
            case 5: {
                std::string text = entry.Value, low, high;
                bool lowIncluded = false, highIncluded = false;
                // Both calls work on the same text, the second going on after the first bound. The
                // filter is changed when both succeed, so a half-readable range leaves its bounds
                // at their defaults.
                if (ParseRangeBound(text, lowIncluded, low) && ParseRangeBound(text, highIncluded, high)) {
                    filter.MinValue = low;
                    filter.MinIncluded = lowIncluded;
                    filter.MaxValue = high;
                    filter.MaxIncluded = highIncluded;
                }
                break;
            }
            default:
                break;
        }
    }
    for (const Key1ValueData& entry : deltas) {
        for (ColumnFilter& filter : filters) {
            if (filter.ColumnName == entry.Key) filter.UseDeltaTime = entry.Value == "1";
        }
    }
    // Runs after all values are in, because the compare column's name is not known before. The
    // list values are sorted as text, so "10" comes before "9".
    for (ColumnFilter& filter : filters) {
        filter.Column = findField(filter.ColumnName);
        if (filter.CompareColumn) filter.CompareColumnIndex = findField(filter.CompareColumnName);
        if (filter.Condition == 2) std::sort(filter.Values.begin(), filter.Values.end());
    }
    // Compared with a column the view does not have (a later version's), a filter would hide every
    // row: it goes, as one on a missing column does.
    std::erase_if(filters, [](const ColumnFilter& filter) {
        // The check for an empty name spares a compared range filter (condition 5), whose entries
        // hold the flag and the bounds but no column name, so its index stays negative.
        return filter.CompareColumn && !filter.CompareColumnName.empty() && filter.CompareColumnIndex < 0;
    });
}

void WindowConfigText::ReadColumnOptions(const Key2ValueDataVector& entries, int32_t defaultWidth,
                                         ColumnOptionMap& saved, std::vector<std::string>& names) {
    for (const Key2ValueData& entry : entries) {
        // An edited entry whose numbers are not whole numbers is passed over.
        ColumnOption option;
        if (!ParseDecimalText(entry.Value, option.Position) ||
            !ParseDecimalText(entry.SecondValue, option.Width))
            continue;
        // An edited width out of the sane range loads as the grid's default, which is saved back.
        constexpr int32_t kMaxColumnWidth = 4096;
        if (option.Width < 0 || option.Width > kMaxColumnWidth) option.Width = defaultWidth;
        // For a repeated name the last entry wins in the map, while names receives it each time;
        // ColumnOrder copes with the repeats.
        saved[entry.Key] = option;
        names.push_back(entry.Key);
    }
}

// With titles A, B, C, saved positions A 3, B 2 and a vanished X 1, the stale position 1 moves A
// to 2 and B to 1, and C has no place. With columnCount 4 the result is 0, 2, 1, 3.
std::vector<int32_t> WindowConfigText::ColumnOrder(const std::vector<std::string>& titles,
                                                   const ColumnOptionMap& saved,
                                                   const std::vector<std::string>& savedNames,
                                                   int columnCount) {
    const int fields = static_cast<int>(titles.size());
    std::map<std::string, int32_t> current;
    // Position 0 stands for no place, so a title without a saved option ends up among the
    // unplaced.
    for (const std::string& name : titles) current.emplace(name, 0);
    // Positions held by saved columns that the view no longer has; a position below 1 held none.
    std::vector<int32_t> stale;
    // A vanished column listed twice must close its gap once, or the later columns would shift too
    // far.
    std::set<std::string> staleNames;
    for (const std::string& name : savedNames) {
        const auto option = saved.find(name);
        if (option == saved.end()) continue;
        const auto field = current.find(name);
        if (field != current.end())
            field->second = option->second.Position;
        else if (staleNames.insert(name).second && option->second.Position >= 1)
            stale.push_back(option->second.Position);
    }
    // The placed columns close the gaps of the stale ones; then they take the places 1, 2, ... in
    // ascending order of position, ties in field order (an edited file may repeat a position or
    // skip one), and the columns without a place follow in field order.
    std::vector<std::pair<int64_t, int>> placed;
    std::vector<int> unplaced;
    for (int j = 0; j < fields; ++j) {
        int64_t position = current[titles[static_cast<std::size_t>(j)]];
        if (position >= 1) {
            position -= std::count_if(stale.begin(), stale.end(), [&](int32_t p) { return p <= position; });
        }
        // Tested again because the subtraction can reach 0: a column at 1 that shares its position
        // with a stale one becomes unplaced.
        if (position >= 1)
            placed.emplace_back(position, j);
        else
            unplaced.push_back(j);
    }
    // The pairs were added in field order, so a stable sort on the position alone keeps ties in
    // that order.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int32_t> order(static_cast<std::size_t>(columnCount), 0);
    std::size_t next = 1;
    // Counting starts at 1 to leave entry 0 unused. Fields beyond columnCount are dropped, and
    // entries with no field left for them stay 0.
    const auto place = [&](int field) {
        if (next < order.size()) order[next++] = field + 1;
    };
    for (const auto& [position, field] : placed) place(field);
    for (int field : unplaced) place(field);
    return order;
}
