#pragma once
// The client's session manager: the one object through which the client talks to the reporting
// server. It owns the connection events, the outgoing message queue, the data store and the login
// state; the main window pumps it and refreshes the grids from its process timer. GUI thread only.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "brae/BraeGroupInstrumentDefinition.h"
#include "brae/BraeParticipantDefinition.h"
#include "brae/Brae_TI_HeartbeatResponse.h"
#include "brae/EnumBraeMsgType.h"
#include "core/ServerAddressList.h"
#include "fields/CommandEnumerations.h"
#include "fields/MDateText.h"
#include "fields/MRPString.h"
#include "net/MComVectorMessageMaster.h"
#include "net/MEventProcessWinMsg.h"
#include "session/ClientEvent.h"
#include "session/CommandDescription.h"
#include "session/EventManager.h"
#include "session/FixedKeyTable.h"
#include "session/FixedTextHash.h"
#include "session/GridClientData.h"
#include "session/PlaceTable.h"
#include "session/PositionIdIndex.h"
#include "store/AccountNumberList.h"
#include "store/BaseKey.h"
#include "store/CommandHistory.h"
#include "store/DataHandler.h"
#include "store/HistoricalAccountData.h"
#include "store/HistoricalCommandData.h"
#include "store/HistoricalPositionData.h"
#include "store/HistoricalSubmissionData.h"
#include "store/KB_Position.h"
#include "store/KR_Account.h"

class Form;
class InterfaceView;
class MSocketAddress;
class QWidget;
class Timer;
class TStartupScreen;

class KVNEventManager : public EventManager {
public:
    // A handler of received messages: the message in place and its received length.
    using Handler = void (KVNEventManager::*)(const char* message, int32_t length);

    // One entry of the dispatch: a received type, its handler, whether it is dropped unread while
    // the initial load runs, and the bytes its handler reads (a shorter message is logged, and
    // its missing fields keep their defaults).
    // A counted message also gives where its element count stands (CountWidth digits at
    // CountOffset; 0: not counted) and its elements (ElementSize bytes each from ElementsOffset).
    struct DispatchEntry {
        const char* Code;
        EnumBraeMsgType Type;
        Handler Handle;
        bool SkippedWhileLoading;
        int32_t Length;
        int32_t CountOffset = 0;
        int32_t CountWidth = 0;
        int32_t ElementsOffset = 0;
        int32_t ElementSize = 0;
    };
    static constexpr std::size_t kDispatchCount = 23;
    static const std::array<DispatchEntry, kDispatchCount>& GetDispatchTable();
    // The entry of a type, or null for a type the session ignores.
    static const DispatchEntry* FindDispatchEntry(EnumBraeMsgType type);
    // A counted message whose count claims more elements than its length bytes hold whole: true,
    // with clamped a copy of it counting only those (logged). False for any other message.
    static bool ClampCount(const DispatchEntry& entry, const char* message, int32_t length,
                           std::string& clamped);

    struct QuerySlot {
        int32_t RowCounter = -1;  // -1: no query data running; 0: started; n: n rows received
        uint32_t PendingSequence = 0;
        // The kind's window closed before the answer ended: the rest of the answer is not kept.
        bool Abandoned = false;
        std::string ErrorText;
        std::string Firm = std::string(4, ' ');
        std::string StartDate;  // YYYYMMDD
        std::string EndDate;    // YYYYMMDD

        // No answer running: what the last query left goes, its firm and dates stay.
        void EndAnswer() {
            RowCounter = -1;
            PendingSequence = 0;
            Abandoned = false;
            ErrorText.clear();
        }
    };

    // Event ids on the event loop.
    static constexpr int32_t kClientEventId = 2;
    static constexpr int32_t kWindowMessageEventId = 3;
    // The window message that tells a grid window its kind of data changed.
    static constexpr uint32_t kDataChanged = 0x8001;

    using AccountText = MRPString<16, 32, MValAccept>;
    using FirmUnitMemberText = MRPString<8, 32, MValAccept>;
    using ParticipantIdText = MRPString<4, 32, MValAccept>;

    KVNEventManager();
    ~KVNEventManager() override;

