#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/BufferTime.h"
#include "core/CalendarConversion.h"
#include "core/HourTable.h"
#include "support/ScopedTimeZone.h"

namespace {

using LocalBuffer = BufferTime<FunctionLocalTime>;

const char* const kZones[] = {kZoneUtc,   "EST5",     kZoneNewYork, kZoneBerlin,
                              kZoneIndia, kZoneNepal, kZoneLordHowe};

void ExpectSameFields(const MTimeParts& got, const std::tm& want) {
    EXPECT_EQ(got.tm_year, want.tm_year);
    EXPECT_EQ(got.tm_mon, want.tm_mon);
    EXPECT_EQ(got.tm_mday, want.tm_mday);
    EXPECT_EQ(got.tm_hour, want.tm_hour);
    EXPECT_EQ(got.tm_min, want.tm_min);
    EXPECT_EQ(got.tm_sec, want.tm_sec);
    EXPECT_EQ(got.tm_wday, want.tm_wday);
    EXPECT_EQ(got.tm_yday, want.tm_yday);
    EXPECT_EQ(got.tm_isdst, want.tm_isdst);
}

// Every cached path (same hour, other hour of a known day, days on which the offset changes,
// local dates ahead of or behind the UTC date) agrees with the library, in whole-hour zones and
// in zones offset by 30 or 45 minutes.
TEST(BufferTime, AgreesWithTheLibraryInEveryZone) {
    const int64_t from = 1609372800;  // 2020-12-31 00:00 UTC
    const int64_t to = 1641081600;    // 2022-01-02 00:00 UTC
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        ScopedTimeZone tz(zone);
        int failures = 0;
        // 3,607 s walks through every minute of the hour; the short steps revisit known days.
        for (int64_t s = from; s < to && failures < 5; s += 3607) {
            for (int64_t step : {int64_t{0}, int64_t{1}, int64_t{1799}, int64_t{-86400}}) {
                const int64_t at = s + step;
                std::tm want{};
                const time_t t = at;
                ASSERT_TRUE(localtime_r(&t, &want));
                const MTimeParts* got = LocalBuffer::Instance().Convert(at);
                ASSERT_NE(got, nullptr);
                SCOPED_TRACE(at);
                ExpectSameFields(*got, want);
                EXPECT_EQ(ComputeLocalOffset(at * kSecond), want.tm_gmtoff);
                failures += ::testing::Test::HasFailure();
            }
        }
    }
}

// A half-hour zone whose summer time starts at 00:00 UTC, so that a local hour that begins on the
// day before runs into the new offset.
constexpr const char* kZoneMidnightChange = "<+0530>-5:30<+0630>-6:30,M3.2.0/5:30,M11.1.0/6:30";

