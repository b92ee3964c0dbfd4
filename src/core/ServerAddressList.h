#pragma once
// Reporting servers' addresses as a user writes them, HOST:PORT[,HOST:PORT...] (an IPv6 address in
// brackets: [::1]:7001), and as the settings file keeps them, two comma-separated lists of one
// length (HostNameList and PortList). The client's --server, its Server Connection dialog and the
// demo server's --servers read them with the same check and the same texts. A plain value.
#include <cstddef>
#include <string>
#include <vector>

class ServerAddressList {
public:
    struct Address {
        std::string Host;  // an IPv6 address without its brackets
        std::string Port;  // decimal, 1 to 65535, without leading zeros
    };

    // The longest host name and the longest label of one (between its dots), as the resolver takes
    // them.
    static constexpr std::size_t kMostHostNameCharacters = 253;
    static constexpr std::size_t kMostLabelCharacters = 63;

    // Reads the text whole; false with what is wrong with its first wrong entry (as "'h' is not
    // HOST:PORT (...)", a long entry cut) and the list unchanged. A host is a host name of letters,
    // digits, '-', '.' and '_' within the resolver's lengths, or an IPv6 address in brackets; a port
    // is a decimal number from 1 to 65535. Nothing is trimmed.
    bool Parse(const std::string& text, std::string& error);
    // Why a host name cannot be looked up for its length ("a host name longer than 253
    // characters", "a host name with a label longer than 63 characters"), or null. A last dot
    // counts for nothing.
    static const char* HostNameTooLong(const std::string& host);
    // A text as a line shows it: one of more than 64 characters cut to its first 60 and "...".
    static std::string Shortened(const std::string& text);
    // The pairs of the settings' two lists; empty when either is empty or their lengths differ.
    static ServerAddressList FromLists(const std::string& hostList, const std::string& portList);

    const std::vector<Address>& Addresses() const { return addresses_; }
    bool Empty() const { return addresses_.empty(); }
    // HOST:PORT,HOST:PORT as Parse reads it.
    std::string Text() const;
    // The settings' lists: "host1,host2" and "port1,port2".
    std::string HostNameList() const;
    std::string PortList() const;

private:
    std::vector<Address> addresses_;
};
