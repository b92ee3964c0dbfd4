/*
 * Sends commands to the server under rising sequence numbers and settles them when an answer names
 * the number again. SendCommand stamps the number into the message, records it as pending with a
 * history entry, then queues the message. Acknowledgments, error notices and the end of a
 * historical query all lead to CompleteCommand, which updates the history and the error lines.
 * Historical queries also use a slot per kind, whose RowCounter is -1 before data starts, 0 at the
 * start delimiter, and then counts rows. Commands still unanswered when the connection ends are
 * turned into failure lines instead.
 */
#include <QPointer>
#include <QWidget>
#include <algorithm>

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
#include "brae/ReceivedMessage.h"
#include "fields/MRPString.h"
#include "session/KVNEventManager.h"
#include "toolkit/Form.h"
#include "toolkit/MessageRouter.h"
#include "toolkit/UiHost.h"

namespace {

using T = EnumBraeMsgType;

// The historical query kinds, in the order of the query slots: the request, the delimiters around
// its rows and the caption of the box at its end.
struct QueryKind {
    EnumBraeMsgType Request;
    EnumBraeDelimiterType Start;
    EnumBraeDelimiterType End;
    const char* Caption;
};
using D = EnumBraeDelimiterType;
// The position in this table is the slot number: RecordCommand, OnErrorNotice and the row handlers
// index QuerySlots by it. Reordering or inserting a kind means changing the fixed indexes 0 to 3
// in the acknowledgment handlers too.
constexpr std::array<QueryKind, 4> kQueryKinds{{
    {T::HV, D::StartOfHistoricalAccountData, D::EndOfHistoricalAccountData, "Historical Account Data"},
    {T::PQ, D::StartOfHistoricalPositionData, D::EndOfHistoricalPositionData, "Historical Position Data"},
    {T::OR, D::StartOfHistoricalPositionOutcomeData, D::EndOfHistoricalPositionOutcomeData,
     "Historical Submission Outcome Data"},
    {T::AR, D::StartOfHistoricalCommandHistoryData, D::EndOfHistoricalCommandHistoryData,
     "Historical Command Data"},
}};

}  // namespace

// ---- Commands with their outcomes, and historical queries.

template <class M>
bool KVNEventManager::SendCommand(M& message, CommandDescription description) {
    // The log names the command by its kind alone, never by the record's values.
    const std::string kind = CommandKind(reinterpret_cast<const char*>(&message), description);
    // Queued now, the command would open the next connection ahead of its login, and its number
    // would stay pending past a reset that no answer ever settles.
    if (!IsReady()) {
        MLOG(LOG_ERROR, "Command not sent, no session is logged in and loaded: %s", kind.c_str());
        return false;
    }
    // The increment comes before the use, so a counter at 41 gives this command 42. A refused
    // command returns earlier and uses up no number.
    const uint32_t sequence = ++SequenceCounter;
    // The server's answer carries this number back, and GetAnsweredSequence reads it there to find
    // the command, so it has to be in the message before the message is queued.
    BraeHeaderIncoming::SetUserSequenceID(message.UserSequenceID, static_cast<int32_t>(sequence));
    description.Text = DescribeCommand(message, description);
    // Recorded ahead of the queueing, so the pending number and the history entry exist before any
    // answer can arrive. The description is moved away here and must not be read afterwards.
    RecordCommand(sequence, M::GetMsgType(), std::move(description));
    MessageQueue.AddMessage(reinterpret_cast<const char*>(&message), message.GetMsgLength());
    MLOG(LOG_INFO, "Command %u sent: %s", sequence, kind.c_str());
    return true;
}

// Builds the log text from the first two characters of the message and the names of the action and
// business item. An enum value beyond its name table yields "?" rather than a read past the
// table's end.
std::string KVNEventManager::CommandKind(const char* message, const CommandDescription& description) {
    const auto action = static_cast<std::size_t>(description.Action);
    const auto item = static_cast<std::size_t>(description.BusinessItem);
    const auto& actions = MEnumTable<EnumActionType>::kNames;
    const auto& items = MEnumTable<EnumBusinessItemType>::kNames;
    return std::string(message, 2) + " (" + (action < std::size(actions) ? actions[action] : "?") + " " +
           (item < std::size(items) ? items[item] : "?") + ")";
}