TEST(BufferTime, AgreesWithTheLibraryOnTheDaysTheOffsetChanges) {
    const struct {
        const char* zone;
        int64_t day;  // UTC day start
    } cases[] = {{kZoneNewYork, 1615680000},       {kZoneNewYork, 1636243200},  {kZoneBerlin, 1616889600},
                 {kZoneBerlin, 1635638400},        {kZoneLordHowe, 1617494400}, {kZoneLordHowe, 1633219200},
                 {kZoneMidnightChange, 1615680000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        ScopedTimeZone tz(c.zone);
        for (int64_t s = c.day - 43200; s < c.day + 2 * 86400; s += 59) {
            std::tm want{};
            const time_t t = s;
            ASSERT_TRUE(localtime_r(&t, &want));
            const MTimeParts* got = LocalBuffer::Instance().Convert(s);
            ASSERT_NE(got, nullptr);
            SCOPED_TRACE(s);
            ExpectSameFields(*got, want);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

TEST(BufferTime, NextSecondOfTheHourAdvancesTheSameRecord) {
    ScopedTimeZone tz(kZoneIndia);
    const int64_t s = 1614834367;  // 2021-03-04 05:06:07 UTC, 10:36:07 local
    const MTimeParts* first = LocalBuffer::Instance().Convert(s);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->tm_sec, 7);
    const MTimeParts* second = LocalBuffer::Instance().Convert(s + 1);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->tm_hour, 10);
    EXPECT_EQ(second->tm_min, 36);
    EXPECT_EQ(second->tm_sec, 8);
}

TEST(BufferTime, EpochWestOfUtcIsTheEveningBefore) {
    ScopedTimeZone tz("EST5");
    const MTimeParts* t = LocalBuffer::Instance().Convert(0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tm_year, 69);
    EXPECT_EQ(t->tm_mon, 11);
    EXPECT_EQ(t->tm_mday, 31);
    EXPECT_EQ(t->tm_hour, 19);
    EXPECT_EQ(t->tm_wday, 3);
    EXPECT_EQ(t->tm_yday, 364);
}

TEST(BufferTime, LocalHourPastMidnightIsOnTheNextDay) {
    ScopedTimeZone tz(kZoneBerlin);
    LocalBuffer::Instance().Convert(1614808800);                        // 2021-03-03 22:00 UTC
    const MTimeParts* t = LocalBuffer::Instance().Convert(1614814200);  // 23:30 UTC, 00:30 local
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tm_mday, 4);
    EXPECT_EQ(t->tm_hour, 0);
    EXPECT_EQ(t->tm_min, 30);
    EXPECT_EQ(t->tm_wday, 4);
    EXPECT_EQ(t->tm_yday, 62);
}

TEST(BreakDownLocalTime, AddsTheSubSecondFields) {
    ScopedTimeZone tz(kZoneNepal);
    const MTimeParts t = BreakDownLocalTime(1614834367 * kSecond + 89123456);
    EXPECT_EQ(t.tm_hour, 10);
    EXPECT_EQ(t.tm_min, 51);
    EXPECT_EQ(t.tm_sec, 7);
    EXPECT_EQ(t.tm_msec, 89);
    EXPECT_EQ(t.tm_usec, 123);
    EXPECT_EQ(t.tm_nsec, 456);
}

TEST(ComputeLocalOffset, GivesSecondsEastOfUtc) {
    const struct {
        const char* zone;
        int64_t seconds;
        int32_t offset;
    } cases[] = {
        {kZoneUtc, 1614834367, 0},          {kZoneNewYork, 1614834367, -18000},
        {kZoneNewYork, 1625097600, -14400}, {kZoneIndia, 1614834367, 19800},
        {kZoneNepal, 1614834367, 20700},    {kZoneLordHowe, 1625097600, 37800},
        {kZoneLordHowe, 1609459200, 39600}, {kZoneBerlin, 2147483648, 0},  // beyond 32-bit seconds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        ScopedTimeZone tz(c.zone);
        EXPECT_EQ(ComputeLocalOffset(c.seconds * kSecond), c.offset);
    }
}

// Zones whose clock changes at or across midnight. Summer time from 00:00 to 01:00 and back from
// 01:00 to 00:00, so that one day has no 00:00 and another has it twice.
constexpr const char* kZoneZeroHourSkippedAndRepeated = "STD4DST,M9.1.0/0,M4.1.0/1";
// Summer time ending at 00:30, back to 23:30 of the day before.
constexpr const char* kZoneBackAcrossMidnight = "STD4DST,M9.1.0/0,M4.1.0/0:30";
// Summer time starting at 23:30, on to 00:30.
constexpr const char* kZoneOnAcrossMidnight = "STD4DST,M9.1.6/23:30,M4.1.0/0";
// A negative summer time (13:14 east of UTC against 15:00) ending at 23:00, on to 00:46.
constexpr const char* kZoneNegativeSummerOnAcrossMidnight = "STD-15:00DST-13:14,M4.1.5/1,M1.3.6/23";

TEST(ComputeLocalMidnight, IsTheFirstInstantOfTheLocalDay) {
    const struct {
        const char* zone;
        int64_t count;
        int64_t midnight;  // seconds
    } cases[] = {
        {kZoneUtc, 1614834367 * kSecond, 1614816000},
        {kZoneIndia, 1614834367 * kSecond, 1614796200},  // 2021-03-03 18:30 UTC
        {kZoneNepal, 1614834367 * kSecond, 1614795300},  // 2021-03-03 18:15 UTC
        // 03:00 EDT on the day summer time starts: 00:00 EST.
        {kZoneNewYork, 1615705200 * kSecond, 1615698000},
        {kZoneNewYork, 1636264800 * kSecond, 1636257600},  // 01:00 EST on the day it ends: 00:00 EDT
        {kZoneNewYork, 1636362000 * kSecond, 1636347600},  // 04:00 EST the day after: 00:00 EST
        // 2021-09-05 03:00 summer time: the day began at the jump from 00:00 to 01:00.
        {kZoneZeroHourSkippedAndRepeated, 1630821600 * kSecond, 1630814400},
        // 2021-04-04 00:30, in summer time and again after it: the first 00:00.
        {kZoneZeroHourSkippedAndRepeated, 1617507000 * kSecond, 1617505200},
        {kZoneZeroHourSkippedAndRepeated, 1617510600 * kSecond, 1617505200},
        // 2021-04-03 23:45 after the move back from 2021-04-04 00:30: 2021-04-03 00:00 in summer time.
        {kZoneBackAcrossMidnight, 1617507900 * kSecond, 1617418800},
        // 2021-04-04 00:15 before that move and after it: the first 00:00.
        {kZoneBackAcrossMidnight, 1617506100 * kSecond, 1617505200},
        {kZoneBackAcrossMidnight, 1617509700 * kSecond, 1617505200},
        // 2021-09-05 02:00 after the jump from 2021-09-04 23:30: the jump, at 00:30.
        {kZoneOnAcrossMidnight, 1630818000 * kSecond, 1630812600},
        {kZoneOnAcrossMidnight, 1630812600 * kSecond, 1630812600},
        {kZoneOnAcrossMidnight, 1630812599 * kSecond, 1630728000},  // 23:29:59 before it: 00:00 that day
        // 1991-01-20 01:29:01.43 after the jump from 1991-01-19 23:00: the jump, at 00:46.
        {kZoneNegativeSummerOnAcrossMidnight, 664280941430000000, 664278360},
        {kZoneNegativeSummerOnAcrossMidnight, 664276560 * kSecond, 664195560},  // 22:30 the day before
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        SCOPED_TRACE(c.count);
        ScopedTimeZone tz(c.zone);
        EXPECT_EQ(ComputeLocalMidnight(c.count), c.midnight * kSecond);
    }
}

// A zone of random offsets (summer time ahead of or behind standard time) whose clock changes at
// random times of day, at or across midnight among them, in months apart.
std::string RandomMidnightZone(std::mt19937& random) {
    const auto pick = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
    const auto hoursAndMinutes = [](int minutes) {
        const std::string sign = minutes < 0 ? "-" : "";
        minutes = std::abs(minutes);
        return sign + std::to_string(minutes / 60) + ":" + (minutes % 60 < 10 ? "0" : "") +
               std::to_string(minutes % 60);
    };
    const int standard = pick(-12 * 60, 14 * 60);  // minutes east of UTC
    int shift = 0;
    while (shift == 0) shift = pick(-150, 150);
    const int start = pick(1, 12);
    const int end = (start + pick(3, 8) - 1) % 12 + 1;
    // The changes' times of day, from 22:00 to 01:59 of the next day (written 25:59).
    const auto rule = [&](int month) {
        return ",M" + std::to_string(month) + "." + std::to_string(pick(1, 5)) + "." +
               std::to_string(pick(0, 6)) + "/" + hoursAndMinutes(pick(22 * 60, 26 * 60 - 1));
    };
    // POSIX offsets are written west of UTC.
    return "STD" + hoursAndMinutes(-standard) + "DST" + hoursAndMinutes(-(standard + shift)) + rule(start) +
           rule(end);
}

// The library's local date of a count of whole seconds, as days since 1970 by the clock's reading.
int64_t LibraryLocalDay(int64_t seconds, int64_t* offset = nullptr) {
    const time_t t = seconds;
    std::tm local{};
    localtime_r(&t, &local);
    if (offset) *offset = local.tm_gmtoff;
    const int64_t reading = seconds + local.tm_gmtoff;
    return reading / 86400 - (reading % 86400 < 0 ? 1 : 0);
}

// Over many zones and instants, near the changes of offset and far from them: the local midnight is
// an instant of the same local date, not after the instant, and the date before it is an earlier one;
// the clock reads 00:00 there unless it jumped there; every instant of the date has the same
// midnight, itself included; and the next date's midnight comes after it, and after the instant unless the
// clock moved back across it.
TEST(ComputeLocalMidnight, IsTheFirstInstantOfTheLocalDateOfEveryInstant) {
    std::mt19937 random(1991);
    std::vector<std::string> zones(std::begin(kZones), std::end(kZones));
    for (const char* zone : {kZoneZeroHourSkippedAndRepeated, kZoneBackAcrossMidnight, kZoneOnAcrossMidnight,
                             kZoneNegativeSummerOnAcrossMidnight})
        zones.emplace_back(zone);
    for (int i = 0; i < 40; ++i) zones.push_back(RandomMidnightZone(random));
    const int64_t from = 662688000;  // 1991-01-01 00:00 UTC
    const int64_t to = from + 2 * 365 * 86400;
    for (const std::string& zone : zones) {
        SCOPED_TRACE(zone);
        ScopedTimeZone tz(zone.c_str());
        // Instants around every change of offset, and some anywhere.
        std::vector<int64_t> instants;
        int64_t offsetBefore = 0;
        int changes = 0;
        LibraryLocalDay(from, &offsetBefore);
        for (int64_t half = from; half < to; half += 43200) {  // every half day
            int64_t offset = 0;
            LibraryLocalDay(half, &offset);
            if (offset != offsetBefore) {
                ++changes;
                for (int64_t s = half - 40 * 3600; s < half + 30 * 3600; s += 1031 + random() % 59)
                    instants.push_back(s * kSecond + random() % kSecond);
            }
            offsetBefore = offset;
        }
        if (zone.find(',') != std::string::npos) {
            ASSERT_GE(changes, 3);  // the rules were read
        }
        for (int i = 0; i < 200; ++i)
            instants.push_back((from + static_cast<int64_t>(random() % (to - from))) * kSecond +
                               random() % kSecond);
        std::map<int64_t, int64_t> midnightOfDay;
        for (const int64_t count : instants) {
            SCOPED_TRACE(count);
            const int64_t seconds = count / kSecond;
            const int64_t midnight = ComputeLocalMidnight(count);
            ASSERT_EQ(midnight % kSecond, 0);
            const int64_t day = LibraryLocalDay(seconds);
            int64_t offsetAtMidnight = 0, offsetBeforeMidnight = 0;
            EXPECT_LE(midnight, count);
            EXPECT_EQ(LibraryLocalDay(midnight / kSecond, &offsetAtMidnight), day);
            EXPECT_LT(LibraryLocalDay(midnight / kSecond - 1, &offsetBeforeMidnight), day);
            const bool readsZeroHour = (midnight / kSecond + offsetAtMidnight) % 86400 == 0;
            EXPECT_TRUE(readsZeroHour || offsetAtMidnight != offsetBeforeMidnight);  // or it jumped there
            EXPECT_EQ(ComputeLocalMidnight(midnight), midnight);
            const auto [known, added] = midnightOfDay.emplace(day, midnight);
            EXPECT_EQ(known->second, midnight);  // as for every instant of that date before
            // An instant of the next date: from where the instant's offset would read it, on by
            // minutes until the clock reads it.
            int64_t offsetNow = 0;
            LibraryLocalDay(seconds, &offsetNow);
            int64_t next = (day + 1) * 86400 - offsetNow;
            next -= (next % 60 + 60) % 60;
            while (LibraryLocalDay(next) <= day) next += 60;
            if (LibraryLocalDay(next) == day + 1) {
                const int64_t nextMidnight = ComputeLocalMidnight(next * kSecond);
                EXPECT_GT(nextMidnight, midnight);
                int64_t offsetThen = 0;
                LibraryLocalDay(nextMidnight / kSecond, &offsetThen);
                EXPECT_TRUE(count < nextMidnight || offsetNow < offsetThen);  // or the clock moved back
            }
            if (::testing::Test::HasFailure()) return;
        }
    }
}

TEST(HourTables, AgreeWithTheLibrary) {
    for (const char* zone : kZones) {
        SCOPED_TRACE(zone);
        ScopedTimeZone tz(zone);
        for (int64_t s = 1609372800; s < 1641081600; s += 86400 * 3 + 3607) {
            const time_t t = s;
            std::tm local{}, utc{};
            localtime_r(&t, &local);
            gmtime_r(&t, &utc);
            MTimeParts parts = MTimeParts::FromTm(local);
            parts.tm_isdst = -1;
            std::tm copy = parts.ToTm();
            SCOPED_TRACE(s);
            EXPECT_EQ(LocalHourTable::ToSeconds(parts), mktime(&copy));
            EXPECT_EQ(LocalHourTable::ToSeconds(parts), LocalHourTable::ToSeconds(parts));  // cached
            EXPECT_EQ(UtcHourTable::ToSeconds(MTimeParts::FromTm(utc)), s);
            if (::testing::Test::HasFailure()) return;
        }
    }
}

// Every local time of the days on which the offset changes converts as the library converts it:
// the hours the clock skips or repeats by a whole hour, and those of a half-hour change, in which
// half of the hour 02:00 is skipped (02:30 to 02:59 are times of the new offset) or repeated.
TEST(HourTables, AgreeWithTheLibraryOnTheDaysTheOffsetChanges) {
    const struct {
        const char* zone;
        int year, month, day;
    } cases[] = {
        {kZoneNewYork, 2021, 3, 14},        {kZoneNewYork, 2021, 11, 7},  {kZoneBerlin, 2021, 3, 28},
        {kZoneBerlin, 2021, 10, 31},        {kZoneLordHowe, 2021, 10, 3}, {kZoneLordHowe, 2021, 4, 4},
        {kZoneMidnightChange, 2021, 3, 14},
    };
    for (const auto& c : cases) {
        ScopedTimeZone tz(c.zone);
        for (int minute = 0; minute < 24 * 60; minute += 5) {
            MTimeParts t = MTimeParts::Cleared();
            t.tm_year = c.year - 1900;
            t.tm_mon = c.month - 1;
            t.tm_mday = c.day;
            t.tm_hour = minute / 60;
            t.tm_min = minute % 60;
            t.tm_sec = 7;
            std::tm copy = t.ToTm();
            SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.month) + "/" + std::to_string(c.day) +
                         " " + std::to_string(t.tm_hour) + ":" + std::to_string(t.tm_min));
            EXPECT_EQ(LocalHourTable::ToSeconds(t), mktime(&copy));
            if (::testing::Test::HasFailure()) return;
        }
    }
}

