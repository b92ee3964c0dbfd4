// Feeds arbitrary server messages to the client's readers of a received message body, as the
// session dispatches them by type: the bytes are a series of messages, each a 2-byte little-endian
// length (cut to the bytes left) and its bytes. Instruments (BI) and participants (BP) are kept as
// the session keeps them and complete the positions (KB) read after them; accounts (KR, JY, QR),
// positions and the rows of historical queries (JZ, PH, OH, RA) are stored in their record stores,
// and every record stored is written out as its text fields. Checks that a reader takes no byte
// beyond the message (the sanitizers), that a bulk message gives no more elements than it holds
// whole and each as its bytes stand, and that a whole position reads as its bytes stand.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "RecordLine.h"
#include "brae/BraeGroupInstrumentDefinition.h"
#include "brae/BraeHeaderOutgoing.h"
#include "brae/BraeParticipantDefinition.h"
#include "brae/Brae_IU_BroadcastDelimiterL2.h"
#include "brae/Brae_KB_PositionAcknowledgment.h"
#include "brae/EnumBraeMsgType.h"
#include "brae/ReadBulkElements.h"
#include "brae/ReceivedMessage.h"
#include "fields/MRPString.h"
#include "store/DataHandler.h"
#include "store/HistoricalAccountData.h"
#include "store/HistoricalCommandData.h"
#include "store/HistoricalPositionData.h"
#include "store/HistoricalSubmissionData.h"
#include "store/KB_Position.h"
#include "store/KR_Account.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// The session's stores and reference data, for one input.
struct Stores {
    DataHandler<KR_Account> accounts;
    DataHandler<KB_Position> positions;
    DataHandler<HistoricalAccountData> historicalAccounts;
    DataHandler<HistoricalPositionData> historicalPositions;
    DataHandler<HistoricalSubmissionData> historicalSubmissions;
    DataHandler<HistoricalCommandData> historicalCommands;
    std::map<std::string, BraeGroupInstrumentDefinition> instruments;  // by group and instrument
    std::map<std::string, BraeParticipantDefinition> participants;     // by approved participant id
    int32_t rows = 0;
    int32_t positionsRead = 0;
};

template <class E>
std::vector<E> BulkElements(const char* message, int length) {
    std::vector<E> elements = ReadBulkElements<E>(message, length);
    const int held = length < kBraeBulkElementsOffset
                         ? 0
                         : (length - kBraeBulkElementsOffset) / static_cast<int>(sizeof(E));
    Check(static_cast<int>(elements.size()) <= held);
    for (size_t i = 0; i < elements.size(); ++i)
        Check(std::memcmp(&elements[i], message + kBraeBulkElementsOffset + i * sizeof(E), sizeof(E)) == 0);
    return elements;
}

template <class T>
void StoreRow(DataHandler<T>& store, int32_t& rows, const char* message, int length) {
    T row(message, length);
    row.RecordId.SetValue(++rows);
    T* stored = store.Store(row, false);
    Check(stored != nullptr);
    RecordLine(*stored);
}

void StorePosition(Stores& stores, const char* message, int length) {
    const Brae_KB_PositionAcknowledgment received = Brae_KB_PositionAcknowledgment::Received(message, length);
    if (length >= static_cast<int>(sizeof received))
        Check(std::memcmp(&received, message, sizeof received) == 0);
    std::string key(received.Group.GetData(), 2);
    key.append(received.Instrument.GetData(), 4);
    const auto definition = stores.instruments.find(key);
    const auto participant =
        stores.participants.find(std::string(received.ApprovedParticipantId.GetData(), 4));
    const BaseKey recordKey(++stores.positionsRead, 1);
    KB_Position* stored = stores.positions.Emplace(
        recordKey, false, received, recordKey,
        definition == stores.instruments.end() ? nullptr : &definition->second,
        participant == stores.participants.end() ? nullptr : &participant->second.FirmUnitMember);
    Check(stored != nullptr);
    RecordLine(*stored);
}

void Dispatch(Stores& stores, const char* message, int length) {
    const EnumBraeMsgType type = GetIncomingMsgType(message, length);
    if (length < 2) Check(type == EnumBraeMsgType::Unknown);
    // The answered sequence number of the header, which every acknowledgment completes a command by.
    BraeHeaderOutgoing header = BraeHeaderOutgoing::FromReceived(message, length);
    (void)header.AnsweredSequenceID.GetValue();
    switch (type) {
        case EnumBraeMsgType::KR:
        case EnumBraeMsgType::JY:
        case EnumBraeMsgType::QR: {
            KR_Account account(type, message, length);
            KR_Account* stored = stores.accounts.Store(account, false);
            Check(stored != nullptr);
            RecordLine(*stored);
            return;
        }
        case EnumBraeMsgType::KB:
            return StorePosition(stores, message, length);
        case EnumBraeMsgType::BI:
            for (const BraeGroupInstrumentDefinition& definition :
                 BulkElements<BraeGroupInstrumentDefinition>(message, length)) {
                stores.instruments[std::string(reinterpret_cast<const char*>(&definition), 6)] = definition;
            }
            return;
        case EnumBraeMsgType::BP:
            for (const BraeParticipantDefinition& definition :
                 BulkElements<BraeParticipantDefinition>(message, length)) {
                stores.participants[std::string(definition.ApprovedParticipantId.GetData(), 4)] = definition;
            }
            return;
        case EnumBraeMsgType::IU: {
            BraeDelimiterType delimiter;
            ReadReceivedField(delimiter, message, length, 27);
            (void)delimiter.IndexOfCode();
            return;
        }
        case EnumBraeMsgType::ER: {
            MRPString<100, 32, MValAccept> notice;
            ReadReceivedField(notice, message, length, 28);
            (void)notice.ToString();
            return;
        }
        case EnumBraeMsgType::JZ:
            return StoreRow(stores.historicalAccounts, stores.rows, message, length);
        case EnumBraeMsgType::PH:
            return StoreRow(stores.historicalPositions, stores.rows, message, length);
        case EnumBraeMsgType::OH:
            return StoreRow(stores.historicalSubmissions, stores.rows, message, length);
        case EnumBraeMsgType::RA:
            return StoreRow(stores.historicalCommands, stores.rows, message, length);
        default:
            return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Stores stores;
    size_t at = 0;
    while (at + 2 <= size) {
        const size_t length = std::min<size_t>(size_t{data[at]} | size_t{data[at + 1]} << 8, size - at - 2);
        at += 2;
        // A copy of its own, so that a read past its end is a read past the buffer.
        const std::vector<char> message(data + at, data + at + length);
        Dispatch(stores, message.data(), static_cast<int>(length));
        at += length;
    }
    return 0;
}
