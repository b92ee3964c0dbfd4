/*
 * Checks how a single socket address is built from host and service text, how host names are
 * looked up, and how socket errors become numbers and texts. InitFromHostService() reads the port,
 * takes a host written as an address as it is, and looks a name up during the call or, if told not
 * to, leaves it for SetLookupAnswer(). When this fails, the address keeps a failure text.
 * HostLookup is also used alone: Run() returns its answer directly, while Poll() is asked until
 * one is there. Several cases rely on the machine's own resolver and service names.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netdb.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "net/MSocketAddress.h"
#include "net/SocketLibrary.h"
#include "support/LogRecorder.h"
#include "support/TestWaits.h"

namespace {
// A null host is passed on as null, not as an empty text, because the two differ: null gives
// 0.0.0.0. The host text is a local that has to live until the call has returned.
MSocketAddress Build(const char* service, uint8_t protocol, const char* host) {
    MSocketAddress address;
    const MIpHost hostText(host ? host : "");
    address.InitFromHostService(MIpService(service), protocol, host ? &hostText : nullptr);
    return address;
}
}  // namespace

TEST(MSocketAddressTest, BuildsPortAddressAndFlagsFromHostAndService) {
    // The expected text repeats the host as it was written, so "localhost" stays a name there
    // although its address is 127.0.0.1.
    struct Case {
        const char* service;
        uint8_t protocol;
        const char* host;
        uint16_t port;
        const char* ip;  // dotted, or null for none
        bool broadcast;
        bool multicast;
        bool empty;
        const char* text;
    };
    const Case cases[] = {
        {"7001", MSocketAddress::kTcp, "127.0.0.1", 7001, "127.0.0.1", false, false, false,
         "127.0.0.1/7001/tcp"},
        {"0", MSocketAddress::kTcp, "127.0.0.1", 0, nullptr, false, false, true, "127.0.0.1/0/tcp"},
        {"  80", MSocketAddress::kTcp, "127.0.0.1", 80, "127.0.0.1", false, false, false, "127.0.0.1/80/tcp"},
        {"http", MSocketAddress::kTcp, "127.0.0.1", 80, "127.0.0.1", false, false, false, "127.0.0.1//tcp"},
        {"nosuchservice", MSocketAddress::kUdp, "127.0.0.1", 0, nullptr, false, false, true,
         "127.0.0.1//udp"},
        {"65536", MSocketAddress::kTcp, "127.0.0.1", 0, nullptr, false, false, true, "127.0.0.1/65536/tcp"},
        {"7001", MSocketAddress::kTcp, nullptr, 7001, "0.0.0.0", false, false, false, "0.0.0.0/7001/tcp"},
        {"7001", MSocketAddress::kUdp, "239.1.2.3", 7001, "239.1.2.3", false, true, false,
         "239.1.2.3/7001/udp"},
        {"7001", MSocketAddress::kUdp, "192.168.3.255", 7001, "192.168.3.255", true, false, false,
         "192.168.3.255/7001/udp"},
        {"7001", MSocketAddress::kTcp, "10.1.2.255", 7001, "10.1.2.255", false, false, false,
         "10.1.2.255/7001/tcp"},
        {"7001", MSocketAddress::kTcp, "255.255.255.255", 7001, "255.255.255.255", true, false, false,
         "255.255.255.255/7001/tcp"},
        {"7001", MSocketAddress::kTcp, "localhost", 7001, "127.0.0.1", false, false, false,
         "localhost/7001/tcp"},
        {"12abc", 2, "127.0.0.1", 12, "127.0.0.1", false, false, false, "127.0.0.1/12/unx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.service) + " " + (c.host ? c.host : "(null)"));
        const MSocketAddress address = Build(c.service, c.protocol, c.host);
        EXPECT_EQ(address.GetPort(), c.port);
        // Both sides are in network byte order, as inet_addr returns it.
        EXPECT_EQ(address.GetAddress(), c.ip ? inet_addr(c.ip) : MSocketAddress::kNoAddress);
        EXPECT_EQ(address.IsBroadcast(), c.broadcast);
        EXPECT_EQ(address.IsMulticast(), c.multicast);
        EXPECT_EQ(address.IsEmpty(), c.empty);
        EXPECT_EQ(address.ToText(), c.text);
        EXPECT_TRUE(address.GetReport());
        // On Linux 2 is AF_INET, and the socket types are 1 for a stream and 2 for datagrams. Only
        // udp gets datagrams, so the "unx" row expects a stream.
        EXPECT_EQ(address.GetFamily(), 2);
        EXPECT_EQ(address.GetSocketType(), c.protocol == MSocketAddress::kUdp ? 2 : 1);
    }
}

TEST(MSocketAddressTest, ANewAddressIsEmptyAndAnyOtherProtocolHasNoName) {
    MSocketAddress address;
    EXPECT_TRUE(address.IsEmpty());
    EXPECT_EQ(address.GetService().ToString(), "0");
    EXPECT_EQ(address.GetHost().ToString(), "");
    // The parts are host, service and protocol, so an address without a host begins with the
    // slash. The defaults are service 0 and tcp.
    EXPECT_EQ(address.ToText(), "/0/tcp");
    // An unknown protocol number leaves the last part blank, and the address is built all the
    // same.
    EXPECT_EQ(Build("1", 7, "127.0.0.1").ToText(), "127.0.0.1/1/");
}

TEST(MSocketAddressTest, AHostThatDoesNotResolveIsLoggedAndLeftWithoutAddress) {
    LogRecorder log;
    const MSocketAddress address = Build("7001", MSocketAddress::kTcp, "nosuchhost.invalid");
    EXPECT_EQ(address.GetAddress(), MSocketAddress::kNoAddress);
    EXPECT_FALSE(address.IsBroadcast());
    EXPECT_TRUE(log.Has(2, "Cannot get \"nosuchhost.invalid\" host entry"));

    MSocketAddress fromHost;
    fromHost.InitFromHost(MIpHost("nosuchhost.invalid"));
    EXPECT_EQ(fromHost.GetAddress(), MSocketAddress::kNoAddress);
    // Each of the two failed builds logs one line, whichever of the two methods was called.
    EXPECT_EQ(log.messages.size(), 2u);
}

// A host without an address keeps the reason, and no stand-in address: a name under "invalid"
// fails at once, without the resolver (RFC 6761), and so does a name too long for the resolver,
// whatever its letters' case or a last dot. A host written as an address, IPv4 or IPv6 (in
// brackets too), is taken as it stands.
TEST(MSocketAddressTest, AHostWithoutAnAddressKeepsItsReasonAndAnAddressAsWrittenIsTaken) {
    const std::string label(63, 'a');
    // Three labels of 63 with their dots make 192 characters, 53 more make 245, and ".invalid"
    // brings the name to 253, the longest one still accepted. One more letter in front goes over
    // the limit, while a dot at the end is not counted.
    const std::string longest = label + "." + label + "." + label + "." + std::string(53, 'b') + ".invalid";
    ASSERT_EQ(longest.size(), 253u);
    const struct {
        std::string host;
        std::string failure;
    } failing[] = {
        {"no-such-host.invalid", "Name or service not known"},
        {"No-Such-Host.INVALID.", "Name or service not known"},
        {"invalid", "Name or service not known"},
        {longest, "Name or service not known"},
        {longest + ".", "Name or service not known"},
        {"x" + longest, "not looked up: a host name longer than 253 characters"},
        {std::string(10000, 'h'), "not looked up: a host name longer than 253 characters"},
        {std::string(64, 'c') + ".example",
         "not looked up: a host name with a label longer than 63 characters"},
    };
    // The total length is checked before the labels: 10000 letters form one label that is far too
    // long, yet the reason given is the name's length. The label reason needs a short name, here
    // 64 letters and ".example".
    for (const auto& c : failing) {
        SCOPED_TRACE(c.host.substr(0, 70));
        const MSocketAddress address = Build("7001", MSocketAddress::kTcp, c.host.c_str());
        EXPECT_EQ(address.GetFailure(), c.failure);
        EXPECT_EQ(address.GetAddress(), MSocketAddress::kNoAddress);
        EXPECT_EQ(address.GetFamily(), AF_INET);
        // The port is read apart from the host and is kept even when the host fails.
        EXPECT_EQ(address.GetPort(), 7001);
    }

    for (const char* host : {"::1", "[::1]"}) {
        SCOPED_TRACE(host);
        const MSocketAddress address = Build("7001", MSocketAddress::kTcp, host);
        EXPECT_EQ(address.GetFailure(), "");
        ASSERT_EQ(address.GetFamily(), AF_INET6);
        ASSERT_EQ(address.GetSocketAddressLength(), sizeof(sockaddr_in6));
        sockaddr_in6 ipv6{};
        // Copied into a proper object instead of cast, which avoids any question of alignment.
        std::memcpy(&ipv6, address.GetSocketAddress(), sizeof ipv6);
        EXPECT_TRUE(IN6_IS_ADDR_LOOPBACK(&ipv6.sin6_addr));
        EXPECT_EQ(ntohs(ipv6.sin6_port), 7001);
        EXPECT_EQ(address.GetPort(), 7001);
        // GetAddress() can only give an IPv4 address, so it has none to give here although the
        // address is complete. Whether there is an address at all is for IsEmpty() to tell.
        EXPECT_EQ(address.GetAddress(), MSocketAddress::kNoAddress);
        EXPECT_FALSE(address.IsEmpty());
        EXPECT_FALSE(address.IsBroadcast());
        EXPECT_FALSE(address.IsMulticast());
        EXPECT_EQ(address.ToText(), std::string(host) + "/7001/tcp");
    }
    const MSocketAddress noPort = Build("none", MSocketAddress::kTcp, "127.0.0.1");
    // A bad service has a reason of its own, even though the host is fine.
    EXPECT_EQ(noPort.GetFailure(), "'none' is no port from 1 to 65535");
    EXPECT_TRUE(noPort.IsEmpty());
}

// Of a name's addresses the first IPv4 one is taken, else the first IPv6 one: a server reached
// over IPv4 is reached so still, where the resolver may list ::1 first.
TEST(MSocketAddressTest, ANameGivesItsFirstIpv4AddressElseItsFirstIpv6One) {
    sockaddr_in6 first6{};
    first6.sin6_family = AF_INET6;
    first6.sin6_addr = in6addr_loopback;
    sockaddr_in6 second6 = first6;
    // Turns the second address into fd00::1, so that picking it by mistake would fail the loopback
    // check below.
    second6.sin6_addr.s6_addr[0] = 0xfd;
    sockaddr_in first4{};
    first4.sin_family = AF_INET;
    first4.sin_addr.s_addr = inet_addr("127.0.0.2");
    sockaddr_in second4 = first4;
    second4.sin_addr.s_addr = inet_addr("127.0.0.3");
    // Builds one entry of a getaddrinfo() result by hand. It points to the address passed in and
    // does not copy it, so those variables must outlive the list.
    const auto entry = [](auto& address, addrinfo* next) {
        addrinfo info{};
        info.ai_family = reinterpret_cast<sockaddr*>(&address)->sa_family;
        info.ai_addr = reinterpret_cast<sockaddr*>(&address);
        info.ai_addrlen = sizeof address;
        info.ai_next = next;
        return info;
    };
    addrinfo last4 = entry(second4, nullptr);
    addrinfo ipv4 = entry(first4, &last4);
    addrinfo later6 = entry(second6, &ipv4);
    addrinfo mixed = entry(first6, &later6);
    HostLookup::Answer answer = HostLookup::Choose(&mixed);
    ASSERT_EQ(answer.length, sizeof(sockaddr_in));
    EXPECT_EQ(reinterpret_cast<const sockaddr_in&>(answer.address).sin_addr.s_addr, inet_addr("127.0.0.2"));
    // The entries are linked by pointer, so cutting here shortens the list that starts at mixed:
    // only the two IPv6 addresses remain.
    later6.ai_next = nullptr;
    answer = HostLookup::Choose(&mixed);
    ASSERT_EQ(answer.length, sizeof(sockaddr_in6));
    EXPECT_TRUE(IN6_IS_ADDR_LOOPBACK(&reinterpret_cast<const sockaddr_in6&>(answer.address).sin6_addr));
    answer = HostLookup::Choose(nullptr);
    // Length 0 marks an answer without an address, and the failure text then says why.
    EXPECT_EQ(answer.length, 0u);
    EXPECT_EQ(answer.failure, gai_strerror(EAI_NODATA));
}

// Built for a later lookup, a host name waits for its answer, which its owner gets on a thread of
// its own; a host written as an address needs none.
TEST(MSocketAddressTest, AnAddressBuiltForALaterLookupTakesItsAnswer) {
    LogRecorder log;
    const MIpHost name("localhost");
    MSocketAddress address;
    // The last argument, false, keeps the call from looking the name up.
    address.InitFromHostService(MIpService("7001"), MSocketAddress::kTcp, &name, false);
    EXPECT_TRUE(address.NeedsLookup());
    EXPECT_EQ(address.GetFailure(), "not looked up yet");
    EXPECT_EQ(address.GetAddress(), MSocketAddress::kNoAddress);
    const HostLookup lookup("localhost");
    std::optional<HostLookup::Answer> answer;
    // Poll() returns at once and has no value until the lookup has ended, so it is asked again
    // every 5 milliseconds up to a time limit.
    for (const auto end = TestWaitsEnd(); !answer && std::chrono::steady_clock::now() < end;) {
        answer = lookup.Poll();
        if (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(answer);
    address.SetLookupAnswer(*answer);
    EXPECT_FALSE(address.NeedsLookup());
    EXPECT_EQ(address.GetFailure(), "");
    EXPECT_EQ(address.GetAddress(), inet_addr("127.0.0.1"));  // IPv4 first, where ::1 may come first
    EXPECT_EQ(address.GetPort(), 7001);

    address.SetLookupAnswer(HostLookup::Run("no-such-host.invalid"));
    EXPECT_EQ(address.GetFailure(), "Name or service not known");
    EXPECT_EQ(address.GetAddress(), MSocketAddress::kNoAddress);
    // The log names the host the address was built with, not the name that was looked up for this
    // answer.
    EXPECT_TRUE(log.Has(2, "Cannot get \"localhost\" host entry"));

    const MIpHost numeric("127.0.0.1");
    // Building the same object again clears the failure left by the last answer.
    address.InitFromHostService(MIpService("7001"), MSocketAddress::kTcp, &numeric, false);
    EXPECT_FALSE(address.NeedsLookup());
    EXPECT_EQ(address.GetAddress(), inet_addr("127.0.0.1"));
    for (const char* host : {"127.0.0.1", "::1", "[::1]"}) EXPECT_TRUE(HostLookup::IsAddress(host)) << host;
    // Brackets alone do not make an address: what stands inside them has to be one.
    for (const char* host : {"localhost", "no-such-host.invalid", "[localhost]"})
        EXPECT_FALSE(HostLookup::IsAddress(host)) << host;
}

TEST(MSocketAddressTest, InitFromHostTakesTheHostWithServiceZero) {
    MSocketAddress address;
    address.InitFromHost(MIpHost("127.0.0.2"));
    EXPECT_EQ(address.GetAddress(), inet_addr("127.0.0.2"));
    // Unlike a build with service "0", which drops the address, this one keeps the host's address
    // next to port 0.
    EXPECT_EQ(address.GetPort(), 0);
    EXPECT_EQ(address.ToText(), "127.0.0.2/0/tcp");
    address.InitFromHost(MIpHost(""));
    // An empty host gives no address, where a null host gives 0.0.0.0.
    EXPECT_EQ(address.GetAddress(), MSocketAddress::kNoAddress);
    EXPECT_TRUE(address.IsEmpty());
}

// Blanks and tabs in front are skipped and reading stops at the first character that is no digit.
// Text without digits gives an empty service, not the "0" of a new one. From bytes, only the given
// length is taken, here 3 of 5.
TEST(MSocketAddressTest, ServicesTakeTheirLeadingDigits) {
    MIpService service;
    EXPECT_EQ(service.ToString(), "0");
    service.FromLeadingDigits(" \t 7001/x");
    EXPECT_EQ(service.ToString(), "7001");
    service.FromLeadingDigits("name");
    EXPECT_EQ(service.ToString(), "");
    service.InitFromBytes("12345", 3);
    EXPECT_EQ(service.ToString(), "123");
}

TEST(SocketErrorTextTest, EveryNumberOfTheTableHasItsText) {
    const std::pair<int, const char*> table[] = {
        {10004, "Interrupted system call"},
        {10009, "Bad file descriptor"},
        {10013, "Permission denied"},
        {10014, "Bad address"},
        {10022, "Invalid argument"},
        {10024, "Too many open files"},
        {10035, "Resource temporarily unavailable"},
        {10036, "Operation now in progress"},
        {10037, "Operation already in progress"},
        {10038, "Socket operation on non-socket"},
        {10039, "Destination address required"},
        {10040, "Message too long"},
        {10041, "Protocol wrong type for socket"},
        {10042, "Protocol not available"},
        {10043, "Protocol not supported"},
        {10044, "Socket type not supported"},
        {10045, "Operation not supported on socket"},
        {10046, "Protocol family not supported"},
        {10047, "Address family not supported by protocol"},
        {10048, "Address already in use"},
        {10049, "Can't assign requested address"},
        {10050, "Network is down"},
        {10051, "Network is unreachable"},
        {10052, "Network connection dropped on reset"},
        {10053, "Software caused connection abort"},
        {10054, "Connection reset by peer"},
        {10055, "No buffer space available"},
        {10056, "Socket is already connected"},
        {10057, "Socket is not connected"},
        {10058, "Can't send after socket shutdown"},
        {10059, "Too many references: can't splice"},
        {10060, "Connection timed out"},
        {10061, "Connection refused"},
        {10062, "Too many levels of symbolic links"},
        {10063, "File name too long"},
        {10064, "Host is down"},
        {10065, "No route to host"},
        {10066, "Directory not empty"},
        {10067, "Too many processes"},
        {10068, "Too many users"},
        {10069, "Disc quota exceeded"},
        {10070, "Stale NFS file handle"},
        {10071, "Object is remote"},
        {10091, "Network subsystem unavailable"},
        {10092, "Requested WinSock version not supported"},
        {10093, "WinSock was not initialized"},
        {10101, "Graceful shutdown in progress"},
        {11001, "Unknown host"},
        {11002, "Host name lookup failure"},
        {11003, "Unknown server error"},
        {11004, "No address associated with name"},
    };
    for (const auto& [number, text] : table) EXPECT_STREQ(GetSocketErrorText(number), text) << number;
    // These numbers lie before, between and behind the entries of the table. Each must give the
    // general text with its own number in it, the negative one included.
    for (int number : {0, 10000, 10005, 10072, 10090, 10094, 10100, 11000, 11005, -1}) {
        EXPECT_EQ(std::string(GetSocketErrorText(number)), "Unknown socket error: " + std::to_string(number));
    }
}

TEST(SocketErrorTextTest, ErrnoValuesMapToTheWindowsNumbers) {
    // EINPROGRESS shares 10035 with EAGAIN and does not become 10036, although the table has a
    // text for that. A connect still under way thus looks the same as a call that would block.
    const std::pair<int, int> cases[] = {{EAGAIN, 10035},       {EINPROGRESS, 10035}, {ECONNREFUSED, 10061},
                                         {ECONNRESET, 10054},   {ETIMEDOUT, 10060},   {EADDRINUSE, 10048},
                                         {EHOSTUNREACH, 10065}, {ENOTCONN, 10057},    {EBADF, 10009}};
    for (const auto& [value, number] : cases) EXPECT_EQ(SocketErrorFromErrno(value), number) << value;
    // The resolver's EAI_ codes are a separate set from the errno values, so they have their own
    // conversion.
    EXPECT_EQ(SocketErrorFromResolver(EAI_NONAME), 11001);
    EXPECT_EQ(SocketErrorFromResolver(EAI_AGAIN), 11002);
    EXPECT_EQ(SocketErrorFromResolver(EAI_FAIL), 11003);
    EXPECT_EQ(SocketErrorFromResolver(EAI_NODATA), 11004);
}

TEST(SocketErrorTextTest, TheLocalHostNameIsTheMachinesName) {
    char name[256] = {};
    // One byte less than the array is offered, so the name ends in a zero even if it had to be
    // cut.
    ASSERT_EQ(gethostname(name, sizeof name - 1), 0);
    EXPECT_EQ(GetLocalHostName(), name);
    EXPECT_TRUE(StartSocketLibrary());
    // The answer for true depends on the machine, so the test only asks that there is one.
    EXPECT_FALSE(GetLocalHostName(true).empty());
}
