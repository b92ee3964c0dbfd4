/*
 * Runs the screen that creates a position or modifies an existing one. FormShow fills the controls
 * from mPosition and makes mEntry from it, the record that the handlers change and OK sends.
 * OnExternalSymbolChanged takes the instrument from the session's definitions, and the report date
 * comes from a chooser. OK validates, asks for confirmation, validates again and sends; mErrorText
 * carries a refusal to the red label, and mayClose_ tells the close query whether the screen may
 * go. The checks against the session go through rules_, which FormShow makes.
 */
#include "client/TPositionScreenForm.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include "client/PositionCommands.h"
#include "fields/WindowTools.h"
#include "grid/ControlTools.h"
#include "grid/FieldBinding.h"
#include "grid/TBoldDateInputForm.h"
#include "grid/TFilteredListForm.h"
#include "session/KVNEventManager.h"
#include "toolkit/Action.h"
#include "toolkit/AlertLabel.h"
#include "toolkit/ComboBox.h"
#include "toolkit/DateTimePicker.h"
#include "toolkit/Edit.h"
#include "toolkit/QtText.h"
#include "toolkit/UiHost.h"

namespace {

constexpr const char* kCreateCaption = "Create a position";

// Cuts the text by position: "20240315" gives year 2024, month 3, day 15. A text shorter than
// eight characters gives a default FormDateTime, which keeps substr from starting past its end.
FormDateTime ToFormDate(const std::string& yyyymmdd) {
    if (yyyymmdd.size() < 8) return {};
    return FormDateTime::Date(std::atoi(yyyymmdd.substr(0, 4).c_str()),
                              std::atoi(yyyymmdd.substr(4, 2).c_str()),
                              std::atoi(yyyymmdd.substr(6, 2).c_str()));
}

std::string ToDateText(const FormDateTime& date) {
    // The remainders bound the width of each part, so the text always fits the buffer. The zero
    // padding keeps the eight-character form that ToFormDate cuts by position: 5 March 2024
    // becomes "20240305".
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", date.year % 10000, date.month % 100, date.day % 100);
    return text;
}

// An empty text counts as blank too, as the search finds nothing in it either.
bool IsBlankDate(const MDateYYYYMMDD& date) {
    return date.ToString().find_first_not_of(' ') == std::string::npos;
}

// The buddy is the control that takes the focus when the user presses the label's mnemonic, the
// letter after "&" in the text. The parent owns the label and deletes it.
QLabel* MakeLabel(QWidget* parent, const char* text, const char* name, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    if (buddy) label->setBuddy(buddy);
    return label;
}

}  // namespace

