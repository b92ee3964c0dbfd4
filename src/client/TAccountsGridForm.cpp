/*
 * Shows accounts in a grid and turns the user's commands on them into account dialogs or delete
 * messages. The same class serves two windows: the accounts window with its full menu, and a
 * chooser that lists master accounts and offers just the link item. Enabling is decided by
 * AccountGridRules from a state read afresh, the selected account, or a cached summary of the
 * displayed rows. Changes arrive through the session's store, from which ReloadData updates the
 * view and drops that summary. Code that asks a question has to look at the session and the store
 * again afterwards, because messages from the server are taken in while a modal dialog runs.
 */
#include "client/TAccountsGridForm.h"

#include <QMenu>
#include <algorithm>

#include "client/AccountDeletion.h"
#include "client/TAccountScreenForm.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/ControlTools.h"
#include "grid/TConfirmationForm.h"
#include "session/KVNEventManager.h"
#include "store/KR_Account.h"
#include "store/SharedRecord.h"
#include "store/TInterfaceView.h"
#include "toolkit/Action.h"
#include "toolkit/UiHost.h"

namespace {

using AccountView = TInterfaceView<KR_Account>;

// Shared by the checks before and after the question in DeleteRecord, so the user reads the same
// reason whenever the position turns up.
constexpr char kOpenPositionsText[] = "Account cannot be deleted because it has open positions.";

}  // namespace

// CreateAccountActions has to come before the branch on the kind, as ShowJekItems and SetUpChooser
// both dereference the actions and menu items it creates. The link item starts switched off here,
// and SetUpChooser turns it on again for the chooser.
TAccountsGridForm::TAccountsGridForm(QMdiArea* owner, ChildType kind, const BaseGridConfig& config,
                                     TitleManager* titles, KVNEventManager* session, InterfaceView* view)
    : TKVNGrid(owner, kind, config, titles, session, view), area_(owner), config_(config) {
    setObjectName("TrdAccountsGridForm");
    CreateAccountActions();
    ImportAction->SetCaption("Import Accounts ...");
    DisableMenuItem(linkWithThisItem_, false);
    if (kind == ChildType::Accounts)
        ShowJekItems();
    else
        SetUpChooser();
}

void TAccountsGridForm::ShowJekItems() {
    // Participants of either type never see the reporting items and the non-reportable account.
    const char user = BuiltForUserType();
    const bool shown = user != 'P' && user != 'A';
    for (Action* action : {MonitorAccountAction, AllDisplayedMonitorAccount, CreateNonReportableAccount}) {
        action->SetVisible(shown);
        // The enabling rules decide at the next update.
        action->SetEnabled(shown);
    }
    // N9 stands directly below the two reporting items and N8 directly above them. Hiding it
    // together with those items keeps the two separators from ending up next to each other.
    n9_->setVisible(shown);
    n9_->setEnabled(shown);
}

// The accounts window stays open and adapts its items to the new user type, while the chooser
// closes unless the new user is a Jek user.
void TAccountsGridForm::UserTypeChanged() {
    if (GetKind() == ChildType::Accounts) {
        ShowJekItems();
        return;
    }
    // The chooser serves a link of a Jek user: another user could never have opened it.
    if (!AccountGridRules::IsJek(BuiltForUserType())) close();
}

