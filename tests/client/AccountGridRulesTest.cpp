/*
 * Checks the rules that decide which account actions a user may take, with plain values and no
 * window or session. A state is the user's letter, a ready flag and a has-data flag; the rules for
 * one record take a pointer to a row, and the rules for all displayed rows take a collection
 * filled beforehand. The first test packs the answers into a string and compares it with a table,
 * the second covers several rows together and the null row, and the third checks the screen mode
 * chosen for editing and copying.
 */
#include <gtest/gtest.h>

#include <string>

#include "client/AccountGridRules.h"

namespace {

using Rules = AccountGridRules;

// Only 'M' and 'N' set a type here; another letter leaves the default types, which the rules then
// treat as a client account. The table's 'L' and 'O' are not known to this helper: the caller
// turns 'L' into ('C', false, true) and 'O' into ('N', true).
AccountDisplayData DisplayedAccount(char kind, bool onceReportable = false, bool linked = false) {
    AccountDisplayData account;
    account.AccountId.SetString("ID");
    if (kind == 'M') account.InternalAccountType.Set(EnumBraeKTSInternalAccountType::MasterAccount);
    if (kind == 'N') account.AccountType.Set(EnumBraeKTSAccountType::NonReportable);
    if (onceReportable) account.Flags.Add(EnumBraeKTSAccountFlags::OnceReportable);
    if (linked) account.MasterAccountId.SetString("MASTER");
    return account;
}

// Every answer of the window's rules for one state and row, as a string of '1' and '0' in the
// order: edit, delete, copy, create, delete all displayed (of that one row), import, master
// actions, new master / non-reportable, master from account, link, link all, unlink, unlink all,
// reporting, reporting on all displayed.
std::string Answers(const Rules::State& state, const AccountDisplayData& row) {
    Rules::Displayed displayed;
    displayed.Add(row);
    // The place in this array is the place in the string, so an entry added or moved here shifts
    // the expected strings of the whole table. For user 'M' on a linked client, "000000111001111"
    // reads: places 7 to 9 allowed, link and link all refused, unlink, unlink all and both
    // reporting answers allowed.
    const bool answers[] = {Rules::CanEditRecord(state, &row),
                            Rules::CanDeleteRecord(state, &row),
                            Rules::CanCopyRecord(state),
                            Rules::CanCreateRecord(state),
                            Rules::CanDeleteAllDisplayed(state, displayed),
                            Rules::CanImport(state),
                            Rules::CanUseMasterActions(state),
                            Rules::CanCreateMasterAccount(state),
                            Rules::CanCreateMasterFromAccount(state, &row),
                            Rules::CanLink(state, &row),
                            Rules::CanLinkAllDisplayed(state, displayed),
                            Rules::CanUnlink(state, &row),
                            Rules::CanUnlinkAllDisplayed(state, displayed),
                            Rules::CanModifyReporting(state, &row),
                            Rules::CanModifyReportingAllDisplayed(state, displayed)};
    std::string text;
    for (bool answer : answers) text += answer ? '1' : '0';
    return text;
}

}  // namespace

