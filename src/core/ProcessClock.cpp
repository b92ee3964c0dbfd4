/*
 * Answers time queries from one stored instant and the local time of day and midnight derived from
 * it. ReadCurrentTime takes a reading, passes it through UpdateProcessClock and stores it with
 * UpdateClockCache, which also freezes the clock; the Now functions can unfreeze it first. The
 * event clock keeps a separate reading that the freeze does not affect. The zone offset found for
 * one UTC hour is reused within that hour, so a zone change has to go through ReloadTimeZone.
 */
#include "core/ProcessClock.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "core/BufferTime.h"
#include "core/CalendarConversion.h"
#include "core/FloorDivision.h"
#include "core/HourTable.h"
#include "core/MGlobalTime.h"
#include "core/TimeUnits.h"

namespace {

constexpr bool kFreezeAfterReading = true;
constexpr int64_t kInitialLimit = int64_t{4102290000} * kNanosecondsPerSecond;  // 2099-12-30 05:00 UTC
// Readings this close to the 64-bit limits have no local time of day.
constexpr int64_t kCalendarLimit = INT64_MAX - 2 * kNanosecondsPerDay;

struct ProcessClock {
    bool frozen = false;
    bool zeroTimeShownBlank = false;
    int64_t currentTime = 0;
    int64_t localTimeOfDay = 0;
    int64_t localMidnight = 0;
    // The UTC hour whose offset is known to stay the same throughout, and the instant at which
    // the wall clock showed 00:00 with that offset.
    bool hourCached = false;
    int64_t cachedHour = 0;
    int64_t wallMidnight = 0;
    int64_t eventClockTime = 0;
};
ProcessClock state;

int64_t maxDateTimeCount = kInitialLimit;
int64_t maxDateCount = kInitialLimit;
void (*limitsRebuild)() = nullptr;

}  // namespace

int64_t ReadSystemClock() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Dropping the last tick digit leaves whole microseconds: 1,234,567 ns is 12,345 ticks, then
    // 1,234 microseconds, and comes back as 1,234,000 ns.
    const int64_t ticks = static_cast<int64_t>(now.tv_sec) * 10000000 + now.tv_nsec / 100;  // 100 ns
    return ticks / 10 * 1000;
}

int64_t ReadCurrentTime() {
    if (state.frozen) return state.currentTime;
    int64_t t = ReadSystemClock();
    UpdateProcessClock(t);
    UpdateClockCache(t);
    return state.currentTime;
}

void ResetCurrentTimeCache() {
    state.frozen = false;
}

void UpdateClockCache(int64_t t) {
    state.frozen = kFreezeAfterReading;
    state.currentTime = t;
    // Here the instant itself serves as midnight with a time of day of 0, which avoids calendar
    // arithmetic that could overflow.
    if (t > kCalendarLimit || t < -kCalendarLimit) {
        state.hourCached = false;
        state.localTimeOfDay = 0;
        state.localMidnight = t;
        return;
    }
    // Rounding down, not toward zero, matters before 1970: -1 ns belongs to hour -1, not hour 0.
    const int64_t hour = FloorDiv(t, kNanosecondsPerHour);
    if (state.hourCached && hour == state.cachedHour) {
        const int64_t timeOfDay = t - state.wallMidnight;
        if (timeOfDay >= 0 && timeOfDay < kNanosecondsPerDay) {  // still the same local day
            // localMidnight needs no update: the day is unchanged since the cache was filled, and
            // the branch above that overwrites midnight also drops the cache.
            state.localTimeOfDay = timeOfDay;
            return;
        }
    }
    const int64_t offset = ComputeLocalOffset(t) * kNanosecondsPerSecond;
    const int64_t sinceUtcMidnight = t - FloorDiv(t, kNanosecondsPerDay) * kNanosecondsPerDay;
    // The offset can push the sum out of the day on either side, and % keeps a negative sign,
    // hence the added day. 23:00 UTC at +2 h is 25 h, so 01:00; 01:00 UTC at -5 h is -4 h, so
    // 20:00.
    const int64_t timeOfDay =
        ((sinceUtcMidnight + offset) % kNanosecondsPerDay + kNanosecondsPerDay) % kNanosecondsPerDay;
    state.localTimeOfDay = timeOfDay;
    // This can differ from localMidnight on a day when the offset changes. At 12:00 after a
    // one-hour jump forward, only 11 hours have passed since the real midnight, but wallMidnight
    // lies 12 hours back, which is what the shortcut above needs.
    state.wallMidnight = t - timeOfDay;
    state.localMidnight = ComputeLocalMidnight(t);
    // Within this UTC hour later readings reuse the offset, unless it changes inside the hour.
    const int64_t hourStart = hour * kNanosecondsPerHour;
    state.cachedHour = hour;
    // Both ends of the hour must have the offset just used. If the zone changes at half past, they
    // differ, and the next reading computes everything again.
    state.hourCached =
        ComputeLocalOffset(hourStart) * kNanosecondsPerSecond == offset &&
        ComputeLocalOffset(hourStart + kNanosecondsPerHour - 1) * kNanosecondsPerSecond == offset;
}

