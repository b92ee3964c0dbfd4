/*
 * Turns a host text and a service text into a socket address, at once or in two steps when the
 * host name waits for a lookup run by its owner. The port is settled first and kept in port_;
 * TakeAnswer then joins it to whatever address a lookup gives, on both paths. The flags are worked
 * out last, from a resolved IPv4 address.
 */
#include "net/MSocketAddress.h"

#include <arpa/inet.h>
#include <netdb.h>

#include <cctype>
#include <cstring>

#include "core/MError.h"
#include "net/SocketLibrary.h"

namespace {
// The value of the digit run that starts text after white space; -1 without digits, saturated
// above 65,535.
int32_t LeadingNumber(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    if (*text < '0' || *text > '9') return -1;
    int32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        // Stopping here keeps value far below the int32_t limit however long the digit run is;
        // 65536 tells the caller that the number is no port.
        if (value > 65535) return 65536;
    }
    return value;
}

// The host text of the any address.
const MIpHost& AnyHost() {
    static const MIpHost host("0.0.0.0");
    return host;
}

// Stands in failure_ until SetLookupAnswer replaces it, so a waiting address counts as one that
// cannot be connected to.
const char kNotLookedUp[] = "not looked up yet";
}  // namespace

MSocketAddress::MSocketAddress() {
    StartSocketLibrary();
    SetIpv4(kNoAddress);
}

void MSocketAddress::SetIpv4(uint32_t ip) {
    std::memset(&address_, 0, sizeof address_);
    auto& ipv4 = reinterpret_cast<sockaddr_in&>(address_);
    ipv4.sin_family = AF_INET;
    ipv4.sin_port = port_;
    ipv4.sin_addr.s_addr = ip;
}

void MSocketAddress::TakeAnswer(const HostLookup::Answer& answer, const char* host) {
    needsLookup_ = false;
    failure_ = answer.failure;
    if (answer.length == 0) {
        SetIpv4(kNoAddress);
        MLOG(LOG_CRITICAL, "Cannot get \"%s\" host entry\n", host);
        return;
    }
    // The copy overwrites the port as well, so port_ is written back into the field of the family
    // that came.
    std::memcpy(&address_, &answer.address, answer.length);
    if (address_.ss_family == AF_INET6)
        reinterpret_cast<sockaddr_in6&>(address_).sin6_port = port_;
    else
        reinterpret_cast<sockaddr_in&>(address_).sin_port = port_;
}

void MSocketAddress::InitFromHost(const MIpHost& host) {
    StartSocketLibrary();
    hostService_ = MIpHostService(host, MIpService("0"));
    protocol_ = kTcp;
    port_ = 0;
    failure_.clear();
    needsLookup_ = false;
    SetIpv4(kNoAddress);
    if (host.GetLength() != 0) TakeAnswer(HostLookup::Run(host.ToString()), host.CStr());
}

void MSocketAddress::InitFromHostService(const MIpService& service, uint8_t protocol, const MIpHost* host,
                                         bool lookUp) {
    StartSocketLibrary();
    broadcast_ = 0;
    multicast_ = 0;
    report_ = 1;
    port_ = 0;
    failure_.clear();
    needsLookup_ = false;
    SetIpv4(kNoAddress);
    hostService_.SetHost(host ? *host : AnyHost());
    hostService_.SetService(service);
    protocol_ = protocol;

    // A usable number wins over a name: "7001" gives 7001, while "0", "70000" and "https" go to
    // the service table. That search uses protocol_, which must be set by then; s_port is in
    // network byte order already.
    const int32_t number = LeadingNumber(service.CStr());
    if (number >= 1 && number <= 65535) {
        port_ = htons(static_cast<uint16_t>(number));
    } else if (const servent* entry = getservbyname(service.CStr(), GetProtocolName())) {
        port_ = static_cast<uint16_t>(entry->s_port);
    }
    if (port_ == 0) {
        if (host) failure_ = "'" + service.ToString() + "' is no port from 1 to 65535";
        return;
    }

    if (!host) {
        SetIpv4(0);
    } else if (lookUp || HostLookup::IsAddress(host->ToString())) {
        TakeAnswer(HostLookup::Run(host->ToString()), host->CStr());
        // kNoAddress has all bits set, and SetFlags would take it for a broadcast address, so a
        // failed lookup stops before it.
        if (!failure_.empty()) return;
    } else {
        needsLookup_ = true;
        failure_ = kNotLookedUp;
        SetIpv4(kNoAddress);
        return;
    }
    SetFlags();
}

void MSocketAddress::SetLookupAnswer(const HostLookup::Answer& answer) {
    TakeAnswer(answer, GetHost().CStr());
    if (failure_.empty()) SetFlags();
}

void MSocketAddress::SetFlags() {
    broadcast_ = 0;
    multicast_ = 0;
    if (address_.ss_family != AF_INET) return;
    const uint32_t ip = ntohl(GetAddress());
    broadcast_ = (ip & 0x3FFu) == 0x3FFu ? 1 : 0;
    const uint32_t first = ip >> 24;
    multicast_ = !broadcast_ && first >= 224 && first <= 239 ? 1 : 0;
}

uint16_t MSocketAddress::GetPort() const {
    if (address_.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(address_).sin6_port);
    return ntohs(reinterpret_cast<const sockaddr_in&>(address_).sin_port);
}

uint32_t MSocketAddress::GetAddress() const {
    if (address_.ss_family != AF_INET) return kNoAddress;
    return reinterpret_cast<const sockaddr_in&>(address_).sin_addr.s_addr;
}

socklen_t MSocketAddress::GetSocketAddressLength() const {
    return address_.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
}

void MSocketAddress::SetSocketAddress(const sockaddr* address, socklen_t length) {
    // An address that is too long is ignored and the former one stays. Otherwise address_ alone
    // changes: GetPort gives the peer's port, while port_ keeps the one from the service.
    if (length > sizeof address_) return;
    std::memset(&address_, 0, sizeof address_);
    std::memcpy(&address_, address, length);
}

std::string MSocketAddress::ToText() const {
    MIpService digits;
    digits.FromLeadingDigits(GetService().CStr());
    return GetHost().ToString() + "/" + digits.ToString() + "/" + GetProtocolName();
}

bool MSocketAddress::IsEmpty() const {
    // An endpoint whose lookup failed or is awaited keeps its port and so does not count as empty.
    if (GetPort() != 0) return false;
    if (address_.ss_family == AF_INET6)
        return IN6_IS_ADDR_UNSPECIFIED(&reinterpret_cast<const sockaddr_in6&>(address_).sin6_addr);
    return GetAddress() == kNoAddress || GetAddress() == 0;
}

int MSocketAddress::GetSocketType() const {
    return protocol_ == kUdp ? SOCK_DGRAM : SOCK_STREAM;
}

const char* MSocketAddress::GetProtocolName() const {
    switch (protocol_) {
        case kTcp:
            return "tcp";
        case kUdp:
            return "udp";
        case kLocal:
            return "unx";
        default:
            return "";
    }
}
