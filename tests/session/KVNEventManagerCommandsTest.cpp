/*
 * Checks how a session event manager numbers, queues and records outgoing commands, and how the
 * server's answers settle them. One fixture connects to a listener that never reads, so sent bytes
 * can be taken from the queue and answers are handed straight to the handlers; the other logs in
 * to a test server and pumps the session until the answers have come back. Both share one table of
 * command cases, whose order fixes the expected sequence numbers. A query goes further than a
 * command: it holds a slot from sending to its end, and its closing box must be announced to the
 * scripted interface beforehand.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "SessionTestSupport.h"
#include "SilentListener.h"
#include "brae/Brae_AD_AccountDelete.h"
#include "brae/Brae_AL_BulkLinkAccount.h"
#include "brae/Brae_AM_NonReportableAccountEntry.h"
#include "brae/Brae_AN_AccountEntry.h"
#include "brae/Brae_AR_HistoricalCommandHistoryAuditRequest.h"
#include "brae/Brae_HV_HistoricalAccountRequest.h"
#include "brae/Brae_IU_BroadcastDelimiterL2.h"
#include "brae/Brae_MC_MonitoringAccount.h"
#include "brae/Brae_OR_HistoricalPositionSubmissionOutcomeRequest.h"
#include "brae/Brae_PD_PositionDelete.h"
#include "brae/Brae_PN_PositionEntry.h"
#include "brae/Brae_PQ_HistoricalPositionRequest.h"
#include "brae/Brae_PU_PositionDelimiter.h"
#include "guisupport/ScriptedUi.h"
#include "session/KVNEventManager.h"
#include "support/TestWaits.h"
#include "testserver/TestServer.h"
#include "toolkit/MessageRouter.h"
#include "toolkit/Timer.h"

using namespace std::chrono_literals;
using Status = EnumActionStatusType;

namespace {

// Appends width blanks before cutting, so the result has exactly width characters for any input:
// "Who?" at 100 becomes 4 characters and 96 blanks, and a longer text loses its tail.
std::string Padded(const std::string& text, std::size_t width) {
    return (text + std::string(width, ' ')).substr(0, width);
}

// Server answers, written byte by byte: the 24-byte server header names the answered command's
// sequence number at 8.
std::string Standard(const std::string& sequence) {
    // 2 + 6 + 8 + 8 bytes: a bare 24-byte header with nothing after it. The sequence must be given
    // as eight digits, or the later fields shift.
    return "KO" + std::string(6, ' ') + sequence + std::string(8, ' ');
}
// The header is followed by four more blanks, so the text field starts at 28 and the notice is 128
// bytes long. The padding matters: the tests expect the blanks to be gone from the recorded error.
std::string ErrorNotice(const std::string& sequence, const std::string& text) {
    return "ER" + std::string(6, ' ') + sequence + std::string(12, ' ') + Padded(text, 100);
}
// After the 24-byte header come three blanks, which puts the two-letter code at 27 and makes 29
// bytes in all, the length the table also expects of a sent IU.
std::string Delimiter(const std::string& sequence, const std::string& code) {
    return "IU" + std::string(6, ' ') + sequence + std::string(8, ' ') + "   " + code;
}

// A scripted user interface that notes, for every box, whether the process timer ran.
class TimerWatchingUi : public ScriptedUi {
public:
    // Keeps a reference, not a copy, so the timer must outlive this object and its state is read
    // afresh at each box.
    explicit TimerWatchingUi(const Timer& timer) : timer_(timer) {}
    int MessageBox(QWidget* owner, const std::string& text, const std::string& caption, BoxIcon icon,
                   BoxButtons buttons) override {
        // Noted before the scripted answer is given, so the value is the timer's state as the box
        // opens, not after it closes.
        timerRanAtBox.push_back(timer_.Enabled());
        boxOwners.push_back(owner);
        return ScriptedUi::MessageBox(owner, text, caption, icon, buttons);
    }
    // Grows by one element per box, in step with boxOwners. Comparing the whole list therefore
    // also proves how many boxes were shown.
    std::vector<bool> timerRanAtBox;
    std::vector<QWidget*> boxOwners;

private:
    const Timer& timer_;
};

// A session taken as logged in, connected to a listener that never reads: once connected it is
// not pumped, so what it sends stays in its queue. The connection acknowledgment seeded the
// sequence counter with 1000; the process timer is stopped, as its handler stops it while the
// pump runs.
struct CommandFixture : ::testing::Test {
    // The fatal ASSERT macros cannot be used in a constructor, so a failed setup is reported by
    // EXPECT and the test body still runs.
    CommandFixture() {
        EXPECT_TRUE(listener.IsListening());
        // The listener's port is known only at run time. The settings are written before the
        // session is created, so the address is in place whenever the session looks for it.
        settings.Write("[Config]\nHostNameList=127.0.0.1\nPortList=" + std::to_string(listener.GetPort()) +
                       "\n");
        session = std::make_unique<KVNEventManager>();
        session->ClientSocketEvent->SetActive(true);
        // The deadline keeps a connection that never comes up from hanging the run; the check
        // after the loop then reports it.
        const auto end = TestWaitsEnd();
        while (!session->IsConnected() && std::chrono::steady_clock::now() < end) session->ProcessEvents();
        EXPECT_TRUE(session->IsConnected());
        // As the connection acknowledgment does.
        session->ClientSocketEvent->ClearHasConnected();
        // The counter holds the last number used, so the first command of a test gets 1001. These
        // values are set by hand because the silent listener answers no login.
        session->SequenceCounter = 1000;
        session->LoggedIn = true;
        // The session gets a plain pointer to the fixture's timer, the same one the interface
        // watches. That is how a test can see whether the session started it for a box.
        session->ProcessTimer = &timer;
    }
    // Reads a message that is still queued; index 0 is the first one sent. The string is built
    // with the stored length rather than up to a zero byte, so its size can be compared with the
    // expected message length.
    std::string Queued(uint32_t index) const {
        int length = 0;
        const char* bytes = session->MessageQueue.GetStorage().Get(index, &length);
        return std::string(bytes, std::size_t(length));
    }
    // History entries are found by a key of 0 and the sequence number. A missing entry fails the
    // test but yields a static empty one, so callers can chain on the reference without a null
    // check and the reference stays valid after the return.
    const CommandHistory& Entry(int32_t sequence) const {
        const CommandHistory* entry = session->CommandHistories.Find(BaseKey(0, sequence));
        EXPECT_NE(entry, nullptr) << sequence;
        static const CommandHistory none;
        return entry ? *entry : none;
    }
    Status StatusOf(int32_t sequence) const { return Entry(sequence).CommandStatus.ToEnum(); }
    // Hands a server message straight to its handler, without the socket, so the effects are
    // complete when this returns. The kind is worked out from the bytes; one other than KO, ER or
    // IU fails the test.
    void Receive(const std::string& message) {
        const int32_t length = int32_t(message.size());
        switch (GetIncomingMsgType(message.data(), length)) {
            case EnumBraeMsgType::KO:
                return session->OnStandardAcknowledgment(message.data(), length);
            case EnumBraeMsgType::ER:
                return session->OnErrorNotice(message.data(), length);
            case EnumBraeMsgType::IU:
                return session->OnBroadcastDelimiter(message.data(), length);
            default:
                FAIL() << message;
        }
    }
    // A historical accounts request as the query action sends it.
    void SendAccountQuery() {
        // The closing true in the description marks its text as complete, so nothing is appended
        // and the error lines read just "Historical accounts".
        Brae_HV_HistoricalAccountRequest request;
        EXPECT_TRUE(session->SendCommand(
            request,
            {EnumActionType::Query, EnumBusinessItemType::HistoricalAccount, "Historical accounts", true}));
    }
    // With the closing false the record's details are added to the text: "ACC-1" gives "New
    // position - 20210315 - AB - ACC-1". The expected error lines rely on this date and
    // instrument.
    void SendPositionEntry(const std::string& account) {
        Brae_PN_PositionEntry entry;
        entry.ReportDate.SetText("20210315", 8);
        entry.Instrument.SetText("AB");
        entry.AccountNumber.SetText(account.c_str());
        EXPECT_TRUE(session->SendCommand(
            entry, {EnumActionType::Add, EnumBusinessItemType::Position, "New position", false}));
    }

    // The order of these members matters. They are destroyed in reverse, so the session goes
    // first, while the timer and the interface it uses still exist, and the timer outlives the
    // interface that refers to it.
    SilentListener listener;
    SettingsDirectory settings;
    Timer timer;
    TimerWatchingUi ui{timer};
    std::unique_ptr<KVNEventManager> session;
};

// The 13 commands and requests, each sent with one detail of its own.
struct CommandCase {
    // The first two bytes of the sent message; also the key under which the test server is told to
    // refuse it.
    const char* code;
    // Builds a fresh message, so a case can be sent several times and to either fixture's session.
    // Returns what SendCommand returned: false when refused.
    std::function<bool(KVNEventManager&, CommandDescription)> send;
    // Whole message in bytes, the 24-byte header included.
    std::size_t length;
    std::string detail;  // appended to the text
    // Whether the number waits in PendingCommands for an answer.
    bool pending;
    // Index into QuerySlots for the four historical requests.
    int slot;  // -1: none
};
// The position in this table gives the sequence number: the first case is sent as 1001, or 2001
// against the test server, and the last as 1013 or 2013. A new case shifts the numbers after it,
// and the last test's count of error lines depends on how many cases are pending and how many are
// queries.
const CommandCase kCommandCases[] = {
    {"AN",
     [](KVNEventManager& s, CommandDescription d) {
         Brae_AN_AccountEntry m;
         m.AccountNumber.SetText("ACC-1");
         return s.SendCommand(m, d);
     },
     351, " - ACC-1", true, -1},
    {"AM",
     [](KVNEventManager& s, CommandDescription d) {
         // This message is built from an ordinary account entry and takes over its account number,
         // as the expected detail ACC-2 shows.
         Brae_AN_AccountEntry entry;
         entry.AccountNumber.SetText("ACC-2");
         Brae_AM_NonReportableAccountEntry m(entry);
         return s.SendCommand(m, d);
     },
     382, " - ACC-2", true, -1},
    {"AL",
     [](KVNEventManager& s, CommandDescription d) {
         // The length varies with the list: 45 bytes plus 16 for each linked account, here 77. The
         // detail names the master account only, not the linked ones.
         Brae_AL_BulkLinkAccount m;
         m.MasterAccountId.SetText("MASTER-1");
         m.AccountIds.Add(BraeBulkAccountId(std::string("ID-1")));
         m.AccountIds.Add(BraeBulkAccountId(std::string("ID-2")));
         return s.SendCommand(m, d);
     },
     45 + 2 * 16, " - MASTER-1", true, -1},
    {"AD",
     [](KVNEventManager& s, CommandDescription d) {
         Brae_AD_AccountDelete m;
         m.AccountNumber.SetText("ACC-3");
         return s.SendCommand(m, d);
     },
     56, " - ACC-3", true, -1},
    {"MC",
     [](KVNEventManager& s, CommandDescription d) {
         Brae_MC_MonitoringAccount m;
         m.AccountNumber.SetText("ACC-4");
         return s.SendCommand(m, d);
     },
     93, " - ACC-4", true, -1},
    {"IU",
     [](KVNEventManager& s, CommandDescription d) {
         // The one case that is not pending: no answer is awaited, so its history entry stays at
         // Sent.
         Brae_IU_BroadcastDelimiterL2 m;
         return s.SendCommand(m, d);
     },
     29, "", false, -1},
    {"PN",
     [](KVNEventManager& s, CommandDescription d) {
         // The only case with several details; they are joined in the order date, instrument,
         // account.
         Brae_PN_PositionEntry m;
         m.ReportDate.SetText("20210315", 8);
         m.Instrument.SetText("AB");
         m.AccountNumber.SetText("X1");
         return s.SendCommand(m, d);
     },
     71, " - 20210315 - AB - X1", true, -1},
    {"PD",
     [](KVNEventManager& s, CommandDescription d) {
         Brae_PD_PositionDelete m;
         m.AccountNumber.SetText("ACC-5");
         return s.SendCommand(m, d);
     },
     54, " - ACC-5", true, -1},
    {"PU",
     [](KVNEventManager& s, CommandDescription d) {
         Brae_PU_PositionDelimiter m;
         m.ReportDate.SetText("20210316", 8);
         return s.SendCommand(m, d);
     },
     34, " - 20210316", true, -1},
    {"HV",
     [](KVNEventManager& s, CommandDescription d) {
         // The four historical requests from here on have the same length, no detail and a slot of
         // their own, numbered 0 to 3 in table order.
         Brae_HV_HistoricalAccountRequest m;
         return s.SendCommand(m, d);
     },
     69, "", true, 0},
    {"PQ",
     [](KVNEventManager& s, CommandDescription d) {
         Brae_PQ_HistoricalPositionRequest m;
         return s.SendCommand(m, d);
     },
     69, "", true, 1},
    {"OR",
     [](KVNEventManager& s, CommandDescription d) {
         Brae_OR_HistoricalPositionSubmissionOutcomeRequest m;
         return s.SendCommand(m, d);
     },
     69, "", true, 2},
    {"AR",
     [](KVNEventManager& s, CommandDescription d) {
         Brae_AR_HistoricalCommandHistoryAuditRequest m;
         return s.SendCommand(m, d);
     },
     69, "", true, 3},
};

}  // namespace

// Sends the whole table through one session without pumping it, so the queue keeps growing and the
// message of case n stays at index n.
TEST_F(CommandFixture, EachCommandClassIsNumberedRecordedAndQueuedWithItsLength) {
    uint32_t index = 0;
    for (const CommandCase& c : kCommandCases) {
        SCOPED_TRACE(c.code);
        const int32_t sequence = int32_t(1001 + index);
        // The set is copied and later compared as a whole, which also shows that the numbers of
        // earlier commands are left alone.
        const auto pendingBefore = session->PendingCommands;
        // Emptied before each send, so the later comparison sees only the keys this command added.
        session->CommandHistories.ChangedKeys.clear();
        const CommandDescription description{EnumActionType::Update, EnumBusinessItemType::Account, "T",
                                             false};
        EXPECT_TRUE(c.send(*session, description));

        EXPECT_EQ(session->SequenceCounter, uint32_t(sequence));
        // Fatal on purpose: Queued below would otherwise read a message that is not there.
        ASSERT_EQ(session->MessageQueue.GetCount(), index + 1);
        const std::string sent = Queued(index);
        EXPECT_EQ(sent.size(), c.length);
        // Commands carry their number at 16, after the code and 14 blanks, unlike the server's
        // answers, which have it at 8. The first case starts with "AN", 14 blanks and "00001001".
        // The fixed "0000" holds only for four-digit numbers.
        EXPECT_EQ(sent.substr(0, 24), c.code + std::string(14, ' ') + "0000" + std::to_string(sequence));
        auto pendingAfter = pendingBefore;
        if (c.pending) pendingAfter.insert(uint32_t(sequence));
        EXPECT_EQ(session->PendingCommands, pendingAfter);
        if (c.slot >= 0) {
            // The slot remembers the number so that a later notice or delimiter can be matched to
            // its query.
            EXPECT_EQ(session->QuerySlots[std::size_t(c.slot)].PendingSequence, uint32_t(sequence));
        }

        const CommandHistory& entry = Entry(sequence);
        EXPECT_EQ(entry.SequenceNumber.GetValue(), sequence);
        EXPECT_EQ(entry.CommandStatus.ToEnum(), Status::Sent);
        EXPECT_EQ(entry.CommandAction.ToEnum(), EnumActionType::Update);
        EXPECT_EQ(entry.BusinessItem.ToEnum(), EnumBusinessItemType::Account);
        // The description was passed as not complete, so the case's detail follows the "T"; for IU
        // and the requests the detail is empty and "T" stands alone.
        EXPECT_EQ(entry.Description.ToString(), "T" + c.detail);
        EXPECT_EQ(entry.ErrorMessage.ToString(), "");
        // Exactly one key, in one group: the new entry is announced once.
        EXPECT_EQ(session->CommandHistories.ChangedKeys, (InterfaceKeyVector{{BaseKey(0, sequence)}}));
        ++index;
    }
    // The hourglass follows the action in the description, not the class of the message: the four
    // historical requests were sent here too, but as Update.
    EXPECT_EQ(ui.busyCalls, 0);  // no query action among them
}

// The history is keyed by sequence number, so a number used twice leaves one entry with the newer
// text.
TEST_F(CommandFixture, ACompleteTextIsKeptAndTheSameNumberAgainReplacesItsEntry) {
    Brae_PN_PositionEntry entry;
    entry.AccountNumber.SetText("X1");
    EXPECT_TRUE(session->SendCommand(
        entry, {EnumActionType::Add, EnumBusinessItemType::Position, "Whole text", true}));
    // The account number X1 is set but does not appear, because the text was declared complete.
    EXPECT_EQ(Entry(1001).Description.ToString(), "Whole text");

    // The same sequence number again (a counter seeded lower by a new login) replaces the entry.
    session->SequenceCounter = 1000;
    EXPECT_TRUE(
        session->SendCommand(entry, {EnumActionType::Delete, EnumBusinessItemType::Position, "Again", true}));
    EXPECT_EQ(Entry(1001).Description.ToString(), "Again");
    // Still one record after two sends, so the second overwrote the first instead of standing
    // beside it.
    EXPECT_EQ(session->CommandHistories.Records.size(), 1u);
}

// While the session is not ready (logged out, in its initial load, its connection gone) every
// command is refused: nothing is numbered, queued, pending, in the history or in a query slot, no
// hourglass shows, and a log line names the command's kind.
TEST_F(CommandFixture, EveryCommandIsRefusedWhileTheSessionIsNotReady) {
    // Each state has a step that brings it about and one that undoes it. The last has no way back,
    // since the closed connection is not reopened, so it must stay at the end of the list.
    const struct {
        const char* name;
        std::function<void(KVNEventManager&)> leave;
        std::function<void(KVNEventManager&)> back;
    } states[] = {
        {"logged out", [](KVNEventManager& s) { s.LoggedIn = false; },
         [](KVNEventManager& s) { s.LoggedIn = true; }},
        {"loading", [](KVNEventManager& s) { s.Loading = true; },
         [](KVNEventManager& s) { s.Loading = false; }},
        // Logged in all the same, as until the main window sees the loss.
        {"connection gone", [](KVNEventManager& s) { s.ClientSocketEvent->SetActive(false); }, {}},
    };
    const CommandDescription description{EnumActionType::Update, EnumBusinessItemType::Account, "T", false};
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        state.leave(*session);
        // Guards the loop below: if the state were not reached, the commands would really be sent
        // and the failures would mislead.
        ASSERT_FALSE(session->IsReady());
        for (const CommandCase& c : kCommandCases) {
            SCOPED_TRACE(c.code);
            EXPECT_FALSE(c.send(*session, description));
            EXPECT_EQ(session->MessageQueue.GetCount(), 0u);
            // The counter must not move on a refusal, or the next accepted command would leave a
            // gap in the numbers.
            EXPECT_EQ(session->SequenceCounter, 1000u);
            EXPECT_TRUE(session->PendingCommands.empty());
            EXPECT_TRUE(session->CommandHistories.Records.empty());
            EXPECT_TRUE(session->CommandHistories.ChangedKeys.empty());
            for (const auto& slot : session->QuerySlots) EXPECT_EQ(slot.PendingSequence, 0u);
        }
        if (state.back) state.back(*session);
    }
    EXPECT_EQ(ui.busyCalls, 0);
    session->CollectErrors();
    // Adding the result of a comparison counts 1 for a matching line and 0 otherwise.
    std::size_t lines = 0, values = 0;
    for (const auto& line : session->GetErrorDetails()) {
        const std::string text = line.GetText();
        lines +=
            text.find("[ERROR]Command not sent, no session is logged in and loaded: AN (Update Account)") !=
            std::string::npos;
        // The log names a command by its kind, never by the record's values.
        values += text.find("ACC-1") != std::string::npos || text.find("MASTER-1") != std::string::npos;
    }
    // One line for AN in each of the three states, so a repeated refusal is logged again. The
    // words "Update Account" come from the action and item of the description.
    EXPECT_EQ(lines, 3u);
    EXPECT_EQ(values, 0u);
}

// Answers may come in any order: 1001 and 1003 are settled while 1002 stays open, and each answer
// touches only the entry with its own number.
TEST_F(CommandFixture, AnswersSettleTheirCommandsOutcome) {
    SendPositionEntry("ACC-1");  // 1001
    SendPositionEntry("ACC-2");  // 1002
    SendPositionEntry("ACC-3");  // 1003
    // The three sends have announced their entries as well; clearing leaves only the changes made
    // by answers.
    session->CommandHistories.ChangedKeys.clear();

    Receive(Standard("00001001"));
    EXPECT_EQ(StatusOf(1001), Status::Done);
    EXPECT_EQ(Entry(1001).ErrorMessage.ToString(), "");
    EXPECT_EQ(session->CommandHistories.ChangedKeys, (InterfaceKeyVector{{BaseKey(0, 1001)}}));
    EXPECT_TRUE(session->ErrorLines.empty());
    EXPECT_FALSE(session->CommandFailed);

    Receive(ErrorNotice("00001003", "Unknown account   "));
    EXPECT_EQ(StatusOf(1003), Status::Failed);
    // Both the blanks in the test's text and the padding up to 100 characters are cut off.
    EXPECT_EQ(Entry(1003).ErrorMessage.ToString(), "Unknown account");
    // An error line holds the number, the error and the command's text, each closed by a
    // semicolon.
    EXPECT_EQ(session->ErrorLines,
              (std::vector<std::string>{"1003;Unknown account;New position - 20210315 - AB - ACC-3;"}));
    EXPECT_TRUE(session->CommandFailed);
    // Keys gather in one group in the order of the answers until somebody empties the list.
    EXPECT_EQ(session->CommandHistories.ChangedKeys,
              (InterfaceKeyVector{{BaseKey(0, 1001), BaseKey(0, 1003)}}));
    EXPECT_EQ(session->PendingCommands, (std::set<uint32_t>{1002}));

    // An answer to a number without an entry only takes it off the pending set.
    session->PendingCommands.insert(77);
    Receive(ErrorNotice("00000077", "Who?"));
    EXPECT_EQ(session->PendingCommands, (std::set<uint32_t>{1002}));
    // Without a history entry there is no text to report, so no error line is added.
    EXPECT_EQ(session->ErrorLines.size(), 1u);

    // A notice of blanks gives the empty text.
    Receive(ErrorNotice("00001002", ""));
    EXPECT_EQ(StatusOf(1002), Status::Failed);
    // The two semicolons in a row are the empty error text: a failure without a reason still gets
    // its line.
    EXPECT_EQ(session->ErrorLines.back(), "1002;;New position - 20210315 - AB - ACC-2;");

    // Completing by a message takes the first length characters of the text; no text keeps the
    // error message.
    session->CompleteCommand(Standard("00001003").data(), Status::Failed, "Account closed", 7);
    // The first 7 characters of "Account closed" are "Account"; the limit applies to the text
    // handed over, not to the finished line.
    EXPECT_EQ(Entry(1003).ErrorMessage.ToString(), "Account");
    // Called without a text, so the status moves from Failed to Done while the earlier error
    // message stays.
    session->CompleteCommand(Standard("00001003").data(), Status::Done);
    EXPECT_EQ(StatusOf(1003), Status::Done);
    EXPECT_EQ(Entry(1003).ErrorMessage.ToString(), "Account");
    // A KO cut short of its number answers 0.
    session->PendingCommands.insert(0);
    // Only 12 bytes, with four of the eight digits at 8. The number is then taken as 0, and since
    // 0 was put among the pending ones, its removal shows that the short message is read as 0 and
    // not as some other number.
    Receive("KO      0000");
    EXPECT_EQ(session->PendingCommands, (std::set<uint32_t>{}));
}

// Covers the three ways an outcome can arrive: an acknowledgment, an error notice and a direct
// call.
TEST_F(CommandFixture, WhileLoadingAnswersChangeNothing) {
    SendPositionEntry("ACC-1");
    SendAccountQuery();
    // Set only after the sends, because a loading session refuses commands.
    session->Loading = true;
    session->CommandHistories.ChangedKeys.clear();
    Receive(Standard("00001001"));
    Receive(ErrorNotice("00001002", "Refused"));
    session->CompleteCommand(1001u, Status::Failed, "Refused", 7);
    EXPECT_EQ(StatusOf(1001), Status::Sent);
    EXPECT_EQ(StatusOf(1002), Status::Sent);
    // Both numbers are still pending, so the answers were dropped altogether and not merely kept
    // out of the history.
    EXPECT_EQ(session->PendingCommands, (std::set<uint32_t>{1001, 1002}));
    EXPECT_TRUE(session->CommandHistories.ChangedKeys.empty());
    EXPECT_TRUE(session->ErrorLines.empty());
    EXPECT_FALSE(session->CommandFailed);
    // The notice named 1002, the number this slot waits for, and still left no text behind.
    EXPECT_EQ(session->QuerySlots[0].ErrorText, "");
}

// The failures are appended to the list the caller passes in; the session's own error lines, its
// failure flag and the history are not touched by this call.
TEST_F(CommandFixture, PendingCommandsFailInAscendingOrderKeepingTheirStatus) {
    for (int i = 0; i < 3; ++i) SendPositionEntry("ACC-" + std::to_string(i));
    // As the smallest number, 5 would come first. It yields no line, as it has no history entry,
    // yet it is removed from the set with the others.
    session->PendingCommands.insert(5);  // no entry
    session->CommandHistories.ChangedKeys.clear();
    // Starts with a line of its own to show that existing lines are kept and the new ones follow.
    std::vector<std::string> lines{"earlier"};
    session->FailPendingCommands(lines);
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "earlier", "1001;Failure with the connection to the server;New position - 20210315 - AB - ACC-0;",
            "1002;Failure with the connection to the server;New position - 20210315 - AB - ACC-1;",
            "1003;Failure with the connection to the server;New position - 20210315 - AB - ACC-2;"}));
    EXPECT_TRUE(session->PendingCommands.empty());
    // No answer settled these commands, so their entries remain at Sent although an error line was
    // written for them.
    for (int32_t sequence : {1001, 1002, 1003}) EXPECT_EQ(StatusOf(sequence), Status::Sent);
    EXPECT_TRUE(session->CommandHistories.ChangedKeys.empty());
    EXPECT_TRUE(session->ErrorLines.empty());
    EXPECT_FALSE(session->CommandFailed);
}

// Runs the four queries one after the other through a full cycle of send, start delimiter and end
// delimiter, without any rows.
TEST_F(CommandFixture, EveryQueryKindRunsBetweenItsDelimiters) {
    const struct {
        std::function<void(KVNEventManager&)> send;
        const char* start;
        const char* end;
        const char* caption;
    } kinds[] = {
        {[](KVNEventManager& s) {
             Brae_HV_HistoricalAccountRequest m;
             EXPECT_TRUE(s.SendCommand(
                 m, {EnumActionType::Query, EnumBusinessItemType::HistoricalAccount, "Q", true}));
         },
         "SH", "EH", "Historical Account Data"},
        {[](KVNEventManager& s) {
             Brae_PQ_HistoricalPositionRequest m;
             EXPECT_TRUE(s.SendCommand(
                 m, {EnumActionType::Query, EnumBusinessItemType::HistoricalPosition, "Q", true}));
         },
         "SO", "EO", "Historical Position Data"},
        {[](KVNEventManager& s) {
             Brae_OR_HistoricalPositionSubmissionOutcomeRequest m;
             EXPECT_TRUE(s.SendCommand(
                 m, {EnumActionType::Query, EnumBusinessItemType::HistoricalPositionSubmission, "Q", true}));
         },
         "SU", "EU", "Historical Submission Outcome Data"},
        {[](KVNEventManager& s) {
             Brae_AR_HistoricalCommandHistoryAuditRequest m;
             EXPECT_TRUE(s.SendCommand(
                 m, {EnumActionType::Query, EnumBusinessItemType::HistoricalCommand, "Q", true}));
         },
         "SC", "EC", "Historical Command Data"},
    };
    // The loop index serves three purposes: the row in the table above, the expected slot, and the
    // distance from 1001 of the query's number.
    for (std::size_t slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(kinds[slot].caption);
        const auto& kind = kinds[slot];
        const std::string sequence = "0000" + std::to_string(1001 + slot);
        kind.send(*session);
        // The busy cursor goes up when the query is sent, before the server has said anything.
        EXPECT_EQ(ui.busyDepth, 1);  // the hourglass
        Receive(Delimiter(sequence, kind.start));
        // HourglassCount, by contrast, rises only with the start delimiter. The two are separate,
        // so each must return to 0 by itself.
        EXPECT_EQ(session->HourglassCount, 1);
        // 0 means the data has started but no row has come; -1 means the slot is idle. The end
        // needs this difference to tell an empty result.
        EXPECT_EQ(session->QuerySlots[slot].RowCounter, 0);
        for (std::size_t other = 0; other < 4; ++other) {
            if (other != slot) {
                EXPECT_EQ(session->QuerySlots[other].RowCounter, -1);
            }
        }

        // Must be announced before the end delimiter is received, because the box opens inside
        // that call.
        ui.ExpectBox(kind.caption, "No records found", BoxIcon::Warning, BoxButtons::Ok, mrOk);
        Receive(Delimiter(sequence, kind.end));
        EXPECT_EQ(ui.Pending(), 0u);
        // The fixture keeps the timer stopped, so a running timer here means the session started
        // it before showing the box.
        EXPECT_EQ(ui.timerRanAtBox.back(), true);
        // Stopped again, so that the next round's check cannot pass on this round's start.
        timer.SetEnabled(false);
        EXPECT_EQ(StatusOf(int32_t(1001 + slot)), Status::Done);
        EXPECT_TRUE(session->PendingCommands.empty());
        EXPECT_EQ(session->QuerySlots[slot].RowCounter, -1);
        // 0 marks a slot that waits for no number.
        EXPECT_EQ(session->QuerySlots[slot].PendingSequence, 0u);
        EXPECT_EQ(session->HourglassCount, 0);
        EXPECT_EQ(ui.busyDepth, 0);  // the cursor is back
    }
    EXPECT_TRUE(session->ErrorLines.empty());
}

// Three runs of the same query through slot 0: rows without an error, an error after rows, and an
// error without rows. Each run also depends on the one before having left the slot idle.
TEST_F(CommandFixture, RowsEndQuietlyAndAnErrorWaitsForTheEnd) {
    SendAccountQuery();  // 1001
    Receive(Delimiter("00001001", "SH"));
    // Set by hand in place of real rows. Any count above 0 makes the end silent, as long as no
    // error text is waiting.
    session->QuerySlots[0].RowCounter = 3;  // three rows came
    Receive(Delimiter("00001001", "EH"));   // no box
    EXPECT_EQ(StatusOf(1001), Status::Done);

    // Rejected after its start: the text waits for the end, where it is shown; the process timer
    // runs under the box also when rows came.
    SendAccountQuery();  // 1002
    Receive(Delimiter("00001002", "SH"));
    Receive(ErrorNotice("00001002", "Too many rows"));
    EXPECT_EQ(session->QuerySlots[0].ErrorText, "Too many rows");
    // The notice stores its text but does not end the query: the counter and the hourglass stay as
    // the start left them.
    EXPECT_EQ(session->QuerySlots[0].RowCounter, 0);
    EXPECT_EQ(session->HourglassCount, 1);
    session->QuerySlots[0].RowCounter = 2;
    ui.ExpectBox("Historical Account Data", "Too many rows", BoxIcon::Error, BoxButtons::Ok, mrOk);
    Receive(Delimiter("00001002", "EH"));
    // A single element also proves that the first query, with its three rows, opened no box.
    EXPECT_EQ(ui.timerRanAtBox, (std::vector<bool>{true}));
    EXPECT_EQ(StatusOf(1002), Status::Failed);
    // The command is completed as Failed twice, by the notice and again by the end delimiter, and
    // each completion adds a line.
    EXPECT_EQ(session->ErrorLines, (std::vector<std::string>{"1002;Too many rows;Historical accounts;",
                                                             "1002;Too many rows;Historical accounts;"}));
    // The text is cleared with the end; left behind, it would make the next query in this slot
    // look rejected.
    EXPECT_EQ(session->QuerySlots[0].ErrorText, "");
    EXPECT_EQ(session->HourglassCount, 0);
    EXPECT_EQ(ui.busyDepth, 0);

    // Rejected after its start with no row: the error box in place of "No records found".
    timer.SetEnabled(false);
    SendAccountQuery();  // 1003
    Receive(Delimiter("00001003", "SH"));
    Receive(ErrorNotice("00001003", "No access"));
    ui.ExpectBox("Historical Account Data", "No access", BoxIcon::Error, BoxButtons::Ok, mrOk);
    Receive(Delimiter("00001003", "EH"));
    // The timer was stopped before this query, so the second true is a new start and not the rest
    // of the first.
    EXPECT_EQ(ui.timerRanAtBox, (std::vector<bool>{true, true}));
}

// A query's end box is shown over the main window, as the session's other boxes are: a box over no
// window stays above none, and a desktop whose compositor places the windows (Wayland) may then
// show it away from the main window or beneath it, the main window taking no input meanwhile.
TEST_F(CommandFixture, AQuerysEndBoxIsShownOverTheMainWindow) {
    QWidget main;
    // The callback is a stub that answers 0; the registration serves to give the widget a handle
    // that can be named as the main window.
    const uint32_t handle = MessageRouter::Register(&main, [](uint32_t, int32_t, int32_t) { return 0; });
    MessageRouter::SetMainWindow(handle);
    // The router is used through static calls, so its state outlasts this test. The guard is
    // declared after the widget and hence destroyed before it, which takes the registration back
    // while the widget still exists.
    struct Restore {
        uint32_t handle;
        ~Restore() {
            // The main window is reset first, so it never names a handle that has already been
            // unregistered.
            MessageRouter::SetMainWindow(0);
            MessageRouter::Unregister(handle);
        }
    } restore{handle};
    SendAccountQuery();  // 1001: no rows
    Receive(Delimiter("00001001", "SH"));
    ui.ExpectBox("Historical Account Data", "No records found", BoxIcon::Warning, BoxButtons::Ok, mrOk);
    Receive(Delimiter("00001001", "EH"));
    SendAccountQuery();  // 1002: rows, then refused
    Receive(Delimiter("00001002", "SH"));
    Receive(ErrorNotice("00001002", "Too many rows"));
    session->QuerySlots[0].RowCounter = 2;
    ui.ExpectBox("Historical Account Data", "Too many rows", BoxIcon::Error, BoxButtons::Ok, mrOk);
    Receive(Delimiter("00001002", "EH"));
    SendAccountQuery();  // 1003: refused before any row
    Receive(Delimiter("00001003", "SH"));
    Receive(ErrorNotice("00001003", "No access"));
    ui.ExpectBox("Historical Account Data", "No access", BoxIcon::Error, BoxButtons::Ok, mrOk);
    Receive(Delimiter("00001003", "EH"));
    EXPECT_EQ(ui.Pending(), 0u);
    // The three ways to a box all use the main window as owner: no rows, an error after rows and
    // an error without rows.
    EXPECT_EQ(ui.boxOwners, (std::vector<QWidget*>{&main, &main, &main}));
}

// If the notice comes before any start delimiter, no end delimiter is awaited: the notice itself
// shows the box and ends the query.
TEST_F(CommandFixture, AQueryRejectedBeforeItsStartEndsAtOnce) {
    Brae_PQ_HistoricalPositionRequest request;
    ASSERT_TRUE(session->SendCommand(
        request,
        {EnumActionType::Query, EnumBusinessItemType::HistoricalPosition, "Historical positions", true}));
    EXPECT_EQ(ui.busyDepth, 1);
    // Announced before the notice, because the box opens while that is being handled.
    ui.ExpectBox("Historical Position Data", "Firm unknown", BoxIcon::Error, BoxButtons::Ok, mrOk);
    Receive(ErrorNotice("00001001", "Firm unknown"));
    EXPECT_EQ(ui.timerRanAtBox, (std::vector<bool>{true}));
    EXPECT_EQ(StatusOf(1001), Status::Failed);
    // Completed by the notice and by its end.
    EXPECT_EQ(session->ErrorLines, (std::vector<std::string>{"1001;Firm unknown;Historical positions;",
                                                             "1001;Firm unknown;Historical positions;"}));
    // Slot 1 belongs to the position request. It never left -1, and it must also be free of its
    // number and text so that the next query can use it.
    EXPECT_EQ(session->QuerySlots[1].RowCounter, -1);
    EXPECT_EQ(session->QuerySlots[1].PendingSequence, 0u);
    EXPECT_EQ(session->QuerySlots[1].ErrorText, "");
    // No start delimiter had raised this count, so the end must not lower it below 0, while the
    // busy cursor raised by the send does have to be taken back.
    EXPECT_EQ(session->HourglassCount, 0);
    EXPECT_EQ(ui.busyDepth, 0);
}

// The delimiters in the loop carry the right number, 1001, so only their codes can be the reason
// for ignoring them.
TEST_F(CommandFixture, OnlyTheQueryDelimitersAndTheirNumbersCount) {
    SendAccountQuery();  // 1001, still waiting for its data
    // Other delimiter codes, among them those around imports and a code of no row.
    for (const char* code : {"SA", "EA", "ST", "EP", "ZZ"}) Receive(Delimiter("00001001", code));
    EXPECT_EQ(session->HourglassCount, 0);
    for (const auto& slot : session->QuerySlots) EXPECT_EQ(slot.RowCounter, -1);
    EXPECT_EQ(StatusOf(1001), Status::Sent);
    // A notice naming 0 answers no idle slot, nor one waiting for another number.
    Receive(ErrorNotice("00000000", "Malformed command"));
    EXPECT_EQ(session->HourglassCount, 0);
    // Idle slots hold 0 as their pending number, so comparing numbers alone would match a notice
    // naming 0 to each of them and fill in its text.
    for (const auto& slot : session->QuerySlots) EXPECT_EQ(slot.ErrorText, "");
    // The real query is still waiting, so its cursor and its pending number must both survive.
    EXPECT_EQ(ui.busyDepth, 1);
    EXPECT_EQ(session->PendingCommands, (std::set<uint32_t>{1001}));
}

// Leaves one command answered, one unanswered and one query in the middle of its data, so the
// reset meets all three at once.
TEST_F(CommandFixture, AResetFailsTheUnansweredCommandsAndIdlesTheQueries) {
    SendPositionEntry("ACC-1");  // 1001, answered
    SendPositionEntry("ACC-2");  // 1002
    SendAccountQuery();          // 1003
    Receive(Standard("00001001"));
    Receive(Delimiter("00001003", "SH"));
    session->QuerySlots[0].Firm = "NWT1";
    session->QuerySlots[0].StartDate = "20210301";
    EXPECT_EQ(ui.busyDepth, 1);

    session->ResetSession();
    EXPECT_TRUE(session->PendingCommands.empty());
    // The answered 1001 is absent and the rest come in ascending order. The query fails through
    // the same list as the plain command, without a box.
    EXPECT_EQ(session->ErrorLines,
              (std::vector<std::string>{
                  "1002;Failure with the connection to the server;New position - 20210315 - AB - ACC-2;",
                  "1003;Failure with the connection to the server;Historical accounts;"}));
    // Here the failures reach the session's own error lines and flag, unlike a bare call of
    // FailPendingCommands with the caller's list.
    EXPECT_TRUE(session->CommandFailed);
    for (const auto& slot : session->QuerySlots) {
        EXPECT_EQ(slot.RowCounter, -1);
        EXPECT_EQ(slot.PendingSequence, 0u);
        EXPECT_EQ(slot.ErrorText, "");
    }
    EXPECT_EQ(session->QuerySlots[0].Firm, "NWT1");  // the query dialog prefills from these
    EXPECT_EQ(session->QuerySlots[0].StartDate, "20210301");
    // The start delimiter had raised this count to 1 and the send had raised the cursor. With no
    // end delimiter to come, the reset must take both back.
    EXPECT_EQ(session->HourglassCount, 0);
    EXPECT_EQ(ui.busyDepth, 0);

    // With nothing pending a reset adds no line and no failure.
    session->ErrorLines.clear();
    // Cleared by hand, so the checks below show only what the second reset does.
    session->CommandFailed = false;
    session->ResetSession();
    EXPECT_TRUE(session->ErrorLines.empty());
    EXPECT_FALSE(session->CommandFailed);
}

namespace {

// A session logged in to the test server, its commands numbered from 2001 on.
struct ServedCommands : ::testing::Test {
    // The server must be started before its port goes into the settings, and the settings must be
    // written before the session is created. The heartbeat interval of 10 seconds keeps such
    // traffic rare during a test.
    ServedCommands() {
        testserver::TestServer::Options options;
        options.heartbeatInterval = 10000ms;
        server = std::make_unique<testserver::TestServer>(options);
        server->AddDemoUsers();
        EXPECT_TRUE(server->Start());
        settings.Write("[Config]\nHostNameList=127.0.0.1\nPortList=" + std::to_string(server->GetPort()) +
                       "\n");
        session = std::make_unique<KVNEventManager>();
        session->Login("part", "secret");
        // Login only sets things going; the session accepts commands once pumping has brought it
        // to the ready state.
        EXPECT_TRUE(PumpUntil([&] { return session->IsReady(); }));
        // Set after the login, which seeds the counter itself and would overwrite an earlier
        // value. The first command is then 2001.
        session->SequenceCounter = 2000;
    }
    // The commands the server received: every message but the session's own (the login, the
    // component notice and the heartbeat responses).
    std::vector<testserver::Arrival> Commands() const {
        std::vector<testserver::Arrival> commands;
        for (const testserver::Arrival& arrival : server->GetReceived())
            if (arrival.bytes.compare(0, 2, "TC") != 0 && arrival.bytes.compare(0, 2, "TF") != 0 &&
                arrival.bytes.compare(0, 2, "TI") != 0)
                commands.push_back(arrival);
        return commands;
    }
    ~ServedCommands() override {
        // The session is destroyed before the server stops, so it does not live through the loss
        // of its connection.
        session.reset();
        server->Stop();
    }
    // Pumps the session until the condition holds, or returns false once the time is up. The
    // condition is tested before the clock, so one that already holds returns true without
    // pumping, and one met by the last pump still counts. The default wait is worked out anew at
    // each call.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds wait = TestWaitsLeft()) {
        const auto end = std::chrono::steady_clock::now() + wait;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            session->ProcessEvents();
        }
        return true;
    }

    // The session is declared last, so it would go first in any case; the interface it shows its
    // boxes on outlives it.
    SettingsDirectory settings;
    ScriptedUi ui;
    std::unique_ptr<testserver::TestServer> server;
    std::unique_ptr<KVNEventManager> session;
};

}  // namespace

// Sends one command that is acknowledged, one that gets no answer and one query that is refused,
// and compares both the bytes that arrived and the outcomes recorded.
TEST_F(ServedCommands, TheServerTakesTheNumberedCommandsAndAnswersThem) {
    Brae_PU_PositionDelimiter delimiter;
    delimiter.DelimiterType.Set(unsigned(EnumBraeDelimiterType::EndOfPositionDeclaration));
    delimiter.ReportDate.SetText("20210316", 8);
    EXPECT_TRUE(session->SendCommand(
        delimiter, {EnumActionType::Add, EnumBusinessItemType::Position, "No position", false}));
    Brae_IU_BroadcastDelimiterL2 start;
    start.SetDelimiterType(EnumBraeDelimiterType::StartOfAccountImport);
    EXPECT_TRUE(session->SendCommand(
        start, {EnumActionType::Add, EnumBusinessItemType::Account, "Import start", true}));
    // Arranged before the request goes out, so that the refusal is ready when AR arrives.
    server->AnswerWithError("AR", "Audit not available");
    Brae_AR_HistoricalCommandHistoryAuditRequest audit;
    EXPECT_TRUE(session->SendCommand(
        audit, {EnumActionType::Query, EnumBusinessItemType::HistoricalCommand, "Commands", true}));
    // Checked before any pumping, so no answer has been handled yet. 2002 is missing because the
    // broadcast delimiter is not awaited.
    EXPECT_EQ(session->PendingCommands, (std::set<uint32_t>{2001, 2003}));

    ui.ExpectBox("Historical Command Data", "Audit not available", BoxIcon::Error, BoxButtons::Ok, mrOk);
    // Waits for the box as well as for the answers, and is fatal because the checks below rely on
    // all of them having come.
    ASSERT_TRUE(PumpUntil([&] { return session->PendingCommands.empty() && ui.Pending() == 0; }));
    const auto received = Commands();
    ASSERT_EQ(received.size(), 3u);
    // 24 bytes of header, 2 for the type and 8 for the date make the 34 listed for PU in the
    // table.
    EXPECT_EQ(received[0].bytes, "PU" + std::string(14, ' ') + "00002001" + "EP" + "20210316");
    EXPECT_EQ(received[1].bytes, "IU" + std::string(14, ' ') + "00002002" + "  ?SA");
    EXPECT_EQ(received[2].bytes.substr(0, 24), "AR" + std::string(14, ' ') + "00002003");
    EXPECT_EQ(received[2].bytes.size(), 69u);

    EXPECT_EQ(session->CommandHistories.Find(BaseKey(0, 2001))->CommandStatus.ToEnum(), Status::Done);
    // Unanswered, so still at Sent, while the numbers on either side of it are settled.
    EXPECT_EQ(session->CommandHistories.Find(BaseKey(0, 2002))->CommandStatus.ToEnum(), Status::Sent);
    EXPECT_EQ(session->CommandHistories.Find(BaseKey(0, 2003))->CommandStatus.ToEnum(), Status::Failed);
    EXPECT_EQ(session->ErrorLines, (std::vector<std::string>{"2003;Audit not available;Commands;",
                                                             "2003;Audit not available;Commands;"}));
    EXPECT_EQ(ui.busyDepth, 0);
}

// Sends the whole table to a server told to refuse each kind, then checks that the messages
// arrived complete and in order and that each refusal found its own entry.
TEST_F(ServedCommands, EveryCommandKindReachesTheServerAndCanBeRefused) {
    for (const CommandCase& c : kCommandCases)
        server->AnswerWithError(c.code, std::string(c.code) + " refused");
    const CommandDescription description{EnumActionType::Update, EnumBusinessItemType::Account, "T", false};
    // All are sent before the first pump. Answers are handled only while pumping, so the boxes can
    // still be announced after this line.
    for (const CommandCase& c : kCommandCases) EXPECT_TRUE(c.send(*session, description));
    // Refused before their data started, the four queries end at once, each with its box.
    ui.ExpectBox("Historical Account Data", "HV refused", BoxIcon::Error, BoxButtons::Ok, mrOk);
    // The boxes are listed in the order of the requests in the table.
    ui.ExpectBox("Historical Position Data", "PQ refused", BoxIcon::Error, BoxButtons::Ok, mrOk);
    ui.ExpectBox("Historical Submission Outcome Data", "OR refused", BoxIcon::Error, BoxButtons::Ok, mrOk);
    ui.ExpectBox("Historical Command Data", "AR refused", BoxIcon::Error, BoxButtons::Ok, mrOk);
    ASSERT_TRUE(PumpUntil([&] { return session->PendingCommands.empty() && ui.Pending() == 0; }));

    const auto received = Commands();
    // Fatal, because the loop pairs the arrivals with the table by position.
    ASSERT_EQ(received.size(), std::size(kCommandCases));
    for (std::size_t i = 0; i < received.size(); ++i) {
        const CommandCase& c = kCommandCases[i];
        SCOPED_TRACE(c.code);
        const int32_t sequence = int32_t(2001 + i);
        EXPECT_EQ(received[i].bytes.size(), c.length);
        EXPECT_EQ(received[i].bytes.substr(0, 24),
                  c.code + std::string(14, ' ') + "0000" + std::to_string(sequence));
        const CommandHistory* entry = session->CommandHistories.Find(BaseKey(0, sequence));
        ASSERT_NE(entry, nullptr);
        // The broadcast delimiter is not answered.
        EXPECT_EQ(entry->CommandStatus.ToEnum(), c.pending ? Status::Failed : Status::Sent);
        EXPECT_EQ(entry->ErrorMessage.ToString(), c.pending ? std::string(c.code) + " refused" : "");
    }
    // One line per refused command; the queries were completed twice.
    EXPECT_EQ(session->ErrorLines.size(), 8u + 2 * 4);
    EXPECT_EQ(session->ErrorLines.front(), "2001;AN refused;T - ACC-1;");
    EXPECT_TRUE(session->CommandFailed);
    EXPECT_EQ(session->HourglassCount, 0);
    // The requests were sent as Update, so no busy cursor was raised; ending the four queries must
    // not take the depth below 0.
    EXPECT_EQ(ui.busyDepth, 0);
}
