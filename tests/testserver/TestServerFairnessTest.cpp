// The test server with several users at once: each session is served in turn a part at a time,
// the bulk links and master entries find their accounts by lookup, a large historical answer goes
// a part at a time, a client that does not read is held at the bound of its unsent answers, one
// that sends behind an answer it does not read at the bound of its unread messages, users who
// connect at once are each taken at their first opening, and the data set says when it is ready. Told by the
// order of events (the server's record of what it handled and of the heartbeat questions it queued), never by
// a time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/MError.h"
#include "support/LogRecorder.h"
#include "support/RawBraeClient.h"
#include "support/TestWaits.h"
#include "testserver/ServerMessages.h"
#include "testserver/TestServer.h"

using namespace std::chrono_literals;
using testserver::Arrival;
using testserver::FrameMessage;
using testserver::TestServer;

namespace {

// A command's header: its type, 14 blanks, its sequence number.
std::string CommandHeader(const char* type, const std::string& sequence) {
    return type + std::string(14, ' ') + sequence;
}

// A bulk link of the accounts of those ids (16 characters each) to master, or their unlinking.
std::string BulkLink(const std::string& sequence, const std::string& master, char action,
                     const std::vector<std::string>& ids) {
    std::string message = CommandHeader("AL", sequence) + testserver::Left(master, 16) + action +
                          testserver::Digits(ids.size(), 4);
    for (const std::string& id : ids) message += testserver::Left(id, 16);
    return message;
}

// An account deletion of that account number.
std::string Deletion(const std::string& sequence, const std::string& number) {
    return CommandHeader("AD", sequence) + testserver::Left(number, 16) + std::string(16, ' ');
}

// An account entry: number (blank for a master account named by its owner id), type '1' (client)
// or 'I' (master), owner id.
std::string AccountEntry(const std::string& sequence, const std::string& number, char type,
                         const std::string& owner) {
    const std::string fields = " " + testserver::Left("Demo", 24) + testserver::Left(number, 16) + type +
                               "A" + testserver::Left(owner, 24) + std::string(24, ' ') + "S" +
                               testserver::Left("Entered", 25) +
                               std::string(48 + 24 + 24 + 12 + 24 + 24 + 48, ' ') + "US" + "NWT1";
    return CommandHeader("AN", sequence) + fields;
}

// A historical query of every firm over the whole history (blank dates).
std::string HistoricalQuery(const char* type, const std::string& sequence) {
    return CommandHeader(type, sequence) + std::string(25 + 8 + 8 + 4, ' ');
}

// Whether an arrival is a message of that type and sequence number.
bool Is(const Arrival& arrival, const char* type, const std::string& sequence) {
    return arrival.bytes.size() >= 24 && arrival.bytes.compare(0, 2, type) == 0 &&
           arrival.bytes.compare(16, 8, sequence) == 0;
}

// An ask for the initial load (a component notice, TF): of the demo data, a few kilobytes of
// answers for the ask's hundred bytes.
std::string LoadAsk() {
    return CommandHeader("TF", "00001001") + std::string(80, ' ');
}

// The receive buffer of a client that does not read: small, so that what the server sends it
// waits at the server rather than in the system's buffers.
constexpr int kSmallReceiveBuffer = 8 << 10;
// The load asks that go at once.
constexpr std::size_t kAsksAtOnce = 50;

// Sends load asks kAsksAtOnce at a time, each time once the server handled those before or once the
// answers waiting for the client's session reached the bound, until they did; then extra times
// more, which wait in the connection of a session held there. How many asks went; 0 when a send
// failed or the test's time for waits ran out.
std::size_t AskForLoadsPastTheBound(TestServer& server, RawBraeClient& client, std::size_t bound,
                                    std::size_t extra) {
    std::string asks;
    for (std::size_t i = 0; i < kAsksAtOnce; ++i) asks += FrameMessage(LoadAsk());
    const std::size_t before = server.GetReceived().size();
    const auto end = TestWaitsEnd();
    std::size_t asked = 0;
    while (server.GetMostQueued() < bound) {
        if (!client.Send(asks)) return 0;
        asked += kAsksAtOnce;
        while (!server.WaitForReceived(before + asked, 1ms) && server.GetMostQueued() < bound)
            if (std::chrono::steady_clock::now() >= end) return 0;
    }
    for (std::size_t i = 0; i < extra; ++i) {
        if (!client.Send(asks)) return 0;
        asked += kAsksAtOnce;
    }
    return asked;
}

// The messages of that two-letter type that the server handled from the first session
// (connection) it had.
std::size_t HandledOfTheFirstSession(const TestServer& server, const char* type) {
    const std::vector<std::vector<std::string>> sessions = server.GetReceivedBySession();
    if (sessions.empty()) return 0;
    return std::size_t(std::count_if(sessions[0].begin(), sessions[0].end(),
                                     [&](const std::string& m) { return m.compare(0, 2, type) == 0; }));
}

// Whether the system holds the server's end of a loopback connection between those ports (its
// line in /proc/net/tcp, which the connection leaves once it is closed, by a reset or otherwise).
bool ServerEndListed(std::uint16_t serverPort, std::uint16_t clientPort) {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line);  // the titles
    const auto port = [](const std::string& address) {
        const std::size_t colon = address.find(':');
        return colon == std::string::npos ? 0ul : std::stoul(address.substr(colon + 1), nullptr, 16);
    };
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote;
        if (fields >> slot >> local >> remote && port(local) == serverPort && port(remote) == clientPort)
            return true;
    }
    return false;
}

