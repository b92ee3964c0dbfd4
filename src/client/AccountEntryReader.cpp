/*
 * Supplies the checks that ReadFields uses while it reads the screen. The two searches go through
 * the stored accounts and stop at the first match.
 */
#include "client/AccountEntryReader.h"

bool AccountEntryReader::ChecksCharacters(AccountScreenItem item) const {
    const bool master = mode_ == Mode::CreateNewMasterAccount || mode_ == Mode::UpdateExistingMasterAccount;
    return item != AccountScreenItem::Number || master;
}

bool AccountEntryReader::MasterOwnerIdExists(const MRPString<24, 32, MValAccept>& ownerId) const {
    // The type is tested as well, so a client account with the same owner id is no duplicate.
    for (const auto& [key, account] : accounts_.Records)
        if (account.InternalAccountType.Is(EnumBraeKTSInternalAccountType::MasterAccount) &&
            account.OwnerId.Compare(ownerId) == 0)
            return true;
    return false;
}

bool AccountEntryReader::AccountNumberExists(
    const BraeKTSAccountNumber& number, const MRPString<4, 32, MValAccept>& approvedParticipantId) const {
    for (const auto& [key, account] : accounts_.Records) {
        if (!account.InternalAccountType.Is(EnumBraeKTSInternalAccountType::ClientAccount) ||
            account.AccountNumber.Compare(number) != 0)
            continue;
        // For a Jek user, the same number under another participant does not end the search: a
        // later record may still match both.
        if (!jek_ || account.ApprovedParticipantId.Compare(approvedParticipantId) == 0) return true;
    }
    return false;
}
