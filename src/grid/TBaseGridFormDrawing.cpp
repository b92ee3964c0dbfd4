/*
 * Paints the grid's cells and keeps the column layout of grid and view in step.
 * BusinessObjectGridDrawCell handles one cell at a time: title cells are coloured by filters and
 * links, data cells by selection and column colours, and GetCellText then supplies the text. The
 * colour methods pass their result through the members cellBrush_ and cellFont_, so they must run
 * before the cell is filled. While painting_ is set, column names, kinds and colours come from the
 * columnPaint_ cache. Drawing or selecting a row also publishes its values to linked windows.
 */
#include <algorithm>

#include "grid/BusinessObjectGrid.h"
#include "grid/DrawSortDirection.h"
#include "grid/TBaseGridForm.h"
#include "grid/TitleManager.h"
#include "store/FilterData.h"
#include "store/InterfaceView.h"
#include "toolkit/Canvas.h"

namespace {

// The column kind whose cells are drawn against the right edge.
constexpr int kNumberKind = 6;
// Its measured width becomes the width of the row header column, so a header has room for twelve
// digits.
const char* const kRowHeaderSample = "999999999999";

}  // namespace

// ---- Drawing.

std::string TBaseGridForm::ColumnName(int col) const {
    return view_ ? view_->GetColumnName(col) : std::string();
}

bool TBaseGridForm::HasFilterFor(const FilterData& filters, const std::string& name) {
    return std::any_of(filters.begin(), filters.end(),
                       [&](const ColumnFilter& f) { return f.ColumnName == name; });
}

bool TBaseGridForm::CurrentColumnHasFilter() const {
    if (!view_) return false;
    const std::string name = ColumnName(grid_->Col());
    return !name.empty() && HasFilterFor(view_->GetFilter(), name);
}

bool TBaseGridForm::HasData() {
    // Row 0 holds the titles and column 0 the row headers, so a count of 1 in either direction
    // means there is no data.
    return view_ && view_->GetColumnCount() > 1 && view_->GetDisplayedRowCount() > 1;
}

std::string TBaseGridForm::GetCellText(int col, int row) {
    if (!view_) return {};
    unsigned length = 0;
    // Titles are answered before the HasData check, so they still show when the view has no rows.
    if (col > 0 && row == 0) {
        const char* name = view_->GetCellText(col, 0, &length);
        return titles_ ? titles_->GetUserTitle(std::string(name, length)) : std::string();
    }
    if (!HasData()) return {};
    const char* text = view_->GetCellText(col, static_cast<unsigned>(row), &length);
    // Built from pointer and length, so the text does not depend on a terminating zero.
    std::string cell(text, length);
    // The suffix is looked up by the row's number without the title row: grid row 1 asks for 0.
    if (col == 0 && row > 0) cell += GetRowHeaderSuffix(row - 1);
    return cell;
}

// Looks a column up once and answers from the cache afterwards, so a known entry does not notice a
// later change of order or colour. The reference is good only until a call for a higher column,
// which may resize the vector and move its entries.
const TBaseGridForm::ColumnPaint& TBaseGridForm::PaintInfo(int col) {
    static const ColumnPaint kNone;
    if (col < 0) return kNone;
    if (static_cast<int>(columnPaint_.size()) <= col) columnPaint_.resize(static_cast<std::size_t>(col) + 1);
    ColumnPaint& info = columnPaint_[static_cast<std::size_t>(col)];
    if (info.known) return info;
    info.known = true;
    info.name = ColumnName(col);
    // GetColumnIndex counts from 1 with the header at 0, while GetColumnKind takes a field number
    // from 0.
    info.kind = view_ ? view_->GetColumnKind(view_->GetColumnIndex(col) - 1) : 0;
    // The title manager answers the window colours for a column it has no colours for.
    info.background = titles_ ? titles_->GetBackgroundColor(info.name, clWindow) : clWindow;
    info.foreground = titles_ ? titles_->GetForegroundColor(info.name, clWindowText) : clWindowText;
    return info;
}

void TBaseGridForm::SetSelectedCellColors(int) {
    cellBrush_ = kSelectedRowBrush;
}

void TBaseGridForm::SetColumnColors(int col, int) {
    SetCellColors(col, clWindow, grid_->GridFont().color);
}

void TBaseGridForm::SetCellColors(int col, ColorValue background, ColorValue foreground) {
    cellBrush_ = background;
    cellFont_ = foreground;
    if (!view_ || !titles_) return;
    if (painting_) {
        const ColumnPaint& info = PaintInfo(col);
        // The cache was filled with the window colours as defaults, so clWindow here means the
        // column has no colour of its own and the caller's background stays.
        if (info.background != clWindow) cellBrush_ = info.background;
        if (info.foreground != clWindowText) cellFont_ = info.foreground;
        return;
    }
    const std::string name = ColumnName(col);
    cellBrush_ = titles_->GetBackgroundColor(name, background);
    cellFont_ = titles_->GetForegroundColor(name, foreground);
}