// MakeActions receives the addresses of the action members and has to run first, since the
// handlers and rules below are attached through those pointers. The menu is filled last, in the
// order in which the items appear.
void TAccountsGridForm::CreateAccountActions() {
    const ActionEntry entries[] = {
        {&NewMasterAccountAction, "NewMasterAccountAction", "Create new &Master Account...", "", ""},
        {&MasterAccountFromAccountAction, "MasterAccountFromAccountAction",
         "Create a Master Account from Account...", "", ""},
        {&LinkToMasterAccountAction, "LinkToMasterAccountAction", "Link to a Master Account...", "", ""},
        {&LinkAllDisplayedToMasterAccountAction, "LinkAllDisplayedToMasterAccountAction",
         "Link All Displayed to a Master Account...", "", ""},
        {&UnlinkFromMasterAccountAction, "UnlinkFromMasterAccountAction", "Unlink from Master Account...", "",
         ""},
        {&UnlinkAllDisplayedFromMasterAccountAction, "UnlinkAllDisplayedFromMasterAccountAction",
         "Unlink All Displayed from Master Account...", "", ""},
        {&MonitorAccountAction, "MonitorAccountAction", "Modify Account Reporting ", "",
         "Modify the reporting flag on this account"},
        {&AllDisplayedMonitorAccount, "AllDisplayedMonitorAccount",
         "Modify Reporting on All Displayed Account", "",
         "Modify the reporting flag on all displayed account"},
        {&CreateNonReportableAccount, "CreateNonReportableAccount", "New Non-Reporta&ble Account...", "",
         "Create a non-reportable client account"},
    };
    MakeActions(entries);
    // The predicate is captured by value because onUpdate is kept by the action and runs long
    // after this method has returned. It is evaluated at each update, so a change of selection,
    // user or session state shows without further wiring.
    const auto rule = [this](Action* action, auto allowed) {
        action->onUpdate = [allowed](Action& a) { a.SetEnabled(allowed()); };
    };
    NewMasterAccountAction->onExecute = [this](Action&) { CreateNewMasterAccount(); };
    rule(NewMasterAccountAction, [this] { return AccountGridRules::CanCreateMasterAccount(RuleState()); });
    MasterAccountFromAccountAction->onExecute = [this](Action&) { CreateMasterAccountFromAccountExecute(); };
    rule(MasterAccountFromAccountAction,
         [this] { return AccountGridRules::CanCreateMasterFromAccount(RuleState(), SelectedAccount()); });
    LinkToMasterAccountAction->onExecute = [this](Action&) { LinkToMasterAccountExecute(); };
    rule(LinkToMasterAccountAction,
         [this] { return AccountGridRules::CanLink(RuleState(), SelectedAccount()); });
    LinkAllDisplayedToMasterAccountAction->onExecute = [this](Action&) {
        LinkAllDisplayedToMasterAccountExecute();
    };
    // CanUseMasterActions is asked first so that the walk over the displayed rows behind
    // DisplayedSummary is skipped for a user or state that could not use the action anyway. The
    // other two rules for all displayed rows follow the same order.
    rule(LinkAllDisplayedToMasterAccountAction, [this] {
        return CanUseMasterActions() &&
               AccountGridRules::CanLinkAllDisplayed(RuleState(), DisplayedSummary());
    });
    UnlinkFromMasterAccountAction->onExecute = [this](Action&) { UnLinkFromMasterAccountExecute(); };
    rule(UnlinkFromMasterAccountAction,
         [this] { return AccountGridRules::CanUnlink(RuleState(), SelectedAccount()); });
    UnlinkAllDisplayedFromMasterAccountAction->onExecute = [this](Action&) {
        UnLinkAllDisplayedToMasterAccountExecute();
    };
    rule(UnlinkAllDisplayedFromMasterAccountAction, [this] {
        return CanUseMasterActions() &&
               AccountGridRules::CanUnlinkAllDisplayed(RuleState(), DisplayedSummary());
    });
    MonitorAccountAction->onExecute = [this](Action&) { MonitorActionExecute(); };
    rule(MonitorAccountAction,
         [this] { return AccountGridRules::CanModifyReporting(RuleState(), SelectedAccount()); });
    AllDisplayedMonitorAccount->onExecute = [this](Action&) { AllDisplayedMonitorActionExecute(); };
    rule(AllDisplayedMonitorAccount, [this] {
        return CanUseMasterActions() &&
               AccountGridRules::CanModifyReportingAllDisplayed(RuleState(), DisplayedSummary());
    });
    CreateNonReportableAccount->onExecute = [this](Action&) { CreateNonReportableAccountExecute(); };
    // Uses the rule for creating a master account, so both items are enabled under the same
    // conditions; they differ in visibility, which ShowJekItems controls for this one.
    rule(CreateNonReportableAccount,
         [this] { return AccountGridRules::CanCreateMasterAccount(RuleState()); });

    QMenu* menu = PopupMenu();
    menu->addSeparator()->setObjectName("N8");
    ownItems_.push_back(AddPopupItem(menu, MonitorAccountAction, "", ""));
    ownItems_.push_back(AddPopupItem(menu, AllDisplayedMonitorAccount, "", ""));
    n9_ = menu->addSeparator();
    n9_->setObjectName("N9");
    for (Action* action : {CreateNonReportableAccount, MasterAccountFromAccountAction, NewMasterAccountAction,
                           LinkToMasterAccountAction, LinkAllDisplayedToMasterAccountAction,
                           UnlinkFromMasterAccountAction, UnlinkAllDisplayedFromMasterAccountAction})
        ownItems_.push_back(AddPopupItem(menu, action, "", ""));
    // This is a plain QAction without an onUpdate rule, so its enabled and visible state stays as
    // the constructor and SetUpChooser leave it.
    linkWithThisItem_ = menu->addAction(QStringLiteral("Link With This Account ..."));
    linkWithThisItem_->setObjectName("mpLinkWithThisAccount");
    connect(linkWithThisItem_, &QAction::triggered, this, [this] { LinkWithThisAccount(); });
}

