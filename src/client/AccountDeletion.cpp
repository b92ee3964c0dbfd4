/*
 * Answers the questions that come before an account deletion and builds its texts and message. The
 * constructor reduces the two stores to a set of position keys and a count of links per master
 * account; HasPosition and CountMasterAccounts then only look these up. The indexes are not
 * refreshed, so they show the stores as they were at construction. The static methods use no index
 * and take the totals that the caller has summed.
 */
#include "client/AccountDeletion.h"

#include "client/AccountGridRules.h"
#include "store/KB_Position.h"
#include "store/KR_Account.h"

namespace {

// Joins the two fields at their full widths, 16 and 8 characters, so no separator is needed:
// different pairs cannot run together into the same 24 characters.
std::string PositionKey(const char* accountNumber, const char* firmUnitMember) {
    std::string key(accountNumber, 16);
    key.append(firmUnitMember, 8);
    return key;
}

// Zero takes the singular too: "0 account."
const char* Accounts(int count) {
    return count < 2 ? " account.\n" : " accounts.\n";
}

}  // namespace

AccountDeletion::AccountDeletion(const RecordMap<KB_Position, true>& positions,
                                 const RecordMap<KR_Account, true>& accounts) {
    positions_.reserve(positions.size());
    for (const auto& [key, position] : positions)
        positions_.insert(PositionKey(position.AccountNumber.GetData(), position.FirmUnitMember.GetData()));
    // Counts the accounts that name each master. The padded form is the key, and
    // CountMasterAccounts has to look up with the same form.
    for (const auto& [key, account] : accounts)
        if (!account.MasterAccountId.IsBlank()) ++linked_[account.MasterAccountId.ToPaddedString()];
}

bool AccountDeletion::HasPosition(const AccountDisplayData& account) const {
    return positions_.contains(
        PositionKey(account.AccountNumber.GetData(), account.FirmUnitMember.GetData()));
}

void AccountDeletion::CountMasterAccounts(const AccountDisplayData& account, int& masters,
                                          int& linked) const {
    // The totals are added to, not set, so the caller starts them at 0 and may pass many rows
    // through.
    if (!AccountGridRules::IsMaster(account)) return;
    ++masters;
    if (account.AccountId.IsBlank()) return;
    const auto at = linked_.find(account.AccountId.ToPaddedString());
    if (at != linked_.end()) linked += at->second;
}

AccountDeletion::Confirmation AccountDeletion::BuildDeletionText(int masters, int linked, bool single,
                                                                 int count) {
    Confirmation confirmation;
    confirmation.Count = single ? 1 : count;
    confirmation.Caption = single ? "Single Record Deletion" : "All Displayed Record Deletion";
    const std::string number = std::to_string(confirmation.Count);
    std::string& text = confirmation.Text;
    text = single ? "Accounts: Selected" : "Accounts: All Displayed";
    text += "\n\nYou are about to delete " + number + Accounts(confirmation.Count);
    // For example, 1 master and 3 linked give "delete 1 Master Account and unlink 3 accounts."
    if (masters != 0) {
        text += "This operation will delete " + std::to_string(masters) +
                (masters < 2 ? " Master Account and unlink " : " Master Accounts and unlink ") +
                std::to_string(linked) + Accounts(linked);
    }
    text += "\nEnter total number of records and press OK button to proceed with the deletion.";
    text += "\n\nTotal number of records : " + number;
    return confirmation;
}

std::string AccountDeletion::OpenPositionsText(const AccountDisplayData& account) {
    return "Operation cannot be performed because the account number (" + account.AccountNumber.ToString() +
           ") has open positions.";
}

Brae_AD_AccountDelete AccountDeletion::BuildDelete(const AccountDisplayData& account,
                                                   CommandDescription& description) {
    Brae_AD_AccountDelete message;
    message.AccountNumber = account.AccountNumber;
    description = CommandDescription{EnumActionType::Delete, EnumBusinessItemType::Account, "Delete", false};
    // Without an AccountId the message carries the number alone, and even a master account keeps
    // the plain "Delete" description.
    if (!account.AccountId.IsBlank()) {
        message.AccountId = account.AccountId;
        if (AccountGridRules::IsMaster(account)) {
            description.Text += " - " + account.OwnerId.ToString();
            description.BusinessItem = EnumBusinessItemType::MasterAccount;
            description.TextComplete = true;
        }
    }
    return message;
}