// A server whose sessions are held at 256 KiB of unsent answers (no heartbeats on the way), a user
// whose client asks for loads past that and does not read them, and another user, logged in and
// loaded.
// A user whose client reads little and another user, both logged in to the server.
struct TwoUsers {
    std::optional<RawBraeClient> asking;
    std::optional<RawBraeClient> other;

    void LogIn(TestServer& server) {
        server.AddDemoUsers();
        ASSERT_TRUE(server.Start());
        asking.emplace(server.GetPort(), TestWaitsLeft, kSmallReceiveBuffer);
        ASSERT_TRUE(asking->LogIn());
        other.emplace(server.GetPort(), TestWaitsLeft);
        ASSERT_TRUE(other->LogIn());
    }

    // The other user's account deletion and its answer: a pass at least, which reads every
    // session it may read, goes between.
    void ServeTheOther(const std::string& sequence) {
        ASSERT_TRUE(other->Send(FrameMessage(Deletion(sequence, "OTHER"))));
        EXPECT_EQ(other->ReadMessage().substr(0, 16), "KA      " + sequence);
    }
};

struct HoldScene : TwoUsers {
    static TestServer::Options BoundedOptions() {
        TestServer::Options options;
        options.heartbeatInterval = 3600s;
        options.queueBound = std::size_t(256) << 10;
        return options;
    }
    const TestServer::Options options = BoundedOptions();
    TestServer server{options};
    std::vector<std::string> load;  // the other's, as every ask gets it
    std::size_t loadBytes = 0;      // framed
    std::size_t asked = 0;

    void Set() {
        ASSERT_NO_FATAL_FAILURE(LogIn(server));
        load = other->Load();
        ASSERT_FALSE(load.back().empty());
        for (const std::string& message : load) loadBytes += FrameMessage(message).size();
        asked = AskForLoadsPastTheBound(server, *asking, options.queueBound, 4);
        ASSERT_GT(asked, 0u);
    }
};

// The sequence number of the nth account deletion sent behind a historical query.
std::string FloodSequence(std::size_t n) {
    return testserver::Digits(10000000 + n, 8);
}

// The deletions that go at once: 4 KiB of them, framed.
constexpr std::size_t kDeletionsAtOnce = 64;

