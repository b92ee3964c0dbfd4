/*
 * Drives one stream or datagram socket from creation to close and reports its state to a monitor.
 * Connect and Listen create the handle when needed, set options, bind, and then connect, join a
 * group or listen; Receive and Send move the data afterwards. State changes raise stateCounter_,
 * and ReportToMonitor compares it with the value last reported to decide whether an update is due.
 * The addresses passed in are kept by pointer and read again for logs and reports, so they must
 * outlive their use here.
 */
#include "net/MSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "core/MError.h"
#include "core/MTrace.h"
#include "fields/MTTimePoint.h"
#include "net/LookupFrameworkSetting.h"
#include "net/MonitorChannel.h"
#include "net/MonitorMsgConnectionClose.h"
#include "net/MonitorMsgConnectionNew.h"
#include "net/MonitorMsgConnectionStateUpdate.h"
#include "net/SocketLibrary.h"

namespace {
// The longest time ConnectNonBlocking holds up its caller while a handshake is under way.
constexpr int kConnectWaitMilliseconds = 500;
// A connection that took longer than this is said to have come with delay: a quarter of a second is
// beyond any local network's or nearby server's handshake, so a delay said points at a slow or
// distant path; a connection within it is an ordinary one ("Connected to").
constexpr std::chrono::milliseconds kConnectDelayWorthSaying{250};

// Built from service "0" and no host: empty, so the local bind is skipped.
const MSocketAddress& DefaultLocalAddress() {
    static const MSocketAddress address = [] {
        MSocketAddress a;
        a.InitFromHostService(MIpService("0"), MSocketAddress::kTcp, nullptr);
        return a;
    }();
    return address;
}

template <class Record>
void SendRecord(Record& record) {
    // The writer is reused from record to record, so it is rewound first; its offset after
    // Describe is the length to send.
    MMsgWriter& writer = GetMonitorWriter();
    writer.Rewind();
    record.Describe(writer);
    SendToMonitor(writer.GetData(), writer.GetOffset());
}

// Copies text into a field of width characters: cut, or padded with blanks.
void CopyPadded(char* field, int width, const std::string& text) {
    // No terminating zero is written, so a reader must go by the width: 40 characters into a field
    // of 32 keep the first 32, and 10 characters are followed by 22 blanks.
    const std::size_t count = std::min<std::size_t>(text.size(), static_cast<std::size_t>(width));
    std::memcpy(field, text.data(), count);
    std::memset(field + count, ' ', static_cast<std::size_t>(width) - count);
}
}  // namespace

MSocket::MSocket() : statsControl_(&stats_, GetReferenceId()) {
    StartSocketLibrary();
}

// ReportClose does not depend on the open flag, so a socket that an error closed long ago still
// sends its closing record here.
MSocket::~MSocket() {
    Close();
    ReportClose();
}

bool MSocket::IsDatagramBroadcast(const MSocketAddress* address) const {
    return address && address->GetSocketType() == SOCK_DGRAM && address->IsBroadcast();
}

bool MSocket::IsDatagramMulticast(const MSocketAddress* address) const {
    return address && address->GetSocketType() == SOCK_DGRAM && address->IsMulticast();
}

bool MSocket::IsConnectionTraced() const {
    return IsTraceEnabled(5, 6144);
}

void MSocket::TraceConnectionStep(const char* step) const {
    if (!IsConnectionTraced()) return;
    MDateTimeTimePoint now;
    now.SetNow(true);
    GetTraceStream() << step << now.ToString('/', ':') << '\n';
}

void MSocket::TraceData(const char* direction, const char* data, int length) const {
    std::ostream& out = GetTraceStream();
    out << "Socket[" << (local_ ? local_->GetService().ToString() : std::string()) << ':'
        << (remote_ ? remote_->GetService().ToString() : std::string()) << "] " << direction << " Len["
        << length << "]: ";
    for (int i = 0; i < length; ++i) {
        // Through unsigned char, because isprint is undefined for negative values and bytes from
        // 0x80 up may be negative as char. The bytes 'A', 13, 'B' come out as A[D]B.
        const auto byte = static_cast<unsigned char>(data[i]);
        if (std::isprint(byte)) {
            out << static_cast<char>(byte);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "[%X]", byte);
            out << hex;
        }
    }
    out << '\n';
}

