#pragma once
// The accounts window (kind Accounts) and the master-account chooser (kind MasterAccounts) that
// its link operations open. Participants create, copy, edit, delete and import accounts; Jek
// users create master and non-reportable accounts, link accounts to master accounts and unlink
// them, and switch their reporting flag. Every change goes to the server as a command; the
// window shows only what the server confirmed, through ReloadData.
// The rules, counts, texts and messages live in the Qt-free AccountGridRules, AccountDeletion,
// AccountLinking, AccountReporting and AccountImporter; the window asks them and applies.
// Operations on all displayed rows act on a snapshot of those rows taken before any box is
// shown. Every confirmed action ends in a sent command or a box: while the session is not ready
// it is refused (before its confirmation, or at the confirmation's OK, which stays open) with the
// box that offers the login, and nothing is queued; once confirmed, each account is taken as the
// store holds it then, and those gone meanwhile are named in a box and not sent.
#include <optional>
#include <string>
#include <vector>

#include "brae/Brae_AL_BulkLinkAccount.h"
#include "client/AccountGridRules.h"
#include "client/AccountLinking.h"
#include "client/TKVNGrid.h"
#include "grid/BaseGridConfig.h"
#include "store/AccountDisplayData.h"
#include "store/BaseKey.h"

class KR_Account;
class QAction;

class TAccountsGridForm : public TKVNGrid {
public:
    // The view must be a TInterfaceView<KR_Account>.
    TAccountsGridForm(QMdiArea* owner, ChildType kind, const BaseGridConfig& config, TitleManager* titles,
                      KVNEventManager* session, InterfaceView* view);

    // A displayed row: its key and a copy of its account.
    struct Row {
        BaseKey Key;
        AccountDisplayData Account;
    };

    bool EditRow(int index) override;
    bool CanImport() override;
    bool ImportData(const std::string& fileName) override;
    void ReloadData() override;
    void DataReloaded() override;
    void FiltersApplied() override;
    // The chooser keeps its master account through a session reset: emptied, it remembers the
    // master of its current row and selects it again when its rows come back.
    void RowSelected(int row) override;
    bool CanEditRecord(int row) override;
    bool CanDeleteRecord(int row) override;
    bool CanCopyRecord(int row) override;
    bool CanDeleteAllDisplayed() override;
    bool CanCreateRecord(int row) override;
    void NewRecord(int row) override;
    void DeleteRecord(int row) override;
    void DeleteAllDisplayed() override;
    bool ValidateImportRecord(CommandCSVData& data, std::FILE* log, const std::string& fileName) override;

    void CreateNewMasterAccount();
    void CreateNonReportableAccountExecute();
    void CreateMasterAccountFromAccountExecute();
    void LinkToMasterAccountExecute();
    void LinkAllDisplayedToMasterAccountExecute();
    void UnLinkFromMasterAccountExecute();
    void UnLinkAllDisplayedToMasterAccountExecute();
    void LinkWithThisAccount();
    void MonitorActionExecute();
    void AllDisplayedMonitorActionExecute();
    // Opens the chooser with the current link list; returns it, or null when no master account
    // is stored (after the box).
    TAccountsGridForm* OpenMasterChooser();
    // Each sends one command; refused by the session, the box says what was not sent (what, when
    // given: an action of many commands) and the answer is false.
    bool SendAccountDelete(const AccountDisplayData& account, const std::string& what = {});
    bool SendReportingFlag(const AccountDisplayData& account, bool active, const std::string& what = {});
    bool RunAccountImport(const std::string& fileName, CommandCSVData& data);

    bool CanUseMasterActions();
    AccountGridRules::State RuleState();
    // The selected account, null without one.
    const AccountDisplayData* SelectedAccount();
    // The displayed rows, from the last to the first.
    std::vector<Row> DisplayedRows();
    // The summary of the displayed rows, kept from one data or filter change to the next.
    const AccountGridRules::Displayed& DisplayedSummary();

    const std::vector<AccountLinking::Id>& LinkList() const { return linkList_; }
    QAction* LinkWithThisAccountItem() const { return linkWithThisItem_; }

    Action* NewMasterAccountAction = nullptr;
    Action* MasterAccountFromAccountAction = nullptr;
    Action* LinkToMasterAccountAction = nullptr;
    Action* LinkAllDisplayedToMasterAccountAction = nullptr;
    Action* UnlinkFromMasterAccountAction = nullptr;
    Action* UnlinkAllDisplayedFromMasterAccountAction = nullptr;
    Action* MonitorAccountAction = nullptr;
    Action* AllDisplayedMonitorAccount = nullptr;
    Action* CreateNonReportableAccount = nullptr;

protected:
    // The accounts window shows the new user type's items; the chooser closes for a user who is
    // not a Jek user.
    void UserTypeChanged() override;

private:
    void CreateAccountActions();
    // The reporting items and the non-reportable account, with their separator, shown to every
    // user type but the participants'.
    void ShowJekItems();
    void SetUpChooser();
    void OpenAccountScreen(const AccountDisplayData& account, AccountGridRules::Mode mode);
    // The count confirmation; its OK is refused, the dialog staying open, while the session is not
    // ready (what: what was not sent).
    bool Confirm(int expected, const std::string& caption, const std::string& text, const std::string& what);
    // The deletion of the account as its boxes name it: "Delete - " and the account number the user
    // picked (the command history's text of a master account's AD names its owner id).
    static std::string DeletionName(const AccountDisplayData& account);
    bool IsStored(const BaseKey& key) const;
    // The account to link at place i of the link list as the store holds it now (a new session
    // loads its accounts anew), null when it is gone.
    const KR_Account* StoredLinkAccount(std::size_t i) const;
    int DataRowCount() const;
    // The key and copy of the selected row.
    std::optional<Row> SelectedRow();
    // Sends the AL batches of one link action; false when the session refused them (one box said
    // so, and the batches after the refused one were not tried).
    bool SendLinks(const std::function<void(const AccountLinking::Send&)>& batches);

    QMdiArea* area_;
    BaseGridConfig config_;
    std::vector<AccountLinking::Id> linkList_;
    std::vector<BraeKTSAccountNumber> linkNumbers_;  // the number of each account in linkList_
    // The chooser's master account of its current row, and whether its rows are gone.
    AccountLinking::Id currentMaster_;
    bool rowsGone_ = false;
    bool reselecting_ = false;
    // The last link asked for at the chooser was refused (the session not ready): the chooser
    // stays open with its list and its master, and comes to the front again once a session has
    // loaded its rows.
    bool linkRefused_ = false;
    Brae_AL_BulkLinkAccount linkMessage_;
    std::optional<AccountGridRules::Displayed> displayed_;
    int displayedCount_ = -1;
    QAction* n9_ = nullptr;
    QAction* linkWithThisItem_ = nullptr;
    std::vector<QAction*> ownItems_;
};
