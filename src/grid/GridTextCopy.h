#pragma once
// The texts that the grid window's clipboard tools copy, built from the grid's row texts (the
// window's, GridRowTexts) or from a cell-text function: display columns 1 to the last, never the
// row-number column. Plain functions of their inputs; the text of all cells is reserved once from a
// sample of its rows, so a million rows cost one pass over the rows and no copy of the text as it
// grows.
#include <cstddef>
#include <functional>
#include <string>

#include "grid/GridRowTexts.h"
#include "grid/RowSteps.h"

class GridTextCopy {
public:
    using CellText = GridRowTexts::CellText;

    // Every grid row from 0 (the title row) to rowCount - 1: cells separated by tabs, rows by
    // line feeds, nothing after the last cell or row.
    static std::string AllCells(int colCount, int rowCount, const GridRowTexts& rows);
    // The same a part of the rows at a time (RowSteps), goOn asked between two parts; what it
    // gives when goOn stopped it is a part of the text.
    static std::string AllCells(int colCount, int rowCount, const GridRowTexts& rows,
                                const RowSteps::GoOn& goOn);
    static std::string AllCells(int colCount, int rowCount, const CellText& text);
    // What AllCells reserves, once, before it writes: the title row's length and, for every data
    // row, the mean length of up to kCapacitySamples rows spread over the grid, with an eighth to
    // spare. The longest eighth of the samples is left out of the mean, so that a few long rows
    // cannot make the reservation many times the text; a text that outgrows it grows as any
    // string does.
    static std::size_t AllCellsCapacity(int colCount, int rowCount, const GridRowTexts& rows);
    static std::size_t AllCellsCapacity(int colCount, int rowCount, const CellText& text);
    static constexpr std::size_t kCapacitySamples = 64;
    // One grid row's cells separated by tabs.
    static std::string Row(int colCount, int row, const GridRowTexts& rows);
    static std::string Row(int colCount, int row, const CellText& text);
    // The distinct texts of a column's data rows 1 to rowCount - 1, in byte order, joined by ";".
    static std::string DistinctValues(int col, int rowCount, const GridRowTexts& rows,
                                      const RowSteps::GoOn& goOn = {});
    static std::string DistinctValues(int col, int rowCount, const CellText& text);
};
