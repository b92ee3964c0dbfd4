#pragma once
// A user's client of the reporting protocol on a raw socket to the loopback server, for a test or
// a benchmark that writes out every frame it sends and expects: it connects at once to the port,
// sends bytes as given and reads bytes, whole messages or the server's close. Every read and wait
// is bounded: by the time its owner's bound gives at the wait's start (a test gives TestWaitsLeft,
// support/TestWaits.h, the test's time for waits left), or by a wait given to the call. Owns its
// socket, closed with it. Needs neither the test framework nor the benchmark library.
#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class RawBraeClient {
public:
    // How long a wait may still last, asked at its start.
    using Bound = std::function<std::chrono::milliseconds()>;

    // receiveBuffer, when not 0, is the size asked for the socket's receive buffer (the system
    // doubles it, within its limits): small, a client that does not read holds little of what the
    // server sends, which then waits at the server.
    RawBraeClient(std::uint16_t port, Bound bound, int receiveBuffer = 0) : RawBraeClient(std::move(bound)) {
        // Before the connection, whose window follows the buffer.
        if (fd_ >= 0 && receiveBuffer > 0)
            ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        Connect(port);
    }
    // A client whose socket is made and not yet connected (Connect): it holds its descriptor.
    explicit RawBraeClient(Bound bound) : bound_(std::move(bound)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    }
    ~RawBraeClient() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawBraeClient(const RawBraeClient&) = delete;
    RawBraeClient& operator=(const RawBraeClient&) = delete;

    bool IsConnected() const { return connected_; }

    // Connects the socket to the port; whether it did.
    bool Connect(std::uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        connected_ = fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        return connected_;
    }

    // The connection's own port; 0 when it has none.
    std::uint16_t GetLocalPort() const {
        sockaddr_in address{};
        socklen_t size = sizeof address;
        if (fd_ < 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) return 0;
        return ntohs(address.sin_port);
    }

    // Whether the system had to send the connection's opening again: the server's end dropped the
    // first, as a listener does while its queue of connections not yet taken is full.
    bool WasOpenedAgain() const {
        tcp_info info{};
        socklen_t size = sizeof info;
        return fd_ < 0 || ::getsockopt(fd_, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 ||
               info.tcpi_total_retrans > 0;
    }

    // Closes the connection with a reset (SO_LINGER 0), as a client that goes away at once.
    void Reset() {
        if (fd_ < 0) return;
        const linger abort{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        ::close(fd_);
        fd_ = -1;
        connected_ = false;
    }

    // Sends every byte; false when the connection took fewer.
    [[nodiscard]] bool Send(const std::string& bytes) {
        for (std::size_t sent = 0; sent < bytes.size();) {
            const ssize_t count = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0) return false;
            sent += std::size_t(count);
        }
        return true;
    }

    // Reads until count bytes came, the peer closed or the wait ended (by default, the bound's).
    std::string Read(std::size_t count) { return Read(count, bound_()); }
    std::string Read(std::size_t count, std::chrono::milliseconds wait) {
        std::string bytes;
        const auto end = std::chrono::steady_clock::now() + wait;
        while (bytes.size() < count) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd p{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, int(std::min<std::int64_t>(left.count(), INT_MAX))) <= 0)
                break;
            char buffer[65536];
            const ssize_t got = ::recv(fd_, buffer, std::min(sizeof buffer, count - bytes.size()), 0);
            if (got <= 0) {
                closed_ = true;
                break;
            }
            bytes.append(buffer, std::size_t(got));
        }
        return bytes;
    }

    // The next frame's message (its length in the frame's first two bytes, the frame padded to a
    // multiple of four after its end byte); empty when none came whole.
    std::string ReadMessage() {
        const std::string length = Read(4);
        if (length.size() != 4) return {};
        const std::size_t size = std::size_t(std::uint8_t(length[0])) | std::size_t(std::uint8_t(length[1]))
                                                                            << 8;
        const std::string rest = Read(((size + 8) & ~std::size_t(3)) - 4);
        return rest.size() < size ? std::string() : rest.substr(0, size);
    }

    // Reads whatever comes until the server closes the connection; whether it did within the wait.
    bool WaitForClose() { return WaitForClose(bound_()); }
    bool WaitForClose(std::chrono::milliseconds wait) {
        Read(1 << 20, wait);
        return closed_;
    }

    // Waits until the server's end has taken (acknowledged) every byte sent: they wait there to be
    // read. False when the bound ran out first.
    bool WaitUntilTaken() {
        for (const auto end = std::chrono::steady_clock::now() + bound_();
             std::chrono::steady_clock::now() < end;
             std::this_thread::sleep_for(std::chrono::microseconds(100))) {
            int unacknowledged = 0;
            if (::ioctl(fd_, SIOCOUTQ, &unacknowledged) != 0) return false;
            if (unacknowledged == 0) return true;
        }
        return false;
    }

    // Logs "part" in ("secret" at 12:00:00); whether the connection acknowledgment came.
    bool LogIn() {
        if (!connected_) return false;
        const std::string login = std::string("\x50\x00\x00\x00", 4) + "TCL2" + "    part" + "MzCbMlAW" +
                                  "    " + "120000" + "     0" + "99" + "20" +
                                  "KBKRKFKABIKLERBPJYIUJZTYQRKXPHOHRAPUKONF" + "\x03   ";
        return Send(login) &&
               Read(28) == std::string("\x14\x00\x00\x00", 4) + "TKTOK1000010000030NP" + "\x03   ";
    }

    // Asks for the initial load (a component notice, TF) and reads it up to its end, the third
    // heartbeat question, or up to mostMessages messages; the messages read, the last one empty
    // when the load was cut short.
    std::vector<std::string> Load(std::size_t mostMessages = std::numeric_limits<std::size_t>::max()) {
        std::vector<std::string> messages;
        if (!Send(std::string("\x68\x00\x00\x00", 4) + "TF" + std::string(14, ' ') + "00001001" +
                  std::string(80, ' ') + "\x03   ")) {
            messages.emplace_back();
            return messages;
        }
        for (int questions = 0; questions < 3 && messages.size() < mostMessages;) {
            messages.push_back(ReadMessage());
            if (messages.back().empty()) break;
            questions += messages.back().compare(0, 2, "TH") == 0;
        }
        return messages;
    }

private:
    Bound bound_;
    int fd_ = -1;
    bool connected_ = false;
    bool closed_ = false;
};