    bool Connect() override;
    void RegisterGridClient(uint32_t window) override;
    void Disconnect() override;
    void UnregisterGridClient(uint32_t window) override;
    void ProcessEvents() override;
    void CollectErrors() override;
    virtual void RefreshGrids();

    bool IsConnected() const;
    // Whether the connection the initial load came on is still up (not lost, nor replaced by a
    // reconnection).
    bool IsLoadConnectionUp() const;
    // The initial load ran out of time: the load is left, the connection closed (the client
    // socket stays inactive until the next login), the "Server Connection" box shown and the
    // session reset, so that the user can log in again.
    void EndUnfinishedLoad();
    // The main window's close was asked while the pump ran: a load (or a reconnection that would
    // log in again) ends at once, the session logging out on the load's connection while it is up.
    void EndSessionForClose();
    // Whether the session was ended for a close since the last call (the close may yet be
    // refused: the next login then reloads the windows, as after a lost connection).
    bool TakeSessionEndedForClose() { return std::exchange(sessionEndedForClose_, false); }
    bool IsReady() const { return IsConnected() && LoggedIn && !Loading; }
    // One login at a time, none on a live session: Login is possible while no session is logged
    // in (or loading), no password change is pending and no login waits for the server's answer.
    // A logout's connection that has not ended yet does not hold Login: the login waits for it.
    bool CanLogin() const { return !LoggedIn && !PasswordChangeRequired && !IsLoginInFlight(); }
    // A login was made and is neither answered (TK, TE or TL) nor given up, whether its user
    // connection went out yet or still waits for a connection (or for a logout's connection to
    // end): the server would answer a second one as well.
    bool IsLoginInFlight() const { return LoginDeadline != 0; }
    // A logout's user disconnection (TD) is queued or went out on the connection it ends, and that
    // connection has not ended yet: no user connection may follow it there.
    bool IsLoggingOut() const { return LogoutDeadline != 0; }
    bool IsSupervisor() const { return UserTypeM || UserTypeS; }
    // A login waits for the server's answer, or the initial load it started runs: what the user
    // asks for meanwhile waits for the load to end.
    bool IsLoginUnderWay() const { return IsLoginInFlight() || Loading; }

    // Whether the settings gave server addresses (the connection events exist).
    bool HasServer() const { return ClientSocketEvent != nullptr; }
    // The server addresses in force now (ReadServerAddresses: those stored for the session, else
    // the settings files read afresh) become the connection's, its events made anew when they
    // changed, unless a connection is up or a logout's connection has not ended (its addresses
    // stay until then). Whether the session has a server afterwards; without one the events are
    // gone and the lines logged are in the communication log.
    bool TakeServerAddressesInForce();
    // The addresses in force now, read as a login reads them (nothing logged, the events
    // unchanged); empty when the lists are missing or do not match.
    ServerAddressList ServerAddressesInForce();
    // Says that no reporting server is configured: an error line, and the "Server Connection" box
    // naming the settings file, its keys HostNameList and PortList, and the --server option.
    void ShowNoServer();
    // Asks the user for the server addresses and stores them for the session (the main window's
    // Server Connection dialog); whether the user gave them. Unset, a login without a server shows
    // ShowNoServer's box instead.
    std::function<bool()> AskForServer;

