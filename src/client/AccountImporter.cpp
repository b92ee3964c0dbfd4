/*
 * Turns the rows of a loaded file into account entries and sends them through the session, keeping
 * a log as it goes. Run opens the log, loads the data and hands it to ValidateRecords, which has
 * CheckRow fill a new entry for each row and sends it if no reason for refusal comes back. A bad
 * row is logged and skipped, while a command the session refuses ends the sending. The count
 * imported_ and the flag refused_ carry the outcome back to Run, which uses them for the summary.
 */
#include "client/AccountImporter.h"

#include <optional>

#include "brae/Brae_IU_BroadcastDelimiterL2.h"
#include "core/MError.h"
#include "core/PathText.h"
#include "fields/WindowTools.h"
#include "session/KVNEventManager.h"
#include "store/CommandCSVData.h"
#include "store/WorkTick.h"

namespace {

void WriteAccountLog(std::FILE* log, const std::string& text) {
    CommandCSVData::WriteImportLogText(log, text);
}

// The log line of a refused row: "line;GeneralError;message;", without the number when it is 0.
void WriteGeneralError(std::FILE* log, const std::string& message, int32_t line) {
    CommandCSVData::WriteImportLogLine(log, "GeneralError", line, message);
}

constexpr const char* kMandatory = "All mandatory fields have not been filled";

// Checks a text field and copies it into the entry's field.
template <class T>
bool CopyField(const char* label, const T& source, T& target, std::string& error) {
    // The label goes in first because the check appends its reason to it, giving for instance
    // "City contains an invalid character". After a success error still holds the bare label, so
    // its being non-empty is no sign of failure; the returned bool is.
    error = label;
    if (!AccountImporter::CheckImportField<T>(source.ToString(), error)) return false;
    target = source;
    return true;
}

}  // namespace

template <class T>
bool AccountImporter::CheckImportField(const std::string& text, std::string& error) {
    // The whole text: a zero byte read from the file is refused, not taken for its end.
    if (!CheckForbiddenCharacters(text)) {
        error += " contains an invalid character";
        return false;
    }
    if (const char* message = T::CheckText(text.c_str())) {
        error += std::string(" - ") + message;
        return false;
    }
    return true;
}

// One-character text is compared with the letters alone and text of another length with the names
// alone, case included. When nothing matches, value keeps what it held before.
template <class F>
bool AccountImporter::CheckImportEnum(const std::string& text, F& value) {
    using E = decltype(value.Get());
    for (const auto& row : MEnumTable<E>::kRows) {
        if ((text.size() == 1 && text[0] == static_cast<char>(row.letter)) ||
            (text.size() != 1 && text == row.name)) {
            value.Set(row.letter);
            return true;
        }
    }
    return false;
}

AccountImporter::AccountImporter(KVNEventManager& session) : session_(session) {}

// Checking stops at the first failure and leaves entry partly filled, so a caller may use entry
// only when the returned text is empty.
std::string AccountImporter::CheckRow(const AccountImport& row, Brae_AN_AccountEntry& entry) {
    std::string error;
    if (!CopyField("Affiliated Company Name", row.AffiliatedCie, entry.AffiliatedCie, error)) return error;
    error = "Account Number";
    if (!CheckImportField<BraeKTSAccountNumber>(row.AccountNumber.ToString(), error)) return error;
    entry.AccountNumber = row.AccountNumber;

    using EnumText = MString<64, 10, MValAccept>;
    error = "Account Type";
    if (!CheckImportField<EnumText>(row.AccountType.ToString(), error)) return error;
    // The lookup must run first, since it stores the value that the InternalMaster test then
    // reads. That type is refused even when the text spells it correctly.
    if (!CheckImportEnum(row.AccountType.ToString(), entry.AccountType) ||
        entry.AccountType.Is(EnumBraeKTSAccountType::InternalMaster))
        return "Account type is filled with an invalid value";
    error = "Account Owner Type";
    if (!CheckImportField<EnumText>(row.AccountOwnerType.ToString(), error)) return error;
    if (!CheckImportEnum(row.AccountOwnerType.ToString(), entry.AccountOwnerType))
        return "Account Owner type is filled with an invalid value";
    if (!CopyField("Owner Id", row.OwnerId, entry.OwnerId, error)) return error;
    error = "Hedge/Speculator";
    if (!CheckImportField<EnumText>(row.HedgeSpec.ToString(), error)) return error;
    // Same order as for the account type: Default is a value the lookup can accept, and it is
    // turned down afterwards.
    if (!CheckImportEnum(row.HedgeSpec.ToString(), entry.HedgeSpec) ||
        entry.HedgeSpec.Is(EnumBraeHedgeSpec::Default))
        return "Hedge/Speculator is filled with an invalid value";
    if (row.CountryCode.Is(0u)) return "Country Code is filled with an invalid value";
    entry.CountryCode = row.CountryCode;
    if (!CopyField("Name", row.Name, entry.Name, error) ||
        !CopyField("Address", row.Address, entry.Address, error) ||
        !CopyField("City", row.City, entry.City, error) ||
        !CopyField("State", row.State, entry.State, error) ||
        !CopyField("Zip/PostalCode", row.ZipPostalCode, entry.ZipPostalCode, error) ||
        !CopyField("Phone", row.Phone, entry.Phone, error) || !CopyField("Fax", row.Fax, entry.Fax, error) ||
        !CopyField("Email", row.Email, entry.Email, error))
        return error;
    // Blank fields are looked for last, so a row with a blank City and a forbidden character in
    // Email is reported for the Email. Phone, Fax, Email and the affiliated company are not
    // required here.
    if (row.AccountNumber.IsBlank() || row.OwnerId.IsBlank() || row.Name.IsBlank() || row.Address.IsBlank() ||
        row.City.IsBlank() || row.State.IsBlank() || row.ZipPostalCode.IsBlank())
        return kMandatory;
    // The text in error is still the last label at this point, so an empty string is returned in
    // its place.
    return {};
}

