/*
 * Pins down the fixed-width text fields MRPString, which pads behind the text, and MLPString,
 * which pads in front of it. The object is nothing but its N characters, so tests that write a
 * value through a setter, constructor, message, binder or description compare the stored bytes as
 * well as the trimmed text. Two templates sweep text lengths and last characters over several
 * widths, to catch a scan for trailing pads that stops a place early or late. Later tests reach
 * the same fields through MTObjectFunction and the MInterface columns it creates.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/MException.h"
#include "fields/MDescFormat.h"
#include "fields/MLPString.h"
#include "fields/MMsgFormat.h"
#include "fields/MRPString.h"
#include "fields/MTObjectFunction.h"
#include "support/FieldTestRecords.h"

namespace {

using Text11 = MRPString<11, 32, MValAccept>;
using Text24 = MRPString<24, 32, MValAccept>;
using Text25 = MRPString<25, 32, MValAccept>;
using Text30 = MRPString<30, 32, MValAccept>;
using Text48 = MRPString<48, 32, MValAccept>;
using Text300 = MRPString<300, 32, MValAccept>;

using Text8 = MRPString<8>;

// The count of 8 is passed because no terminator follows the stored characters; building the
// string from the pointer alone would read past the object.
std::string Bytes(const Text8& value) {
    return std::string(value.GetData(), 8);
}

// There is no room for a length or a terminator, so the length of a text has to be found by
// looking for its trailing pads.
static_assert(sizeof(Text8) == 8 && sizeof(Text300) == 300);
static_assert(std::is_standard_layout_v<Text8> && std::is_trivially_copyable_v<Text8>);
static_assert(Text8::GetWidth() == 8);

TEST(MRPString, NewAndClearedValuesAreAllPads) {
    Text8 value;
    EXPECT_EQ(Bytes(value), "        ");
    EXPECT_TRUE(value.IsBlank());
    EXPECT_EQ(value.ToString(), "");
    value.SetText("X");
    value.Clear();
    EXPECT_TRUE(value.IsBlank());
    // A null pointer given to the constructor leaves the same all-pad state as a new or cleared
    // value.
    EXPECT_TRUE(Text8(static_cast<const char*>(nullptr)).IsBlank());
}

// Text is copied from the left and cut at 8, so "ABCDEFGHIJ" keeps "ABCDEFGH". Leading blanks
// belong to the text, but typed trailing blanks cannot be told from padding: " AB " comes back as
// " AB" with length 3.
TEST(MRPString, SettersPadCutAndKeepInnerBlanks) {
    const struct {
        const char* text;
        const char* stored;
        const char* shown;
        int length;
    } cases[] = {
        {"ABC", "ABC     ", "ABC", 3},
        {"ABCDEFGHIJ", "ABCDEFGH", "ABCDEFGH", 8},
        {"ABCDEFGH", "ABCDEFGH", "ABCDEFGH", 8},
        {" AB ", " AB     ", " AB", 3},
        {"", "        ", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Text8 value;
        // The field is filled first so that a setter which forgets to pad is caught: "ABC" over
        // "previous" would leave "ABCvious".
        value.SetText("previous");
        value.SetText(c.text);
        EXPECT_EQ(Bytes(value), c.stored);
        EXPECT_EQ(value.ToString(), c.shown);
        EXPECT_EQ(value.ToPaddedString(), c.stored);
        EXPECT_EQ(value.Length(), c.length);
        EXPECT_EQ(Text8(std::string(c.text)), value);
        // A null result means the text is accepted, and that includes the ten-character one that
        // the setter cuts.
        EXPECT_EQ(Text8::CheckText(c.text), nullptr);
    }
}

TEST(MRPString, NullTextsAndNegativeLengths) {
    Text8 value("KEEP");
    // Without a length, a null text leaves the old value alone. SetChars below blanks the field
    // for a null pointer, even with a length of 5.
    value.SetText(nullptr);
    EXPECT_EQ(value.ToString(), "KEEP");
    EXPECT_STREQ(Text8::CheckText(nullptr), "No argument specified!");

    // A negative length is an empty text, never a count of N bytes read from a short source.
    const char shortSource[2] = {'Z', 0};
    value.SetChars(shortSource, -1);
    EXPECT_TRUE(value.IsBlank());
    // Refilled before each call, because a field still blank from the step before would hide a
    // call that does nothing.
    value.SetText("KEEP");
    value.SetText(shortSource, -100);
    EXPECT_TRUE(value.IsBlank());
    value.SetText("KEEP");
    value.SetChars(nullptr, 5);
    EXPECT_TRUE(value.IsBlank());
}

TEST(MRPString, ZeroBytesAreCharacters) {
    Text8 value;
    value.SetChars("A\0B", 3);
    // The expected strings carry lengths of their own, since a std::string built from the bare
    // literal would end at the zero byte.
    EXPECT_EQ(Bytes(value), std::string("A\0B     ", 8));
    EXPECT_EQ(value.Length(), 3);
    EXPECT_EQ(value.ToString(), std::string("A\0B", 3));
}

// Every length of texts wider than a word, pads inside the text kept: the trailing pads are
// skipped a word at a time and the rest a character at a time.
template <int N>
void ExpectEveryPaddedLength() {
    for (int length = 0; length <= N; ++length) {
        // No inner pad (-1), then one at the front, one in the middle and one at the last place.
        for (const int innerPad : {-1, 0, length / 2, length - 1}) {
            std::string text(static_cast<std::size_t>(length), 'x');
            // A pad at the last place would count as trailing and shorten the text, so it is not
            // written. For length 5, pads go to places 0 and 2, while candidate 4 leaves the text
            // as it is.
            if (innerPad >= 0 && innerPad < length - 1) text[static_cast<std::size_t>(innerPad)] = ' ';
            SCOPED_TRACE(std::to_string(N) + ": \"" + text + "\"");
            const MRPString<N, 32, MValAccept> value(text);
            EXPECT_EQ(value.Length(), length);
            EXPECT_EQ(value.ToString(), text);
        }
    }
}

TEST(MRPString, EveryLengthOfWideTexts) {
    ExpectEveryPaddedLength<7>();
    ExpectEveryPaddedLength<8>();
    ExpectEveryPaddedLength<9>();
    ExpectEveryPaddedLength<16>();
    ExpectEveryPaddedLength<30>();
}

// The character that ends the text at every place, among them bytes that differ from the pad in one
// bit, the zero byte and bytes above 127: the text ends at it whatever the word it falls in.
template <int N>
void ExpectEveryLastCharacter() {
    // The pad is 0x20: '!' is 0x21, '0' is 0x30, 0xA0 adds the top bit, and the zero byte lacks
    // the blank's single bit.
    for (const char last : {'x', '!', '0', '\0', '\xA0', '\xFF'}) {
        for (int length = 1; length <= N; ++length) {
            // All characters before the last are pads, so a scan that misses the last one runs on
            // to the front and reports length 0.
            std::string text(static_cast<std::size_t>(length), ' ');
            text.back() = last;
            SCOPED_TRACE(std::to_string(N) + ": " + std::to_string(length) + " ending in byte " +
                         std::to_string(static_cast<unsigned char>(last)));
            MRPString<N, 32, MValAccept> value;
            value.SetChars(text.data(), length);
            EXPECT_EQ(value.Length(), length);
            EXPECT_EQ(value.ToString(), text);
        }
    }
}

TEST(MRPString, TextEndsAtItsLastCharacterThatIsNoPad) {
    ExpectEveryLastCharacter<1>();
    ExpectEveryLastCharacter<7>();
    ExpectEveryLastCharacter<8>();
    ExpectEveryLastCharacter<9>();
    ExpectEveryLastCharacter<15>();
    ExpectEveryLastCharacter<20>();
    ExpectEveryLastCharacter<33>();
}

TEST(MRPString, OrderIsByteOrderOverAllCharacters) {
    // The pads take part in the comparison: "AB" is compared as "AB" and six blanks. A blank is
    // below '!' and 'C' but above a tab, so "AB\t" comes before "AB". 0xE9 ranks above 'z' only if
    // bytes are compared as unsigned.
    EXPECT_TRUE(Text8("AB").IsLess(Text8("AB!")));
    EXPECT_TRUE(Text8("AB").IsLess(Text8("ABC")));
    EXPECT_TRUE(Text8("AB\t").IsLess(Text8("AB")));
    EXPECT_TRUE(Text8("AB\xe9").IsGreater(Text8("ABz")));
    EXPECT_TRUE(Text8("AB").IsLessOrEqual(Text8("AB")));
    EXPECT_TRUE(Text8("AB").IsGreaterOrEqual(Text8("AB")));
    EXPECT_FALSE(Text8("AB").IsEqual(Text8("AB!")));

    // As map keys the ids sort by character, not by number: "A10" precedes "A2" because '1' is
    // below '2'.
    std::map<VintMsgClientId, int> keys{
        {VintMsgClientId("A2"), 3}, {VintMsgClientId("A10"), 2}, {VintMsgClientId("A1"), 1}};
    std::vector<std::string> order;
    for (const auto& [key, index] : keys) order.push_back(key.ToString());
    EXPECT_EQ(order, (std::vector<std::string>{"A1", "A10", "A2"}));
}

TEST(MRPString, FixedFormIsAllCharactersAndReadsWhatRemains) {
    char buffer[16];
    MMsgFormat writer(buffer, sizeof buffer, true);
    Text8 value("ABC");
    value.WriteFixed(writer);
    // A blank value still takes its full 8 characters, which brings the offset to 16.
    Text8().WriteFixed(writer);
    ASSERT_EQ(writer.GetOffset(), 16);
    EXPECT_EQ(std::string(buffer, 16), "ABC             ");

    const char message[] = "XYZ";
    // Three characters remain for a field of eight. The field takes them and pads the rest, where
    // MStringFloat and MStringInt throw on a short message. The cast only suits the char*
    // parameter; the array is const and must not be written through this reader.
    MMsgFormat reader(const_cast<char*>(message), 3, false);
    value.ReadFixed(reader);
    EXPECT_EQ(Bytes(value), "XYZ     ");
    EXPECT_EQ(reader.GetOffset(), 3);
}

TEST(MRPString, BinderFormsOfTheField) {
    TestEntry entry;
    entry.Name.SetText("Smith  ");
    MTObjectFunction<Text24> binder(&entry.Name);
    int length = -1;
    bool terminated = true;
    // The binder returns the address of the field's own characters, not a copy. The caller has to
    // stop at the reported length, since pads and not a zero byte follow "Smith".
    EXPECT_EQ(binder.GetText(&length, &terminated), entry.Name.GetData());
    EXPECT_EQ(length, 5);
    EXPECT_FALSE(terminated);

    // The given length of 10 cuts the text before the field's width of 24 does. Lengths of 0 and
    // -1 below blank the field although the pointer holds a text.
    binder.SetText("Jones, too long for the field", 10, false);
    EXPECT_EQ(entry.Name.ToString(), "Jones, too");
    binder.SetText("Jones", 0, false);
    EXPECT_TRUE(entry.Name.IsBlank());
    entry.Name.SetText("Smith");
    binder.SetText("Jones", -1, false);
    EXPECT_TRUE(entry.Name.IsBlank());

    std::unique_ptr<MInterface> column = binder.CreateInterface();
    EXPECT_EQ(column->GetKind(), MInterface::kString);
    EXPECT_EQ(column->GetWidth(), 24);
}

TEST(MRPString, DescriptionIsTrimmedOrRaw) {
    TestEntry entry = MakeEntry("G", "ACC", "TR", "Smith");
    std::string text;
    MDescFormat trimmed("|", 0, false);
    trimmed.SetOutput(&text);
    trimmed.Start("e", 1);
    DescribeFields(entry, trimmed);
    EXPECT_EQ(text, "e.Group [G]|e.Flag [F]|e.Account [ACC]|e.Trader [TR]|e.Master [M1]|e.Name [Smith]");

    text.clear();
    MDescFormat raw("|", 0, true);
    raw.SetOutput(&text);
    raw.Start("e", 1);
    DescribeFields(entry, raw);
    // The third constructor argument makes the difference: with true, "TR" is written with its six
    // pads.
    EXPECT_NE(text.find("e.Trader [TR      ]|"), std::string::npos);

    TestEntry copy;
    // The same format now reads. The string set as its output still holds the raw description and
    // serves as the source, so it must stay alive and unchanged until the copy is filled.
    raw.StartPath("e", false);
    DescribeFields(copy, raw);
    EXPECT_EQ(copy.Trader.ToString(), "TR");
    EXPECT_EQ(copy.Name.ToString(), "Smith");
}

// Checks a field type by the column its binder creates. The expected name spells out width, pad
// and check type, with the pad as a character number, so a blank appears as 32.
template <class T>
void ExpectColumn(int width, const char* typeName) {
    T field;
    MTObjectFunction<T> binder(&field);
    std::unique_ptr<MInterface> column = binder.CreateInterface();
    SCOPED_TRACE(typeName);
    EXPECT_EQ(column->GetKind(), MInterface::kString);
    EXPECT_EQ(column->GetWidth(), width);
    EXPECT_STREQ(column->GetTypeName(), typeName);
}

TEST(MRPString, WidthsInUse) {
    ExpectColumn<GroupBase>(2, "MRPString<2,32,MValAccept>");
    ExpectColumn<SubAccount>(4, "MRPString<4,32,MValAccept>");
    ExpectColumn<MatchNumber>(8, "MRPString<8,32,MValAccept>");
    ExpectColumn<MonitorApplicationVersion>(10, "MRPString<10,32,MValAccept>");
    ExpectColumn<Text11>(11, "MRPString<11,32,MValAccept>");
    ExpectColumn<LegOpenCloseDefinitionBase>(12, "MRPString<12,32,MValAccept>");
    ExpectColumn<VintMsgClientId>(16, "MRPString<16,32,MValAccept>");
    ExpectColumn<MonitorBusinessState>(20, "MRPString<20,32,MValAccept>");
    ExpectColumn<Text24>(24, "MRPString<24,32,MValAccept>");
    ExpectColumn<Text25>(25, "MRPString<25,32,MValAccept>");
    ExpectColumn<Text30>(30, "MRPString<30,32,MValAccept>");
    ExpectColumn<MonitorApplication>(40, "MRPString<40,32,MValAccept>");
    ExpectColumn<Text48>(48, "MRPString<48,32,MValAccept>");
    ExpectColumn<MonitorHost>(50, "MRPString<50,32,MValAccept>");
    ExpectColumn<Text300>(300, "MRPString<300,32,MValAccept>");
    // The extra parentheses keep the commas between the template arguments from splitting the
    // macro's arguments.
    EXPECT_STREQ((MRPString<7, 95, MValAccept>::GetTypeName()), "MRPString<7,95,MValAccept>");
}

TEST(MRPString, OtherPadCharacter) {
    MRPString<5, '_'> value("ab");
    EXPECT_EQ(value.ToPaddedString(), "ab___");
    EXPECT_EQ(value.ToString(), "ab");
    // With '_' as pad, a blank is an ordinary character and counts toward the length.
    value.SetText("a b");
    EXPECT_EQ(value.Length(), 3);
}

// Too long a text still keeps its first characters: "1234567" becomes "123456", not "234567". A
// leading blank merges with the pads in front, so " 1" has length 1, the mirror image of trailing
// blanks in MRPString.
TEST(MLPString, RightAlignsBehindThePads) {
    using Left6 = MLPString<6>;
    static_assert(sizeof(Left6) == 6 && std::is_trivially_copyable_v<Left6>);
    const struct {
        const char* text;
        const char* stored;
        int length;
    } cases[] = {{"12", "    12", 2}, {"1234567", "123456", 6}, {"", "      ", 0}, {" 1", "     1", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Left6 value("XXXXXX");
        value.SetText(c.text);
        EXPECT_EQ(value.ToPaddedString(), c.stored);
        EXPECT_EQ(value.Length(), c.length);
    }
    Left6 value("12");
    EXPECT_EQ(value.ToString(), "12");
    value.SetChars("99", -3);
    EXPECT_TRUE(value.IsBlank());
    value.SetText("7");
    value.SetText(nullptr);
    EXPECT_EQ(value.ToString(), "7");
    // Compared as "     1" and "    12", the first difference is a blank against '1', so the
    // shorter text comes first.
    EXPECT_TRUE(Left6("1").IsLess(Left6("12")));
    EXPECT_STREQ(Left6::CheckText(nullptr), "No argument specified!");
    EXPECT_EQ(Left6(std::string("ab")), Left6("ab"));
}

}  // namespace
