/*
 * Connects the grid's mouse events and the two find dialogs to the window, and searches cells,
 * column titles and field values. An action opens a dialog and marks the search as new; each Find
 * from the dialog then moves the selection to the next match in the chosen direction, without
 * wrapping round at the end. The row search keeps its text, options and last row in members
 * between calls, and walks the column in parts so that it can be cancelled. ConnectMouseAndSearch
 * has to be matched by DisconnectMouseAndSearch while the window's members still exist.
 */
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "core/Win1252Case.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/GridStep.h"
#include "grid/RowSteps.h"
#include "grid/TBaseGridForm.h"
#include "grid/WidestText.h"
#include "store/InterfaceView.h"
#include "toolkit/Action.h"
#include "toolkit/FindDialog.h"
#include "toolkit/UiHost.h"

namespace {

// Equal texts (whole word) or the cell holding the wanted text, in upper case unless the case
// must match. No copies: the upper case is taken a byte at a time through the table.
bool TextMatches(std::string_view cell, std::string_view wanted, bool matchCase, bool wholeWord) {
    if (wholeWord && cell.size() != wanted.size()) return false;
    if (matchCase) return wholeWord ? cell == wanted : cell.find(wanted) != std::string_view::npos;
    const auto same = [](char a, char b) { return win1252::ToUpper(a) == win1252::ToUpper(b); };
    // This form of std::equal is given no end for the wanted text; the size check above is what
    // keeps it from reading past it.
    if (wholeWord) return std::equal(cell.begin(), cell.end(), wanted.begin(), same);
    return std::search(cell.begin(), cell.end(), wanted.begin(), wanted.end(), same) != cell.end();
}

// Works byte by byte through the Windows-1252 table, so the length never changes; a multi-byte
// encoding would not survive it.
std::string LowerCase(std::string text) {
    for (char& c : text) c = win1252::ToLower(c);
    return text;
}

}  // namespace

// ---- Selection, mouse and search.

bool TBaseGridForm::MatchCellText(int row, int col) {
    // The limits are the grid's, not the view's, and row 0 is allowed, so a title can match here
    // too.
    if (!view_ || row < 0 || row >= grid_->RowCount() || col < 0 || col >= grid_->ColCount()) return false;
    unsigned length = 0;
    const char* text = view_->GetCellText(col, static_cast<unsigned>(row), &length);
    return TextMatches(std::string_view(text, length), findText_, matchCase_, wholeWord_);
}

// The handlers capture this window, so none of them may be called once it is being taken down.
void TBaseGridForm::ConnectMouseAndSearch() {
    grid_->onMouseDown = [this](int button, int shift, int x, int y) {
        BusinessObjectGridMouseDown(button, shift, x, y);
    };
    grid_->onMouseMove = [this](int shift, int x, int y) { BusinessObjectGridMouseMove(shift, x, y); };
    grid_->onDblClick = [this](int x, int y) { BusinessObjectGridDblClick(x, y); };
    grid_->onMouseWheel = [this](bool down) {
        if (down)
            BusinessObjectGridMouseWheelDown();
        else
            BusinessObjectGridMouseWheelUp();
    };
    grid_->onScrollMessage = [this](uint32_t message) { GridWindowProc(message); };

    findDialog_ = new ::FindDialog(this);
    findDialog_->setObjectName("FindDialog");
    findDialog_->onShow = [this] { FindDialogShow(); };
    findDialog_->onClose = [this] { FindDialogClose(); };
    findDialog_->onFind = [this] { FindDialogFind(); };
    columnFindDialog_ = new ::FindDialog(this);
    columnFindDialog_->setObjectName("ColumnFindDialog");
    columnFindDialog_->onShow = [this] { ColumnFindDialogShow(); };
    columnFindDialog_->onClose = [this] { ColumnFindDialogClose(); };
    columnFindDialog_->onFind = [this] { ColumnFindDialogFind(); };

    EditRowAction->onExecute = [this](Action&) { EditRowActionExecute(); };
    SearchAction->onExecute = [this](Action&) { SearchActionExecute(); };
    SearchColumnAction->onExecute = [this](Action&) { SearchColumnActionExecute(); };
    ImportAction->onExecute = [this](Action&) { ImportActionExecute(); };
    DumpDataAction->onExecute = [this](Action&) { DumpDataActionExecute(); };
}

