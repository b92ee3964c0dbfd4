/*
 * Tracks one pending export time, next_, and the day it was worked out for, date_. ScheduleNext
 * comes first, then IsExportDue is asked, and Advance follows each export. The set is held by
 * pointer, so Advance sees its contents as they are then.
 */
#include "grid/CSVExportManager.h"

#include <algorithm>

#include "core/CalendarConversion.h"
#include "core/DateTimeText.h"
#include "core/ProcessClock.h"

CSVExportManager::CSVExportManager() : clock_(&CSVExportManager::Now) {}

std::string CSVExportManager::Now() {
    ResetCurrentTimeCache();
    return FormatTmCompactDateTime(BreakDownLocalTime(ReadCurrentTime()));
}

std::string CSVExportManager::FirstLater(const std::string& time) const {
    if (!schedule_) return {};
    // Strictly later, so a time just used is not found again.
    const auto later = schedule_->upper_bound(time);
    return later == schedule_->end() ? std::string() : *later;
}

void CSVExportManager::ScheduleNext(const std::set<std::string>& schedule) {
    schedule_ = &schedule;
    const std::string now = clock_();
    // Eight characters of date, then six of time.
    date_ = now.substr(0, 8);
    next_ = FirstLater(now.substr(8, 6));
}

bool CSVExportManager::IsExportDue() const {
    return !next_.empty() && next_ <= clock_().substr(8, 6);
}

void CSVExportManager::Advance() {
    const std::string used = next_;
    next_.clear();
    const std::string now = clock_();
    if (now.substr(0, 8) != date_) {
        if (schedule_) ScheduleNext(*schedule_);
        return;
    }
    // The times that passed before this export (the computer asleep) are done with by it.
    next_ = FirstLater(std::max(used, now.substr(8, 6)));
}

namespace {

int Seconds(const std::string& time) {
    return std::stoi(time.substr(0, 2)) * 3600 + std::stoi(time.substr(2, 2)) * 60 +
           std::stoi(time.substr(4, 2));
}

std::string TimeText(int seconds) {
    const auto two = [](int value) { return std::string{char('0' + value / 10), char('0' + value % 10)}; };
    return two(seconds / 3600) + two(seconds / 60 % 60) + two(seconds % 60);
}

}  // namespace

std::vector<std::string> CSVExportManager::Series(const std::string& start, const std::string& end,
                                                  int stepSeconds, bool startIncluded, bool endIncluded) {
    std::vector<std::string> times;
    if (startIncluded) times.push_back(start);
    const int last = Seconds(end);
    // A step of zero or less would never reach the end. From 080000 to 090000 by 1800 seconds, the
    // loop adds only 083000.
    if (stepSeconds > 0)
        for (int t = Seconds(start) + stepSeconds; t < last && t < 24 * 3600; t += stepSeconds)
            times.push_back(TimeText(t));
    if (endIncluded) times.push_back(end);
    return times;
}