    // Session protocol.
    // Keeps the credentials and sends the user connection. Refused (logged; the credentials of a
    // login in flight stay) while CanLogin is false, whoever asks: a login in flight, a session
    // logged in or loading, a pending password change. The login uses the server addresses in
    // force (TakeServerAddressesInForce); without any, AskForServer asks for them and the login
    // goes on with those given, and nothing is sent when the user gives none (or, without
    // AskForServer, ShowNoServer says so).
    void Login(const std::string& userName, const std::string& password);
    // Starts the wait for the answer to a login with the kept credentials and sends its user
    // connection (TC): the client socket is activated and the TC queued in place of whatever is
    // still unsent (answers to a connection that has gone), so that every connection opens with
    // the login. While a logout's connection has not ended (IsLoggingOut), the TC waits for that
    // end, which opens the next connection with it. Nothing without a client socket event (no
    // address lists).
    void SendUserConnection();
    // The server did not acknowledge the login in time: the client socket is made inactive,
    // nothing of the login is left to send, and the "Server Connection" box asks the user to log
    // in again later: it names the server that took the connection and did not answer, or, with
    // no connection up, the addresses that failed meanwhile and why.
    void EndUnansweredLogin();
    // Every server address failed for a login waiting for its connection (its connection refused,
    // its host unknown or unreachable...), or none can be tried: the login ends at once, as
    // EndUnansweredLogin does, its box naming each address and the system's reason.
    void EndFailedLogin();
    // One line per address that failed since the login's connection was started, "host:port:
    // reason" ("host: reason" for a host without an address), or whose name lookup still runs, in
    // the list's order.
    std::vector<std::string> ConnectionFailures() const;
    // Stops the socket and shows the "Server Connection" box of a login that reached no server,
    // with the failures' lines.
    void ShowUnreached(const std::vector<std::string>& failures);
    // Queues the user disconnection (TD) on the live connection the session logged in on, which
    // then ends within a bound (EndLogoutConnection): at the server's TL, at its close, or
    // LogoutTimeout after the logout, when the client closes it. Without a live connection, sends
    // nothing and leaves the socket inactive at once (the lost connection ended). While a logout's
    // connection has not ended yet, its TD stays on its way and a login waiting for that end is
    // given up. Either way the heartbeats are forgotten and the session reset; the next Login
    // starts the socket again.
    void Logout();
    // The main window found the connection lost (gone, or silent past the heartbeat time-out):
    // the client socket stops, nothing unsent is kept, and the session is reset. The next login
    // starts the socket again, so that no connection opens before it.
    void EndLostConnection();
    // Fails the unanswered commands, empties the store, then every registered grid window's view
    // (each is marked new and told of the change, in ascending handle order), sets the query
    // slots idle and leaves the logged-in state. The sequence counter and the heartbeat state stay.
    void ResetSession();
    // Asks for a new password in the modify-password dialog and, on OK, queues the password
    // reset. While the reset cannot go out (CanSendPasswordReset false) OK is refused over the
    // dialog (ShowNotSent), which stays open with what was typed. The dialog changes only the
    // password of the user it was opened for: while another user is logged in, its OK sends
    // nothing and says so. Whether the reset was queued: false when the user cancelled. One dialog
    // at a time: while one is up, none other opens (the answer is false), and the one up stays the
    // user's way to the change.
    bool ChangePassword();
    // A password reset answers a password change that is still under way on a live connection:
    // asked by a logged-in user, or by the server at the login, once the initial load ended.
    bool CanSendPasswordReset() const {
        return IsConnected() && !Loading && (LoggedIn || PasswordChangeRequired);
    }
    void SetNewPassword(const std::string& password);
    // The proof the password dialogs compare: as the user connection's, without a login time.
    static std::string ComputePasswordProof(const std::string& password);
    // Queues the password reset (TR) of Password to NewPassword under the next sequence number,
    // kept in PasswordResetSequence. False, with nothing queued (logged), when it cannot go out
    // (CanSendPasswordReset) or cannot be encrypted.
    bool SendPasswordReset();
    // The value of a heartbeat question's 6-character load counter: the base-62 number of the
    // characters after the first, as many as follow its leading blanks, less one.
    static int32_t DecodeLoadCounter(const char* counter);

