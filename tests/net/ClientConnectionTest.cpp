#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "ClientEventFixture.h"
#include "LoopbackPeer.h"
#include "net/MSocket.h"
#include "net/MSocketBufferingOut.h"
#include "support/LogRecorder.h"
#include "support/TestWaits.h"

namespace {

using namespace std::string_literals;

std::string FiveDigits(uint16_t port) {
    std::string digits = std::to_string(port);
    return std::string(5 - digits.size(), '0') + digits;
}

std::string Record(char kind, uint16_t port) {
    return std::string(1, kind) + (kind == 'C' ? "Connect to address :    " : "Disconnect from address ") +
           "127.0.0.1                       " + FiveDigits(port) + "tcp0000";
}

class ClientConnection : public ClientEventFixture {
protected:
    // The first entry of the event handed out once connected and the peer has written frames in
    // one go: a batch, read at once.
    HandedEntry FirstOfABatch(const std::string& frames) {
        Build();
        EXPECT_EQ(PumpFor(1).size(), 1u);  // the 'C' record
        EXPECT_TRUE(peer.Accept());
        EXPECT_TRUE(peer.Write(frames));
        HandedEntry first{};
        for (const auto end = TestWaitsEnd(); first.id != 2 && std::chrono::steady_clock::now() < end;)
            first = Next();
        return first;
    }
};

TEST_F(ClientConnection, TheFirstInputStepConnectsAndDeliversTheConnectionRecord) {
    Build();
    EXPECT_EQ(event->GetName(), "Client#2");
    event->SetActive(false);
    EXPECT_EQ(Pump(2).size(), 0u);  // inactive: skipped
    event->SetActive(true);
    const std::vector<HandedEntry> entries = Pump();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].id, 2);
    EXPECT_EQ(entries[0].type, 'T');
    ASSERT_EQ(entries[0].data.size(), 69u);
    EXPECT_EQ(entries[0].data, Record('C', peer.GetPort()));
    EXPECT_EQ(event->hasConnected, 1);
    EXPECT_TRUE(event->IsConnected());
    EXPECT_TRUE(peer.Accept());
    EXPECT_TRUE(vector.IsConnected());
    EXPECT_EQ(mediator.GetWaiter()->GetInputSet()->GetCount(), 1);
    ASSERT_NE(event->FindControl("Desc"), nullptr);
    ASSERT_NE(event->FindControl("com"), nullptr);
    ASSERT_NE(event->FindControl("Disconnect"), nullptr);
}

TEST_F(ClientConnection, QueuedMessagesGoOutFramedAndReceivedFramesComeBackInPlace) {
    Build();
    Queue("TCfirst");
    ASSERT_EQ(PumpFor(1).size(), 1u);  // the 'C' record
    ASSERT_TRUE(peer.Accept());
    Queue("AN1");
    Pump(2);
    EXPECT_EQ(peer.Read(20),
              "\x07\x00\x00\x00"
              "TCfirst\x03"
              "\x03\x00\x00\x00"
              "AN1\x03"s);

    ASSERT_TRUE(
        peer.Write("\x02\x00\x00\x00"
                   "TI\x03 "
                   "\x05\x00\x00\x00"
                   "KB\x03yz\x03  "s));
    const std::vector<HandedEntry> entries = PumpFor(2);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, 'I');
    EXPECT_EQ(entries[0].data, "TI");
    EXPECT_EQ(entries[1].data, "KB\x03yz"s);
    EXPECT_EQ(entries[1].pointer, entries[0].pointer + 8);  // both in the input buffer, not copied
}

// What a handler queues while a batch of received messages is handed out (a heartbeat's answer)
// has gone to the socket by the time the loop hands out anything after that batch.
TEST_F(ClientConnection, WhatAHandlerQueuesGoesOutAtTheEndOfItsBatch) {
    std::vector<std::string> batch{FirstOfABatch("\x02\x00\x00\x00"
                                                 "TH\x03 "
                                                 "\x02\x00\x00\x00"
                                                 "KB\x03 "
                                                 "\x02\x00\x00\x00"
                                                 "KB\x03 "s)
                                       .data};
    ASSERT_EQ(batch, std::vector<std::string>{"TH"});
    Queue("TI");  // its answer, queued by the handler of the batch's first message
    for (HandedEntry entry = Next(); entry.id == 2; entry = Next()) batch.push_back(entry.data);
    EXPECT_EQ(batch, (std::vector<std::string>{"TH", "KB", "KB"}));  // one read
    // The loop has handed out the window event's entry of the next batch: the answer went before.
    ASSERT_EQ(vector.GetNextToSend(), vector.GetCount());
    EXPECT_EQ(event->GetOutputBuffering()->GetPendingBytes(), 0u);
    EXPECT_EQ(peer.Read(8, TestWaitsLeft()),
              "\x02\x00\x00\x00"
              "TI\x03 "s);
}