// The template's body is in this source file, so other sources can link only against the
// instantiations listed here. A new message type sent from elsewhere needs its own line.
template bool KVNEventManager::SendCommand(Brae_AN_AccountEntry&, CommandDescription);
template bool KVNEventManager::SendCommand(Brae_AM_NonReportableAccountEntry&, CommandDescription);
template bool KVNEventManager::SendCommand(Brae_AL_BulkLinkAccount&, CommandDescription);
template bool KVNEventManager::SendCommand(Brae_AD_AccountDelete&, CommandDescription);
template bool KVNEventManager::SendCommand(Brae_MC_MonitoringAccount&, CommandDescription);
template bool KVNEventManager::SendCommand(Brae_IU_BroadcastDelimiterL2&, CommandDescription);
template bool KVNEventManager::SendCommand(Brae_PN_PositionEntry&, CommandDescription);
template bool KVNEventManager::SendCommand(Brae_PD_PositionDelete&, CommandDescription);
template bool KVNEventManager::SendCommand(Brae_PU_PositionDelimiter&, CommandDescription);
template bool KVNEventManager::SendCommand(Brae_HV_HistoricalAccountRequest&, CommandDescription);
template bool KVNEventManager::SendCommand(Brae_PQ_HistoricalPositionRequest&, CommandDescription);
template bool KVNEventManager::SendCommand(Brae_OR_HistoricalPositionSubmissionOutcomeRequest&,
                                           CommandDescription);
template bool KVNEventManager::SendCommand(Brae_AR_HistoricalCommandHistoryAuditRequest&, CommandDescription);

// Tells the user why nothing was sent and, where a login is possible, offers one. With a login
// already under way, no LoginOver handler set, or CanLogin refusing, the box only informs;
// otherwise Yes starts the login over the owner. The refused command is not retried afterwards.
void KVNEventManager::ShowNotSent(QWidget* owner, const std::string& what) {
    const std::string refused = "Not sent: " + what + "\n\n";
    if (IsLoginUnderWay() || !LoginOver || !CanLogin()) {
        Ui().MessageBox(owner, refused + (IsLoginUnderWay() ? kStillLoading : kNotLoggedIn),
                        "Server Connection", BoxIcon::Error, BoxButtons::Ok);
        return;
    }
    // The box's modal loop pumps: the owner may go meanwhile, and the login with it.
    const QPointer<QWidget> over(owner);
    if (Ui().MessageBox(owner, refused + kLogInNow, "Server Connection", BoxIcon::Error, BoxButtons::YesNo) !=
        mrYes)
        return;
    // QPointer turns null when its widget is destroyed, so a given owner that vanished during the
    // box ends the call here. A null owner from the start is allowed and goes on to the login.
    if (owner && !over) return;
    LoginOver(owner);
}

bool KVNEventManager::CheckReady(QWidget* owner, const std::string& what) {
    if (IsReady()) return true;
    ShowNotSent(owner, what);
    return false;
}

// Wraps the form's close query so that OK cannot close it without a ready session; closing with
// any other result stays possible. A handler set earlier is kept and asked first, and its refusal
// stands. The text function runs only on a refusal, so it describes the form's contents at that
// moment. The form is captured by reference, which holds because the handler is stored in the form
// itself.
void KVNEventManager::RefuseOkUntilReady(Form& form, std::function<std::string()> what) {
    std::function<bool()> own = std::move(form.onCloseQuery);
    form.onCloseQuery = [this, &form, own = std::move(own), what = std::move(what)] {
        if (own && !own()) return false;
        if (form.ModalResult() != mrOk || IsReady()) return true;
        ShowNotSent(&form, what());
        return false;
    };
}

