#include <algorithm>
#include <bit>
#include <cstring>

#include "brae/Brae_KB_PositionAcknowledgment.h"
#include "brae/ReadBulkElements.h"
#include "brae/ReceivedMessage.h"
#include "core/SupportContactText.h"
#include "fields/MRPString.h"
#include "fields/NumericTextParsing.h"
#include "session/KVNEventManager.h"
#include "toolkit/UiHost.h"

namespace {

using K = KVNEventManager;

// The AccountId read as a decimal number, clamped to the key's range (the account part of a key).
int32_t AccountIdNumber(const K::AccountText& id) {
    return BaseKey::FromWide(0, static_cast<int64_t>(ParseDecimalDigits64(id.GetData(), id.Length())))
        .Second.GetValue();
}

template <std::size_t N, class F>
FixedTextKey<N> KeyOf(const F& field) {
    static_assert(sizeof(F) == N);
    FixedTextKey<N> key;
    std::memcpy(key.data(), &field, N);
    return key;
}

// The 8 digits of a report date as the number YYYYMMDD (a character that is no digit counts 0);
// the date last read on this thread is remembered, as the positions of a load mostly share one.
int32_t DateNumber(const MDateYYYYMMDD& date) {
    thread_local uint64_t lastDate = 0;  // eight zero bytes, which read as 0
    thread_local int32_t lastNumber = 0;
    uint64_t chars;
    std::memcpy(&chars, date.GetChars(), 8);
    if (chars != lastDate) {
        lastDate = chars;
        lastNumber = static_cast<int32_t>(ParseEightDigits(date.GetChars()));
    }
    return lastNumber;
}

// The count of digits at offset, 0 when the message does not hold them, cut to the elements of
// size bytes from elements that it holds whole.
int32_t HeldCount(const char* message, int32_t length, int32_t offset, int32_t digits, int32_t elements,
                  int32_t size) {
    if (length < offset + digits) return 0;
    const auto count = static_cast<int32_t>(ParseDecimalDigits(message + offset, digits));
    return std::min(count, std::max(length - elements, 0) / size);
}

// Asks for the size bytes at data to be brought into the cache ahead of their use.
void Prefetch(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    for (std::size_t at = 0; at < size; at += 64) __builtin_prefetch(bytes + at);
    __builtin_prefetch(bytes + size - 1);
}

// The fingerprint of a (not blank) account number in the session's account-number table.
uint32_t NumberFingerprint(const FixedTextKey<16>& padded) {
    return static_cast<uint32_t>(FixedTextHash{}(padded));
}
uint32_t NumberFingerprint(const K::AccountText& number) {
    return NumberFingerprint(KeyOf<16>(number));
}

// Whether the entry of the account-number list at the 1-based place is the account number.
bool IsListedNumber(const AccountNumberList& list, int32_t place, const K::AccountText& number) {
    return SameFixedText(list.PaddedAt(static_cast<std::size_t>(place - 1)), KeyOf<16>(number));
}

}  // namespace

// ---- The data store: reference data and record handlers.

int32_t KVNEventManager::FindAccountNumber(const AccountText& accountNumber) const {
    if (accountNumber.IsBlank())
        return EmptyAccountNumberPlaces.empty() ? 0 : *EmptyAccountNumberPlaces.begin();
    return AccountNumberPlaces.Find(NumberFingerprint(accountNumber), [&](int32_t place) {
        return IsListedNumber(AccountNumbers, place, accountNumber);
    });
}

int32_t KVNEventManager::PlaceAccountNumber(const AccountText& accountNumber) {
    const auto next = static_cast<int32_t>(AccountNumbers.size()) + 1;
    if (accountNumber.IsBlank()) {
        if (!EmptyAccountNumberPlaces.empty()) return *EmptyAccountNumberPlaces.begin();
        AccountNumbers.push_back({});
        EmptyAccountNumberPlaces.insert(next);
        return next;
    }
    const auto [place, added] = AccountNumberPlaces.Insert(
        NumberFingerprint(accountNumber),
        [&](int32_t listed) { return IsListedNumber(AccountNumbers, listed, accountNumber); }, next);
    if (added) AccountNumbers.push_back(std::string_view(accountNumber.GetData(), 16));
    return place;
}

