#pragma once
// A reporting server for loopback use: listens on 127.0.0.1 (or ::1), serves each connection as one
// session in Brae frames, and answers the client's exchanges byte for byte. It runs on a thread
// of its own; the scenario controls below may be called from any thread. A control acts on the
// server's thread a moment later, but always before the server handles a message that the client
// sent after the call: a hold or a rule set before the client's message applies to it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace testserver {

struct ServerUser {
    std::string password;
    std::string encryptionKey;  // 16 characters
    char userType = 'P';
    int daysToExpiry = 30;
    bool changeRequired = false;
};

// One message as it arrived, with its arrival time and the session it came on (or, for a message
// the server sent, as it was queued, with the session it went to).
struct Arrival {
    std::string bytes;
    std::chrono::steady_clock::time_point at;
    int session = 0;
};

class TestServer {
public:
    struct Options {
        uint16_t port = 0;  // 0: a free port chosen by the system
        bool ipv6 = false;  // listens on ::1 alone rather than on 127.0.0.1
        std::chrono::milliseconds heartbeatInterval{1000};
        std::string token = "TOK1";
        uint32_t sequenceSeed = 1000;
        // 0: the demo data set; otherwise a generated one of that many client accounts with one
        // position each (for benchmarks), at most kMostGeneratedAccounts.
        std::size_t generatedAccounts = 0;
        // The generated data set is made while the server serves, a part at each pass of its
        // thread, rather than when the server is made: the server listens at once, and a load
        // asked for meanwhile waits for the data set (the program's way).
        bool generateWhileServing = false;
        // Not 0: the initial load is that many position acknowledgments of one demo position
        // instead of the data set, with a heartbeat question of a new load counter before every
        // loadHeartbeatEvery of them (for benchmarks).
        std::size_t loadRecords = 0;
        std::size_t loadHeartbeatEvery = 10000;
        // Not 0: the moment the server takes for now, whatever the time (for tests of its dates).
        std::time_t now = 0;
        // By default a connection that has not logged in is closed at once by any message but the
        // user connection (TC), as a reporting server that admits nothing before the login does.
        // Lax: such a connection is served as any other (for tests that drive a bare connection
        // on purpose; its commands are audited under a blank user).
        bool lax = false;
        // The longest the server's thread works at one session at a pass (its messages, at most
        // 256, and a historical answer's rows), or at a part of a data set generated while
        // serving, before it serves the other sessions: a message begun is finished. 0: one
        // message a pass (for tests of the order in which sessions are served).
        std::chrono::microseconds passTime{std::chrono::milliseconds(10)};
        // The most bytes of answers that wait unsent for a session whose client reads them slower
        // than it asks: once that many wait, the server reads and handles none of the session's
        // messages until its client has read enough of them for fewer to wait, and serves the
        // other sessions meanwhile. A session goes past it by one message's answers at most (a
        // large historical answer goes a part at a time, as its client reads). It bounds as well
        // the bytes of a session's messages read and not yet handled (at least a frame's worth,
        // so that a frame always comes whole): while the session handles none of them (behind a
        // historical answer in progress, until its client has read it), its connection is read no
        // further once that many wait, and what its client sends waits in the connection.
        std::size_t queueBound = std::size_t(4) << 20;
    };

    // The size of a data set: its accounts and positions.
    struct DataSetSize {
        std::size_t accounts = 0;
        std::size_t positions = 0;
    };

    // The most accounts a generated data set holds (about a kilobyte of memory each).
    static constexpr std::size_t kMostGeneratedAccounts = 10'000'000;

    TestServer();
    explicit TestServer(Options options);

    // The demo's reportable dates on the local day of now, as YYYYMMDD, oldest first as a client
    // reads them (the first is the start of its range): the day before, then that day.
    static std::vector<std::string> ReportableDates(std::time_t now);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Binds and listens, then serves on the server's thread; false when the port cannot be bound.
    bool Start();
    void Stop();
    uint16_t GetPort() const { return port_; }

