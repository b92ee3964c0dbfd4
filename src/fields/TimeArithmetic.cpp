/*
 * Moves broken-down times by months and by durations, one field at a time, in 64-bit sums that are
 * cut to 32 bits when they are stored. AddDurationToTm carries the clock fields upwards into days,
 * walks the days into months and years, then hands the duration's months to AddMonthsToTm and adds
 * its years last. GetDaysInMonth supplies the month lengths for both.
 */
#include "fields/TimeArithmetic.h"

#include <algorithm>

#include "core/FloorDivision.h"
#include "core/ProcessClock.h"

namespace {

constexpr int64_t kDaysIn400Years = 146097;

// Holds a value past the 32-bit range at its limit, where a bare cast would wrap round.
int32_t ClampedField(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

int32_t GetDaysInMonth(int32_t year, int32_t month) {
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    if (month != 2) return kDays[month - 1];
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return leap ? 29 : 28;
}

void AddMonthsToTm(MTimeParts& t, int32_t months) {
    const int64_t total = int64_t{months} + t.tm_mon;
    int64_t year = t.tm_year + total / 12;
    int64_t month = total % 12;
    // Division rounds towards zero: January (0) minus 1 month gives total -1, year offset 0 and
    // remainder -1, corrected to December of the year before.
    if (month < 0) {
        month += 12;
        year -= 1;
    }
    t.tm_mon = static_cast<int32_t>(month);
    t.tm_year = ClampedField(year);
    t.tm_mday = std::min(t.tm_mday, GetDaysInMonth(ClampedField(year + 1900), t.tm_mon + 1));
}

MTimeParts AddDurationToTm(const MTimeParts& b, const MTimeDuration& duration) {
    const MTimeParts& parts = duration.GetParts();
    MTimeParts r = MTimeParts::Cleared();
    int64_t carry = 0;
    for (int i = TIME_UNIT_NANOSECOND; i <= TIME_UNIT_HOUR; ++i) {
        const MTimeUnit& unit = TimeUnitTable[i];
        const int64_t x = int64_t{b.*unit.pointField} + parts.*unit.durationField + carry;
        // Rounding down keeps the field in range for negative sums: -1 with a modulus of 60 gives
        // carry -1 and field 59.
        carry = FloorDiv(x, unit.modulus);
        r.*unit.pointField = static_cast<int32_t>(x - carry * unit.modulus);
    }
    int64_t day = carry + b.tm_mday + parts.tm_yday;
    int64_t month = b.tm_mon;
    int64_t year = b.tm_year;
    // Whole 400-year cycles first (each has the same days), then month by month.
    if (day > kDaysIn400Years) {
        // The day less one keeps the rest at 1 or above: day 146098 becomes day 1 one cycle on,
        // and 146097 stays.
        const int64_t cycles = (day - 1) / kDaysIn400Years;
        day -= cycles * kDaysIn400Years;
        year += cycles * 400;
    }
    for (;;) {
        const int64_t days = GetDaysInMonth(ClampedField(year + 1900), static_cast<int32_t>(month + 1));
        // Stopping at 0 days keeps an invalid month from looping forever.
        if (days == 0 || days >= day) break;
        day -= days;
        if (++month > 11) {
            month = 0;
            ++year;
        }
    }
    r.tm_mday = ClampedField(day);
    r.tm_mon = static_cast<int32_t>(month);
    r.tm_year = ClampedField(year);
    // Negative months go back just as positive ones go forward.
    if (parts.tm_mon != 0) AddMonthsToTm(r, parts.tm_mon);
    r.tm_year = ClampedField(int64_t{r.tm_year} + parts.tm_year);
    // The year may have changed: 29 February 2024 plus one year becomes 28 February 2025.
    const int32_t last = GetDaysInMonth(ClampedField(int64_t{r.tm_year} + 1900), r.tm_mon + 1);
    if (last > 0 && r.tm_mday > last) r.tm_mday = last;
    // Minus one leaves the library to find out whether daylight saving applies at the new time.
    r.tm_isdst = -1;
    return r;
}

void SleepFor(const MTimeDuration& duration) {
    if (duration.GetCount() != 0) SleepFor(duration.GetCount());
}
