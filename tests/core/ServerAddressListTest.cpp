// Server addresses as users write them and as the settings keep them.
#include <gtest/gtest.h>

#include <string>

#include "core/ServerAddressList.h"

namespace {

// Each text is parsed once and then checked through the separate host and port lists, the text
// written back, and a second list built from those two lists.
TEST(ServerAddressList, ReadsHostsAndPortsAndWritesThemBack) {
    const std::string label(63, 'a');
    // Three labels of 63 with a dot after each, then 61 more: 3 * 63 + 3 + 61 = 253 characters.
    // The case below adds a last dot, 254 in all, and must still parse.
    const std::string longest = label + "." + label + "." + label + "." + std::string(61, 'b');
    const struct {
        std::string text;
        std::string hosts;
        std::string ports;
        // Differs from the text given where a port has leading zeros: 0080 comes back as 80.
        std::string written;
    } cases[] = {
        {"reporting.example.net:7001", "reporting.example.net", "7001", "reporting.example.net:7001"},
        {"a.example:1,127.0.0.1:65535,[::1]:7002,b_c-d:0080", "a.example,127.0.0.1,::1,b_c-d",
         "1,65535,7002,80", "a.example:1,127.0.0.1:65535,[::1]:7002,b_c-d:80"},
        {"[fe80::1]:7001", "fe80::1", "7001", "[fe80::1]:7001"},
        // The longest name the resolver takes, its longest labels, a last dot apart.
        {longest + ".:7001", longest + ".", "7001", longest + ".:7001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ServerAddressList list;
        // A successful parse must clear the message an earlier failure left, so it starts out
        // non-empty.
        std::string error = "stale";
        ASSERT_TRUE(list.Parse(c.text, error));
        EXPECT_EQ(error, "");
        EXPECT_EQ(list.HostNameList(), c.hosts);
        EXPECT_EQ(list.PortList(), c.ports);
        EXPECT_EQ(list.Text(), c.written);
        // The host list holds ::1 without its brackets, so FromLists must still lead to [::1]:7002
        // in the text.
        EXPECT_EQ(ServerAddressList::FromLists(c.hosts, c.ports).Text(), c.written);
    }
}

TEST(ServerAddressList, TellsWhatIsWrongWithTheFirstWrongEntryAndKeepsWhatItHad) {
    const std::string notHostPort = "is not HOST:PORT (an IPv6 address goes in brackets: [::1]:7001)";
    const std::string noPort = "has no port from 1 to 65535";
    const std::string longName = "has a host name longer than 253 characters";
    const std::string longLabel = "has a host name with a label longer than 63 characters";
    const std::string label(63, 'a');
    // 3 * 63 + 3 + 62 = 254 characters, one too many, while each label stays within 63: only the
    // length of the whole name can be the reason.
    const std::string tooLong = label + "." + label + "." + label + "." + std::string(62, 'b');
    const struct {
        std::string text;
        // The message quotes the wrong entry alone, not the whole text, and cuts it to 60
        // characters and three dots when it is long. The name of 10000 letters breaks both limits,
        // and the whole name's is the one reported.
        std::string error;
    } cases[] = {
        {"", "'' " + notHostPort},
        {"reporting.example.net", "'reporting.example.net' " + notHostPort},
        {"::1:7001", "'::1:7001' " + notHostPort},
        {"[::1]7001", "'[::1]7001' " + notHostPort},
        {"h:7001,", "'' " + notHostPort},
        {"h:7001,,g:7002", "'' " + notHostPort},
        {":7001", "':7001' has no host name"},
        {"[]:7001", "'[]:7001' has no host name"},
        {"[fe80::1%eth0]:7001", "'[fe80::1%eth0]:7001' is no IPv6 address"},
        {"a b:7001",
         "'a b:7001' has a host name with characters other than letters, digits, '-', '.' and '_'"},
        {" h:7001", "' h:7001' has a host name with characters other than letters, digits, '-', '.' and '_'"},
        {"h:", "'h:' " + noPort},
        {"h:0", "'h:0' " + noPort},
        {"h:65536", "'h:65536' " + noPort},
        {"h:+7", "'h:+7' " + noPort},
        {"h:7001 ", "'h:7001 ' " + noPort},
        {"h:99999999999999999999", "'h:99999999999999999999' " + noPort},
        {"good:1,bad", "'bad' " + notHostPort},
        {"[1:2:3]:7001", "'[1:2:3]:7001' is no IPv6 address"},
        {"[:::]:7001", "'[:::]:7001' is no IPv6 address"},
        {label + "x.example:7001", "'" + (label + "x.example:7001").substr(0, 60) + "...' " + longLabel},
        {tooLong + ":7001", "'" + tooLong.substr(0, 60) + "...' " + longName},
        {std::string(10000, 'h') + ":7001", "'" + std::string(60, 'h') + "...' " + longName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ServerAddressList list;
        std::string error;
        // The list starts with an entry so that a failed parse can be seen to leave it alone:
        // "good:1,bad" must not leave good:1 behind either.
        ASSERT_TRUE(list.Parse("kept:7001", error));
        EXPECT_FALSE(list.Parse(c.text, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(list.Text(), "kept:7001");
    }
}

// The settings' lists pair up only when both are there and of one length; a last comma ends a
// list, as the settings file's lists are read.
TEST(ServerAddressList, PairsTheSettingsListsOnlyWhenTheyMatch) {
    // Parse, in contrast, takes a last comma as the start of an empty entry and refuses "h:7001,".
    EXPECT_EQ(ServerAddressList::FromLists("h1,h2,", "1,2").Text(), "h1:1,h2:2");
    // Unequal lengths give an empty list, not the pairs that could be made, here h1:1.
    EXPECT_TRUE(ServerAddressList::FromLists("h1,h2", "1").Empty());
    EXPECT_TRUE(ServerAddressList::FromLists("", "1").Empty());
    EXPECT_TRUE(ServerAddressList::FromLists("h1", "").Empty());
}

}  // namespace
