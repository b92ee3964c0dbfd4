/*
 * Builds the parts of a CSV export as strings in memory: the target directory, the file name and
 * the lines. FileName joins its parts as they come, so it relies on the directory already ending
 * in a separator, which Directory sees to. Line texts come from GridRowTexts; the overloads that
 * take a cell-text function wrap it in one first.
 */
#include "grid/CSVExportFile.h"

#include <filesystem>
#include <system_error>

std::string CSVExportFile::Directory(const std::string& directory, const std::string& fallback) {
    std::error_code error;
    // The error_code overload does not throw: a path that cannot be examined counts as no
    // directory. The fallback is taken unchecked.
    std::string chosen =
        !directory.empty() && std::filesystem::is_directory(directory, error) ? directory : fallback;
    if (chosen.empty() || (chosen.back() != '/' && chosen.back() != '\\')) chosen += '/';
    return chosen;
}

std::string CSVExportFile::FileName(const std::string& directory, const std::string& title,
                                    const std::set<char>& invalid, const std::string& stamp) {
    std::string name = title;
    // Only the title is cleaned: with '/' invalid, "A/B" becomes "A_B", while directory and stamp
    // go in unchanged.
    for (char& c : name)
        if (invalid.count(c) != 0) c = '_';
    return directory + name + "_" + stamp + ".csv";
}

namespace {

void AppendExportedLine(const GridRowTexts::Row& row, int colCount, std::string& buffer) {
    row.AppendCells(colCount, ';', true, buffer);
    buffer += '\n';
}

// The lines of rowCount rows whose title line takes titleBytes: that length for every row, with a
// quarter to spare.
std::size_t LinesFor(std::size_t titleBytes, int rowCount) {
    // Multiplied before dividing, in size_t: a 40-byte title line and 100 rows give 5000 bytes.
    return titleBytes * static_cast<std::size_t>(rowCount) * 5 / 4;
}

}  // namespace

void CSVExportFile::AppendLine(std::string& buffer, int colCount, int row, const CellText& text) {
    GridRowTexts(text).ForEach(row, row, colCount,
                               [&](const GridRowTexts::Row& r) { AppendExportedLine(r, colCount, buffer); });
}

std::size_t CSVExportFile::LinesCapacity(int colCount, int rowCount, const GridRowTexts& rows) {
    if (rowCount <= 0) return 0;
    std::string titles;
    rows.AppendLines(0, 0, colCount, ';', true, '\n', true, titles);
    return LinesFor(titles.size(), rowCount);
}

bool CSVExportFile::AppendLines(std::string& buffer, int colCount, int rowCount, const GridRowTexts& rows,
                                const RowSteps::GoOn& goOn) {
    if (rowCount <= 0) return true;
    // The buffer may already hold text, so the title line is measured from here.
    const std::size_t start = buffer.size();
    rows.AppendLines(0, 0, colCount, ';', true, '\n', true, buffer);
    // The title line's length tells the size of the whole: reserved once, grown geometrically.
    if (rowCount == 1) return true;
    buffer.reserve(start + LinesFor(buffer.size() - start, rowCount));
    // Starts at row 1 because the titles are already in; parts appended before a stop stay in the
    // buffer.
    return RowSteps::Run(
        1, rowCount - 1,
        [&](int first, int last) { rows.AppendLines(first, last, colCount, ';', true, '\n', true, buffer); },
        goOn);
}

void CSVExportFile::AppendLines(std::string& buffer, int colCount, int rowCount, const CellText& text) {
    AppendLines(buffer, colCount, rowCount, GridRowTexts(text));
}

std::string CSVExportFile::Lines(int colCount, int rowCount, const CellText& text) {
    std::string buffer;
    AppendLines(buffer, colCount, rowCount, text);
    return buffer;
}