// On failure handle_ keeps its former value, so open_, not the handle, tells whether there is a
// socket. The type is stored first because later steps choose their options by it.
bool MSocket::Create(int family, int type) {
    socketType_ = static_cast<uint32_t>(type);
    const int handle = ::socket(family, type, 0);
    if (handle < 0) {
        open_ = false;
        const int error = GetLastSocketError();
        MLOG(LOG_CRITICAL, "Cannot create socket: %d - %s", error, GetSocketErrorText(error));
        connectFailure_ = GetSocketErrorText(error);
        return false;
    }
    handle_ = handle;
    open_ = true;
    ++stateCounter_;
    return true;
}

// The order matters: create, datagram options, bind, then join or connect. A broadcast or
// multicast remote is never passed to ConnectTo, so remote_ is not set for it and Send needs the
// address as its argument.
bool MSocket::Connect(MSocketAddress* remote, MSocketAddress* local) {
    connectFailure_.clear();
    if (remote && !remote->GetFailure().empty()) {
        // Never a stand-in address: nothing is connected to.
        remote_ = remote;
        connectFailure_ = remote->GetFailure();
        if (report_ || IsConnectionTraced())
            MLOG(LOG_ERROR, "Cannot connect to %s: %s", DescribeAddresses().c_str(), connectFailure_.c_str());
        return false;
    }
    // Without any address the result is an unbound, unconnected datagram socket.
    if (!remote && !local) {
        if (!open_ && !Create(AF_INET, SOCK_DGRAM)) return false;
        if (!SetBufferOptions(true)) return false;
        ++stateCounter_;
        return true;
    }
    // With both addresses given, the local one decides family and type; neither counts when the
    // socket is already open.
    MSocketAddress* from = local ? local : remote;
    if (!open_ && !Create(from->GetFamily(), from->GetSocketType())) return false;
    if (!local && IsDatagramBroadcast(remote) && !SetBroadcast()) return false;
    // Set before the bind below, since SO_REUSEADDR has no effect on a bind already made.
    if (socketType_ == SOCK_DGRAM && (!SetBroadcast() || !SetBufferOptions(true))) return false;

    const bool broadcast = IsDatagramBroadcast(remote);
    const bool multicast = IsDatagramMulticast(remote);
    if (local) {
        if (!Bind(local)) return false;
    } else if (!broadcast && !multicast) {
        if (!LocalBind()) return false;
    }
    if (multicast && !JoinMulticast(remote)) return false;
    if (remote && !broadcast && !multicast) {
        if (!ConnectTo(remote)) return false;
    } else if (socketType_ == SOCK_STREAM) {
        return false;  // nothing to connect a stream socket to
    }
    if (socketType_ == SOCK_STREAM) SetBufferOptions(true);
    ++stateCounter_;
    return true;
}

bool MSocket::ConnectTo(MSocketAddress* remote) {
    // Set before anything else, as ConnectNonBlocking takes its target from remote_ and the
    // messages name it.
    remote_ = remote;
    if (!open_ && !Create(remote->GetFamily(), remote->GetSocketType())) return false;
    // The counts start again, so they cover this connection alone.
    ResetStatistics();
    return ConnectNonBlocking();
}