// Sends account deletions kDeletionsAtOnce at a time, each time once the server read those before
// or once the messages it read of the client's session and did not handle reached the bound, until
// they did; then extra times more, which wait in the connection of a session read no further
// there. How many deletions went; 0 when a send failed or the test's time for waits ran out.
std::size_t SendDeletionsPastTheBound(TestServer& server, RawBraeClient& client, std::size_t bound,
                                      std::size_t extra) {
    std::size_t sent = 0;
    std::size_t bytes = 0;
    const auto sendSome = [&] {
        std::string deletions;
        for (std::size_t i = 0; i < kDeletionsAtOnce; ++i)
            deletions += FrameMessage(Deletion(FloodSequence(sent + i), "FLOOD"));
        sent += kDeletionsAtOnce;
        bytes += deletions.size();
        return client.Send(deletions);
    };
    const auto end = TestWaitsEnd();
    while (server.GetMostUnread() < bound) {
        if (!sendSome()) return 0;
        while (server.GetMostUnread() < std::min(bytes, bound)) {
            if (std::chrono::steady_clock::now() >= end) return 0;
            std::this_thread::sleep_for(100us);
        }
    }
    for (std::size_t i = 0; i < extra; ++i)
        if (!sendSome()) return 0;
    return sent;
}

// A server that reads at most 256 KiB of a session's messages ahead of those it handled, a user
// whose client asks a historical query of a large answer, does not read it and sends account
// deletions behind it past that bound, and another user, logged in.
struct FloodScene : TwoUsers {
    static TestServer::Options FloodOptions() {
        TestServer::Options options = HoldScene::BoundedOptions();
        // Over the four days of the history: 24,000 rows, 10 MB, far more than the server queues
        // ahead of the socket and the system's buffers hold.
        options.generatedAccounts = 6000;
        return options;
    }
    const TestServer::Options options = FloodOptions();
    TestServer server{options};
    std::size_t sent = 0;  // deletions

    void Set() {
        ASSERT_NO_FATAL_FAILURE(LogIn(server));
        // The query is handled, its answer begun, before a deletion comes.
        const std::size_t before = server.GetReceived().size();
        ASSERT_TRUE(asking->Send(FrameMessage(HistoricalQuery("HV", "00000060"))));
        ASSERT_TRUE(server.WaitForReceived(before + 1, TestWaitsLeft()));
        sent = SendDeletionsPastTheBound(server, *asking, options.queueBound, 4);
        ASSERT_GT(sent, 0u);
        // In the server's end of the connection, read from there at the next pass unless the
        // session is at its bound.
        ASSERT_TRUE(asking->WaitUntilTaken());
    }
};

// The asking client of the scene goes away with a reset. The server sees it at the first pass that
// polls after it and ends the session there. Each of the other user's deletions goes once the one
// before was answered, so it is read at a later pass: the first after the reset, the second no
// earlier than the pass after that one (which saw the reset), the third once that pass has ended.
// Then only the other user's session is open, and a new user logs in and loads.
template <class Scene>
void ExpectTheSessionEndsAtItsClientsReset(Scene& scene, const char* session) {
    const std::uint16_t port = scene.asking->GetLocalPort();
    ASSERT_TRUE(ServerEndListed(scene.server.GetPort(), port));
    scene.asking->Reset();
    const auto end = TestWaitsEnd();
    while (ServerEndListed(scene.server.GetPort(), port) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(1ms);
    ASSERT_FALSE(ServerEndListed(scene.server.GetPort(), port)) << "the reset did not reach the server's end";
    for (const char* sequence : {"99999997", "99999998", "99999999"}) scene.ServeTheOther(sequence);
    EXPECT_EQ(scene.server.GetOpenSessionCount(), 1) << session << " did not end";

    RawBraeClient later(scene.server.GetPort(), TestWaitsLeft);
    ASSERT_TRUE(later.LogIn());
    EXPECT_FALSE(later.Load().back().empty());
}

}  // namespace

