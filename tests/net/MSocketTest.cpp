/*
 * Drives MSocket over real TCP connections on the loopback interface and checks its return values,
 * its open or closed state and the messages it logs. A LoopbackListener plays the other end, and
 * the target address comes from that listener, so no port is fixed. LogRecorder keeps messages as
 * level and text, so it must exist before the calls whose messages a test checks. The tested
 * socket does not block, so reads are repeated against a deadline and a wait precedes each direct
 * read on the peer's side.
 */
#include <gtest/gtest.h>
#include <netinet/tcp.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "LoopbackPeer.h"
#include "net/MSocket.h"
#include "support/LogRecorder.h"
#include "support/TestWaits.h"

namespace {
// If getsockopt fails, value stays at -1, so a comparison with 1 fails instead of passing on
// leftover memory.
int IntOption(int fd, int level, int option) {
    int value = -1;
    socklen_t size = sizeof value;
    ::getsockopt(fd, level, option, &value, &size);
    return value;
}

// Receives until data or the end comes, or the test's time for waits is out.
int32_t ReceiveSomething(MSocket& socket, char* buffer, int size) {
    // The deadline is taken once, in the loop's initializer, so all the retries share it and a
    // silent peer cannot stretch the test.
    for (const auto end = TestWaitsEnd(); std::chrono::steady_clock::now() < end;) {
        const int32_t n = socket.Receive(buffer, size, nullptr);
        // Only 0 means "nothing yet". A byte count or -1 is a final answer and goes back to the
        // caller at once.
        if (n != 0) return n;
        // Pauses until the handle is readable instead of spinning. The result can be ignored
        // because the next Receive tells what happened.
        WaitFor(socket.GetHandle(), POLLIN, 10);
    }
    return 0;
}

// Finds the first message that matches in both level and text. When there is none the result is
// messages.size(), so a caller must compare the index with the size before taking it for a hit.
std::size_t IndexOf(const LogRecorder& log, int level, const std::string& text) {
    const auto it = std::find_if(log.messages.begin(), log.messages.end(),
                                 [&](const LoggedMessage& m) { return m.level == level && m.text == text; });
    return static_cast<std::size_t>(it - log.messages.begin());
}

// Fills the queue of a listener made with no backlog by one connection that it never accepts
// (filler, for the caller to close): a later connection is neither accepted nor refused.
void FillTheQueue(LoopbackListener& peer, int& filler) {
    filler = ::socket(AF_INET, SOCK_STREAM, 0);
    const MSocketAddress target = peer.MakeAddress();
    // This connect blocks until the kernel has completed the handshake, which needs no accept, so
    // the queue is already full on return. A failed ASSERT leaves only this helper, which is why
    // callers wrap it in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(::connect(filler, target.GetSocketAddress(), target.GetSocketAddressLength()), 0);
}
}  // namespace

