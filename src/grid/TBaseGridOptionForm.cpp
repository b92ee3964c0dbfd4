/*
 * Edits grid options on three tab pages while the caller's own object stays untouched until OK. A
 * change goes into the working copy options_, and SetModified then enables OK, whose callback
 * assigns the copy back to gridOptions_. Each page is refilled from options_ when it is shown, so
 * a font picked on one page reaches the sample grid on another. eventsEnabled_ mutes the handlers
 * of the radio group and the number edits while code, not the user, sets those controls. The
 * options object passed in must outlive the dialog, because OK writes to it.
 */
#include "grid/TBaseGridOptionForm.h"

#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "grid/DecimalText.h"
#include "toolkit/Action.h"
#include "toolkit/DrawGrid.h"
#include "toolkit/Memo.h"
#include "toolkit/QtPaint.h"
#include "toolkit/QtText.h"
#include "toolkit/RadioGroup.h"
#include "toolkit/UiHost.h"
#include "toolkit/UpDownEdit.h"

namespace {

// Runs the body with the dialog's change handlers switched off.
class EventsOff {
public:
    // Saves the value it finds, so guards can nest: an inner one puts back false and the outermost
    // puts back what was there before. The flag is held by reference and must outlive the guard.
    explicit EventsOff(bool& enabled) : enabled_(enabled), was_(enabled) { enabled_ = false; }
    ~EventsOff() { enabled_ = was_; }
    // A copy would restore the flag a second time when it was destroyed.
    EventsOff(const EventsOff&) = delete;
    EventsOff& operator=(const EventsOff&) = delete;

private:
    bool& enabled_;
    bool was_;
};

// The & in the caption makes a shortcut letter, and the buddy link sends that shortcut on to the
// edit.
UpDownEdit* MakeValueEdit(QWidget* parent, const char* name, QFormLayout* layout, const char* caption) {
    auto* edit = new UpDownEdit(parent, name);
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setBuddy(edit);
    layout->addRow(label, edit);
    return edit;
}

}  // namespace

