// The plain parts of the accounts window: deletion counts and texts, the AD, the link batches and
// texts, the unlink groups and the MC, checked against bytes and texts written out in full.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientTestSupport.h"
#include "client/AccountDeletion.h"
#include "client/AccountLinking.h"
#include "client/AccountReporting.h"
#include "store/KB_Position.h"
#include "store/KR_Account.h"

namespace {

// Twenty-two characters that follow the two-letter message type in every expected message here, so
// the first field of a body starts at offset 24.
const std::string kHeader = std::string(6, ' ') + std::string(8, ' ') + "00000000";

// Copies a message out as raw bytes to compare with text written by hand. The length comes from
// GetMsgLength and not from sizeof, because a link message is only as long as the ids it carries:
// 61 bytes with one id, 1645 with a hundred.
template <class M>
std::string Bytes(const M& message) {
    return std::string(reinterpret_cast<const char*>(&message),
                       static_cast<std::size_t>(message.GetMsgLength()));
}

// The unit and owner are the same for each account, so tests differ only in what they pass.
// Without the master flag the account type keeps its default, and an empty masterId leaves the
// account linked to nobody.
KR_Account Account(const std::string& number, const std::string& id, bool master = false,
                   const std::string& masterId = "") {
    KR_Account account;
    account.AccountNumber.SetString(number);
    account.AccountId.SetString(id);
    account.MasterAccountId.SetString(masterId);
    account.FirmUnitMember.SetString("FUM1");
    account.OwnerId.SetString("OWNER 9");
    if (master) account.InternalAccountType.Set(EnumBraeKTSInternalAccountType::MasterAccount);
    return account;
}

// One message as the send callback received it. The bytes are copied inside the callback, so what
// is checked later does not depend on what becomes of the message object after the call.
struct Sent {
    std::string Bytes;
    CommandDescription Description;
};

}  // namespace

// The third argument chooses the single-record form: its count is 1 and the last argument, 9 here,
// appears nowhere in the text. In the all-displayed form that last argument is the count.
TEST(AccountDeletionTest, TextsInTheirSingularAndPluralFormsWithTheMasterPart) {
    const AccountDeletion::Confirmation single = AccountDeletion::BuildDeletionText(1, 3, true, 9);
    EXPECT_EQ(single.Caption, "Single Record Deletion");
    EXPECT_EQ(single.Count, 1);
    EXPECT_EQ(single.Text,
              "Accounts: Selected\n\nYou are about to delete 1 account.\n"
              "This operation will delete 1 Master Account and unlink 3 accounts.\n"
              "\nEnter total number of records and press OK button to proceed with the deletion."
              "\n\nTotal number of records : 1");
    // Each noun takes its number from its own count: 2 gives "Master Accounts", while 0 linked
    // accounts keeps the singular "account".
    const AccountDeletion::Confirmation all = AccountDeletion::BuildDeletionText(2, 0, false, 2);
    EXPECT_EQ(all.Caption, "All Displayed Record Deletion");
    EXPECT_EQ(all.Text,
              "Accounts: All Displayed\n\nYou are about to delete 2 accounts.\n"
              "This operation will delete 2 Master Accounts and unlink 0 account.\n"
              "\nEnter total number of records and press OK button to proceed with the deletion."
              "\n\nTotal number of records : 2");
    // With no master account among the records the whole sentence about masters and unlinking is
    // left out, not shown with zeros.
    EXPECT_EQ(AccountDeletion::BuildDeletionText(0, 0, false, 5).Text,
              "Accounts: All Displayed\n\nYou are about to delete 5 accounts.\n"
              "\nEnter total number of records and press OK button to proceed with the deletion."
              "\n\nTotal number of records : 5");
}