// The next message of the batch at hand can be looked at, without being taken, while one of its
// messages is handled; nothing beyond the batch is.
TEST_F(ClientConnection, TheNextMessageOfABatchIsSeenAheadWithoutBeingTaken) {
    ASSERT_EQ(FirstOfABatch("\x02\x00\x00\x00"
                            "TH\x03 "
                            "\x03\x00\x00\x00"
                            "KBa\x03"
                            "\x02\x00\x00\x00"
                            "KR\x03 "s)
                  .data,
              "TH");
    auto peek = [&] {
        int32_t length = 0, id = 0, type = 0;
        const char* data = mediator.PeekNextMessage(length, id, type);
        return data ? std::to_string(id) + char(type) + std::string(data, std::size_t(length)) : "none";
    };
    EXPECT_EQ(peek(), "2IKBa");
    EXPECT_EQ(peek(), "2IKBa");
    EXPECT_EQ(Next().data, "KBa");
    EXPECT_EQ(peek(), "2IKR");
    EXPECT_EQ(Next().data, "KR");
    EXPECT_EQ(peek(), "none");
}

struct DropCase {
    const char* name;
    void (*drop)(LoopbackServer&);
};

TEST_F(ClientConnection, APeerThatClosesOrSendsABadFrameGivesOneDisconnectionRecord) {
    const DropCase cases[] = {
        {"close", [](LoopbackServer& peer) { peer.CloseConnection(); }},
        {"reset", [](LoopbackServer& peer) { peer.ResetConnection(); }},
        {"bad frame", [](LoopbackServer& peer) { peer.Write("\x00\x00\x01\x00"s); }},
        {"no end byte",
         [](LoopbackServer& peer) {
             peer.Write(
                 "\x01\x00\x00\x00"
                 "AB  "s);
         }},
    };
    for (const DropCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        MEventMediatorLegacy loop;
        MEventProcessWinMsg windows(3, &loop);
        loop.AddInputEvent(&windows);
        MComVectorMessageMaster queue(1024, 1024, 100, 0);
        TestClientEvent client(loop, queue, MakeList({server.GetService()}));
        const auto pump = [&] {
            std::vector<std::string> handed;
            for (int i = 0; i < 500 && handed.empty(); ++i) {
                int32_t length = 0, id = 0, type = 0;
                const char* data = loop.GetNextMessage(length, id, type);
                if (id == 2)
                    handed.push_back(std::string(1, char(type)) + std::string(data, std::size_t(length)));
            }
            return handed;
        };
        ASSERT_EQ(pump().size(), 1u);
        ASSERT_TRUE(server.Accept());
        c.drop(server);
        const std::vector<std::string> handed = pump();
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_EQ(handed[0], "T" + Record('D', server.GetPort()));
        EXPECT_FALSE(client.IsConnected());
        EXPECT_FALSE(queue.IsConnected());
        EXPECT_EQ(loop.GetWaiter()->GetInputSet()->GetCount(), 0);
    }
}

TEST_F(ClientConnection, MessagesQueuedWhileDisconnectedGoOutAfterTheNextConnection) {
    Build();
    ASSERT_EQ(PumpFor(1).size(), 1u);
    ASSERT_TRUE(peer.Accept());
    peer.CloseConnection();
    ASSERT_EQ(PumpFor(1).size(), 1u);  // the 'D' record
    Queue("AM1");
    Queue("AM2");
    Pump(3);
    EXPECT_EQ(vector.GetNextToSend(), 0u);  // nothing taken while not connected
    EXPECT_TRUE(vector.HasMessagesToSend());
    MoveClock(3);
    const std::vector<HandedEntry> entries = Pump();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].data[0], 'C');
    ASSERT_TRUE(peer.Accept());
    Pump(2);
    EXPECT_EQ(peer.Read(16),
              "\x03\x00\x00\x00"
              "AM1\x03"
              "\x03\x00\x00\x00"
              "AM2\x03"s);
}

