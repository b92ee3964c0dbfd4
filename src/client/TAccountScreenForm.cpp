#include "client/TAccountScreenForm.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSize>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "client/AccountEntryReader.h"
#include "client/AccountParticipants.h"
#include "client/AccountScreenCommands.h"
#include "client/AccountScreenPlan.h"
#include "grid/ControlTools.h"
#include "grid/FieldBinding.h"
#include "session/KVNEventManager.h"
#include "store/KR_Account.h"
#include "toolkit/Action.h"
#include "toolkit/AlertLabel.h"
#include "toolkit/CheckBox.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Edit.h"
#include "toolkit/QtText.h"
#include "toolkit/UiHost.h"

namespace {
using Item = AccountScreenItem;

// The screen's fields above its buttons, scrolled when the screen has less room than they need (a
// laptop's screen at 150% or 200%, a large font): the form keeps within the screen, its OK and
// Cancel on it, and the field that takes the keyboard is scrolled into view. Where they fit, the
// area is as large as the fields and shows no scroll bar.
class AccountFieldsArea : public QScrollArea {
public:
    explicit AccountFieldsArea(QWidget* parent) : QScrollArea(parent) {
        setObjectName("AccountFieldsArea");
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A field that takes the keyboard by its letter or a click comes into view, as by Tab.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && widget() && widget()->isAncestorOf(now)) ensureWidgetVisible(now);
        });
    }
    // A field shown or hidden, or the error's lines, change the fields' size: the form follows.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
    // The whole fields, without the bound QScrollArea puts on its hint.
    QSize sizeHint() const override { return widget() ? widget()->sizeHint() : QScrollArea::sizeHint(); }
    // As wide as the fields and a scroll bar, as low as a few lines.
    QSize minimumSizeHint() const override {
        if (!widget()) return QScrollArea::minimumSizeHint();
        const int bar = verticalScrollBar()->sizeHint().width();
        return {widget()->minimumSizeHint().width() + bar,
                std::min(widget()->sizeHint().height(), 4 * fontMetrics().lineSpacing())};
    }
};

}  // namespace

// Every item of the screen: its control (a mark, panel or button for those items) and its label.
struct TAccountScreenForm::Controls {
    std::array<QWidget*, AccountScreenPlan::kItemCount> widget{};
    std::array<QLabel*, AccountScreenPlan::kItemCount> label{};

    QWidget*& Widget(Item item) { return widget[std::size_t(item)]; }
    QLabel*& Label(Item item) { return label[std::size_t(item)]; }
    Edit* EditOf(Item item) { return static_cast<Edit*>(Widget(item)); }
    ComboBox* ComboOf(Item item) { return static_cast<ComboBox*>(Widget(item)); }

    // A required field's control and its mark.
    std::vector<std::pair<QWidget*, QWidget*>> required;

    CheckBox* reportable = nullptr;
    CheckBox* monitoring = nullptr;
    AlertLabel* errorLabel = nullptr;
    QScrollArea* fieldsArea = nullptr;
    QPushButton* unlinkButton = nullptr;
};

namespace {

// Reads the screen's items through the field binding, into the form's error text.
class ControlReader {
public:
    ControlReader(TAccountScreenForm::Controls& controls, std::string& error) : c_(controls), error_(error) {}

    template <class T>
    bool Text(T& value, Item item, bool mandatory, bool charCheck) {
        return charCheck ? ReadValueFromEdit(value, c_.EditOf(item), c_.Label(item), error_, mandatory, false)
                         : ReadValueFromEditNoCharCheck(value, c_.EditOf(item), c_.Label(item), error_,
                                                        mandatory, false);
    }
    template <class T>
    bool Enum(T& value, Item item, bool mandatory) {
        return ReadEnumFromComboBox(value, c_.ComboOf(item), c_.Label(item), error_, mandatory);
    }
    bool OwnVisible(Item item) const { return !c_.widget[std::size_t(item)]->isHidden(); }
    std::string ComboText(Item item) const {
        return static_cast<ComboBox*>(c_.widget[std::size_t(item)])->Text();
    }
    const std::string& Error() const { return error_; }

private:
    TAccountScreenForm::Controls& c_;
    std::string& error_;
};

QLabel* MakeMark(QWidget* parent, const char* name) {
    auto* mark = new QLabel(QStringLiteral(" * "), parent);
    mark->setObjectName(QString::fromLatin1(name));
    mark->setStyleSheet(QStringLiteral("color: red"));
    // A screen reader says what the mark means, not the star.
    mark->setAccessibleName(QStringLiteral("Required"));
    return mark;
}

}  // namespace

