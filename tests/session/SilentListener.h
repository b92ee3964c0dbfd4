#pragma once
// A socket that listens on a loopback port and does not accept: connections open, and nothing
// they send is read or answered, until a test accepts the first of them to read what it sent, and
// perhaps to answer it. Every wait lasts until the test's time for waits is out (TestWaits.h).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "support/TestWaits.h"

class SilentListener {
public:
    // Port 0: a free port chosen by the system.
    explicit SilentListener(uint16_t port = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        listening_ =
            ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd_, 4) == 0;
        socklen_t size = sizeof address;
        if (listening_ && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port_ = ntohs(address.sin_port);
    }
    ~SilentListener() {
        if (answered_ >= 0) ::close(answered_);
        ::close(fd_);
    }
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    bool IsListening() const { return listening_; }
    uint16_t GetPort() const { return port_; }
    // The first count bytes the first connection sent, once it is accepted at last: fewer when it
    // closed first or the test's time for waits ran out.
    std::string AcceptAndRead(std::size_t count) {
        const int connection = Accept();
        if (connection < 0) return {};
        std::string bytes;
        Read(connection, bytes, count);
        ::close(connection);
        return bytes;
    }
    // Accepts the first connection, reads the first count bytes it sent and answers with bytes as
    // they are; the connection stays open, nothing more read, until the client closes it or the
    // listener goes.
    std::string AcceptAndAnswer(std::size_t count, const std::string& answer) {
        answered_ = Accept();
        if (answered_ < 0) return {};
        std::string bytes;
        Read(answered_, bytes, count);
        (void)!::send(answered_, answer.data(), answer.size(), MSG_NOSIGNAL);
        return bytes;
    }
    // Whether the client closed the connection AcceptAndAnswer answered, before the test's time
    // for waits ran out.
    bool WaitForClientClose() {
        std::string bytes;
        return answered_ >= 0 && Read(answered_, bytes, std::string::npos);
    }

private:
    int Accept() {
        pollfd listening{fd_, POLLIN, 0};
        if (::poll(&listening, 1, int(TestWaitsLeft().count())) <= 0) return -1;
        return ::accept(fd_, nullptr, nullptr);
    }
    // Reads until count bytes came; whether the client closed first. The test's time for waits
    // bounds it.
    static bool Read(int connection, std::string& bytes, std::size_t count) {
        pollfd readable{connection, POLLIN, 0};
        char buffer[4096];
        while (bytes.size() < count && ::poll(&readable, 1, int(TestWaitsLeft().count())) > 0) {
            const ssize_t got = ::recv(connection, buffer, std::min(sizeof buffer, count - bytes.size()), 0);
            if (got <= 0) return true;
            bytes.append(buffer, std::size_t(got));
        }
        return false;
    }

    int fd_ = -1;
    int answered_ = -1;
    bool listening_ = false;
    uint16_t port_ = 0;
};
