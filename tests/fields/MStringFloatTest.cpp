/*
 * Pins down MStringFloat, a decimal number kept as ten characters: one coding the sign and the
 * number of decimals, then nine digits. Texts enter through SetText, a constructor, the binder or
 * a fixed message, and the tests compare the stored characters with what ToString and the
 * comparisons make of them. SetText stores even texts that CheckText refuses, so a caller that
 * wants numbers alone has to check first. All blanks mean null, which is distinct from zero and
 * sorts before the numbers. The last test sorts records through a column built from their field
 * description.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "RaisedException.h"
#include "core/MException.h"
#include "fields/MMsgFormat.h"
#include "fields/MStringFloat.h"
#include "fields/MTInterface.h"
#include "fields/MTObjectFunction.h"
#include "support/FieldTestRecords.h"

namespace {

using Price9 = MStringFloat<MStringFractionData<9, 32>, 100, 0, 0>;

// Ten characters are the sign-and-scale character and the nine digits; the object ends there,
// without a terminator.
std::string Stored(const Price9& price) {
    return std::string(price.GetData(), 10);
}

Price9 PriceOf(const char* text) {
    Price9 price;
    price.SetText(text);
    return price;
}

static_assert(sizeof(Price9) == 10);
static_assert(std::is_trivially_copyable_v<Price9> && std::is_standard_layout_v<Price9>);
static_assert(MValueType<Price9>);

TEST(MStringFloat, NewValuesAreNull) {
    Price9 price;
    EXPECT_EQ(Stored(price), "          ");
    EXPECT_TRUE(price.IsNull());
    EXPECT_EQ(price.ToString(), "");
    EXPECT_STREQ(Price9::GetTypeName(), "MStringFloat<MStringFractionData<9,32>,100,0,0>");
    MTInterface<Price9> column(&price);
    // After MakeRelative the column is called with the address of a record. Here the field is its
    // own record, so &price serves as both.
    column.MakeRelative(&price);
    EXPECT_EQ(column.GetKind(), MInterface::kNumber);
    EXPECT_EQ(column.GetWidth(), 32);
    EXPECT_STREQ(column.GetText(&price, nullptr), "");
    price.SetText("1");
    price.Clear();
    EXPECT_TRUE(price.IsNull());
}

// The first character is '0' plus the number of decimals, or 'A' plus that number after a minus.
// "-0,75" has two decimals, hence 'C', and its digits 75 are right-aligned behind zeros. Point and
// comma both mark the decimals, and the text shown has a point even for a whole number, as in
// "7.".
TEST(MStringFloat, ParseCodesSignAndScaleInTheFirstCharacter) {
    const struct {
        const char* text;
        // The scale counts only the decimals that are kept. "1.23456789012" keeps 123456789, eight
        // of them behind the point, hence '8'. In "0.123456789" the leading zero uses no place, so
        // all nine decimals fit.
        const char* stored;
        const char* shown;
    } cases[] = {
        {"12.5", "1000000125", "12.5"},
        {"-0,75", "C000000075", "-0.75"},
        {"7", "0000000007", "7."},
        {"0", "0000000000", "0."},
        {"-", "A000000000", "-0."},
        {"", "          ", ""},
        {"   ", "          ", ""},
        {"  007.50", "2000000750", "7.50"},
        {"- 3", "A000000003", "-3."},
        {"123.45", "2000012345", "123.45"},
        {"0.0012345", "7000012345", "0.0012345"},
        {"12345", "0000012345", "12345."},
        {"0.00", "2000000000", "0.00"},
        {"-1.5", "B000000015", "-1.5"},
        {".", "0000000000", "0."},
        {"12.", "0000000012", "12."},
        {"1,5", "1000000015", "1.5"},
        {"123456789", "0123456789", "123456789."},
        {"0.123456789", "9123456789", "0.123456789"},
        // Unchecked texts keep their first nine digit characters.
        {"1234567890", "0123456789", "123456789."},
        {"1.23456789012", "8123456789", "1.23456789"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Price9 price = PriceOf(c.text);
        EXPECT_EQ(Stored(price), c.stored);
        EXPECT_EQ(price.ToString(), c.shown);
        EXPECT_EQ(Stored(Price9(std::string(c.text))), c.stored);
    }
    Price9 price = PriceOf("1");
    // A null pointer and a negative length both make the value null, so the earlier number does
    // not survive. MRPString differs here: it keeps its text on a null pointer.
    price.SetText(nullptr);
    EXPECT_TRUE(price.IsNull());
    price.SetText("12", -1);
    EXPECT_TRUE(price.IsNull());
    // The length ends the text before its point, leaving 12 with no decimals.
    price.SetText("12.5", 2);
    EXPECT_EQ(price.ToString(), "12.");
}

TEST(MStringFloat, DecimalsAndSignOfStoredCharacters) {
    EXPECT_TRUE(PriceOf("-1").IsNegative());
    EXPECT_FALSE(PriceOf("1").IsNegative());
    EXPECT_EQ(PriceOf("-1.25").GetDecimals(), 2);
    // Zeros typed at the end of the decimals raise the scale and are shown again, although values
    // that differ only in such zeros compare equal.
    EXPECT_EQ(PriceOf("1.250").GetDecimals(), 3);
    // A sign-and-scale character outside both ranges gives 0 decimals.
    char bytes[] = "z000000015";
    MMsgFormat reader(bytes, 10, false);
    Price9 odd;
    odd.ReadFixed(reader);
    // 'z' lies beyond the letters for a minus with 0 to 9 decimals. It still reads as negative,
    // and the digits 000000015 then show as a whole number.
    EXPECT_TRUE(odd.IsNegative());
    EXPECT_EQ(odd.GetDecimals(), 0);
    EXPECT_EQ(odd.ToString(), "-15.");
}

// The text written in place is ToString's, null, zero, negative, long and odd values alike.
TEST(MStringFloat, TheTextWrittenInPlaceIsToStrings) {
    char bytes[] = "z000000015";
    MMsgFormat reader(bytes, 10, false);
    Price9 odd;
    odd.ReadFixed(reader);
    std::vector<Price9> prices{Price9(), odd};
    for (const char* text : {"0", "7.", "-0.5", "123.45", "999999999", "-0.000000001", "1.250"})
        prices.push_back(PriceOf(text));
    for (const Price9& price : prices) {
        SCOPED_TRACE(price.ToString());
        // The buffer has to hold more than the ten stored characters: "-0.000000001" takes twelve,
        // with the minus, the point and the zero before it.
        char text[Price9::kTextCapacity];
        const int length = price.WriteDisplayText(text);
        EXPECT_EQ(std::string(text, static_cast<std::size_t>(length)), price.ToString());
    }
}

// Leading zeros and zeros ending the decimals do not count toward the nine digits, so
// "0001234.5000000000" passes. "0.0000000001" has one significant digit but would need ten
// decimals, so it fails. Blanks are accepted in front but not behind, and "." passes while a lone
// "-" does not.
TEST(MStringFloat, CheckText) {
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"12.5", true},
        {"-12,5", true},
        {" 3", true},
        {".", true},
        {"-0", true},
        {"123456789", true},
        {"0.000000001", true},
        {"0001234.5000000000", true},
        {"12.5.1", false},
        {"1-2", false},
        {"12a", false},
        {"", false},
        {"-", false},
        {"  ", false},
        {"1,2.3", false},
        {"--1", false},
        {"12 ", false},
        // More significant digits than the nine the field holds.
        {"1234567890", false},
        {"0.0000000001", false},
        {"123456789.5", false},
        {"1.23456789012", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.valid) {
            EXPECT_EQ(Price9::CheckText(c.text), nullptr);
        } else {
            EXPECT_STREQ(Price9::CheckText(c.text), "Invalid value!");
        }
    }
    EXPECT_STREQ(Price9::CheckText(nullptr), "Invalid value!");
}

// An import checks the text a field shows, not the file's: a '0' before something that is no digit
// (a blank, a '-') stays in the text shown, where the check refuses what follows it, and that text
// reads back as the same value.
TEST(MStringFloat, AZeroBeforeWhatIsNoDigitStaysForTheCheckToRefuse) {
    const struct {
        const char* text;
        const char* stored;
        // One '0' has to stay before the blank or the '-'. Were it dropped too, "00 7" would show
        // as " 7." and "0-5" as "-5.", texts that the check accepts as numbers the input never
        // held.
        const char* shown;
    } cases[] = {
        {"0 ", "000000000 ", "0 ."},    {" 0 ", "000000000 ", "0 ."},
        {"0 5", "00000000 5", "0 5."},  {"00 7", "00000000 7", "0 7."},
        {"0 .5", "10000000 5", "0 .5"}, {"0 12345678", "00 1234567", "0 1234567."},
        {"0-5", "00000000-5", "0-5."},  {"-0-5", "A0000000-5", "-0-5."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Price9 price = PriceOf(c.text);
        EXPECT_EQ(Stored(price), c.stored);
        EXPECT_EQ(price.ToString(), c.shown);
        EXPECT_STREQ(Price9::CheckText(price.ToString().c_str()), "Invalid value!");
        EXPECT_EQ(Stored(PriceOf(price.ToString().c_str())), c.stored);
    }
}

// Narrower digit fields leave out their leading '0's the same way, up to the last digit.
TEST(MStringFloat, NarrowFieldsLeaveOutTheirLeadingZeros) {
    using Price4 = MStringFloat<MStringFractionData<4, 32>, 100, 0, 0>;
    using Price1 = MStringFloat<MStringFractionData<1, 32>, 100, 0, 0>;
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {{"7", "7."},       {"0", "0."},      {"12.5", "12.5"},
                 {"1234", "1234."}, {"0.05", "0.05"}, {"-10", "-10."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Price4 price;
        price.SetText(c.text);
        EXPECT_EQ(price.ToString(), c.shown);
    }
    // With one digit there is no leading place to drop, so "0" must show as "0." and not as a bare
    // point.
    for (const char* text : {"7", "0"}) {
        Price1 price;
        price.SetText(text);
        EXPECT_EQ(price.ToString(), std::string(text) + ".");
    }
}

// The list ascends strictly, so the two indexes predict the result for all 169 pairs, in both
// directions. Digits alone would mislead: 1.5 is stored with digits 15 and 2 with digit 2, so the
// scales have to be brought in line before comparing.
TEST(MStringFloat, OrderAcrossExponents) {
    const std::vector<const char*> ascending = {"",      "-200", "-2", "-1.5",       "-0.25", "-0",       "0",
                                                "0.001", "1.5",  "2",  "2.00000001", "10",    "123456789"};
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        for (std::size_t j = 0; j < ascending.size(); ++j) {
            SCOPED_TRACE(std::string(ascending[i]) + " vs " + ascending[j]);
            const Price9 a = PriceOf(ascending[i]);
            const Price9 b = PriceOf(ascending[j]);
            EXPECT_EQ(a.IsLess(b), i < j);
            EXPECT_EQ(a.IsEqual(b), i == j);
            EXPECT_EQ(a.IsGreaterOrEqual(b), i >= j);
        }
    }
    // Equal numbers stored with different scales: 1.5 is 15 with one decimal, 1.50 is 150 with
    // two. Equality is tried both ways round, so that either side may be the one with fewer
    // decimals.
    const struct {
        const char* a;
        const char* b;
    } equal[] = {
        {"1.5", "1.50"}, {"-1.5", "-1.500000"}, {"0", "0.000"}, {"100", "100.0000"}, {"-0", "-0.00"}};
    for (const auto& c : equal) {
        SCOPED_TRACE(std::string(c.a) + " = " + c.b);
        EXPECT_TRUE(Price9(c.a).IsEqual(Price9(c.b)));
        EXPECT_TRUE(Price9(c.b).IsEqual(Price9(c.a)));
        EXPECT_TRUE(Price9(c.a).IsLessOrEqual(Price9(c.b)));
        EXPECT_FALSE(Price9(c.a).IsGreater(Price9(c.b)));
    }
    // The sign counts even for zero: "-0" equals "-0.00" but comes before "0".
    EXPECT_TRUE(PriceOf("-0").IsLess(PriceOf("0")));
    EXPECT_TRUE(PriceOf("12.34").IsGreater(PriceOf("12.3")));
    EXPECT_TRUE(PriceOf("0.5").IsLess(PriceOf("0.50001")));
}

TEST(MStringFloat, BinderTextIsNotTerminated) {
    Price9 price = PriceOf("-0,75");
    MTObjectFunction<Price9> binder(&price);
    int length = 0;
    bool terminated = true;
    // "-0.75" does not occur among the stored characters "C000000075", so this text cannot point
    // into the field as MRPString's does. It has no terminator either, so the length must be used.
    const char* text = binder.GetText(&length, &terminated);
    EXPECT_EQ(std::string(text, length), "-0.75");
    EXPECT_FALSE(terminated);
    binder.SetText("3.25", 4, false);
    EXPECT_EQ(Stored(price), "2000000325");
}

TEST(MStringFloat, MonitorFormIsTheTenCharacters) {
    char buffer[20];
    MMsgFormat writer(buffer, sizeof buffer, true);
    PriceOf("12.5").WriteFixed(writer);
    Price9().WriteFixed(writer);
    EXPECT_EQ(std::string(buffer, 20), "1000000125          ");

    // One whole price and five characters of a second, so the first read succeeds and the second
    // has to throw.
    char bytes[] = "C000000075B0000";
    MMsgFormat reader(bytes, 15, false);
    Price9 price;
    price.ReadFixed(reader);
    EXPECT_EQ(price.ToString(), "-0.75");
    EXPECT_EQ(Raised([&] { price.ReadFixed(reader); }),
              std::make_pair(1, std::string("Message is too short")));
    // The failed read changed neither the value nor the offset, so the caller still holds the last
    // good price.
    EXPECT_EQ(price.ToString(), "-0.75");
    EXPECT_EQ(reader.GetOffset(), 10);
}

// A record with a single described field, so that DescribeFields gives the collector exactly one
// column.
struct Strike {
    Price9 StrikePrice;

    static constexpr auto Fields() { return MFields(MField("StrikePrice", &Strike::StrikePrice)); }
};

TEST(MStringFloat, ColumnSortsNumericallyWithNullFirst) {
    Strike prototype;
    ColumnCollector collector;
    DescribeFields(prototype, collector);
    ASSERT_EQ(collector.columns.size(), 1u);
    MInterface& column = *collector.columns[0];
    // The column was collected from the prototype's field. Made relative to that record, it can be
    // applied to the address of any other Strike, which the sort below relies on.
    column.MakeRelative(&prototype);

    std::vector<Strike> rows(5);
    const char* texts[] = {"10", "", "-2", "9.99", "1.5"};
    for (int i = 0; i < 5; ++i) rows[i].StrikePrice.SetText(texts[i]);
    // Pointers are sorted instead of rows, because the column compares records by address; the
    // rows must not move while these pointers are in use.
    std::vector<const Strike*> order;
    for (const auto& row : rows) order.push_back(&row);
    std::stable_sort(order.begin(), order.end(),
                     [&](const Strike* a, const Strike* b) { return column.IsLess(a, b); });
    std::vector<std::string> shown;
    for (const Strike* row : order) shown.push_back(column.GetText(row, nullptr));
    EXPECT_EQ(shown, (std::vector<std::string>{"", "-2.", "1.5", "9.99", "10."}));
    // The text is read as a number before the comparison, so 1.5 and "1.50" count as equal.
    EXPECT_TRUE(column.IsGreaterOrEqualText(&rows[4], "1.50"));
    // Row 3 holds 9.99, which lies between 9 and 10 as a number; compared as characters, "9.99"
    // would come after "10".
    EXPECT_TRUE(column.IsInRange(&rows[3], "9", "10", true, false));
    EXPECT_STREQ(column.CheckText("9.9.9"), "Invalid value!");
}

}  // namespace