TEST(MSocketTest, ATcpConnectionHasItsOptionsAndMovesBytesBothWays) {
    LogRecorder log;
    LoopbackListener peer;
    ASSERT_TRUE(peer.IsOk());
    MSocketAddress remote = peer.MakeAddress();
    MSocket socket;
    ASSERT_TRUE(socket.Connect(&remote, nullptr));
    EXPECT_TRUE(socket.IsOpen());
    const std::string text = "address: 127.0.0.1/" + peer.GetPortText() + "/tcp";
    // A non-blocking connect may finish at once or only after a wait, so either wording passes.
    EXPECT_TRUE(log.Has(6, "Connected to " + text) || log.Has(6, "Connected with delay to " + text));
    EXPECT_EQ(socket.DescribeAddresses(), text);

    const int fd = socket.GetHandle();
    // The mode must outlast the connection phase, or the Receive below with nothing waiting would
    // hang the test.
    EXPECT_NE(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_EQ(IntOption(fd, SOL_SOCKET, SO_REUSEADDR), 1);
    linger lingerValue{};
    socklen_t size = sizeof lingerValue;
    ::getsockopt(fd, SOL_SOCKET, SO_LINGER, &lingerValue, &size);
    // Linger switched on with a time of zero makes close drop unsent data and reset the connection
    // instead of ending it in the usual orderly way.
    EXPECT_EQ(lingerValue.l_onoff, 1);
    EXPECT_EQ(lingerValue.l_linger, 0);
    EXPECT_EQ(IntOption(fd, SOL_SOCKET, SO_KEEPALIVE), 1);
    // With this option small messages leave at once instead of being held back to be joined with
    // later ones.
    EXPECT_EQ(IntOption(fd, IPPROTO_TCP, TCP_NODELAY), 1);

    const int accepted = peer.Accept();
    ASSERT_GE(accepted, 0);
    char buffer[16] = {};
    // Unlike recv, where 0 is the end of the stream, Receive gives 0 for "no data now" and -1 for
    // the end.
    EXPECT_EQ(socket.Receive(buffer, sizeof buffer, nullptr), 0);  // nothing waiting
    EXPECT_TRUE(socket.IsOpen());

    EXPECT_EQ(socket.Send("hello", 5, nullptr), 5);
    // The bytes take a moment to arrive. The assertion is fatal so that the recv below is not
    // tried on a connection with no data.
    ASSERT_TRUE(WaitFor(accepted, POLLIN) & POLLIN);
    EXPECT_EQ(::recv(accepted, buffer, sizeof buffer, 0), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    EXPECT_EQ(socket.GetStatistics().BytesSent, 5u);

    ASSERT_EQ(::send(accepted, "abc", 3, 0), 3);
    EXPECT_EQ(ReceiveSomething(socket, buffer, sizeof buffer), 3);
    EXPECT_EQ(socket.GetStatistics().BytesReceived, 3u);

    peer.CloseAccepted();
    // The count taken here lets the test require exactly one more message for the peer's orderly
    // end: the closing line checked below.
    const std::size_t before = log.messages.size();
    EXPECT_EQ(ReceiveSomething(socket, buffer, sizeof buffer), -1);
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_FALSE(log.Has(3, "Cannot receive"));
    EXPECT_EQ(log.messages.size(), before + 1);
    EXPECT_TRUE(log.Has(6, "Close connection from " + text));

    // These arrays are exactly as wide as the fields and have no room for a terminator, so the
    // strings below are built with explicit lengths.
    char host[32];
    char port[5];
    char protocol[3];
    ASSERT_NE(socket.GetConnectionInfo(host, port, protocol), nullptr);
    // The address has 9 characters and is filled with 23 blanks to 32. It can still be read
    // although the socket is closed by now.
    EXPECT_EQ(std::string(host, 32), "127.0.0.1" + std::string(23, ' '));
    // Five digits and the terminator: port 7001, for example, would be expected as "07001".
    char expectedPort[6];
    std::snprintf(expectedPort, sizeof expectedPort, "%05u", peer.GetPort());
    EXPECT_EQ(std::string(port, 5), expectedPort);
    EXPECT_EQ(std::string(protocol, 3), "tcp");
}

TEST(MSocketTest, ARefusedConnectionIsLoggedUnderTheReportFlagAndClosesTheSocket) {
    MSocketAddress remote;
    {
        // The listener lives only in this block. Once it is gone nothing listens on its port, so
        // the system refuses the connection, while the copied address stays usable.
        LoopbackListener closed;
        remote = closed.MakeAddress();
    }
    const std::string text = "address: " + remote.ToText();
    for (bool report : {true, false}) {
        SCOPED_TRACE(report);
        LogRecorder log;
        MSocket socket;
        socket.SetReport(report);
        EXPECT_FALSE(socket.Connect(&remote, nullptr));
        EXPECT_FALSE(socket.IsOpen());
        // The reason is kept with the flag on or off; the flag decides only about logging.
        EXPECT_EQ(socket.GetConnectFailure(), "Connection refused");
        if (report) {
            const std::size_t refused = IndexOf(log, 3, "Cannot connect to " + text + ": Connection refused");
            const std::size_t closed = IndexOf(log, 6, "Close connection from " + text);
            // The failure must be logged before the closing. Together with the next check this
            // proves that both messages exist, since a missing one would have the index
            // messages.size().
            EXPECT_LT(refused, closed);
            EXPECT_LT(closed, log.messages.size());
        } else {
            // With the flag off the closing line is held back too, not just the error.
            EXPECT_TRUE(log.messages.empty());
        }
    }
}

// A host without an address (its lookup failed) is never connected to: no socket is made, and the
// failure is the resolver's reason, logged under the report flag.
TEST(MSocketTest, AnAddressWithoutAHostAddressIsNeverConnectedTo) {
    // The top-level name "invalid" is reserved and never resolves, so the lookup fails on any
    // network.
    const MIpHost host("no-such-host.invalid");
    MSocketAddress remote;
    remote.InitFromHostService(MIpService("7001"), MSocketAddress::kTcp, &host);
    for (bool report : {true, false}) {
        SCOPED_TRACE(report);
        LogRecorder log;
        MSocket socket;
        socket.SetReport(report);
        EXPECT_FALSE(socket.Connect(&remote, nullptr));
        EXPECT_EQ(socket.GetHandle(), MSocket::kNoHandle);
        EXPECT_EQ(socket.GetConnectFailure(), "Name or service not known");
        // Comparing with the flag covers both passes: the message must be there when it is true
        // and absent when it is false.
        EXPECT_EQ(
            log.Has(3, "Cannot connect to address: no-such-host.invalid/7001/tcp: Name or service not known"),
            report);
    }
}

// Over IPv6 as over IPv4: the connection, the bytes both ways and the connection's texts.
TEST(MSocketTest, AnIpv6ConnectionMovesBytes) {
    LoopbackListener peer("::1");
    // A machine without IPv6 is no failure of the socket code, so the test is skipped there.
    if (!peer.IsOk()) GTEST_SKIP() << "this machine has no IPv6 loopback address";
    MSocketAddress remote = peer.MakeAddress();
    ASSERT_EQ(remote.GetFamily(), AF_INET6);
    MSocket socket;
    ASSERT_TRUE(socket.Connect(&remote, nullptr)) << socket.GetConnectFailure();
    EXPECT_EQ(socket.DescribeAddresses(), "address: ::1/" + peer.GetPortText() + "/tcp");
    const int accepted = peer.Accept();
    ASSERT_GE(accepted, 0);
    EXPECT_EQ(socket.Send("hello", 5, nullptr), 5);
    char buffer[16] = {};
    ASSERT_TRUE(WaitFor(accepted, POLLIN) & POLLIN);
    EXPECT_EQ(::recv(accepted, buffer, sizeof buffer, 0), 5);
    ASSERT_EQ(::send(accepted, "abc", 3, 0), 3);
    EXPECT_EQ(ReceiveSomething(socket, buffer, sizeof buffer), 3);
    EXPECT_EQ(std::string(buffer, 3), "abc");
}

TEST(MSocketTest, APeerThatNeitherAcceptsNorRefusesTimesOutAfterHalfASecond) {
    // The backlog of 0 lets a single unaccepted connection fill the queue.
    LoopbackListener peer("127.0.0.1", 0);
    ASSERT_TRUE(peer.IsOk());
    int filler = -1;
    ASSERT_NO_FATAL_FAILURE(FillTheQueue(peer, filler));
    LogRecorder log;
    MSocketAddress remote = peer.MakeAddress();
    MSocket socket;
    EXPECT_FALSE(socket.Connect(&remote, nullptr));
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_TRUE(log.Has(3, "Cannot connect to address: " + remote.ToText() + ": Connection Timeout"));
    EXPECT_EQ(socket.GetConnectFailure(), "Connection Timeout");
    ::close(filler);
}

// A signal that the program handles (a child process ended, a timer) ends the connection wait
// early with "Interrupted system call"; the wait goes on for the rest of its half second.
TEST(MSocketTest, ASignalDuringTheConnectionWaitNeitherEndsItNorFailsTheConnection) {
    // The full queue keeps Connect waiting, which gives the signals a wait to fall into.
    LoopbackListener peer("127.0.0.1", 0);
    ASSERT_TRUE(peer.IsOk());
    int filler = -1;
    ASSERT_NO_FATAL_FAILURE(FillTheQueue(peer, filler));
    struct sigaction ignoring {};
    // An empty handler is needed: the default action of SIGUSR1 would end the process, and an
    // ignored signal would not interrupt the wait.
    ignoring.sa_handler = [](int) {};
    sigemptyset(&ignoring.sa_mask);
    ignoring.sa_flags = 0;  // no restart: a wait it falls into ends with EINTR
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGUSR1, &ignoring, &before), 0);
    std::atomic<bool> done{false};
    // Taken in the test's own thread, so that the signals reach the thread that runs Connect.
    const pthread_t waiter = ::pthread_self();
    // A signal every 5 ms gives about 100 in half a second. A wait that started afresh after each
    // of them would never end.
    std::thread signaller([&] {
        while (!done.load()) {
            ::pthread_kill(waiter, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    LogRecorder log;
    MSocketAddress remote = peer.MakeAddress();
    MSocket socket;
    // The result is kept and checked after the join, because leaving the test with the thread
    // still joinable would terminate the program.
    const bool connected = socket.Connect(&remote, nullptr);
    // The thread must stop before the old handler returns; a late signal would otherwise meet the
    // earlier action.
    done = true;
    signaller.join();
    ::sigaction(SIGUSR1, &before, nullptr);
    ::close(filler);
    EXPECT_FALSE(connected);
    EXPECT_EQ(socket.GetConnectFailure(), "Connection Timeout");
    EXPECT_FALSE(log.Has(2, "Cannot select with sockets 10004 - Interrupted system call"));
}

TEST(MSocketTest, ASendToAResetPeerFailsWithoutSignalAndLeavesTheStatistics) {
    LoopbackListener peer;
    MSocketAddress remote = peer.MakeAddress();
    MSocket socket;
    ASSERT_TRUE(socket.Connect(&remote, nullptr));
    ASSERT_GE(peer.Accept(), 0);
    peer.CloseAccepted(true);
    // Any event will do, since a reset may show as an error or hang-up and not just as readable
    // data.
    ASSERT_NE(WaitFor(socket.GetHandle(), POLLIN), 0);  // the reset has arrived
    LogRecorder log;
    EXPECT_EQ(socket.Send("data", 4, nullptr), -1);
    // The log pairs the Winsock number 10054 with the system's wording, so a plain Linux errno in
    // this place would fail.
    EXPECT_TRUE(log.Has(
        3, "Cannot send with socket address: " + remote.ToText() + " : 10054 - Connection reset by peer"))
        << (log.messages.empty() ? "" : log.messages[0].text);
    EXPECT_FALSE(socket.IsOpen());
    EXPECT_EQ(socket.GetStatistics().BytesSent, 0u);
    EXPECT_EQ(socket.GetStatistics().NbSentMegaByte.GetValue(), 0u);
}

TEST(MSocketTest, ClosingTwiceLogsAndCountsOnce) {
    LoopbackListener peer;
    MSocketAddress remote = peer.MakeAddress();
    MSocket socket;
    ASSERT_TRUE(socket.Connect(&remote, nullptr));
    // Starts after Connect, so the single message expected at the end covers both closings and the
    // failed Receive and Send.
    LogRecorder log;
    const int32_t counter = socket.GetStateCounter();
    socket.Close();
    const int32_t afterFirst = socket.GetStateCounter();
    // Only growth is required, not a step of one; what matters is that the second Close adds
    // nothing.
    EXPECT_GT(afterFirst, counter);
    socket.Close();
    EXPECT_EQ(socket.GetStateCounter(), afterFirst);
    // The closed handle is left alone, even when its number was given to another file since.
    char byte = 0;
    EXPECT_EQ(socket.Receive(&byte, 1, nullptr), -1);
    EXPECT_EQ(socket.Send("x", 1, nullptr), -1);
    EXPECT_EQ(socket.GetStateCounter(), afterFirst);
    EXPECT_EQ(log.messages.size(), 1u);
    EXPECT_TRUE(log.Has(6, "Close connection from address: " + remote.ToText()));
}

TEST(MSocketTest, AnAddressThatLooksLikeABroadcastIsAnOrdinaryTcpHost) {
    LoopbackListener peer("127.0.3.255");
    ASSERT_TRUE(peer.IsOk());
    MSocketAddress remote = peer.MakeAddress();
    ASSERT_TRUE(remote.IsBroadcast());
    MSocket socket;
    EXPECT_TRUE(socket.Connect(&remote, nullptr));
    EXPECT_TRUE(socket.IsOpen());
    EXPECT_GE(peer.Accept(), 0);
}

TEST(MSocketTest, ListensOnALoopbackAddressAndFailsWhenThePortIsTaken) {
    LogRecorder log;
    MSocketAddress local;
    uint16_t port = 0;
    {
        LoopbackListener probe;  // a port the system chose, free again once the probe closes
        port = probe.GetPort();
        local = probe.MakeAddress();
    }
    MSocket listener;
    ASSERT_TRUE(listener.Listen(&local, 5, nullptr));
    EXPECT_TRUE(listener.IsBound());
    EXPECT_EQ(listener.GetBacklog(), 5);
    EXPECT_TRUE(log.Has(6, "Bind to address: " + local.ToText()));
    const int client = ::socket(AF_INET, SOCK_STREAM, 0);
    // The connection completes in the listener's queue without an accept, and the waiting
    // connection makes the listener readable.
    EXPECT_EQ(::connect(client, local.GetSocketAddress(), local.GetSocketAddressLength()), 0);
    EXPECT_TRUE(WaitFor(listener.GetHandle(), POLLIN) & POLLIN);
    ::close(client);

    LoopbackListener taken;
    MSocketAddress busy = taken.MakeAddress();
    MSocket second;
    // The other listener is still alive, and Linux refuses a second bind to a listening port even
    // with SO_REUSEADDR.
    EXPECT_FALSE(second.Listen(&busy, 5, nullptr));
    EXPECT_FALSE(second.IsOpen());
    EXPECT_TRUE(log.Has(2, "Cannot bind socket to " + busy.ToText() + " : 10048 - Address already in use"));
    EXPECT_NE(port, 0);
}