// Builds and wires the controls without showing a position: the values, the rules and the choice
// between creating and modifying wait for FormShow. The widgets are children of the form or of its
// group box, so Qt deletes them with it.
TPositionScreenForm::TPositionScreenForm(QWidget* owner, KVNEventManager* session)
    : Form(owner), mEventManager(session) {
    setObjectName("PositionScreenForm");
    setWindowTitle(QString::fromUtf8(kCreateCaption));
    SetCentreOnOwner(true);
    // The screen starts as an entry of a new position; FormShow changes the action to Update when
    // it modifies one.
    mAction.Set(EnumActionType::Add);

    mpAccountNumberEdit = new Edit(this, "mpAccountNumberEdit");
    mpAccountNumberLabel = MakeLabel(this, "&Account Number", "mpAccountNumberLabel", mpAccountNumberEdit);
    auto* mandatory = new QLabel(QStringLiteral(" * "), this);
    mandatory->setStyleSheet(QStringLiteral("color: red"));
    // A screen reader says what the mark means, and the field says it is required.
    mandatory->setAccessibleName(QStringLiteral("Required"));
    mpAccountNumberEdit->setAccessibleDescription(QStringLiteral("Required"));
    mpExternalSymbolEdit = new Edit(this, "mpExternalSymbolEdit");
    mpExternalSymbolLabel =
        MakeLabel(this, "&External Symbol", "mpExternalSymbolLabel", mpExternalSymbolEdit);
    SymbolsButton = new QPushButton(QStringLiteral("..."), this);
    SymbolsButton->setObjectName("SymbolsButton");
    SymbolsButton->setAccessibleName(QStringLiteral("Choose instrument"));
    ReportDateEdit = new Edit(this, "ReportDateEdit");
    // The date shown is a long text in the user's locale that is not parsed again, so it changes
    // through the chooser, not by typing.
    ReportDateEdit->setReadOnly(true);
    ReportDateEdit->SetText("__/__/__");
    mpReportDateLabel = MakeLabel(this, "Report Date", "mpReportDateLabel", ReportDateEdit);
    SelectReportDateButton = new QPushButton(QStringLiteral("..."), this);
    SelectReportDateButton->setObjectName("SelectReportDateButton");
    SelectReportDateButton->setAccessibleName(QStringLiteral("Choose report date"));
    mpClassSymbolEdit = new Edit(this, "mpClassSymbolEdit");
    mpClassSymbolLabel = MakeLabel(this, "Class Symbol", "mpClassSymbolLabel", mpClassSymbolEdit);
    mpCallPutCodeComboBox = new ComboBox(this, "mpCallPutCodeComboBox", ComboBox::Style::DropDownList, true);
    mpCallPutCodeLabel = MakeLabel(this, "Call Put Code", "mpCallPutCodeLabel", mpCallPutCodeComboBox);
    mpStrikePriceEdit = new Edit(this, "mpStrikePriceEdit");
    mpStrikePriceLabel = MakeLabel(this, "Strike Price", "mpStrikePriceLabel", mpStrikePriceEdit);
    mpExpirationDateDateTimePicker = new DateTimePicker(this, "mpExpirationDateDateTimePicker");
    mpExpirationDateDateTimePicker->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    mpExpirationDateLabel =
        MakeLabel(this, "Expiration Date", "mpExpirationDateLabel", mpExpirationDateDateTimePicker);
    auto* quantities = new QGroupBox(QStringLiteral("Quantities"), this);
    mpShortQuantityEdit = new Edit(quantities, "mpShortQuantityEdit");
    mpShortQuantityLabel = MakeLabel(quantities, "&Short", "mpShortQuantityLabel", mpShortQuantityEdit);
    mpLongQuantityEdit = new Edit(quantities, "mpLongQuantityEdit");
    mpLongQuantityLabel = MakeLabel(quantities, "&Long", "mpLongQuantityLabel", mpLongQuantityEdit);
    // A screen reader hears a refusal as it shows.
    mpErrorMessageLabel = new AlertLabel(this, "mpErrorMessageLabel");
    mpErrorMessageLabel->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    mpOkButton = new QPushButton(QStringLiteral("O&K"), this);
    mpOkButton->setObjectName("mpOkButton");
    mpCancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    mpCancelButton->setObjectName("mpCancelButton");

    OKAction = new Action(this, "O&K");
    OKAction->setObjectName("OKAction");
    actions_.Add(OKAction);
    OKAction->onExecute = [this](Action&) { OKActionExecute(); };
    auto* cancelAction = new Action(this, "&Cancel");
    // Cancel raises the flag itself, so that its close does not depend on what an earlier OK left
    // there.
    cancelAction->onExecute = [this](Action&) { mayClose_ = true; };
    BindButton(mpOkButton, mrOk, OKAction);
    BindButton(mpCancelButton, mrCancel, cancelAction);
    SetCancelButton(mpCancelButton);
    connect(SymbolsButton, &QPushButton::clicked, this, [this] { SymbolsButtonClick(); });
    connect(SelectReportDateButton, &QPushButton::clicked, this, [this] { SelectReportDateOnClick(); });
    mpExternalSymbolEdit->onChange = [this] { OnExternalSymbolChanged(); };
    // The texts that OK checks for forbidden characters refuse them as they are typed.
    for (Edit* edit : {mpAccountNumberEdit, mpExternalSymbolEdit, mpShortQuantityEdit, mpLongQuantityEdit})
        GuardRecordText(edit);

    auto* quantityLayout = new QGridLayout(quantities);
    quantityLayout->addWidget(mpShortQuantityLabel, 0, 0);
    quantityLayout->addWidget(mpShortQuantityEdit, 0, 1);
    quantityLayout->addWidget(mpLongQuantityLabel, 1, 0);
    quantityLayout->addWidget(mpLongQuantityEdit, 1, 1);
    auto* layout = new QGridLayout(this);
    // The row number moves on with the last widget of each row, so a new widget in a row must go
    // before the one that has row++.
    int row = 0;
    layout->addWidget(mpAccountNumberLabel, row, 0);
    layout->addWidget(mpAccountNumberEdit, row, 1);
    layout->addWidget(mandatory, row++, 2);
    layout->addWidget(mpExternalSymbolLabel, row, 0);
    layout->addWidget(mpExternalSymbolEdit, row, 1);
    layout->addWidget(SymbolsButton, row++, 2);
    layout->addWidget(mpReportDateLabel, row, 0);
    layout->addWidget(ReportDateEdit, row, 1);
    layout->addWidget(SelectReportDateButton, row++, 2);
    layout->addWidget(mpClassSymbolLabel, row, 0);
    layout->addWidget(mpClassSymbolEdit, row++, 1);
    layout->addWidget(mpCallPutCodeLabel, row, 0);
    layout->addWidget(mpCallPutCodeComboBox, row++, 1);
    layout->addWidget(mpStrikePriceLabel, row, 0);
    layout->addWidget(mpStrikePriceEdit, row++, 1);
    layout->addWidget(mpExpirationDateLabel, row, 0);
    layout->addWidget(mpExpirationDateDateTimePicker, row++, 1);
    layout->addWidget(quantities, row++, 0, 1, 3);
    layout->addWidget(mpErrorMessageLabel, row++, 0, 1, 3);
    layout->addWidget(mpOkButton, row, 1, Qt::AlignRight);
    layout->addWidget(mpCancelButton, row, 2);

    onShow = [this] { FormShow(); };
    // A refused OK is refused once.
    onCloseQuery = [this] {
        const bool answer = mayClose_;
        mayClose_ = true;
        return answer;
    };
}

