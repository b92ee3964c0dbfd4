/*
 * Checks a position entry against the session's accounts, instruments and positions, and finds
 * instruments by external symbol. The symbol index is a copy built from the session's instruments;
 * both symbol lookups refresh it first if the instruments changed. The validations return the
 * first failure they meet, or an empty result when the entry passes.
 */
#include "client/PositionEntryRules.h"

#include "session/KVNEventManager.h"

namespace {

std::string WithoutTrailingBlanks(std::string text) {
    // For text of blanks only the search gives npos, and npos + 1 wraps to 0, so everything is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The 8 characters of a date as the number YYYYMMDD, a non-digit counting 0, as the store keys it.
int32_t DateNumber(const std::string& date) {
    int32_t number = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        // A short date is filled with zeros on the right: "202402" becomes 20240200.
        const char c = i < date.size() ? date[i] : '0';
        number = number * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
    }
    return number;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[(month - 1) % 12];
}

}  // namespace

PositionEntryRules::PositionEntryRules(const KVNEventManager& session) : session_(session) {
    BuildSymbolLookup();
}

void PositionEntryRules::FollowInstruments() {
    // Either a new version or a different count makes the index stale.
    if (builtVersion_ != session_.InstrumentsVersion || builtSize_ != session_.Instruments.size())
        BuildSymbolLookup();
}

void PositionEntryRules::BuildSymbolLookup() {
    const auto& instruments = session_.Instruments;
    bySymbol_.clear();
    symbols_.clear();
    bySymbol_.reserve(instruments.size());
    for (std::size_t i = 0; i < instruments.size(); ++i) {
        const std::string symbol = instruments[i].ExternalSymbol.ToPaddedString();
        // When two instruments share a symbol, the first one keeps it.
        bySymbol_.try_emplace(symbol, i);
        symbols_.insert(WithoutTrailingBlanks(symbol));
    }
    builtVersion_ = session_.InstrumentsVersion;
    builtSize_ = instruments.size();
}

const BraeGroupInstrumentDefinition* PositionEntryRules::FindBySymbol(const std::string& symbol) {
    FollowInstruments();
    // Trimming and padding again gives the key the form used when the index was built, so "ABC"
    // and "ABC  " find the same instrument.
    const std::string padded = BraeExternalSymbol(WithoutTrailingBlanks(symbol).c_str()).ToPaddedString();
    const auto at = bySymbol_.find(padded);
    return at == bySymbol_.end() ? nullptr : &session_.Instruments[at->second];
}

const std::set<std::string>& PositionEntryRules::ExternalSymbols() {
    FollowInstruments();
    return symbols_;
}

bool PositionEntryRules::ReportDateRange(const std::vector<MDateYYYYMMDD>& dates, std::string& first,
                                         std::string& last) {
    // Takes the dates as sorted ascending, since only the first and last are looked at.
    if (dates.empty()) return false;
    first = dates.front().ToString();
    const std::string end = dates.back().ToString();
    const int year = DateNumber(end) / 10000;
    const int month = DateNumber(end) / 100 % 100;
    if (month < 1 || month > 12) return false;
    // The range runs to the end of the last date's month: "20240215" gives "20240229".
    last = end.substr(0, 6) + std::to_string(DaysInMonth(year, month));
    return true;
}

PositionEntryRules::Failure PositionEntryRules::ValidateNewPosition(const Brae_PN_PositionEntry& entry,
                                                                    const std::string& expirationDate) const {
    const std::string number = entry.AccountNumber.ToPaddedString();
    const KR_Account* account = nullptr;
    for (const auto& [key, stored] : session_.Accounts.Records) {
        // Compared in padded form, by going through the records until one matches; the account's
        // id is needed below.
        if (stored.AccountNumber.ToPaddedString() == number) {
            account = &stored;
            break;
        }
    }
    if (!account) return {"The account does not exist", Focus::None};
    if (entry.Group.IsBlank() && entry.Instrument.IsBlank())
        return {"The instrument does not exist", Focus::None};
    // Compared as text, which orders YYYYMMDD dates correctly; a report date equal to the
    // expiration date passes.
    if (entry.ReportDate.ToString() > expirationDate)
        return {"Invalid Instrument For Specified Report Date", Focus::None};
    const int32_t id =
        session_.FindPositionId(entry.Group, entry.Instrument, entry.AccountNumber, account->AccountId);
    // An id of 0 skips the lookup. The key includes the report date, so the same position on
    // another date is no duplicate.
    if (id != 0 && session_.Positions.Find(BaseKey(id, DateNumber(entry.ReportDate.ToString()))))
        return {"The position already exists", Focus::None};
    return {};
}

PositionEntryRules::Failure PositionEntryRules::ValidateQuantitiesAndDate(
    const Brae_PN_PositionEntry& entry) {
    // One quantity other than zero is enough.
    if (entry.LongQuantity.GetValue() == 0 && entry.ShortQuantity.GetValue() == 0)
        return {"A position must be defined", Focus::ShortQuantity};
    // Catches an empty or all-blank date only; the calendar is not checked.
    if (entry.ReportDate.ToString().find_first_not_of(' ') == std::string::npos)
        return {"Report date is not valid.", Focus::ReportDateButton};
    return {};
}