int64_t GetLocalTimeOfDay() {
    return state.localTimeOfDay;
}
int64_t GetLocalMidnight() {
    return state.localMidnight;
}

void RefreshEventClock() {
    int64_t t = ReadSystemClock();
    UpdateProcessClock(t);
    state.eventClockTime = t;
}

int64_t GetEventClockTime() {
    return state.eventClockTime;
}

bool IsZeroTimeShownBlank() {
    return state.zeroTimeShownBlank;
}
void SetZeroTimeShownBlank(bool on) {
    state.zeroTimeShownBlank = on;
}

int64_t GetMaxDateTimeCount() {
    return maxDateTimeCount;
}
int64_t GetMaxDateCount() {
    return maxDateCount;
}

void FillTimeLimits() {
    SetTimeLimits(int64_t{2145952800} * kNanosecondsPerSecond, int64_t{2145934800} * kNanosecondsPerSecond);
}

void SetTimeLimits(int64_t maxDateTime, int64_t maxDate) {
    maxDateTimeCount = maxDateTime;
    maxDateCount = maxDate;
    // Runs after both limits are stored, so the rebuild function sees the new pair.
    if (limitsRebuild) limitsRebuild();
}

void SetTimeLimitsRebuild(void (*rebuild)()) {
    limitsRebuild = rebuild;
}

void SleepFor(int64_t count) {
    const int64_t milliseconds = CountToUnits(count, TIME_UNIT_MILLISECOND);
    if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void ReloadTimeZone() {
    tzset();
    // The caches are emptied after tzset and before the recomputation below, which could otherwise
    // pick up offsets of the former zone.
    BufferTime<FunctionLocalTime>::Instance().Clear();
    LocalHourTable::Clear();
    UtcHourTable::Clear();
    state.hourCached = false;
    // UpdateClockCache freezes the clock as a side effect; restoring the flag lets an unfrozen
    // clock still take a fresh reading at the next query.
    const bool frozen = state.frozen;
    UpdateClockCache(state.currentTime);
    state.frozen = frozen;
}

int64_t MGlobalDateTimeClock::Now(bool refresh) {
    if (refresh) ResetCurrentTimeCache();
    return ReadCurrentTime();
}

int64_t MGlobalTimeClock::Now(bool refresh) {
    if (refresh) ResetCurrentTimeCache();
    // Has to come first, because GetLocalTimeOfDay only returns what the last update stored.
    ReadCurrentTime();
    return GetLocalTimeOfDay();
}

int64_t MGlobalDateClock::Now(bool refresh) {
    if (refresh) ResetCurrentTimeCache();
    ReadCurrentTime();
    return GetLocalMidnight();
}

int64_t MGlobalEventClock::Now(bool refresh) {
    // Without a refresh the last stored reading is returned, which is 0 before the first one.
    if (refresh) RefreshEventClock();
    return GetEventClockTime();
}
