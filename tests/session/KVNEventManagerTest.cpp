/*
 * Checks how the session turns received messages into handler calls, and how its state and log
 * change on the way. The table and the count clamping are tested by direct calls without a server.
 * The other tests build a session, let ProcessEvents run, directly or through PumpUntil, and read
 * the outcome from the session's fields, the server's record and above all the log. Log checks
 * count the lines holding a text, so a test sends its messages in an order where the last one's
 * line shows that those before it were read. A connection must be up before raw messages are sent,
 * and a load must be ended or its connection dropped before a pump call can return.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "SessionFixture.h"
#include "core/CalendarConversion.h"
#include "core/DateTimeText.h"
#include "core/ProcessClock.h"
#include "guisupport/ScriptedUi.h"
#include "session/KVNEventManager.h"
#include "support/LogRecorder.h"

using namespace std::chrono_literals;
using K = KVNEventManager;

namespace {

// Steps back from local midnight rather than 24 hours from now, so the result is the previous
// calendar day even when a clock change makes a day shorter or longer. The buffer has room for the
// eight date characters and no terminator, which is why the length is passed to the string.
std::string Yesterday() {
    char text[8];
    WriteTmCompactDate(text, BreakDownLocalTime(GetLocalMidnight() - 1));
    return std::string(text, 8);
}

// Copies the texts from index from on; a start at or past the end gives an empty list rather than
// an error.
std::vector<std::string> ErrorTexts(const GUIErrorDetailsVector& log, std::size_t from = 0) {
    std::vector<std::string> texts;
    for (std::size_t i = from; i < log.size(); ++i) texts.push_back(log[i].GetText());
    return texts;
}

// Counts texts, not occurrences: each comparison adds 0 or 1, so a text holding the part twice
// still counts once. A short part such as "Received" also matches every longer text that contains
// it, which the tests use to show that no further line was logged.
std::size_t CountHolding(const std::vector<std::string>& texts, const std::string& part) {
    std::size_t count = 0;
    for (const std::string& text : texts) count += text.find(part) != std::string::npos;
    return count;
}

}  // namespace

// Rows are compared by position, so the order of the table is part of what is checked, and a new
// message type needs its row at the same place here. The length matters beyond this test: the
// dispatch logs a message shorter than it.
TEST(KVNEventManagerTest, DispatchTableIsTheSessionsTable) {
    struct Row {
        const char* code;
        int index;
        K::Handler handler;
        bool skipped;
        int length;  // up to the end of the last field its handler reads
    } const expected[] = {
        {"TH", 4, &K::OnHeartbeatQuestion, false, 22},
        {"TE", 7, &K::OnTechnicalErrorNotice, false, 120},
        {"TK", 8, &K::OnConnectionAcknowledgmentStep, false, 20},
        {"TL", 9, &K::OnDisconnectionAcknowledgment, false, 2},
        {"ER", 90, &K::OnErrorNotice, false, 128},
        {"KO", 99, &K::OnStandardAcknowledgment, false, 16},
        {"IU", 107, &K::OnBroadcastDelimiter, true, 29},
        {"KA", 225, &K::OnAccountDeleteAcknowledgment, false, 56},
        {"KF", 226, &K::OnPositionDeleteAcknowledgment, false, 90},
        {"KR", 230, &K::OnAccountAcknowledgment, false, 387},
        {"KB", 231, &K::OnPositionAcknowledgment, false, 122},
        {"JY", 232, &K::OnAccountSummary, false, 388},
        {"KL", 234, &K::OnBulkLinkAccountAcknowledgment, false, 45},
        {"BI", 235, &K::OnBulkInstrument, false, 28},
        {"BP", 236, &K::OnBulkParticipant, false, 28},
        {"JZ", 257, &K::OnHistoricalAccountAcknowledgment, true, 433},
        {"TY", 262, &K::OnPasswordResetAcknowledgment, true, 2},
        {"QR", 268, &K::OnNonReportableAccountAcknowledgment, false, 386},
        {"KX", 270, &K::OnMonitoringAccountAcknowledgment, false, 63},
        {"NF", 279, &K::OnBulkDate, false, 28},
        {"PH", 282, &K::OnHistoricalPositionAcknowledgment, true, 199},
        {"OH", 284, &K::OnHistoricalSubmissionOutcomeAcknowledgment, true, 81},
        {"RA", 286, &K::OnHistoricalCommandAcknowledgment, true, 360},
    };
    const auto& table = K::GetDispatchTable();
    // Stops the test on a mismatch, because the loop runs to the table's size and would read past
    // the end of the expected rows if the table were longer.
    ASSERT_EQ(table.size(), std::size(expected));
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_STREQ(table[i].Code, expected[i].code);
        EXPECT_EQ(static_cast<int>(table[i].Type), expected[i].index) << expected[i].code;
        EXPECT_TRUE(table[i].Handle == expected[i].handler) << expected[i].code;
        EXPECT_EQ(table[i].SkippedWhileLoading, expected[i].skipped) << expected[i].code;
        EXPECT_EQ(table[i].Length, expected[i].length) << expected[i].code;
        EXPECT_EQ(GetIncomingMsgType(expected[i].code, 2), table[i].Type) << expected[i].code;
        // Compares addresses: the lookup must hand out the entry inside the table itself, not an
        // equal copy.
        EXPECT_EQ(K::FindDispatchEntry(table[i].Type), &table[i]);
    }
    // TC is the login that the client sends, so it has no handler here; callers must expect null
    // for a type without an entry.
    EXPECT_EQ(K::FindDispatchEntry(EnumBraeMsgType::TC), nullptr);
    EXPECT_EQ(K::FindDispatchEntry(EnumBraeMsgType::Unknown), nullptr);
}

// The clamped count is the number of whole elements that fit after the count field. In the first
// BI case the type, header and count take 2 + 22 + 4 = 28 bytes, and 160 bytes follow: two
// elements of 75 and a rest of 10. The count 0003 therefore becomes 0002, while the rest stays in
// the message. In the KL case the count sits after 41 bytes and one identifier of 16 follows, so
// 0003 becomes 0001. A KL that ends inside its count field is left alone.
TEST(KVNEventManagerTest, CountsBeyondTheElementsPresentAreClampedForTheHandler) {
    const std::string header = std::string(22, ' ');
    const std::string instrument(75, 'i');
    const std::string id(16, 'a');
    const struct {
        const char* name;
        std::string message;
        bool clamped;
        std::string expected;  // the message the handler gets when clamped
    } cases[] = {
        {"BI short of one", "BI" + header + "0003" + instrument + instrument + "0123456789", true,
         "BI" + header + "0002" + instrument + instrument + "0123456789"},
        {"BI whole", "BI" + header + "0002" + instrument + instrument, false, ""},
        {"BP without elements", "BP" + header + "0001", true, "BP" + header + "0000"},
        {"NF count after a blank", "NF" + header + " 005" + "2026120920261210", true,
         "NF" + header + " 002" + "2026120920261210"},
        {"KL count after master and action", "KL" + header + std::string(16, 'M') + "A" + "0003" + id, true,
         "KL" + header + std::string(16, 'M') + "A" + "0001" + id},
        {"KL without its count", "KL" + header + std::string(16, 'M') + "A" + "00", false, ""},
        {"KO is not counted", "KO" + header + "0009", false, ""},
    };
    for (const auto& c : cases) {
        // A new recorder for each case, so that the line count below belongs to this message
        // alone.
        LogRecorder log;
        const K::DispatchEntry* entry = K::FindDispatchEntry(GetIncomingMsgType(c.message.data(), 2));
        ASSERT_NE(entry, nullptr) << c.name;
        std::string clamped;
        EXPECT_EQ(K::ClampCount(*entry, c.message.data(), int32_t(c.message.size()), clamped), c.clamped)
            << c.name;
        if (c.clamped) {
            EXPECT_EQ(clamped, c.expected) << c.name;
        }
        // A clamp is reported in exactly one line; a message passed on unchanged leaves none.
        EXPECT_EQ(log.messages.size(), c.clamped ? 1u : 0u) << c.name;
    }
    // Only these four types are counted.
    std::size_t counted = 0;
    for (const K::DispatchEntry& entry : K::GetDispatchTable()) counted += entry.CountWidth != 0;
    EXPECT_EQ(counted, 4u);
}

TEST(KVNEventManagerTest, WithoutAddressListsTheSessionHasNoEvents) {
    SettingsDirectory settings;
    // One of the two keys is enough to fail the set-up: the ports are given and the host names are
    // not.
    settings.Write("[Config]\nPortList=7001\n");
    KVNEventManager session;
    EXPECT_FALSE(session.IsSetUp());
    EXPECT_EQ(session.ClientSocketEvent, nullptr);
    EXPECT_FALSE(session.IsConnected());
    EXPECT_EQ(
        CountHolding(ErrorTexts(session.GetErrorDetails()),
                     "[ERROR]The valid list of host names (HostNameList) and/or a list of its comm ports "
                     "(PortList) are not provided"),
        1u);
    const std::size_t before = session.GetErrorDetails().size();
    session.ProcessEvents();  // no events to pump, no line new to take
    EXPECT_EQ(session.GetErrorDetails().size(), before);
}

// A login without server addresses is not a silent nothing: it says in a box which settings file
// and keys to fill in (and the command line's option), and logs it beside the not-provided line.
// Nothing is sent and the login stays possible.
TEST(KVNEventManagerTest, ALoginWithoutAddressListsSaysThatNoServerIsConfigured) {
    SettingsDirectory settings;  // no settings file: the user's own, not there yet
    const std::string file = settings.File("config/korvane/Korvane.ini");
    KVNEventManager session;
    ASSERT_FALSE(session.HasServer());
    EXPECT_EQ(session.ServerSettingsFile(), file);
    ScriptedUi ui;
    ui.ExpectBox(
        "Server Connection",
        "No reporting server is configured.\n\nEnter the server's host name and port in the settings "
        "file\n" +
            file +
            "\nunder [Config] as HostNameList and PortList (one port for each host, separated by "
            "commas), for example:\n\n[Config]\nHostNameList=reporting.example.net\nPortList=7001\n\n"
            "or start Korvane with --server HOST:PORT, which also keeps them there.",
        BoxIcon::Error, BoxButtons::Ok, mrOk);
    session.Login("part", "secret");
    EXPECT_EQ(ui.Pending(), 0u);
    session.CollectErrors();
    // The not-provided line is only an INFO here, where no settings file exists yet; with a file
    // that lacks a key, as in the test before, it is an ERROR.
    const std::vector<std::string> texts = ErrorTexts(session.GetErrorDetails());
    // Once at the set-up, once when the login looked for the addresses in force.
    EXPECT_EQ(CountHolding(texts,
                           "[INFO]The valid list of host names (HostNameList) and/or a list of its comm "
                           "ports (PortList) are not provided"),
              2u);
    EXPECT_EQ(CountHolding(texts, "[ERROR]No reporting server is configured in the settings file " + file +
                                      ": the login is not sent"),
              1u);
    EXPECT_EQ(session.MessageQueue.GetCount(), 0u);
    EXPECT_FALSE(session.IsLoginInFlight());
    EXPECT_TRUE(session.CanLogin());
    // Looking for the addresses and refusing the login must not create the settings directory as a
    // side effect.
    EXPECT_FALSE(std::filesystem::exists(settings.File("config")));
}

TEST_F(SessionFixture, StartsWithItsStartValuesAndAnInactiveSocket) {
    EXPECT_TRUE(session->IsSetUp());
    EXPECT_FALSE(session->LoggedIn || session->Loading || session->PasswordChangeRequired);
    EXPECT_EQ(session->DaysToPasswordExpiry, "0000");
    EXPECT_EQ(session->EncryptionKey, std::string(16, ' '));
    EXPECT_EQ(session->DisconnectToken, "    ");
    EXPECT_EQ(session->SequenceCounter, 0u);
    EXPECT_EQ(session->HeartbeatTimeout, 0u);
    EXPECT_EQ(startBounds, (std::pair<uint32_t, uint32_t>{15, 300}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&session->HeartbeatResponse), 2), "TI");
    EXPECT_FALSE(session->UserTypeM || session->UserTypeS || session->UserTypeP || session->UserTypeA);
    for (const K::QuerySlot& slot : session->QuerySlots) {
        EXPECT_EQ(slot.RowCounter, -1);
        EXPECT_EQ(slot.PendingSequence, 0u);
        EXPECT_EQ(slot.Firm, "    ");
        EXPECT_EQ(slot.StartDate, Yesterday());
        EXPECT_EQ(slot.EndDate, Yesterday());
    }
    EXPECT_TRUE(session->CanLogin());
    EXPECT_FALSE(session->IsReady());
    // The flag is the only thing changed since CanLogin held, so it alone turns the login off.
    session->PasswordChangeRequired = true;
    EXPECT_FALSE(session->CanLogin());

    // Pumping by itself opens no connection: the socket stays inactive until something such as a
    // login starts it.
    for (int i = 0; i < 50; ++i) session->ProcessEvents();
    EXPECT_FALSE(session->IsConnected());
    EXPECT_EQ(server->GetConnectionCount(), 0);
}

TEST_F(BareConnection, QueuedMessagesGoOutFramedOnceTheSocketIsActive) {
    const std::string ti = "TI00000007000001120000";
    // Queued before there is a connection, so the message has to wait in the queue. The server
    // records it without its framing, which is why the bytes compare equal to what was queued.
    session->MessageQueue.AddMessage(ti.data(), int(ti.size()));
    ConnectNow();
    ASSERT_TRUE(PumpUntil([&] { return server->GetReceived().size() == 1; }));
    EXPECT_EQ(server->GetReceived()[0].bytes, ti);
}

TEST_F(BareConnection, EachPumpCallHandsServerMessagesOnAndPublishesItsLines) {
    ConnectNow();
    // Messages shorter than their handlers read are logged by the dispatch, by type.
    server->SendRaw("KO");
    server->SendRaw("ZZ");  // not a type the session handles
    server->SendRaw("JZ");  // dispatched when not loading
    // JZ was sent last, so its line shows that KO and ZZ were read too. The total of two below
    // then proves that ZZ left no line.
    ASSERT_TRUE(PumpUntil([&] { return CountHolding(Log(), "Received JZ message") == 1; }));
    const auto log = Log();
    EXPECT_EQ(CountHolding(log, "[ERROR]Received KO message of 2 bytes, 16 expected"), 1u);
    EXPECT_EQ(CountHolding(log, "Received"), 2u);
}

TEST_F(BareConnection, WhileLoadingSkippedTypesAreDroppedUnread) {
    ConnectNow();
    // As the connection acknowledgment leaves it: loading from this connection.
    session->ClientSocketEvent->ClearHasConnected();
    session->LoadConnection = session->ClientSocketEvent->GetConnectionCount();
    session->Loading = true;
    // KO comes last because it is not skipped while loading: its line shows that the six types
    // before it were already passed. A two-byte JZ, PH, OH, RA or IU that reached its handler's
    // length check would add a Received line of its own.
    for (const char* type : {"JZ", "PH", "OH", "RA", "TY", "IU", "KO"}) server->SendRaw(type);
    // Nothing sent here ends the load, so the drop is what lets the single pump call below return.
    server->DropConnections(false);
    // While loading, one call stays in its loop until the connection is gone.
    session->ProcessEvents();
    EXPECT_FALSE(session->IsConnected());
    EXPECT_EQ(CountHolding(Log(), "Received KO message"), 1u);
    EXPECT_EQ(CountHolding(Log(), "Received"), 1u);
}

TEST_F(BareConnection, OneCallWhenNotLoadingReturnsAtTheWindowMessageEntry) {
    ConnectNow();
    // Connecting may already have logged lines, so growth is measured from here rather than from
    // zero.
    const std::size_t start = session->GetErrorDetails().size();
    server->SendRaw("KO");
    ASSERT_TRUE(PumpUntil([&] { return session->GetErrorDetails().size() > start; }));
    // Nothing more comes: a call returns by itself.
    const std::size_t after = session->GetErrorDetails().size();
    session->ProcessEvents();
    EXPECT_EQ(session->GetErrorDetails().size(), after);
}

TEST_F(SessionFixture, DisconnectionAcknowledgmentLogsOutAndStaysDisconnected) {
    ASSERT_TRUE(LogInNow("part"));
    ASSERT_TRUE(session->UserTypeP);
    // Set by hand, since the login is only checked to set P; otherwise the clearing of S and A
    // could not be seen.
    session->UserTypeS = session->UserTypeA = true;
    server->SendDisconnection();
    ASSERT_TRUE(PumpUntil([&] { return !session->LoggedIn; }));
    EXPECT_FALSE(session->IsConnected());
    EXPECT_FALSE(session->UserTypeS || session->UserTypeA);
    // P outlives the disconnection, so it says nothing about whether a session is live; LoggedIn
    // does.
    EXPECT_TRUE(session->UserTypeP);
    // Well past the 2 seconds between connection attempts: no new one.
    PumpUntil([] { return false; }, 2300ms);
    // Still the login's own connection. After a TL the socket stays inactive, whereas a connection
    // merely dropped is opened again, as the next test shows.
    EXPECT_EQ(server->GetConnectionCount(), 1);
    EXPECT_FALSE(session->IsConnected());
}

// The server drops a logged-in connection without a TL: the socket reconnects by itself, the
// pump resets the session and logs in again with the same credentials.
TEST_F(SessionFixture, ADroppedConnectionWhileLoggedInLogsInAgain) {
    ASSERT_TRUE(LogInNow("jek"));
    EXPECT_FALSE(session->ClientSocketEvent->HasConnected());
    std::vector<ReceivedWindowMessage> messages;
    GridWindow grid(*session, messages);
    session->FirmNames.insert("NORTHWND");
    server->DropConnections(false);
    // Waits for the second login to arrive, not for the session to be ready, so that the checks
    // below see the emptied session and not what the second load brings.
    ASSERT_TRUE(PumpUntil([&] { return Received("TC").size() == 2; }));
    EXPECT_EQ(server->GetConnectionCount(), 2);
    EXPECT_TRUE(session->FirmNames.empty());
    EXPECT_EQ(grid.view.GetAllRowCount(), 1);  // the title row only
    EXPECT_EQ(messages, (std::vector<ReceivedWindowMessage>{{grid.window.Handle(), 0x8001}}));
    // The session belongs to the fixture and outlives the grid of this test, so the grid is taken
    // off its client list before the second load runs.
    session->GridClients.clear();
    // The user name stands right-aligned in eight characters after the type and L2, so jek has
    // five blanks before it.
    EXPECT_EQ(Received("TC")[1].substr(2, 10), "L2     jek");
    // The new acknowledgment clears the has-connected flag, and the second load ends.
    ASSERT_TRUE(PumpUntil([&] { return session->IsReady(); }));
    EXPECT_FALSE(session->ClientSocketEvent->HasConnected());
    EXPECT_TRUE(session->UserTypeM);
}

TEST_F(BareConnection, OnlyMessagesShorterThanTheirHandlersReadAreLogged) {
    ConnectNow();
    // A blank acknowledgment and a blank load counter: a session out of its load, and no longer
    // taken for one that reconnected.
    const std::string endOfLoad = "TH" + std::string(20, ' ');
    server->SendRaw("TK" + std::string(18, ' '));
    server->SendRaw(endOfLoad);
    // The two technical error notices show their (empty) texts; the first password reset
    // acknowledgment answers a pending reset and shows its box.
    session->PasswordResetSequence = 1;
    ui.ExpectBox("Connection Status", "", BoxIcon::Error, BoxButtons::Ok, mrOk)
        .ExpectBox("Connection Status", "", BoxIcon::Error, BoxButtons::Ok, mrOk)
        .ExpectBox("Password Change", "Password was successfully changed.", BoxIcon::Information,
                   BoxButtons::Ok, mrOk);
    std::size_t expectedLines = 0;
    for (const K::DispatchEntry& entry : K::GetDispatchTable()) {
        // TL ends the connection; TK starts a load, in which some types are dropped.
        if (entry.Type == EnumBraeMsgType::TL || entry.Type == EnumBraeMsgType::TK) continue;
        // Each type goes out once at its full length, which must log nothing, and once a byte
        // shorter, which must log one line. For KR that is 2 + 385 blanks, then 2 + 384, reported
        // as 386 bytes with 387 expected.
        server->SendRaw(entry.Code + std::string(std::size_t(entry.Length - 2), ' '));
        // Also keeps the subtraction below from going negative: for TY, of length 2, it would give
        // -1, which as a size is an enormous string length.
        if (entry.Length <= 2) continue;  // nothing read beyond the type
        server->SendRaw(entry.Code + std::string(std::size_t(entry.Length - 3), ' '));
        ++expectedLines;
    }
    server->SendRaw("TK" + std::string(17, ' '));
    ++expectedLines;
    server->SendRaw(endOfLoad);
    server->SendRaw("ZZ");  // not a type the session reads
    // Of the 23 entries TL and TK are passed over and TY has no shorter form, which leaves 20
    // lines; the short TK makes 21.
    ASSERT_TRUE(PumpUntil([&] { return CountHolding(Log(), "[ERROR]Received ") == expectedLines; }));
    // The wait ends as soon as the number is reached, so some more passes give a surplus line,
    // such as one for ZZ, the chance to appear before the exact count.
    for (int i = 0; i < 20; ++i) session->ProcessEvents();
    const auto log = Log();
    EXPECT_EQ(CountHolding(log, "[ERROR]Received "), expectedLines);
    EXPECT_EQ(CountHolding(log, "Received KR message of 386 bytes, 387 expected"), 1u);
    EXPECT_EQ(CountHolding(log, "Received TH message of 21 bytes, 22 expected"), 1u);
    EXPECT_EQ(CountHolding(log, "Received TK message of 19 bytes, 20 expected"), 1u);
    EXPECT_FALSE(session->Loading);
}

TEST_F(BareConnection, ACountedMessageShortOfItsElementsIsLoggedByTheDispatch) {
    ConnectNow();
    // The elements start at byte 28 and take 46 bytes each, so the 92 bytes here hold two of the
    // three that are counted.
    server->SendRaw("BP" + std::string(22, ' ') + "0003" + std::string(46 * 2, 'p'));
    ASSERT_TRUE(PumpUntil([&] {
        return CountHolding(Log(), "[ERROR]Received BP message counting 3 elements holds 2 whole") == 1;
    }));
}

TEST_F(SessionFixture, AfterShutDownThePumpDoesNothing) {
    ConnectNow();
    session->ShutDown();
    // Both events are gone from here on, so IsConnected and ProcessEvents must do without them, as
    // they do in a session that was never set up.
    EXPECT_EQ(session->ClientSocketEvent, nullptr);
    EXPECT_EQ(session->WindowMessageEvent, nullptr);
    EXPECT_FALSE(session->IsConnected());
    const std::size_t lines = session->GetErrorDetails().size();
    session->ProcessEvents();
    EXPECT_EQ(session->GetErrorDetails().size(), lines);
}