void TAccountsGridForm::SetUpChooser() {
    // The chooser offers only the link: every other item of the accounts window is hidden, and
    // the hidden actions stay disabled so that their keys and a double-click do nothing.
    Action* hidden[] = {NewMasterAccountAction,
                        MasterAccountFromAccountAction,
                        LinkToMasterAccountAction,
                        LinkAllDisplayedToMasterAccountAction,
                        UnlinkFromMasterAccountAction,
                        UnlinkAllDisplayedFromMasterAccountAction,
                        MonitorAccountAction,
                        AllDisplayedMonitorAccount,
                        CreateNonReportableAccount,
                        NewRowAction,
                        CopyAction,
                        DeleteAction,
                        DeleteAllDisplayedAction,
                        ImportAction,
                        EditRowAction};
    for (Action* action : hidden) {
        // Replacing onUpdate is what makes the disabling last: with the rule from
        // CreateAccountActions still in place, the next update could enable the action again.
        // SetEnabled below covers the time until that update.
        action->onUpdate = [](Action& a) { a.SetEnabled(false); };
        action->SetEnabled(false);
        action->SetVisible(false);
    }
    // The separators before New, Delete All Displayed and Import, and N9.
    const QList<QAction*> items = PopupMenu()->actions();
    // Starts at 1 because each item is compared with the one before it. A separator is hidden when
    // the item right after it is one of the three named actions, so a separator elsewhere in the
    // menu is left alone.
    for (int i = 1; i < items.size(); ++i) {
        if (items[i - 1]->isSeparator() &&
            (items[i] == NewRowAction || items[i] == DeleteAllDisplayedAction || items[i] == ImportAction))
            DisableMenuItem(items[i - 1], false);
    }
    DisableMenuItem(n9_, false);
    linkWithThisItem_->setEnabled(true);
    linkWithThisItem_->setVisible(true);
}

// Built anew on each call and not kept, as the user type, the readiness and the presence of data
// can all change while the window is open.
AccountGridRules::State TAccountsGridForm::RuleState() {
    return AccountGridRules::State{UserTypeOf(*Session()), Session()->IsReady(), HasData()};
}

bool TAccountsGridForm::CanUseMasterActions() {
    return AccountGridRules::CanUseMasterActions(RuleState());
}

// Grid row 0 is the title, so data indexes are one lower: with three accounts, grid rows 1 to 3
// give indexes 0 to 2, and the title gives -1 and therefore null. The pointer leads to the view's
// own row, so a caller that opens a dialog copies the account first. The cast relies on this
// window being given a view of KR_Account.
const AccountDisplayData* TAccountsGridForm::SelectedAccount() {
    auto* view = static_cast<AccountView*>(View());
    if (!view || !HasData()) return nullptr;
    const int row = Grid()->Row() - 1;
    if (row < 0 || row >= DataRowCount()) return nullptr;
    return view->GetRowData(row, false);
}

std::optional<TAccountsGridForm::Row> TAccountsGridForm::SelectedRow() {
    const AccountDisplayData* account = SelectedAccount();
    if (!account) return std::nullopt;
    // A non-null account already proves that there is a view and that the row is in range, so the
    // key is read at the same index without checking again.
    return Row{View()->GetDisplayedKey(Grid()->Row() - 1), *account};
}

