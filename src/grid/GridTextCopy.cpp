#include "grid/GridTextCopy.h"

#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/HugePages.h"

namespace {

// Appends a row's cells of display columns 1 to colCount - 1, separated by tabs.
void AppendCopiedRow(const GridRowTexts::Row& row, int colCount, std::string& out) {
    row.AppendCells(colCount, '\t', false, out);
}

}  // namespace

std::string GridTextCopy::AllCells(int colCount, int rowCount, const GridRowTexts& rows) {
    return AllCells(colCount, rowCount, rows, {});
}

std::string GridTextCopy::AllCells(int colCount, int rowCount, const GridRowTexts& rows,
                                   const RowSteps::GoOn& goOn) {
    std::string all;
    all.reserve(AllCellsCapacity(colCount, rowCount, rows));
    AdviseHugePages(all.data(), all.capacity());
    RowSteps::Run(
        0, rowCount - 1,
        [&](int first, int last) {
            if (first > 0) all += '\n';
            rows.AppendLines(first, last, colCount, '\t', false, '\n', false, all);
        },
        goOn);
    return all;
}

std::string GridTextCopy::AllCells(int colCount, int rowCount, const CellText& text) {
    return AllCells(colCount, rowCount, GridRowTexts(text));
}

std::size_t GridTextCopy::AllCellsCapacity(int colCount, int rowCount, const GridRowTexts& rows) {
    if (rowCount <= 0 || colCount <= 1) return 0;
    // The title row, and for every data row the mean of a few data rows spread over the grid, with
    // an eighth to spare: a guess, but one that the rows of a grid rarely outgrow. The longest
    // samples stay out of the mean: one long cell in a sampled row would otherwise have every row
    // reserved at its length. What is reserved and never written costs no memory, yet it must be
    // granted, and a few gigabytes may not be.
    std::string line;
    const auto length = [&](int number) {
        line.clear();
        rows.ForEach(number, number, colCount,
                     [&](const GridRowTexts::Row& row) { AppendCopiedRow(row, colCount, line); });
        return line.size() + 1;  // and the line feed
    };
    const std::size_t dataRows = static_cast<std::size_t>(rowCount - 1);
    const std::size_t samples = std::min<std::size_t>(dataRows, kCapacitySamples);
    std::vector<std::size_t> lengths(samples);
    for (std::size_t i = 0; i < samples; ++i)
        lengths[i] = length(static_cast<int>(1 + i * dataRows / samples));
    std::sort(lengths.begin(), lengths.end());
    const std::size_t kept = samples - samples / 8;
    std::size_t mean = 0;
    if (kept > 0)
        mean = (std::accumulate(lengths.begin(), lengths.begin() + kept, std::size_t(0)) + kept - 1) / kept;
    return length(0) + dataRows * (mean + mean / 8);
}

std::size_t GridTextCopy::AllCellsCapacity(int colCount, int rowCount, const CellText& text) {
    return AllCellsCapacity(colCount, rowCount, GridRowTexts(text));
}

std::string GridTextCopy::Row(int colCount, int row, const GridRowTexts& rows) {
    std::string line;
    rows.ForEach(row, row, colCount, [&](const GridRowTexts::Row& r) { AppendCopiedRow(r, colCount, line); });
    return line;
}

std::string GridTextCopy::Row(int colCount, int row, const CellText& text) {
    return Row(colCount, row, GridRowTexts(text));
}

std::string GridTextCopy::DistinctValues(int col, int rowCount, const GridRowTexts& rows,
                                         const RowSteps::GoOn& goOn) {
    // Distinct texts first (a column usually holds far fewer than its rows), then their order.
    std::unordered_set<std::string> distinct;
    std::string text;
    const auto collect = [&](const GridRowTexts::Row& row) {
        text.clear();
        row.Append(col, text);
        if (!distinct.contains(text)) distinct.insert(text);
    };
    RowSteps::Run(
        1, rowCount - 1, [&](int first, int last) { rows.ForEach(first, last, col + 1, collect); }, goOn);
    std::vector<std::string_view> values(distinct.begin(), distinct.end());
    std::sort(values.begin(), values.end());
    std::string joined;
    for (std::string_view value : values) {
        if (value.data() != values.front().data()) joined += ';';
        joined += value;
    }
    return joined;
}

std::string GridTextCopy::DistinctValues(int col, int rowCount, const CellText& text) {
    return DistinctValues(col, rowCount, GridRowTexts(text));
}
