/*
 * Edits the titles and colours of grid columns on a private copy of the map, which reaches the
 * manager in one call when OK passes validation. Grid columns from 1 stand for map entries in key
 * order, and Entry turns one into the other for painting, editing and selection alike. Selecting a
 * cell loads its column into the label and the edit; the actions then write to the entry of the
 * current column or to all entries, and report through SetModified. Two flags separate typing from
 * loading: ready_ is down while the form itself fills the edit, and titleEdited_ is up while typed
 * text waits for Set.
 */
#include "grid/TTitleManagerForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <iterator>

#include "grid/TitleManager.h"
#include "grid/TitleValidation.h"
#include "toolkit/Action.h"
#include "toolkit/DrawGrid.h"
#include "toolkit/Edit.h"
#include "toolkit/QtText.h"
#include "toolkit/UiHost.h"

TTitleManagerForm::TTitleManagerForm(QWidget* owner, TitleManager& titles)
    : Form(owner), manager_(titles), titles_(titles.GetTitleMap()), buttons_(*this, [this] {
          // A false result leaves the manager's map as it was. On success the copy replaces that
          // map whole, so the manager does not hold a half-applied edit.
          if (!ValidateTitles()) return false;
          manager_.SetTitleMap(titles_);
          return true;
      }) {
    setObjectName("TitleManagerForm");
    setWindowTitle(QStringLiteral("Titles Edit Form"));
    SetCentreOnOwner(true);
    resize(692, 402);
    auto* layout = new QGridLayout(this);
    auto* titlesLabel = new QLabel(QStringLiteral("&Titles"), this);
    titlesLabel->setObjectName("TitlesLabel");
    grid_ = new DrawGrid(this, "TitleStringGrid");
    // Row 0 shows the column names; the four rows below all show the column's title in its
    // colours, as a sample of the real grid.
    grid_->SetRowCount(5);
    // The extra column is column 0, which has no entry, so its cells are neither painted nor given
    // text.
    grid_->SetColCount(static_cast<int>(titles_.size()) + 1);
    for (int row = 0; row < 5; ++row) grid_->setRowHeight(row, 24);
    titlesLabel->setBuddy(grid_);
    currentColumn_ = new QLabel(QStringLiteral("CurrentColumnTitle"), this);
    currentColumn_->setObjectName("CurrentColumnLabel");
    QFont bold = currentColumn_->font();
    bold.setBold(true);
    currentColumn_->setFont(bold);
    auto* userTitleLabel = new QLabel(QStringLiteral("User Title"), this);
    userTitleLabel->setObjectName("UserTitleLabel");
    titleEdit_ = new Edit(this, "UserTitleEdit");
    userTitleLabel->setBuddy(titleEdit_);
    // Fills in the caller's action pointer and returns the button bound to it. Because the action
    // is made through actions_, it takes part in the list's UpdateActions calls.
    const auto button = [this](Action*& action, const char* name, const char* caption,
                               const char* buttonName) {
        action = actions_.Make(this, caption);
        action->setObjectName(name);
        auto* b = new QPushButton(this);
        b->setObjectName(buttonName);
        action->BindButton(b);
        return b;
    };
    QPushButton* setButton = button(setTitle_, "SetUserTitleAction", "Set", "SetUserTitleButton");
    QPushButton* bkButton = button(background_, "BackgroundColorAction", "...", "BackgroundColorButton");
    QPushButton* fgButton = button(foreground_, "ForegroundColorAction", "...", "ForegroundColorButton");
    QPushButton* columnColors =
        button(resetColumnColors_, "ResetColumnColorsAction", "Default Colors", "ResetColumnColorsButton");
    QPushButton* allTitles =
        button(resetTitles_, "ResetUserTitlesAction", "&Default Titles", "ResetUserTitlesButton");
    QPushButton* allColors =
        button(resetColors_, "ResetUserColorsAction", "Default Colors", "ResetUserColorsButton");
    // The buttons that show no words, and the two Default Colors told apart.
    bkButton->setAccessibleName(QStringLiteral("Choose background color"));
    fgButton->setAccessibleName(QStringLiteral("Choose foreground color"));
    columnColors->setAccessibleName(QStringLiteral("Default colors of this column"));
    allColors->setAccessibleName(QStringLiteral("Default colors of all columns"));
    auto* global = new QLabel(QStringLiteral("Global Settings"), this);
    global->setObjectName("AllColumnsLabel");
    global->setFont(bold);
    layout->addWidget(titlesLabel, 0, 0);
    layout->addWidget(grid_, 1, 0, 1, 6);
    layout->addWidget(currentColumn_, 2, 0, 1, 6);
    layout->addWidget(userTitleLabel, 3, 0);
    layout->addWidget(titleEdit_, 3, 1, 1, 4);
    layout->addWidget(setButton, 3, 5);
    layout->addWidget(new QLabel(QStringLiteral("Background Color"), this), 4, 0);
    layout->addWidget(bkButton, 4, 1);
    layout->addWidget(new QLabel(QStringLiteral("Foreground Color"), this), 4, 2);
    layout->addWidget(fgButton, 4, 3);
    layout->addWidget(columnColors, 4, 4);
    layout->addWidget(global, 5, 0);
    layout->addWidget(allTitles, 6, 0);
    layout->addWidget(allColors, 6, 1);
    layout->addWidget(buttons_.OkButton(), 6, 4);
    layout->addWidget(buttons_.CancelButton(), 6, 5);

    grid_->onDrawCell = [this](int col, int row, const CanvasRect& rect, Canvas& canvas) {
        const TitleMap::value_type* entry = Entry(col);
        if (!entry) return;
        if (row == 0) {
            canvas.TextRect(rect, rect.left + 3, rect.top + 3, entry->first);
            return;
        }
        // The brush and font colours are set from the entry for each cell, since neighbouring
        // columns may differ. The fill precedes the text, which it would otherwise cover.
        canvas.SetBrushColor(ColorValue(entry->second.BackgroundColor));
        canvas.FillRect(rect);
        canvas.SetFontColor(ColorValue(entry->second.ForegroundColor));
        canvas.TextRect(rect, rect.left + 3, rect.top + 3, entry->second.Title);
    };
    // What the cells show, as a screen reader hears them: a column's name, then its title.
    grid_->onCellText = [this](int col, int row) {
        const TitleMap::value_type* entry = Entry(col);
        if (!entry) return std::string();
        return row == 0 ? entry->first : entry->second.Title;
    };
    // Moving to another cell, even in the same column, drops typed text that was not stored with
    // Set: the flag is cleared and the edit is reloaded from the entry.
    connect(grid_, &QTableWidget::currentCellChanged, this, [this](int, int col, int, int) {
        titleEdited_ = false;
        ShowColumn(col);
        setTitle_->Update();
    });
    titleEdit_->onChange = [this] {
        // Only changes made while ready_ is up count as typing; ShowColumn lowers it while it
        // loads a title.
        if (ready_) titleEdited_ = true;
        setTitle_->Update();
    };
    setTitle_->onUpdate = [this](Action& a) { a.SetEnabled(titleEdited_); };
    setTitle_->onExecute = [this](Action&) {
        TitleMap::value_type* entry = Entry(grid_->Col());
        if (!entry) return;
        const std::string text = titleEdit_->Text();
        // An empty edit brings back the column's own name, so Set cannot store an empty title:
        // clearing the edit for column "Login" stores "Login".
        entry->second.Title = text.empty() ? entry->first : text;
        Widen(grid_->Col());
        grid_->viewport()->update();
        SetModified();
        titleEdited_ = false;
    };
    // Replaces the titles only and keeps the colours. ShowColumn at the end reloads the edit,
    // which may still hold the old title or unsaved typing.
    resetTitles_->onExecute = [this](Action&) {
        for (auto& [name, property] : titles_) property.Title = name;
        SetModified();
        titleEdited_ = false;
        AdjustColumnWidths();
        grid_->viewport()->update();
        ShowColumn(grid_->Col());
    };
    // The pointer to member lets one routine serve both colours. It starts the chooser at the
    // present colour, and when ChooseColor returns false the entry stays as it is and no change is
    // marked.
    const auto chooseColor = [this](int32_t TitleProperty::*color) {
        TitleMap::value_type* entry = Entry(grid_->Col());
        if (!entry) return;
        ColorValue chosen(entry->second.*color);
        if (!Ui().ChooseColor(this, chosen)) return;
        entry->second.*color = static_cast<int32_t>(chosen.Value());
        grid_->viewport()->update();
        SetModified();
    };
    background_->onExecute = [chooseColor](Action&) { chooseColor(&TitleProperty::BackgroundColor); };
    foreground_->onExecute = [chooseColor](Action&) { chooseColor(&TitleProperty::ForegroundColor); };
    resetColumnColors_->onExecute = [this](Action&) {
        TitleMap::value_type* entry = Entry(grid_->Col());
        if (!entry) return;
        // These two values also mean "no colour of its own" to TitleManager: its lookups then
        // return the caller's default, and a save writes no colour entry for the column.
        entry->second.BackgroundColor = TitleProperty::kWindowColor;
        entry->second.ForegroundColor = TitleProperty::kWindowTextColor;
        grid_->viewport()->update();
        SetModified();
    };
    resetColors_->onExecute = [this](Action&) {
        for (auto& [name, property] : titles_) {
            property.BackgroundColor = TitleProperty::kWindowColor;
            property.ForegroundColor = TitleProperty::kWindowTextColor;
        }
        grid_->viewport()->update();
        SetModified();
    };
    AdjustColumnWidths();
    // Needs the currentCellChanged handler and setTitle_ in place, because this first selection
    // already loads column 1. Column 0 has no entry and row 0 holds names, hence cell (1, 1). With
    // an empty map nothing is selected.
    if (!titles_.empty()) grid_->setCurrentCell(1, 1);
    onShow = [this] {
        ShowColumn(grid_->Col());
        // Set explicitly because ShowColumn returns before touching the flag when there is no
        // entry, as with an empty map. The change mark is cleared after the loading, so that
        // filling the edit does not leave OK enabled.
        ready_ = true;
        buttons_.SetChanged(false);
        actions_.UpdateActions();
    };
}