TBaseGridOptionForm::TBaseGridOptionForm(QWidget* owner, const std::string& sectionName, BaseIniFile& file,
                                         BaseGridOption& gridOptions)
    : Form(owner),
      sectionName_(sectionName),
      file_(file),
      gridOptions_(gridOptions),
      options_(gridOptions),
      buttons_(*this, [this] {
          // The only place where the caller's options change, and they change all at once.
          gridOptions_.Assign(options_);
          return true;
      }) {
    setObjectName("BaseGridOptionForm");
    setWindowTitle(QStringLiteral("Application Grid Options"));
    SetCentreOnOwner(true);
    setFixedSize(420, 296);

    pages_ = new QTabWidget(this);
    pages_->setObjectName("BaseGridOptionsPageControl");

    auto* selectionPage = new QWidget;
    selectionPage->setObjectName("GridSelectionTabSheet");
    gridSelectionRadioGroup_ = new RadioGroup(selectionPage, "GridSelectionRadioGroup", "Grid Selection");
    gridSelectionRadioGroup_->SetItems({"Based on d&ata", "Based on row &number"});
    auto* selectionLayout = new QVBoxLayout(selectionPage);
    selectionLayout->addWidget(gridSelectionRadioGroup_);
    selectionLayout->addStretch();
    pages_->addTab(selectionPage, QStringLiteral("&Selection"));

    auto* fontsPage = new QWidget;
    fontsPage->setObjectName("GridFontsTabSheet");
    nameValueLabel_ = new QLabel(fontsPage);
    nameValueLabel_->setObjectName("NameValueLabel");
    styleValueLabel_ = new QLabel(fontsPage);
    styleValueLabel_->setObjectName("StyleValueLabel");
    sizeValueLabel_ = new QLabel(fontsPage);
    sizeValueLabel_->setObjectName("SizeValueLabel");
    sampleMemo_ = new Memo(fontsPage, "SampleMemo");
    sampleMemo_->setReadOnly(true);
    sampleMemo_->SetText("abcdefghijklmnopqrstuvwxyz\nABCDEFGHIJKLMNOPQRSTUVWXYZ\n0123456789");
    auto* changeFonts = new QPushButton(QStringLiteral("C&hange"), fontsPage);
    changeFonts->setObjectName("ChangeFontsButton");
    auto* defaultFont = new QPushButton(QStringLiteral("&Default"), fontsPage);
    defaultFont->setObjectName("DefaultFontButton");
    auto* fontInfo = new QFormLayout;
    fontInfo->addRow(QStringLiteral("Name:"), nameValueLabel_);
    fontInfo->addRow(QStringLiteral("Style:"), styleValueLabel_);
    fontInfo->addRow(QStringLiteral("Size:"), sizeValueLabel_);
    auto* fontButtons = new QVBoxLayout;
    fontButtons->addWidget(changeFonts);
    fontButtons->addWidget(defaultFont);
    fontButtons->addStretch();
    auto* fontsLayout = new QGridLayout(fontsPage);
    fontsLayout->addLayout(fontInfo, 0, 0);
    // Spans both rows, so the buttons stand beside the font details and the sample.
    fontsLayout->addLayout(fontButtons, 0, 1, 2, 1);
    fontsLayout->addWidget(sampleMemo_, 1, 0);
    pages_->addTab(fontsPage, QStringLiteral("&Fonts"));

    auto* displayPage = new QWidget;
    displayPage->setObjectName("GridDisplayTabSheet");
    auto* values = new QFormLayout;
    rowHeightEdit_ = MakeValueEdit(displayPage, "RowHeightEdit", values, "Row &Height");
    cellLeftOffsetEdit_ = MakeValueEdit(displayPage, "CellLeftOffsetEdit", values, "Cell &Left Offset");
    cellTopOffsetEdit_ = MakeValueEdit(displayPage, "CellTopOffsetEdit", values, "Cell &Top Offset");
    sampleDrawGrid_ = new DrawGrid(displayPage, "SampleDrawGrid");
    sampleDrawGrid_->SetColCount(5);
    sampleDrawGrid_->SetRowCount(5);
    // The header's own minimum depends on the style and would hold back small row heights; the
    // edit allows heights down to 2.
    sampleDrawGrid_->verticalHeader()->setMinimumSectionSize(1);
    sampleDrawGrid_->onDrawCell = [this](int col, int row, const CanvasRect& rect, Canvas& canvas) {
        SampleDrawGridDrawCell(col, row, rect, canvas);
    };
    sampleDrawGrid_->onCellText = [](int col, int row) { return SampleCellText(col, row); };
    auto* displayLayout = new QHBoxLayout(displayPage);
    displayLayout->addLayout(values);
    displayLayout->addWidget(sampleDrawGrid_, 1);
    pages_->addTab(displayPage, QStringLiteral("Displa&y"));

    // OK is no default button here: Enter in an edit does not close the dialog.
    SetDefaultButton(nullptr);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(buttons_.OkButton());
    buttons->addWidget(buttons_.CancelButton());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    layout->addLayout(buttons);

    dialogFont_ = options_.GetFont();
    // The edits are filled before their handlers are attached below, so loading the stored values
    // neither writes to options_ nor marks the dialog as modified.
    rowHeightEdit_->SetRange(2, 100);
    rowHeightEdit_->SetPosition(options_.GetRowHeight());
    cellLeftOffsetEdit_->SetRange(0, 10);
    cellLeftOffsetEdit_->SetPosition(options_.GetCellLeftOffset());
    cellTopOffsetEdit_->SetRange(0, 10);
    cellTopOffsetEdit_->SetPosition(options_.GetCellTopOffset());
    eventsEnabled_ = true;

    gridSelectionRadioGroup_->onClick = [this] {
        // GridSelectionTabSheetShow sets the item with events off, so showing the page does not
        // count as a choice by the user.
        if (!eventsEnabled_) return;
        options_.SetGridSelection(gridSelectionRadioGroup_->ItemIndex());
        SetModified();
    };
    QObject::connect(changeFonts, &QPushButton::clicked, this, [this] { ChangeFontsButtonClick(); });
    QObject::connect(defaultFont, &QPushButton::clicked, this, [this] { DefaultFontButtonClick(); });
    rowHeightEdit_->onChange = [this] { ValueEditChange(rowHeightEdit_, &BaseGridOption::SetRowHeight); };
    cellLeftOffsetEdit_->onChange = [this] {
        ValueEditChange(cellLeftOffsetEdit_, &BaseGridOption::SetCellLeftOffset);
    };
    cellTopOffsetEdit_->onChange = [this] {
        ValueEditChange(cellTopOffsetEdit_, &BaseGridOption::SetCellTopOffset);
    };
    // Leaving an edit is caught through eventFilter, which calls ValueEditExit on focus loss.
    for (UpDownEdit* edit : {rowHeightEdit_, cellLeftOffsetEdit_, cellTopOffsetEdit_})
        edit->installEventFilter(this);
    QObject::connect(pages_, &QTabWidget::currentChanged, this, [this](int index) { ShowPage(index); });
    // setCurrentIndex emits nothing when page 0 is already current, as on the first show, so the
    // page is filled by an explicit call. modified_ is not reset here: a dialog shown again after
    // a change still offers OK.
    onShow = [this] {
        pages_->setCurrentIndex(0);
        ShowPage(0);
        buttons_.SetChanged(modified_);
    };
}