    // The demo users: one per user type ("part" P, "psup" A, "jek" M, "jsup" S), password
    // "secret", encryption key "0123456789abcdef".
    void AddDemoUsers();
    void AddUser(const std::string& name, const ServerUser& user);
    // The user as the server holds it now (a default one when it has none of that name). From
    // the thread that started the server, while it runs.
    ServerUser GetUser(const std::string& name);

    // Scenario controls.
    void SendRaw(const std::string& message);  // to every open session
    // Bytes as they are, unframed, to every open session: for frames a client cannot read.
    void SendBytes(const std::string& bytes);
    // count copies of one message, framed once ahead (for benchmarks).
    void SendRawRepeated(const std::string& message, std::size_t count);
    void SendTechnicalError(const std::string& text);
    // The disconnection acknowledgment (TL) to every open session, which then ends as Disconnect
    // says; the same as DropConnections(true).
    void SendDisconnection();
    // Closes every open session once its output went; with the disconnection acknowledgment first.
    void DropConnections(bool withDisconnection);
    // While refused, the port takes no connection: an attempt is refused, as by a server that is
    // down, and the open sessions go on. Either way the port is as asked when the call returns.
    // From the thread that started the server, while it runs.
    void RefuseConnections(bool refuse);
    // The next user connection (TC) is read and its connection closed unanswered, as one lost
    // before the server answered the login (once).
    void DropNextLogin();
    // While dropping, every user connection (TC) is read and its connection closed unanswered, as
    // by a link that takes connections for a server that has gone.
    void DropLogins(bool drop);
    // While held, a user disconnection (TD) ends its session's login as usual, but its
    // acknowledgment (TL) and the close wait, the session applying nothing more it reads, as on a
    // server slow to answer a logout. Releasing sends each held acknowledgment, and its session
    // closes once its output went; dropped meanwhile (DropConnections(false)), a session closes
    // without one.
    void HoldDisconnection(bool hold);
    // Every open session falls silent, as over a network gone dead without a reset: the server
    // sends it nothing more (no answer, heartbeat or disconnection) and applies nothing it reads,
    // though what arrives is still recorded (GetReceived); it ends when the client closes it.
    // Sessions opened later are served as usual.
    void GoSilent();
    void HoldEndOfLoad(bool hold);  // releasing sends the held end-of-load heartbeat
    void StopHeartbeats(bool stop);
    // The next initial load stops after that many of its messages and its connection closes (once;
    // 0: off). Held (HoldEndOfLoad), a load falls silent with the connection open; kept going, it
    // never ends: after the data set a heartbeat question of a new load counter at once, then
    // position acknowledgments of kEndlessLoadAccount, an account outside the data set, about
    // 10,000 a second, and a heartbeat question of a new load counter every heartbeat interval.
    void DropDuringLoad(std::size_t messages);
    void KeepLoading(bool keep);
    static constexpr const char* kEndlessLoadAccount = "LOAD-0";
    // A password reset acknowledgment that answers no reset.
    void SendUnaskedPasswordAcknowledgment();
    // Answers every command of that two-letter type, or the one with that 8-digit sequence
    // number, with an error notice of that text.
    void AnswerWithError(const std::string& type, const std::string& text);
    void AnswerSequenceWithError(const std::string& sequence, const std::string& text);
    // Leaves every command of that type, or the one with that sequence number, unanswered.
    void LeaveUnanswered(const std::string& type);
    void LeaveSequenceUnanswered(const std::string& sequence);
    // Answers every command of that type only after the delay; with "TC", every login it accepts.
    void AnswerLate(const std::string& type, std::chrono::milliseconds delay);
    void AnswerSequenceLate(const std::string& sequence, std::chrono::milliseconds delay);
    // While held, the server reads nothing that its sessions send (it still sends what is due):
    // what arrives waits in the connections, and on release every session's waiting messages are
    // read in the same pass, as if they had all come at once (for tests of the order in which
    // sessions are served). The hold is in place, or gone, when the call returns. From the thread
    // that started the server.
    void HoldReading(bool hold);

