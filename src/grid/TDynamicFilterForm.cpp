/*
 * Pairs a column of the view with a column of the same kind from another grid, and keeps the pairs
 * in entries_. Control runs from left to right: the filter column sets filterKind_, that and the
 * chosen grid decide which source columns are listed, and a click there sets
 * selectedSourceColumn_, which enables Add. Add and Delete change entries_ and then call
 * SetModified and RefreshEntryGrid. FormShow reads sourceGrids_ and entries_, so they have to be
 * filled before the dialog is shown.
 */
#include "grid/TDynamicFilterForm.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "grid/ControlTools.h"
#include "grid/TitleManager.h"
#include "store/InterfaceView.h"
#include "toolkit/Action.h"
#include "toolkit/Canvas.h"
#include "toolkit/ComboBox.h"
#include "toolkit/DrawGrid.h"
#include "toolkit/ListBox.h"
#include "toolkit/QtText.h"
#include "toolkit/UiHost.h"

namespace {

// The order matches EntryText: the same column number selects a heading here and the entry's text
// there.
const char* const kHeadings[3] = {"Filter Column", "Source Grid", "Source Column"};
constexpr ColorValue kHeadingBrush = ColorValue::FromRgb(255, 255, 0);
constexpr int kTextOffset = 3;
constexpr int kColumnPadding = 15;

// The result refers into the entry, so it is valid only as long as the entry is neither erased nor
// moved.
const std::string& EntryText(const FilterEntry& entry, int col) {
    return col == 0 ? entry.FilterColumnTitle : col == 1 ? entry.SourceGridTitle : entry.SourceColumnTitle;
}

QLabel* MakeLinkLabel(QWidget* parent, const char* text, const char* name, QWidget* buddy) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// The OK handler just returns true: Add and Delete have already changed entries_, so nothing is
// left to check or copy.
TDynamicFilterForm::TDynamicFilterForm(QWidget* owner, TitleManager* titles, InterfaceView* view,
                                       const std::string& column)
    : Form(owner), titles_(titles), view_(view), column_(column), buttons_(*this, [] { return true; }) {
    setObjectName("DynamicFilterForm");
    setWindowTitle(QStringLiteral("Dynamic Filter"));
    SetCentreOnOwner(true);
    QFont tahoma = font();
    tahoma.setFamily(QStringLiteral("Tahoma"));
    setFont(tahoma);

    columnNameComboBox_ = new ComboBox(this, "ColumnNameComboBox");
    otherGridNameComboBox_ = new ComboBox(this, "OtherGridNameComboBox");
    otherGridColumnListBox_ = new ListBox(this, "OtherGridColumnListBox", true);
    entryGrid_ = new DrawGrid(this, "FilterEntryStringGrid");
    // Row 0 holds the headings, so entry n is in row n + 1 throughout this class.
    entryGrid_->SetColCount(3);
    entryGrid_->SetFixedRows(1);
    entryGrid_->SetFixedCols(0);
    // Whole rows are selected, one at a time, because Delete acts on the entry of the current row.
    entryGrid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    entryGrid_->setSelectionMode(QAbstractItemView::SingleSelection);
    entryGrid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    entryGrid_->onDrawCell = [this](int col, int row, const CanvasRect& rect, Canvas& canvas) {
        OnDrawFilterEntryCell(col, row, rect, canvas);
    };
    entryGrid_->onCellText = [this](int col, int row) { return FilterEntryCellText(col, row); };
    QPushButton* addButton =
        MakeActionButton(actions_, this, "&Add", "AddEntryAction", "AddFilterButton", &addEntry_);
    QPushButton* deleteButton =
        MakeActionButton(actions_, this, "&Delete", "DeleteEntryAction", "DeleteFilterButton", &deleteEntry_);

    entryGrid_->setAccessibleName(QStringLiteral("Dynamic filters"));

    auto* layout = new QGridLayout(this);
    layout->addWidget(MakeLinkLabel(this, "Filter Column ", "FilteredColumnLabel", columnNameComboBox_), 0,
                      0);
    layout->addWidget(columnNameComboBox_, 1, 0);
    layout->addWidget(MakeLinkLabel(this, "From Source Grid", "SrcGridLabel", otherGridNameComboBox_), 0, 1);
    layout->addWidget(otherGridNameComboBox_, 1, 1);
    layout->addWidget(MakeLinkLabel(this, "And Source Column", "SrcGridColumnLabel", otherGridColumnListBox_),
                      0, 2);
    layout->addWidget(otherGridColumnListBox_, 1, 2, 3, 1);
    layout->addWidget(addButton, 2, 0);
    layout->addWidget(deleteButton, 2, 1);
    layout->addWidget(entryGrid_, 4, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(buttons_.OkButton());
    buttons->addWidget(buttons_.CancelButton());
    layout->addLayout(buttons, 5, 0, 1, 3);
    layout->setRowStretch(4, 1);
    resize(680, 551);

    // A value of -1 means that no source column is chosen; OnChangeSourceGrid and
    // OnGridColumnSelection keep it up to date.
    addEntry_->onUpdate = [this](Action& a) { a.SetEnabled(selectedSourceColumn_ >= 0); };
    addEntry_->onExecute = [this](Action&) { AddEntryActionExecute(); };
    deleteEntry_->onUpdate = [this](Action& a) { a.SetEnabled(!entries_.empty()); };
    deleteEntry_->onExecute = [this](Action&) { DeleteEntryActionExecute(); };
    columnNameComboBox_->onChange = [this] { OnChangeFilteredColumn(); };
    otherGridNameComboBox_->onChange = [this] { OnChangeSourceGrid(); };
    otherGridColumnListBox_->onClick = [this] { OnGridColumnSelection(); };
    onShow = [this] { FormShow(); };
}

void TDynamicFilterForm::FormShow() {
    // filterColumns_ runs parallel to the combo box: the place of a title in the box is the place
    // of its column name here, so both are emptied and filled together.
    filterColumns_.clear();
    columnNameComboBox_->Clear();
    if (view_) {
        for (const std::string& name : view_->GetTitleList()) {
            const std::string title = titles_ ? titles_->GetUserTitle(name) : name;
            // A column without a title is skipped in both lists. If the second of A, B and C has
            // none, the box shows two titles and filterColumns_ holds A and C, so place 1 still
            // means C.
            if (title.empty()) continue;
            filterColumns_.push_back(name);
            const int at = columnNameComboBox_->AddItem(title);
            if (name == column_) {
                // The handler is called directly to set filterKind_ for the preselected column. It
                // looks up the name in filterColumns_, which is why the name is added first.
                columnNameComboBox_->SetItemIndex(at);
                OnChangeFilteredColumn();
            }
        }
    }
    otherGridNameComboBox_->Clear();
    for (const auto& [title, columns] : sourceGrids_) otherGridNameComboBox_->AddItem(title);
    if (!entries_.empty()) {
        // The first existing entry decides which source grid is preselected; the handler then
        // lists that grid's columns.
        otherGridNameComboBox_->SetText(entries_.front().SourceGridTitle);
        OnChangeSourceGrid();
    }
    RefreshEntryGrid();
    // OK follows modified_, so it is enabled at once if entries were already changed before this
    // show.
    buttons_.SetChanged(modified_);
    actions_.UpdateActions();
}

void TDynamicFilterForm::OnChangeFilteredColumn() {
    const int index = columnNameComboBox_->ItemIndex();
    // The index is negative when nothing is chosen; the range test also keeps it from reading past
    // filterColumns_.
    if (!view_ || index < 0 || index >= static_cast<int>(filterColumns_.size())) return;
    const int field = view_->FindField(filterColumns_[index]);
    if (field < 0) return;
    filterKind_ = view_->GetColumnKind(field);
    otherGridColumnListBox_->Clear();
    // The kind may have changed, so the source columns are filtered again for the grid already
    // chosen, and any earlier selection is dropped.
    OnChangeSourceGrid();
}

void TDynamicFilterForm::OnChangeSourceGrid() {
    otherGridColumnListBox_->Clear();
    sourceColumns_.clear();
    // The selection is dropped before the grid is looked up, so a grid name that is not found
    // leaves an empty list and Add disabled.
    selectedSourceColumn_ = -1;
    const auto grid = sourceGrids_.find(otherGridNameComboBox_->Text());
    if (grid != sourceGrids_.end()) {
        const std::vector<GridColumns>& columns = grid->second;
        std::vector<std::string> titles;
        for (int place = 0; place < static_cast<int>(columns.size()); ++place) {
            if (columns[place].Kind != filterKind_) continue;
            // The place stored is the one among all the grid's columns, not among those listed.
            // With the kinds text, number, number and a number filter, places 1 and 2 are kept for
            // the two listed titles.
            sourceColumns_.emplace_back(columns[place].Title, place);
            titles.push_back(columns[place].Title);
        }
        otherGridColumnListBox_->AddItems(titles);
    }
    actions_.UpdateActions();
}

void TDynamicFilterForm::OnGridColumnSelection() {
    // Starting from -1 makes a click that hits no item disable Add.
    selectedSourceColumn_ = -1;
    const int index = otherGridColumnListBox_->ItemIndex();
    if (index >= 0) {
        // The list is sorted: its item is found again by its text.
        const std::string title = otherGridColumnListBox_->Item(index);
        const auto found = std::find_if(sourceColumns_.begin(), sourceColumns_.end(),
                                        [&](const auto& column) { return column.first == title; });
        // What is kept is the column's place in the grid, which AddEntryActionExecute uses as an
        // index, not the row in the sorted list.
        if (found != sourceColumns_.end()) selectedSourceColumn_ = found->second;
    }
    actions_.UpdateActions();
}

void TDynamicFilterForm::AddEntryActionExecute() {
    // Grid, source column and filter column are looked up and range-checked again before they are
    // used as indexes; if one does not fit, nothing is added.
    const auto grid = sourceGrids_.find(otherGridNameComboBox_->Text());
    const int index = columnNameComboBox_->ItemIndex();
    if (grid == sourceGrids_.end() || selectedSourceColumn_ < 0 ||
        selectedSourceColumn_ >= static_cast<int>(grid->second.size()) || index < 0 ||
        index >= static_cast<int>(filterColumns_.size()))
        return;
    const GridColumns& source = grid->second[selectedSourceColumn_];
    // The entry carries the titles shown in the grid as well as the names of both columns.
    FilterEntry entry{columnNameComboBox_->Text(), grid->first, source.Title, filterColumns_[index],
                      source.Name};
    // A filter column may have one entry only, whatever its source: a second entry with the same
    // title is refused even if grid or source column differ.
    const bool duplicate = std::any_of(entries_.begin(), entries_.end(), [&](const FilterEntry& known) {
        return known.FilterColumnTitle == entry.FilterColumnTitle;
    });
    if (duplicate) {
        Ui().MessageBox(this, entry.FilterColumnTitle + " already has a filter enabled on it.",
                        "Duplicate Entry", BoxIcon::Error, BoxButtons::Ok);
        return;
    }
    // The entry is moved from here, so it must not be read afterwards.
    entries_.push_back(std::move(entry));
    SetModified();
    RefreshEntryGrid();
}

void TDynamicFilterForm::DeleteEntryActionExecute() {
    // The heading takes row 0, so row 2 is entry 1.
    const int entry = entryGrid_->Row() - 1;
    // With no entries the grid still has a blank row 1, which gives 0 here and is stopped by the
    // upper bound.
    if (entry < 0 || entry >= static_cast<int>(entries_.size())) return;
    entries_.erase(entries_.begin() + entry);
    SetModified();
    RefreshEntryGrid();
}

void TDynamicFilterForm::RefreshEntryGrid() {
    entryGrid_->SetColCount(3);
    // There are at least two rows, the headings and one data row: 0 or 1 entries give 2 rows, 3
    // entries give 4. When the last of 3 entries is deleted, 3 rows remain and the current row 3
    // is moved back to 2 below.
    entryGrid_->SetRowCount(std::max(static_cast<int>(entries_.size()) + 1, 2));
    const QFontMetrics metrics(entryGrid_->font());
    for (int col = 0; col < 3; ++col) {
        // Each column is as wide as its widest text, heading included, plus the padding: with a
        // heading of 80 and a longest entry of 120 the width is 135.
        int widest = metrics.horizontalAdvance(ToQt(kHeadings[col]));
        for (const FilterEntry& entry : entries_)
            widest = std::max(widest, metrics.horizontalAdvance(ToQt(EntryText(entry, col))));
        entryGrid_->setColumnWidth(col, widest + kColumnPadding);
    }
    // Some data row stays selected, as Delete takes the selected row's entry.
    if (entryGrid_->Row() < 1 || entryGrid_->Row() >= entryGrid_->RowCount())
        entryGrid_->setCurrentCell(std::min(std::max(entryGrid_->Row(), 1), entryGrid_->RowCount() - 1), 0);
    // The cells take their text from entries_ through callbacks, so a repaint is requested after
    // the entries change.
    entryGrid_->viewport()->update();
    actions_.UpdateActions();
}

std::string TDynamicFilterForm::FilterEntryCellText(int col, int row) const {
    if (col < 0 || col >= 3) return {};
    if (row == 0) return kHeadings[col];
    // Rows without an entry, such as the blank one under the headings, give an empty text.
    if (row >= 1 && row - 1 < static_cast<int>(entries_.size())) return EntryText(entries_[row - 1], col);
    return {};
}

void TDynamicFilterForm::OnDrawFilterEntryCell(int col, int row, const CanvasRect& rect, Canvas& canvas) {
    // The background is filled first, as the text is drawn over it; a blank row therefore still
    // gets the window colour.
    canvas.SetBrushColor(row == 0 ? kHeadingBrush : clWindow);
    canvas.FillRect(rect);
    canvas.SetFontColor(clWindowText);
    canvas.TextRect(rect, rect.left + kTextOffset, rect.top + kTextOffset, FilterEntryCellText(col, row));
}

void TDynamicFilterForm::SetModified() {
    // This is not taken back when an added entry is deleted again, so OK stays enabled.
    modified_ = true;
    buttons_.SetChanged(true);
}
