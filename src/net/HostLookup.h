#pragma once
// The address of a host for a connection. A host written as an IPv4 or IPv6 address (an IPv6 one
// also in brackets) is taken as it stands, without asking the resolver; a host name is looked up
// through the system's resolver, its first IPv4 address preferred to its first IPv6 one (a server
// reached over IPv4 today is reached the same way). A name under "invalid" fails at once, as
// RFC 6761 asks of resolvers, and so does a name too long for the resolver; a failed lookup gives
// no address, never a stand-in to connect to.
//
// A HostLookup runs one lookup on a thread of its own, so that a slow resolver (an unreachable name
// server holds getaddrinfo for seconds) never holds the GUI thread: its owner asks for the answer
// on its own passes. A lookup dropped before its answer finishes on its thread, unseen. Copies
// share the one lookup.
#include <netdb.h>
#include <sys/socket.h>

#include <future>
#include <optional>
#include <string>

class HostLookup {
public:
    struct Answer {
        sockaddr_storage address{};  // its port 0
        socklen_t length = 0;        // 0 when there is no address
        std::string failure;         // why there is none: the resolver's reason
    };

    // The answer for host, looked up on the calling thread when host is a name.
    static Answer Run(const std::string& host);
    // Whether host is written as an address: its answer needs no resolver.
    static bool IsAddress(const std::string& host);
    // The answer of the resolver's list: its first IPv4 address, else its first IPv6 one.
    static Answer Choose(const addrinfo* list);

    // Starts the lookup of host.
    explicit HostLookup(const std::string& host);
    // The answer once the lookup has ended; nothing while it runs.
    std::optional<Answer> Poll() const;

private:
    std::shared_future<Answer> answer_;
};
