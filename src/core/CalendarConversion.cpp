#include "core/CalendarConversion.h"

#include <algorithm>
#include <cstdlib>

#include "core/BufferTime.h"
#include "core/HourTable.h"
#include "core/MDigitText.h"
#include "core/SaturatingArithmetic.h"
#include "core/TimeUnits.h"

static_assert(sizeof(time_t) == 8, "times are converted with a 64-bit time_t");

bool LocalTimeOrFallback(int64_t seconds, std::tm& out) {
    const time_t t = seconds;
    if (localtime_r(&t, &out)) return true;
    if (seconds >= timezone) return false;
    const time_t next = seconds + 86400;
    if (!localtime_r(&next, &out)) return false;
    out.tm_year = 69;
    out.tm_mon = 11;
    out.tm_mday = 31;
    out.tm_wday = 3;
    out.tm_yday = 364;
    return true;
}

MTimeParts BreakDownLocalTime(int64_t count) {
    const MTimeParts* fields =
        BufferTime<FunctionLocalTime>::Instance().Convert(count / kNanosecondsPerSecond);
    if (!fields) return MTimeParts::Epoch();
    MTimeParts t = *fields;
    const int64_t r = count % kNanosecondsPerSecond;
    t.tm_nsec = static_cast<int32_t>(r % 1000);
    t.tm_usec = static_cast<int32_t>(r / 1000 % 1000);
    t.tm_msec = static_cast<int32_t>(r / 1000000);
    return t;
}

int32_t ComputeLocalOffset(int64_t count) {
    const int64_t s = count / kNanosecondsPerSecond;
    if (s > INT32_MAX) return 0;
    BufferTime<FunctionLocalTime>& buffer = BufferTime<FunctionLocalTime>::Instance();
    return buffer.Convert(s) ? buffer.GetLastOffset() : 0;
}

int64_t ComputeLocalMidnight(int64_t count) {
    constexpr int64_t kLimit = INT64_MAX - 2 * kNanosecondsPerDay;
    if (count > kLimit || count < -kLimit) return count;
    const auto offsetAt = [](int64_t t) { return ComputeLocalOffset(t) * kNanosecondsPerSecond; };
    const int64_t offset = offsetAt(count);
    // 00:00 of the instant's local date as the clock reads it (an instant plus its offset); the day
    // begins at the first instant the clock reads it or later.
    const int64_t reading = count + offset;
    const int64_t dayStart =
        reading - (reading % kNanosecondsPerDay + kNanosecondsPerDay) % kNanosecondsPerDay;
    // Forward from a day before, when the clock read the day before, one offset at a time: each
    // reads 00:00 at dayStart minus it, unless it changes first (the change found by halving, in
    // the whole seconds at which offsets change); then the day begins at the change if the clock
    // jumped over 00:00 there, and the next offset is followed if not.
    int64_t from = dayStart - offset - kNanosecondsPerDay;
    for (int change = 0; change < 4; ++change) {
        const int64_t offsetFrom = offsetAt(from);
        const int64_t zero = dayStart - offsetFrom;
        if (offsetAt(zero) == offsetFrom) return zero;
        int64_t same = from / kNanosecondsPerSecond;   // a second of that offset
        int64_t other = zero / kNanosecondsPerSecond;  // a later one of another
        while (other - same > 1) {
            const int64_t middle = same + (other - same) / 2;
            if (offsetAt(middle * kNanosecondsPerSecond) == offsetFrom)
                same = middle;
            else
                other = middle;
        }
        from = other * kNanosecondsPerSecond;
        if (from + offsetAt(from) >= dayStart) return from;
    }
    return std::min(from, count);  // offsets changing more often than a zone's do
}

int64_t ComputeLocalDateTimeCount(const MTimeParts& t) {
    MTimeParts calendar = t;
    calendar.tm_isdst = -1;
    const int64_t seconds = LocalHourTable::ToSeconds(calendar);
    const int64_t subSeconds = int64_t{t.tm_msec} * 1000000 + int64_t{t.tm_usec} * 1000 + t.tm_nsec;
    return SaturatingAdd(seconds > 0 ? SaturatingMultiply(seconds, kNanosecondsPerSecond) : 0, subSeconds);
}

std::string DescribeTimeZone() {
    tzset();
    const char* tz = std::getenv("TZ");
    int length = 0;
    const char* hours = FormatInt(static_cast<int32_t>(timezone / 3600), length);
    std::string text = "Environment variable TZ set to '";
    text += tz ? tz : "";
    text += "', offset ";
    text.append(hours, length);
    return text;
}
