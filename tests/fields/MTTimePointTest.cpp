/*
 * Covers the time value types: instants, local dates and times of day, all held as nanosecond
 * counts with a valid flag. Texts are parsed and shown through the local time zone, so a test sets
 * the zone before it builds values that depend on it. Scoped helpers fix the zone, the clock and
 * the limits for one block. From direct use the tests move on to the binder's compact text, the
 * two-number message form, column comparison, descriptions and delimited lines, each with its own
 * handling of null and lost milliseconds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/MException.h"
#include "fields/DescribeFields.h"
#include "fields/MCSVReader.h"
#include "fields/MCSVWriter.h"
#include "fields/MDateText.h"
#include "fields/MDescFormat.h"
#include "fields/MMsgFormat.h"
#include "fields/MTObjectFunction.h"
#include "fields/MTTimePoint.h"
#include "fields/MTimeText.h"
#include "support/ScopedTimeLimits.h"
#include "support/TimeTestSupport.h"

namespace {

// A rule in POSIX form: three hours behind UTC in standard time and two in summer, starting on the
// third Sunday of October at 00:00 and ending on the third Sunday of February. Its first summer
// day therefore has no 00:00.
constexpr const char* kZoneMidnightChange = "<-03>3<-02>,M10.3.0/0,M2.3.0/0";
constexpr const char* kZones[] = {kZoneUtc, kZoneNewYork, kZoneBerlin, kZoneIndia, kZoneLordHowe};

// Starts the length at -1 so that a binder that failed to set it would not pass unnoticed, and
// returns a copy that outlives the binder's text.
std::string CompactText(const MObjectFunction& binder, bool* terminated = nullptr) {
    int length = -1;
    bool isTerminated = false;
    const char* text = binder.GetText(&length, &isTerminated);
    if (terminated) *terminated = isTerminated;
    return std::string(text, static_cast<std::size_t>(length));
}

TEST(MTTimePoint, DateTimeTextsRoundTripInEveryZone) {
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        ScopedTimeZone tz(zone);
        const MDateTimeTimePoint point("2021/03/04 05:06:07.089");
        EXPECT_TRUE(point.IsValid());
        // The expected count is built from calendar parts in the same zone, so the parse is
        // checked against the local calendar and not against its own output.
        EXPECT_EQ(point.GetCount(), LocalCount(2021, 3, 4, 5, 6, 7, 89));
        EXPECT_EQ(point.ToString(), "2021/03/04 05:06:07.089");
        EXPECT_EQ(point.ToString('-', '.'), "2021-03-04 05.06.07.089");

        MDateTimeTimePoint copy = point;
        MTObjectFunction<MDateTimeTimePoint> binder(&copy);
        bool terminated = false;
        EXPECT_EQ(CompactText(binder, &terminated), "20210304050607");
        EXPECT_TRUE(terminated);
        // The compact forms read back (without the milliseconds the compact text leaves out).
        const char* compacts[] = {"20210304050607", "20210304 050607", "2021/03/04050607"};
        for (const char* compact : compacts) {
            EXPECT_EQ(MDateTimeTimePoint(compact).GetCount(), point.GetCount() - 89 * kMs) << compact;
        }
        copy.Clear();
        // Only the first 17 characters count: 14 digits of date and time and three of
        // milliseconds. The length must be obeyed, because the text carries on and is passed as
        // not terminated.
        binder.SetText("20210304050607089 and more", 17, false);
        EXPECT_EQ(copy.GetCount(), point.GetCount());
    }
}

TEST(MTTimePoint, DateTimeNullIsTheValidEpoch) {
    ScopedTimeZone tz(kZoneNewYork);
    // A leading '-' is enough for null and what follows it is ignored; an empty text means the
    // same.
    const char* nulls[] = {"-", "", "-junk"};
    for (const char* text : nulls) {
        SCOPED_TRACE(text);
        MDateTimeTimePoint point("2021/03/04 05:06:07");
        point.SetText(text);
        EXPECT_EQ(point.GetCount(), 0);
        EXPECT_TRUE(point.IsValid());
        EXPECT_TRUE(point.IsNull());
        // Count 0 is still shown as an instant, which in New York is 19:00 on the last day of
        // 1969. The compact text marks it as null with "-" instead.
        EXPECT_EQ(point.ToString(), "1969/12/31 19:00:00.000");
        MTObjectFunction<MDateTimeTimePoint> binder(&point);
        EXPECT_EQ(CompactText(binder), "-");
    }
    MDateTimeTimePoint point("2021/03/04 05:06:07");
    MTObjectFunction<MDateTimeTimePoint> binder(&point);
    binder.SetText("-20210304", 9, false);
    EXPECT_TRUE(point.IsNull());
    binder.SetText(nullptr, 0, true);
    EXPECT_TRUE(point.IsNull());

    // The setting outlives the values it affects, so it must be switched off again before the test
    // ends or later tests would see blank texts for count 0.
    SetZeroTimeShownBlank(true);
    EXPECT_EQ(point.ToString(), "");
    EXPECT_EQ(CompactText(binder), "");
    SetZeroTimeShownBlank(false);
}

TEST(MTTimePoint, DateTimeBeyondTheMaximumIsStoredButInvalid) {
    ScopedTimeZone tz(kZoneUtc);
    ScopedTimeLimits limits;
    FillTimeLimits();
    // 2145952800 seconds is 2038/01/01 10:00:00 UTC, the text expected just below.
    EXPECT_EQ(MDateTimeTimePoint::GetMaximum().GetCount(), int64_t{2145952800} * kSecond);
    MDateTimeTimePoint point(GetMaxDateTimeCount(), TIME_UNIT_NANOSECOND);
    EXPECT_TRUE(point.IsValid());
    EXPECT_EQ(point.ToString(), "2038/01/01 10:00:00.000");
    // SetCount returns false for a count past the limit but stores it all the same. The display
    // text then goes blank while the compact text still shows the digits, so callers have to look
    // at the result or the valid flag.
    EXPECT_FALSE(point.SetCount(GetMaxDateTimeCount() + 1));
    EXPECT_EQ(point.GetCount(), GetMaxDateTimeCount() + 1);
    EXPECT_EQ(point.ToString(), "");
    MTObjectFunction<MDateTimeTimePoint> binder(&point);
    EXPECT_EQ(CompactText(binder), "20380101100000");
    EXPECT_FALSE(MDateTimeTimePoint(-kSecond, TIME_UNIT_NANOSECOND).IsValid());
    EXPECT_STREQ(MDateTimeTimePoint::CheckText("2038/01/02"), "Invalid date!");
}

TEST(MTTimePoint, DateMaximumIsTheLocalMidnightOfTheLimit) {
    struct Case {
        const char* zone;
        const char* text;
    };
    const Case cases[] = {
        {kZoneNewYork, "2038/01/01"}, {kZoneBerlin, "2038/01/01"}, {"PST8PDT,M3.2.0,M11.1.0", "2037/12/31"}};
    ScopedTimeLimits limits;
    // The limits are filled once, before a zone is set, and GetMaximum is then asked again under
    // each zone. The same limit therefore yields 2038/01/01 in two zones and the day before in the
    // third.
    FillTimeLimits();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        ScopedTimeZone tz(c.zone);
        const MDate maximum = MDate::GetMaximum();
        EXPECT_EQ(maximum.ToString(), c.text);
        EXPECT_TRUE(maximum.IsValid());
    }
}

TEST(MTTimePoint, TimeOfDayNormalisesCountsBeyondOneDay) {
    struct Case {
        const char* zone;
        int64_t count;  // of 25:00:00, taken as 1970-01-02 01:00 UTC
    };
    const Case cases[] = {
        {kZoneUtc, 1 * kHour}, {kZoneNewYork, 20 * kHour}, {kZoneIndia, 6 * kHour + 30 * kMinute}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        ScopedTimeZone tz(c.zone);
        // More than one day is taken as an instant in UTC and turned into the local time of day.
        // 25:00:00 is 01:00 UTC, which is 20:00 of the evening before in New York and 06:30 in
        // India.
        const MTimeTimePoint point("25:00:00");
        EXPECT_EQ(point.GetCount(), c.count);
        EXPECT_TRUE(point.IsValid());
        EXPECT_EQ(MTimeTimePoint::CheckText("25:00:00"), nullptr);
    }
    // Up to one day a count is kept; one day itself is invalid.
    const MTimeTimePoint midnight("24:00:00");
    EXPECT_EQ(midnight.GetCount(), kDay);
    EXPECT_FALSE(midnight.IsValid());
    EXPECT_EQ(midnight.ToString(), "");
    EXPECT_STREQ(MTimeTimePoint::CheckText("24:00:00"), "Invalid time!");
    MTimeTimePoint copy = midnight;
    MTObjectFunction<MTimeTimePoint> binder(&copy);
    EXPECT_EQ(CompactText(binder), "240000000");
    // Negative counts are not wrapped into the day either.
    EXPECT_EQ(MTimeTimePoint(-5 * kSecond, TIME_UNIT_NANOSECOND).GetCount(), -5 * kSecond);
}

TEST(MTTimePoint, TimeOfDayTexts) {
    MTimeTimePoint point("05:06:07.089");
    EXPECT_EQ(point.GetCount(), (5 * 3600 + 6 * 60 + 7) * kSecond + 89 * kMs);
    EXPECT_EQ(point.ToString(), "05:06:07.089");
    // The second argument chooses whether the milliseconds are shown; the first is the separator
    // between hours, minutes and seconds.
    EXPECT_EQ(point.FormatText(':', false), "05:06:07");
    EXPECT_EQ(point.FormatText('-', true), "05-06-07.089");
    EXPECT_EQ(MTimeTimePoint("050607089").GetCount(), point.GetCount());
    EXPECT_EQ(MTimeTimePoint("12:30").GetCount(), (12 * 3600 + 30 * 60) * kSecond);
    MTObjectFunction<MTimeTimePoint> binder(&point);
    EXPECT_EQ(CompactText(binder), "050607089");

    point.Clear();
    // Null for a time of day is minus one second, because 0 is midnight and has to stay usable as
    // a real time. Instants differ here: their null is count 0.
    EXPECT_EQ(point.GetCount(), -kSecond);
    EXPECT_FALSE(point.IsValid());
    EXPECT_TRUE(point.IsNull());
    // The three texts of a null differ: ToString gives zeros, FormatText gives nothing and the
    // binder gives "-". Code that has to recognise null should ask IsNull and not compare texts.
    EXPECT_EQ(point.ToString(), "00:00:00.000");
    EXPECT_EQ(point.FormatText(':', true), "");
    EXPECT_EQ(CompactText(binder), "-");
    EXPECT_EQ(MTimeTimePoint::GetNull().GetCount(), -kSecond);
    EXPECT_EQ(MTimeTimePoint::GetMaximum().GetCount(), kDay);
}

TEST(MTTimePoint, DateCutsToTheLocalDayAcrossDaylightSavingChanges) {
    struct Case {
        const char* zone;
        const char* text;
    };
    const Case cases[] = {{kZoneNewYork, "20210304"},
                          {kZoneNewYork, "20210314"},
                          {kZoneNewYork, "20211107"},
                          {kZoneBerlin, "20210328"},
                          {kZoneLordHowe, "20211003"},
                          {kZoneUtc, "19700101"},
                          // Summer time begins at midnight: the day begins at 01:00.
                          {kZoneMidnightChange, "20211017"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.text);
        ScopedTimeZone tz(c.zone);
        MDate date(c.text);
        EXPECT_TRUE(date.IsValid());
        // The stored count is already the start of its local day, so cutting it again must change
        // nothing.
        EXPECT_EQ(date.GetCount(), ComputeLocalMidnight(date.GetCount()));
        const std::string shown = date.ToString();
        // Rebuilds the display form from the digits, for example "20210304" to "2021/03/04".
        // Separators of 0 in the next check leave the digits alone.
        EXPECT_EQ(shown, std::string(c.text).substr(0, 4) + "/" + std::string(c.text).substr(4, 2) + "/" +
                             std::string(c.text).substr(6, 2));
        EXPECT_EQ(date.ToString(0, 0), c.text);
        // Any instant of the day gives the same date: 5 hours on, and the last minute.
        const int64_t midnight = date.GetCount();
        date.SetCount(midnight + 5 * kHour);
        EXPECT_EQ(date.GetCount(), midnight);
        // 22 hours and 59 minutes after the start is the last minute of a day shortened to 23
        // hours, such as 2021/03/14 in New York, and it still lies inside the longer days. A full
        // 23 hours would already reach the next date there.
        date.SetCount(midnight + 22 * kHour + 59 * kMinute);
        EXPECT_EQ(date.GetCount(), midnight);
        EXPECT_TRUE(date.IsValid());
    }
}

TEST(MTTimePoint, ADayWithoutLocalMidnightReadsBackAsThatDay) {
    struct Case {
        const char* zone;
        const char* text;
        const char* digits;
        int64_t start;  // seconds since 1970 of the day's first instant
    };
    // Here midnight is skipped or the hour before it is repeated. On 2018/11/04 São Paulo jumps to
    // 01:00 at two hours behind UTC, so the day begins at 03:00 UTC, which is 1541300400. In
    // Santiago the clock falls back to 23:00, so the day begins only after the repeated hour.
    const Case cases[] = {
        {"Australia/Lord_Howe", "1981/03/01", "19810301", 352216800},  // 23:59:59 +10:00, then 00:30 +10:30
        {"America/Sao_Paulo", "2018/11/04", "20181104", 1541300400},   // 23:59:59, then 01:00
        {"Asia/Tehran", "2022/03/22", "20220322", 1647894600},
        {"America/Havana", "2015/03/08", "20150308", 1425790800},
        {"America/Santiago", "2011/05/08", "20110508", 1304827200},  // 23:59:59 goes back to 23:00
        // A negative summer time ending: 22:59:59 +13:14, then 00:46 +15:00.
        {"STD-15:00DST-13:14,M4.1.5/1,M1.3.6/23", "1991/01/20", "19910120", 664278360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.text);
        ScopedTimeZone tz(c.zone);
        const MDate date(c.text);
        EXPECT_TRUE(date.IsValid());
        EXPECT_EQ(date.GetCount(), c.start * kSecond);
        EXPECT_EQ(date.ToString(), c.text);
        EXPECT_EQ(MDate(c.digits).ToString(), c.text);
        // The digit field is converted to a date and back as well, since a conversion that assumed
        // 00:00 exists could land on the day before.
        const MDateYYYYMMDD field{std::string(c.digits)};
        EXPECT_EQ(field.ToString(), c.digits);
        EXPECT_EQ(field.GetDate().ToString(), c.text);
        EXPECT_EQ(MDateYYYYMMDD(date).ToString(), c.digits);
    }
}

TEST(MTTimePoint, DateNullShowsTheEpochDate) {
    const char* zones[] = {kZoneUtc, kZoneNewYork, kZoneBerlin};
    for (const char* zone : zones) {
        SCOPED_TRACE(zone);
        ScopedTimeZone tz(zone);
        MDate date("20210304");
        date.Clear();
        // Count 0 is shown as 1970/01/01 in each of the zones, also in New York, where that
        // instant still belongs to the day before. Instants behave differently and show the local
        // 1969/12/31.
        EXPECT_EQ(date.GetCount(), 0);
        EXPECT_EQ(date.ToString(), "1970/01/01");
        EXPECT_EQ(date.ToString(0, 0), "19700101");
        // Dates before the zone's first local day normalise to 0.
        EXPECT_EQ(MDate("19690101").GetCount(), 0);
        EXPECT_EQ(MDate(-kDay, TIME_UNIT_NANOSECOND).GetCount(), 0);
    }
    // Comparison looks at counts only: the null before and after its valid flag was refreshed.
    ScopedTimeZone tz(kZoneNewYork);
    MDate fresh(int64_t{0}, TIME_UNIT_NANOSECOND);
    MDate shown = fresh;
    // Called for its side effect: it refreshes the valid flag, which turns false here while the
    // count stays 0. The object built from the same count and left alone still says it is valid.
    shown.GetTm();
    EXPECT_TRUE(fresh.IsValid());
    EXPECT_FALSE(shown.IsValid());
    EXPECT_TRUE(fresh.IsEqual(shown));
}

TEST(MTTimePoint, ConversionsGoThroughTheLocalCalendar) {
    ScopedTimeZone tz(kZoneNewYork);
    // The clocks went forward on this day, so 23:30 is only 22.5 hours after midnight. Taking the
    // time of day as a difference from midnight would give 22:30; going through the calendar gives
    // 23:30.
    const MDateTimeTimePoint instant("2021/03/14 23:30:00");
    const MDate date(instant);
    EXPECT_EQ(date.ToString(), "2021/03/14");
    EXPECT_EQ(MDateTimeTimePoint(date).ToString(), "2021/03/14 00:00:00.000");
    EXPECT_EQ(MTimeTimePoint(instant).ToString(), "23:30:00.000");
    const MEventTimePoint event(instant);
    EXPECT_EQ(event.GetCount(), instant.GetCount());
}

TEST(MTTimePoint, NowAndRelativeTexts) {
    ScopedTimeZone tz(kZoneNewYork);
    const int64_t now = LocalCount(2021, 3, 4, 10, 0, 0, 250);
    // Freezes the clock, so the default constructor and "n" can be compared with one exact count.
    // For a date both give the start of that day, for a time of day the 10:00:00.250.
    ScopedNow frozen(now);
    EXPECT_EQ(MDateTimeTimePoint().GetCount(), now);
    EXPECT_EQ(MDateTimeTimePoint("n").GetCount(), now);
    EXPECT_EQ(MDate("N").GetCount(), LocalCount(2021, 3, 4));
    EXPECT_EQ(MDate().GetCount(), LocalCount(2021, 3, 4));
    EXPECT_EQ(MTimeTimePoint("n").GetCount(), 10 * kHour + 250 * kMs);
    // The '+' reads as a leading zero digit of the added value.
    EXPECT_EQ(MTimeTimePoint("n+1:30:00").GetCount(), 11 * kHour + 30 * kMinute + 250 * kMs);
    // The extra digit shifts what is read as the hour: "+0" is taken for it, and only half an hour
    // is added, giving 10:30:00.250 and not 11:30:00.250.
    EXPECT_EQ(MTimeTimePoint("n+01:30:00").GetCount(), 10 * kHour + 30 * kMinute + 250 * kMs);
    EXPECT_EQ(MTimeTimePoint::CheckText("n+1:30:00"), nullptr);
    // An hour alone is not a complete value to add, so the check refuses it.
    EXPECT_STREQ(MTimeTimePoint::CheckText("n+1"), "Invalid time!");

    MEventTimePoint event(int64_t{0}, TIME_UNIT_NANOSECOND);
    event.SetNow(true);
    EXPECT_EQ(event.GetCount(), GetEventClockTime());
    EXPECT_EQ(MDateTimeTimePoint().GetCount(), now);  // the event clock leaves the process clock frozen
}

// A text the parse reports malformed fails its check even where the partial parse left a count
// in range.
TEST(MTTimePoint, CheckTextRefusesMalformedTexts) {
    ScopedTimeZone tz(kZoneNewYork);
    struct Case {
        const char* text;
        bool accepted;
    };
    // Null, empty, "-" and "n" all pass for an instant. "21000101" is well formed but lies past
    // the maximum, while "2021/03/04 1230" and "20210" are malformed; all three give the same
    // message.
    const Case dateTimes[] = {{nullptr, true},     {"", true},
                              {"-", true},         {"n", true},
                              {"20210304", true},  {"2021/03/04 05:06:07.089", true},
                              {"21000101", false}, {"2021/03/04 1230", false},
                              {"20210", false}};
    for (const Case& c : dateTimes) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        const char* message = MDateTimeTimePoint::CheckText(c.text);
        if (c.accepted) {
            EXPECT_EQ(message, nullptr);
        } else {
            EXPECT_STREQ(message, "Invalid date!");
        }
    }
    // The rules differ for a time of day: "12:30" may omit the seconds but four bare digits may
    // not, and "-" is refused here although it passes for an instant.
    const Case times[] = {{"", true},      {"12:30", true}, {"123000", true},
                          {"1230", false}, {"-", false},    {"23:59:59.999", true}};
    for (const Case& c : times) {
        SCOPED_TRACE(c.text);
        const char* message = MTimeTimePoint::CheckText(c.text);
        if (c.accepted) {
            EXPECT_EQ(message, nullptr);
        } else {
            EXPECT_STREQ(message, "Invalid time!");
        }
    }
    EXPECT_STREQ(MDate::CheckText("2021031"), "Invalid date!");
    EXPECT_EQ(MDate::CheckText("2021/03/04"), nullptr);
}

TEST(MTTimePoint, RoundToUnits) {
    ScopedTimeZone tz(kZoneNewYork);
    struct Case {
        const char* from;
        int32_t n;
        int unit;
        int mode;
        const char* to;
    };
    // Mode 0 rounds to the nearest unit, 1 rounds up and 2 rounds down. With 15 minutes, 05:08 is
    // past the middle at 05:07:30 and goes to 05:15, while 05:07 goes back to 05:00. With two
    // days, 03/05 05:06:07 is 29 hours past 03/04 and goes on to 03/06. A count of 0 units leaves
    // the value unchanged.
    const Case cases[] = {
        {"2021/03/04 05:06:07.589", 1, TIME_UNIT_SECOND, 0, "2021/03/04 05:06:08.000"},
        {"2021/03/04 05:06:07.089", 1, TIME_UNIT_SECOND, 0, "2021/03/04 05:06:07.000"},
        {"2021/03/04 05:06:07.089", 1, TIME_UNIT_SECOND, 1, "2021/03/04 05:06:08.000"},
        {"2021/03/04 05:06:07.089", 1, TIME_UNIT_SECOND, 2, "2021/03/04 05:06:07.000"},
        {"2021/03/04 05:08:00", 15, TIME_UNIT_MINUTE, 0, "2021/03/04 05:15:00.000"},
        {"2021/03/04 05:07:00", 15, TIME_UNIT_MINUTE, 0, "2021/03/04 05:00:00.000"},
        {"2021/03/04 05:06:07.089", 500000, TIME_UNIT_MICROSECOND, 1, "2021/03/04 05:06:07.500"},
        {"2021/03/04 05:06:07", 1, TIME_UNIT_DAY, 0, "2021/03/04 00:00:00.000"},
        {"2021/03/05 05:06:07", 2, TIME_UNIT_DAY, 2, "2021/03/04 00:00:00.000"},
        {"2021/03/05 05:06:07", 2, TIME_UNIT_DAY, 0, "2021/03/06 00:00:00.000"},
        {"2021/03/05 05:06:07", 7, TIME_UNIT_DAY, 1, "2021/03/07 00:00:00.000"},
        {"2021/03/05 05:06:07", 1, TIME_UNIT_MONTH, 0, "2021/03/05 00:00:00.000"},
        {"2021/03/14 12:00:00", 1, TIME_UNIT_DAY, 2, "2021/03/14 00:00:00.000"},
        {"2021/03/04 05:06:07", 0, TIME_UNIT_SECOND, 0, "2021/03/04 05:06:07.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " n=" + std::to_string(c.n) + " unit=" + std::to_string(c.unit) +
                     " mode=" + std::to_string(c.mode));
        MDateTimeTimePoint point(c.from);
        point.RoundToUnits(c.n, c.unit, c.mode);
        EXPECT_EQ(point.ToString(), c.to);
    }
}

TEST(MTTimePoint, MonitorFormIsSecondsAndMilliseconds) {
    ScopedTimeZone tz(kZoneUtc);
    MDateTimeTimePoint dateTime("2021/03/04 05:06:07.089");
    MTimeTimePoint nullTime;
    nullTime.Clear();
    MTimeTimePoint time("00:00:01.5");
    MDateTimeTimePoint epoch;
    epoch.Clear();

    char buffer[64];
    MMsgFormat writer(buffer, sizeof buffer, true);
    // The order of the writes is the order in which the reader has to take the fields back, since
    // the bytes carry no names or types.
    dateTime.WriteFixed(writer);
    nullTime.WriteFixed(writer);
    time.WriteFixed(writer);
    epoch.WriteFixed(writer);
    // An instant is two delimited numbers: 1614834367 seconds and 89 milliseconds. A null time of
    // day is a lone "-" without a delimiter, while a null instant is written as plain zeros. The
    // literals are split because a digit after the escape would be read as part of it.
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(writer.GetOffset())),
              "1614834367\xFE"
              "89\xFE"
              "-"
              "1\xFE"
              "0\xFE"
              "0\xFE"
              "0\xFE");

    // The targets start with other values, so each result can come only from the bytes read.
    MDateTimeTimePoint dateTimeBack("n");
    MTimeTimePoint nullBack("12:00:00");
    MTimeTimePoint timeBack("12:00:00");
    MDateTimeTimePoint epochBack("n");
    MMsgFormat reader(buffer, writer.GetOffset(), false);
    dateTimeBack.ReadFixed(reader);
    nullBack.ReadFixed(reader);
    timeBack.ReadFixed(reader);
    epochBack.ReadFixed(reader);
    // Both offsets must agree: a field that took a byte too many or too few would shift those
    // after it.
    EXPECT_EQ(reader.GetOffset(), writer.GetOffset());
    EXPECT_EQ(dateTimeBack.GetCount(), dateTime.GetCount());
    EXPECT_TRUE(nullBack.IsNull());
    EXPECT_EQ(timeBack.GetCount(), kSecond);  // tenths of a millisecond are not carried
    EXPECT_EQ(epochBack.GetCount(), 0);
}

// A negative count other than the null would otherwise be written as a '-' field that the reader
// takes for the null and then reads the rest of the number as the next field.
TEST(MTTimePoint, NegativeCountsAreWrittenAsTheNullMarker) {
    MDateTimeTimePoint early(-5 * kSecond, TIME_UNIT_NANOSECOND);
    MTimeTimePoint before(-90 * kSecond, TIME_UNIT_NANOSECOND);
    MDateTimeTimePoint after(int64_t{42} * kSecond, TIME_UNIT_NANOSECOND);
    char buffer[32];
    MMsgFormat writer(buffer, sizeof buffer, true);
    early.WriteFixed(writer);
    before.WriteFixed(writer);
    after.WriteFixed(writer);
    // Each negative value becomes a single "-", so "42" begins at the third byte. On reading, the
    // instant comes back as count 0 and the time of day as minus one second; the original negative
    // counts are lost.
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(writer.GetOffset())),
              "--42\xFE"
              "0\xFE");
    MMsgFormat reader(buffer, writer.GetOffset(), false);
    early.ReadFixed(reader);
    before.ReadFixed(reader);
    // Cleared first, so that the 42 seconds checked below must come from the buffer.
    after.SetCount(0);
    after.ReadFixed(reader);
    EXPECT_TRUE(early.IsNull());
    EXPECT_TRUE(before.IsNull());
    EXPECT_EQ(after.GetCount(), 42 * kSecond);
}

TEST(MTTimePoint, MonitorFormErrors) {
    // Reads one instant from raw bytes and returns the code and text of the exception, or "none".
    // The cast is needed because the reader takes a non-const pointer; the bytes belong to a
    // literal and must not be written to.
    auto codeOf = [](const char* bytes, int size) {
        MDateTimeTimePoint point("n");
        MMsgFormat reader(const_cast<char*>(bytes), size, false);
        try {
            point.ReadFixed(reader);
        } catch (const MException& e) {
            return std::to_string(e.GetCode()) + " " + e.GetText();
        }
        return std::string("none");
    };
    // The seconds are complete, but nothing follows for the milliseconds, and both numbers are
    // required.
    EXPECT_EQ(codeOf("12\xFE", 3), "1 Message is too short");
    EXPECT_EQ(codeOf("x\xFE"
                     "0\xFE",
                     4),
              "1 Invalid integer value, no digits found");
    EXPECT_EQ(codeOf("12\xFE"
                     "7\xFE",
                     5),
              "none");
}

// The default values give every new record the same contents, so a test that reads into one has to
// clear it first to prove anything.
struct TimeRecord {
    MDateTimeTimePoint ExecutionTime{"2021/03/04 05:06:07.089"};
    MTimeTimePoint Stamp{"13:14:15.016"};

    static constexpr auto Fields() {
        using S = TimeRecord;
        return MFields(MField("ExecutionTime", &S::ExecutionTime), MField("Stamp", &S::Stamp));
    }
};

// Gathers a column for each field it is handed and keeps ownership of them. The columns still
// refer to the described record until MakeRelative is called.
class TimePointColumns : public MObjectFormat {
public:
    TimePointColumns() : MObjectFormat(true) {}
    void ProcessField(MObjectFunction& field) override { columns.push_back(field.CreateInterface()); }
    std::vector<std::unique_ptr<MInterface>> columns;
};

TEST(MTTimePoint, ColumnsCompareByCountAndReadOperandsAsTexts) {
    ScopedTimeZone tz(kZoneBerlin);
    TimeRecord early;
    TimeRecord late;
    late.ExecutionTime.SetText("2021/03/05");
    late.Stamp.SetText("23:00:00");
    TimePointColumns collector;
    DescribeFields(early, collector);
    ASSERT_EQ(collector.columns.size(), 2u);
    // The columns are tied to positions inside the record, so the same pair can read both early
    // and late below.
    for (auto& column : collector.columns) column->MakeRelative(&early);
    MInterface& dateTime = *collector.columns[0];
    MInterface& time = *collector.columns[1];

    EXPECT_EQ(dateTime.GetKind(), MInterface::kDateTime);
    EXPECT_EQ(dateTime.GetEditMask(), "0000/00/00 00:00:00\\.000;1;_");
    EXPECT_EQ(dateTime.GetWidth(), 25);
    EXPECT_STREQ(dateTime.GetTypeName(), "MTTimePoint<MGlobalDateTimeClock,MDateTimeTraits>");
    EXPECT_EQ(time.GetKind(), MInterface::kTime);
    EXPECT_EQ(time.GetEditMask(), "00:00:00\\.000;1;_");
    EXPECT_STREQ(time.GetTypeName(), "MTTimePoint<MGlobalTimeClock,MTimeTraits>");
    EXPECT_STREQ(MDate::GetTypeName(), "MDate");
    EXPECT_STREQ(MEventTimePoint::GetTypeName(), "MTTimePoint<MGlobalEventClock,MDateTimeTraits>");

    EXPECT_STREQ(dateTime.GetText(&late, nullptr), "2021/03/05 00:00:00.000");
    EXPECT_STREQ(time.GetText(&early, nullptr), "13:14:15.016");
    EXPECT_TRUE(dateTime.IsLess(&early, &late));
    EXPECT_TRUE(time.IsLess(&early, &late));
    EXPECT_TRUE(dateTime.IsGreaterText(&late, "20210304"));
    EXPECT_TRUE(dateTime.IsLessText(&early, "2021/03/04 05:06:08"));
    // The lower bound is included and the upper is not. The late record sits exactly on 2021/03/05
    // 00:00, so it falls outside this range while the early one, at 05:06 the day before, is
    // inside.
    EXPECT_TRUE(dateTime.IsInRange(&early, "20210304", "20210305", true, false));
    EXPECT_FALSE(dateTime.IsInRange(&late, "20210304", "20210305", true, false));
    EXPECT_TRUE(time.IsGreaterOrEqualText(&late, "23:00"));
    // The filter searches the display text, so the pattern has to contain the colons shown there.
    EXPECT_TRUE(dateTime.ContainsText(&early, "05:06", false));
    EXPECT_STREQ(dateTime.CheckText("2021/03/04 1230"), "Invalid date!");
    dateTime.SetText(&early, "n");
    EXPECT_EQ(early.ExecutionTime.GetCount(), ReadCurrentTime());
}

TEST(MTTimePoint, DescriptionShowsAndReadsTheDisplayText) {
    ScopedTimeZone tz(kZoneNewYork);
    TimeRecord record;
    std::string text;
    MDescFormat format("|", 0, false);
    format.SetOutput(&text);
    format.Start("r", 1);
    DescribeFields(record, format);
    EXPECT_EQ(text, "r.ExecutionTime [2021/03/04 05:06:07.089]|r.Stamp [13:14:15.016]");

    TimeRecord copy;
    // Without clearing, the copy would already equal the record through its default values and the
    // comparison would pass even if nothing were read.
    copy.ExecutionTime.Clear();
    copy.Stamp.Clear();
    format.StartPath("r", false);
    DescribeFields(copy, format);
    EXPECT_TRUE(copy.ExecutionTime.IsEqual(record.ExecutionTime));
    EXPECT_TRUE(copy.Stamp.IsEqual(record.Stamp));
}

struct CsvRecord {
    MDateTimeTimePoint When{"2021/03/04 05:06:07.089"};
    MTimeTimePoint Stamp{"13:14:15.016"};
    MDateYYYYMMDD Date;
    MTimeHHMMSS Time;
    MDateTimeTimePoint Never{"-"};

    static constexpr auto Fields() {
        using S = CsvRecord;
        return MFields(MField("When", &S::When), MField("Stamp", &S::Stamp), MField("Date", &S::Date),
                       MField("Time", &S::Time), MField("Never", &S::Never));
    }
};

// The compact text of an instant has no milliseconds, so the .089 is gone from the line and reads
// back as .000. The time of day keeps its three digits, 131415016, and returns unchanged. The
// separator also follows the last field.
TEST(MTTimePoint, DelimitedTextUsesTheCompactForms) {
    ScopedTimeZone tz(kZoneLordHowe);
    CsvRecord record;
    record.Date.SetText("20210304");
    record.Time.SetText("0930");
    std::string line;
    MCSVWriter writer(&line, ";");
    DescribeFields(record, writer);
    EXPECT_EQ(line, "20210304050607;131415016;20210304;0930;-;");

    CsvRecord copy;
    // Replaces the default null with the current time, so that the null found afterwards must come
    // from the "-" in the line.
    copy.Never.SetText("n");
    MCSVReader reader(';');
    reader.SetInput(line.data(), static_cast<int>(line.size()));
    DescribeFields(copy, reader);
    EXPECT_EQ(copy.When.ToString(), "2021/03/04 05:06:07.000");
    EXPECT_TRUE(copy.Stamp.IsEqual(record.Stamp));
    EXPECT_TRUE(copy.Date.IsEqual(record.Date));
    EXPECT_TRUE(copy.Time.IsEqual(record.Time));
    EXPECT_TRUE(copy.Never.IsNull());
}

}  // namespace