// A client that sends deletion after deletion behind a historical answer it does not read gets
// its messages read up to the bound, and no further: the rest waits in its connection, as the
// server handles none of them before the answer's end. Another user is served meanwhile. Once
// the client reads, the answer comes whole, then the answers of all its deletions in order, and
// at no moment did the server hold more than the bound of them unread.
TEST(TestServerFairnessTest, MessagesSentBehindAnAnswerNotReadWaitInTheConnectionPastTheBound) {
    FloodScene scene;
    ASSERT_NO_FATAL_FAILURE(scene.Set());
    scene.ServeTheOther("99999999");
    EXPECT_LE(scene.server.GetMostUnread(), scene.options.queueBound)
        << "the server read on behind the answer, past the bound";
    ASSERT_EQ(HandledOfTheFirstSession(scene.server, "AD"), 0u)
        << "the answer went whole before the deletions: the scene's answer is too small";

    const std::string start = "IU      00000060           SH";
    ASSERT_EQ(scene.asking->ReadMessage(), start);
    std::size_t rows = 0;
    std::string message;
    while ((message = scene.asking->ReadMessage()).compare(0, 24, "JZ      00000060        ") == 0) ++rows;
    EXPECT_EQ(message, "IU      00000060           EH");
    EXPECT_EQ(rows, 24000u);
    for (std::size_t i = 0; i < scene.sent; ++i)
        ASSERT_EQ(scene.asking->ReadMessage().substr(0, 16), "KA      " + FloodSequence(i)) << i;
    EXPECT_EQ(HandledOfTheFirstSession(scene.server, "AD"), scene.sent);
    EXPECT_LE(scene.server.GetMostUnread(), scene.options.queueBound)
        << "the server read past the bound as the client read";
}

// A session read no further at the bound of its unread messages, behind an answer, ends when its
// client goes away with a reset, and the server goes on serving the others and new users.
TEST(TestServerFairnessTest, ASessionAtTheBoundOfItsUnreadMessagesEndsWhenItsClientResets) {
    FloodScene scene;
    ASSERT_NO_FATAL_FAILURE(scene.Set());
    scene.ServeTheOther("99999996");
    ASSERT_EQ(scene.server.GetMostUnread(), scene.options.queueBound) << "the session is not at its bound";
    // Ended at the reset, its answer is dropped, and the megabyte of it that waited unsent is past
    // the bound of its answers, so that it handles nothing more and closes at once.
    ExpectTheSessionEndsAtItsClientsReset(scene, "the session at its bound");
}

// A client that asks for load after load and does not read them is held once the answers waiting
// for it reach the bound: the server handles none of its further asks, answers another user
// meanwhile, and goes on once the client reads, every load whole and in order. At no moment did
// more than the bound and one load wait for the session.
TEST(TestServerFairnessTest, AClientThatDoesNotReadWaitsAtTheBoundWhileTheOthersAreServed) {
    HoldScene scene;
    ASSERT_NO_FATAL_FAILURE(scene.Set());
    const std::size_t most = scene.options.queueBound + scene.loadBytes;
    scene.ServeTheOther("99999999");
    EXPECT_LE(scene.server.GetMostQueued(), most) << "the session that does not read was not held";

    for (std::size_t i = 0; i < scene.asked; ++i) {
        for (const std::string& expected : scene.load)
            ASSERT_EQ(scene.asking->ReadMessage().substr(0, 2), expected.substr(0, 2)) << "load " << i;
    }
    EXPECT_EQ(HandledOfTheFirstSession(scene.server, "TF"), scene.asked);
    EXPECT_LE(scene.server.GetMostQueued(), most) << "the session went past the bound as its client read";
}

// A held session whose client goes away with a reset ends, and the server goes on serving the
// others and new users.
TEST(TestServerFairnessTest, AHeldSessionWhoseClientResetsEnds) {
    HoldScene scene;
    ASSERT_NO_FATAL_FAILURE(scene.Set());
    scene.ServeTheOther("99999996");
    ASSERT_LE(scene.server.GetMostQueued(), scene.options.queueBound + scene.loadBytes)
        << "the session that does not read was not held";
    ExpectTheSessionEndsAtItsClientsReset(scene, "the held session");
}