// Collects from the bottom row upwards, and the callers work through the rows in that order. A row
// without data is skipped, so the result can be shorter than the row count.
std::vector<TAccountsGridForm::Row> TAccountsGridForm::DisplayedRows() {
    std::vector<Row> rows;
    auto* view = static_cast<AccountView*>(View());
    if (!view || !HasData()) return rows;
    const int count = DataRowCount();
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = count - 1; i >= 0; --i)
        if (const KR_Account* account = view->GetRowData(i, false))
            rows.push_back(Row{view->GetDisplayedKey(i), *account});
    return rows;
}

// Cached because the enabling rules ask for it at every update and it costs a walk over all
// displayed rows. A changed row count rebuilds it, but a change that keeps the count, such as a
// filter swapping five rows for five others, is noticed only through the resets in ReloadData,
// DataReloaded and FiltersApplied. Without a view the count is 0, so the loop never touches the
// null pointer.
const AccountGridRules::Displayed& TAccountsGridForm::DisplayedSummary() {
    auto* view = static_cast<AccountView*>(View());
    const int count = DataRowCount();
    if (!displayed_ || displayedCount_ != count) {
        AccountGridRules::Displayed summary;
        for (int i = count - 1; i >= 0; --i)
            if (const KR_Account* account = view->GetRowData(i, false)) summary.Add(*account);
        displayed_ = summary;
        displayedCount_ = count;
    }
    return *displayed_;
}

int TAccountsGridForm::DataRowCount() const {
    // The view's count includes the title row.
    InterfaceView* view = View();
    // A view showing just its title counts 1 and gives 0. The lower bound also turns a count of 0
    // into 0 instead of -1, which callers would otherwise pass to reserve or use as a row count.
    return view ? std::max(view->GetDisplayedRowCount() - 1, 0) : 0;
}

bool TAccountsGridForm::IsStored(const BaseKey& key) const {
    return Session()->Accounts.Find(key) != nullptr;
}

// True means the user confirmed, not that the state is still the one seen before the question. The
// callers therefore call CheckReady again and look the accounts up anew. RefuseOkUntilReady has to
// be attached before ShowModal, which returns only when the dialog has closed.
bool TAccountsGridForm::Confirm(int expected, const std::string& caption, const std::string& text,
                                const std::string& what) {
    TConfirmationForm form(this, expected, true, caption, text);
    Session()->RefuseOkUntilReady(form, [what] { return what; });
    return form.ShowModal() == mrOk;
}

void TAccountsGridForm::OpenAccountScreen(const AccountDisplayData& account, AccountGridRules::Mode mode) {
    // The result of ShowModal is not needed, because the dialog sends its own message before it
    // closes with mrOk.
    TAccountScreenForm form(this, *Session(), account, mode);
    form.ShowModal();
}

// Overrides.

bool TAccountsGridForm::EditRow(int) {
    // The chooser reports the edit as not handled, so no account screen opens from it.
    if (GetKind() != ChildType::Accounts) return false;
    const AccountDisplayData* account = SelectedAccount();
    if (!account) return false;
    // The view's row can be replaced or removed by ReloadData while the dialog runs, so the mode
    // and the screen both work from this local copy.
    const AccountDisplayData copy = *account;
    OpenAccountScreen(copy, AccountGridRules::EditMode(copy));
    return true;
}

bool TAccountsGridForm::CanImport() {
    return AccountGridRules::CanImport(RuleState());
}

// Applies the store's lists of removed and changed keys instead of rebuilding the grid. Removals
// come first, so a key in both lists ends up shown if the store still holds it.
void TAccountsGridForm::ReloadData() {
    auto* view = static_cast<AccountView*>(View());
    if (!view) return;
    // Needed even when the number of rows stays the same, since an updated account can change the
    // summary without changing the count.
    displayed_.reset();
    const DataHandler<KR_Account>& store = Session()->Accounts;
    for (const BaseKey& key : store.RemovedKeys) view->RemoveRow(key);
    const bool mastersOnly = GetKind() != ChildType::Accounts;
    for (const BaseKey& key : store.ChangedKeys) {
        const SharedRecord<KR_Account> account = store.Share(key);
        // A changed key may no longer have a record in the store; there is then nothing to show
        // for it.
        if (!account) continue;
        if (mastersOnly && !AccountGridRules::IsMaster(*account)) continue;
        view->UpdateRow(account);
    }
}

