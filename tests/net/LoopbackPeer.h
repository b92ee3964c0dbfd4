#pragma once
// The far end of the socket tests, on loopback with plain POSIX calls: a listener on a port the
// system chooses, the connections it accepts, and waits bounded by the test's time for waits
// (TestWaits.h). Everything is closed on destruction.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "net/MSocketAddress.h"
#include "support/TestWaits.h"

// Waits up to timeoutMs (by default, until the test's time for waits is out) for events on fd;
// the events that came.
inline short WaitFor(int fd, short events, int timeoutMs = int(TestWaitsLeft().count())) {
    pollfd p{fd, events, 0};
    return ::poll(&p, 1, timeoutMs) > 0 ? p.revents : 0;
}

class LoopbackListener {
public:
    // An IPv4 address, or an IPv6 one ("::1").
    explicit LoopbackListener(const char* ip = "127.0.0.1", int backlog = 8) : ip_(ip) {
        const bool ipv6 = ip_.find(':') != std::string::npos;
        fd_ = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        sockaddr_in6 address6{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = inet_addr(ip);
        address6.sin6_family = AF_INET6;
        ::inet_pton(AF_INET6, ip, &address6.sin6_addr);
        sockaddr* bound =
            ipv6 ? reinterpret_cast<sockaddr*>(&address6) : reinterpret_cast<sockaddr*>(&address);
        socklen_t size = ipv6 ? sizeof address6 : sizeof address;
        ok_ = ::bind(fd_, bound, size) == 0 && ::listen(fd_, backlog) == 0;
        ::getsockname(fd_, bound, &size);
        port_ = ntohs(ipv6 ? address6.sin6_port : address.sin_port);
    }
    ~LoopbackListener() {
        CloseAccepted();
        if (fd_ >= 0) ::close(fd_);
    }
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    bool IsOk() const { return ok_; }
    uint16_t GetPort() const { return port_; }
    std::string GetPortText() const { return std::to_string(port_); }
    // The address a socket under test connects to.
    MSocketAddress MakeAddress() const {
        MSocketAddress address;
        const MIpHost host(ip_);
        address.InitFromHostService(MIpService(GetPortText().c_str()), MSocketAddress::kTcp, &host);
        return address;
    }
    // Accepts one waiting connection (bounded wait); the accepted handle, or -1.
    int Accept() {
        if (!(WaitFor(fd_, POLLIN) & POLLIN)) return -1;
        accepted_ = ::accept(fd_, nullptr, nullptr);
        return accepted_;
    }
    int GetAccepted() const { return accepted_; }
    // Closes the accepted connection; with reset, abortively (a reset instead of the end of data).
    void CloseAccepted(bool reset = false) {
        if (accepted_ < 0) return;
        if (reset) {
            const linger abort{1, 0};
            ::setsockopt(accepted_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        }
        ::close(accepted_);
        accepted_ = -1;
    }
    void Close() {
        ::close(fd_);
        fd_ = -1;
    }

private:
    std::string ip_;
    int fd_ = -1;
    int accepted_ = -1;
    uint16_t port_ = 0;
    bool ok_ = false;
};
