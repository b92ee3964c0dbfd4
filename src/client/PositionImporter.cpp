/*
 * Turns the rows of a loaded position file into session commands. Construction indexes the
 * session's instruments and accounts; loading is a separate step that fills the data and the log.
 * Sending then walks the records, and the row check either gives a reason, which goes to the log,
 * or fills an entry, which goes to the session. Both sides of a lookup build their keys with the
 * same padding and number helpers, so the two must change together. The first command the session
 * refuses ends the run.
 */
#include "client/PositionImporter.h"

#include <array>

#include "brae/Brae_IU_BroadcastDelimiterL2.h"
#include "core/MError.h"
#include "fields/WindowTools.h"
#include "grid/DateValidator.h"
#include "session/KVNEventManager.h"
#include "store/WorkTick.h"

namespace {

// The text of a number with its sign, without leading zeros in the whole part nor trailing zeros
// in the fraction, so that equal numbers give equal texts; empty for no number.
std::string CanonicalNumber(const std::string& text) {
    // No number and zero stay apart: empty text stays empty, while "0", "-0" and "0.00" all give
    // "0". A comma counts as a decimal point, so "+007,50" gives "7.5" and "-.5" gives "-0.5".
    if (text.empty()) return text;
    std::size_t at = 0;
    const bool negative = text[0] == '-';
    if (negative || text[0] == '+') at = 1;
    std::string whole;
    std::string fraction;
    bool inFraction = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' || c == ',')
            inFraction = true;
        else if (inFraction)
            fraction += c;
        else if (!(whole.empty() && c == '0'))
            whole += c;
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (whole.empty() && fraction.empty()) return "0";
    return (negative ? "-" : "") + (whole.empty() ? "0" : whole) + (fraction.empty() ? "" : "." + fraction);
}

// The class symbol must come padded to its full width, so that the call/put letter falls at a
// fixed place. The zero byte marks where the strike, whose length varies, ends and the expiry
// begins.
std::string ClassKey(const std::string& classSymbol, char callPut, const std::string& strike,
                     const std::string& expiry) {
    return classSymbol + callPut + CanonicalNumber(strike) + '\0' + expiry;
}

// A field's text as its type reads it: forbidden characters first (over the whole text, so that a
// zero byte read from the file is refused, not taken for its end), then the type's own check.
// Empty when the text passes.
template <class T>
std::string CheckField(const char* name, const std::string& text) {
    if (!CheckForbiddenCharacters(text)) return std::string(name) + " contains an invalid character";
    if (const char* message = T::CheckText(text.c_str())) return std::string(name) + " - " + message;
    return {};
}

bool IsDate(const std::string& text) {
    return DateValidator("YYYYMMDD").Validate(text);
}

// The call/put letter of a letter or a name; empty text gives None. False for anything else.
bool ParseCallPut(const std::string& text, char& letter) {
    static constexpr std::array<std::pair<char, const char*>, 5> kCodes{
        {{' ', "None"}, {'C', "Call"}, {'P', "Put"}, {'O', "Over"}, {'U', "Under"}}};
    if (text.empty()) {
        letter = ' ';
        return true;
    }
    // A single letter or the whole name matches, in the exact case listed: "P" and "Put" both give
    // 'P', while "put" is refused and leaves the letter untouched.
    for (const auto& [code, name] : kCodes) {
        if ((text.size() == 1 && text[0] == code) || text == name) {
            letter = code;
            return true;
        }
    }
    return false;
}

void WritePositionLog(std::FILE* log, const std::string& text) {
    CommandCSVData::WriteImportLogText(log, text);
}

}  // namespace