// Accounts link to a master by its AccountId ("900"), not by its number ("M-1"). A position
// belongs to an account when both the account number and the firm unit agree.
TEST(AccountDeletionTest, OpenPositionsAndLinkedCountsFromOneIndexAndBlankMasterIdsLinkNothing) {
    DataHandler<KR_Account> accountStore;
    const RecordMap<KR_Account, true>& accounts = accountStore.Records;
    const KR_Account master = Account("M-1", "900", true);
    // This master is never stored; it is only handed to the count, which works from the record it
    // is given.
    const KR_Account blankMaster = Account("M-2", "", true);
    accountStore.Store(master, BaseKey(1, 900), true);
    accountStore.Store(Account("A-1", "1", false, "900"), BaseKey(1, 1), true);
    accountStore.Store(Account("A-2", "2", false, "900"), BaseKey(1, 2), true);
    accountStore.Store(Account("A-3", "3"), BaseKey(1, 3), true);  // blank MasterAccountId: linked to nobody
    DataHandler<KB_Position> positionStore;
    const RecordMap<KB_Position, true>& positions = positionStore.Records;
    KB_Position position;
    position.AccountNumber.SetString("A-1");
    position.FirmUnitMember.SetString("FUM1");
    positionStore.Store(position, BaseKey(2, 1), true);
    // Built once both stores are filled, so the answers below do not depend on whether it reads
    // them now or at each call.
    const AccountDeletion deletion(positions, accounts);
    EXPECT_TRUE(deletion.HasPosition(*accountStore.Find(BaseKey(1, 1))));
    EXPECT_FALSE(deletion.HasPosition(*accountStore.Find(BaseKey(1, 2))));
    // A copy that differs from A-1 in its unit alone, which shows that the number by itself does
    // not find the position.
    KR_Account otherUnit = *accountStore.Find(BaseKey(1, 1));
    otherUnit.FirmUnitMember.SetString("FUM2");
    EXPECT_FALSE(deletion.HasPosition(otherUnit));
    int masters = 0;
    int linked = 0;
    // The counts add up over the calls: M-1 adds one master and two linked accounts (A-1, A-2),
    // the master with a blank id adds one master and no links, and the client account A-1 adds
    // nothing. If a blank id matched blank MasterAccountIds, A-3 would push linked above 2.
    deletion.CountMasterAccounts(master, masters, linked);
    deletion.CountMasterAccounts(blankMaster, masters, linked);
    deletion.CountMasterAccounts(*accountStore.Find(BaseKey(1, 1)), masters, linked);
    EXPECT_EQ(masters, 2);
    EXPECT_EQ(linked, 2);
    EXPECT_EQ(AccountDeletion::OpenPositionsText(*accountStore.Find(BaseKey(1, 1))),
              "Operation cannot be performed because the account number (A-1) has open positions.");
}

// One description object serves all three calls, so BuildDelete has to set the text and business
// item each time; otherwise the last case would still show the master's values from the second.
TEST(AccountDeletionTest, DeleteMessageAndDescriptionByKind) {
    CommandDescription description;
    const Brae_AD_AccountDelete client = AccountDeletion::BuildDelete(Account("A-1", "77"), description);
    EXPECT_EQ(Bytes(client), "AD" + kHeader + Field("A-1", 16) + Field("77", 16));
    EXPECT_EQ(description.Text, "Delete");
    EXPECT_EQ(description.BusinessItem, EnumBusinessItemType::Account);
    EXPECT_EQ(description.Action, EnumActionType::Delete);
    EXPECT_FALSE(description.TextComplete);
    const Brae_AD_AccountDelete master =
        AccountDeletion::BuildDelete(Account("M-1", "900", true), description);
    // The bytes have the same layout as a client account's. Only the description tells the two
    // kinds apart, and TextComplete goes with the text that already carries the owner.
    EXPECT_EQ(Bytes(master), "AD" + kHeader + Field("M-1", 16) + Field("900", 16));
    EXPECT_EQ(description.Text, "Delete - OWNER 9");
    EXPECT_EQ(description.BusinessItem, EnumBusinessItemType::MasterAccount);
    EXPECT_TRUE(description.TextComplete);
    // A master account without an id goes as any account, without its id.
    const Brae_AD_AccountDelete blank = AccountDeletion::BuildDelete(Account("M-2", "", true), description);
    EXPECT_EQ(Bytes(blank), "AD" + kHeader + Field("M-2", 16) + Field("", 16));
    EXPECT_EQ(description.Text, "Delete");
    EXPECT_EQ(description.BusinessItem, EnumBusinessItemType::Account);
}

