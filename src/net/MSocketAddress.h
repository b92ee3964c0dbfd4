#pragma once
// An endpoint named by a host text and a service text: the service's port and the host's address,
// IPv4 or IPv6 (HostLookup: an address as written, else the host name's first IPv4 address, else
// its first IPv6 one). Its host is looked up when it is built, or, built for a later lookup, when
// its owner gives it the answer of a lookup run off the GUI thread. A host that has no address
// (its lookup failed, its name is too long) keeps the reason, and no connection is made to it. It
// keeps the protocol (0 TCP, 1 UDP, 2 local), the broadcast flag (an IPv4 address whose low ten
// bits are all ones), the multicast flag (IPv4 224 to 239, only when not broadcast) and the report
// flag, which quiets the connection-failure logging of the sockets that use it while it is off. A
// plain value, copied freely.
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdint>
#include <string>

#include "net/HostLookup.h"
#include "net/MIpHostService.h"
#include "net/MVector.h"

class MSocketAddress {
public:
    static constexpr uint8_t kTcp = 0;
    static constexpr uint8_t kUdp = 1;
    static constexpr uint8_t kLocal = 2;
    static constexpr uint32_t kNoAddress = 0xFFFFFFFFu;

    // Empty host, service "0", not resolved (reads as empty).
    MSocketAddress();

    // Host and service (host, "0") with the protocol TCP; the address of the host (none for an
    // empty host), or the level-2 line when it has none. Flags stay 0.
    void InitFromHost(const MIpHost& host);
    // Host and service (host, or "0.0.0.0" when null, and service); the port from the service's
    // leading digits (1 to 65,535) or its name under the protocol; when there is a port, the
    // host's address (the any address for a null host) and the broadcast and multicast flags.
    // Without lookUp a host name is not looked up here: the address waits for its answer
    // (NeedsLookup, SetLookupAnswer).
    void InitFromHostService(const MIpService& service, uint8_t protocol, const MIpHost* host,
                             bool lookUp = true);

    // A host name that waits for the answer of its lookup.
    bool NeedsLookup() const { return needsLookup_; }
    // The answer of the host's lookup: the address, or, when the lookup failed, the reason and
    // the level-2 line.
    void SetLookupAnswer(const HostLookup::Answer& answer);
    // Why no connection can be made to the address: its host has no address (the resolver's
    // reason) or was not looked up; empty when it may be tried.
    const std::string& GetFailure() const { return failure_; }

    // host/service digits/protocol name, for example server1/7001/tcp.
    std::string ToText() const;
    // Port 0 and the address none or any.
    bool IsEmpty() const;

    // AF_INET or AF_INET6.
    int GetFamily() const { return address_.ss_family; }
    // 2 (datagram) for UDP, 1 (stream) for every other protocol.
    int GetSocketType() const;
    uint8_t GetProtocol() const { return protocol_; }
    // "tcp", "udp", "unx", or empty for any other protocol value.
    const char* GetProtocolName() const;
    bool IsBroadcast() const { return broadcast_ != 0; }
    bool IsMulticast() const { return multicast_ != 0; }
    bool GetReport() const { return report_ != 0; }
    void SetReport(bool report) { report_ = report ? 1 : 0; }
    const MIpHost& GetHost() const { return hostService_.GetHost(); }
    const MIpService& GetService() const { return hostService_.GetService(); }
    const MIpHostService& GetHostService() const { return hostService_; }

    // The port in host byte order.
    uint16_t GetPort() const;
    // The IPv4 address in network byte order; kNoAddress for an IPv6 one.
    uint32_t GetAddress() const;
    const sockaddr* GetSocketAddress() const { return reinterpret_cast<const sockaddr*>(&address_); }
    socklen_t GetSocketAddressLength() const;
    // Stores a peer's address as received (host and service texts unchanged).
    void SetSocketAddress(const sockaddr* address, socklen_t length);

private:
    // The host's address, kept with the port already set; the failure and the level-2 line when
    // it has none.
    void TakeAnswer(const HostLookup::Answer& answer, const char* host);
    void SetIpv4(uint32_t ip);
    void SetFlags();

    sockaddr_storage address_;
    uint16_t port_ = 0;  // network byte order, kept when the address comes later
    MIpHostService hostService_;
    std::string failure_;
    uint8_t protocol_ = kTcp;
    uint8_t broadcast_ = 0;
    uint8_t multicast_ = 0;
    uint8_t report_ = 1;
    bool needsLookup_ = false;
};

using MIpHostList = MVector<MIpHost>;
using MIpServiceList = MVector<MIpService>;
using HostAddressList = MVector<MSocketAddress>;