    // Commands and their outcomes. SendCommand numbers the command with the next sequence number,
    // records it as pending (all but the broadcast delimiter; a historical request also in its
    // query slot) and in the command history as Sent, and queues it with its length. Instantiated
    // for the 13 command and request classes the client sends. While the session is not ready
    // (connected, logged in, its initial load over) the command is refused: nothing is numbered,
    // recorded or queued, the refusal is logged, and the answer is false; the caller then tells
    // the user (ShowNotSent, or SendOrShowNotSent for both).
    template <class M>
    [[nodiscard]] bool SendCommand(M& message, CommandDescription description);
    // A server as the log names it: host:port ([host]:port for an IPv6 address, a long host cut).
    static std::string ServerText(const MSocketAddress& address);
    // What the log calls a command: its message type, action and business item ("PN (Add
    // Position)"), none of its values.
    static std::string CommandKind(const char* message, const CommandDescription& description);
    // The command-history description of a command: the text, followed by the message's own
    // detail unless the text is complete.
    template <class M>
    static std::string DescribeCommand(const M& message, const CommandDescription& description) {
        std::string text = description.Text;
        if (!description.TextComplete) message.AppendDescription(text);
        return text;
    }
    // The box, over owner, that says what was not sent, caption "Server Connection", the text
    // "Not sent: ", what and a blank line, then why. While a login or its load is under way,
    // kStillLoading. Otherwise, when a login can be made (CanLogin) and the main window installed
    // LoginOver, kLogInNow with Yes and No: Yes runs LoginOver over owner, which stays as it is
    // while the new session logs in and loads. Else kNotLoggedIn.
    void ShowNotSent(QWidget* owner, const std::string& what);
    // Whether the session is ready for a command; if not, the refusal box over owner says what
    // was not sent (ShowNotSent).
    bool CheckReady(QWidget* owner, const std::string& what);
    // Sends one command of a user action (SendCommand). Refused (the session not ready), the box
    // over owner says what was not sent (ShowNotSent): what when given (an action of many
    // commands), else the command's own description. Whether it went.
    template <class M>
    bool SendOrShowNotSent(QWidget* owner, M& message, const CommandDescription& description,
                           const std::string& what = {}) {
        if (SendCommand(message, description)) return true;
        ShowNotSent(owner, what.empty() ? DescribeCommand(message, description) : what);
        return false;
    }
    // The form's OK is refused while the session is not ready: its close query, after the form's
    // own, shows ShowNotSent over it with what (asked then) and keeps it open with what was typed.
    void RefuseOkUntilReady(Form& form, std::function<std::string()> what);
    // The box, over owner, of a confirmed action whose records left the store meanwhile: nothing
    // was sent for them. records: what each would have sent (the first ten are listed).
    static void ShowRecordsGone(QWidget* owner, const std::string& caption,
                                const std::vector<std::string>& records);
    static std::string RecordsGoneText(const std::vector<std::string>& records);
    static constexpr const char* kNotLoggedIn = "You are not logged in to the server. Please log in again.";
    static constexpr const char* kLogInNow = "You are not logged in to the server. Log in now?";
    static constexpr const char* kStillLoading =
        "The data are still loading from the server. Please try again once the load is over.";
    // The main window's Login action, run over the owner given (its boxes and dialogs owned by it).
    std::function<void(QWidget* owner)> LoginOver;
    // The sequence number a server message answers: the 8 digits at offset 8 (0 when the message
    // does not hold them).
    static uint32_t GetAnsweredSequence(const char* message, int32_t length);
    // Settles the command a server message answers (the message holds at least the 16 bytes up to
    // the end of the answered number), or the command of that sequence number: its history entry
    // takes the status and, when a text is given, the first length characters of the text as its
    // error message; a failure adds a failure line and sets CommandFailed. The number leaves the
    // pending set. Nothing while loading.
    void CompleteCommand(const char* message, EnumActionStatusType status, const char* text = nullptr,
                         int32_t length = 0);
    void CompleteCommand(uint32_t sequence, EnumActionStatusType status, const char* text = nullptr,
                         int32_t length = 0);
    // Appends a connection-failure line for every pending command that has a history entry, in
    // ascending order, and empties the pending set; the statuses stay as they are.
    void FailPendingCommands(std::vector<std::string>& lines);
    // Empties ErrorLines, the failures of commands unanswered included.
    void ClearErrorLines();
    // Acts on a delimiter of historical data (an EnumBraeDelimiterType index): a start opens its
    // query slot, an end reports the query and settles its command; any other changes nothing.
    void EndHistoricalQuery(int32_t delimiter);
    void StartHistoricalQuery(std::size_t slot);
    // The box at the end of a query, by its slot's row counter and error text.
    void ReportHistoricalQueryEnd(std::size_t slot, const std::string& caption);