// Covers both sides of the limit: 100 ids fill one message exactly, 101 need a second with a
// single id, and an empty list sends nothing at all, not a message with a count of zero.
TEST(AccountLinkingTest, BatchesOfAtMostOneHundredIds) {
    for (const auto& [count, expected] : std::vector<std::pair<int, std::vector<int>>>{
             {250, {100, 100, 50}}, {100, {100}}, {101, {100, 1}}, {1, {1}}, {0, {}}}) {
        std::vector<AccountLinking::Id> ids;
        for (int i = 0; i < count; ++i) ids.emplace_back(std::to_string(1000 + i));
        Brae_AL_BulkLinkAccount message;
        message.MasterAccountId.SetString("M-9");
        std::vector<Sent> sent;
        AccountLinking::SendBatches(message, ids,
                                    [&](Brae_AL_BulkLinkAccount& m, const CommandDescription& d) {
                                        sent.push_back({Bytes(m), d});
                                    });
        // This must stop the test on a mismatch, since the loop below indexes expected by the
        // position in sent.
        ASSERT_EQ(sent.size(), expected.size()) << count;
        // Runs on across the batches, so a skipped, repeated or reordered id shows up. With 250
        // ids the second batch has to start at 1100 and the third at 1200.
        int next = 1000;
        for (std::size_t b = 0; b < sent.size(); ++b) {
            char digits[8];
            std::snprintf(digits, sizeof digits, "%04d", expected[b]);
            std::string bytes = "AL" + kHeader + Field("M-9", 16) + "A" + digits;
            for (int i = 0; i < expected[b]; ++i) bytes += Field(std::to_string(next++), 16);
            EXPECT_EQ(sent[b].Bytes, bytes) << count << " batch " << b;
            // 45 is 2 for the type, 22 for the header, 16 for the master id, 1 for the action
            // letter and 4 for the count; each id then adds 16, so 50 ids make 845 bytes.
            EXPECT_EQ(sent[b].Bytes.size(), 45u + 16u * static_cast<unsigned>(expected[b]));
            EXPECT_EQ(sent[b].Description.Text, "AddLink");
            EXPECT_EQ(sent[b].Description.Action, EnumActionType::Update);
            EXPECT_EQ(sent[b].Description.BusinessItem, EnumBusinessItemType::Account);
            EXPECT_FALSE(sent[b].Description.TextComplete);
        }
    }
}

// The groups are keyed by the master id padded to its full field width, and each group is split
// into batches of its own, so no message mixes two masters.
TEST(AccountLinkingTest, UnlinksGoByMasterIdInByteOrder) {
    AccountLinking::Groups groups;
    auto add = [&](const std::string& master, const std::string& id) {
        groups[Field(master, 16)].emplace_back(id);
    };
    // MB is added before MA, yet MA must be sent first, which shows the order comes from the keys
    // and not from insertion. Its 101 ids go one past the batch limit.
    for (int i = 0; i < 101; ++i) add("MB", "B" + std::to_string(i));
    for (int i = 0; i < 3; ++i) add("MA", "A" + std::to_string(i));
    std::vector<Sent> sent;
    AccountLinking::SendUnlinks(groups, [&](Brae_AL_BulkLinkAccount& m, const CommandDescription& d) {
        sent.push_back({Bytes(m), d});
    });
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].Bytes, "AL" + kHeader + Field("MA", 16) + "D0003" + Field("A0", 16) + Field("A1", 16) +
                                 Field("A2", 16));
    // Skips the type and header (24 characters) and takes the master id, the action letter and the
    // count. The remainder, B100, must follow in the next message.
    EXPECT_EQ(sent[1].Bytes.substr(24, 21), Field("MB", 16) + "D0100");
    EXPECT_EQ(sent[1].Bytes.size(), 1645u);
    EXPECT_EQ(sent[2].Bytes, "AL" + kHeader + Field("MB", 16) + "D0001" + Field("B100", 16));
    EXPECT_EQ(sent[2].Description.Text, "DeleteLink");
}

