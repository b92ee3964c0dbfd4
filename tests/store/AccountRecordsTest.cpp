/*
 * Checks how account records are built, keyed, copied and written. A fixed-width message is put
 * together from padded parts, a KR_Account is built from it, and its fields are compared through
 * the single CSV line they are written as. The same line then serves for the other message types
 * and for a copy into AccountDisplayData. Further tests cover the key, which depends on a list of
 * account numbers that the record only points at, and the import row, which is filled from CSV
 * text instead of a message.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "WireText.h"
#include "fields/MCSVReader.h"
#include "fields/MTitleFormat.h"
#include "store/AccountDisplayData.h"
#include "store/AccountImport.h"
#include "store/KR_Account.h"
#include "support/LogRecorder.h"

namespace {

using Texts = std::vector<std::string>;

// The fields that the three account messages carry alike, from AffiliatedCie to MasterAccountId.
std::string AccountBody(const std::string& accountId) {
    // The widths add up to 360 bytes, and every later offset depends on them, so a changed width
    // shifts all that follows. One-letter codes get their meaning from their place: the first "C"
    // reads back as CanadianBroker, the one after AP01 as EntrySucessfullyCreated and the one
    // after the account id as ClientAccount.
    return Pad("Affiliate Co", 24) + Pad("ACC12345", 16) + "2" + "C" + Pad("OWN-77", 24) +
           Pad("NORM-77", 24) + "H" + Pad("Jane Doe", 25) + Pad("1 Main St", 48) + Pad("Montreal", 24) +
           Pad("QC", 24) + Pad("H2X 1Y4", 12) + Pad("514-555-0100", 24) + Pad("514-555-0101", 24) +
           Pad("jd@example.com", 48) + "CA" + "AP01" + "C" + Pad(accountId, 16) + "C" + Pad("MASTER9", 16);
}

// Only the first two of the 32 characters differ between the constants: the first sets
// ActiveForReporting, the second OnceReportable.
const std::string kFlagsYN = "YN" + std::string(30, 'N');
const std::string kFlagsNY = "NY" + std::string(30, 'N');

std::string KR(const std::string& flags = kFlagsYN) {
    // With a header of 24 bytes, the entry action letter is at 24, the body at 25 and the flags at
    // 385, which makes 417 bytes.
    return Header("KR") + "N" + AccountBody("123") + flags;
}

// The message may be a temporary that is gone once the record is returned, so the tests rely on
// the record keeping its own copy of the bytes.
KR_Account Build(EnumBraeMsgType type, const std::string& message) {
    return KR_Account(type, message.data(), static_cast<int>(message.size()));
}

// All 22 fields in order, each followed by ';', with codes written as words. The last two
// semicolons close the flags and the blank FirmUnitMember. NORM-77 from the message does not
// appear.
const char kKRLine[] =
    "Affiliate Co;ACC12345;Firm;CanadianBroker;OWN-77;Hedger;Jane Doe;1 Main St;Montreal;QC;H2X "
    "1Y4;514-555-0100;"
    "514-555-0101;jd@example.com;Canada;AP01;EntrySucessfullyCreated;123;ClientAccount;MASTER9;"
    "ActiveForReporting;;";

TEST(KR_Account, CopiesEveryFieldFromItsPlaceInAKR) {
    const std::string message = KR();
    ASSERT_EQ(message.size(), 417u);
    KR_Account account = Build(EnumBraeMsgType::KR, message);
    EXPECT_EQ(CsvLine(account), kKRLine);  // no normalised owner id; FirmUnitMember blank
    EXPECT_EQ(account.FirmUnitMember.ToPaddedString(), std::string(8, ' '));
    EXPECT_EQ(account.GetAccountNumber().ToPaddedString(), Pad("ACC12345", 16));
    EXPECT_STREQ(KR_Account::GetDisplayName(), "STrdInstrument");
}

TEST(KR_Account, SameAccountAsKRJYAndQRGivesEqualRecords) {
    // The JY's flag text starts one byte later, after a character that is not read; the QR has no
    // entry action letter.
    const std::string jy = Header("JY") + "N" + AccountBody("123") + "N" + kFlagsYN;
    const std::string qr = Header("QR") + AccountBody("123") + kFlagsYN;
    // The flags start at 386 in a JY and at 384 in a QR, where the whole body also sits one byte
    // earlier. The size checks catch a badly built message before a wrong offset is blamed on the
    // record.
    ASSERT_EQ(jy.size(), 418u);
    ASSERT_EQ(qr.size(), 416u);
    KR_Account fromJY = Build(EnumBraeMsgType::JY, jy);
    KR_Account fromQR = Build(EnumBraeMsgType::QR, qr);
    EXPECT_EQ(CsvLine(fromJY), kKRLine);
    EXPECT_EQ(CsvLine(fromQR), kKRLine);
}

TEST(KR_Account, OnlyTheFirstTwoFlagCharactersCount) {
    const struct {
        std::string text;
        bool active, once;
    } cases[] = {
        {kFlagsYN, true, false},
        {kFlagsNY, false, true},
        {std::string(32, 'N'), false, false},
        {"YY" + std::string(30, 'N'), true, true},
        {"NN" + std::string(30, 'Y'), false, false},
        {"yX" + std::string(30, 'N'), false, false},
    };
    // The cases also show that only a capital Y sets a flag, and that thirty Y after "NN" set
    // nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const KR_Account account = Build(EnumBraeMsgType::KR, KR(c.text));
        EXPECT_EQ(account.GetFlags().Contains(EnumBraeKTSAccountFlags::ActiveForReporting), c.active);
        EXPECT_EQ(account.GetFlags().Contains(EnumBraeKTSAccountFlags::OnceReportable), c.once);
    }
}

// The message is whole in memory and only the length passed is shorter, so the record must go by
// that length and not by the bytes it could find beyond it.
TEST(KR_Account, ShortMessageKeepsTheDefaultsOfWhatItLacks) {
    const std::string message = KR();
    LogRecorder log;
    ASSERT_TRUE(log.installed);
    // Cut inside the account id: it, the internal type, the master id and the flags keep their defaults.
    const KR_Account account(EnumBraeMsgType::KR, message.data(), 360);
    // The response status is the byte at 351, the last field wholly inside 360 bytes. The account
    // id takes 352 to 367, and although its "123" lies before the cut, a field that is only partly
    // there is not taken at all.
    EXPECT_EQ(account.ResponseStatus.ToString(), "EntrySucessfullyCreated");
    EXPECT_EQ(account.AccountId.ToPaddedString(), std::string(16, ' '));
    EXPECT_EQ(account.InternalAccountType.ToString(), "ClientAccount");
    EXPECT_EQ(account.MasterAccountId.ToString(), "");
    EXPECT_FALSE(account.Flags.Contains(EnumBraeKTSAccountFlags::ActiveForReporting));
    EXPECT_TRUE(log.Has(3, "Received message of 360 bytes, 417 expected"));

    // The flag text needs only its first two characters.
    LogRecorder quiet;
    // 387 is the flags' offset 385 plus two. Nothing is logged, though the message is 30 bytes
    // short of 417.
    const KR_Account flagsOnly(EnumBraeMsgType::KR, message.data(), 387);
    EXPECT_TRUE(flagsOnly.Flags.Contains(EnumBraeKTSAccountFlags::ActiveForReporting));
    EXPECT_TRUE(quiet.messages.empty());
}

// The second half of the key is the account id as a number, held at 2147483647 when larger. With a
// blank id it is the account number's place in the list counted from 1, so 0 is left to mean that
// no place is known. ACC123 gives 0 although ACC12345 begins with it, since whole numbers are
// compared.
TEST(KR_Account, KeyFromTheAccountIdOrThePlaceOfTheAccountNumber) {
    const AccountNumberList list = {"ACC1", "ACC2", "ACC12345", "ACC9"};
    const struct {
        const char* accountId;
        const char* accountNumber;
        bool withList;
        int32_t second;
    } cases[] = {
        {"123", "ACC12345", true, 123},
        {"0000000042", "ACC12345", true, 42},
        {"2147483647", "ACC1", true, 2147483647},
        {"2147483648", "ACC1", true, 2147483647},   // above the 32-bit range
        {"99999999999", "ACC1", true, 2147483647},  // eleven digits
        {"9999999999999999", "ACC1", true, 2147483647},
        {"4294967297", "ACC1", true, 2147483647},  // would wrap to 1 in 32 bits
        {"", "ACC12345", true, 3},                 // third entry of the list
        {"", "ACC1", true, 1},
        {"", "ACC123", true, 0},     // not in the list
        {"", "ACC12345", false, 0},  // list not set yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.accountId) + "/" + c.accountNumber);
        KR_Account account;
        account.AccountId.SetText(c.accountId);
        account.AccountNumber.SetText(c.accountNumber);
        if (c.withList) account.SetAccountNumberList(&list);
        EXPECT_EQ(account.GetKey(), BaseKey(1, c.second));
    }
}

// The key is worked out when asked for, not stored at copying: ACC2 joins the list after the copy
// is made, and the copy still finds it in second place. The list must therefore outlive every
// record that points at it.
TEST(KR_Account, CopyPointsAtTheSameListAndNeverOwnsIt) {
    AccountNumberList list = {"X"};
    KR_Account account;
    account.AccountNumber.SetText("ACC2");
    account.SetAccountNumberList(&list);
    const KR_Account copy(account);
    EXPECT_EQ(copy.GetAccountNumberList(), &list);
    list.push_back("ACC2");  // the session appends the number later
    EXPECT_EQ(copy.GetKey(), BaseKey(1, 2));
}

TEST(AccountNumberList, EntriesReadBackCutAtTheirLastNonBlankAndAreFoundByTheirNumber) {
    AccountNumberList list = {"ACC1", "  LEAD", "IN NER  ", "", "0123456789ABCDEFXYZ"};
    EXPECT_EQ(list, (std::vector<std::string>{"ACC1", "  LEAD", "IN NER", "", "0123456789ABCDEF"}));
    const struct {
        const char* number;
        std::size_t index;
    } cases[] = {
        {"IN NER", 2},
        {"", 3},                   // the first blank entry
        {"LEAD", 5},               // leading blanks are the number's own
        {"0123456789ABCDEF", 4},   // what is kept of a longer number
        {"0123456789ABCDEFX", 5},  // longer than any number
    };
    // Find counts from 0, unlike the key, and returns the list's size, here 5, for a number it
    // does not hold.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(list.Find(c.number), c.index);
    }
    // Blanking an entry keeps its slot, so the other places, and the keys made from them, do not
    // move. The first blank is now at 0 instead of 3.
    list.Set(0, {});
    EXPECT_EQ(list[0], "");
    EXPECT_EQ(list.Find(""), 0u);
    // These four texts equal the first four entries, so only the missing fifth makes the lists
    // differ.
    EXPECT_FALSE(list == (std::vector<std::string>{"", "  LEAD", "IN NER", ""}));
}

TEST(AccountDisplayData, DefaultsTitlesAndNameLengths) {
    AccountDisplayData account;
    EXPECT_EQ(CsvLine(account),
              ";;Client;CanadianBank;;Default;;;;;;;;;NotSpecified;;None;;ClientAccount;;None;;");
    EXPECT_EQ(account.AccountType.ToDescription(false), "1");
    EXPECT_EQ(account.AccountOwnerType.ToDescription(false), "A");
    EXPECT_EQ(account.InternalAccountType.ToDescription(false), "C");
    EXPECT_EQ(account.AffiliatedCie.ToPaddedString(), std::string(24, ' '));

    MTitleFormat titles;
    AccountDisplayData::DescribeClass(titles);
    const Texts names = {"AffiliatedCie",
                         "AccountNumber",
                         "AccountType",
                         "AccountOwnerType",
                         "OwnerId",
                         "HedgeSpec",
                         "Name",
                         "Address",
                         "City",
                         "State",
                         "ZipPostalCode",
                         "Phone",
                         "Fax",
                         "Email",
                         "CountryCode",
                         "ApprovedParticipantId",
                         "ResponseStatus",
                         "AccountId",
                         "InternalAccountType",
                         "MasterAccountId",
                         "Flags",
                         "FirmUnitMember"};
    EXPECT_EQ(titles.GetTitles(), names);
    // Valid indexes run from 0 to 21; the name just past them is null.
    for (int i = 0; i < 22; ++i) {
        EXPECT_EQ(AccountDisplayData::GetFieldNameLength(i), static_cast<int>(names[i].size())) << names[i];
    }
    EXPECT_EQ(AccountDisplayData::GetFieldName(22), nullptr);
}

TEST(AccountDisplayData, AssignCopiesEveryField) {
    const KR_Account source = Build(EnumBraeMsgType::KR, KR());
    AccountDisplayData copy;
    copy.Assign(source);
    EXPECT_EQ(CsvLine(copy), kKRLine);
}

const char kImportLine[] =
    "Affiliate Co;ACC12345;Firm;CanadianBroker;OWN-77;Hedger;Jane Doe;1 Main St;Montreal;QC;H2X "
    "1Y4;514-555-0100;"
    "514-555-0101;jd@example.com;Canada;";

TEST(AccountImport, ColumnsNamesAndTags) {
    const Texts names = {"AffiliatedCie", "AccountNumber", "AccountType",   "AccountOwnerType",
                         "OwnerId",       "HedgeSpec",     "Name",          "Address",
                         "City",          "State",         "ZipPostalCode", "Phone",
                         "Fax",           "Email",         "CountryCode"};
    // Tags pair with names by position, so a column added or moved needs the same change in both
    // lists.
    const Texts tags = {"6412", "1",    "5077", "1204", "958",  "506",  "969",  "1180",
                        "5296", "5312", "3100", "1058", "5297", "1192", "10020"};
    MTitleFormat titles;
    AccountImport::DescribeClass(titles);
    EXPECT_EQ(titles.GetTitles(), names);
    for (int i = 0; i < 15; ++i) {
        EXPECT_STREQ(AccountImport::GetFieldName(i), names[i].c_str());
        EXPECT_STREQ(AccountImport::GetFieldTag(i), tags[i].c_str());
    }
    EXPECT_STREQ(AccountImport::GetDisplayName(), "TrdTraderImport");
}

TEST(AccountImport, ReadsALineOfAnImportFileAndOwnsItsTexts) {
    AccountImport row;
    EXPECT_EQ(CsvLine(row), ";;;;;;;;;;;;;;NotSpecified;");
    // The size of the array counts the closing null, so taking off 2 also drops the last ';'.
    // Canada then stands directly before the line end, which must not become part of it.
    const std::string line = std::string(kImportLine, sizeof kImportLine - 2) + "\r\n";
    MCSVReader reader(';');
    reader.SetInput(line.data(), static_cast<int>(line.size()));
    row.FormatObject(reader);
    EXPECT_EQ(CsvLine(row), kImportLine);
    EXPECT_EQ(row.GetKey(), BaseKey(0, 0));

    // Each copy is checked by changing its source afterwards: Omnibus in the row leaves Firm in
    // the copy, and Speculator in the copy leaves Hedger in the assigned row. Shared text would
    // show up here.
    AccountImport copy(row);
    row.AccountType.Assign(std::string("Omnibus"));
    EXPECT_EQ(copy.AccountType.ToString(), "Firm");
    AccountImport assigned;
    assigned.Assign(copy);
    copy.HedgeSpec.Assign(std::string("Speculator"));
    EXPECT_EQ(assigned.HedgeSpec.ToString(), "Hedger");
    EXPECT_EQ(assigned.GetKey(), BaseKey(0, 0));
}

}  // namespace