TPositionScreenForm::~TPositionScreenForm() = default;

// Reads mPosition and mCreateMode as they stand when the screen is shown, so the caller's values
// must be in place by then. The rules are made first, because OnExternalSymbolChanged does nothing
// without them.
void TPositionScreenForm::FormShow() {
    rules_ = std::make_unique<PositionEntryRules>(*mEventManager);
    // The row's entry; OK reads the quantities from their edits again.
    mEntry = PositionCommands::MakeEntry(mPosition);
    // Kept apart from the picker: the checks of a new position use this value, which follows the
    // instrument, and not the date that the picker shows.
    mExpirationDate = mPosition.ExpirationDate;

    ShowValueInEdit(mPosition.AccountNumber, mpAccountNumberEdit);
    ShowValueInEdit(mPosition.ExternalSymbol, mpExternalSymbolEdit);
    ShowValueInEdit(mPosition.ClassSymbol, mpClassSymbolEdit);
    ShowValueInEdit(mPosition.LongQuantity, mpLongQuantityEdit);
    ShowValueInEdit(mPosition.ShortQuantity, mpShortQuantityEdit);
    mpStrikePriceEdit->SetText(mPosition.StrikePrice.ToString());
    mpStrikePriceEdit->SetMaxLength(32);
    mpCallPutCodeComboBox->Clear();
    ShowEnumInComboBox(mPosition.CallPutCode, mpCallPutCodeComboBox, mpCallPutCodeLabel, false);
    // The instrument's fields are shown, not typed.
    ShowControlWithLabel(mpClassSymbolEdit, mpClassSymbolLabel, true);
    ShowControlWithLabel(mpCallPutCodeComboBox, mpCallPutCodeLabel, true);
    ShowControlWithLabel(mpStrikePriceEdit, mpStrikePriceLabel, true);
    ShowControlWithLabel(mpExpirationDateDateTimePicker, mpExpirationDateLabel, true);

    if (mCreateMode) {
        mExternalSymbols = rules_->ExternalSymbols();
        // A blank report date means there are no dates to show yet: the picker starts at the
        // current day, while the report date's edit is left alone, with the constructor's
        // placeholder on a first show. A position that brings a report date has both of its dates
        // shown.
        if (IsBlankDate(mPosition.ReportDate)) {
            SetDatePickerFromPoint(mpExpirationDateDateTimePicker, GetEarliestDate(), GetLatestDate(),
                                   CurrentDateTimePoint());
        } else {
            ShowReportDate(mPosition.ReportDate);
            ShowExpirationDate(mPosition.ExpirationDate);
        }
        // What follows is for modifying only; a new position keeps its account, symbol and report
        // date open to input.
        return;
    }
    ShowReportDate(mPosition.ReportDate);
    // These fields say which position is being modified, so they are locked; the quantities stay
    // open.
    for (QWidget* control : std::initializer_list<QWidget*>{mpAccountNumberEdit, mpExternalSymbolEdit,
                                                            ReportDateEdit, SelectReportDateButton})
        control->setEnabled(false);
    SymbolsButton->setEnabled(false);
    SymbolsButton->setVisible(false);
    // The symbol's edit asks for the width that the hidden button no longer uses.
    mpExternalSymbolEdit->setMinimumWidth(mpExternalSymbolEdit->width() + SymbolsButton->width());
    setWindowTitle(QStringLiteral("Modify a position"));
    ShowExpirationDate(mPosition.ExpirationDate);
    mAction.Set(EnumActionType::Update);
}