TEST_F(ClientConnection, RefusedAttemptsComeAtMostEveryTwoSecondsOnTheChosenAddresses) {
    LoopbackServer second;
    LoopbackServer third;
    const std::string home = peer.GetService();
    const std::string other = second.GetService();
    peer.CloseListener();
    second.CloseListener();
    Build(MakeList({home, other, third.GetService()}));
    LogRecorder log;
    const auto failures = [&](const std::string& port) {
        return std::count_if(log.messages.begin(), log.messages.end(), [&](const LoggedMessage& m) {
            return m.text.find(": Connection refused") != std::string::npos &&
                   m.text.find("/" + port + "/") != std::string::npos;
        });
    };
    // Attempts go A0, A1, A1, A0, A0, then A2, which answers; each one more than 2 s after the last.
    EXPECT_EQ(Pump(5).size(), 0u);
    EXPECT_EQ(failures(home), 1);
    for (uint32_t address : {1u, 1u, 0u, 0u}) {
        const int64_t last = event->GetLastAttempt();
        MoveClock(1);
        EXPECT_EQ(Pump(3).size(), 0u);
        EXPECT_EQ(event->GetLastAttempt(), last);  // not yet two seconds: no attempt
        MoveClock(2);
        EXPECT_EQ(Pump().size(), 0u);
        EXPECT_GT(event->GetLastAttempt(), last);
        EXPECT_EQ(event->GetAddressList()->GetCurrentIndex(), address);
    }
    EXPECT_EQ(failures(home), 1);  // one line per address, however often it is tried
    EXPECT_EQ(failures(other), 1);
    EXPECT_FALSE(third.Accept(LoopbackServer::Wait(0)));
    MoveClock(3);
    const std::vector<HandedEntry> entries = Pump();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].data, Record('C', third.GetPort()));
    EXPECT_TRUE(third.Accept());
}

// The event keeps why each address of its list failed, from its activation or its last connection
// on; every address has failed once each one has. A host name of a list built for later lookups
// is looked up at the activation, and one that has no address fails its attempt with the
// resolver's reason. A new activation forgets the failures, and so does a connection.
TEST_F(ClientConnection, EachAddressKeepsWhyItFailedUntilTheNextActivationOrConnection) {
    MIpHostList hosts;
    MIpServiceList services;
    for (const char* host : {"127.0.0.1", "no-such-host.invalid"}) {
        hosts.push_back(MIpHost(host));
        services.push_back(MIpService(peer.GetService().c_str()));
    }
    peer.CloseListener();
    Build(MSocketAddressList(hosts, services, nullptr, false));
    EXPECT_TRUE((*event->GetAddressList())[1].NeedsLookup());
    event->SetActive(true);
    const auto failures = [this] { return event->GetFailures(); };
    for (const auto end = TestWaitsEnd(); failures().empty() && std::chrono::steady_clock::now() < end;)
        Pump();
    EXPECT_EQ(failures(), (std::vector<std::string>{"Connection refused", ""}));
    EXPECT_FALSE(event->HasEveryAddressFailed());
    EXPECT_EQ((*event->GetAddressList())[1].GetFailure(), "Name or service not known");
    MoveClock(3);
    EXPECT_EQ(Pump().size(), 0u);
    EXPECT_EQ(failures(), (std::vector<std::string>{"Connection refused", "Name or service not known"}));
    EXPECT_TRUE(event->HasEveryAddressFailed());
    event->SetActive(true);
    EXPECT_TRUE(failures().empty());
    EXPECT_FALSE(event->HasEveryAddressFailed());
}

// A failure is forgotten once a connection is made.
TEST_F(ClientConnection, AConnectionForgetsTheFailures) {
    LoopbackServer closed;
    const std::string refused = closed.GetService();
    closed.CloseListener();
    Build(MakeList({refused, peer.GetService()}));
    EXPECT_EQ(Pump(2).size(), 0u);
    EXPECT_EQ(event->GetFailures(), (std::vector<std::string>{"Connection refused", ""}));
    MoveClock(3);
    ASSERT_EQ(Pump(2).size(), 1u);  // the 'C' record
    EXPECT_TRUE(event->IsConnected());
    EXPECT_TRUE(event->GetFailures().empty());
}