// The arguments are the accounts to link, the masters skipped and the already linked accounts
// skipped. Each skip line picks singular or plural by its own count, whereas the opening line
// keeps "account(s)" whatever the number.
TEST(AccountLinkingTest, ConfirmationTexts) {
    EXPECT_EQ(AccountLinking::LinkAllDisplayedText(2, 1, 2),
              "Accounts: All Displayed\n\nYou are about to link 2 account(s) to a selected MasterAccount."
              "\n\nFrom displayed list:\n\t1 account will be skipped since it is a Master Account."
              "\n\t2 accounts will be skipped since they are already linked to a Master Account."
              "\n\nEnter total number of records and press OK button to proceed with change."
              "\n\nTotal number of records : 2");
    EXPECT_EQ(AccountLinking::LinkAllDisplayedText(3, 2, 1),
              "Accounts: All Displayed\n\nYou are about to link 3 account(s) to a selected MasterAccount."
              "\n\nFrom displayed list:\n\t2 accounts will be skipped since they are Master Accounts."
              "\n\t1 account will be skipped since it is already linked to a Master Account."
              "\n\nEnter total number of records and press OK button to proceed with change."
              "\n\nTotal number of records : 3");
    // With nothing skipped, the "From displayed list" heading goes as well as its lines.
    EXPECT_EQ(AccountLinking::LinkAllDisplayedText(4, 0, 0),
              "Accounts: All Displayed\n\nYou are about to link 4 account(s) to a selected MasterAccount."
              "\n\nEnter total number of records and press OK button to proceed with change."
              "\n\nTotal number of records : 4");
    std::vector<AccountLinking::Id> ids;
    for (int i = 1; i <= 12; ++i) ids.emplace_back("ID" + std::to_string(i));
    EXPECT_EQ(
        AccountLinking::LinkWithMasterText(ids, AccountLinking::Id("900")),
        "You are about to link the account id(s) : \nID1, ID2, ID3, ID4, ID5, ID6, ID7, ID8, ID9, ID10 and "
        "more ...\n to the following master account id: \n900\n\nPress OK button to proceed with the link");
    // Exactly ten ids are all listed without "and more ..."; the twelve above were cut after the
    // tenth.
    ids.resize(10);
    EXPECT_EQ(AccountLinking::LinkWithMasterText(ids, AccountLinking::Id("900")),
              "You are about to link the account id(s) : \nID1, ID2, ID3, ID4, ID5, ID6, ID7, ID8, ID9, ID10"
              "\n to the following master account id: \n900\n\nPress OK button to proceed with the link");
    EXPECT_EQ(
        AccountLinking::UnlinkAllDisplayedText(104, 2),
        "Accounts: All Displayed\n\nYou are about to unlink 104 accounts on 2 different master accounts."
        "\n\nEnter total number of records and press OK button to proceed with change."
        "\n\nTotal number of records : 104");
}

// The second argument is the new reporting state. The account's own flags decide only whether it
// has been reportable before, a mark that must survive switching reporting off.
TEST(AccountReportingTest, MonitoringMessageKeepsOnceReportable) {
    KR_Account account = Account("A-1", "77");
    account.ApprovedParticipantId.SetString("NWT1");
    account.AccountType.Set(EnumBraeKTSAccountType::Firm);
    account.Flags.Add(EnumBraeKTSAccountFlags::OnceReportable);
    // The part shared by all three messages, so the comparisons differ only in the 32 Y or N
    // letters after it. The first follows the argument and the second OnceReportable.
    const std::string fixed = "MC" + kHeader + Field("A-1", 16) + Field("77", 16) + "NWT12";
    EXPECT_EQ(Bytes(AccountReporting::BuildMonitoring(account, true)), fixed + "YY" + std::string(30, 'N'));
    EXPECT_EQ(Bytes(AccountReporting::BuildMonitoring(account, false)), fixed + "NY" + std::string(30, 'N'));
    account.Flags.Remove(EnumBraeKTSAccountFlags::OnceReportable);
    // The account itself is now active for reporting, yet the message built with false has N in
    // every place: the first letter comes from the argument, not from this flag.
    account.Flags.Add(EnumBraeKTSAccountFlags::ActiveForReporting);
    EXPECT_EQ(Bytes(AccountReporting::BuildMonitoring(account, false)), fixed + std::string(32, 'N'));
    EXPECT_EQ(AccountReporting::Describe(account).BusinessItem, EnumBusinessItemType::Account);
    EXPECT_EQ(AccountReporting::Describe(Account("M", "1", true)).BusinessItem,
              EnumBusinessItemType::MasterAccount);
    EXPECT_EQ(AccountReporting::Describe(account).Text, "Modify Account Reporting");
    EXPECT_EQ(AccountReporting::AllDisplayedText(7),
              "Accounts: All Displayed\n\nYou are about to modify the reporting flag on 7 accounts."
              "\n\nEnter total number of records and press OK button to proceed with change."
              "\n\nTotal number of records : 7");
}