    // The bytes of the initial load that a login receives, framed, as the server sends them: for
    // a benchmark's replay. Before Start only (the data belongs to the server's thread after).
    std::string CaptureLoad();
    // The bytes that a client sent on one connection, served as the server's thread serves what it
    // read from a session, without a socket: the controls called so far take effect, then each
    // whole frame is handled in turn, and a bad frame or a message the server refuses closes the
    // session there. Returns the frames the server queued for the session; ended tells whether
    // the session ended (closed, or to close once its output went). Before Start only, as
    // CaptureLoad: for fuzzing the server's reading of its clients' messages.
    std::string ServeUnconnected(const std::string& bytes, bool* ended = nullptr);

    std::vector<Arrival> GetReceived() const;
    // The messages received on each session (connection), in the order the sessions came.
    std::vector<std::vector<std::string>> GetReceivedBySession() const;
    // The heartbeat questions the server sent, in the order they were queued, each with its session.
    std::vector<Arrival> GetHeartbeatQuestions() const;
    // Waits until at least count messages arrived, or the wait ended; whether they did.
    bool WaitForReceived(std::size_t count, std::chrono::milliseconds wait) const;
    int GetConnectionCount() const { return connections_.load(); }
    int GetOpenSessionCount() const { return openSessions_.load(); }
    // The most bytes that waited unsent for one session at once so far, of any session (for tests
    // of Options::queueBound). From any thread.
    std::size_t GetMostQueued() const { return mostQueued_.load(); }
    // The most bytes read from one session and not yet handled at once so far, of any session
    // (for tests of Options::queueBound). From any thread.
    std::size_t GetMostUnread() const { return mostUnread_.load(); }
    // The data set's size once it is complete (at once for the demo data set and one generated
    // with the server, after its last part for one generated while serving); none while it is
    // made. From any thread.
    std::optional<DataSetSize> GetReadyDataSet() const;
    // The CPU time the server's thread has used so far; 0 when it does not run (for benchmarks on
    // a busy machine).
    std::chrono::nanoseconds GetThreadCpuTime();

private:
    struct Session;
    void Run();
    void Post(std::function<void()> action);
    // Reads what the client sent, as far as the socket has it and ReadRoom allows; failed: the
    // connection failed (a reset), which ends the session even where no byte more is read.
    void Receive(Session& session, bool failed);
    // How many more bytes of the session's messages may be read before those read are handled
    // (Options::queueBound).
    std::size_t ReadRoom(const Session& session) const;
    // Handles the whole messages read, up to most of them and for the pass's time, then sends what
    // waits to go.
    void Serve(Session& session, std::size_t most = SIZE_MAX);
    void Handle(Session& session, const std::string& message);
    void OnUserConnection(Session& session, const std::string& message);
    void OnPasswordReset(Session& session, const std::string& message);
    void SendLoad(Session& session);
    // The reference data that opens every load: a heartbeat question of a new load counter, the
    // instruments and participants, another new counter, the reportable dates.
    void SendReferenceData(Session& session);
    // Ends a session's load with a heartbeat question that repeats the load counter; the
    // heartbeats run from then on.
    void FinishLoad(Session& session);
    void SendRecordLoad(Session& session);
    // Keeps the first dropLoadAfter_ frames of the load queued from loadStart and closes once they went.
    void DropLoad(Session& session, std::size_t loadStart);
    // A generated data set's load: the reference data at once, then the accounts and positions
    // streamed by StreamLoad as the socket takes them, then the end of the load.
    void StartGeneratedLoad(Session& session);
    void StreamLoad(Session& session);
    // The records of a kept-going load due since the last ones, as long as the client reads.
    void SendEndlessRecords(Session& session, std::chrono::steady_clock::time_point now);
    void Send(Session& session, const std::string& message);
    // Whether the answers that wait unsent for the session reach the bound (Options::queueBound):
    // never for a session fallen silent, which sends nothing.
    bool Holds(const Session& session) const;
    // Records the bytes that wait unsent for the session, when they are the most so far.
    void NoteQueued(const Session& session);
    // Records the bytes read from the session and not yet handled, when they are the most so far.
    void NoteUnread(const Session& session);
    // Sends the disconnection acknowledgment (TL) and ends the session there: it is no longer
    // logged in, nothing more it reads is applied, and its connection closes once its output went.
    void Disconnect(Session& session);
    // The session is no longer logged in, and neither loads nor gets heartbeats.
    static void EndLogin(Session& session);
    // A heartbeat question of the next number and the current load counter, recorded as sent to
    // the session.
    std::string HeartbeatQuestion(const Session& session);
    std::time_t Now() const;