// Column c is the entry c - 1 steps from the start: with "Balance", "Login" and "Name", column 2
// gives "Login". Column 0, negative numbers and numbers past the last entry give null. The dialog
// alters only the values, not the keys, so a column keeps its entry for as long as the form lives.
TitleMap::value_type* TTitleManagerForm::Entry(int c) {
    if (c < 1 || c > static_cast<int>(titles_.size())) return nullptr;
    return &*std::next(titles_.begin(), c - 1);
}

void TTitleManagerForm::Widen(int c) {
    const TitleMap::value_type* entry = Entry(c);
    if (!entry) return;
    const QFontMetrics metrics = grid_->fontMetrics();
    // Taking the present width into the maximum is what prevents narrowing. With a width of 100, a
    // name 60 wide and a title 120 wide, the column becomes 130; a later title 50 wide leaves it
    // at 130.
    const int width =
        std::max({grid_->columnWidth(c), metrics.horizontalAdvance(ToQt(entry->first)) + kTextMargin,
                  metrics.horizontalAdvance(ToQt(entry->second.Title)) + kTextMargin});
    grid_->setColumnWidth(c, width);
}

void TTitleManagerForm::AdjustColumnWidths() {
    for (int c = 1; c <= static_cast<int>(titles_.size()); ++c) Widen(c);
}

void TTitleManagerForm::ShowColumn(int c) {
    const TitleMap::value_type* entry = Entry(c);
    if (!entry) return;
    // Keeps an onChange caused by SetText from marking the loaded title as typed text.
    ready_ = false;
    currentColumn_->setText(ToQt("Current Column: " + entry->first));
    titleEdit_->SetText(entry->second.Title);
    ready_ = true;
}

void TTitleManagerForm::SelectColumn(int c) {
    // Keeps the current row but lifts it to at least 1, off the row of names.
    grid_->setCurrentCell(std::max(grid_->Row(), 1), c);
}

bool TTitleManagerForm::ValidateTitles() {
    const auto failure = TitleValidation::Validate(titles_);
    if (!failure) return true;
    Ui().MessageBox(this, failure->text, failure->caption, BoxIcon::Error, BoxButtons::Ok);
    // Selected after the box closes; moving to the failing column also loads its title into the
    // edit, ready to be corrected.
    SelectColumn(failure->column);
    return false;
}

// Called after the working map has been altered, not while text is merely being typed, so typing
// alone does not enable OK.
void TTitleManagerForm::SetModified() {
    buttons_.SetChanged(true);
    actions_.UpdateActions();
}