    // Data store lookups and upkeep.
    // The 1-based place of the number, cut at its last non-blank, in AccountNumbers; 0: absent.
    int32_t FindAccountNumber(const AccountText& accountNumber) const;
    // Empties the entry at that 1-based place; 0 or a place beyond the list does nothing.
    void ForgetAccountNumber(int32_t place);
    // The session's position id of an account and instrument, handed out from 1 on first use.
    int32_t GetPositionId(const MRPString<2, 32, MValAccept>& group,
                          const MRPString<4, 32, MValAccept>& instrument, const AccountText& accountNumber,
                          const AccountText& accountId);
    // The id GetPositionId would give the same arguments, without handing out a new one: 0 when
    // the pair has none yet.
    int32_t FindPositionId(const MRPString<2, 32, MValAccept>& group,
                           const MRPString<4, 32, MValAccept>& instrument, const AccountText& accountNumber,
                           const AccountText& accountId) const;
    // Blanks firmUnitMember, then copies that of the first participant with this id.
    void SetFirmUnitMember(const ParticipantIdText& participantId, FirmUnitMemberText& firmUnitMember) const;
    bool HasMasterAccount() const;
    // The stored account that a copy taken earlier stands for: by its id, or while the id is blank
    // by its number; null when the store no longer holds it.
    const KR_Account* FindAccount(const AccountDisplayData& account) const;
    // The stored position of the same account, instrument and report date as a copy taken
    // earlier (its key is made again: a new load hands out its own position ids); null when none.
    const KB_Position* FindPosition(const KB_PositionLong& position) const;
    bool HasPositionForAccount(AccountText accountNumber, FirmUnitMemberText firmUnitMember) const;
    // True with reportable dates; otherwise shows the configuration error box and answers false.
    bool CheckReportableDates() const;
    // Empties the data store, its lists and indexes, the pending commands and the error lines.
    void ClearAll();

    // Grid clients and their refresh.
    void SetGridClient(uint32_t window, InterfaceView* view, ChildType kind);
    // Whether the changed or removed list of the kind's store holds a key; false for no kind.
    bool HasKindChanges(ChildType kind) const;
    void ClearChangeLists();

    // Handlers of the dispatch.
    void OnHeartbeatQuestion(const char* message, int32_t length);
    void OnTechnicalErrorNotice(const char* message, int32_t length);
    void OnConnectionAcknowledgmentStep(const char* message, int32_t length);  // clears has-connected first
    void OnConnectionAcknowledgment(const char* message, int32_t length);
    void OnDisconnectionAcknowledgment(const char* message, int32_t length);
    void OnErrorNotice(const char* message, int32_t length);
    void OnStandardAcknowledgment(const char* message, int32_t length);
    void OnBroadcastDelimiter(const char* message, int32_t length);
    void OnAccountDeleteAcknowledgment(const char* message, int32_t length);
    void OnPositionDeleteAcknowledgment(const char* message, int32_t length);
    void OnAccountAcknowledgment(const char* message, int32_t length);
    void OnPositionAcknowledgment(const char* message, int32_t length);
    void OnAccountSummary(const char* message, int32_t length);
    void OnBulkLinkAccountAcknowledgment(const char* message, int32_t length);
    void OnBulkInstrument(const char* message, int32_t length);
    void OnBulkParticipant(const char* message, int32_t length);
    void OnHistoricalAccountAcknowledgment(const char* message, int32_t length);
    void OnPasswordResetAcknowledgment(const char* message, int32_t length);
    void OnNonReportableAccountAcknowledgment(const char* message, int32_t length);
    void OnMonitoringAccountAcknowledgment(const char* message, int32_t length);
    void OnBulkDate(const char* message, int32_t length);
    void OnHistoricalPositionAcknowledgment(const char* message, int32_t length);
    void OnHistoricalSubmissionOutcomeAcknowledgment(const char* message, int32_t length);
    void OnHistoricalCommandAcknowledgment(const char* message, int32_t length);