// Starts the handshake on a non-blocking handle, waits for it with poll and then asks the socket
// how it ended. The caller is blocked for up to kConnectWaitMilliseconds.
bool MSocket::ConnectNonBlocking() {
    if (!SetConnectOptions()) return false;
    const bool verbose = report_ || IsConnectionTraced();
    const std::string text = DescribeAddresses();
    // A datagram socket succeeds here at once, because connect only fixes its peer and exchanges
    // no packets.
    if (::connect(handle_, remote_->GetSocketAddress(), remote_->GetSocketAddressLength()) == 0) {
        MLOG(LOG_INFO, "Connected to %s", text.c_str());
        ++stateCounter_;
        return true;
    }
    const int error = GetLastSocketError();
    // Would-block means the handshake is still under way; another error ends the attempt.
    if (error != kSocketWouldBlock) {
        connectFailure_ = GetSocketErrorText(error);
        if (verbose) MLOG(LOG_ERROR, "Cannot connect to %s: %s", text.c_str(), connectFailure_.c_str());
        Close();
        return false;
    }
    TraceConnectionStep("ConnectionWait ");
    pollfd wait{handle_, POLLIN | POLLOUT, 0};
    const auto waitStart = std::chrono::steady_clock::now();
    // A fixed end time keeps repeated signals from stretching the wait.
    const auto waitEnd = waitStart + std::chrono::milliseconds(kConnectWaitMilliseconds);
    int ready;
    for (;;) {
        // A handled signal ends the wait early; it goes on for the rest of its time.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(waitEnd - std::chrono::steady_clock::now());
        // Rounding up keeps a rest below one millisecond from becoming 0 and making poll return at
        // once: 300.4 ms left gives 301. Past the end the rest is negative, which poll would take
        // as waiting without limit, so it is raised to 0.
        ready = ::poll(&wait, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
        if (ready >= 0 || errno != EINTR) break;
    }
    if (ready <= 0) {
        // Read before tracing and Close, whose own system calls may overwrite errno. After a plain
        // timeout the value is not used.
        const int waitError = GetLastSocketError();
        TraceConnectionStep("ConnectionStop ");
        Close();
        connectFailure_ = ready < 0 ? GetSocketErrorText(waitError) : "Connection Timeout";
        if (ready < 0) {
            MLOG(LOG_CRITICAL, "Cannot select with sockets %d - %s", waitError,
                 GetSocketErrorText(waitError));
        } else if (verbose) {
            MLOG(LOG_ERROR, "Cannot connect to %s: %s", text.c_str(), "Connection Timeout");
        }
        return false;
    }
    int pending = 0;
    socklen_t size = sizeof pending;
    // Being ready only says that the attempt is over; SO_ERROR says whether it succeeded, with 0
    // for a connection.
    if (::getsockopt(handle_, SOL_SOCKET, SO_ERROR, &pending, &size) != 0) {
        const int readError = GetLastSocketError();
        MLOG(LOG_ERROR, "Cannot read the connection state of %s: %d - %s", text.c_str(), readError,
             GetSocketErrorText(readError));
        connectFailure_ = GetSocketErrorText(readError);
        Close();
        return false;
    }
    if (pending == 0) {
        TraceConnectionStep("ConnectionOK ");
        // Measured from the start of the wait: 100 ms is reported as an ordinary connection, 300
        // ms as one with delay.
        if (std::chrono::steady_clock::now() - waitStart > kConnectDelayWorthSaying)
            MLOG(LOG_INFO, "Connected with delay to %s", text.c_str());
        else
            MLOG(LOG_INFO, "Connected to %s", text.c_str());
        ++stateCounter_;
        return true;
    }
    TraceConnectionStep("ConnectionAbort ");
    // SO_ERROR delivers a raw errno value as data, so it is converted before the text lookup that
    // the other paths use with GetLastSocketError.
    const int pendingError = SocketErrorFromErrno(pending);
    connectFailure_ = GetSocketErrorText(pendingError);
    if (verbose) {
        MLOG(LOG_ERROR, "Cannot connect to %s: %s", text.c_str(), GetSocketErrorText(pendingError));
    }
    Close();
    return false;
}

// Takes the error as an argument, since the logging and closing here could change errno. It closes
// the socket, so after a false from SetOption the caller must stop using the handle.
void MSocket::FailOption(const char* name, int error) {
    connectFailure_ = GetSocketErrorText(error);
    MLOG(LOG_CRITICAL, "Cannot set option %s to socket %s : %d - %s [%d]", name, DescribeAddresses().c_str(),
         error, GetSocketErrorText(error), handle_);
    Close();
}

bool MSocket::SetOption(int level, int option, const void* value, unsigned size, const char* name) {
    if (::setsockopt(handle_, level, option, value, size) == 0) return true;
    FailOption(name, GetLastSocketError());
    return false;
}

bool MSocket::SetConnectOptions() {
    int on = 1;
    if (::ioctl(handle_, FIONBIO, &on) != 0) {
        const int error = GetLastSocketError();
        MLOG(LOG_CRITICAL, "Cannot get option %s to socket %s : %d - %s", "O_NONBLOCK",
             DescribeAddresses().c_str(), error, GetSocketErrorText(error));
        return false;
    }
    if (!SetOption(SOL_SOCKET, SO_REUSEADDR, &on, sizeof on, "SO_REUSEADDR")) return false;
    // The TCP option would fail on a datagram socket, and a failed option closes the socket.
    if (socketType_ == SOCK_STREAM) {
        // Linger on with a time of zero: closing resets the connection and discards data not yet
        // sent, so bytes handed to Send just before Close can be lost.
        const linger resetOnClose{1, 0};
        if (!SetOption(SOL_SOCKET, SO_LINGER, &resetOnClose, sizeof resetOnClose, "SO_LINGER")) return false;
        if (!SetOption(SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on, "SO_KEEPALIVE")) return false;
        // Small writes go out at once instead of waiting to be joined with later ones.
        if (!SetOption(IPPROTO_TCP, TCP_NODELAY, &on, sizeof on, "TCP_NODELAY")) return false;
    }
    return true;
}

// Sets no buffer sizes: true makes the handle non-blocking, false leaves its mode alone and merely
// counts a state change.
bool MSocket::SetBufferOptions(bool nonBlocking) {
    if (nonBlocking) {
        int on = 1;
        if (::ioctl(handle_, FIONBIO, &on) != 0) {
            FailOption("O_NONBLOCK", GetLastSocketError());
            return false;
        }
    }
    ++stateCounter_;
    return true;
}

bool MSocket::SetBroadcast() {
    const int on = 1;
    // For a stream socket the broadcast option is skipped and just the address reuse below is set.
    if (socketType_ != SOCK_STREAM && !SetOption(SOL_SOCKET, SO_BROADCAST, &on, sizeof on, "SO_BROADCAST")) {
        return false;
    }
    ++stateCounter_;
    return SetOption(SOL_SOCKET, SO_REUSEADDR, &on, sizeof on, "SO_REUSEADDR");
}

// Setting local_ also makes ReportToMonitor show the socket as a server or as UDP. LocalBind
// leaves local_ and bound_ alone, so a client remains a client there.
bool MSocket::Bind(MSocketAddress* local) {
    local_ = local;
    const int on = 1;
    // Lets a server take its port again while old connections on it are still in their closing
    // wait; it must come before bind.
    if (!SetOption(SOL_SOCKET, SO_REUSEADDR, &on, sizeof on, "SO_REUSEADDR")) return false;
    if (::bind(handle_, local->GetSocketAddress(), local->GetSocketAddressLength()) != 0) {
        const int error = GetLastSocketError();
        MLOG(LOG_CRITICAL, "Cannot bind socket to %s : %d - %s", local->ToText().c_str(), error,
             GetSocketErrorText(error));
        Close();
        bound_ = false;
        return false;
    }
    bound_ = true;
    if (report_ || GetTraceLevel() > 0) MLOG(LOG_INFO, "Bind to %s", DescribeAddresses().c_str());
    ++stateCounter_;
    return true;
}

bool MSocket::LocalBind() {
    const MSocketAddress& local = DefaultLocalAddress();
    // Without a bind the system picks the local address and port when the socket connects.
    if (local.IsEmpty()) return true;
    if (::bind(handle_, local.GetSocketAddress(), local.GetSocketAddressLength()) != 0) {
        const int error = GetLastSocketError();
        MLOG(LOG_CRITICAL, "Cannot bind socket to %s : %d - %s", local.ToText().c_str(), error,
             GetSocketErrorText(error));
        Close();
        return false;
    }
    if (report_ || GetTraceLevel() > 0) MLOG(LOG_INFO, "Local Bind to %s", DescribeAddresses().c_str());
    return true;
}

// A socket not yet open needs at least one address to give its family and type; the local one is
// preferred.
bool MSocket::Listen(MSocketAddress* local, int backlog, MSocketAddress* remote) {
    if (!open_) {
        MSocketAddress* from = local ? local : remote;
        if (!from || !Create(from->GetFamily(), from->GetSocketType())) return false;
    }
    if (!SetBufferOptions(false)) return false;
    if (IsDatagramMulticast(remote)) SetMulticastOptions(remote);
    if (local) {
        if (!Bind(local)) return false;
        // The handle turns non-blocking here, as SetBufferOptions(false) above did not change its
        // mode.
        if (!SetConnectOptions()) return false;
        // Datagram sockets have no queue of connections; once bound they can receive.
        if (socketType_ == SOCK_DGRAM) return true;
        backlog_ = backlog;
        if (::listen(handle_, backlog) != 0) {
            const int error = GetLastSocketError();
            MLOG(LOG_CRITICAL, "Cannot listen on %s : %d - %s", DescribeAddresses().c_str(), error,
                 GetSocketErrorText(error));
            Close();
            return false;
        }
        ++stateCounter_;
        return true;
    }
    if (remote) ConnectTo(remote);
    ++stateCounter_;
    return true;
}

bool MSocket::JoinMulticast(MSocketAddress* group) {
    if (GetTraceLevel() > 5) std::printf("Join Multicast [%s]\n", group->ToText().c_str());
    // Stored in the member because SetMulticastOptions reads it again for the sending side, so it
    // must be filled before that call.
    own_.InitFromHost(MIpHost(LookupFrameworkSetting("MULTICAST_BIND_ADDRESS", "", true)));
    ip_mreq request{};
    // Copied without conversion, so GetAddress has to deliver network byte order.
    request.imr_multiaddr.s_addr = group->GetAddress();
    // kNoAddress and 0 both stand for no particular interface; INADDR_ANY then leaves the choice
    // to the system.
    if (own_.GetAddress() == MSocketAddress::kNoAddress || own_.GetAddress() == 0) {
        request.imr_interface.s_addr = htonl(INADDR_ANY);
    } else {
        request.imr_interface.s_addr = own_.GetAddress();
        MLOG(LOG_INFO, "Multicast address %s", own_.ToText().c_str());
    }
    if (!SetOption(IPPROTO_IP, IP_ADD_MEMBERSHIP, &request, sizeof request, "IP_ADD_MEMBERSHIP"))
        return false;
    return SetMulticastOptions(group);
}

bool MSocket::SetMulticastOptions(MSocketAddress* group) {
    // Datagrams to the group travel at most five hops, and with loop at 0 they are not delivered
    // back on the sending host.
    const unsigned char ttl = 5;
    const unsigned char loop = 0;
    if (!SetOption(IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl, "IP_MULTICAST_TTL")) return false;
    if (!SetOption(IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop, "IP_MULTICAST_LOOP")) return false;
    // The membership governs just the receiving side; the interface for outgoing datagrams has to
    // be chosen separately.
    if (own_.GetAddress() != MSocketAddress::kNoAddress && own_.GetAddress() != 0) {
        in_addr interface { own_.GetAddress() };
        if (!SetOption(IPPROTO_IP, IP_MULTICAST_IF, &interface, sizeof interface, "IP_MULTICAST_IF"))
            return false;
        MLOG(LOG_INFO, "Multicast Bind to %s for %s", own_.GetHost().CStr(), group->ToText().c_str());
    }
    ++stateCounter_;
    return true;
}

// Gives the number of bytes read, 0 when nothing is waiting and -1 once the socket is closed. The
// sender's address is filled in only when bytes arrived.
int32_t MSocket::Receive(char* buffer, int size, MSocketAddress* from) {
    if (!open_) return -1;  // the old handle may name another file by now
    ssize_t n;
    if (from) {
        sockaddr_storage sender{};
        socklen_t length = sizeof sender;
        n = ::recvfrom(handle_, buffer, static_cast<std::size_t>(std::max(size, 0)), 0,
                       reinterpret_cast<sockaddr*>(&sender), &length);
        if (n > 0) from->SetSocketAddress(reinterpret_cast<const sockaddr*>(&sender), length);
    } else {
        n = ::recv(handle_, buffer, static_cast<std::size_t>(std::max(size, 0)), 0);
    }
    // On a stream, 0 from recv is the peer's orderly end. It becomes -1 here because callers read
    // 0 as nothing yet, and it is not logged as an error.
    if (n < 1) {
        if (n < 0) {
            const int error = GetLastSocketError();
            if (error == kSocketWouldBlock) return 0;
            if (remote_ && remote_->GetReport()) {
                MLOG(LOG_ERROR, "Cannot receive with socket %s : %d - %s", DescribeAddresses().c_str(), error,
                     GetSocketErrorText(error));
            }
        }
        Close();
        return -1;
    }
    if (GetTraceLevel() > 5) TraceData("RECV", buffer, static_cast<int>(n));
    stats_.AddReceived(static_cast<uint32_t>(n));
    return static_cast<int32_t>(n);
}

// May take less than length: if 600 of 1000 bytes fit, the answer is 600 and the caller must send
// the remaining 400 itself. 0 means to try later, -1 that the socket is closed.
int32_t MSocket::Send(const char* data, int length, MSocketAddress* to) {
    if (!open_) return -1;
    // Traced before the call, so the trace can show bytes that the socket then did not take.
    if (GetTraceLevel() > 5) TraceData("SEND", data, length);
    const std::size_t size = static_cast<std::size_t>(std::max(length, 0));
    // MSG_NOSIGNAL turns a write to a broken connection into an error code; otherwise SIGPIPE
    // would by default end the process.
    const ssize_t n =
        to ? ::sendto(handle_, data, size, MSG_NOSIGNAL, to->GetSocketAddress(), to->GetSocketAddressLength())
           : ::send(handle_, data, size, MSG_NOSIGNAL);
    if (n < 0) {
        const int error = GetLastSocketError();
        if (error == kSocketWouldBlock) return 0;
        MLOG(LOG_ERROR, "Cannot send with socket %s : %d - %s", DescribeAddresses().c_str(), error,
             GetSocketErrorText(error));
        Close();
        return -1;
    }
    stats_.AddSent(static_cast<uint32_t>(n));
    return static_cast<int32_t>(n);
}

// Calling it again does nothing, so error paths and the destructor can both use it.
void MSocket::Close() {
    if (!open_) return;
    if ((report_ && (!remote_ || remote_->GetReport())) || IsConnectionTraced()) {
        MLOG(LOG_INFO, "Close connection from %s", DescribeAddresses().c_str());
    }
    // Must run while open_ is still true, or Shutdown would skip the system call. It raises the
    // counter too, so one close adds two, which does no harm as the counter is only compared for
    // equality.
    Shutdown(SHUT_RDWR);
    ::close(handle_);
    open_ = false;
    bound_ = false;
    ++stateCounter_;
}

void MSocket::Shutdown(int how) {
    ++stateCounter_;
    if (open_) ::shutdown(handle_, how);
}

void MSocket::ResetStatistics() {
    stats_.Reset();
}

// Fills fixed fields without terminating zeros: 32 characters of host, 5 of port, 3 of protocol.
// With neither address set it returns null and leaves them untouched. The remote address is
// preferred.
const char* MSocket::GetConnectionInfo(char* host, char* port, char* protocol) const {
    const MSocketAddress* address = remote_ ? remote_ : local_;
    if (!address) return nullptr;
    CopyPadded(host, 32, address->GetHost().ToString());
    const std::string service = address->GetService().ToString();
    std::size_t start = 0;
    while (start < service.size() && (service[start] == ' ' || service[start] == '0')) ++start;
    // Takes the digits up to a dot, or all the rest without one. "0443.7" starts at 1, has its dot
    // at 4 and gives "443", written as "00443"; "0" leaves nothing and gives "00000".
    std::string digits = service.substr(start, service.find('.', start) - start);
    // More than five characters would make the copy below start in front of the port field.
    if (digits.size() > 5) digits.resize(5);
    std::memset(port, '0', 5);
    std::memcpy(port + 5 - digits.size(), digits.data(), digits.size());
    CopyPadded(protocol, 3, address->GetProtocolName());
    return host;
}

std::string MSocket::DescribeAddresses() const {
    if (local_) return "address: " + local_->ToText() + (remote_ ? " - " + remote_->ToText() : std::string());
    if (remote_) return "address: " + remote_->ToText();
    return std::string();
}

// Sends the present state, not a history: several changes between two calls become one update.
void MSocket::ReportToMonitor(bool force) {
    if (remote_ && (!remote_->GetReport() || GetReferenceId() <= 0)) return;
    // Sent once and ahead of the first update, so the id is announced before its states arrive.
    if (newPending_) {
        MonitorMsgConnectionNew record;
        record.ConnectionId.SetValue(GetReferenceId());
        record.Application.SetText(GetApplicationName());
        record.ApplicationVersion.SetText(GetApplicationVersion());
        record.ApplicationHost.SetText(GetHostName());
        record.Status.Set(EnumMonitorConnectionState::New);
        record.StatusTimeChange.SetNow(false);
        SendRecord(record);
        newPending_ = false;
    }
    if (stateCounter_ == reportedCounter_ && !force) return;
    MonitorMsgConnectionStateUpdate record;
    record.ConnectionId.SetValue(GetReferenceId());
    record.StatusTimeChange.SetNow(false);
    // A local address set by Bind marks the listening side, even when a remote one is known as
    // well; otherwise this end is the client.
    if (local_) {
        record.ConnectionType.Set(local_->GetProtocol() == MSocketAddress::kUdp
                                      ? EnumMonitorConnectionType::Udp
                                      : EnumMonitorConnectionType::Server);
        record.Status.Set(open_ ? EnumMonitorConnectionState::Listen : EnumMonitorConnectionState::Close);
        record.ServerHost.SetString(local_->GetHost().ToString());
        record.ServerService.SetString(local_->GetService().ToString());
        if (remote_) {
            record.ClientHost.SetString(remote_->GetHost().ToString());
            record.ClientService.SetString(remote_->GetService().ToString());
        }
    } else if (remote_) {
        record.ConnectionType.Set(remote_->GetProtocol() == MSocketAddress::kUdp
                                      ? EnumMonitorConnectionType::Udp
                                      : EnumMonitorConnectionType::Client);
        record.Status.Set(open_ ? EnumMonitorConnectionState::Open : EnumMonitorConnectionState::Close);
        record.ClientHost.SetString(GetLocalHostName());
        sockaddr_storage own{};
        socklen_t size = sizeof own;
        // The client's port is normally picked by the system, so it is asked for; on a closed
        // socket the field stays unset.
        if (open_ && ::getsockname(handle_, reinterpret_cast<sockaddr*>(&own), &size) == 0) {
            MSocketAddress local;
            local.SetSocketAddress(reinterpret_cast<const sockaddr*>(&own), size);
            record.ClientService.SetString(std::to_string(local.GetPort()));
        }
        record.ServerHost.SetString(remote_->GetHost().ToString());
        record.ServerService.SetString(remote_->GetService().ToString());
    }
    SendRecord(record);
    // Noted after sending, so a later call without force stays silent until the counter moves
    // again.
    reportedCounter_ = stateCounter_;
}

void MSocket::ReportClose() {
    MonitorMsgConnectionClose record;
    record.ConnectionId.SetValue(GetReferenceId());
    record.StatusTimeChange.SetNow(false);
    SendRecord(record);
}
