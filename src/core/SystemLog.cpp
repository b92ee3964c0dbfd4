#include "core/SystemLog.h"

#include <syslog.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace {

constexpr int kWarningSeverity = 4;

// The system's own log, opened by the first line: the ident "korvane" and the process id, the
// user's facility.
void SendToSyslog(int severity, const std::string& line) {
    static const bool opened = [] {
        ::openlog("korvane", LOG_PID | LOG_NDELAY, LOG_USER);
        return true;
    }();
    (void)opened;
    ::syslog(LOG_USER | (severity & LOG_PRIMASK), "%s", line.c_str());
}

SystemLog::Sink& DefaultSink() {
    static SystemLog::Sink sink;
    return sink;
}

}  // namespace

// Shared by the object and its thread, so that a thread left to end by itself finds it.
struct SystemLog::Queue {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::pair<int, std::string>> lines;
    std::size_t dropped = 0;
    bool ending = false;
    bool ended = false;
    // The lines the sink has taken, for the destructor's look at progress.
    std::size_t handed = 0;
    Sink sink;

    void Handed() {
        ++handed;
        if (ending) changed.notify_all();
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return !lines.empty() || dropped > 0 || ending; });
            if (!lines.empty()) {
                std::pair<int, std::string> line = std::move(lines.front());
                lines.pop_front();
                lock.unlock();
                sink(line.first, line.second);
                lock.lock();
                Handed();
            } else if (dropped > 0) {
                const std::size_t count = std::exchange(dropped, 0);
                lock.unlock();
                sink(kWarningSeverity, DroppedText(count));
                lock.lock();
                Handed();
            } else {
                ended = true;
                changed.notify_all();
                return;
            }
        }
    }
};

SystemLog::SystemLog(Sink sink) : queue_(std::make_shared<Queue>()) {
    queue_->sink = sink ? std::move(sink) : DefaultSink() ? DefaultSink() : Sink(SendToSyslog);
    std::thread([queue = queue_] { queue->Run(); }).detach();
}

SystemLog::~SystemLog() {
    std::unique_lock lock(queue_->mutex);
    queue_->ending = true;
    queue_->changed.notify_all();
    // As long as the lines go on; a sink that takes none for kEndWait is left behind.
    for (;;) {
        const std::size_t handed = queue_->handed;
        if (!queue_->changed.wait_for(lock, kEndWait,
                                      [this, handed] { return queue_->ended || queue_->handed != handed; }) ||
            queue_->ended)
            return;
    }
}

void SystemLog::Send(int severity, std::string line) {
    {
        const std::lock_guard lock(queue_->mutex);
        if (queue_->ending) return;
        if (queue_->lines.size() >= kMaxWaiting) {
            ++queue_->dropped;
            return;
        }
        queue_->lines.emplace_back(severity, std::move(line));
    }
    queue_->changed.notify_all();
}

void SystemLog::SetDefaultSink(Sink sink) {
    DefaultSink() = std::move(sink);
}

std::string SystemLog::DroppedText(std::size_t count) {
    return "[WARNING]" + std::to_string(count) +
           " lines of the log were not sent to the system log, which did not take them in time";
}