TEST(AccountGridRulesTest, EveryRuleForEachUserTypeRowKindAndState) {
    struct Case {
        char user;
        char kind;  // 'C' client, 'L' linked client, 'M' master, 'N' non-reportable, 'O' once reportable
        bool ready;
        bool hasData;
        const char* expected;
    };
    // A state that is not ready refuses everything, whoever the user is. A ready state without
    // data still allows some actions that need no row: "001101000000000" leaves a participant
    // copy, create and import, and the Jek user keeps only the new master account in place 8.
    const Case cases[] = {
        // Participants edit, delete, copy, create and import; never the master actions.
        {'P', 'C', true, true, "111111000000000"},
        {'P', 'M', true, true, "111111000000000"},
        {'P', 'O', true, true, "111111000000000"},
        {'P', 'C', false, true, "000000000000000"},
        {'P', 'C', true, false, "001101000000000"},
        // Participant supervisors edit non-reportable accounts only and delete nothing.
        {'A', 'C', true, true, "000000000000000"},
        {'A', 'N', true, true, "100000000000000"},
        {'A', 'N', false, true, "000000000000000"},
        // Jek users: non-reportable rows editable; delete masters and never-reportable ones.
        {'M', 'C', true, true, "000000111110011"},
        {'M', 'L', true, true, "000000111001111"},
        {'M', 'M', true, true, "010010110000000"},
        {'M', 'N', true, true, "110010111110011"},
        {'M', 'O', true, true, "100000111110011"},
        {'M', 'C', false, true, "000000000000000"},
        {'M', 'C', true, false, "000000010000000"},
        // Jek supervisors delete every row.
        {'S', 'C', true, true, "010010111110011"},
        {'S', 'M', true, true, "010010110000000"},
        {'S', 'O', true, true, "110010111110011"},
        {'S', 'L', true, true, "010010111001111"},
        {'S', 'N', false, false, "000000000000000"},
        {'S', 'C', false, true, "000000000000000"},
    };
    for (const Case& c : cases) {
        const AccountDisplayData row = c.kind == 'L'   ? DisplayedAccount('C', false, true)
                                       : c.kind == 'O' ? DisplayedAccount('N', true)
                                                       : DisplayedAccount(c.kind);
        EXPECT_EQ(Answers({c.user, c.ready, c.hasData}, row), c.expected)
            << c.user << " " << c.kind << " ready " << c.ready << " data " << c.hasData;
    }
}

TEST(AccountGridRulesTest, AllDisplayedRulesLookAtEveryRowAndNoRowRefusesRowRules) {
    const Rules::State jek{'M', true, true};
    Rules::Displayed displayed;
    displayed.Add(DisplayedAccount('N'));
    displayed.Add(DisplayedAccount('C', false, true));
    EXPECT_FALSE(Rules::CanDeleteAllDisplayed(jek, displayed));  // the linked client account
    // One row that qualifies is enough for link and unlink: the 'N' row can be linked and the
    // linked client unlinked, so both are allowed at once. Delete and reporting need every row to
    // qualify, which is why the master added below turns reporting off.
    EXPECT_TRUE(Rules::CanLinkAllDisplayed(jek, displayed));
    EXPECT_TRUE(Rules::CanUnlinkAllDisplayed(jek, displayed));
    EXPECT_TRUE(Rules::CanModifyReportingAllDisplayed(jek, displayed));
    displayed.Add(DisplayedAccount('M'));
    EXPECT_FALSE(Rules::CanModifyReportingAllDisplayed(jek, displayed));
    EXPECT_EQ(displayed.Rows, 3);
    for (char user : {'P', 'A', 'M', 'S'}) {
        const Rules::State state{user, true, true};
        EXPECT_FALSE(Rules::CanEditRecord(state, nullptr));
        EXPECT_FALSE(Rules::CanDeleteRecord(state, nullptr));
        EXPECT_FALSE(Rules::CanLink(state, nullptr));
        EXPECT_FALSE(Rules::CanUnlink(state, nullptr));
        EXPECT_FALSE(Rules::CanModifyReporting(state, nullptr));
        EXPECT_FALSE(Rules::CanCreateMasterFromAccount(state, nullptr));
    }
}

// Editing tells the three kinds of row apart, while copying only separates masters from the rest:
// the copy of a non-reportable row opens as an ordinary new account.
TEST(AccountGridRulesTest, ScreenModesByRowKind) {
    using Mode = Rules::Mode;
    EXPECT_EQ(Rules::EditMode(DisplayedAccount('M')), Mode::UpdateExistingMasterAccount);
    EXPECT_EQ(Rules::EditMode(DisplayedAccount('N')), Mode::UpdateNonReportableAccount);
    EXPECT_EQ(Rules::EditMode(DisplayedAccount('C')), Mode::UpdateExistingAccount);
    EXPECT_EQ(Rules::CopyMode(DisplayedAccount('M')), Mode::CreateNewMasterAccount);
    EXPECT_EQ(Rules::CopyMode(DisplayedAccount('N')), Mode::CreateNewAccount);
    EXPECT_EQ(Rules::CopyMode(DisplayedAccount('C')), Mode::CreateNewAccount);
}
