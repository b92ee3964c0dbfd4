#pragma once
// A login's initial load replayed from memory, with no test server in the process: the bytes that
// the test server sends for the load of its options, captured once, served on a loopback listener
// by a thread of its own, one connection after the other. A connection is served as the server
// serves a login: the user connection (TC) acknowledged, the load request (TF) answered with the
// captured bytes, the disconnection (TD) acknowledged and the connection closed; anything else is
// read and dropped. ReadPlain asks for the same bytes the same way and reads them as a plain
// reader does: the floor of any client of that load.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "net/BraeFrame.h"
#include "testserver/ServerMessages.h"
#include "testserver/TestServer.h"

// The CPU time of the calling thread, in seconds.
inline double ThreadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The part of it spent in the kernel (system calls, page faults), in seconds.
inline double ThreadSystemSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_stime.tv_sec) + double(usage.ru_stime.tv_usec) * 1e-6;
}

class LoadReplay {
public:
    struct PlainRead {
        double cpuSeconds = 0;  // the reader thread's, from its connect to the load's last byte
        std::size_t bytes = 0;
        std::size_t frames = 0;
    };

    // Captures the load (the options' user "part" logs in) and listens on a free loopback port.
    explicit LoadReplay(const testserver::TestServer::Options& options)
        : options_(options), load_(testserver::TestServer(options).CaptureLoad()) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        address_.sin_family = AF_INET;
        address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address_;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address_), size) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address_), &size) != 0) {
            ::close(listener_);
            listener_ = -1;
            return;
        }
        thread_ = std::thread([this] { Run(); });
    }
    ~LoadReplay() {
        if (listener_ < 0) return;
        stopping_ = true;
        const int wake = Connect();  // the accept returns
        thread_.join();
        if (wake >= 0) ::close(wake);
        ::close(listener_);
    }
    LoadReplay(const LoadReplay&) = delete;
    LoadReplay& operator=(const LoadReplay&) = delete;

    bool IsListening() const { return listener_ >= 0; }
    uint16_t GetPort() const { return ntohs(address_.sin_port); }
    const std::string& GetLoad() const { return load_; }

    // Connects, asks for the load and reads it whole into a buffer of a megabyte, counting its
    // frames, then closes.
    PlainRead ReadPlain() const {
        PlainRead read;
        const double start = ThreadCpuSeconds();
        const int fd = Connect();
        if (fd < 0) return read;
        SendAll(fd, testserver::FrameMessage("TF"));
        std::vector<char> buffer(std::size_t(1) << 20);
        std::size_t held = 0;
        while (read.bytes < load_.size()) {
            const ssize_t count = ::recv(fd, buffer.data() + held, buffer.size() - held, 0);
            if (count <= 0) break;
            read.bytes += std::size_t(count);
            held += std::size_t(count);
            const char* at = buffer.data();
            auto available = uint32_t(held);
            int32_t length = 0;
            uint32_t frameSize = 0;
            while (CutBraeFrame(at, available, length, frameSize) == BraeCut::Message) {
                ++read.frames;
                at += frameSize;
                available -= frameSize;
            }
            std::memmove(buffer.data(), at, available);
            held = available;
        }
        ::close(fd);
        read.cpuSeconds = ThreadCpuSeconds() - start;
        return read;
    }

private:
    int Connect() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address_), sizeof address_) == 0)
            return fd;
        if (fd >= 0) ::close(fd);
        return -1;
    }
    static void SendAll(int fd, const std::string& bytes) {
        for (std::size_t sent = 0; sent < bytes.size();) {
            const ssize_t count = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) return;
            sent += std::size_t(count);
        }
    }
    void Run() {
        for (;;) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (stopping_) {
                if (fd >= 0) ::close(fd);
                return;
            }
            if (fd >= 0) Serve(fd);
        }
    }
    void Serve(int fd) const {
        std::string received;
        char buffer[4096];
        for (;;) {
            const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
            if (count <= 0) break;
            received.append(buffer, std::size_t(count));
            std::string message;
            std::size_t consumed = 0;
            while (testserver::CutFrame(received, message, consumed) == testserver::FrameCut::Message) {
                received.erase(0, consumed);
                const std::string type = message.substr(0, 2);
                if (type == "TC") {
                    SendAll(fd, testserver::FrameMessage(testserver::MakeConnectionAcknowledgment(
                                    options_.token, options_.sequenceSeed, 30, false, 'P')));
                } else if (type == "TF") {
                    SendAll(fd, load_);
                } else if (type == "TD") {
                    SendAll(fd, testserver::FrameMessage(testserver::MakeDisconnection()));
                    ::close(fd);
                    return;
                }
            }
        }
        ::close(fd);
    }

    testserver::TestServer::Options options_;
    std::string load_;
    int listener_ = -1;
    sockaddr_in address_{};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};