// One user's bulk links hold no other session: at a pass the server handles a part of a session's
// messages, for a time (here none: one message), then serves the others. The other session's
// command, read with the links, is answered after the first of them, and between any two links
// the other session gets its heartbeat question.
TEST(TestServerFairnessTest, AnotherSessionIsServedBetweenAnyTwoOfOneSessionsBulkLinks) {
    TestServer::Options options;
    options.passTime = 0us;
    options.heartbeatInterval = 0ms;  // a heartbeat question at every pass of a loaded session
    TestServer server(options);
    server.AddDemoUsers();
    ASSERT_TRUE(server.Start());
    RawBraeClient linking(server.GetPort(), TestWaitsLeft);
    ASSERT_TRUE(linking.LogIn());
    RawBraeClient other(server.GetPort(), TestWaitsLeft);
    ASSERT_TRUE(other.LogIn());
    ASSERT_FALSE(other.Load().back().empty());

    server.HoldReading(true);
    constexpr std::size_t kLinks = 20;
    std::vector<std::string> ids;
    for (int id = 1001; ids.size() < 100; ++id) ids.push_back(std::to_string(id));
    std::string links;
    for (std::size_t i = 0; i < kLinks; ++i)
        links += FrameMessage(BulkLink(testserver::Digits(100 + i, 8), "NW-M1", 'A', ids));
    ASSERT_TRUE(linking.Send(links));
    ASSERT_TRUE(other.Send(FrameMessage(Deletion("99999999", "OTHER"))));
    ASSERT_TRUE(linking.WaitUntilTaken());
    ASSERT_TRUE(other.WaitUntilTaken());
    server.HoldReading(false);

    std::string answer;
    while ((answer = other.ReadMessage()).compare(0, 2, "TH") == 0) {
    }
    EXPECT_EQ(answer, "KA      99999999        OTHER           " + std::string(16, ' '));
    for (std::size_t i = 0; i < kLinks; ++i)
        ASSERT_EQ(linking.ReadMessage().substr(0, 16), "KL      " + testserver::Digits(100 + i, 8)) << i;

    std::vector<Arrival> handled;  // the links and the other's deletion, in the order handled
    int otherSession = 0;
    for (const Arrival& arrival : server.GetReceived()) {
        if (arrival.bytes.compare(0, 2, "AL") == 0 || Is(arrival, "AD", "99999999"))
            handled.push_back(arrival);
        if (Is(arrival, "AD", "99999999")) otherSession = arrival.session;
    }
    ASSERT_EQ(handled.size(), kLinks + 1);
    EXPECT_TRUE(Is(handled[0], "AL", "00000100"));
    EXPECT_TRUE(Is(handled[1], "AD", "99999999")) << "the other session waited for more than one link";
    handled.erase(handled.begin() + 1);
    const std::vector<Arrival> questions = server.GetHeartbeatQuestions();
    for (std::size_t i = 1; i < handled.size(); ++i) {
        EXPECT_TRUE(std::any_of(questions.begin(), questions.end(),
                                [&](const Arrival& question) {
                                    return question.session == otherSession &&
                                           handled[i - 1].at < question.at && question.at < handled[i].at;
                                }))
            << "no heartbeat question went to the other session between links " << i - 1 << " and " << i;
    }
}

// Many users who connect one right after the other are each taken at their first opening, however
// many come before the server's next pass: none has to wait for the system to send its opening
// again (a second later), as a client does once the queue of connections not yet taken is full,
// and every one of them logs in.
TEST(TestServerFairnessTest, UsersWhoConnectAtOnceAreEachTakenAtTheirFirstOpening) {
    TestServer server;
    server.AddDemoUsers();
    ASSERT_TRUE(server.Start());
    constexpr std::size_t kUsers = 64;
    std::vector<std::unique_ptr<RawBraeClient>> users;
    for (std::size_t i = 0; i < kUsers; ++i) {
        users.push_back(std::make_unique<RawBraeClient>(server.GetPort(), TestWaitsLeft));
        ASSERT_TRUE(users.back()->IsConnected()) << i;
    }
    for (std::size_t i = 0; i < kUsers; ++i) {
        EXPECT_FALSE(users[i]->WasOpenedAgain()) << "user " << i << " was not taken at the first opening";
        EXPECT_TRUE(users[i]->LogIn()) << i;
    }
}