TAccountScreenForm::TAccountScreenForm(QWidget* owner, KVNEventManager& session,
                                       const AccountDisplayData& account, Mode mode)
    : Form(owner), session_(session), account_(account), mode_(mode), c_(std::make_unique<Controls>()) {
    setObjectName("AccountScreenForm");
    setWindowTitle(QStringLiteral("Create Account Profile"));
    SetCentreOnOwner(true);
    BuildControls();
    onShow = [this] { FormShow(); };
    // Only a failed check keeps the dialog open, and only once.
    onCloseQuery = [this] {
        const bool answer = mayClose_;
        mayClose_ = true;
        return answer;
    };
}

TAccountScreenForm::~TAccountScreenForm() = default;

void TAccountScreenForm::BuildControls() {
    Controls& c = *c_;
    // A row of a grid: the label, the control and, for a required field, its mark.
    auto row = [&c](QGridLayout* grid, int line, int column, Item item, const char* caption, QWidget* control,
                    Item mark = Item::None, const char* markName = nullptr) {
        auto* label = new QLabel(ToQt(caption), control->parentWidget());
        label->setObjectName(control->objectName() + QStringLiteral("Label"));
        label->setBuddy(control);
        grid->addWidget(label, line, column * 3);
        grid->addWidget(control, line, column * 3 + 1);
        c.Widget(item) = control;
        c.Label(item) = label;
        if (mark != Item::None) {
            c.Widget(mark) = MakeMark(control->parentWidget(), markName);
            grid->addWidget(c.Widget(mark), line, column * 3 + 2);
            c.required.emplace_back(control, c.Widget(mark));
        }
    };
    auto edit = [](QWidget* parent, const char* name, int width) {
        auto* e = new Edit(parent, name);
        e->SetMaxLength(width);
        return e;
    };
    auto combo = [](QWidget* parent, const char* name) {
        return new ComboBox(parent, name, ComboBox::Style::DropDownList, true);
    };

    // The account management ids and participant, for Jek users and master accounts.
    auto* jekPanel = new QWidget(this);
    jekPanel->setObjectName("mpJEKPanel");
    c.Widget(Item::JekPanel) = jekPanel;
    auto* management = new QGroupBox(QStringLiteral("VEXT Account Management"), jekPanel);
    management->setObjectName("mpVEXTAccountManagementGroupBox");
    (new QVBoxLayout(jekPanel))->addWidget(management);
    auto* managementGrid = new QGridLayout(management);
    row(managementGrid, 0, 0, Item::MasterAccountId, "Master Account ID",
        edit(management, "mpMasterAccountIdEdit", 16));
    row(managementGrid, 0, 1, Item::AccountId, "Account ID", edit(management, "mpAccountIdEdit", 16));
    row(managementGrid, 0, 2, Item::ParticipantId, "&Participant ID",
        combo(management, "mParticipantIdComboBox"), Item::RequiredParticipantId,
        "mpRequiredParticipantIdLabel");

    // Both participant lists are labelled alike; the management group's is told apart by its group.
    c.Widget(Item::ParticipantId)->setAccessibleName(QStringLiteral("Account management participant ID"));

    auto* namePanel = new QWidget(this);
    namePanel->setObjectName("mpNamePanel");
    auto* nameGrid = new QGridLayout(namePanel);
    row(nameGrid, 0, 0, Item::Name, "&Name", edit(namePanel, "mpNameEdit", 25), Item::RequiredName,
        "mpRequiredNameLabel");
    row(nameGrid, 0, 1, Item::NonReportableParticipantId, "&Participant ID",
        combo(namePanel, "mNonReportableParticipantIdComboBox"), Item::RequiredNonReportableParticipantId,
        "mpNonReportableRequiredParticipantIdLabel");
    row(nameGrid, 1, 0, Item::AffiliatedCie, "&Affiliated Company Name",
        edit(namePanel, "mpAffiliatedCieEdit", 24));
    c.reportable = new CheckBox(namePanel, "ReportableCheckBox", "Once Reportable");
    c.reportable->setEnabled(false);
    c.monitoring = new CheckBox(namePanel, "MonitoringCheckBox", "Active For Reportin&g");
    c.Widget(Item::Reportable) = c.reportable;
    c.Widget(Item::Monitoring) = c.monitoring;
    nameGrid->addWidget(c.reportable, 1, 4);
    nameGrid->addWidget(c.monitoring, 1, 5);

    auto* accountPanel = new QWidget(this);
    accountPanel->setObjectName("mpAccountPanel");
    auto* accountLayout = new QVBoxLayout(accountPanel);
    auto* accountBox = new QGroupBox(QStringLiteral("Account"), accountPanel);
    accountBox->setObjectName("mpAccountGroupBox");
    accountLayout->addWidget(accountBox);
    auto* accountGrid = new QGridLayout(accountBox);
    row(accountGrid, 0, 0, Item::Number, "N&umber", edit(accountBox, "mpNumberEdit", 16),
        Item::RequiredNumber, "mpRequiredNumberLabel");
    row(accountGrid, 0, 1, Item::OwnerId, "&Owner ID", edit(accountBox, "mpAccountOwnerIDEdit", 24),
        Item::RequiredOwnerId, "mpRequiredOwnerIDLabel");
    row(accountGrid, 1, 0, Item::OwnerType, "O&wner Type", combo(accountBox, "mpOwnerTypeComboBox"),
        Item::RequiredOwnerType, "mpRequiredOwnerTypeLabel");
    row(accountGrid, 1, 1, Item::Risk, "&Risk", combo(accountBox, "mpRiskComboBox"), Item::RequiredRisk,
        "mpRequiredRiskLabel");
    row(accountGrid, 2, 0, Item::AccountType, "Account T&ype", combo(accountBox, "mpTypeComboBox"),
        Item::RequiredAccountType, "mpRequiredAccountTypeLabel");

    auto* locationPanel = new QWidget(accountPanel);
    locationPanel->setObjectName("mpLocationPanel");
    accountLayout->addWidget(locationPanel);
    auto* locationGrid = new QGridLayout(locationPanel);
    row(locationGrid, 0, 0, Item::Address, "A&ddress", edit(locationPanel, "mpAddressEdit", 48),
        Item::RequiredAddress, "mpRequiredAddressLabel");
    row(locationGrid, 0, 1, Item::City, "C&ity", edit(locationPanel, "mpCityEdit", 24), Item::RequiredCity,
        "mpRequiredCityLabel");
    row(locationGrid, 1, 0, Item::Province, "Pro&vince/State", edit(locationPanel, "mpProvinceEdit", 24),
        Item::RequiredProvince, "mpRequiredProvinceLabel");
    row(locationGrid, 1, 1, Item::Country, "Coun&try", combo(locationPanel, "mpCountryComboBox"),
        Item::RequiredCountry, "mpRequiredCountryLabel");
    row(locationGrid, 2, 0, Item::PostalCode, "Po&stal Code", edit(locationPanel, "mpPostalCodeEdit", 12),
        Item::RequiredPostalCode, "mpRequiredPostalCodeLabel");

    auto* contactPanel = new QWidget(accountPanel);
    contactPanel->setObjectName("mpContactPanel");
    accountLayout->addWidget(contactPanel);
    auto* contactGrid = new QGridLayout(contactPanel);
    row(contactGrid, 0, 0, Item::Phone, "P&hone", edit(contactPanel, "mpPhoneEdit", 24));
    row(contactGrid, 0, 1, Item::Fax, "&Fax", edit(contactPanel, "mpFaxEdit", 24));
    row(contactGrid, 1, 0, Item::Email, "&Email", edit(contactPanel, "mpEmailEdit", 48));

    auto* errorPanel = new QWidget(this);
    errorPanel->setObjectName("mpErrorPanel");
    // A screen reader hears a refusal as it shows.
    c.errorLabel = new AlertLabel(errorPanel, "mErrorMessageLabel");
    c.errorLabel->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    c.errorLabel->setWordWrap(true);
    (new QVBoxLayout(errorPanel))->addWidget(c.errorLabel);

    auto* buttonsPanel = new QWidget(this);
    buttonsPanel->setObjectName("mpOkButtonsPanel");
    auto* buttons = new QHBoxLayout(buttonsPanel);
    c.unlinkButton = new QPushButton(QStringLiteral("Un&link"), buttonsPanel);
    c.unlinkButton->setObjectName("mpUnlinkButton");
    c.Widget(Item::UnlinkButton) = c.unlinkButton;
    auto* ok = new QPushButton(QStringLiteral("O&K"), buttonsPanel);
    ok->setObjectName("mpOkButton");
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), buttonsPanel);
    cancel->setObjectName("mpCancelButton");
    buttons->addWidget(c.unlinkButton);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    okAction_ = new Action(this, "O&K");
    okAction_->setObjectName("OKAction");
    actions_.Add(okAction_);
    okAction_->onExecute = [this](Action&) { OKActionExecute(); };
    BindButton(ok, mrOk, okAction_);
    BindButton(cancel, mrCancel);
    SetCancelButton(cancel);
    connect(c.unlinkButton, &QPushButton::clicked, this, [this] { UnlinkActionExecute(); });

    // Made in the form's window, so that its panels keep their place in the focus chain, before
    // the buttons: the screen opens with the focus in its first field.
    auto* fields = new QWidget(this);
    auto* fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* panel : {jekPanel, namePanel, accountPanel, errorPanel}) fieldsLayout->addWidget(panel);
    c.fieldsArea = new AccountFieldsArea(this);
    c.fieldsArea->setWidget(fields);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(c.fieldsArea);
    layout->addWidget(buttonsPanel);
    // The dialog takes the height of what it shows: a hidden panel leaves no gap.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TAccountScreenForm::FormShow() {
    // The account and the mode are applied once, on the first show.
    if (shown_) return;
    shown_ = true;
    Controls& c = *c_;
    ShowValueInEdit(account_.AffiliatedCie, c.EditOf(Item::AffiliatedCie));
    ShowValueInEdit(account_.AccountNumber, c.EditOf(Item::Number));
    ShowEnumInComboBox(account_.AccountOwnerType, c.ComboOf(Item::OwnerType), c.Label(Item::OwnerType), true);
    ShowValueInEdit(account_.OwnerId, c.EditOf(Item::OwnerId));
    if (account_.HedgeSpec.Is(EnumBraeHedgeSpec::Default))
        account_.HedgeSpec.Set(EnumBraeHedgeSpec::Speculator);
    ShowEnumSubsetInComboBox(account_.HedgeSpec, c.ComboOf(Item::Risk),
                             {BraeHedgeSpec::IndexOf(EnumBraeHedgeSpec::Default)});
    ShowValueInEdit(account_.Name, c.EditOf(Item::Name));
    ShowValueInEdit(account_.Address, c.EditOf(Item::Address));
    ShowValueInEdit(account_.City, c.EditOf(Item::City));
    ShowValueInEdit(account_.State, c.EditOf(Item::Province));
    ShowValueInEdit(account_.Phone, c.EditOf(Item::Phone));
    ShowValueInEdit(account_.Fax, c.EditOf(Item::Fax));
    ShowValueInEdit(account_.Email, c.EditOf(Item::Email));
    ShowValueInEdit(account_.ZipPostalCode, c.EditOf(Item::PostalCode));
    if (account_.CountryCode.Is(0)) account_.CountryCode.SetText("CA");
    ShowEnumSubsetInComboBox(account_.CountryCode, c.ComboOf(Item::Country), {0});
    ShowValueInEdit(account_.AccountId, c.EditOf(Item::AccountId));
    ShowValueInEdit(account_.MasterAccountId, c.EditOf(Item::MasterAccountId));
    if (account_.MasterAccountId.IsBlank()) ShowControlWithLabel(c.unlinkButton, nullptr, false);

    const AccountParticipants participants =
        AccountParticipants::Make(session_.Participants, session_.UserName, account_.ApprovedParticipantId);
    for (Item item : {Item::ParticipantId, Item::NonReportableParticipantId}) {
        c.ComboOf(item)->AddItems(participants.Names);
        if (!participants.Remembered.empty()) SelectComboBoxItem(c.ComboOf(item), participants.Remembered);
    }

    // The mode.
    const AccountScreenPlan plan = AccountScreenPlan::Make(mode_, UserTypeLetter());
    setWindowTitle(ToQt(plan.Caption));
    master_ = plan.Master;
    modify_ = plan.Modify;
    action_ = plan.Action;
    if (plan.NonReportable) entry_.AccountType.Set(EnumBraeKTSAccountType::NonReportable);
    if (plan.StartActive) account_.Flags.Add(EnumBraeKTSAccountFlags::ActiveForReporting);
    BraeKTSAccountType shownType = account_.AccountType;
    if (plan.ForceAccountType) shownType.Set(plan.AccountType);
    ShowEnumSubsetInComboBox(shownType, c.ComboOf(Item::AccountType), plan.ExcludedAccountTypes);
    if (plan.EmptyNumber) {
        c.EditOf(Item::Number)->SetText({});
        entry_.AccountNumber.Clear();
        entry_.AccountOwnerType.Clear();
    }
    for (int i = 0; i < AccountScreenPlan::kItemCount; ++i) {
        const auto item = static_cast<Item>(i);
        QWidget* widget = c.widget[std::size_t(i)];
        switch (plan.State(item)) {
            case AccountItemState::AsForm:
                break;
            case AccountItemState::ShownDisabled:
                ShowControlWithLabel(widget, c.label[std::size_t(i)], true);
                break;
            case AccountItemState::Hidden:
                ShowControlWithLabel(widget, c.label[std::size_t(i)], false);
                break;
            case AccountItemState::Disabled:
                widget->setEnabled(false);
                break;
        }
    }

    // A field that shows its mark is required for a screen reader too.
    for (const auto& [control, mark] : c.required)
        control->setAccessibleDescription(mark->isHidden() ? QString() : QStringLiteral("Required"));
    // The texts that OK checks for forbidden characters refuse them as they are typed.
    const AccountEntryReader reader(mode_, session_.IsSupervisor(), session_.Accounts, session_.Participants);
    for (int i = 0; i < AccountScreenPlan::kItemCount; ++i)
        if (auto* edit = dynamic_cast<Edit*>(c.widget[std::size_t(i)]);
            edit && reader.ChecksCharacters(static_cast<Item>(i)))
            GuardRecordText(edit);

    c.reportable->SetChecked(account_.Flags.Contains(EnumBraeKTSAccountFlags::OnceReportable));
    c.monitoring->SetChecked(account_.Flags.Contains(EnumBraeKTSAccountFlags::ActiveForReporting));
    // The fields no taller than the screen leaves them beside the buttons, so that the form is
    // placed within it: they scroll, OK and Cancel stay on the screen.
    c.fieldsArea->updateGeometry();
    const int others = layout()->totalSizeHint().height() - c.fieldsArea->sizeHint().height();
    c.fieldsArea->setMaximumHeight(
        std::max(Room().height() - others, c.fieldsArea->minimumSizeHint().height()));
}