// Lists at most ten records and sums up the rest: 12 records give ten lines and "... and 2 more",
// while exactly 10 give no such line.
std::string KVNEventManager::RecordsGoneText(const std::vector<std::string>& records) {
    constexpr std::size_t kListed = 10;
    std::string text = "Not sent: ";
    for (std::size_t i = 0; i < records.size() && i < kListed; ++i) {
        if (i) text += "\n";
        text += records[i];
    }
    if (records.size() > kListed) text += "\n... and " + std::to_string(records.size() - kListed) + " more";
    return text +
           (records.size() == 1 ? "\n\nThe record no longer exists." : "\n\nThese records no longer exist.");
}

void KVNEventManager::ShowRecordsGone(QWidget* owner, const std::string& caption,
                                      const std::vector<std::string>& records) {
    if (records.empty()) return;
    Ui().MessageBox(owner, RecordsGoneText(records), caption, BoxIcon::Error, BoxButtons::Ok);
}

// Enters a command in the pending set and the history and, for a historical query, claims the slot
// of its kind. The history entry starts as Sent and CompleteCommand later finds it by the sequence
// number.
void KVNEventManager::RecordCommand(uint32_t sequence, EnumBraeMsgType type, CommandDescription description) {
    // The broadcast delimiter expects no answer.
    if (type != EnumBraeMsgType::IU) PendingCommands.insert(PendingCommands.end(), sequence);
    for (std::size_t slot = 0; slot < kQueryKinds.size(); ++slot)
        if (kQueryKinds[slot].Request == type) {
            QuerySlots[slot].PendingSequence = sequence;
            // StoreHistoricalRow drops rows while this flag is set, so a new query has to clear it
            // for its own rows to be stored.
            QuerySlots[slot].Abandoned = false;
        }
    if (description.Action == EnumActionType::Query) ShowHourglass();
    CommandHistory entry;
    entry.Init(static_cast<int32_t>(sequence), description.Action, description.BusinessItem);
    entry.CommandStatus.Set(EnumActionStatusType::Sent);
    entry.Description.Assign(description.Text);
    CommandHistories.Store(entry, Loading);
}

// Reads the sequence number from offset 8 of an answer. A negative value becomes 0 before the
// cast, since it would otherwise turn into a huge unsigned number.
uint32_t KVNEventManager::GetAnsweredSequence(const char* message, int32_t length) {
    BraeNb8 answered;
    ReadReceivedField(answered, message, length, 8);
    return static_cast<uint32_t>(std::max(BraeHeaderIncoming::ReadUserSequenceID(answered), 0));
}

void KVNEventManager::CompleteCommand(const char* message, EnumActionStatusType status, const char* text,
                                      int32_t length) {
    // The length parameter measures the text, not the message, so the extent of the message needed
    // for the sequence field is passed separately as 16.
    CompleteCommand(GetAnsweredSequence(message, 16), status, text, length);
}

// Settles one command: sets its history status, stores the text if there is one, and adds an error
// line on failure. During loading it does nothing, so the pending set stays untouched as well. A
// number without a history entry is still removed from the pending set.
void KVNEventManager::CompleteCommand(uint32_t sequence, EnumActionStatusType status, const char* text,
                                      int32_t length) {
    if (Loading) return;
    const BaseKey key = BaseKey::FromWide(0, sequence);
    if (CommandHistory* entry = CommandHistories.Change(key)) {
        if (status == EnumActionStatusType::Failed)
            MLOG(LOG_WARNING, "Command %u failed: %.*s", sequence, text ? std::max(length, 0) : 0,
                 text ? text : "");
        else
            MLOG(LOG_INFO, "Command %u done", sequence);
        entry->CommandStatus.Set(status);
        // A null text leaves the stored error message as it was; a negative length counts as 0.
        if (text) entry->ErrorMessage.Assign(text, std::max(length, 0));
        CommandHistories.ChangedKeys.push_back(key);
        if (status == EnumActionStatusType::Failed) {
            // The line has the form number;error;description; so command 42 rejected with "Unknown
            // account" starts with "42;Unknown account;".
            ErrorLines.push_back(std::to_string(entry->SequenceNumber.GetValue()) + ";" +
                                 entry->ErrorMessage.ToString() + ";" + entry->Description.ToString() + ";");
            CommandFailed = true;
        }
    }
    PendingCommands.erase(sequence);
}

