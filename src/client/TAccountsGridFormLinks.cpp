#include <QTimer>

#include "client/AccountLinking.h"
#include "client/TAccountsGridForm.h"
#include "grid/BusinessObjectGrid.h"
#include "session/KVNEventManager.h"
#include "store/KR_Account.h"
#include "store/TInterfaceView.h"
#include "toolkit/UiHost.h"

namespace {

using AccountView = TInterfaceView<KR_Account>;

// A link of one account as the boxes name it: the link action, the master account id and the
// account id.
std::string LinkName(const char* action, const AccountLinking::Id& master,
                     const AccountLinking::Id& account) {
    return std::string(action) + " - " + master.ToString() + " - " + account.ToString();
}

}  // namespace

bool TAccountsGridForm::SendLinks(const std::function<void(const AccountLinking::Send&)>& batches) {
    // A refusal (the session not ready) refuses the batches after it as well: one box tells it.
    bool refused = false;
    batches([&](Brae_AL_BulkLinkAccount& message, const CommandDescription& description) {
        if (!refused) refused = !Session()->SendOrShowNotSent(this, message, description);
    });
    return !refused;
}

void TAccountsGridForm::LinkToMasterAccountExecute() {
    const std::optional<Row> row = SelectedRow();
    if (!row) return;
    linkList_.assign(1, row->Account.AccountId);
    linkNumbers_.assign(1, row->Account.AccountNumber);
    OpenMasterChooser();
}

void TAccountsGridForm::LinkAllDisplayedToMasterAccountExecute() {
    const char* caption = "Linking on All Displayed Accounts";
    if (!CheckReady(caption)) return;
    linkList_.clear();
    linkNumbers_.clear();
    int masters = 0;
    int linked = 0;
    for (const Row& row : DisplayedRows()) {
        // An account that left the store before the window's refresh is gone: it is neither
        // linked nor counted among the skipped ones.
        if (!IsStored(row.Key)) continue;
        if (AccountGridRules::IsMaster(row.Account))
            ++masters;
        else if (AccountGridRules::IsLinkableAccount(row.Account)) {
            linkList_.push_back(row.Account.AccountId);
            linkNumbers_.push_back(row.Account.AccountNumber);
        } else
            ++linked;
    }
    const int count = static_cast<int>(linkList_.size());
    if (count == 0) return;
    if (!Confirm(count, caption, AccountLinking::LinkAllDisplayedText(count, masters, linked), caption))
        return;
    OpenMasterChooser();
}

TAccountsGridForm* TAccountsGridForm::OpenMasterChooser() {
    BaseGridConfig config = config_;
    config.SettingsFileName.clear();
    config.WindowSection = "MasterAccount";
    config.UseTemplate = true;
    config.WindowTitle = "Link account(s) with one of the following master account";
    if (!Session()->HasMasterAccount()) {
        Ui().MessageBox(this, "There is no master account configured.", "Link to Master Account Validation",
                        BoxIcon::Error, BoxButtons::Ok);
        return nullptr;
    }
    auto* chooser =
        new TAccountsGridForm(area_, ChildType::MasterAccounts, config, Titles(), Session(), new AccountView);
    chooser->linkList_ = linkList_;
    chooser->linkNumbers_ = linkNumbers_;
    chooser->Show();
    return chooser;
}

const KR_Account* TAccountsGridForm::StoredLinkAccount(std::size_t i) const {
    AccountDisplayData account;
    account.AccountId = linkList_[i];
    if (i < linkNumbers_.size()) account.AccountNumber = linkNumbers_[i];
    return Session()->FindAccount(account);
}

void TAccountsGridForm::RowSelected(int row) {
    TKVNGrid::RowSelected(row);
    if (GetKind() == ChildType::Accounts || reselecting_) return;
    if (!HasData()) {
        rowsGone_ = true;
        return;
    }
    if (rowsGone_) {
        rowsGone_ = false;
        // The master chosen before the rows went, as the new rows hold it.
        const std::vector<Row> rows = DisplayedRows();
        const int count = static_cast<int>(rows.size());
        for (int i = 0; i < count && !currentMaster_.IsBlank(); ++i) {
            if (rows[static_cast<std::size_t>(i)].Account.AccountId != currentMaster_) continue;
            reselecting_ = true;
            Grid()->SetRow(count - i);  // the rows are walked from the last
            reselecting_ = false;
            break;
        }
        // After the refresh that brought the rows, the workspace reload of a new login brings its
        // own windows forward: the chooser of the refused link comes back over them.
        if (linkRefused_) {
            linkRefused_ = false;
            QTimer::singleShot(0, this, [this] {
                if (!IsChildClosed()) BringToFront();
            });
        }
    }
    if (const AccountDisplayData* master = SelectedAccount()) currentMaster_ = master->AccountId;
}