// The maps hold positions in session_.Instruments, not copies, so they fit only the list as it
// stands now. If that list is changed or reordered, a new importer is needed before CheckRow is
// used again.
PositionImporter::PositionImporter(KVNEventManager& session) : session_(session) {
    const auto& instruments = session_.Instruments;
    bySymbol_.reserve(instruments.size());
    byClass_.reserve(instruments.size());
    for (std::size_t i = 0; i < instruments.size(); ++i) {
        const BraeGroupInstrumentDefinition& definition = instruments[i];
        // try_emplace leaves an existing key alone, so the first of two definitions sharing a
        // symbol is kept; plain assignment would keep the last.
        bySymbol_.try_emplace(definition.ExternalSymbol.ToPaddedString(), i);
        byClass_.try_emplace(
            ClassKey(definition.ClassSymbol.ToPaddedString(), static_cast<char>(definition.CallPutCode.Get()),
                     definition.StrikePrice.ToString(), definition.ExpirationDate.ToString()),
            i);
    }
    accounts_.reserve(session_.Accounts.Records.size());
    for (const auto& [key, account] : session_.Accounts.Records)
        accounts_.insert(account.AccountNumber.ToPaddedString());
}

bool PositionImporter::Load(TCommandCSVData<PositionImport>& data, const std::string& fileName,
                            std::FILE* log) {
    WritePositionLog(log, "Start of loading data ...\n\n");
    std::string error;
    if (!data.LoadFile(fileName, error)) {
        // The reader's reason on a line of its own, before the failure's.
        WritePositionLog(log, error + "\n");
        WritePositionLog(log, "Failure of loading data ...\n\n");
        return false;
    }
    // Lines the reader could not take do not fail the load. They are logged as they come, and the
    // rows that were read can still be sent, but SendRecords then returns false.
    for (const std::string& line : data.GetErrorLines()) WritePositionLog(log, line);
    WritePositionLog(log, "\n\nStart of processing loaded data ...\n\n");
    return true;
}

// Stops at the first reason, going through instrument, report date, quantities and account, then
// the test for two zero quantities. The entry is filled along the way, so after a refusal it may
// hold part of the row and must not be sent.
std::string PositionImporter::CheckRow(const PositionImport& row, Brae_PN_PositionEntry& entry) const {
    if (auto failed = CheckField<BraeExternalSymbol>("External Symbol", row.ExternalSymbol.ToString());
        !failed.empty())
        return failed;
    const BraeGroupInstrumentDefinition* found = nullptr;
    std::string expiry;
    const auto& instruments = session_.Instruments;
    // An external symbol decides alone: the class symbol, call/put, strike and expiry columns are
    // then not looked at, and the expiry comes from the definition found.
    if (row.ExternalSymbol.IsBlank()) {
        if (auto failed =
                CheckField<MRPString<20, 32, MValAccept>>("Class Symbol", row.ClassSymbol.ToString());
            !failed.empty())
            return failed;
        const std::string callPutText = row.CallPutCode.ToString();
        if (auto failed = CheckField<MString<64, 10, MValAccept>>("Call Put Code", callPutText);
            !failed.empty())
            return failed;
        char callPut = ' ';
        if (!ParseCallPut(callPutText, callPut)) return "Call Put Code is filled with an invalid value";
        const std::string strike = row.StrikePrice.ToString();
        // An empty strike is allowed and goes into the key as empty text. It therefore does not
        // match a definition whose strike reads "0".
        if (!strike.empty()) {
            if (auto failed = CheckField<BraePrice>("Strike Price", strike); !failed.empty()) return failed;
        }
        expiry = row.ExpirationDate.ToString();
        if (!IsDate(expiry)) return "Expiration Date contains an invalid date value";
        if (row.ClassSymbol.IsBlank()) return "The instrument field is not completely populated";
        const auto at = byClass_.find(ClassKey(row.ClassSymbol.ToPaddedString(), callPut, strike, expiry));
        if (at != byClass_.end()) found = &instruments[at->second];
    } else {
        const auto at = bySymbol_.find(row.ExternalSymbol.ToPaddedString());
        if (at != bySymbol_.end()) {
            found = &instruments[at->second];
            expiry = found->ExpirationDate.ToString();
        }
    }
    if (!found) return "The instrument cannot be found";
    entry.Group = found->Group;
    entry.Instrument = found->Instrument;

    const std::string reportDate = row.ReportDate.ToString();
    if (!IsDate(reportDate)) return "Report Date contains an invalid date value";
    // Both texts are year, month, day, so comparing them as strings orders them as dates. With
    // expiry "20240315", report date "20240315" passes and "20240316" is refused.
    if (reportDate > expiry) return "Invalid Instrument For Specified Report Date";
    entry.ReportDate = row.ReportDate;
    // A quantity left empty (all '0's) needs no check; any other text is checked, also one that
    // reads as 0 (a zero byte counts as a zero digit) and would otherwise go out as it stands.
    if (!row.LongQuantity.IsBlank()) {
        if (auto failed = CheckField<BraeNb8>("Long Quantity", row.LongQuantity.ToString()); !failed.empty())
            return failed;
    }
    entry.LongQuantity = row.LongQuantity;
    if (!row.ShortQuantity.IsBlank()) {
        if (auto failed = CheckField<BraeNb8>("Short Quantity", row.ShortQuantity.ToString());
            !failed.empty())
            return failed;
    }
    entry.ShortQuantity = row.ShortQuantity;
    if (row.AccountNumber.IsBlank()) return "The account number field is empty";
    if (auto failed = CheckField<BraeKTSAccountNumber>("Account Number", row.AccountNumber.ToString());
        !failed.empty())
        return failed;
    if (!accounts_.contains(row.AccountNumber.ToPaddedString())) return "The account number does not exist";
    entry.AccountNumber = row.AccountNumber;
    // One quantity other than zero is enough. This comes after the quantity checks, so the values
    // compared are from texts already accepted or left blank.
    if (row.LongQuantity.GetValue() == 0 && row.ShortQuantity.GetValue() == 0)
        return "A position must be defined";
    return {};
}