// Appends a failure line to the caller's list for each pending command found in the history, then
// empties the pending set so that no number outlives its connection. The lines go to the caller
// rather than to ErrorLines; KeepFailureLines can add them there.
void KVNEventManager::FailPendingCommands(std::vector<std::string>& lines) {
    for (const uint32_t sequence : PendingCommands) {
        MLOG(LOG_WARNING, "Command %u failed: no answer before the connection to the server ended", sequence);
        if (const CommandHistory* entry = CommandHistories.Find(BaseKey::FromWide(0, sequence)))
            lines.push_back(std::to_string(entry->SequenceNumber.GetValue()) +
                            ";Failure with the connection to the server;" + entry->Description.ToString() +
                            ";");
    }
    PendingCommands.clear();
}

void KVNEventManager::ClearErrorLines() {
    ErrorLines.clear();
    UnansweredFailed = false;
}

void KVNEventManager::OnStandardAcknowledgment(const char* message, int32_t length) {
    CompleteCommand(GetAnsweredSequence(message, length), EnumActionStatusType::Done);
}

// Fails the command that the notice names, then handles what else hangs on that number: a pending
// password reset or a historical query. Notices that arrive during loading are ignored.
void KVNEventManager::OnErrorNotice(const char* message, int32_t length) {
    if (Loading) return;
    const uint32_t sequence = GetAnsweredSequence(message, length);
    MRPString<100, 32, MValAccept> notice;
    ReadReceivedField(notice, message, length, 28);
    const std::string text = notice.ToString();
    CompleteCommand(sequence, EnumActionStatusType::Failed, text.data(), static_cast<int32_t>(text.size()));
    // No password reset is pending while its number is 0, whatever a notice names.
    if (PasswordResetSequence != 0 && sequence == PasswordResetSequence) return OnPasswordResetRefused(text);
    // An idle slot holds 0, which no query answered.
    for (std::size_t slot = 0; slot < QuerySlots.size(); ++slot) {
        QuerySlot& query = QuerySlots[slot];
        if (query.PendingSequence == 0 || query.PendingSequence != sequence) continue;
        query.ErrorText = text;
        // Rejected before its data started: its end comes now. Otherwise the text waits for it.
        if (query.RowCounter == -1) {
            // Balances the decrement in ReportHistoricalQueryEnd, because no start delimiter has
            // raised the count for this query. Without it, the count of another query still
            // receiving rows would drop: 1 would become 0 and restore the cursor too early.
            ++HourglassCount;
            EndHistoricalQuery(static_cast<int32_t>(kQueryKinds[slot].End));
        }
        return;
    }
}

void KVNEventManager::OnBroadcastDelimiter(const char* message, int32_t length) {
    BraeDelimiterType delimiter;
    ReadReceivedField(delimiter, message, length, 27);
    EndHistoricalQuery(delimiter.IndexOfCode());
}

// Takes start delimiters as well as end ones, and does nothing for a delimiter that belongs to no
// historical query. At an end it reports to the user first, while the slot still holds the row
// count and the error text, and only then closes the slot and settles the command.
void KVNEventManager::EndHistoricalQuery(int32_t delimiter) {
    for (std::size_t slot = 0; slot < kQueryKinds.size(); ++slot) {
        const QueryKind& kind = kQueryKinds[slot];
        if (delimiter == static_cast<int32_t>(kind.Start)) return StartHistoricalQuery(slot);
        if (delimiter != static_cast<int32_t>(kind.End)) continue;
        ReportHistoricalQueryEnd(slot, kind.Caption);
        QuerySlot& query = QuerySlots[slot];
        // Number and text are taken out before EndAnswer closes the slot, since CompleteCommand
        // needs both afterwards.
        const uint32_t sequence = query.PendingSequence;
        const std::string text = std::move(query.ErrorText);
        query.EndAnswer();
        if (text.empty()) {
            CompleteCommand(sequence, EnumActionStatusType::Done);
        } else {
            CompleteCommand(sequence, EnumActionStatusType::Failed, text.data(),
                            static_cast<int32_t>(text.size()));
        }
        return;
    }
}