void TAccountsGridForm::LinkWithThisAccount() {
    const std::optional<Row> selected = SelectedRow();
    if (!selected) return;
    const AccountLinking::Id master = selected->Account.AccountId;
    linkMessage_.MasterAccountId = master;
    const std::string what =
        KVNEventManager::DescribeCommand(linkMessage_, AccountLinking::Describe(linkMessage_));
    // Refused, the chooser stays open with its list and its master, to link once a new session
    // is loaded; noted before the refusal's box, in whose loop that session's rows may come.
    const auto refused = [&] {
        linkRefused_ = !Session()->IsReady();
        return !CheckReady(what);
    };
    if (refused()) return;
    const std::string text = AccountLinking::LinkWithMasterText(linkList_, master);
    if (Ui().MessageBox(this, text, Caption(), BoxIcon::Information, BoxButtons::OkCancel) != mrOk) return;
    if (refused()) return;
    // The master account and the accounts as the store holds them now: the chooser stays open as
    // long as the user likes, and those gone meanwhile are not linked (one box names them).
    if (!Session()->FindAccount(selected->Account)) {
        KVNEventManager::ShowRecordsGone(this, Caption(), {what});
        return;
    }
    std::vector<AccountLinking::Id> stored;
    std::vector<std::string> gone;
    for (std::size_t i = 0; i < linkList_.size(); ++i) {
        if (const KR_Account* account = StoredLinkAccount(i))
            stored.push_back(account->AccountId);
        else
            gone.push_back(LinkName("AddLink", master, linkList_[i]));
    }
    linkRefused_ = !SendLinks(
        [&](const AccountLinking::Send& send) { AccountLinking::SendBatches(linkMessage_, stored, send); });
    if (linkRefused_) return;
    KVNEventManager::ShowRecordsGone(this, Caption(), gone);
    linkList_.clear();
    linkNumbers_.clear();
    close();
}

void TAccountsGridForm::UnLinkFromMasterAccountExecute() {
    const std::optional<Row> row = SelectedRow();
    if (!row) return;
    const char* caption = "Account(s) Unlink";
    const std::string what = LinkName("DeleteLink", row->Account.MasterAccountId, row->Account.AccountId);
    if (!CheckReady(what)) return;
    if (Ui().MessageBox(this, AccountLinking::UnlinkSelectedText(), caption, BoxIcon::Question,
                        BoxButtons::YesNo) != mrYes)
        return;
    if (!CheckReady(what)) return;
    // The link as the store holds it now: gone with the account, or the account no longer linked.
    const KR_Account* stored = Session()->FindAccount(row->Account);
    if (!stored || !AccountGridRules::IsLinkedAccount(*stored)) {
        KVNEventManager::ShowRecordsGone(this, caption, {what});
        return;
    }
    AccountLinking::Groups groups;
    groups[stored->MasterAccountId.ToPaddedString()].push_back(stored->AccountId);
    SendLinks([&](const AccountLinking::Send& send) { AccountLinking::SendUnlinks(groups, send); });
}

void TAccountsGridForm::UnLinkAllDisplayedToMasterAccountExecute() {
    const char* caption = "Unlinking on All Displayed Accounts";
    const std::vector<Row> rows = DisplayedRows();
    AccountLinking::Groups groups;
    int count = 0;
    for (const Row& row : rows) {
        if (!AccountGridRules::IsLinkedAccount(row.Account)) continue;
        groups[row.Account.MasterAccountId.ToPaddedString()].push_back(row.Account.AccountId);
        ++count;
    }
    if (count == 0) return;
    if (!CheckReady(caption)) return;
    if (!Confirm(count, caption,
                 AccountLinking::UnlinkAllDisplayedText(count, static_cast<int>(groups.size())), caption) ||
        !CheckReady(caption))
        return;
    // The links as the store holds them now; those gone meanwhile are named in one box.
    AccountLinking::Groups current;
    std::vector<std::string> gone;
    for (const Row& row : rows) {
        if (!AccountGridRules::IsLinkedAccount(row.Account)) continue;
        const KR_Account* stored = Session()->FindAccount(row.Account);
        if (stored && AccountGridRules::IsLinkedAccount(*stored))
            current[stored->MasterAccountId.ToPaddedString()].push_back(stored->AccountId);
        else
            gone.push_back(LinkName("DeleteLink", row.Account.MasterAccountId, row.Account.AccountId));
    }
    if (SendLinks([&](const AccountLinking::Send& send) { AccountLinking::SendUnlinks(current, send); }))
        KVNEventManager::ShowRecordsGone(this, caption, gone);
}