    Options options_;
    int listener_ = -1;  // -1 while connections are refused
    // A listener made by RefuseConnections(false), for the server's thread to take up.
    std::atomic<int> resumedListener_{-1};
    int reserved_ = -1;      // the port, bound and not listening, while connections are refused
    bool refusing_ = false;  // the starting thread's
    int wake_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> openSessions_{0};
    std::atomic<std::size_t> mostQueued_{0};
    std::atomic<std::size_t> mostUnread_{0};

    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<std::function<void()>> actions_;
    std::vector<Arrival> received_;
    std::vector<Arrival> heartbeatQuestions_;

    // Server thread only.
    std::vector<Session*> sessions_;
    std::map<std::string, ServerUser> users_;
    struct Rule {
        enum Kind { Error, Silent, Late } kind;
        std::string type;      // empty: any
        std::string sequence;  // empty: any
        std::string text;
        std::chrono::milliseconds delay{0};
    };
    struct Delayed {
        int session;
        std::chrono::steady_clock::time_point due;
        std::string message;
    };
    void AddRule(Rule rule);
    void Answer(Session& session, const std::vector<std::string>& messages, std::chrono::milliseconds delay);
    // The server's data: account bodies (bytes 24 to 417 of a KR) by account number (a master
    // account entered without one: by a key of its own), position bodies (bytes 24 to 122 of a KB)
    // by account number, group, instrument and report date.
    void AddDemoData();
    // The fields of an account that the data set chooses; the others are the same for every one.
    struct AccountSeed {
        std::string number;
        std::string name;
        std::string participant;
        char kind;       // 'C' client, 'M' master
        char hedgeSpec;  // 'S' speculator, 'H' hedger
        std::string ownerId;
        std::string city;
        std::string state;  // province or state
        std::string postalCode;
        std::string country;
    };
    void AddAccount(const AccountSeed& seed);
    // A position of the account on the report date day (YYYYMMDD, the demo's yesterday), entered
    // that day at time (HHMMSS).
    void AddPosition(const std::string& number, const std::string& day, const std::string& time);
    // Generates the accounts of the generated data set up to count (each with its position);
    // whether the data set is complete.
    bool GenerateAccounts(std::size_t count);
    // Starts the loads that waited for the generated data set, once it is complete.
    void StartWaitingLoads();
    // The text of the error notice by which the server refuses a whole command, as a reporting
    // server refuses it, before anything of it is applied; empty when it takes it. An account
    // entry of the account screen says whether it creates an account or a master account ('N',
    // 'M') or modifies a stored one ('U', 'P'): it is refused when the account it names is stored,
    // or is not, as it says; an imported entry says neither (a blank) and is taken either way. A
    // position entry is refused when the server does not hold its account, a position deletion
    // when it does not hold the position.
    std::string Refusal(const std::string& type, const std::string& message) const;
    // Applies a command to the data and answers its acknowledgment; updated (when given) tells
    // whether it modified a stored account rather than creating one.
    std::string ApplyCommand(const std::string& type, const std::string& message, const std::string& sequence,
                             bool* updated = nullptr);
    // The key of the stored master account of that owner id (24 characters), or a new key: of
    // several, the first in the order of their keys.
    std::string MasterKey(const std::string& ownerId) const;
    // Stores an account's body under its key, or erases it, keeping the lookups of accounts by
    // their id and of master accounts by their owner id in step; the stored body.
    const std::string& StoreAccount(const std::string& key, std::string body);
    void EraseAccount(const std::string& key);
    // The same for a position, keeping the count of positions by participant and report date.
    void StorePosition(const std::string& key, std::string body);
    void ErasePosition(const std::string& key);
    // A historical query's answer (JZ, PH, OH or RA rows) as it is made, for the firm of bytes 65
    // to 68 (blanks: every firm) and the dates of bytes 49 to 64. Positions and audit rows are
    // those dated within the dates (a blank date leaves its side open); accounts and outcomes are
    // answered for each day of the dates that lies in the server's history (HistoryDays). It is
    // made a part at a time, each part resuming after the last record it went over (looked up
    // afresh: another session may have erased it meanwhile).
    struct HistoricalAnswer {
        std::string type;  // the query's
        std::string query;
        std::string sequence;
        std::string end;                // the code of its end delimiter
        std::vector<std::string> days;  // of accounts and outcomes
        std::size_t day = 0;            // the one whose accounts are gone over now
        // Whether a record of the day's accounts (or of the positions) was gone over, and the key
        // of the last one.
        bool started = false;
        std::string lastKey;
        // Of the audit rows: the next one, and the end of those stored when the query came.
        std::size_t nextAudit = 0;
        std::size_t auditEnd = 0;
    };
    HistoricalAnswer BeginAnswer(const std::string& type, const std::string& message,
                                 const std::string& sequence, const std::string& end) const;
    // Hands take the rows of the answer's next records, going over at most most of them; whether
    // the answer's rows are all made.
    bool MakeRows(HistoricalAnswer& answer, std::size_t most,
                  const std::function<void(std::string)>& take) const;
    // Queues the rows of the session's answer in progress, a part at least and then more while
    // the pass lasts, up to about a megabyte ahead of the socket; then its end delimiter.
    void ContinueAnswer(Session& session);
    // The days from start to end (YYYYMMDD; a blank start is the first day of the history, a
    // blank end today) that lie between the first day of the history and today; none when a date
    // is not a calendar day.
    std::vector<std::string> HistoryDays(const std::string& start, const std::string& end) const;
    // One audit row per command applied for a session: bytes 24 to 359 of an RA, with its status
    // ('C' created, 'U' updated). The demo data set starts with the rows of the commands of its
    // history, the oldest first.
    void Audit(const Session& session, const std::string& type, const std::string& sequence, char status);
    std::vector<std::string> audit_;
    // The first day the server answers historical accounts and outcomes for: the demo's history
    // begins three days before the server's start.
    std::string historyStart_;
    std::map<std::string, std::string> accounts_;
    std::map<std::string, std::string> positions_;
    // The lookups of the data: the stored account of each account id; the master accounts by
    // owner id (24 characters) and key; the number of positions of each participant (4
    // characters) and report date.
    std::map<std::string, std::map<std::string, std::string>::iterator> accountsById_;
    std::set<std::pair<std::string, std::string>> mastersByOwner_;
    std::map<std::string, std::size_t> positionCounts_;
    // Records the data set's size as ready (GetReadyDataSet).
    void SetReady();
    std::optional<DataSetSize> ready_;  // under mutex_
    uint32_t nextAccountId_ = 1001;
    std::size_t generated_ = 0;  // accounts of the generated data set made so far
    std::string generatedDay_;   // the report date of their positions
    std::vector<Rule> rules_;
    std::vector<Delayed> delayed_;
    bool holdEndOfLoad_ = false;
    bool stopHeartbeats_ = false;
    bool dropNextLogin_ = false;
    bool dropLogins_ = false;
    bool holdDisconnection_ = false;
    bool holdReading_ = false;
    // The last connection could not be taken for want of a descriptor (said once): the ones waiting
    // stay in the listener's queue, tried again once a session closes or at acceptRetry_.
    bool acceptStalled_ = false;
    std::chrono::steady_clock::time_point acceptRetry_;
    // When the pass of the session served now ends (Options::passTime).
    std::chrono::steady_clock::time_point passEnd_;
    std::size_t dropLoadAfter_ = 0;
    bool keepLoading_ = false;
    uint64_t loadCounter_ = 0;
    uint32_t heartbeatNumber_ = 0;
    std::string loadBlock_;  // the framed records between two heartbeats of a record load
};

}  // namespace testserver