void TBaseGridForm::DisconnectMouseAndSearch() {
    grid_->onMouseDown = nullptr;
    grid_->onMouseMove = nullptr;
    grid_->onDblClick = nullptr;
    grid_->onMouseWheel = nullptr;
    grid_->onScrollMessage = nullptr;
    // The dialogs go before the window's members: hiding them on their way reports a close.
    for (::FindDialog** dialog : {&findDialog_, &columnFindDialog_}) {
        (*dialog)->onShow = nullptr;
        (*dialog)->onClose = nullptr;
        (*dialog)->onFind = nullptr;
        // Deleting a child object removes it from its Qt parent, so the window does not delete it
        // a second time.
        delete *dialog;
        *dialog = nullptr;
    }
}

void TBaseGridForm::BusinessObjectGridMouseDown(int button, int shift, int x, int y) {
    QMdiArea* area = SubWindow()->mdiArea();
    // There is no area when the window stands outside an MDI area, and then nothing has to be
    // raised.
    if (area && area->activeSubWindow() != SubWindow()) BringToFront();
    if (HasData() && button == BusinessObjectGrid::kRightButton) {
        int col = 0;
        int row = 0;
        grid_->MouseToCell(x, y, col, row);
        // Only a data cell: the popup menu then acts on the clicked cell.
        if (col > 0 && row > 0) grid_->SelectCell(col, row);
    }
    // Called last, so that an override finds the window in front and the clicked cell already
    // selected.
    GridMouseDown(button, shift, x, y);
}

// Scrolling brings the window to the front just as a click does; other messages are ignored.
void TBaseGridForm::GridWindowProc(uint32_t message) {
    if (message != BusinessObjectGrid::kHScroll && message != BusinessObjectGrid::kVScroll) return;
    QMdiArea* area = SubWindow()->mdiArea();
    if (area && area->activeSubWindow() != SubWindow()) BringToFront();
}

void TBaseGridForm::BusinessObjectGridMouseWheelDown() {
    grid_->ScrollLine(true);
}

void TBaseGridForm::BusinessObjectGridMouseWheelUp() {
    grid_->ScrollLine(false);
}

void TBaseGridForm::BusinessObjectGridMouseMove(int, int x, int y) {
    int col = 0;
    int row = 0;
    grid_->MouseToCell(x, y, col, row);
    // Over the row header column or outside the rows the hint is cleared. Over a title it is the
    // title alone; over a cell holding 12.5 under the title Price it reads "|Price [12.5]".
    if (col < 1 || row == -1)
        grid_->SetHint({});
    else if (row == 0)
        grid_->SetHint(GetCellText(col, 0));
    else
        grid_->SetHint("|" + GetCellText(col, 0) + " [" + GetCellText(col, row) + "]");
}

void TBaseGridForm::BusinessObjectGridDblClick(int x, int y) {
    int col = 0;
    int row = 0;
    grid_->MouseToCell(x, y, col, row);
    // Row -1 means the pointer is on no row. A data row is edited, while a double click on the
    // title row fits the column's width.
    if (row == -1) return;
    if (row > 0) {
        EditRowAction->Execute();
        return;
    }
    FitColumnWidth(col);
}

// Every row is measured, the title row included, so the title stays readable above short values.
// One string is reused for all rows to save allocations.
void TBaseGridForm::FitColumnWidth(int col) {
    if (col < 0) return;
    WidestText widest(grid_->GridFont(), "   ");
    std::string text;
    RowTexts().ForEach(0, grid_->RowCount() - 1, col + 1, [&](const GridRowTexts::Row& row) {
        text.clear();
        row.Append(col, text);
        widest.Add(text);
    });
    grid_->SetColWidth(col, widest.Width());
}

void TBaseGridForm::EditRowActionExecute() {
    // Grid row 1 is data row 0, hence the step down by one.
    EditRow(grid_->Row() - 1);
    grid_->Invalidate();
}

// The dialog's present text and options become the starting point, against which FindDialogFind
// notices changes.
void TBaseGridForm::SearchActionExecute() {
    newSearch_ = true;
    found_ = false;
    startRow_ = grid_->Row();
    searchRow_ = startRow_;
    findText_ = findDialog_->FindText();
    matchCase_ = findDialog_->MatchCase();
    wholeWord_ = findDialog_->WholeWord();
    findDialog_->Execute();
}

