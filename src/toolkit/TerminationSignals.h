#pragma once
// SIGTERM, SIGHUP and SIGINT (the desktop session's logout, a shutdown, a terminal that closes,
// Ctrl+C typed in it) handed to the event loop, so that the program ends as a close does rather
// than at the signal's default. The handler only writes the signal's number into a pipe of the
// process's own (the self-pipe: a handler may do little more), and a socket notifier on the pipe's
// other end calls onSignal on the GUI thread with the signal's name, at the next pass of whichever
// event loop runs. Every signal is handed on, a second one during the close too (a session's logout
// sends SIGTERM, then SIGHUP): the receiver decides. A signal that the program was started with
// ignored stays ignored (nohup, a shell's background job). One object at a time; the signals are
// handled as before once it is gone.
#include <QSocketNotifier>
#include <functional>
#include <memory>
#include <string>

class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void(const std::string& name)> onSignal);
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Whether the handlers are in place (a pipe could be made).
    bool IsInstalled() const { return notifier_ != nullptr; }

private:
    void ReadSignals();

    std::function<void(const std::string&)> onSignal_;
    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
};