    // Members, in the order the session lays them out.
    bool LoggedIn = false;
    bool Loading = false;
    std::string UserName;
    std::string Password;
    std::string NewPassword;
    bool PasswordChangeRequired = false;
    std::string DaysToPasswordExpiry = "0000";
    uint32_t PasswordResetSequence = 0;
    std::string EncryptionKey = std::string(16, ' ');
    // The firm's support contact ([Config] SupportContact), for the texts that send the user to
    // support (SupportContactText); empty: the texts as they are. Filled by the main window.
    std::string SupportContact;
    uint32_t HeartbeatTimeout = 0;  // seconds
    // The initial load ends, as a lost connection does, when it has not ended this many seconds
    // after the connection acknowledgment; 0: no limit. Filled by the main window.
    uint32_t LoadTimeout = 300;
    int64_t LoadDeadline = 0;     // SteadyClock count; 0: none
    uint32_t LoadConnection = 0;  // the client socket's connection the load comes on
    // A login ends, as EndUnansweredLogin says, when the server has not answered it (TK, TE or TL)
    // this many seconds after it was made; 0: no limit.
    uint32_t LoginTimeout = 15;
    // SteadyClock count; 0: no login waits for the server's answer; kNoLoginLimit: one waits
    // without a time-out.
    int64_t LoginDeadline = 0;
    static constexpr int64_t kNoLoginLimit = INT64_MAX;
    // A logout's connection that neither the server's acknowledgment (TL) nor its close ended
    // this many milliseconds after the logout is closed by the client.
    static constexpr uint32_t kLogoutTimeoutMilliseconds = 3000;
    uint32_t LogoutTimeout = kLogoutTimeoutMilliseconds;  // milliseconds
    // SteadyClock count; 0: no logout's connection waits for its end.
    int64_t LogoutDeadline = 0;
    // The least time between two connection attempts of the client socket, a reconnection's
    // included: 2 seconds unless set.
    void SetConnectionSpacing(std::chrono::milliseconds spacing);
    std::array<int32_t, 4> OpenHistoricalWindows{};
    std::array<QuerySlot, 4> QuerySlots;  // HV, PQ, OR, AR
    int16_t HourglassCount = 0;           // the toolkit's busy cursor keeps the cursor to restore
    // The last heartbeat question on SteadyClock, which a change of the computer's clock leaves
    // alone: the silence since it is measured there. 0: none.
    int64_t LastHeartbeatTime = 0;
    // Nanoseconds of the steady clock (the boot clock, CLOCK_BOOTTIME, which goes on while the
    // computer sleeps); a test puts a clock of its own. The session's bounds (LoginDeadline,
    // LoadDeadline, LogoutDeadline) and the heartbeat's silence are measured on it: a change of the
    // computer's clock ends none early nor holds one, and the time the computer slept counts.
    static int64_t SteadyNanoseconds();
    std::function<int64_t()> SteadyClock = &KVNEventManager::SteadyNanoseconds;
    std::unique_ptr<MEventProcessWinMsg> WindowMessageEvent;
    std::unique_ptr<ClientEvent> ClientSocketEvent;
    MComVectorMessageMaster MessageQueue{1024, 1024, 10000};
    std::string DisconnectToken = std::string(4, ' ');
    Brae_TI_HeartbeatResponse HeartbeatResponse;
    uint32_t SequenceCounter = 0;
    TStartupScreen* StartupScreen = nullptr;
    int32_t LastLoadCounter = 0;
    bool UserTypeM = false;
    bool UserTypeS = false;
    bool UserTypeP = false;
    bool UserTypeA = false;
    std::set<std::string> FirmNames;
    DataHandler<KR_Account> Accounts;
    DataHandler<KB_Position> Positions;
    DataHandler<CommandHistory> CommandHistories;
    DataHandler<HistoricalAccountData> HistoricalAccounts;
    DataHandler<HistoricalPositionData> HistoricalPositions;
    DataHandler<HistoricalSubmissionData> HistoricalSubmissions;
    DataHandler<HistoricalCommandData> HistoricalCommands;
    std::map<uint32_t, GridClientData> GridClients;
    std::vector<BraeGroupInstrumentDefinition> Instruments;
    // Moves on at every change of Instruments (a bulk instrument, the store emptied): a lookup
    // built over the list is built again once it moved.
    uint32_t InstrumentsVersion = 0;
    std::vector<BraeParticipantDefinition> Participants;
    std::vector<std::string> InstrumentKeys;  // Group and Instrument, 6 characters as received
    AccountNumberList AccountNumbers;
    // Group and Instrument as received -> 1 + the instrument's place in Instruments.
    FixedKeyTable<6> InstrumentIndex;
    // (account part, Group and Instrument as received) -> position id; the ids of each account part.
    PositionIdIndex PositionIds;
    int32_t PositionIdCounter = 0;
    std::vector<MDateYYYYMMDD> ReportableDates;
    Timer* ProcessTimer = nullptr;
    bool CommandFailed = false;
    std::set<uint32_t> PendingCommands;
    std::vector<std::string> ErrorLines;
    // ErrorLines hold the lines of commands of this session that a reset failed with no answer
    // (their connection went, or the session ended): cleared with the lines (ClearErrorLines) and
    // at the next connection acknowledgment.
    bool UnansweredFailed = false;