// With the range 2 to 100, "250" gives 100 and "1" gives 2, but the text is left alone in both
// cases. That lets the user type "15" through the intermediate "1" without the edit changing under
// the cursor.
int32_t TBaseGridOptionForm::ReadClampedValue(UpDownEdit* edit) {
    int32_t value = 0;
    if (!ParseDecimalText(edit->Text(), value)) {
        // Moving the up-down must not run ValueEditChange again from inside the call that is
        // reading the value.
        EventsOff off(eventsEnabled_);
        edit->SetPosition(edit->Minimum());
        return edit->Minimum();
    }
    if (value < edit->Minimum()) return edit->Minimum();
    if (value > edit->Maximum()) return edit->Maximum();
    return value;
}

// Only watches: the event is passed on to the base class in every case, so the edits still handle
// their own focus loss.
bool TBaseGridOptionForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut)
        for (UpDownEdit* edit : {rowHeightEdit_, cellLeftOffsetEdit_, cellTopOffsetEdit_})
            if (watched == edit) ValueEditExit(edit);
    return Form::eventFilter(watched, event);
}

// The case numbers follow the order of the addTab calls in the constructor; moving a page means
// changing both. Any other index, such as the -1 Qt reports for no current tab, is ignored.
void TBaseGridOptionForm::ShowPage(int index) {
    switch (index) {
        case 0:
            GridSelectionTabSheetShow();
            break;
        case 1:
            GridFontsTabSheetShow();
            break;
        case 2:
            GridDisplayTabSheetShow();
            break;
        default:
            break;
    }
}

void TBaseGridOptionForm::GridSelectionTabSheetShow() {
    // Showing the page must not write the item index back. A stored 2, for instance, appears as
    // the second choice and stays 2 until the user clicks.
    EventsOff off(eventsEnabled_);
    // The grid keeps the row number for every value but 0.
    gridSelectionRadioGroup_->SetItemIndex(options_.GetGridSelection() == BaseGridOption::kSelectByData ? 0
                                                                                                        : 1);
}

void TBaseGridOptionForm::GridFontsTabSheetShow() {
    ShowFontInfo();
}

void TBaseGridOptionForm::GridDisplayTabSheetShow() {
    RefreshSample();
}

