/*
 * Switches the reporting flag of the selected account or of all displayed rows. Both paths copy
 * their rows first, ask for the new flag in a modal form, check the session again and look the
 * accounts up in the store before sending. They meet in SendReportingFlag, which builds and sends
 * the command for one account.
 */
#include "client/AccountReporting.h"
#include "client/TAccountsGridForm.h"
#include "client/TMonitorAccountForm.h"
#include "session/KVNEventManager.h"

void TAccountsGridForm::MonitorActionExecute() {
    const std::optional<Row> row = SelectedRow();
    if (!row) return;
    // The user has not chosen yet, so false fills the flag; this message only yields the text for
    // the boxes and is not sent.
    const std::string what = KVNEventManager::DescribeCommand(
        AccountReporting::BuildMonitoring(row->Account, false), AccountReporting::Describe(row->Account));
    if (!CheckReady(what)) return;
    bool active = false;
    {
        TMonitorAccountForm form(this, false,
                                 row->Account.Flags.Contains(EnumBraeKTSAccountFlags::ActiveForReporting));
        Session()->RefuseOkUntilReady(form, [what] { return what; });
        if (form.ShowModal() != mrOk) return;
        active = form.IsMonitoringActive();
    }
    // The modal form runs its own event loop, in which the session's state can change after the
    // first check.
    if (!CheckReady(what)) return;
    // The account as the store holds it now (its other flag is sent as it stands); gone, nothing
    // is sent.
    const KR_Account* stored = Session()->FindAccount(row->Account);
    if (!stored) {
        KVNEventManager::ShowRecordsGone(this, "Account Reporting", {what});
        return;
    }
    SendReportingFlag(*stored, active);
}

void TAccountsGridForm::AllDisplayedMonitorActionExecute() {
    const std::vector<Row> rows = DisplayedRows();
    if (rows.empty()) return;
    const std::string caption = "Modify Reporting on All Displayed Accounts";
    if (!CheckReady(caption)) return;
    bool active = false;
    {
        // The rows may differ in their flag, so the form starts from false and not from an
        // account's value.
        TMonitorAccountForm form(this, true, false);
        Session()->RefuseOkUntilReady(form, [caption] { return caption; });
        if (form.ShowModal() != mrOk) return;
        active = form.IsMonitoringActive();
    }
    const int count = static_cast<int>(rows.size());
    if (!Confirm(count, caption, AccountReporting::AllDisplayedText(count), caption) || !CheckReady(caption))
        return;
    // The count confirmed is that of the snapshot: with 5 rows and 1 account gone since, the user
    // confirmed 5 but 4 commands go out, and the missing one is described from its copied row.
    SendEachStored(
        rows, caption, [this](const Row& row) { return Session()->FindAccount(row.Account); },
        [active](const Row& row) {
            return KVNEventManager::DescribeCommand(AccountReporting::BuildMonitoring(row.Account, active),
                                                    AccountReporting::Describe(row.Account));
        },
        [&](const KR_Account& stored) { return SendReportingFlag(stored, active, caption); });
}

bool TAccountsGridForm::SendReportingFlag(const AccountDisplayData& account, bool active,
                                          const std::string& what) {
    Brae_MC_MonitoringAccount message = AccountReporting::BuildMonitoring(account, active);
    return Session()->SendOrShowNotSent(this, message, AccountReporting::Describe(account), what);
}