char TAccountScreenForm::UserTypeLetter() const {
    if (session_.UserTypeS) return 'S';
    if (session_.UserTypeM) return 'M';
    if (session_.UserTypeA) return 'A';
    if (session_.UserTypeP) return 'P';
    return ' ';
}

bool TAccountScreenForm::ReadFields() {
    ControlReader reader(*c_, errorText_);
    const AccountEntryReader check(mode_, session_.IsSupervisor(), session_.Accounts, session_.Participants);
    const AccountReadResult result = check.ReadFields(reader, entry_);
    if (result.Ok) return true;
    errorText_ = result.Message;
    if (!result.FocusDone && result.Failed != Item::None) FocusIfReachable(c_->Widget(result.Failed));
    return false;
}

void TAccountScreenForm::ReadParticipantsAgain() {
    // A participant chosen that the session's load no longer holds is no longer chosen: the check
    // asks for one.
    const AccountParticipants participants =
        AccountParticipants::Make(session_.Participants, session_.UserName, account_.ApprovedParticipantId);
    for (Item item : {Item::ParticipantId, Item::NonReportableParticipantId})
        ListAgainInComboBox(c_->ComboOf(item), participants.Names);
}

void TAccountScreenForm::OKActionExecute() {
    mayClose_ = false;
    c_->errorLabel->Clear();
    // What the screen shows from the session's store is read again: a login since it opened
    // brought a new load.
    if (session_.IsReady()) ReadParticipantsAgain();
    if (!ReadFields()) {
        c_->errorLabel->SetText(errorText_);
        return;
    }
    const CommandDescription description = AccountScreenCommands::Describe(mode_, action_, entry_);
    const std::string what = KVNEventManager::DescribeCommand(entry_, description);
    // Refused while the session is not ready, before the question: the box offers the login, and
    // the screen stays open with what was typed, for another OK once the new session is loaded.
    if (!session_.CheckReady(this, what)) return;
    if (!TakeStoredAccount(what)) return;
    const QPointer<TAccountScreenForm> self(this);
    const int answer = Ui().MessageBox(this, AccountScreenCommands::ConfirmationText(modify_),
                                       FromQt(windowTitle()), BoxIcon::Information, BoxButtons::OkCancel);
    if (!self || answer != mrOk) return;
    // The question's loop takes the server's messages in, another user's changes among them, and
    // an entry stores its account whatever the screen's mode: what OK checked against the store
    // is checked again, so that an account deleted meanwhile is not entered again and one entered
    // meanwhile under the number or owner typed is not overwritten.
    if (session_.IsReady()) {
        ReadParticipantsAgain();
        if (!ReadFields()) {
            c_->errorLabel->SetText(errorText_);
            return;
        }
        if (!TakeStoredAccount(what)) return;
    }
    bool sent = false;
    if (mode_ == Mode::NewNonReportableAccount || mode_ == Mode::UpdateNonReportableAccount) {
        Brae_AM_NonReportableAccountEntry message =
            AccountScreenCommands::BuildNonReportable(entry_, account_.Flags, c_->monitoring->Checked());
        sent = session_.SendOrShowNotSent(this, message, description);
    } else {
        sent = session_.SendOrShowNotSent(this, entry_, description);
    }
    if (!sent) return;
    mayClose_ = true;
}