void TBaseGridForm::BusinessObjectGridDrawCell(int col, int row, const CanvasRect& cellRect, Canvas& canvas) {
    if (!view_) return;
    CanvasRect rect = cellRect;
    bool numeric = false;
    if (col > 0 && row == 0) {
        const std::string name = painting_ ? PaintInfo(col).name : ColumnName(col);
        const auto fill = [&](ColorValue brush) {
            canvas.SetBrushColor(brush);
            canvas.SetFontColor(clWhite);
            canvas.FillRect(rect);
        };
        // The fills cover one another, so the last that applies wins: a column that is filtered
        // and also supplies a link ends up with the linked colour.
        if (HasFilterFor(view_->GetFilter(), name)) fill(kFilteredTitleBrush);
        if (HasFilterFor(view_->GetDynamicFilter(), name)) fill(kDynamicFilteredTitleBrush);
        if (GetDynamicLinkRegistry() && Links().Supplies(name)) fill(kLinkedTitleBrush);
        if (SortActive) {
            const auto criterion = std::find_if(SortCriteria.begin(), SortCriteria.end(),
                                                [&](const SortSelectionData& c) { return c.Column == name; });
            // Drawn after the fills, which would otherwise paint over the arrow.
            if (criterion != SortCriteria.end()) DrawSortDirection(canvas, rect, criterion->Ascending);
        }
    } else if (col > 0 && row > 0 && HasData()) {
        numeric = (painting_ ? PaintInfo(col).kind : view_->GetColumnKind(view_->GetColumnIndex(col) - 1)) ==
                  kNumberKind;
        if (row == grid_->Row()) {
            if (col == grid_->Col()) {
                cellBrush_ = kSelectedCellBrush;
                cellFont_ = clWhite;
            } else {
                cellFont_ = grid_->GridFont().color;
                SetSelectedCellColors(row);
                // White goes with the selected row's brush only. If SetSelectedCellColors chose
                // another brush, the font colour stays as set.
                if (cellBrush_ == kSelectedRowBrush) cellFont_ = clWhite;
            }
            PublishRowLinkValues(row);
        } else {
            SetColumnColors(col, row);
        }
        canvas.SetBrushColor(cellBrush_);
        canvas.SetFontColor(cellFont_);
        canvas.FillRect(rect);
    }
    const std::string text = GetCellText(col, row);
    if (text.empty()) return;
    const int y = rect.top + options_.GetCellTopOffset();
    // Numbers are placed from the right edge. With a right edge of 200, an offset of 4 and a text
    // 50 wide, x is 146.
    const int x = numeric ? rect.right - options_.GetCellLeftOffset() - canvas.TextWidth(text)
                          : rect.left + options_.GetCellLeftOffset();
    canvas.TextRect(rect, x, y, text);
}

void TBaseGridForm::SetRowHeaderWidth() {
    grid_->SetColWidth(0, grid_->TextWidth(kRowHeaderSample));
}

void TBaseGridForm::SetTitles(TitleManager* titles) {
    titles_ = titles;
    DropUntitledSortAndFilters();
    grid_->Invalidate();
}

void TBaseGridForm::ApplyColumnVisibility(const TitleVisibilityMap& visibility) {
    if (!view_) return;
    const int full = view_->GetColumnCount();
    // The full count is needed while columns move, because the last position may lie outside the
    // columns now shown.
    grid_->SetColCount(full);
    const int last = full - 1;
    int hidden = 0;
    for (const auto& [name, visible] : visibility) {
        if (visible) continue;
        ++hidden;
        const int col = view_->FindColumn(name);
        if (col < 1 || col == last) continue;
        // View and grid must make the same move, or a width would end up on another column. With
        // columns 0 to 4 and column 2 hidden, it goes to 4, columns 3 and 4 shift to 2 and 3, and
        // the count drops from 5 to 4.
        view_->MoveColumn(col, last);
        grid_->MoveColWidth(col, last);
    }
    // At least the row header and one column remain, even if every column is hidden.
    grid_->SetColCount(std::max(full - hidden, 2));
    grid_->Invalidate();
    ColumnOrderRestored();
}

void TBaseGridForm::BusinessObjectGridColumnMoved(int from, int to) {
    if (!view_) return;
    // Remembered because the selected row is set again after the move.
    const int row = grid_->Row();
    view_->MoveColumn(from, to);
    NotifyWorkspaceChanged();
    grid_->Invalidate();
    grid_->SetRow(row);
    ColumnMoved();
}

void TBaseGridForm::BusinessObjectGridSelectCell(int, int row) {
    // The key is remembered by data row, which is one less than the grid row because of the
    // titles.
    if (SelectsByData()) RememberRowKey(row - 1);
    PublishRowLinkValues(row);
    RowSelected(row);
    RepaintGrid();
}