void KVNEventManager::ForgetAccountNumber(int32_t place) {
    if (place <= 0 || static_cast<std::size_t>(place) > AccountNumbers.size()) return;
    const auto index = static_cast<std::size_t>(place - 1);
    if (!AccountNumbers[index].empty())
        AccountNumberPlaces.Remove(NumberFingerprint(AccountNumbers.PaddedAt(index)),
                                   [&](int32_t listed) { return listed == place; });
    AccountNumbers.Set(index, {});
    EmptyAccountNumberPlaces.insert(place);
}

// Every instrument, known or not, is told apart by its group and instrument as received (the
// bytes of both side by side, as a bulk instrument's key). Inline, and where the low byte of a
// word comes first in memory put together in a register, so that the pair lands in memory in the
// pieces its readers take (4 bytes, then 2) rather than byte by byte.
inline PositionIdIndex::Instrument KVNEventManager::PositionInstrument(
    const MRPString<2, 32, MValAccept>& group, const MRPString<4, 32, MValAccept>& instrument) {
    PositionIdIndex::Instrument pair;
    if constexpr (std::endian::native == std::endian::little) {
        uint16_t groupBytes;
        uint32_t instrumentBytes;
        std::memcpy(&groupBytes, group.GetData(), 2);
        std::memcpy(&instrumentBytes, instrument.GetData(), 4);
        const uint64_t bytes = groupBytes | uint64_t(instrumentBytes) << 16;
        std::memcpy(pair.data(), &bytes, pair.size());
    } else {
        std::memcpy(pair.data(), group.GetData(), 2);
        std::memcpy(pair.data() + 2, instrument.GetData(), 4);
    }
    return pair;
}

void KVNEventManager::ReadAhead(const char* next, int32_t nextLength) const {
    // A load's accounts mostly come one after another, each with a number of its own: the slot of
    // the number's table, asked for a message ahead, is at hand when the account is stored. So is
    // the slot of a position's instrument, which the position reads first.
    const EnumBraeMsgType type = GetIncomingMsgType(next, nextLength);
    if (type == EnumBraeMsgType::KB) {
        constexpr int32_t at = Brae_KB_PositionAcknowledgment::GroupOffset();  // the instrument follows
        PositionIdIndex::Instrument instrument;
        if (nextLength < at + static_cast<int32_t>(instrument.size())) return;
        std::memcpy(instrument.data(), next + at, instrument.size());
        InstrumentIndex.Prefetch(instrument);
        return;
    }
    constexpr int32_t kNumberSize = 16;
    const int32_t at = KR_Account::AccountNumberOffset(type);
    if (at < 0 || nextLength < at + kNumberSize) return;
    AccountText number;
    number.SetChars(next + at, kNumberSize);
    if (!number.IsBlank()) AccountNumberPlaces.Prefetch(NumberFingerprint(number));
}

int32_t KVNEventManager::GetPositionId(const MRPString<2, 32, MValAccept>& group,
                                       const MRPString<4, 32, MValAccept>& instrument,
                                       const AccountText& accountNumber, const AccountText& accountId) {
    return GetPositionId(PositionInstrument(group, instrument), accountNumber, accountId);
}

inline int32_t KVNEventManager::GetPositionId(const PositionIdIndex::Instrument& instrument,
                                              const AccountText& accountNumber,
                                              const AccountText& accountId) {
    const auto [id, added] = PositionIds.Insert(PositionAccountPart(accountNumber, accountId), instrument);
    if (added) PositionIdCounter = id;
    return id;
}

int32_t KVNEventManager::FindPositionId(const MRPString<2, 32, MValAccept>& group,
                                        const MRPString<4, 32, MValAccept>& instrument,
                                        const AccountText& accountNumber,
                                        const AccountText& accountId) const {
    return PositionIds.Find(PositionAccountPart(accountNumber, accountId),
                            PositionInstrument(group, instrument));
}