// The process's limit of descriptors lowered to those in use now, and set back when it goes: no
// descriptor more can be made meanwhile, by the test or by the server.
struct DescriptorsAtTheLimit {
    DescriptorsAtTheLimit() {
        ::getrlimit(RLIMIT_NOFILE, &before);
        // The lowest descriptor free: every one made from now on would be it or above it.
        const int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (lowest < 0) return;
        ::close(lowest);
        rlimit limit = before;
        limit.rlim_cur = rlim_t(lowest);
        set = ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
    }
    ~DescriptorsAtTheLimit() { ::setrlimit(RLIMIT_NOFILE, &before); }
    DescriptorsAtTheLimit(const DescriptorsAtTheLimit&) = delete;
    DescriptorsAtTheLimit& operator=(const DescriptorsAtTheLimit&) = delete;
    rlimit before{};
    bool set = false;
};

// A server out of descriptors says why it takes no connection, and leaves the connections waiting
// in its queue, rather than trying to take them at every turn of its thread: the user who connects
// then waits there, and once a session closes and frees a descriptor, is taken and logs in.
TEST(TestServerFairnessTest, AServerOutOfDescriptorsSaysSoAndTakesTheWaitingUserOnceASessionCloses) {
    LogRecorder log;
    TestServer::Options options;
    options.heartbeatInterval = 3600s;
    TestServer server(options);
    server.AddDemoUsers();
    ASSERT_TRUE(server.Start());
    RawBraeClient leaving(server.GetPort(), TestWaitsLeft);
    ASSERT_TRUE(leaving.LogIn());
    RawBraeClient waiting(TestWaitsLeft);
    // A line logged before the limit: the sanitizers check a call to the log's receiver the first
    // time through a pipe of their own, which they could not make under it.
    MLOG(LOG_INFO, "The descriptors in use are all there may be from here on");
    {
        DescriptorsAtTheLimit limit;
        ASSERT_TRUE(limit.set);
        ASSERT_TRUE(waiting.Connect(server.GetPort()));
        // Answered at a pass after the waiting user's connection came: the server tried to take it.
        ASSERT_TRUE(leaving.Send(FrameMessage(Deletion("00000001", "GONE"))));
        ASSERT_EQ(leaving.ReadMessage().substr(0, 16), "KA      00000001");
        EXPECT_EQ(server.GetConnectionCount(), 1);
        leaving.Reset();
        EXPECT_TRUE(waiting.LogIn());
    }
    EXPECT_EQ(server.GetConnectionCount(), 2);
    EXPECT_TRUE(log.Has(LOG_ERROR, "Test server cannot take a connection: Too many open files"));
}

