/*
 * Checks the list of server addresses that connection attempts work through: the order of the
 * attempts, the retry counts, the joining of hosts with services and the lookup of host names.
 * GetCurrent() is no plain getter, since each call counts as an attempt and may move on to another
 * address. OnConnected() takes the list back to its first address. Lookups are started with
 * StartLookups() and their answers fetched by calling CollectLookups() until it returns false.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "net/MSocketAddressList.h"
#include "support/LogRecorder.h"
#include "support/TestWaits.h"
#include "support/TraceCapture.h"

namespace {

// A host count of 0 means one host per service. Any other value makes the two lists differ in
// length on purpose.
MSocketAddressList MakeList(std::vector<const char*> services, const HostRetryCountList* counts = nullptr,
                            std::size_t hostCount = 0) {
    MIpHostList hosts;
    MIpServiceList serviceList;
    for (std::size_t i = 0; i < (hostCount ? hostCount : services.size()); ++i)
        hosts.push_back(MIpHost("127.0.0.1"));
    for (const char* service : services) serviceList.push_back(MIpService(service));
    return MSocketAddressList(hosts, serviceList, counts);
}

// The ports of the next n attempts.
std::vector<int> Attempts(MSocketAddressList& list, int n) {
    std::vector<int> ports;
    // Reading the port this way uses up an attempt, so two calls of this helper continue one
    // sequence.
    for (int i = 0; i < n; ++i) ports.push_back(list.GetCurrent().GetPort());
    return ports;
}

// With a retry count of 1 the first visit to home is one attempt, and each visit after a switch is
// two: 7000, then 7001 twice, 7000 twice, 7002 twice, and so on. Home comes between any two other
// addresses. A list of one address just repeats it.
TEST(MSocketAddressList, AttemptsAlternateBetweenHomeAndEachOtherAddress) {
    MSocketAddressList three = MakeList({"7000", "7001", "7002"});
    EXPECT_EQ(Attempts(three, 15), (std::vector<int>{7000, 7001, 7001, 7000, 7000, 7002, 7002, 7000, 7000,
                                                     7001, 7001, 7000, 7000, 7002, 7002}));
    MSocketAddressList two = MakeList({"7000", "7001"});
    EXPECT_EQ(Attempts(two, 8), (std::vector<int>{7000, 7001, 7001, 7000, 7000, 7001, 7001, 7000}));
    MSocketAddressList one = MakeList({"7000"});
    EXPECT_EQ(Attempts(one, 3), (std::vector<int>{7000, 7000, 7000}));
}

TEST(MSocketAddressList, ASuccessStartsTheNextRoundAtHome) {
    MSocketAddressList list = MakeList({"7000", "7001", "7002"});
    Attempts(list, 6);  // the sixth attempt goes to 7002
    list[2].SetReport(false);
    EXPECT_EQ(list.OnConnected(), 3u);
    EXPECT_TRUE(list[2].GetReport());
    // Without the success the next attempt would be the second one at 7002. Now the round starts
    // afresh, with a single attempt at home.
    EXPECT_EQ(Attempts(list, 3), (std::vector<int>{7000, 7001, 7001}));
}

TEST(MSocketAddressList, EachStepIsTracedWithItsText) {
    TraceCapture trace;
    SetTraceLevel(5);
    SetTraceMask(0x1800);
    MSocketAddressList list = MakeList({"7000", "7001"});
    Attempts(list, 3);
    const std::string text = trace.Text();
    EXPECT_NE(text.find("Activate address: 127.0.0.1/7000/tcp at: "), std::string::npos) << text;
    EXPECT_NE(text.find("Switch to address: 127.0.0.1/7001/tcp at: "), std::string::npos) << text;
    EXPECT_EQ(text.find("Switch address"), std::string::npos) << text;
}

// The flag none passes a null pointer, which is a different input from an empty list, though both
// end in the same counts.
struct CountCase {
    const char* name;
    std::vector<uint32_t> given;
    bool none;
    std::vector<uint32_t> stored;
};

// A missing count becomes 1, and the last one given is repeated for the addresses after it. A zero
// becomes 3 for the first address and 1 for the second, while anything above 98 becomes 99.
TEST(MSocketAddressList, RetryCounts) {
    const CountCase cases[] = {
        {"none", {}, true, {1, 1, 1}},
        {"empty", {}, false, {1, 1, 1}},
        {"one for all", {2}, false, {2, 2, 2}},
        {"zero", {0, 0, 5}, false, {3, 1, 5}},
        {"above 98", {150, 99, 98}, false, {99, 99, 98}},
        {"last repeats", {4, 6}, false, {4, 6, 6}},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostRetryCountList counts;
        for (uint32_t v : c.given) counts.push_back(HostRetryCount(v));
        MSocketAddressList list = MakeList({"7000", "7001", "7002"}, c.none ? nullptr : &counts);
        ASSERT_EQ(list.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(list.GetRetryCount(i), c.stored[i]);
    }
    HostRetryCountList two;
    two.push_back(HostRetryCount(2));
    MSocketAddressList list = MakeList({"7000", "7001"}, &two);
    // With a count of 2 the first visit has two attempts and the one after the switch three, one
    // more than the count.
    EXPECT_EQ(Attempts(list, 7), (std::vector<int>{7000, 7000, 7001, 7001, 7001, 7000, 7000}));
}

TEST(MSocketAddressList, ListsOfDifferentLengthsAreLoggedAndCut) {
    LogRecorder log;
    MSocketAddressList list = MakeList({"7000", "7001"}, nullptr, 3);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_TRUE(log.Has(2, "SocketAddressList number of host [3] does not match number of service [2]."));
}

TEST(MSocketAddressList, EnableReportsAndAnEmptyList) {
    MSocketAddressList list = MakeList({"7000", "7001"});
    list[0].SetReport(false);
    list[1].SetReport(false);
    // Both flags were off, and the answer is 2.
    EXPECT_EQ(list.EnableReports(), 2u);
    EXPECT_TRUE(list[0].GetReport() && list[1].GetReport());

    LogRecorder log;
    MSocketAddressList empty = MakeList({});
    // An empty list still returns an address that can be read, an empty one, and logs the reason.
    EXPECT_TRUE(empty.GetCurrent().IsEmpty());
    EXPECT_TRUE(log.Has(2, "SocketAddressList is empty"));
}

// Starts the lookups of the list's host names and waits for their answers.
void EndLookups(MSocketAddressList& list) {
    list.StartLookups();
    // CollectLookups() returns true while answers are outstanding. The time limit keeps a slow
    // resolver from hanging the test.
    for (const auto end = TestWaitsEnd(); list.CollectLookups() && std::chrono::steady_clock::now() < end;)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_FALSE(list.CollectLookups());
}

// The desk moved to another network (a VPN came up, the server moved): the name that gave one
// address now gives another, and the next login's start looks it up again. A host written as an
// address keeps it.
TEST(MSocketAddressList, EveryStartLooksTheHostNamesUpAgain) {
    MIpHostList hosts;
    hosts.push_back(MIpHost("localhost"));
    hosts.push_back(MIpHost("127.0.0.3"));
    MIpServiceList services;
    services.push_back(MIpService("7000"));
    services.push_back(MIpService("7001"));
    // The last argument, false, leaves the name without a lookup until StartLookups().
    MSocketAddressList list(hosts, services, nullptr, false);
    EndLookups(list);
    EXPECT_EQ(list[0].GetAddress(), inet_addr("127.0.0.1"));
    // The answer the name gave on the network before.
    const HostLookup::Answer before = HostLookup::Run("127.0.0.2");
    ASSERT_NE(before.length, 0u);
    list[0].SetLookupAnswer(before);
    ASSERT_EQ(list[0].GetAddress(), inet_addr("127.0.0.2"));
    EndLookups(list);
    EXPECT_EQ(list[0].GetAddress(), inet_addr("127.0.0.1"));
    // An answer replaces the address but keeps the port from the service.
    EXPECT_EQ(list[0].GetPort(), 7000);
    EXPECT_EQ(list[1].GetAddress(), inet_addr("127.0.0.3"));
    EXPECT_EQ(list[1].GetPort(), 7001);
}

}  // namespace
