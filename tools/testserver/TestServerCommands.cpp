#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "brae/EnumBraeCountryCode.h"
#include "fields/MEnumTable.h"
#include "testserver/ServerData.h"
#include "testserver/ServerMessages.h"
#include "testserver/TestServer.h"
#include "testserver/TestServerSession.h"

namespace testserver {

namespace {

// The commands that the server answers, each with the sequence number of bytes 16 to 23, and its
// length: up to the end of its last field (of the bulk link: up to its first account id).
struct Command {
    const char* type;
    std::size_t length;
};
constexpr Command kCommands[] = {{"AN", 351}, {"AM", 382}, {"AL", 45}, {"AD", 56},
                                 {"MC", 93},  {"PN", 71},  {"PD", 54}, {"PU", 34}};

// The historical queries with the codes of their start and end delimiters; each is 69 bytes.
struct HistoricalQuery {
    const char* type;
    const char* start;
    const char* end;
};
constexpr HistoricalQuery kQueries[] = {
    {"HV", "SH", "EH"}, {"PQ", "SO", "EO"}, {"OR", "SU", "EU"}, {"AR", "SC", "EC"}};
constexpr std::size_t kQueryLength = 69;

// The most account ids a bulk link names (its count of 4 digits at 41, its ids of 16 from 45).
constexpr std::size_t kMostLinkedAccounts = 100;

// How a command or query stands to its layout: of its length (a bulk link: of 45 bytes and its
// count of ids), cut short of its fields (a bulk link also when its count of 4 digits at 41 is no
// number or above kMostLinkedAccounts), or longer.
enum class Fit { Whole, Short, Long };
Fit FitOf(const std::string& type, const std::string& message, std::size_t length) {
    if (message.size() < length) return Fit::Short;
    if (type == "AL") {
        const std::string count = message.substr(41, 4);
        if (count.find_first_not_of("0123456789") != std::string::npos) return Fit::Short;
        const auto ids = std::size_t(std::stoul(count));
        if (ids > kMostLinkedAccounts) return Fit::Short;
        length += 16 * ids;
    }
    return message.size() < length ? Fit::Short : message.size() > length ? Fit::Long : Fit::Whole;
}

// The fields whose format the server checks, by command or query: a date (YYYYMMDD, a calendar
// day), a date or blanks (a side of a query's range left open), a number (digits), a text that
// may not be blank, one of the letters of an enumeration, a country code, or flags ('Y' or 'N'
// each).
struct CheckedField {
    const char* type;
    std::size_t offset;
    std::size_t width;
    enum Kind { Date, DateOrBlank, Number, Required, Letter, Country, Flags } kind;
    const char* name;
    const char* letters = nullptr;  // of a Letter
};
// The letters of the account entries' enumerations: the entry's action (blank from the import),
// the account type, the owner type and the hedge spec.
constexpr char kEntryActions[] = " NUMPRD";
constexpr char kAccountTypes[] = "12834IN";
constexpr char kOwnerTypes[] = "ABCDEFGHIJKLMNOP";
constexpr char kHedgeSpecs[] = " HS";
constexpr CheckedField kCheckedFields[] = {
    {"AN", 24, 1, CheckedField::Letter, "Action", kEntryActions},
    {"AN", 65, 1, CheckedField::Letter, "AccountType", kAccountTypes},
    {"AN", 66, 1, CheckedField::Letter, "AccountOwnerType", kOwnerTypes},
    {"AN", 115, 1, CheckedField::Letter, "HedgeSpec", kHedgeSpecs},
    {"AN", 345, 2, CheckedField::Country, "CountryCode"},
    {"AM", 48, 16, CheckedField::Required, "AccountNumber"},
    {"AM", 64, 1, CheckedField::Letter, "AccountType", kAccountTypes},
    {"AM", 65, 1, CheckedField::Letter, "AccountOwnerType", kOwnerTypes},
    {"AM", 114, 1, CheckedField::Letter, "HedgeSpec", kHedgeSpecs},
    {"AM", 344, 2, CheckedField::Country, "CountryCode"},
    {"AM", 350, 32, CheckedField::Flags, "Flags"},
    {"MC", 60, 1, CheckedField::Letter, "AccountType", kAccountTypes},
    {"MC", 61, 32, CheckedField::Flags, "Flags"},
    {"PN", 24, 8, CheckedField::Date, "ReportDate"},
    {"PN", 33, 16, CheckedField::Required, "AccountNumber"},
    {"PN", 55, 8, CheckedField::Number, "LongQuantity"},
    {"PN", 63, 8, CheckedField::Number, "ShortQuantity"},
    {"PD", 24, 16, CheckedField::Required, "AccountNumber"},
    {"PD", 46, 8, CheckedField::Date, "ReportDate"},
    {"PU", 26, 8, CheckedField::Date, "ReportDate"},
    {"HV", 49, 8, CheckedField::DateOrBlank, "StartDate"},
    {"HV", 57, 8, CheckedField::DateOrBlank, "EndDate"},
    {"PQ", 49, 8, CheckedField::DateOrBlank, "StartDate"},
    {"PQ", 57, 8, CheckedField::DateOrBlank, "EndDate"},
    {"OR", 49, 8, CheckedField::DateOrBlank, "StartDate"},
    {"OR", 57, 8, CheckedField::DateOrBlank, "EndDate"},
    {"AR", 49, 8, CheckedField::DateOrBlank, "StartDate"},
    {"AR", 57, 8, CheckedField::DateOrBlank, "EndDate"},
};

// Whether a code is one of the country codes ("??", not specified, among them).
bool IsCountryCode(const std::string& code) {
    return std::any_of(std::begin(MEnumTable<EnumBraeCountryCode>::kRows),
                       std::end(MEnumTable<EnumBraeCountryCode>::kRows),
                       [&code](const MEnumCodeRow& row) { return code == row.code; });
}

// What is wrong with the first field of a whole command or query out of its format ("PN ReportDate
// is not a date"); empty when none is.
std::string FormatFault(const std::string& type, const std::string& message) {
    // An account entry names its account by its number, a master account's (type InternalMaster)
    // by its owner id; a change of flags by its number or, a master account's, by its id.
    if (type == "AN" && message[65] != 'I' && Trim(message.substr(49, 16)).empty())
        return "AN AccountNumber is blank";
    if (type == "AN" && message[65] == 'I' && Trim(message.substr(67, 24)).empty())
        return "AN OwnerId is blank";
    if (type == "MC" && Trim(message.substr(24, 32)).empty())
        return "MC AccountNumber and AccountId are blank";
    for (const CheckedField& field : kCheckedFields) {
        if (type != field.type) continue;
        const std::string text = message.substr(field.offset, field.width);
        const std::string fault = type + " " + field.name;
        const bool blank = text.find_first_not_of(' ') == std::string::npos;
        std::chrono::sys_days day;
        switch (field.kind) {
            case CheckedField::Date:
            case CheckedField::DateOrBlank:
                if (!(field.kind == CheckedField::DateOrBlank && blank) && !ParseDay(text, day))
                    return fault + " is not a date";
                break;
            case CheckedField::Number:
                if (text.find_first_not_of("0123456789") != std::string::npos)
                    return fault + " is not a number";
                break;
            case CheckedField::Required:
                if (blank) return fault + " is blank";
                break;
            case CheckedField::Letter:
                if (std::string_view(field.letters).find(text[0]) == std::string_view::npos)
                    return fault + " is not one of its letters";
                break;
            case CheckedField::Country:
                if (!IsCountryCode(text)) return fault + " is not a country code";
                break;
            case CheckedField::Flags:
                if (text.find_first_not_of("YN") != std::string::npos)
                    return fault + " is not a 'Y' or 'N' per flag";
                break;
        }
    }
    return {};
}

}  // namespace

// ---- A message's handling by its type, the commands applied to the data and their answers.

void TestServer::Handle(Session& session, const std::string& message) {
    const std::string type = message.substr(0, 2);
    if (type == "TC") return OnUserConnection(session, message);
    if (type == "TF") return SendLoad(session);
    if (type == "TR") return OnPasswordReset(session, message);
    if (type == "TD") {
        // A strict server ends only the login of the user logged in on the connection, under the
        // connection key it gave: another user disconnection is refused, and the login stays.
        if (!options_.lax && message.size() != 14)
            return Send(session, MakeTechnicalError("Message refused: TD is not the length of its layout"));
        if (!options_.lax &&
            (Trim(message.substr(2, 8)) != session.user || message.substr(10, 4) != Left(options_.token, 4)))
            return Send(session,
                        MakeTechnicalError(
                            "Logout refused: the user or the connection key is not this connection's"));
        if (!holdDisconnection_) return Disconnect(session);
        EndLogin(session);
        session.disconnectionHeld = true;
        return;
    }
    const auto query = std::find_if(std::begin(kQueries), std::end(kQueries),
                                    [&](const HistoricalQuery& q) { return type == q.type; });
    const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                      [&](const Command& c) { return type == c.type; });
    if (command == std::end(kCommands) && query == std::end(kQueries)) return;
    const std::string sequence = message.size() >= 24 ? message.substr(16, 8) : Digits(0, 8);
    // A message cut short of its fields, or longer than its layout, is refused, as a reporting
    // server refuses it, and nothing of it is applied.
    const Fit fit = FitOf(type, message, query == std::end(kQueries) ? command->length : kQueryLength);
    if (fit != Fit::Whole)
        return Send(session,
                    MakeErrorNotice(sequence, "Message refused: " + type +
                                                  (fit == Fit::Short ? " lacks fields of its layout"
                                                                     : " is longer than its layout")));
    std::chrono::milliseconds delay{0};
    for (const Rule& rule : rules_) {
        if ((!rule.type.empty() && rule.type != type) ||
            (!rule.sequence.empty() && rule.sequence != sequence))
            continue;
        if (rule.kind == Rule::Silent) return;
        if (rule.kind == Rule::Error) return Answer(session, {MakeErrorNotice(sequence, rule.text)}, delay);
        delay = rule.delay;
    }
    // A whole one with a field out of its format is refused as well, unless the scenario answers it
    // otherwise.
    if (const std::string fault = FormatFault(type, message); !fault.empty())
        return Answer(session, {MakeErrorNotice(sequence, "Message refused: " + fault)}, delay);
    if (query == std::end(kQueries)) {
        if (const std::string refusal = Refusal(type, message); !refusal.empty())
            return Answer(session, {MakeErrorNotice(sequence, refusal)}, delay);
        bool updated = false;
        const std::string answer = ApplyCommand(type, message, sequence, &updated);
        Audit(session, type, sequence, updated ? 'U' : 'C');
        return Answer(session, {answer}, delay);
    }
    HistoricalAnswer answer = BeginAnswer(type, message, sequence, query->end);
    if (delay.count() > 0) {
        // A late answer goes whole when it is due.
        std::vector<std::string> messages{MakeBroadcastDelimiter(sequence, query->start)};
        MakeRows(answer, SIZE_MAX, [&messages](std::string row) { messages.push_back(std::move(row)); });
        messages.push_back(MakeBroadcastDelimiter(sequence, query->end));
        return Answer(session, messages, delay);
    }
    Send(session, MakeBroadcastDelimiter(sequence, query->start));
    session.answer = std::move(answer);
    ContinueAnswer(session);
}

