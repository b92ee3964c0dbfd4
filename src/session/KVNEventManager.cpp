// The session manager: construction, the dispatch table and the dispatch of received messages.
// The other concerns of the class live beside this file: KVNEventManagerConnection.cpp (connection
// and event pump), ...Login.cpp (login, heartbeats and the initial load, password change, logout
// and reset), ...Records.cpp (the data store: reference data and record handlers), ...Grids.cpp
// (the registry of grid windows and their refresh) and ...Commands.cpp (commands with their
// outcomes and historical queries).

#include "session/KVNEventManager.h"

#include <algorithm>

#include "brae/ReceivedMessage.h"
#include "core/CalendarConversion.h"
#include "core/DateTimeText.h"
#include "core/MError.h"
#include "core/ProcessClock.h"

namespace {

using K = KVNEventManager;
using T = EnumBraeMsgType;

// The received types the session handles. Length: the bytes up to the end of the last field its
// handler reads (a bulk message: up to its count; its elements are clamped to those present).
const std::array<K::DispatchEntry, K::kDispatchCount> kDispatchTable{{
    {"TH", T::TH, &K::OnHeartbeatQuestion, false, 22},
    {"TE", T::TE, &K::OnTechnicalErrorNotice, false, 120},
    {"TK", T::TK, &K::OnConnectionAcknowledgmentStep, false, 20},
    {"TL", T::TL, &K::OnDisconnectionAcknowledgment, false, 2},
    {"ER", T::ER, &K::OnErrorNotice, false, 128},
    {"KO", T::KO, &K::OnStandardAcknowledgment, false, 16},
    {"IU", T::IU, &K::OnBroadcastDelimiter, true, 29},
    {"KA", T::KA, &K::OnAccountDeleteAcknowledgment, false, 56},
    {"KF", T::KF, &K::OnPositionDeleteAcknowledgment, false, 90},
    {"KR", T::KR, &K::OnAccountAcknowledgment, false, 387},
    {"KB", T::KB, &K::OnPositionAcknowledgment, false, 122},
    {"JY", T::JY, &K::OnAccountSummary, false, 388},
    {"KL", T::KL, &K::OnBulkLinkAccountAcknowledgment, false, 45, 41, 4, 45, 16},
    {"BI", T::BI, &K::OnBulkInstrument, false, 28, 24, 4, 28, 75},
    {"BP", T::BP, &K::OnBulkParticipant, false, 28, 24, 4, 28, 46},
    {"JZ", T::JZ, &K::OnHistoricalAccountAcknowledgment, true, HistoricalAccountData::kBytesRead},
    {"TY", T::TY, &K::OnPasswordResetAcknowledgment, true, 2},
    {"QR", T::QR, &K::OnNonReportableAccountAcknowledgment, false, 386},
    {"KX", T::KX, &K::OnMonitoringAccountAcknowledgment, false, 63},
    {"NF", T::NF, &K::OnBulkDate, false, 28, 25, 3, 28, 8},
    {"PH", T::PH, &K::OnHistoricalPositionAcknowledgment, true, HistoricalPositionData::kBytesRead},
    {"OH", T::OH, &K::OnHistoricalSubmissionOutcomeAcknowledgment, true,
     HistoricalSubmissionData::kBytesRead},
    {"RA", T::RA, &K::OnHistoricalCommandAcknowledgment, true, HistoricalCommandData::kBytesRead},
}};

// The entry of every catalogue index, null for the types the session ignores.
const std::array<const K::DispatchEntry*, kBraeMsgTypeCount> kDispatchByType = [] {
    std::array<const K::DispatchEntry*, kBraeMsgTypeCount> byType{};
    for (const K::DispatchEntry& entry : kDispatchTable)
        byType[static_cast<std::size_t>(entry.Type)] = &entry;
    return byType;
}();

// Yesterday by the framework's calendar, as YYYYMMDD.
std::string YesterdayText() {
    char text[8];
    WriteTmCompactDate(text, BreakDownLocalTime(GetLocalMidnight() - 1));
    return std::string(text, sizeof text);
}

}  // namespace

const std::array<K::DispatchEntry, K::kDispatchCount>& KVNEventManager::GetDispatchTable() {
    return kDispatchTable;
}

const KVNEventManager::DispatchEntry* KVNEventManager::FindDispatchEntry(EnumBraeMsgType type) {
    const auto index = static_cast<std::size_t>(type);
    return index < kDispatchByType.size() ? kDispatchByType[index] : nullptr;
}

bool KVNEventManager::ClampCount(const DispatchEntry& entry, const char* message, int32_t length,
                                 std::string& clamped) {
    if (entry.CountWidth == 0 || length < entry.CountOffset + entry.CountWidth) return false;
    int32_t count = 0;
    for (int32_t i = 0; i < entry.CountWidth; ++i) {
        const char c = message[entry.CountOffset + i];
        if (c >= '0' && c <= '9') count = count * 10 + (c - '0');
    }
    const int32_t held = std::max(length - entry.ElementsOffset, 0) / entry.ElementSize;
    if (count <= held) return false;
    MLOG(LOG_ERROR, "Received %s message counting %d elements holds %d whole: the others are dropped",
         entry.Code, count, held);
    clamped.assign(message, std::size_t(length));
    for (int32_t i = entry.CountWidth, rest = held; i-- > 0; rest /= 10)
        clamped[std::size_t(entry.CountOffset + i)] = char('0' + rest % 10);
    return true;
}

KVNEventManager::KVNEventManager() {
    const std::string yesterday = YesterdayText();
    for (QuerySlot& slot : QuerySlots) slot.StartDate = slot.EndDate = yesterday;
    Connect();
}

// The events read and write through the message queue and the loop: they go first.
KVNEventManager::~KVNEventManager() {
    KVNEventManager::Disconnect();
    CloseStartupScreen();
    // The last lines, logged since the last pump (the close's), reach the log and its copy.
    KVNEventManager::CollectErrors();
}

void KVNEventManager::Dispatch(const char* message, int32_t length) {
    const DispatchEntry* entry = FindDispatchEntry(GetIncomingMsgType(message, length));
    if (!entry || (entry->SkippedWhileLoading && Loading) || (IsLoggingOut() && entry->Type != T::TL)) return;
    if (length < entry->Length)
        MLOG(LOG_ERROR,
             "Received %s message of %d bytes, %d expected: fields beyond its end keep their defaults",
             entry->Code, length, entry->Length);
    // Logged above, by type: the handler's readers do not log the shortfall again.
    const ShortMessageLogMute mute;
    if (entry->CountWidth == 0) {  // nothing to clamp: the message as received
        (this->*entry->Handle)(message, length);
        return;
    }
    std::string clamped;
    if (ClampCount(*entry, message, length, clamped)) message = clamped.data();
    (this->*entry->Handle)(message, length);
}