void TPositionScreenForm::ShowReportDate(const MDateYYYYMMDD& date) {
    const QDate shown = ToQDate(ToFormDate(date.ToString()));
    // Shown in the desk's own words, whose letters Windows-1252 may not hold; never read back.
    ReportDateEdit->setText(QLocale().toString(shown, QLocale::LongFormat));
}

void TPositionScreenForm::ShowExpirationDate(const MDateYYYYMMDD& date) {
    SetDatePickerRange(mpExpirationDateDateTimePicker, GetEarliestDate(), GetLatestDate(),
                       ToFormDate(date.ToString()));
}

// Looks the symbol up and brings the entry and the shown instrument fields in line with it. It
// runs on a change of the edit and again from OKActionExecute, so it must give the same result
// when repeated. Before FormShow has made the rules it does nothing.
void TPositionScreenForm::OnExternalSymbolChanged() {
    if (!rules_) return;
    BraeExternalSymbol symbol;
    std::string error;
    // The error goes to a local and is dropped, so that a half-typed symbol does not put a message
    // in mErrorText.
    if (!ReadValueFromEdit(symbol, mpExternalSymbolEdit, mpExternalSymbolLabel, error, false, false)) return;
    // In modify mode the entry keeps the row's own instrument, found or not: the symbol may be
    // shared, blank or unknown.
    if (mCreateMode) {
        mEntry.Group.Clear();
        mEntry.Instrument.Clear();
    } else {
        mEntry.Group = mPosition.Group;
        mEntry.Instrument = mPosition.Instrument;
    }
    // Cleared before the lookup, so that a symbol that is not found leaves no expiration date of
    // the symbol before it for the checks to use.
    mExpirationDate.Clear();
    const BraeGroupInstrumentDefinition* found = rules_->FindBySymbol(symbol.ToString());
    if (!found) return;
    // Only a new position takes the instrument found. When modifying, the definition just
    // refreshes the fields on the screen.
    if (mCreateMode) {
        mEntry.Group = found->Group;
        mEntry.Instrument = found->Instrument;
    }
    mpStrikePriceEdit->SetText(found->StrikePrice.ToString());
    mpClassSymbolEdit->SetText(found->ClassSymbol.ToString());
    mExpirationDate = found->ExpirationDate;
    ShowExpirationDate(found->ExpirationDate);
    SelectComboBoxItem(mpCallPutCodeComboBox, found->CallPutCode.ToString());
}