std::string TestServer::Refusal(const std::string& type, const std::string& message) const {
    // A position is of an account the server holds, and a deletion deletes a position it holds.
    if (type == "PN" && accounts_.count(AccountKey(message.substr(33, 16))) == 0)
        return "Position entry refused: the account does not exist";
    if (type == "PD" && positions_.count(PositionKey(message.substr(24, 16), message.substr(40, 6),
                                                     message.substr(46, 8))) == 0)
        return "Position deletion refused: the position does not exist";
    if (type != "AN") return {};
    const char action = message[24];
    const bool creates = action == 'N' || action == 'M';
    const bool modifies = action == 'U' || action == 'P';
    if (!creates && !modifies) return {};
    // The account the entry names, as ApplyCommand finds it.
    std::string key = AccountKey(message.substr(49, 16));
    if (message[65] == 'I' && key.empty()) key = MasterKey(message.substr(67, 24));
    const bool stored = accounts_.count(key) > 0;
    if (creates && stored) return "Account entry refused: the account already exists";
    if (modifies && !stored) return "Account entry refused: the account does not exist";
    return {};
}

std::string TestServer::ApplyCommand(const std::string& type, const std::string& message,
                                     const std::string& sequence, bool* updated) {
    bool modified = false;
    if (!updated) updated = &modified;
    *updated = false;
    if (type == "AN" || type == "AM") {
        // AM lacks the entry action letter and ends with its flags.
        const bool am = type == "AM";
        std::string fields = am ? " " + BytesAt(message, 24, 326) : BytesAt(message, 24, 327);
        // A master account's entry (type InternalMaster) comes without a number: it names the
        // master account by its owner id.
        const bool masterEntry = fields[41] == 'I';
        std::string key = AccountKey(fields.substr(25, 16));
        if (masterEntry && key.empty()) key = MasterKey(fields.substr(43, 24));
        const auto stored = accounts_.find(key);
        const std::string none;
        const std::string& body = stored == accounts_.end() ? none : stored->second;
        *updated = !body.empty();
        if (!body.empty()) {
            // What the entry leaves blank of a stored account stays: a master account's number, and
            // the participant, which the screen of a firm's own user does not send.
            if (fields.compare(25, 16, std::string(16, ' ')) == 0) fields.replace(25, 16, body, 25, 16);
            if (fields.compare(323, 4, std::string(4, ' ')) == 0) fields.replace(323, 4, body, 323, 4);
        }
        const std::string accountId =
            body.empty() ? Left(std::to_string(nextAccountId_++), 16) : body.substr(328, 16);
        const std::string kind = body.empty() ? (masterEntry ? "M" : "C") : body.substr(344, 1);
        const std::string master = body.empty() ? std::string(16, ' ') : body.substr(345, 16);
        const std::string flags = am             ? BytesAt(message, 350, 32)
                                  : body.empty() ? std::string(32, 'N')
                                                 : body.substr(361, 32);
        const std::string& made = StoreAccount(key, fields + " " + accountId + kind + master + flags);
        return am ? Header("QR", sequence) + made.substr(1) : Header("KR", sequence) + made;
    }
    // The stored account that a deletion or a change of flags names: by its number, or, for a
    // master account entered without one, by its account id.
    const auto named = [this, &message] {
        const std::string key = AccountKey(BytesAt(message, 24, 16));
        if (!key.empty()) return accounts_.find(key);
        const auto byId = accountsById_.find(BytesAt(message, 40, 16));
        return byId == accountsById_.end() || Trim(byId->first).empty() ? accounts_.end() : byId->second;
    };
    if (type == "AD") {
        if (const auto account = named(); account != accounts_.end())
            EraseAccount(std::string(account->first));
        return Header("KA", sequence) + BytesAt(message, 24, 32);
    }
    if (type == "MC") {
        const auto account = named();
        *updated = account != accounts_.end();
        if (*updated) account->second.replace(361, 32, BytesAt(message, 61, 32));
        return Header("KX", sequence) + BytesAt(message, 24, 69);
    }
    if (type == "AL") {
        const std::string master = BytesAt(message, 24, 16);
        const bool remove = BytesAt(message, 40, 1) == "D";
        const std::size_t count = std::min<std::size_t>(
            std::strtoul(BytesAt(message, 41, 4).c_str(), nullptr, 10), kMostLinkedAccounts);
        for (std::size_t i = 0; i < count; ++i) {
            const auto account = accountsById_.find(BytesAt(message, 45 + 16 * i, 16));
            if (account == accountsById_.end()) continue;
            account->second->second.replace(345, 16, remove ? std::string(16, ' ') : master);
            *updated = true;
        }
        return Header("KL", sequence) + BytesAt(message, 24, 21 + 16 * count);
    }
    if (type == "PN") {
        const std::string account = BytesAt(message, 33, 16);
        const auto found = accounts_.find(AccountKey(account));
        const std::string& a = found == accounts_.end() ? std::string() : found->second;
        std::string body =
            BytesAt(message, 24, 47) + " " + (a.empty() ? std::string(16, ' ') : a.substr(345, 16)) +
            (a.empty() ? std::string(16, ' ') : a.substr(328, 16)) +
            (a.empty() ? std::string(4, ' ') : a.substr(323, 4)) + Today(Now()) + TimeOfDay(Now());
        StorePosition(PositionKey(account, body.substr(25, 6), body.substr(0, 8)), body);
        return Header("KB", sequence) + body;
    }
    if (type == "PD") {
        const std::string account = BytesAt(message, 24, 16);
        const std::string date = BytesAt(message, 46, 8);
        const auto found = accounts_.find(AccountKey(account));
        ErasePosition(PositionKey(account, BytesAt(message, 40, 6), date));
        return Header("KF", sequence) + BytesAt(message, 24, 22) + std::string(16, ' ') +
               (found == accounts_.end() ? std::string(16, ' ') : found->second.substr(328, 16)) + "    " +
               date;
    }
    return Header("KO", sequence);
}