// Reads the font back from options_ instead of taking it as an argument, so callers must store the
// new font before calling this.
void TBaseGridOptionForm::ShowFontInfo() {
    const FontSpec& font = options_.GetFont();
    nameValueLabel_->setText(ToQt(BaseGridOption::GetFontNameText(font)));
    styleValueLabel_->setText(ToQt(BaseGridOption::GetFontStyleText(font)));
    sizeValueLabel_->setText(ToQt(BaseGridOption::GetFontSizeText(font)));
    sampleMemo_->setFont(ToQFont(font));
}

// The offsets are not properties of the grid widget; they take effect only when
// SampleDrawGridDrawCell reads them. The explicit viewport update is therefore what makes a
// changed offset visible.
void TBaseGridOptionForm::RefreshSample() {
    sampleDrawGrid_->setFont(ToQFont(options_.GetFont()));
    sampleDrawGrid_->verticalHeader()->setDefaultSectionSize(options_.GetRowHeight());
    sampleDrawGrid_->viewport()->update();
}

// Draws from the current options_ at every paint, so nothing is cached between changes. With a
// cell left edge of 64 and a left offset of 3, the text starts at 67.
void TBaseGridOptionForm::SampleDrawGridDrawCell(int col, int row, const CanvasRect& rect,
                                                 Canvas& canvas) const {
    const bool fixed = row < sampleDrawGrid_->FixedRows() || col < sampleDrawGrid_->FixedCols();
    // Works on a copy, so the sample's window text colour does not replace the colour stored in
    // the options.
    FontSpec font = options_.GetFont();
    font.color = clWindowText;
    canvas.SetFont(font);
    canvas.SetBrushColor(fixed ? clBtnFace : clWindow);
    canvas.FillRect(rect);
    canvas.TextRect(rect, rect.left + options_.GetCellLeftOffset(), rect.top + options_.GetCellTopOffset(),
                    SampleCellText(col, row));
}

// Row 0 and column 0 act as headings: column 0, row 2 gives "Row2", column 3, row 0 gives "Col3",
// and the corner stays empty.
std::string TBaseGridOptionForm::SampleCellText(int col, int row) {
    std::string text;
    if (row > 0) text = "Row" + std::to_string(row);
    if (col > 0) text += "Col" + std::to_string(col);
    return text;
}

void TBaseGridOptionForm::ChangeFontsButtonClick() {
    // The font dialog edits a copy, so cancelling leaves both dialogFont_ and options_ as they
    // were.
    FontSpec chosen = dialogFont_;
    if (!Ui().ChooseFont(this, chosen)) return;
    // The dialog offers no effects: colour, underline and strike-out stay as they were.
    chosen.color = dialogFont_.color;
    chosen.underline = dialogFont_.underline;
    chosen.strikeOut = dialogFont_.strikeOut;
    dialogFont_ = chosen;
    options_.SetFont(chosen);
    SetModified();
    ShowFontInfo();
}

void TBaseGridOptionForm::DefaultFontButtonClick() {
    options_.SetDefaultFont(dialogFont_);
    // The labels and the sample text take whatever font SetDefaultFont has put into options_.
    ShowFontInfo();
    SetModified();
}

// Serves all three number edits; the setter passed in decides which option receives the value. It
// must be stored before RefreshSample, which reads options_.
void TBaseGridOptionForm::ValueEditChange(UpDownEdit* edit, void (BaseGridOption::*set)(int32_t)) {
    if (!eventsEnabled_) return;
    (options_.*set)(ReadClampedValue(edit));
    RefreshSample();
    SetModified();
}

// The comparison is between texts, so "007" at position 7 is rewritten as "7". A text that already
// matches is not set again, which avoids a needless change event.
void TBaseGridOptionForm::ValueEditExit(UpDownEdit* edit) {
    const std::string position = std::to_string(edit->Position());
    if (edit->Text() != position) edit->SetText(position);
}

// The flag only goes up: typing the old value back in does not disable OK again.
void TBaseGridOptionForm::SetModified() {
    modified_ = true;
    buttons_.SetChanged(true);
}