TEST_F(ClientConnection, AnUnansweredAddressIsGivenUpAfterHalfASecondAndTheNextOneTried) {
    LoopbackListener silent("127.0.0.1", 0);
    // One connection that is never accepted fills the queue; later requests go unanswered.
    const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
    const MSocketAddress target = silent.MakeAddress();
    ASSERT_EQ(::connect(filler, target.GetSocketAddress(), target.GetSocketAddressLength()), 0);
    Build(MakeList({silent.GetPortText(), peer.GetService()}));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Pump(2).size(), 0u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(450));
    // Given up once, at its wait's end; the next one not yet tried.
    EXPECT_EQ(event->GetFailures(), (std::vector<std::string>{"Connection Timeout", ""}));
    EXPECT_FALSE(event->IsConnected());
    MoveClock(3);
    const std::vector<HandedEntry> entries = Pump();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].data, Record('C', peer.GetPort()));
    ::close(filler);
}

TEST_F(ClientConnection, SetActiveFalseWithARecordPendingKeepsTheEventAskedUntilCollected) {
    Build();
    ASSERT_EQ(PumpFor(1).size(), 1u);
    ASSERT_TRUE(peer.Accept());
    event->SetActive(false);  // disconnects: the 'D' record waits
    EXPECT_EQ(event->GetActivity(), 2);
    EXPECT_FALSE(event->IsConnected());
    const std::vector<HandedEntry> entries = PumpFor(1, 3);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].data, Record('D', peer.GetPort()));
    EXPECT_EQ(event->GetActivity(), 0);
    EXPECT_EQ(Pump(2).size(), 0u);
    EXPECT_TRUE(peer.WaitForClose());
}

TEST_F(ClientConnection, TheOutputStepConnectsOnlyAnEventNotRegisteredForInput) {
    Build();
    Queue("AN1");
    EXPECT_EQ(event->ProcessOutput(nullptr), 0);
    EXPECT_FALSE(event->IsConnected());
    EXPECT_FALSE(peer.Accept(LoopbackServer::Wait(100)));

    MEventMediatorLegacy loop;
    MComVectorMessageMaster queue(1024, 1024, 100, 0);
    queue.AddMessage("AN2", 3);
    MEventActiveTcpSocketWithTime outputOnly(
        4, &loop, new MSocketBufferIn(nullptr, 65536), new MSocketBufferOut(&queue, nullptr, 0, 65536),
        loop.GetWaiter(), event->GetAddressList(), true, false, nullptr, false);
    EXPECT_TRUE(loop.GetInputEvents().empty());
    EXPECT_EQ(outputOnly.ProcessOutput(nullptr), 0);  // connects; the record waits for nobody
    EXPECT_TRUE(outputOnly.IsConnected());
    EXPECT_EQ(outputOnly.HasNotification(), 1);
    ASSERT_TRUE(peer.Accept());
    EXPECT_EQ(outputOnly.ProcessOutput(nullptr), 2);  // the pending byte is cleared, the queue flushed
    EXPECT_EQ(outputOnly.HasNotification(), 0);
    EXPECT_EQ(peer.Read(8),
              "\x03\x00\x00\x00"
              "AN2\x03"s);
}

TEST_F(ClientConnection, AnUnusableFirstServiceLeavesTheEventOutOfBothLists) {
    for (const char* service : {"0", "65536", "http", " x1"}) {
        SCOPED_TRACE(service);
        MEventMediatorLegacy loop;
        MComVectorMessageMaster queue(1024, 1024, 100, 0);
        TestClientEvent client(loop, queue, MakeList({service, peer.GetService()}));
        EXPECT_TRUE(loop.GetInputEvents().empty());
        EXPECT_TRUE(loop.GetOutputEvents().empty());
    }
    MEventMediatorLegacy loop;
    MComVectorMessageMaster queue(1024, 1024, 100, 0);
    TestClientEvent usable(loop, queue, MakeList({" 7#x"}));
    EXPECT_EQ(loop.GetInputEvents().size(), 1u);
    EXPECT_EQ(loop.GetOutputEvents().size(), 1u);
}

}  // namespace