bool TAccountScreenForm::TakeStoredAccount(const std::string& what) {
    if (modify_ == 0) return true;
    // The account modified as the store holds it now: gone, nothing is sent for it.
    const KR_Account* stored = session_.FindAccount(account_);
    if (!stored) {
        KVNEventManager::ShowRecordsGone(this, FromQt(windowTitle()), {what});
        return false;
    }
    account_ = *stored;
    return true;
}

void TAccountScreenForm::UnlinkActionExecute() {
    const CommandDescription description = AccountScreenCommands::DescribeUnlink();
    const auto what = [&] {
        return KVNEventManager::DescribeCommand(
            AccountScreenCommands::BuildUnlink(account_.MasterAccountId, account_.AccountId), description);
    };
    if (!session_.CheckReady(this, what())) return;
    const QPointer<TAccountScreenForm> self(this);
    const int answer =
        Ui().MessageBox(this, "You are about to unlink the record.\n\nAre you sure you want to continue ?",
                        "Account(s) Unlink", BoxIcon::Question, BoxButtons::YesNo);
    if (!self || answer != mrYes) return;
    if (!session_.CheckReady(this, what())) return;
    // The link as the store holds it now: the account's master may have changed, or the link gone.
    const KR_Account* stored = session_.FindAccount(account_);
    if (!stored || stored->MasterAccountId.IsBlank()) {
        KVNEventManager::ShowRecordsGone(this, "Account(s) Unlink", {what()});
        return;
    }
    account_.MasterAccountId = stored->MasterAccountId;
    account_.AccountId = stored->AccountId;
    Brae_AL_BulkLinkAccount message =
        AccountScreenCommands::BuildUnlink(account_.MasterAccountId, account_.AccountId);
    if (!session_.SendOrShowNotSent(this, message, description)) return;
    ShowControlWithLabel(c_->unlinkButton, nullptr, false);
}