void TAccountsGridForm::DataReloaded() {
    displayed_.reset();
}

void TAccountsGridForm::FiltersApplied() {
    displayed_.reset();
}

// The row argument is not used: this check and the one for deletion judge the selected account.
// That may be null, for instance on the title row, and is handed to the rules as it is.
bool TAccountsGridForm::CanEditRecord(int) {
    return AccountGridRules::CanEditRecord(RuleState(), SelectedAccount());
}

bool TAccountsGridForm::CanDeleteRecord(int) {
    return AccountGridRules::CanDeleteRecord(RuleState(), SelectedAccount());
}

bool TAccountsGridForm::CanCopyRecord(int) {
    return AccountGridRules::CanCopyRecord(RuleState());
}

bool TAccountsGridForm::CanDeleteAllDisplayed() {
    const AccountGridRules::State state = RuleState();
    // The walk over the displayed rows only matters to a Jek user.
    if (state.UserType != 'M') return AccountGridRules::CanDeleteAllDisplayed(state, {});
    return AccountGridRules::CanDeleteAllDisplayed(state, DisplayedSummary());
}

bool TAccountsGridForm::CanCreateRecord(int) {
    return AccountGridRules::CanCreateRecord(RuleState());
}

// A negative row means a blank new account. Any other value means a copy of the selected account,
// with the mode derived from that account; the number itself does not choose the row.
void TAccountsGridForm::NewRecord(int row) {
    if (row < 0) {
        OpenAccountScreen(AccountDisplayData(), AccountGridRules::Mode::CreateNewAccount);
        return;
    }
    const AccountDisplayData* account = SelectedAccount();
    if (!account) return;
    const AccountDisplayData copy = *account;
    OpenAccountScreen(copy, AccountGridRules::CopyMode(copy));
}

// Positions are checked twice: before the question, to spare the user a pointless confirmation,
// and after it, against the account as then stored. What is sent is built from the stored record,
// not from the row picked at the start.
void TAccountsGridForm::DeleteRecord(int) {
    const std::optional<Row> row = SelectedRow();
    if (!row) return;
    const std::string what = DeletionName(row->Account);
    if (!CheckReady(what)) return;
    const AccountDeletion deletion(Session()->Positions.Records, Session()->Accounts.Records);
    if (deletion.HasPosition(row->Account)) {
        Ui().MessageBox(this, kOpenPositionsText, "Account Deletion", BoxIcon::Error, BoxButtons::Ok);
        return;
    }
    int masters = 0;
    int linked = 0;
    deletion.CountMasterAccounts(row->Account, masters, linked);
    const AccountDeletion::Confirmation text = AccountDeletion::BuildDeletionText(masters, linked, true, 1);
    // The second CheckReady is reached only after a confirmation and catches a session that
    // stopped being ready while the question was open.
    if (!Confirm(text.Count, text.Caption, text.Text, what) || !CheckReady(what)) return;
    // The account as the store holds it now; gone, nothing is sent.
    const KR_Account* stored = Session()->FindAccount(row->Account);
    if (!stored) {
        KVNEventManager::ShowRecordsGone(this, text.Caption, {what});
        return;
    }
    // The confirmation's loop takes the server's messages in, another user's among them: a
    // position entered meanwhile keeps the account, as one with open positions is never deleted.
    if (AccountDeletion(Session()->Positions.Records, Session()->Accounts.Records).HasPosition(*stored)) {
        Ui().MessageBox(this, kOpenPositionsText, "Account Deletion", BoxIcon::Error, BoxButtons::Ok);
        return;
    }
    SendAccountDelete(*stored, what);
}