TEST(HourTables, FieldsOutsideTheTableStillConvert) {
    ScopedTimeZone tz(kZoneNewYork);
    MTimeParts t = MTimeParts::Cleared();
    t.tm_year = 200;  // 2100-01-01 00:00:00
    t.tm_mday = 1;
    EXPECT_EQ(UtcHourTable::ToSeconds(t), 4102444800);
    EXPECT_EQ(LocalHourTable::ToSeconds(t), 4102444800 + 5 * 3600);
    t.tm_year = 121;
    t.tm_hour = 25;  // the next day at 01:00
    t.tm_min = 61;
    EXPECT_EQ(UtcHourTable::ToSeconds(t), 1609459200 + 25 * 3600 + 61 * 60);
    t.tm_year = -1;
    EXPECT_EQ(UtcHourTable::ToSeconds(t), -1);
    EXPECT_EQ(LocalHourTable::ToSeconds(t), -1);
}

TEST(DescribeTimeZone, NamesTheSettingAndTheHoursWestOfUtc) {
    const struct {
        const char* zone;
        const char* text;
    } cases[] = {
        {kZoneUtc, "Environment variable TZ set to 'UTC0', offset 0"},
        {kZoneNewYork, "Environment variable TZ set to 'EST5EDT,M3.2.0,M11.1.0', offset 5"},
        {kZoneBerlin, "Environment variable TZ set to 'CET-1CEST,M3.5.0,M10.5.0/3', offset -1"},
        {kZoneIndia, "Environment variable TZ set to 'IST-5:30', offset -5"},
    };
    for (const auto& c : cases) {
        ScopedTimeZone tz(c.zone);
        EXPECT_EQ(DescribeTimeZone(), c.text);
    }
    ScopedTimeZone unset(nullptr);
    EXPECT_EQ(DescribeTimeZone().rfind("Environment variable TZ set to '', offset ", 0), 0u);
}

}  // namespace