// A bulk link finds each account by its id, and a master account's entry without a number finds
// the master account of its owner id: accounts entered, modified and deleted on the way included.
TEST(TestServerFairnessTest, BulkLinksAndMasterEntriesFindTheAccountsOfTheirIds) {
    TestServer::Options options;
    options.heartbeatInterval = 3600s;
    TestServer server(options);
    server.AddDemoUsers();
    ASSERT_TRUE(server.Start());
    RawBraeClient client(server.GetPort(), TestWaitsLeft);
    ASSERT_TRUE(client.LogIn());
    const std::string b16(16, ' ');
    // The demo accounts' ids: NW-100 1001, NW-101 1002, NW-M1 1003, HB-200 1004, HB-M1 1005.
    const struct {
        std::string message;
        std::string answer;  // of a bulk link: whole; of an account entry: its number, id and kind
    } steps[] = {
        // 9999 is no account's id.
        {BulkLink("00000001", "NW-M1", 'A', {"1001", "1004", "9999"}),
         "KL      00000001        NW-M1           A0003" + testserver::Left("1001", 16) +
             testserver::Left("1004", 16) + testserver::Left("9999", 16)},
        {BulkLink("00000002", "NW-M1", 'D', {"1004"}),
         "KL      00000002        NW-M1           D0001" + testserver::Left("1004", 16)},
        // A deleted account's id finds nothing; a new account's is found.
        {Deletion("00000003", "NW-101"), "KA      00000003        NW-101          " + b16},
        {AccountEntry("00000004", "NW-300", '1', "OWN1"), "NW-300          1006            C"},
        {BulkLink("00000005", "HB-M1", 'A', {"1002", "1006"}),
         "KL      00000005        HB-M1           A0002" + testserver::Left("1002", 16) +
             testserver::Left("1006", 16)},
        // NW-M1's owner changes: its old owner id has no master account any more, and gets a new
        // one (no number, the next id).
        {AccountEntry("00000006", "NW-M1", 'I', "NW-MASTER-2"), "NW-M1           1003            M"},
        {AccountEntry("00000007", "", 'I', "NW-MASTER-2"), "NW-M1           1003            M"},
        {AccountEntry("00000008", "", 'I', "NW-MASTER-1"), "                1007            M"},
        {AccountEntry("00000009", "", 'I', "NW-MASTER-1"), "                1007            M"},
        // Two master accounts of one owner: the first of their numbers; once it is deleted, the other.
        {AccountEntry("00000010", "AA-M9", 'I', "HB-MASTER-1"), "AA-M9           1008            M"},
        {AccountEntry("00000011", "", 'I', "HB-MASTER-1"), "AA-M9           1008            M"},
        {Deletion("00000012", "AA-M9"), "KA      00000012        AA-M9           " + b16},
        {AccountEntry("00000013", "", 'I', "HB-MASTER-1"), "HB-M1           1005            M"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.message.substr(0, 24));
        ASSERT_TRUE(client.Send(FrameMessage(step.message)));
        const std::string answer = client.ReadMessage();
        if (step.message.compare(0, 2, "AN") == 0) {
            ASSERT_EQ(answer.size(), 417u);
            EXPECT_EQ(answer.substr(0, 24), "KR      " + step.message.substr(16, 8) + "        ");
            EXPECT_EQ(answer.substr(24 + 25, 16) + answer.substr(24 + 328, 17), step.answer);
        } else {
            EXPECT_EQ(answer, step.answer);
        }
    }

    // A later load: each account with the master account it is linked to.
    RawBraeClient later(server.GetPort(), TestWaitsLeft);
    ASSERT_TRUE(later.LogIn());
    std::vector<std::string> links;
    for (const std::string& message : later.Load())
        if (message.compare(0, 2, "KR") == 0)
            links.push_back(message.substr(49, 16) + message.substr(369, 16));
    EXPECT_EQ(links,
              (std::vector<std::string>{"                " + b16, "HB-200          " + b16,
                                        "HB-M1           " + b16, "NW-100          NW-M1           ",
                                        "NW-300          HB-M1           ", "NW-M1           " + b16}));
}