    // Indexes over the lists above; each gives the first match that a scan of its list would.
    // Account number (16 characters as received, not blank) -> its 1-based place in
    // AccountNumbers, each entry checked against the number there (a forgotten number is removed),
    // and the places that hold the empty text (an account number of blanks, or a forgotten one).
    PlaceTable AccountNumberPlaces;
    std::set<int32_t> EmptyAccountNumberPlaces;
    // Participant id -> 1 + the place of the first participant with it; the first 25 characters
    // -> the participant's place.
    FixedKeyTable<4> ParticipantIdIndex;
    std::unordered_map<FixedTextKey<25>, int32_t, FixedTextHash> ParticipantNameIndex;

    // Hands one received message to its handler, as the pump does. While a logout's connection
    // has not ended, only its acknowledgment (TL) is handled: what else it brings after the
    // disconnection is of the session that ended, and nothing answers it.
    void Dispatch(const char* message, int32_t length);
    // Asks for what the next message to be dispatched (null: none known) will read from memory
    // ahead of its turn, while the message before it is handled: the slot of an account's number in
    // its table, or of a position's instrument in its index. A hint only: nothing changes, and
    // nothing is read but the message's bytes.
    void ReadAhead(const char* next, int32_t nextLength) const;

private:
    void StoreAccount(EnumBraeMsgType type, const char* message, int32_t length);
    // ReadAhead for the message of the pump's batch after the one it hands out now.
    void ReadAheadOfTheBatch();
    // The place of the account number, the next place of AccountNumbers given to it (and the
    // number appended) when it has none.
    int32_t PlaceAccountNumber(const AccountText& accountNumber);
    // Sets the master account id of every stored position that carries the account id, in key
    // order, and pushes its key.
    void SetPositionsMaster(const AccountText& accountId, const AccountText& master);
    void RebuildParticipantIdIndex();
    // The participant id that SetFirmUnitMember last looked up, and the place ParticipantIdIndex
    // gave it (-1: none since the index last changed).
    mutable FixedTextKey<4> lastParticipantId_{};
    mutable int32_t lastParticipantPlace_ = -1;
    // The firm unit member of the first participant with this id; null when none has it.
    const FirmUnitMemberText* FindFirmUnitMember(const ParticipantIdText& participantId) const;
    // CompleteCommand with Done for the command a record acknowledgment answers.
    void CompleteAcknowledgment(const char* message, int32_t length);
    template <class T>
    void StoreHistoricalRow(DataHandler<T>& store, QuerySlot& slot, const char* message, int32_t length);
    template <class T>
    void RefillView(InterfaceView* view, const DataHandler<T>& store, bool masterAccountsOnly);
    // Calls visit with the store of the kind (the accounts for master accounts); false for no kind.
    template <class Self, class F>
    static bool VisitKindStore(Self& self, ChildType kind, F&& visit);
    // Calls visit with each of the seven stores.
    template <class F>
    void ForEachStore(F&& visit);
    // Takes the messages not sent yet out of the outgoing queue and answers them, oldest first.
    std::vector<std::string> TakeUnsentMessages();
    // Ends the client's side of the connection: the login in flight is given up, as is the wait
    // for a logout's connection to end, the socket disconnected and made inactive (no connection
    // opens before the next login) and nothing left to send.
    void StopConnection();
    // Activates the client socket and queues the user connection in place of whatever is unsent.
    void OpenLoginConnection();
    // Makes the window-message event and the client socket event on the addresses given (the
    // socket inactive), and notes the lists they were made for.
    void MakeEvents(const MIpHostList& hosts, const MIpServiceList& services);
    // The lists, as read, that the events were made for ("hosts\nports").
    std::string eventsServerLists_;
    std::chrono::milliseconds connectionSpacing_{2000};
    // The logout's connection ended (its acknowledgment, its close, or its time-out): the client's
    // side of it ends as StopConnection says, and a login made meanwhile goes out first on the
    // next connection, its deadline unchanged.
    void EndLogoutConnection();
    // The disconnection record of the client socket: what the connection left unsent went with it,
    // and what was queued since answers messages it read (a heartbeat response, a component
    // notice) and goes too, except the login, which opens the next connection. A login that
    // waits for its answer and is no longer queued went out on (or with) the connection that is
    // gone: it is queued again, to open the next connection, its deadline unchanged. The end of a
    // logout's connection ends the logout (EndLogoutConnection).
    void OnConnectionGone();
    // Queues a user connection (TC) with the kept credentials.
    void QueueUserConnection();
    // Re-enables the process timer before a box shown from inside the pump, so that heartbeats
    // keep being answered inside the box's modal loop.
    void EnableProcessTimer();
    void ShowStartupScreen();
    void CloseStartupScreen();
    // Ends a running initial load and a pending password change: the server or the client left
    // the session.
    void LeaveLoading();
    // The box of a refused password reset, then the dialog again.
    void OnPasswordResetRefused(const std::string& text);
    // The change the server requires at the end of the load: made in the password dialog already
    // up (kept open through the login from its refusal) when it was opened for this session's
    // user, else in one opened for it (ChangePassword), at once or when the one up closes.
    void RequirePasswordChange();
    // ChangePassword's dialog; required: opened for the change the server requires, whose Cancel
    // leaves the session not logged in, as long as that session lasts.
    bool RunPasswordDialog(bool required);
    // While loading, the pump runs a GUI pass at least this often (SteadyClock counts).
    static constexpr int64_t kLoadGuiPassInterval = 50'000'000;
    bool sessionEndedForClose_ = false;
    // The server's disconnection ended a session whose store, commands and queries stay on show
    // until the next login, which resets them before it goes.
    bool sessionEndedByServer_ = false;
    // Whether the password dialog's reset cannot go out now for the user it was opened for: no
    // session may send one (ShowNotSent), or another user's is logged in; the box over the dialog
    // says why.
    bool RefusePasswordReset(QWidget* form);
    // The account part of a position id: the account's id number, else its place among the
    // account numbers, else 1.
    int32_t PositionAccountPart(const AccountText& accountNumber, const AccountText& accountId) const;
    // The group and the instrument as received.
    static PositionIdIndex::Instrument PositionInstrument(const MRPString<2, 32, MValAccept>& group,
                                                          const MRPString<4, 32, MValAccept>& instrument);
    // GetPositionId of the group and instrument as received.
    int32_t GetPositionId(const PositionIdIndex::Instrument& instrument, const AccountText& accountNumber,
                          const AccountText& accountId);
    // SendCommand's bookkeeping once the message is numbered and its description made.
    void RecordCommand(uint32_t sequence, EnumBraeMsgType type, CommandDescription description);
    // Commands left unanswered by a reset fail; the query slots and the hourglass start afresh.
    void KeepFailureLines(std::vector<std::string> lines);
    void ResetQuerySlots();
    void ShowHourglass();
    void RestoreCursor();

    bool hourglassShown_ = false;
    // The password dialog up and the user it was opened for, whose password alone it changes.
    bool passwordDialogUp_ = false;
    std::string passwordDialogUser_;
    // The dialog up makes the live session's required change; the session's end takes that back.
    bool passwordDialogRequired_ = false;
    // The live session's required change waits for the dialog up, another user's, to close.
    bool passwordChangeWaiting_ = false;
};