bool PositionImporter::SendRecords(TCommandCSVData<PositionImport>& data, std::FILE* log) {
    sent_ = 0;
    const int32_t records = data.GetRecordCount();
    // Record numbers start at 1 and record 1 is the header, while the vector starts at 0. With a
    // header and three rows, records is 4, the loop runs 2 to 4 and reads Records[1] to
    // Records[3].
    for (int32_t index = 2; index <= records; ++index) {
        WorkTick::Row();
        // A fresh entry for each row keeps the fields of a refused row from reaching the next one.
        Brae_PN_PositionEntry entry;
        const std::string reason = CheckRow(data.Records[static_cast<std::size_t>(index - 1)], entry);
        if (!reason.empty()) {
            const int32_t line = data.GetLineOfRecord(static_cast<uint32_t>(index));
            CommandCSVData::WriteImportLogLine(log, "GeneralError", line, reason);
            continue;
        }
        // The start delimiter waits for the first good row, so a file without one sends nothing at
        // all. Once a row has gone out, sent_ is above zero and the delimiter is not repeated.
        if (sent_ == 0 && !SendDelimiter(true)) return Refuse(log);
        if (!session_.SendCommand(entry,
                                  CommandDescription{EnumActionType::Add, EnumBusinessItemType::Position,
                                                     "Position Import ", false}))
            return Refuse(log);
        // Counted only after the session took the command, so Sent() stays right when a later one
        // is refused.
        ++sent_;
    }
    // No start delimiter was followed by a row here, so no end delimiter is due.
    if (sent_ == 0) return false;
    // A refusal here makes the result false although the good rows have gone out; Sent() still
    // gives their number.
    if (!SendDelimiter(false)) return Refuse(log);
    // A line that could not be read is a row not sent as well.
    return sent_ == records - 1 && data.GetErrorLines().empty();
}

// Returns false so that SendRecords can log the refusal and leave in one statement. No end
// delimiter follows, as the session has just refused a command.
bool PositionImporter::Refuse(std::FILE* log) {
    refused_ = true;
    CommandCSVData::WriteImportNotSent(log, KVNEventManager::kNotLoggedIn);
    return false;
}

bool PositionImporter::SendDelimiter(bool start) {
    const EnumBraeDelimiterType type =
        start ? EnumBraeDelimiterType::StartOfPositionImport : EnumBraeDelimiterType::EndOfPositionImport;
    Brae_IU_BroadcastDelimiterL2 delimiter;
    delimiter.BroadcastTiming.Set(EnumBraeBroadcastTiming::Unscheduled);
    delimiter.SetDelimiterType(type);
    return session_.SendCommand(
        delimiter, CommandDescription{EnumActionType::Add, EnumBusinessItemType::Position,
                                      start ? "StartOfPositionImport" : "EndOfPositionImport", false});
}