// Lets the user pick the report date from the session's reportable dates. Without a range to offer
// no chooser opens, and leaving it by anything but OK keeps the entry's date.
void TPositionScreenForm::SelectReportDateOnClick() {
    std::string first;
    std::string last;
    if (!PositionEntryRules::ReportDateRange(mEventManager->ReportableDates, first, last)) return;
    TBoldDateInputForm chooser(this, "Report Date", "Select a valid report date");
    chooser.SetDateRange(ToFormDate(first), ToFormDate(last));
    // The range runs from the first to the last date and may span days that are not reportable;
    // the bold ones are those that are.
    for (const MDateYYYYMMDD& date : mEventManager->ReportableDates)
        chooser.AddBoldDate(ToFormDate(date.ToString()));
    if (chooser.ShowModal() != mrOk) return;
    // The entry is set first and the edit is then filled from it, so that the date shown is the
    // one that will be sent.
    mEntry.ReportDate.SetText(ToDateText(chooser.GetDate()).c_str());
    ShowReportDate(mEntry.ReportDate);
}

void TPositionScreenForm::SymbolsButtonClick() {
    TFilteredListForm list(this);
    // The list gets the address of this text, which holds the symbol now in the edit, and the
    // choice is read from it after OK. It must therefore outlive the modal loop.
    std::string chosen = mpExternalSymbolEdit->Text();
    // The symbols the session holds now, not those of the screen's opening.
    if (rules_) mExternalSymbols = rules_->ExternalSymbols();
    list.Prepare("External Symbol", &chosen, mExternalSymbols);
    if (list.ShowModal() != mrOk) return;
    mpExternalSymbolEdit->SetText(chosen);
}

// Maps the field named by a failed check to its control. None leaves the focus where it is, so
// callers can pass a result on without testing it first.
void TPositionScreenForm::FocusFailure(PositionEntryRules::Focus focus) {
    using Focus = PositionEntryRules::Focus;
    switch (focus) {
        case Focus::AccountNumber:
            FocusIfReachable(mpAccountNumberEdit);
            break;
        case Focus::LongQuantity:
            FocusIfReachable(mpLongQuantityEdit);
            break;
        case Focus::ShortQuantity:
            FocusIfReachable(mpShortQuantityEdit);
            break;
        case Focus::ReportDateButton:
            FocusIfReachable(SelectReportDateButton);
            break;
        case Focus::None:
            break;
    }
}

// Checks what only a new position needs: the account number as typed, then the entry against the
// session's data. The account must be read into mEntry first, because the rules look at the entry
// and not at the edit.
bool TPositionScreenForm::ValidateNewPosition() {
    if (!ReadValueFromEdit(mEntry.AccountNumber, mpAccountNumberEdit, mpAccountNumberLabel, mErrorText, true,
                           false))
        return false;
    // Out of a session the store is empty, and its checks would refuse every account: they wait
    // for the next login, and the send refuses the position meanwhile.
    if (!mEventManager->IsReady()) return true;
    const PositionEntryRules::Failure failure =
        rules_->ValidateNewPosition(mEntry, mExpirationDate.ToString());
    mErrorText = failure.message;
    FocusFailure(failure.focus);
    // A Failure converts to true when there is something to refuse, so its negation means that the
    // position passed.
    return !failure;
}

