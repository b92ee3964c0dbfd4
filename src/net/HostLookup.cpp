/*
 * Turns a host text into one socket address or a failure text. Run answers too-long and "invalid"
 * names itself and hands the rest to getaddrinfo, whose list Choose reduces to a single entry. The
 * constructor runs Run on a detached thread, which shares nothing with the object but the
 * promise's state, and Poll looks at that state without waiting.
 */
#include "net/HostLookup.h"

#include <netdb.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>
#include <utility>

#include "core/ServerAddressList.h"

namespace {

// The host as the resolver takes it: an IPv6 address without its brackets.
std::string Unbracketed(const std::string& host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') return host.substr(1, host.size() - 2);
    return host;
}

// A name of the special-use domain "invalid" (RFC 6761), a last dot counting for nothing.
bool IsInvalidName(std::string name) {
    if (!name.empty() && name.back() == '.') name.pop_back();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The character before the suffix must be a dot: in "a.invalid" (9 characters) index 9 - 7 - 1
    // = 1 is one, while "notinvalid" has 't' at index 2 and goes on to the resolver.
    constexpr std::string_view kDomain = "invalid";
    return name == kDomain || (name.size() > kDomain.size() && name.ends_with(kDomain) &&
                               name[name.size() - kDomain.size() - 1] == '.');
}

// The resolver's reason for a getaddrinfo result code.
std::string ResolverReason(int code, int error) {
    if (code == EAI_SYSTEM) return std::system_category().message(error);
    return gai_strerror(code);
}

}  // namespace

bool HostLookup::IsAddress(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // AI_NUMERICHOST makes getaddrinfo refuse names instead of querying for them, so this never
    // waits on a name server.
    hints.ai_flags = AI_NUMERICHOST;
    addrinfo* result = nullptr;
    const bool numeric = getaddrinfo(Unbracketed(host).c_str(), nullptr, &hints, &result) == 0;
    if (result) freeaddrinfo(result);
    return numeric;
}

HostLookup::Answer HostLookup::Run(const std::string& hostText) {
    Answer answer;
    const std::string host = Unbracketed(hostText);
    if (const char* tooLong = ServerAddressList::HostNameTooLong(host)) {
        answer.failure = std::string("not looked up: ") + tooLong;
        return answer;
    }
    if (IsInvalidName(host)) {
        answer.failure = gai_strerror(EAI_NONAME);
        return answer;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    // Only EAI_SYSTEM leaves its reason in errno, so errno is cleared first and read straight
    // after the call.
    errno = 0;
    const int code = getaddrinfo(host.c_str(), nullptr, &hints, &result);
    if (code != 0) {
        answer.failure = ResolverReason(code, errno);
        return answer;
    }
    answer = Choose(result);
    freeaddrinfo(result);
    return answer;
}

HostLookup::Answer HostLookup::Choose(const addrinfo* list) {
    Answer answer;
    const addrinfo* chosen = nullptr;
    for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
        if (entry->ai_family != AF_INET && entry->ai_family != AF_INET6) continue;
        // An IPv4 entry replaces a chosen IPv6 one but not an earlier IPv4 one: for the list v6,
        // v4-a, v4-b the choice is v4-a.
        if (!chosen || (entry->ai_family == AF_INET && chosen->ai_family != AF_INET)) chosen = entry;
    }
    if (chosen && chosen->ai_addrlen <= sizeof answer.address) {
        std::memcpy(&answer.address, chosen->ai_addr, chosen->ai_addrlen);
        answer.length = chosen->ai_addrlen;
    } else {
        answer.failure = gai_strerror(EAI_NODATA);
    }
    return answer;
}

HostLookup::HostLookup(const std::string& host) {
    std::promise<Answer> promise;
    // The future must be taken before the promise moves into the thread. Unlike one from
    // std::async, it does not block when destroyed.
    answer_ = promise.get_future().share();
    std::thread([host, promise = std::move(promise)]() mutable { promise.set_value(Run(host)); }).detach();
}

std::optional<HostLookup::Answer> HostLookup::Poll() const {
    if (answer_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
    return answer_.get();
}