void KVNEventManager::StartHistoricalQuery(std::size_t slot) {
    ++HourglassCount;
    // Moves the slot from -1 to 0, which marks the data as started: a later error notice then
    // waits for the end delimiter, and an end with the counter still at 0 means that no rows came.
    QuerySlots[slot].RowCounter = 0;
}

// Lowers the count of running answers and restores the cursor once none is left. A box appears
// only for an empty result or an error; a query that brought rows without an error ends silently.
void KVNEventManager::ReportHistoricalQueryEnd(std::size_t slot, const std::string& caption) {
    // An end without its start does not take the count below 0, where the cursor would stay the
    // hourglass for good.
    if (HourglassCount > 0) --HourglassCount;
    if (HourglassCount == 0) RestoreCursor();
    const QuerySlot& query = QuerySlots[slot];
    // A copy, because the modal box pumps messages and the slot may change while it is open.
    const std::string text = query.ErrorText;
    // Over the main window, as the session's other boxes: one over no window stays above none.
    QWidget* main = MessageRouter::Window(MessageRouter::MainWindow());
    if (query.RowCounter == 0) {
        EnableProcessTimer();
        if (text.empty()) {
            Ui().MessageBox(main, "No records found", caption, BoxIcon::Warning, BoxButtons::Ok);
        } else {
            Ui().MessageBox(main, text, caption, BoxIcon::Error, BoxButtons::Ok);
        }
    } else if (!text.empty()) {
        EnableProcessTimer();
        Ui().MessageBox(main, text, caption, BoxIcon::Error, BoxButtons::Ok);
    }
}

// Adds lines collected elsewhere to the error lines and raises both failure flags. An empty list
// changes nothing, so the flags are never raised without a line to show.
void KVNEventManager::KeepFailureLines(std::vector<std::string> lines) {
    if (lines.empty()) return;
    ErrorLines.insert(ErrorLines.end(), std::make_move_iterator(lines.begin()),
                      std::make_move_iterator(lines.end()));
    CommandFailed = true;
    UnansweredFailed = true;
}

// Closes the answers of all slots and sets the count to 0 outright, since end delimiters that are
// still outstanding will not be there to lower it.
void KVNEventManager::ResetQuerySlots() {
    for (QuerySlot& slot : QuerySlots) slot.EndAnswer();
    HourglassCount = 0;
    RestoreCursor();
}

// The flag pairs each BeginBusy with one EndBusy: several queries sent in a row begin the busy
// state once, and RestoreCursor ends it once.
void KVNEventManager::ShowHourglass() {
    if (hourglassShown_) return;
    Ui().BeginBusy();
    hourglassShown_ = true;
}

void KVNEventManager::RestoreCursor() {
    if (!hourglassShown_) return;
    Ui().EndBusy();
    hourglassShown_ = false;
}

template <class T>
void KVNEventManager::StoreHistoricalRow(DataHandler<T>& store, QuerySlot& slot, const char* message,
                                         int32_t length) {
    T row(message, length);
    // Rows are numbered by arrival, so the first after a start delimiter gets 1. Rows of an
    // abandoned query are counted though not stored, which keeps its end from being reported as
    // "No records found".
    row.RecordId.SetValue(++slot.RowCounter);
    if (!slot.Abandoned) store.Store(row, Loading);
}

// The slot index here and in the next three handlers must match the position of the query's kind
// in kQueryKinds, as the row number comes from that slot.
void KVNEventManager::OnHistoricalAccountAcknowledgment(const char* message, int32_t length) {
    StoreHistoricalRow(HistoricalAccounts, QuerySlots[0], message, length);
}

void KVNEventManager::OnHistoricalPositionAcknowledgment(const char* message, int32_t length) {
    StoreHistoricalRow(HistoricalPositions, QuerySlots[1], message, length);
}

void KVNEventManager::OnHistoricalSubmissionOutcomeAcknowledgment(const char* message, int32_t length) {
    StoreHistoricalRow(HistoricalSubmissions, QuerySlots[2], message, length);
}

void KVNEventManager::OnHistoricalCommandAcknowledgment(const char* message, int32_t length) {
    StoreHistoricalRow(HistoricalCommands, QuerySlots[3], message, length);
}