// A historical answer of many rows goes a part at a time as its client reads: the server serves
// the other sessions between its parts (the heartbeat questions of its own session fall among
// its rows), and the session's next message is answered after its end.
TEST(TestServerFairnessTest, ALargeHistoricalAnswerGoesInPartsWithTheOtherSessionsBetween) {
    TestServer::Options options;
    options.generatedAccounts = 3000;  // over the four days of the history: 12,000 rows, 5 MB
    options.passTime = 0us;
    options.heartbeatInterval = 0ms;
    TestServer server(options);
    server.AddDemoUsers();
    ASSERT_TRUE(server.Start());
    RawBraeClient asking(server.GetPort(), TestWaitsLeft);
    ASSERT_TRUE(asking.LogIn());
    ASSERT_FALSE(asking.Load().back().empty());
    RawBraeClient other(server.GetPort(), TestWaitsLeft);
    ASSERT_TRUE(other.LogIn());

    server.HoldReading(true);
    ASSERT_TRUE(asking.Send(FrameMessage(HistoricalQuery("HV", "00000060")) +
                            FrameMessage(Deletion("00000061", "AFTER"))));
    ASSERT_TRUE(other.Send(FrameMessage(Deletion("99999999", "OTHER"))));
    ASSERT_TRUE(asking.WaitUntilTaken());
    ASSERT_TRUE(other.WaitUntilTaken());
    server.HoldReading(false);
    EXPECT_EQ(other.ReadMessage().substr(0, 16), "KA      99999999");

    const std::string start = "IU      00000060           SH";
    std::string message;
    while (!(message = asking.ReadMessage()).empty() && message != start) {
        ASSERT_EQ(message.compare(0, 2, "TH"), 0) << message.substr(0, 24);
    }
    ASSERT_EQ(message, start);
    std::size_t rows = 0;
    std::vector<std::string> questions;  // the heartbeat questions among the rows, by their numbers
    while (!(message = asking.ReadMessage()).empty() && message != "IU      00000060           EH") {
        if (message.compare(0, 2, "TH") == 0) {
            questions.push_back(message.substr(2, 8));
        } else {
            ASSERT_EQ(message.substr(0, 24), "JZ      00000060        ") << rows;
            ++rows;
        }
    }
    EXPECT_EQ(message, "IU      00000060           EH");
    EXPECT_EQ(rows, 12000u);
    ASSERT_FALSE(questions.empty()) << "the answer went whole, the other sessions waiting for it";
    while ((message = asking.ReadMessage()).compare(0, 2, "TH") == 0) {
    }
    EXPECT_EQ(message.substr(0, 16), "KA      00000061");

    // The other session's deletion was handled before the answer's last heartbeat question.
    const std::vector<Arrival> received = server.GetReceived();
    const auto deletion = std::find_if(received.begin(), received.end(),
                                       [](const Arrival& arrival) { return Is(arrival, "AD", "99999999"); });
    ASSERT_NE(deletion, received.end());
    const std::vector<Arrival> sent = server.GetHeartbeatQuestions();
    const auto last = std::find_if(sent.begin(), sent.end(), [&](const Arrival& question) {
        return question.bytes.compare(2, 8, questions.back()) == 0;
    });
    ASSERT_NE(last, sent.end());
    EXPECT_LT(deletion->at, last->at);
}

// The data set's size is known once it is complete: at once for the demo data set and for one
// generated with the server; for one generated while serving, not before its last part, which a
// login's load waits for.
TEST(TestServerFairnessTest, TheDataSetSaysItsSizeOnceItIsComplete) {
    const std::optional<TestServer::DataSetSize> demo = TestServer().GetReadyDataSet();
    ASSERT_TRUE(demo);
    EXPECT_EQ(demo->accounts, 5u);
    EXPECT_EQ(demo->positions, 2u);

    TestServer::Options options;
    options.generatedAccounts = 40;
    const std::optional<TestServer::DataSetSize> generated = TestServer(options).GetReadyDataSet();
    ASSERT_TRUE(generated);
    EXPECT_EQ(generated->accounts, 40u);
    EXPECT_EQ(generated->positions, 40u);

    options.generatedAccounts = 5000;
    options.generateWhileServing = true;
    options.passTime = 0us;  // a part of the data set at each pass
    TestServer server(options);
    server.AddDemoUsers();
    EXPECT_FALSE(server.GetReadyDataSet());
    ASSERT_TRUE(server.Start());
    RawBraeClient client(server.GetPort(), TestWaitsLeft);
    ASSERT_TRUE(client.LogIn());
    const std::vector<std::string> load = client.Load();
    ASSERT_FALSE(load.back().empty());
    EXPECT_EQ(std::count_if(load.begin(), load.end(),
                            [](const std::string& m) { return m.compare(0, 2, "KR") == 0; }),
              5000);
    const std::optional<TestServer::DataSetSize> served = server.GetReadyDataSet();
    ASSERT_TRUE(served);
    EXPECT_EQ(served->accounts, 5000u);
    EXPECT_EQ(served->positions, 5000u);
}