bool AccountImporter::SendDelimiter(bool start) {
    Brae_IU_BroadcastDelimiterL2 delimiter;
    delimiter.BroadcastTiming.Set(EnumBraeBroadcastTiming::Unscheduled);
    delimiter.SetDelimiterType(start ? EnumBraeDelimiterType::StartOfAccountImport
                                     : EnumBraeDelimiterType::EndOfAccountImport);
    return session_.SendCommand(
        delimiter, CommandDescription{EnumActionType::Add, EnumBusinessItemType::Account,
                                      start ? "StartOfAccountImport" : "EndOfAccountImport", false});
}

// The constant false lets callers log the refusal and leave in one statement. Setting refused_
// also makes Run leave out the summary.
bool AccountImporter::Refuse(std::FILE* log) {
    refused_ = true;
    CommandCSVData::WriteImportNotSent(log, KVNEventManager::kNotLoggedIn);
    return false;
}

bool AccountImporter::ValidateRecords(TCommandCSVData<AccountImport>& data, std::FILE* log) {
    // This count includes the header in Records[0], which is why the loop starts at 1 and the
    // final test adds 1. With 4 records and 2 sent, 4 == 3 fails; a file with just a header gives
    // 1 == 0 + 1, a success if no line failed to read.
    const int32_t records = data.GetRecordCount();
    for (int32_t i = 1; i < records; ++i) {
        WorkTick::Row();
        Brae_AN_AccountEntry entry;
        const std::string failed = CheckRow(data.Records[static_cast<std::size_t>(i)], entry);
        if (!failed.empty()) {
            // The record is passed counted from 1, so the first data row, Records[1], is asked for
            // as 2.
            WriteGeneralError(log, failed, data.GetLineOfRecord(static_cast<uint32_t>(i + 1)));
            continue;
        }
        // A zero imported_ means that the start delimiter is still due, so the count must be 0 on
        // entry and grow only after a successful send. If the first data row is bad and the second
        // good, the delimiter goes out just before the second.
        if (imported_ == 0 && !SendDelimiter(true)) return Refuse(log);
        if (!session_.SendCommand(entry,
                                  CommandDescription{EnumActionType::Add, EnumBusinessItemType::Account,
                                                     "Account Import ", false}))
            return Refuse(log);
        ++imported_;
    }
    if (imported_ > 0 && !SendDelimiter(false)) return Refuse(log);
    // A line that could not be read is a row not sent as well.
    return records == imported_ + 1 && data.GetErrorLines().empty();
}

bool AccountImporter::Run(const std::string& fileName, const std::string& logFileName,
                          TCommandCSVData<AccountImport>& data) {
    imported_ = 0;
    std::FILE* log = CommandCSVData::OpenImportLog(logFileName);
    if (!log) {
        MLOG(LOG_ERROR, "Unable to create log file: '%s'", PathText(logFileName).c_str());
        return false;
    }
    // A failed load and refused rows both make the steps return false; this flag tells them apart,
    // since a failed load closes the log without a summary.
    bool loaded = true;
    // An empty result counts as a failure through value_or(false) at the end. The log is closed
    // after the steps on both paths, so the steps themselves must leave it open.
    const std::optional<bool> result = CommandCSVData::RunImportSteps(log, [&] {
        WriteAccountLog(log, "Start of loading data ...\n\n");
        std::string error;
        if (!data.LoadFile(fileName, error)) {
            // The reader's reason on a line of its own, before the failure's.
            WriteAccountLog(log, error + "\n");
            WriteAccountLog(log, "Failure of loading data ...\n\n");
            loaded = false;
            return false;
        }
        // Besides being logged, these lines make ValidateRecords return false even when the loaded
        // records were all sent.
        for (const std::string& line : data.GetErrorLines()) WriteAccountLog(log, line);
        WriteAccountLog(log, "\n\nStart of processing loaded data ...\n\n");
        return ValidateRecords(data, log);
    });
    if (!loaded) {
        CommandCSVData::CloseImportLog(log, logFileName);
        return false;
    }
    // The rows of a refused import were not sent, not refused: no summary counts them as errors.
    if (!refused_) data.WriteImportSummary(log, imported_, true);
    // A log that could not be written whole fails the import, whatever was sent.
    return CommandCSVData::CloseImportLog(log, logFileName) && result.value_or(false);
}