// Fills mEntry from the edits and stops at the first refusal, so mErrorText holds one message at a
// time: the new position's checks, then the long quantity, the short quantity and last the rules
// on both. It can be run again at will, as OKActionExecute does after its question.
bool TPositionScreenForm::ValidateForm() {
    mErrorText.clear();
    if (mCreateMode && !ValidateNewPosition()) return false;
    if (!ReadValueFromEdit(mEntry.LongQuantity, mpLongQuantityEdit, mpLongQuantityLabel, mErrorText, false,
                           false))
        return false;
    if (!ReadValueFromEdit(mEntry.ShortQuantity, mpShortQuantityEdit, mpShortQuantityLabel, mErrorText, false,
                           false))
        return false;
    // This check works on the entry alone, so it runs in both modes and also while the session is
    // not ready.
    const PositionEntryRules::Failure failure = PositionEntryRules::ValidateQuantitiesAndDate(mEntry);
    mErrorText = failure.message;
    FocusFailure(failure.focus);
    return !failure;
}

// Carries an OK from the first check to the send. Each step that fails returns at once, and the
// order matters: nothing is asked before the entry is valid, and nothing is sent before the
// answer.
void TPositionScreenForm::OKActionExecute() {
    mpErrorMessageLabel->Clear();
    // Lowered first, so that each early return below refuses the close that follows the button's
    // modal result and the screen stays open. Only a successful send raises it again here.
    mayClose_ = false;
    // The instrument of a new position is looked up again in the session's store: a login since
    // the symbol was typed brought a new load.
    if (mCreateMode && mEventManager->IsReady()) OnExternalSymbolChanged();
    if (!ValidateForm()) {
        mpErrorMessageLabel->SetText(mErrorText);
        return;
    }
    // The window's title names the action in the question as well, so a modification reads "You
    // are about to : Modify a position".
    const std::string caption = FromQt(windowTitle());
    const CommandDescription description = PositionCommands::EntryDescription(mAction.ToEnum(), caption);
    const std::string what = KVNEventManager::DescribeCommand(mEntry, description);
    // Refused while the session is not ready, before the question: the box offers the login, and
    // the screen stays open with what was typed, for another OK once the new session is loaded.
    if (!mEventManager->CheckReady(this, what)) return;
    // Looked up before the question too, so that the user is not asked to confirm a change to a
    // position that is already gone.
    if (!TakeStoredPosition(caption, what)) return;
    if (Ui().MessageBox(this,
                        "You are about to : " + caption + "\n\nPress OK button to proceed with this action ",
                        caption, BoxIcon::Information, BoxButtons::OkCancel) != mrOk)
        return;
    // The question's loop takes the server's messages in, another user's changes among them, and
    // an entry stores its position whatever the screen's mode: what OK checked against the store
    // is checked again, so that a position deleted meanwhile is not entered again and one entered
    // meanwhile is not overwritten.
    if (mEventManager->IsReady()) {
        // The lookup comes before the validation, which needs the instrument and expiration date
        // that it puts in place.
        if (mCreateMode) OnExternalSymbolChanged();
        if (!ValidateForm()) {
            mpErrorMessageLabel->SetText(mErrorText);
            return;
        }
        if (!TakeStoredPosition(caption, what)) return;
    }
    if (!mEventManager->SendOrShowNotSent(this, mEntry, description)) return;
    // Set only after the send has succeeded, so a screen that was cancelled or refused does not
    // count as sent.
    mSent = true;
    mayClose_ = true;
}

// Finds the position being modified in the session's store and takes its current key; a new
// position has none to find and passes at once. On false the user has already been told, so the
// caller just returns.
bool TPositionScreenForm::TakeStoredPosition(const std::string& caption, const std::string& what) {
    if (mCreateMode) return true;
    // The position modified as the store holds it now: gone, nothing is sent for it.
    const KB_Position* stored = mEventManager->FindPosition(mPosition);
    if (!stored) {
        KVNEventManager::ShowRecordsGone(this, caption, {what});
        return false;
    }
    // The key is copied and the pointer dropped, since the store can change while a later message
    // box runs. OKActionExecute calls this again after its question for the same reason.
    mPositionKey = stored->Key;
    return true;
}
