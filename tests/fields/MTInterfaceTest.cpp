/*
 * Exercises column descriptors that read, write, compare and filter one field in any record of a
 * type. A collector gathers one descriptor per field from a prototype, and each is then made
 * relative to that prototype; only after this step can it be given other records. The tests go on
 * to cover ordering by kind, range and list filters, operands that are kept or read again, and
 * writing into a caller's buffer. Text returned by a column may sit in a buffer shared with other
 * columns, so it has to be used or copied at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fields/MIntX.h"
#include "fields/MTInterface.h"
#include "fields/MTTimePoint.h"
#include "support/EveryKindRecord.h"
#include "support/FieldTestRecords.h"
#include "support/TimeTestSupport.h"

namespace {

// The enumerators are used as indexes into the collected columns, so they must stay in the order
// in which the record describes its fields.
enum InterfaceColumn { kGroupColumn, kFlagColumn, kAccountColumn, kTraderColumn, kMasterColumn, kNameColumn };

// Descriptors collected over a prototype and made relative, then used on other records.
class MTInterfaceTest : public ::testing::Test {
protected:
    // The prototype is destroyed when this function returns. The columns work afterwards only
    // because MakeRelative has replaced its address with a position inside a record, so that loop
    // must run before the prototype goes.
    void SetUp() override {
        auto prototype = std::make_unique<TestEntry>();
        DescribeFields(*prototype, collector);
        for (auto& column : collector.columns) column->MakeRelative(prototype.get());
        rows.push_back(std::make_unique<TestEntry>(MakeEntry("AB", "ACC1", "T1", "Smith  ")));
        rows.push_back(std::make_unique<TestEntry>(MakeEntry("AB!", "ACC2", "T2", "")));
    }
    MInterface& At(InterfaceColumn c) { return *collector.columns[c]; }
    // Copies the text by its reported length straight away, so a later GetText on a column of the
    // same type cannot change a result already taken.
    std::string Text(InterfaceColumn c, int row) {
        int length = -1;
        const char* text = At(c).GetText(rows[row].get(), &length);
        return std::string(text, static_cast<std::size_t>(length));
    }

    ColumnCollector collector;
    std::vector<std::unique_ptr<TestEntry>> rows;
};

TEST_F(MTInterfaceTest, ColumnPropertiesOfTheType) {
    // This assertion stops the test before an index from the enumeration could run past the
    // collected columns.
    ASSERT_EQ(collector.columns.size(), 6u);
    EXPECT_EQ(At(kAccountColumn).GetKind(), MInterface::kString);
    EXPECT_EQ(At(kAccountColumn).GetWidth(), 16);
    EXPECT_STREQ(At(kAccountColumn).GetTypeName(), "MRPString<16,32,MValAccept>");
    EXPECT_STREQ(At(kNameColumn).GetTypeName(), "MRPString<24,32,MValAccept>");
    EXPECT_STREQ(At(kFlagColumn).GetTypeName(), "MChar");
    EXPECT_EQ(At(kFlagColumn).GetWidth(), 1);
    EXPECT_TRUE(At(kAccountColumn).GetValues().empty());
    EXPECT_EQ(At(kAccountColumn).GetEditMask(), "");
    EXPECT_EQ(At(kAccountColumn).GetSeparator(), 0);
}

TEST_F(MTInterfaceTest, MadeRelativeReadsAndWritesAnyRecord) {
    EXPECT_EQ(Text(kAccountColumn, 0), "ACC1");
    EXPECT_EQ(Text(kAccountColumn, 1), "ACC2");
    // The record was filled with "Smith" and two trailing spaces; the column gives the text
    // without them.
    EXPECT_EQ(Text(kNameColumn, 0), "Smith");
    // The field holds eight characters, so the eleven given are cut to "TRADER-L". The null text
    // that follows leaves that value in place, and the first record must stay untouched.
    At(kTraderColumn).SetText(rows[1].get(), "TRADER-LONG");
    EXPECT_EQ(rows[1]->Trader.ToPaddedString(), "TRADER-L");
    At(kTraderColumn).SetText(rows[1].get(), nullptr);
    EXPECT_EQ(Text(kTraderColumn, 1), "TRADER-L");
    EXPECT_EQ(rows[0]->Trader.ToString(), "T1");
}

TEST_F(MTInterfaceTest, ColumnsOfOneTypeShareTheirTextBuffer) {
    const char* account = At(kAccountColumn).GetText(rows[0].get(), nullptr);
    EXPECT_STREQ(account, "ACC1");
    // Reading the second column overwrites the buffer that the first pointer still refers to, so
    // the account pointer now shows the master's text. Callers that need two texts at once must
    // copy the first.
    At(kMasterColumn).GetText(rows[0].get(), nullptr);
    EXPECT_STREQ(account, "M1");
}

TEST_F(MTInterfaceTest, CheckTextFollowsTheValueType) {
    // Excess length is no reason for refusal, because the setter cuts the text to fit. Null is
    // refused, and the character column also rejects a control character.
    EXPECT_EQ(At(kAccountColumn).CheckText("any text at all, longer than sixteen"), nullptr);
    EXPECT_STREQ(At(kAccountColumn).CheckText(nullptr), "No argument specified!");
    EXPECT_STREQ(At(kFlagColumn).CheckText("\x01"), "Invalid char!");
    EXPECT_EQ(At(kFlagColumn).CheckText("P"), nullptr);
}

// A string column orders by the stored bytes, pads included; a text-kind column by trimmed text.
TEST_F(MTInterfaceTest, ValueKindsCompareBytesTextKindsCompareTexts) {
    const TestEntry* ab = rows[0].get();
    const TestEntry* abBang = rows[1].get();
    // The stored "AB" is followed by a space pad (0x20), which sorts below '!' (0x21), so it comes
    // first.
    EXPECT_TRUE(At(kGroupColumn).IsLess(ab, abBang));
    EXPECT_FALSE(At(kGroupColumn).IsLess(abBang, ab));
    EXPECT_FALSE(At(kGroupColumn).IsEqual(ab, abBang));

    // A tab (0x09) sorts below the space pad, so by bytes "AB" with a tab comes before "AB". By
    // trimmed text "AB" is a prefix of the longer text and comes first. Changing the kind
    // therefore reverses the order of the same two records.
    rows[1]->Group.SetText("AB\t");
    EXPECT_TRUE(At(kGroupColumn).IsLess(abBang, ab));
    At(kGroupColumn).SetKind(MInterface::kEnumeration);
    EXPECT_TRUE(At(kGroupColumn).IsLess(ab, abBang));
    EXPECT_TRUE(At(kGroupColumn).IsLessText(ab, "AB\t"));
    At(kGroupColumn).SetKind(MInterface::kString);
    EXPECT_FALSE(At(kGroupColumn).IsLessText(ab, "AB\t"));
}

TEST_F(MTInterfaceTest, OperandTextsAreCutToTheFieldWidth) {
    rows[0]->Group.SetText("ABCD");
    const TestEntry* row = rows[0].get();
    // The operand is cut to the field's four characters before comparing, so "ABCDE" becomes
    // "ABCD" and is equal, not greater. "ABCDZ" below is treated likewise.
    EXPECT_FALSE(At(kGroupColumn).IsLessText(row, "ABCDE"));
    EXPECT_TRUE(At(kGroupColumn).IsLessOrEqualText(row, "ABCDE"));
    EXPECT_TRUE(At(kGroupColumn).IsGreaterOrEqualText(row, "ABCD"));
    EXPECT_TRUE(At(kGroupColumn).IsGreaterText(row, "ABC"));
    EXPECT_FALSE(At(kGroupColumn).IsGreaterText(row, "ABCDZ"));
}

TEST_F(MTInterfaceTest, IsInRangeHonoursEachBound) {
    const TestEntry* row = rows[0].get();  // account ACC1
    const struct {
        const char* low;
        const char* high;
        bool lowIncluded;
        bool highIncluded;
        bool expected;
    } cases[] = {
        {"ACC1", "ACC1", true, true, true},   {"ACC1", "ACC1", false, false, false},
        {"ACC1", "ACC1", true, false, false}, {"ACC0", "ACC2", false, false, true},
        {"ACC1", "ACC2", false, true, false}, {"ACC0", "ACC1", false, true, true},
        {"ACC2", "ACC9", true, true, false},
    };
    // Each case runs under a kind that compares bytes and again under one that compares texts, and
    // both must agree. A value equal to a bound passes only if that bound is included: ACC1 fails
    // from ACC1 exclusive to ACC2, yet passes from ACC0 to ACC1 inclusive. The kind is set back so
    // that the next case starts from the byte comparison.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.low) + ".." + c.high);
        EXPECT_EQ(At(kAccountColumn).IsInRange(row, c.low, c.high, c.lowIncluded, c.highIncluded),
                  c.expected);
        At(kAccountColumn).SetKind(MInterface::kSet);
        EXPECT_EQ(At(kAccountColumn).IsInRange(row, c.low, c.high, c.lowIncluded, c.highIncluded),
                  c.expected);
        At(kAccountColumn).SetKind(MInterface::kString);
    }
}

TEST_F(MTInterfaceTest, TextFilters) {
    const TestEntry* smith = rows[0].get();
    const TestEntry* empty = rows[1].get();
    // The last argument says whether an empty field passes, whatever is searched for. An empty
    // search text does not match a filled field even when that argument is true, and it does not
    // match an empty field when it is false.
    EXPECT_TRUE(At(kNameColumn).ContainsText(smith, "mit", false));
    EXPECT_FALSE(At(kNameColumn).ContainsText(smith, "Smith ", false));
    EXPECT_FALSE(At(kNameColumn).ContainsText(smith, "", true));
    EXPECT_TRUE(At(kNameColumn).ContainsText(empty, "xyz", true));
    EXPECT_FALSE(At(kNameColumn).ContainsText(empty, "", false));

    // The escaped star spans "mit". The second pattern wants something more after the 'h', and the
    // trimmed text ends there.
    EXPECT_TRUE(At(kNameColumn).MatchesPattern(smith, "S\\*h"));
    EXPECT_FALSE(At(kNameColumn).MatchesPattern(smith, "S\\*h\\."));

    const std::vector<std::string> list{"AB", "XY"};
    rows[0]->Group.SetText("XY");
    // Membership needs the whole text to match: against "XY", both the shorter "X" and the longer
    // "XYZ" fail.
    EXPECT_TRUE(At(kGroupColumn).IsInList(smith, list));
    rows[0]->Group.SetText("X");
    EXPECT_FALSE(At(kGroupColumn).IsInList(smith, list));
    rows[0]->Group.SetText("XYZ");
    EXPECT_FALSE(At(kGroupColumn).IsInList(smith, list));
}

struct TimedRow {
    MDateTimeTimePoint Time;
    MInt Quantity;
    static constexpr auto Fields() {
        return MFields(MField("Time", &TimedRow::Time), MField("Quantity", &TimedRow::Quantity));
    }
};

// A filter reads a constant operand once and reuses it while the same text comes back; a new text
// is read anew, and a time relative to now is read again for every record.
TEST(MTInterfaceOperands, ChangingAndRelativeOperandsAreReadAfresh) {
    ScopedTimeZone tz(kZoneUtc);
    TimedRow prototype;
    ColumnCollector collector;
    DescribeFields(prototype, collector);
    for (auto& column : collector.columns) column->MakeRelative(&prototype);
    MInterface& time = *collector.columns[0];
    MInterface& quantity = *collector.columns[1];
    TimedRow row;
    row.Time.SetCount(LocalCount(2021, 3, 4, 12, 0, 0));
    row.Quantity.SetValue(50);

    // The order of the cases matters. The repeated first operand may be reused, 13:00 must replace
    // it, and the return to 11:00 must not see what 13:00 left behind. The row is at 12:00, so an
    // equal operand is not greater, and "-" stands for count 0, which lies before the row.
    const struct {
        const char* operand;
        bool greater;
    } cases[] = {{"2021/03/04 11:00:00", true},  {"2021/03/04 11:00:00", true},
                 {"2021/03/04 13:00:00", false}, {"2021/03/04 11:00:00", true},
                 {"2021/03/04 12:00:00", false}, {"-", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operand);
        EXPECT_EQ(time.IsGreaterText(&row, c.operand), c.greater);
    }
    EXPECT_TRUE(time.IsInRange(&row, "2021/03/04 11:00:00", "2021/03/04 13:00:00", false, false));
    // Only the upper bound differs from the call before, so each bound has to notice a changed
    // text on its own: 12:00 is not below 11:30.
    EXPECT_FALSE(time.IsInRange(&row, "2021/03/04 11:00:00", "2021/03/04 11:30:00", false, false));
    EXPECT_TRUE(time.IsInRange(&row, "2021/03/04 12:00:00", "2021/03/04 12:00:00", true, true));
    EXPECT_TRUE(quantity.IsGreaterText(&row, "49"));
    EXPECT_FALSE(quantity.IsGreaterText(&row, "50"));
    EXPECT_TRUE(quantity.IsInRange(&row, "50", "51", true, false));

    {
        // The operand "n" is the same text in both blocks while the clock moves from 11:00 to
        // 13:00. A value kept by its text alone would still say the row at 12:00 is later.
        ScopedNow now(LocalCount(2021, 3, 4, 11, 0, 0));
        EXPECT_TRUE(time.IsGreaterText(&row, "n"));
    }
    {
        ScopedNow now(LocalCount(2021, 3, 4, 13, 0, 0));
        EXPECT_FALSE(time.IsGreaterText(&row, "n"));
    }
}

// What a column writes is the text it gives, for every value type, when it fits the room; a text
// one character too long for the room is refused.
TEST(MTInterfaceWrite, WritesTheTextItGivesForEveryValueType) {
    EveryKindRecord prototype;
    ColumnCollector collector;
    DescribeFields(prototype, collector);
    for (auto& column : collector.columns) column->MakeRelative(&prototype);
    ASSERT_EQ(collector.columns.size(), 17u);
    for (int id = 1; id <= 40; ++id) {
        const EveryKindRecord record = MakeEveryKindRecord(id);
        for (const auto& column : collector.columns) {
            SCOPED_TRACE(column->GetTypeName());
            int length = -1;
            const char* text = column->GetText(&record, &length);
            const std::string expected(text, static_cast<std::size_t>(length));
            // The two extra '#' characters act as a guard: they must survive, which shows that no
            // terminator or other byte is written beyond the reported length.
            std::string written(expected.size() + 2, '#');
            EXPECT_EQ(column->WriteText(&record, written.data(), length), length);
            EXPECT_EQ(written, expected + "##");
            // Room equal to the length is enough and one less gives -1. The condition keeps an
            // empty text from passing a room of -1.
            if (length > 0) {
                EXPECT_EQ(column->WriteText(&record, written.data(), length - 1), -1);
            }
            std::string roomy(1000, '#');
            EXPECT_EQ(column->WriteText(&record, roomy.data(), 1000), length);
            EXPECT_EQ(roomy.substr(0, expected.size()), expected);
        }
    }
}

TEST(MInterface, AddValuesAndTextProperties) {
    TestHeader header;
    MTInterface<MChar> column(&header.Flag);
    const char* const names[] = {"Client", "Firm"};
    EXPECT_EQ(column.AddValues(names, 2), 2u);
    column.SetEditMask("00:00");
    column.SetAllText("All");
    // A null text is stored as an empty one, so the getter can return a string in either case.
    column.SetNoneText(nullptr);
    column.SetSeparator(',');
    EXPECT_EQ(column.GetValues(), (std::vector<std::string>{"Client", "Firm"}));
    EXPECT_EQ(column.GetEditMask(), "00:00");
    EXPECT_EQ(column.GetAllText(), "All");
    EXPECT_EQ(column.GetNoneText(), "");
    EXPECT_EQ(column.GetSeparator(), ',');
}

}  // namespace