// The rows are taken once, before the question, so accounts that appear in the grid while it is
// open are not added to the deletion. One account with a position stops the whole run, and the
// message names that account.
void TAccountsGridForm::DeleteAllDisplayed() {
    const std::vector<Row> rows = DisplayedRows();
    if (rows.empty()) return;
    // The counts are not known yet, so zeros are passed just to obtain the caption, which also
    // serves as the name of the command in the readiness checks and when sending.
    const std::string caption = AccountDeletion::BuildDeletionText(0, 0, false, 0).Caption;
    if (!CheckReady(caption)) return;
    const AccountDeletion deletion(Session()->Positions.Records, Session()->Accounts.Records);
    int masters = 0;
    int linked = 0;
    // The two counters add up over all rows, so the question states totals for the whole deletion.
    for (const Row& row : rows) {
        if (deletion.HasPosition(row.Account)) {
            Ui().MessageBox(this, AccountDeletion::OpenPositionsText(row.Account),
                            "Multiple Account Deletion", BoxIcon::Error, BoxButtons::Ok);
            return;
        }
        deletion.CountMasterAccounts(row.Account, masters, linked);
    }
    const AccountDeletion::Confirmation text =
        AccountDeletion::BuildDeletionText(masters, linked, false, static_cast<int>(rows.size()));
    if (!Confirm(text.Count, text.Caption, text.Text, caption) || !CheckReady(caption)) return;
    // A position entered meanwhile (another user's, which the confirmation's loop took in) stops
    // the whole deletion before any message is sent, as one found before the question does.
    const AccountDeletion now(Session()->Positions.Records, Session()->Accounts.Records);
    // This loop is separate from the sending on purpose: with three rows of which the last has a
    // position, checking and sending in one pass would already have deleted two. Rows that have
    // left the store are passed over here and looked up again when sending.
    for (const Row& row : rows) {
        const KR_Account* stored = Session()->FindAccount(row.Account);
        if (stored && now.HasPosition(*stored)) {
            Ui().MessageBox(this, AccountDeletion::OpenPositionsText(*stored), "Multiple Account Deletion",
                            BoxIcon::Error, BoxButtons::Ok);
            return;
        }
    }
    // Each account is looked up by the same FindAccount as in the check above, and the delete is
    // built from the stored record. The last lambda captures by reference and so must not outlive
    // this call.
    SendEachStored(
        rows, caption, [this](const Row& row) { return Session()->FindAccount(row.Account); },
        [](const Row& row) { return DeletionName(row.Account); },
        [&](const KR_Account& stored) { return SendAccountDelete(stored, caption); });
    RefreshGrid();
}

std::string TAccountsGridForm::DeletionName(const AccountDisplayData& account) {
    // By the account number the user picked, a master account's too (its command text names the
    // owner id instead).
    Brae_AD_AccountDelete message;
    // Only the account number is filled in, since this message is never sent; it serves to let
    // AppendDescription extend the word "Delete" with its own wording.
    message.AccountNumber = account.AccountNumber;
    std::string name = "Delete";
    message.AppendDescription(name);
    return name;
}

// BuildDelete fills the description while it builds the message, so it has to run before the send
// that uses both. The result tells the caller whether the message went out; DeleteRecord does not
// need it, while DeleteAllDisplayed passes it on to SendEachStored.
bool TAccountsGridForm::SendAccountDelete(const AccountDisplayData& account, const std::string& what) {
    CommandDescription description;
    Brae_AD_AccountDelete message = AccountDeletion::BuildDelete(account, description);
    return Session()->SendOrShowNotSent(this, message, description, what);
}

// Creation.

void TAccountsGridForm::CreateNewMasterAccount() {
    OpenAccountScreen(AccountDisplayData(), AccountGridRules::Mode::CreateNewMasterAccount);
}

void TAccountsGridForm::CreateNonReportableAccountExecute() {
    OpenAccountScreen(AccountDisplayData(), AccountGridRules::Mode::NewNonReportableAccount);
}

// Opens the screen in the same mode as CreateNewMasterAccount; the difference is that the selected
// account is handed over instead of a blank one.
void TAccountsGridForm::CreateMasterAccountFromAccountExecute() {
    const AccountDisplayData* account = SelectedAccount();
    if (!account) return;
    const AccountDisplayData copy = *account;
    OpenAccountScreen(copy, AccountGridRules::Mode::CreateNewMasterAccount);
}