std::string TestServer::MasterKey(const std::string& ownerId) const {
    const auto master = mastersByOwner_.lower_bound({ownerId, std::string()});
    if (master != mastersByOwner_.end() && master->first == ownerId) return master->second;
    // A key that no account number gives (those are trimmed): the account id it is about to get.
    return " " + std::to_string(nextAccountId_);
}

const std::string& TestServer::StoreAccount(const std::string& key, std::string body) {
    const auto [account, added] = accounts_.try_emplace(key);
    std::string& stored = account->second;
    if (!added) {
        accountsById_.erase(stored.substr(328, 16));
        if (stored[344] == 'M') mastersByOwner_.erase({stored.substr(43, 24), key});
    }
    stored = std::move(body);
    accountsById_[stored.substr(328, 16)] = account;
    if (stored[344] == 'M') mastersByOwner_.emplace(stored.substr(43, 24), key);
    return stored;
}

void TestServer::EraseAccount(const std::string& key) {
    const auto account = accounts_.find(key);
    if (account == accounts_.end()) return;
    accountsById_.erase(account->second.substr(328, 16));
    if (account->second[344] == 'M') mastersByOwner_.erase({account->second.substr(43, 24), key});
    accounts_.erase(account);
}

namespace {

// The count of positions of a position's participant and report date.
std::size_t& PositionCount(std::map<std::string, std::size_t>& counts, const std::string& position) {
    return counts[position.substr(80, 4) + position.substr(0, 8)];
}

}  // namespace

void TestServer::StorePosition(const std::string& key, std::string body) {
    const auto [position, added] = positions_.try_emplace(key);
    if (!added) --PositionCount(positionCounts_, position->second);
    ++PositionCount(positionCounts_, body);
    position->second = std::move(body);
}

void TestServer::ErasePosition(const std::string& key) {
    const auto position = positions_.find(key);
    if (position == positions_.end()) return;
    --PositionCount(positionCounts_, position->second);
    positions_.erase(position);
}

void TestServer::Audit(const Session& session, const std::string& type, const std::string& sequence,
                       char status) {
    const std::time_t now = Now();
    audit_.push_back(AuditRow(Today(now), TimeOfDay(now), type, sequence, session.user, status));
}

void TestServer::Answer(Session& session, const std::vector<std::string>& messages,
                        std::chrono::milliseconds delay) {
    for (const std::string& message : messages) {
        if (delay.count() == 0) {
            Send(session, message);
        } else {
            delayed_.push_back({session.id, Clock::now() + delay, message});
        }
    }
}

}  // namespace testserver
