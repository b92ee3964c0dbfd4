/*
 * Turns calendar fields into seconds by finding the start of their hour and adding the minutes and
 * seconds. ToSeconds looks in the table first; on a miss HourStart refreshes the one-hour memo
 * through the conversion function, and the memo is copied into the slot. Fields outside the
 * table's ranges use the memo alone, and InHour makes the final result on both paths.
 */
#include "core/HourTable.h"

#include <ctime>

int64_t FunctionLocalHour::Convert(const MTimeParts& t) {
    std::tm copy = t.ToTm();
    return mktime(&copy);
}

int64_t FunctionUTCHour::Convert(const MTimeParts& t) {
    std::tm copy = t.ToTm();
    return timegm(&copy);
}

template <class Function>
HourTable<Function>& HourTable<Function>::Instance() {
    static HourTable instance;
    return instance;
}

template <class Function>
void HourTable<Function>::Clear() {
    HourTable& table = Instance();
    table.slots_.fill(Slot{});
    table.memo_ = Slot{};
}

template <class Function>
bool HourTable<Function>::Matches(const Slot& s, const MTimeParts& t) {
    // filled keeps an unused slot from matching fields that are all 0, as its own are.
    return s.filled && s.hour == t.tm_hour && s.mday == t.tm_mday && s.mon == t.tm_mon &&
           s.year == t.tm_year && s.isdst == t.tm_isdst;
}

template <class Function>
int64_t HourTable<Function>::HourStart(const MTimeParts& t) {
    if (!Matches(memo_, t)) {
        MTimeParts hour = t;
        hour.tm_min = 0;
        hour.tm_sec = 0;
        memo_ = Slot{t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_isdst, true, Function::Convert(hour)};
        // The hour's last minute tells whether its minutes follow its start.
        hour.tm_min = 59;
        memo_.whole = memo_.seconds == -1 || Function::Convert(hour) == memo_.seconds + 59 * 60;
    }
    return memo_.seconds;
}

template <class Function>
int64_t HourTable<Function>::InHour(const Slot& slot, const MTimeParts& t) {
    if (slot.seconds == -1) return -1;
    if (!slot.whole) return Function::Convert(t);
    return slot.seconds + int64_t{t.tm_min} * 60 + t.tm_sec;
}

template <class Function>
int64_t HourTable<Function>::ToSeconds(const MTimeParts& t) {
    HourTable& table = Instance();
    if (t.tm_year >= 0 && t.tm_year < 200 && t.tm_mon >= 0 && t.tm_mon < 12 && t.tm_mday >= 0 &&
        t.tm_mday < 32 && t.tm_hour >= 0 && t.tm_hour < 24) {
        // Neighbouring hours take neighbouring slots: 5 o'clock on 1 January 2024 (124, 0, 1, 5)
        // gives 1,142,813, slot 29. Hours 4,096 apart in this count share a slot, and the one
        // asked for last replaces the other.
        const int index = (((t.tm_year * 12 + t.tm_mon) * 32 + t.tm_mday) * 24 + t.tm_hour) % kSlots;
        Slot& slot = table.slots_[index];
        if (!Matches(slot, t)) {
            table.HourStart(t);
            slot = table.memo_;
        }
        return InHour(slot, t);
    }
    if (t.tm_year < 0) return -1;
    table.HourStart(t);
    return InHour(table.memo_, t);
}

template class HourTable<FunctionLocalHour>;
template class HourTable<FunctionUTCHour>;
