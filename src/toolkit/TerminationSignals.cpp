#include "toolkit/TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include "core/MError.h"

namespace {

constexpr std::array kTerminationSignals = {SIGTERM, SIGHUP, SIGINT};

// The pipe's end the handler writes to; -1 while no object is installed.
volatile std::sig_atomic_t signalPipe = -1;
std::array<struct sigaction, kTerminationSignals.size()> formerActions{};

extern "C" void WriteSignalToPipe(int signal) {
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe drops the byte: one waiting is enough to close.
    if (signalPipe >= 0) (void)!::write(signalPipe, &number, 1);
    errno = saved;
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        case SIGINT:
            return "SIGINT";
        default:
            return "a signal";
    }
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void(const std::string&)> onSignal)
    : onSignal_(std::move(onSignal)) {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        MLOG(LOG_ERROR, "SIGTERM, SIGHUP and SIGINT keep their default (no pipe for them: %s)",
             std::strerror(errno));
        pipe_[0] = pipe_[1] = -1;
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { ReadSignals(); });
    signalPipe = pipe_[1];
    struct sigaction action {};
    action.sa_handler = WriteSignalToPipe;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < kTerminationSignals.size(); ++i) {
        ::sigaction(kTerminationSignals[i], nullptr, &formerActions[i]);
        // One that the program was started with ignored stays so: SIGHUP under nohup, SIGINT in a
        // job that a shell started in the background.
        if (formerActions[i].sa_handler != SIG_IGN) ::sigaction(kTerminationSignals[i], &action, nullptr);
    }
}

TerminationSignals::~TerminationSignals() {
    if (!notifier_) return;
    for (std::size_t i = 0; i < kTerminationSignals.size(); ++i)
        ::sigaction(kTerminationSignals[i], &formerActions[i], nullptr);
    signalPipe = -1;
    notifier_.reset();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void TerminationSignals::ReadSignals() {
    std::array<unsigned char, 16> numbers{};
    const ssize_t count = ::read(pipe_[0], numbers.data(), numbers.size());
    // The receiver may end what owns this object: nothing of it is used after the calls.
    const std::function<void(const std::string&)> onSignal = onSignal_;
    for (ssize_t i = 0; i < count; ++i) onSignal(SignalName(numbers[std::size_t(i)]));
}
