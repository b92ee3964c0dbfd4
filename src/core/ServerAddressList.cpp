/*
 * Checks a typed address text entry by entry, keeps the host and port pairs, and writes them out
 * again as one text or as two lists. Parse gathers the pairs in a local vector and replaces
 * addresses_ only after the last entry has passed, so one wrong entry discards the whole text.
 * FromLists pairs the entries of two lists by position and applies none of Parse's checks to them.
 */
#include "core/ServerAddressList.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>

namespace {

bool IsHostCharacter(char c, bool bracketed) {
    const auto u = static_cast<unsigned char>(c);
    if (bracketed) return std::isxdigit(u) || c == ':' || c == '.';
    return std::isalnum(u) || c == '-' || c == '.' || c == '_';
}

// The comma-separated entries of a text; an empty text is one empty entry.
std::vector<std::string> SplitAtCommas(const std::string& text) {
    std::vector<std::string> entries;
    for (std::size_t start = 0;;) {
        // Without a further comma find gives npos, which min turns into the text's size, the mark
        // of the last entry. So "a,,b" gives "a", "" and "b", and "a," gives "a" and "".
        const std::size_t comma = std::min(text.find(',', start), text.size());
        entries.push_back(text.substr(start, comma - start));
        if (comma == text.size()) return entries;
        start = comma + 1;
    }
}

std::string JoinWithCommas(const std::vector<ServerAddressList::Address>& addresses,
                           std::string ServerAddressList::Address::*part) {
    std::string list;
    for (const ServerAddressList::Address& address : addresses)
        list += (list.empty() ? "" : ",") + address.*part;
    return list;
}

}  // namespace

bool ServerAddressList::Parse(const std::string& text, std::string& error) {
    std::vector<Address> addresses;
    for (const std::string& item : SplitAtCommas(text)) {
        // Returns false so that each check can set the error and leave Parse in one statement.
        const auto wrong = [&](const std::string& why) {
            error = "'" + Shortened(item) + "' " + why;
            return false;
        };
        const bool bracketed = !item.empty() && item.front() == '[';
        // In brackets the colon sought is the one after ']'. When "]:" is missing, npos + 1 wraps
        // to 0, which the next test takes as not found. In "[::1]:7001" the "]:" is at 4, so colon
        // is 5 and the host is the 3 characters from index 1.
        const std::size_t colon = bracketed ? item.find("]:") + 1 : item.find(':');
        if (colon == std::string::npos || (bracketed && colon == 0) ||
            (!bracketed && item.find(':', colon + 1) != std::string::npos))
            return wrong("is not HOST:PORT (an IPv6 address goes in brackets: [::1]:7001)");
        const std::string host = bracketed ? item.substr(1, colon - 2) : item.substr(0, colon);
        const std::string port = item.substr(colon + 1);
        if (host.empty()) return wrong("has no host name");
        // This also refuses a NUL byte, at which inet_pton would stop reading c_str() and judge
        // only the part before it.
        if (!std::all_of(host.begin(), host.end(), [&](char c) { return IsHostCharacter(c, bracketed); }))
            return wrong(bracketed ? "is no IPv6 address"
                                   : "has a host name with characters other than letters, digits, '-', '.' "
                                     "and '_'");
        in6_addr ipv6{};
        if (bracketed && ::inet_pton(AF_INET6, host.c_str(), &ipv6) != 1) return wrong("is no IPv6 address");
        if (const char* tooLong = bracketed ? nullptr : HostNameTooLong(host))
            return wrong(std::string("has ") + tooLong);
        int number = 0;
        // from_chars skips no blanks and takes no '+'. It stops at the first character that is no
        // digit, so "80x" is caught by end, "-1" by the range and a number too large for int by
        // failure.
        const auto [end, failure] = std::from_chars(port.data(), port.data() + port.size(), number);
        if (port.empty() || failure != std::errc() || end != port.data() + port.size() || number < 1 ||
            number > 65535)
            return wrong("has no port from 1 to 65535");
        // Written back from the number, so "0080" is kept as "80".
        addresses.push_back({host, std::to_string(number)});
    }
    addresses_ = std::move(addresses);
    error.clear();
    return true;
}

const char* ServerAddressList::HostNameTooLong(const std::string& host) {
    const std::size_t length = host.size() - (!host.empty() && host.back() == '.' ? 1 : 0);
    if (length > kMostHostNameCharacters) return "a host name longer than 253 characters";
    // After the last label start is length + 1, which ends the loop. For "ab.cd." length is 5, and
    // the labels measured are 0 to 2 and 3 to 5.
    for (std::size_t start = 0; start < length;) {
        const std::size_t dot = std::min(host.find('.', start), length);
        if (dot - start > kMostLabelCharacters) return "a host name with a label longer than 63 characters";
        start = dot + 1;
    }
    return nullptr;
}

std::string ServerAddressList::Shortened(const std::string& text) {
    return text.size() <= 64 ? text : text.substr(0, 60) + "...";
}

ServerAddressList ServerAddressList::FromLists(const std::string& hostList, const std::string& portList) {
    ServerAddressList list;
    if (hostList.empty() || portList.empty()) return list;
    // As the settings file's lists are read: a last comma ends the list.
    const auto entries = [](const std::string& text) {
        std::vector<std::string> list = SplitAtCommas(text);
        if (list.size() > 1 && list.back().empty()) list.pop_back();
        return list;
    };
    const std::vector<std::string> hosts = entries(hostList);
    const std::vector<std::string> ports = entries(portList);
    if (hosts.size() != ports.size()) return list;
    for (std::size_t i = 0; i < hosts.size(); ++i) list.addresses_.push_back({hosts[i], ports[i]});
    return list;
}

std::string ServerAddressList::Text() const {
    std::string text;
    for (const Address& address : addresses_) {
        if (!text.empty()) text += ',';
        // Parse admits a colon only in a bracketed host, so a colon is enough to tell that the
        // brackets must be put back.
        const bool ipv6 = address.Host.find(':') != std::string::npos;
        text += (ipv6 ? "[" + address.Host + "]" : address.Host) + ":" + address.Port;
    }
    return text;
}

std::string ServerAddressList::HostNameList() const {
    return JoinWithCommas(addresses_, &Address::Host);
}

std::string ServerAddressList::PortList() const {
    return JoinWithCommas(addresses_, &Address::Port);
}