inline int32_t KVNEventManager::PositionAccountPart(const AccountText& accountNumber,
                                                    const AccountText& accountId) const {
    // The id last read on this thread and its number (an id that is not blank): the positions of
    // an account mostly come one after another.
    thread_local FixedTextKey<16> lastId = {'0', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
                                            ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    thread_local int32_t lastNumber = 0;
    const FixedTextKey<16> id = KeyOf<16>(accountId);
    if (SameFixedText(id, lastId)) return lastNumber;
    if (!accountId.IsBlank()) {
        lastId = id;
        lastNumber = AccountIdNumber(accountId);
        return lastNumber;
    }
    const int32_t place = FindAccountNumber(accountNumber);
    return place != 0 ? place : 1;
}

inline const KVNEventManager::FirmUnitMemberText* KVNEventManager::FindFirmUnitMember(
    const ParticipantIdText& participantId) const {
    // The positions of an account, which share its participant, mostly come one after another.
    const FixedTextKey<4> id = KeyOf<4>(participantId);
    if (lastParticipantPlace_ < 0 || id != lastParticipantId_) {
        lastParticipantId_ = id;
        lastParticipantPlace_ = ParticipantIdIndex.Find(id);
    }
    if (lastParticipantPlace_ == 0) return nullptr;
    return &Participants[static_cast<std::size_t>(lastParticipantPlace_ - 1)].FirmUnitMember;
}

void KVNEventManager::SetFirmUnitMember(const ParticipantIdText& participantId,
                                        FirmUnitMemberText& firmUnitMember) const {
    const FirmUnitMemberText* found = FindFirmUnitMember(participantId);
    if (found) {
        firmUnitMember = *found;
    } else {
        firmUnitMember.Clear();
    }
}

bool KVNEventManager::HasMasterAccount() const {
    return std::any_of(Accounts.Records.begin(), Accounts.Records.end(), [](const auto& entry) {
        return entry.second.InternalAccountType.Is(EnumBraeKTSInternalAccountType::MasterAccount);
    });
}

const KR_Account* KVNEventManager::FindAccount(const AccountDisplayData& account) const {
    if (!account.AccountId.IsBlank()) return Accounts.Find(BaseKey(1, AccountIdNumber(account.AccountId)));
    const int32_t place = FindAccountNumber(account.AccountNumber);
    return place == 0 ? nullptr : Accounts.Find(BaseKey(1, place));
}

const KB_Position* KVNEventManager::FindPosition(const KB_PositionLong& position) const {
    const int32_t id =
        FindPositionId(position.Group, position.Instrument, position.AccountNumber, position.AccountId);
    return id == 0 ? nullptr : Positions.Find(BaseKey(id, DateNumber(position.ReportDate)));
}

bool KVNEventManager::HasPositionForAccount(AccountText accountNumber,
                                            FirmUnitMemberText firmUnitMember) const {
    return std::any_of(Positions.Records.begin(), Positions.Records.end(), [&](const auto& entry) {
        const KB_Position& position = entry.second;
        return std::memcmp(position.AccountNumber.GetData(), accountNumber.GetData(), 16) == 0 &&
               std::memcmp(position.FirmUnitMember.GetData(), firmUnitMember.GetData(), 8) == 0;
    });
}

bool KVNEventManager::CheckReportableDates() const {
    if (!ReportableDates.empty()) return true;
    Ui().MessageBox(
        nullptr,
        SupportContactText::Apply(
            "  No reportable dates were configured\nContact QZK to get this issue resolved.", SupportContact),
        "Configuration Error", BoxIcon::Error, BoxButtons::Ok);
    return false;
}

void KVNEventManager::ClearAll() {
    ForEachStore([](auto& store) {
        store.Records.clear();
        store.ChangedKeys.clear();
        store.RemovedKeys.clear();
    });
    Instruments.clear();
    ++InstrumentsVersion;
    Participants.clear();
    InstrumentKeys.clear();
    AccountNumbers.clear();
    InstrumentIndex.Clear();
    PositionIds.Clear();
    PositionIdCounter = 0;
    PendingCommands.clear();
    ClearErrorLines();
    AccountNumberPlaces.Clear();
    EmptyAccountNumberPlaces.clear();
    ParticipantIdIndex.Clear();
    lastParticipantPlace_ = -1;
    ParticipantNameIndex.clear();
}

void KVNEventManager::CompleteAcknowledgment(const char* message, int32_t length) {
    if (Loading) return;  // as CompleteCommand, without reading the number
    // The answered sequence number lies in the header; a header cut short reads as blanks.
    if (length >= 16) {
        CompleteCommand(message, EnumActionStatusType::Done, nullptr, 0);
        return;
    }
    char header[16];
    std::memset(header, ' ', sizeof header);
    if (length > 0) std::memcpy(header, message, static_cast<std::size_t>(length));
    CompleteCommand(header, EnumActionStatusType::Done, nullptr, 0);
}

void KVNEventManager::StoreAccount(EnumBraeMsgType type, const char* message, int32_t length) {
    KR_Account account(type, message, length);
    // The number's slot is asked for while the firm unit is looked up.
    if (!account.AccountNumber.IsBlank())
        AccountNumberPlaces.Prefetch(NumberFingerprint(account.AccountNumber));
    SetFirmUnitMember(account.ApprovedParticipantId, account.FirmUnitMember);
    const int32_t place = PlaceAccountNumber(account.AccountNumber);
    account.SetAccountNumberList(&AccountNumbers);
    // The record's key, with its number's place as found or given above rather than by a scan.
    const BaseKey key(1, account.AccountId.IsBlank() ? place : AccountIdNumber(account.AccountId));
    Accounts.Store(account, key, Loading);
    CompleteAcknowledgment(message, length);
}

void KVNEventManager::OnAccountAcknowledgment(const char* message, int32_t length) {
    StoreAccount(EnumBraeMsgType::KR, message, length);
}

void KVNEventManager::OnAccountSummary(const char* message, int32_t length) {
    StoreAccount(EnumBraeMsgType::JY, message, length);
}

void KVNEventManager::OnNonReportableAccountAcknowledgment(const char* message, int32_t length) {
    StoreAccount(EnumBraeMsgType::QR, message, length);
}

void KVNEventManager::OnPositionAcknowledgment(const char* message, int32_t length) {
    const auto received = Brae_KB_PositionAcknowledgment::Received(message, length);
    // The instrument's slot in its index (asked for a message ahead) is read first, and its
    // definition asked for at once, so that it comes from memory while the position id is found
    // and the record made.
    const PositionIdIndex::Instrument instrument = PositionInstrument(received.Group, received.Instrument);
    const BraeGroupInstrumentDefinition* definition = nullptr;
    if (const int32_t place = InstrumentIndex.Find(instrument)) {
        definition = &Instruments[static_cast<std::size_t>(place - 1)];
        Prefetch(definition, sizeof *definition);
    }
    const BaseKey key(GetPositionId(instrument, received.AccountNumber, received.AccountId),
                      DateNumber(received.ReportDate));
    // The record is made complete in its node, each of its fields written once.
    Positions.Emplace(key, Loading, received, key, definition,
                      FindFirmUnitMember(received.ApprovedParticipantId));
    CompleteAcknowledgment(message, length);
}

void KVNEventManager::OnAccountDeleteAcknowledgment(const char* message, int32_t length) {
    AccountText number, id;
    ReadReceivedField(number, message, length, 24);
    ReadReceivedField(id, message, length, 40);
    const int32_t place = FindAccountNumber(number);
    ForgetAccountNumber(place);
    Accounts.Remove(BaseKey(1, id.IsBlank() ? place : AccountIdNumber(id)), Loading);
    CompleteAcknowledgment(message, length);
}

void KVNEventManager::OnPositionDeleteAcknowledgment(const char* message, int32_t length) {
    AccountText number, id;
    MRPString<2, 32, MValAccept> group;
    MRPString<4, 32, MValAccept> instrument;
    MDateYYYYMMDD date;
    date.Clear();
    ReadReceivedField(number, message, length, 24);
    ReadReceivedField(group, message, length, 40);
    ReadReceivedField(instrument, message, length, 42);
    ReadReceivedField(id, message, length, 62);
    ReadReceivedField(date, message, length, 82);
    Positions.Remove(BaseKey(GetPositionId(group, instrument, number, id), DateNumber(date)), Loading);
    CompleteAcknowledgment(message, length);
}

void KVNEventManager::OnBulkLinkAccountAcknowledgment(const char* message, int32_t length) {
    AccountText master;
    ReadReceivedField(master, message, length, 24);
    if (length > 40 && message[40] == 'D') master.Clear();
    const int32_t count = HeldCount(message, length, 41, 4, 45, 16);
    for (int32_t i = 0; i < count; ++i) {
        AccountText id;
        id.SetChars(message + 45 + 16 * i, 16);
        const BaseKey key(1, AccountIdNumber(id));
        if (KR_Account* account = Accounts.Change(key)) {
            account->MasterAccountId = master;
            Accounts.ChangedKeys.push_back(key);
        }
        SetPositionsMaster(id, master);
    }
    CompleteAcknowledgment(message, length);
}

void KVNEventManager::SetPositionsMaster(const AccountText& accountId, const AccountText& master) {
    const auto carries = [&](const KB_Position& position) {
        return std::memcmp(position.AccountId.GetData(), accountId.GetData(), 16) == 0;
    };
    // A position that a window's row shows is given a new node (Writable), which leaves the walk
    // where it is.
    const auto set = [&](RecordMap<KB_Position, true>::const_iterator at) {
        Positions.Records.Writable(at).MasterAccountId = master;
        Positions.ChangedKeys.push_back(at->first);
    };
    if (accountId.IsBlank()) {
        for (auto at = Positions.Records.begin(); at != Positions.Records.end(); ++at) {
            if (carries(at->second)) set(at);
        }
        return;
    }
    // A position that carries the id has a position id of the id's account part: walk those ids,
    // in ascending order, and each one's report dates.
    for (const int32_t id : PositionIds.IdsOf(AccountIdNumber(accountId))) {
        for (auto at = Positions.Records.lower_bound(BaseKey(id, 0));
             at != Positions.Records.end() && at->first.First.GetValue() == id; ++at) {
            if (carries(at->second)) set(at);
        }
    }
}

void KVNEventManager::OnMonitoringAccountAcknowledgment(const char* message, int32_t length) {
    AccountText number, id;
    ReadReceivedField(number, message, length, 24);
    ReadReceivedField(id, message, length, 40);
    const BaseKey key(1, id.IsBlank() ? FindAccountNumber(number) : AccountIdNumber(id));
    if (KR_Account* account = Accounts.Change(key)) {
        // A flag text that the message does not hold reads as no flag.
        std::array<char, 2> letters{'N', 'N'};
        ReadReceivedField(letters, message, length, 61);
        account->Flags.Clear();
        for (unsigned i = 0; i < letters.size(); ++i) {
            if (letters[i] == 'Y') account->Flags.Add(BraeKTSAccountFlagsSet::GetEnumAt(i));
        }
        Accounts.ChangedKeys.push_back(key);
    }
    CompleteAcknowledgment(message, length);
}

void KVNEventManager::OnBulkInstrument(const char* message, int32_t length) {
    ++InstrumentsVersion;
    for (const BraeGroupInstrumentDefinition& definition :
         ReadBulkElements<BraeGroupInstrumentDefinition>(message, length)) {
        FixedTextKey<6> key;
        std::memcpy(key.data(), &definition, 6);
        const auto [place, added] = InstrumentIndex.Insert(key, static_cast<int32_t>(Instruments.size()) + 1);
        if (added) {
            InstrumentKeys.emplace_back(key.data(), key.size());
            Instruments.push_back(definition);
        } else {
            Instruments[static_cast<std::size_t>(place - 1)] = definition;
        }
    }
}

void KVNEventManager::RebuildParticipantIdIndex() {
    ParticipantIdIndex.Clear();
    for (std::size_t i = 0; i < Participants.size(); ++i)
        ParticipantIdIndex.Insert(KeyOf<4>(Participants[i].ApprovedParticipantId),
                                  static_cast<int32_t>(i) + 1);
}

void KVNEventManager::OnBulkParticipant(const char* message, int32_t length) {
    lastParticipantPlace_ = -1;
    for (const BraeParticipantDefinition& definition :
         ReadBulkElements<BraeParticipantDefinition>(message, length)) {
        const auto [at, added] = ParticipantNameIndex.try_emplace(KeyOf<25>(definition.ParticipantName),
                                                                  static_cast<int32_t>(Participants.size()));
        if (added) {
            Participants.push_back(definition);
            ParticipantIdIndex.Insert(KeyOf<4>(definition.ApprovedParticipantId), at->second + 1);
        } else {
            BraeParticipantDefinition& stored = Participants[static_cast<std::size_t>(at->second)];
            const bool idChanged =
                KeyOf<4>(stored.ApprovedParticipantId) != KeyOf<4>(definition.ApprovedParticipantId);
            stored = definition;
            if (idChanged) RebuildParticipantIdIndex();
        }
        FirmNames.insert(definition.FirmName.ToString());
    }
}

void KVNEventManager::OnBulkDate(const char* message, int32_t length) {
    ReportableDates.clear();
    const int32_t count = HeldCount(message, length, 25, 3, 28, 8);
    ReportableDates.resize(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        std::memcpy(static_cast<void*>(&ReportableDates[static_cast<std::size_t>(i)]), message + 28 + 8 * i,
                    8);
}

template <class F>
void KVNEventManager::ForEachStore(F&& visit) {
    visit(Accounts);
    visit(Positions);
    visit(CommandHistories);
    visit(HistoricalAccounts);
    visit(HistoricalPositions);
    visit(HistoricalSubmissions);
    visit(HistoricalCommands);
}

void KVNEventManager::ClearChangeLists() {
    ForEachStore([](auto& store) {
        store.ChangedKeys.clear();
        store.RemovedKeys.clear();
    });
}
