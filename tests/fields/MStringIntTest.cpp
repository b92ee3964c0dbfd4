/*
 * Covers MStringInt, a whole number kept as W digit characters with leading zeros, and MVArray, an
 * array whose element count is such a field in the enclosing record. SetText cuts or pads the
 * characters it is given, SetValue clamps a number to the width, and CheckText tells beforehand
 * whether a text fits. The array tests use a record laid out as a message: Add fills the next slot
 * and raises the count, and access and used length then follow that count. A count that arrives in
 * a message is therefore limited before use.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "RaisedException.h"
#include "core/MException.h"
#include "fields/MDescFormat.h"
#include "fields/MMsgFormat.h"
#include "fields/MStringInt.h"
#include "fields/MTInterface.h"
#include "fields/MTObjectFunction.h"
#include "fields/MVArray.h"
#include "support/FieldTestRecords.h"

namespace {

using Nb8 = MStringInt<8, 48, 0, MBase10>;
using Nb4 = MStringInt<4, 48, 0, MBase10>;
using Nb2 = MStringInt<2, 48, 0, MBase10>;

// Only the width is deduced, so the other template arguments of MStringInt must default to those
// spelled out in Nb8, Nb4 and Nb2; otherwise the calls with these types would not match.
template <int W>
std::string StoredDigits(const MStringInt<W>& value) {
    return std::string(value.GetData(), W);
}

static_assert(sizeof(Nb8) == 8 && sizeof(Nb4) == 4 && sizeof(Nb2) == 2);
static_assert(std::is_trivially_copyable_v<Nb8> && std::is_standard_layout_v<Nb8>);
static_assert(MValueType<Nb8>);

TEST(MStringInt, NewValuesAreAllZeroDigits) {
    Nb8 value;
    EXPECT_EQ(StoredDigits(value), "00000000");
    EXPECT_EQ(value.ToString(), "");
    EXPECT_EQ(value.GetValue(), 0);
    // Blank means all '0' characters here. Unlike MStringFloat there is no separate null: an unset
    // field and a stored 0 are the same.
    EXPECT_TRUE(Nb4().IsBlank());
    EXPECT_STREQ(Nb8::GetTypeName(), "MStringInt<8,48,0,MBase10>");
    MTInterface<Nb8> column(&value);
    column.MakeRelative(&value);
    EXPECT_EQ(column.GetKind(), MInterface::kString);
    EXPECT_EQ(column.GetWidth(), 8);
    int length = -1;
    EXPECT_STREQ(column.GetText(&value, &length), "");
    EXPECT_EQ(length, 0);
}

// Leading blanks and zeros are skipped and the text ends at the point, so "  0012.50" leaves "12",
// right-aligned as "00000012". More than eight digits are cut to the first eight. Characters that
// are no digits are stored as they come, as in "000000-1", so CheckText has to come first where
// that matters.
TEST(MStringInt, SetTextRightAlignsTheDigitsBeforeThePoint) {
    const struct {
        const char* text;
        const char* stored;
    } cases[] = {
        {"1234", "00001234"}, {"  0012.50", "00000012"}, {".5", "00000000"},       {"123456789", "12345678"},
        {"", "00000000"},     {"0", "00000000"},         {"99999999", "99999999"}, {"42.", "00000042"},
        {"4 2", "000004 2"},  {"-1", "000000-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Nb8 value;
        // A number is stored first, so digits left over from it would show in the comparison.
        value.SetValue(777);
        value.SetText(c.text);
        EXPECT_EQ(StoredDigits(value), c.stored);
        EXPECT_EQ(StoredDigits(Nb8(std::string(c.text))), c.stored);
    }
    Nb8 value("55");
    // A null text resets the field to zeros, and so does a negative length below; MRPString keeps
    // its old text on null.
    value.SetText(nullptr);
    EXPECT_EQ(StoredDigits(value), "00000000");
    value.SetText("1234", -1);
    EXPECT_EQ(StoredDigits(value), "00000000");
    EXPECT_EQ(StoredDigits(MStringInt<9>("  0001234")), "000001234");
}

TEST(MStringInt, ValuesAreClampedToTheWidth) {
    Nb4 count;
    count.SetValue(7);
    EXPECT_EQ(StoredDigits(count), "0007");
    // Too large a number becomes the largest the width can hold. SetText behaves differently: it
    // would keep the leading digits.
    count.SetValue(12345);
    EXPECT_EQ(StoredDigits(count), "9999");
    // The minus takes the first of the four places and leaves three for digits.
    count.SetValue(-5);
    EXPECT_EQ(StoredDigits(count), "-005");
    EXPECT_EQ(count.GetValue(), 5);  // the '-' reads as a zero digit
    EXPECT_FALSE(count.IsBlank());
    count.SetText("0042");
    EXPECT_EQ(count.GetValue(), 42);
    Nb2 timeout;
    timeout.SetValue(300);
    EXPECT_EQ(StoredDigits(timeout), "99");
    Nb8 sequence;
    sequence.SetValue(123456789);
    EXPECT_EQ(StoredDigits(sequence), "99999999");
    sequence.SetValue(42);
    EXPECT_EQ(sequence.GetValue(), 42);
    EXPECT_EQ(sequence.ToString(), "42");
    Nb4 copy;
    copy.Assign(count);
    EXPECT_EQ(copy, count);
}

// The text written in place is ToString's, for no significant digit, a few, all of them and a
// negative value, at each width (the eight-digit one moves as a word).
TEST(MStringInt, TheTextWrittenInPlaceIsToStrings) {
    const auto check = [](const auto& value) {
        // The buffer must stay longer than the largest kTextCapacity used here, because the last
        // check reads the character at that index.
        char text[32];
        std::memset(text, '#', sizeof text);
        const int length = value.WriteDisplayText(text);
        EXPECT_EQ(std::string(text, static_cast<std::size_t>(length)), value.ToString());
        // decltype(value) is a const reference, and a reference type has no members to name, so
        // the qualifiers are removed first.
        EXPECT_LE(length, std::remove_cvref_t<decltype(value)>::kTextCapacity);
        EXPECT_EQ(text[value.kTextCapacity], '#');  // nothing beyond the capacity
    };
    for (const int n : {0, 7, 42, 1234, 123456, 99999999, -5, -1234567}) {
        SCOPED_TRACE(n);
        Nb8 wide;
        wide.SetValue(n);
        check(wide);
        Nb4 narrow;
        narrow.SetValue(n);
        check(narrow);
        Nb2 two;
        two.SetValue(n);
        check(two);
    }
}

// The text is the characters from the first that is not a '0': zeros inside and at the end of a
// number stay, a value of 0 has no text.
TEST(MStringInt, TextStartsAtTheFirstCharacterThatIsNoZero) {
    const struct {
        int value;
        const char* eight;
        const char* four;
    } cases[] = {{0, "", ""},
                 {7, "7", "7"},
                 {10, "10", "10"},
                 {1000, "1000", "1000"},
                 {9009, "9009", "9009"},
                 {10203040, "10203040", "9999"},
                 {99999999, "99999999", "9999"},
                 {-5, "-0000005", "-005"}};
    // Only '0's at the front are skipped, and a minus ends the skipping: "-0000005" is shown with
    // its zeros. 10203040 is clamped to 9999 in the four-digit field, so the expected texts differ
    // there.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        Nb8 eight;
        eight.SetValue(c.value);
        EXPECT_EQ(eight.ToString(), c.eight);
        Nb4 four;
        four.SetValue(c.value);
        EXPECT_EQ(four.ToString(), c.four);
        char text[8] = {};
        EXPECT_EQ(std::string(text, static_cast<std::size_t>(four.WriteDisplayText(text))), c.four);
    }
}

// Leading blanks and zeros do not count toward the width, so "000012345678" fits eight digits.
// Since SetText drops the decimals, they pass only where nothing is lost: "42.000" is accepted,
// "42.5" refused. An empty text is valid here and means 0, while MStringFloat refuses it.
TEST(MStringInt, CheckText) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"", true},         {"  42", true},         {"42.", true},        {"42.000", true},
        {"12345678", true}, {"000012345678", true}, {"0", true},          {".", true},
        {"4 2", false},     {"-1", false},          {"42.5", false},      {"42 ", false},
        {"1a", false},      {"42..", false},        {"123456789", false},  // more digits than the field holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.valid) {
            EXPECT_EQ(Nb8::CheckText(c.text), nullptr);
        } else {
            EXPECT_STREQ(Nb8::CheckText(c.text), "Invalid value!");
        }
    }
    EXPECT_STREQ(Nb8::CheckText(nullptr), "Invalid value!");
    EXPECT_STREQ(Nb4::CheckText("10000"), "Invalid value!");
    EXPECT_EQ(Nb4::CheckText("9999"), nullptr);
}

TEST(MStringInt, OrderIsNumeric) {
    // Stored as "00000099" and "00000100", the two rank alike as characters and as numbers; the
    // bare texts "99" and "100" would rank the other way round.
    EXPECT_TRUE(Nb8("99").IsLess(Nb8("100")));
    EXPECT_TRUE(Nb8("100").IsGreater(Nb8("99")));
    EXPECT_TRUE(Nb8("7").IsEqual(Nb8("007")));
    EXPECT_TRUE(Nb8("7").IsLessOrEqual(Nb8("7")));
    EXPECT_TRUE(Nb8("").IsLess(Nb8("1")));
}

TEST(MStringInt, BinderTextAndDescription) {
    Nb8 field("1234");
    MTObjectFunction<Nb8> binder(&field);
    int length = 0;
    bool terminated = false;
    const char* text = binder.GetText(&length, &terminated);
    EXPECT_EQ(std::string(text, length), "1234");
    // This binder text ends in a zero byte, unlike those of MRPString and MStringFloat, so it can
    // also be used as a C string.
    EXPECT_TRUE(terminated);
    EXPECT_EQ(text[length], '\0');

    std::string description;
    MDescFormat format(";", 0, true);
    format.SetOutput(&description);
    format.Start("n", 1);
    binder.WriteText(format, "n.Sequence");
    // The raw flag, which makes MRPString show its pads, does not bring back the leading zeros
    // here.
    EXPECT_EQ(description, "n.Sequence [1234]");
    // The string set as output now serves as the source. The value follows SetText's rules: the
    // blank, the zeros in front and the decimals of " 0077.0" are dropped, leaving 77.
    description = "n.Sequence [ 0077.0]";
    binder.ReadText(format, "n.Sequence");
    EXPECT_EQ(StoredDigits(field), "00000077");
}

TEST(MStringInt, MonitorFormIsTheStoredCharacters) {
    char buffer[8];
    MMsgFormat writer(buffer, sizeof buffer, true);
    Nb4("12").WriteFixed(writer);
    Nb4().WriteFixed(writer);
    EXPECT_EQ(std::string(buffer, 8), "00120000");

    // One whole field and two characters of a next one: the second read has to throw and leave
    // both the value and the offset as they were.
    char bytes[] = "004200";
    MMsgFormat reader(bytes, 6, false);
    Nb4 value;
    value.ReadFixed(reader);
    EXPECT_EQ(value.GetValue(), 42);
    EXPECT_EQ(reader.GetOffset(), 4);
    EXPECT_EQ(Raised([&] { value.ReadFixed(reader); }),
              std::make_pair(1, std::string("Message is too short")));
    EXPECT_EQ(StoredDigits(value), "0042");
    EXPECT_EQ(reader.GetOffset(), 4);
}

// A bulk link message: 41 fixed bytes, a four-digit count, then room for 100 account ids.
struct BulkAccountId {
    MRPString<16> Id;
};
using AccountIdArray = MVArray<BulkAccountId, 100, TMVArrayNb<BulkAccountId, Nb4, 4>>;
// Count must stand directly before Ids. The array holds no count of its own, as its 1600 bytes are
// just 100 ids of 16, and it finds the count in the 4 bytes in front of it. A member put between
// the two would be taken for the count.
struct BulkLink {
    MRPString<41> Header;
    Nb4 Count;
    AccountIdArray Ids;
};
static_assert(sizeof(AccountIdArray) == 1600);
// 41 header characters and 4 count digits give 45: the fields consist of characters, so no padding
// comes between them, and the record's bytes can be sent as they lie.
static_assert(offsetof(BulkLink, Ids) == 45);

BulkAccountId Account(const char* id) {
    BulkAccountId account;
    account.Id.SetText(id);
    return account;
}

TEST(MVArray, AddFillsTheNextSlotAndCountsIt) {
    BulkLink message;
    EXPECT_EQ(message.Ids.GetCount(), 0);
    EXPECT_TRUE(message.Ids.Add(Account("ACC1")));
    EXPECT_EQ(StoredDigits(message.Count), "0001");
    EXPECT_TRUE(message.Ids.Add(Account("ACC2")));
    EXPECT_TRUE(message.Ids.Add(Account("ACC3")));
    EXPECT_EQ(StoredDigits(message.Count), "0003");
    EXPECT_EQ(message.Ids.At(1).Id.ToString(), "ACC2");

    // The message is sent with its fixed part and the ids in use.
    const int length = static_cast<int>(offsetof(BulkLink, Ids)) + message.Ids.GetUsedLength();
    // 45 bytes up to the ids and 3 ids of 16 bytes each; the 97 unused slots are not sent.
    EXPECT_EQ(length, 93);
    const std::string bytes(reinterpret_cast<const char*>(&message), static_cast<std::size_t>(length));
    // Position 41 skips the header, which leaves the count digits and each id padded to 16
    // characters.
    EXPECT_EQ(bytes.substr(41), "0003ACC1            ACC2            ACC3            ");

    // Refilling after the count is set back overwrites the old slots.
    message.Ids.SetCount(0);
    EXPECT_TRUE(message.Ids.Add(Account("NEW")));
    EXPECT_EQ(message.Ids.At(0).Id.ToString(), "NEW");
    EXPECT_EQ(message.Ids.GetCount(), 1);
}

TEST(MVArray, AddBeyondTheCapacityAndAtBeyondTheCountAreRefused) {
    BulkLink message;
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(message.Ids.Add(Account("X")));
    // A full array reports failure by returning false, not by throwing, and the count stays at
    // 100, so callers have to look at the result.
    EXPECT_FALSE(message.Ids.Add(Account("ONE MORE")));
    EXPECT_EQ(StoredDigits(message.Count), "0100");

    message.Ids.SetCount(2);
    EXPECT_NO_THROW(message.Ids.At(1));
    // At goes by the count, not by the capacity: slot 2 was filled above, yet with a count of 2 it
    // is refused, as is a negative index.
    EXPECT_EQ(Raised([&] { message.Ids.At(2); }).first, 2);
    EXPECT_EQ(Raised([&] { message.Ids.At(-1); }).first, 2);
    const BulkLink& constMessage = message;
    EXPECT_EQ(Raised([&] { constMessage.Ids.At(5); }).first, 2);
}

TEST(MVArray, AReceivedCountIsCutToTheCapacityAndToTheBytesPresent) {
    BulkLink message;
    // The digits can claim more elements than the array holds. 150 is cut to 100, so the used
    // length stays within the array's 1600 bytes.
    message.Count.SetText("0150");
    EXPECT_EQ(message.Ids.GetCount(), 100);
    EXPECT_EQ(message.Ids.GetUsedLength(), 1600);
    message.Count.SetText("0003");
    EXPECT_EQ(message.Ids.GetCount(40), 2);  // 40 bytes hold two 16-byte ids
    // The argument is the number of bytes present for ids, and the smallest limit wins: 48 bytes
    // hold three ids, 1000 hold more than the count of 3, and a negative number gives none.
    EXPECT_EQ(message.Ids.GetCount(48), 3);
    EXPECT_EQ(message.Ids.GetCount(1000), 3);
    EXPECT_EQ(message.Ids.GetCount(-5), 0);
}

}  // namespace
