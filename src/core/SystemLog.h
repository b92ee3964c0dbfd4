#pragma once
// The lines the program gives the system's log (syslog(3) under the ident "korvane", the user's
// facility; the journal takes them), so that a firm's IT can collect them from its desks. Sending
// never holds the caller (the GUI): Send only queues the line, and a thread of this object's own
// hands the lines on, in order, for syslog over its datagram socket blocks while the system log
// does not read. At most kMaxWaiting lines wait; a line past them is dropped, and once the queue
// has run empty the count of lines dropped is sent, at the warning's severity.
//
// Owned by its user; Send from any thread. Destroying it hands on what waits, for as long as the
// lines go on: a system log that takes none for kEndWait is left behind with the thread, which ends
// by itself, so that the program's end is not held either. The sink is called on that thread alone.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class SystemLog {
public:
    // The most lines that wait to be handed on.
    static constexpr std::size_t kMaxWaiting = 1000;
    // The longest the destructor waits for the system log to take a line.
    static constexpr std::chrono::seconds kEndWait{1};
    // Takes a line with its severity (0-7, as the log call's levels and syslog's severities).
    using Sink = std::function<void(int severity, const std::string& line)>;

    // With the sink the lines go to; without one, the default sink (SetDefaultSink).
    explicit SystemLog(Sink sink = {});
    ~SystemLog();
    SystemLog(const SystemLog&) = delete;
    SystemLog& operator=(const SystemLog&) = delete;

    // Queues the line; it is dropped when kMaxWaiting lines wait.
    void Send(int severity, std::string line);

    // The sink of a system log made without one; empty: syslog(3). Process-wide, set before any
    // system log is made (the tests' main keeps the machine's system log out of every test).
    static void SetDefaultSink(Sink sink);

    // What the sink gets at the warning's severity once count lines were dropped.
    static std::string DroppedText(std::size_t count);

private:
    struct Queue;
    std::shared_ptr<Queue> queue_;
};