void TBaseGridForm::FindDialogFind() {
    if (!view_) return;
    const bool down = findDialog_->Down();
    int start = 0;
    if (newSearch_) {
        // The first Find tests the selected row itself; later ones begin beside it. After a match
        // in row 5, the next search starts at row 6 going down or row 4 going up.
        start = startRow_;
        newSearch_ = false;
    } else {
        // The user may have selected another row between two searches; the search then goes on
        // from there.
        if (grid_->Row() != searchRow_) searchRow_ = grid_->Row();
        start = down ? searchRow_ + 1 : searchRow_ - 1;
    }
    const std::string text = findDialog_->FindText();
    const bool matchCase = findDialog_->MatchCase();
    const bool wholeWord = findDialog_->WholeWord();
    if (text != findText_ || matchCase != matchCase_ || wholeWord != wholeWord_) {
        found_ = false;
        findText_ = text;
        matchCase_ = matchCase;
        wholeWord_ = wholeWord;
    }
    const int col = grid_->Col();
    const int rows = grid_->RowCount();
    // The rows MatchCellText would test, the view walking the column itself: down from the start to
    // the last row; up from the start to row 1, the title row never.
    const int first = down ? std::max(start, 0) : std::min(start, rows - 1);
    const int last = down ? rows - 1 : 1;
    int row = -1;
    // The range is empty when the search starts past its end, for example going down from the last
    // row. Then row stays -1 and the not-found box appears.
    if (col >= 0 && col < grid_->ColCount() && (down ? first <= last : first >= last)) {
        // A part of the rows at a time: between two parts the progress shows and takes Cancel,
        // which leaves the selection where it was.
        GridStep step(*this, "Searching", "rows", std::abs(last - first) + 1);
        const auto match = [this](std::string_view text) {
            return TextMatches(text, findText_, matchCase_, wholeWord_);
        };
        const int direction = down ? 1 : -1;
        // Each part ends at to, and the loop's own step moves past it, so no row is tested twice.
        // If kRows were 100, a search down from row 1 would take rows 1 to 100, then 101 to 200.
        for (int from = first;; from += direction) {
            const int to = down ? std::min(last, from + RowSteps::kRows - 1)
                                : std::max(last, from - RowSteps::kRows + 1);
            row = view_->FindCellText(col, static_cast<unsigned>(from), static_cast<unsigned>(to), match);
            if (row >= 0 || to == last) break;
            // Returns without touching a member or showing a box, as a cancelled search is not a
            // failed one.
            if (!step.GoOn(std::abs(to - first) + 1)) return;
            from = to;
        }
    }
    // Row 0 is the title row, so a match there is not selected.
    if (row > 0 && row < rows) {
        grid_->SetRow(row);
        found_ = true;
        searchRow_ = row;
        return;
    }
    // The title row's cell supplies the column's name for the box's caption.
    unsigned length = 0;
    const char* name = view_->GetCellText(col, 0, &length);
    Ui().MessageBox(findDialog_, findText_ + " - not found.", "Search " + std::string(name, length),
                    BoxIcon::Information, BoxButtons::Ok);
}

void TBaseGridForm::SearchColumnActionExecute() {
    columnSearchStart_ = true;
    columnFindDialog_->Execute();
}

void TBaseGridForm::ColumnFindDialogFind() {
    const bool matchCase = columnFindDialog_->MatchCase();
    const bool wholeWord = columnFindDialog_->WholeWord();
    std::string text = columnFindDialog_->FindText();
    if (!matchCase) text = LowerCase(std::move(text));
    const int step = columnFindDialog_->Down() ? 1 : -1;
    // As with rows, the first Find tests the current column and later ones its neighbour: from
    // column 3 going up, column 2 comes next.
    int col = columnSearchStart_ ? grid_->Col() : grid_->Col() + step;
    columnSearchStart_ = false;
    // Column 0 holds the row headers, so the walk stops before it.
    for (; col > 0 && col < grid_->ColCount(); col += step) {
        std::string title = GetCellText(col, 0);
        if (!matchCase) title = LowerCase(std::move(title));
        if (wholeWord ? title == text : title.find(text) != std::string::npos) {
            grid_->SetCol(col);
            return;
        }
    }
    Ui().MessageBox(columnFindDialog_, "Column " + text + " not found", "Search Column", BoxIcon::Information,
                    BoxButtons::Ok);
}

// Selects the row whose cell equals the value exactly, case included. An unknown field or one
// outside the grid's columns ends the call without a message.
void TBaseGridForm::GotoRow(const std::string& fieldName, const std::string& value) {
    if (!view_) return;
    const int col = view_->FindColumn(fieldName);
    if (col < 1 || col >= grid_->ColCount()) return;
    // Data rows only: the title row holds the field's name, not a value. The view walks them.
    const int rows = grid_->RowCount();
    // With the title row alone the range would run from 1 to 0, so the view is not asked.
    const int row = rows > 1 ? view_->FindCellText(col, 1, static_cast<unsigned>(rows - 1),
                                                   [&value](std::string_view text) { return text == value; })
                             : -1;
    if (row > 0) {
        grid_->SetRow(row);
        return;
    }
    Ui().MessageBox(this, "Selected item is not visible in grid. Remove filters and try again.", "Goto error",
                    BoxIcon::Information, BoxButtons::Ok);
}
