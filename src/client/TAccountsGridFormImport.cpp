/*
 * Imports accounts from a file and leaves the outcome in ImportCounter and ImportRefused.
 * ImportData supplies the typed record buffer to RunAccountImport, which goes on to the importer
 * only with a log file name and a session that does not refuse. ValidateImportRecord instead runs
 * the importer's record validation on the caller's data and log, and reports through the same two
 * fields.
 */
#include "client/AccountImporter.h"
#include "client/TAccountsGridForm.h"
#include "core/PathText.h"
#include "session/KVNEventManager.h"
#include "store/TCommandCSVData.h"

bool TAccountsGridForm::ImportData(const std::string& fileName) {
    TCommandCSVData<AccountImport> data;
    return RunAccountImport(fileName, data);
}

bool TAccountsGridForm::RunAccountImport(const std::string& fileName, CommandCSVData& data) {
    // Cleared before the early returns, so an import that stops there does not keep the previous
    // run's count.
    ImportCounter = 0;
    ImportRefused = false;
    if (!MakeImportLogFileName(fileName)) return false;
    const std::string what = "Account Import - " + PathText(fileName);
    if (RefuseImportUntilReady(what)) return false;
    AccountImporter importer(*Session());
    // The cast inside is unchecked: data must be a TCommandCSVData<AccountImport>, as ImportData
    // passes.
    const bool result = RunUnderImportProgress(fileName, [&] {
        return importer.Run(fileName, ImportLogFileName(),
                            static_cast<TCommandCSVData<AccountImport>&>(data));
    });
    ImportCounter = importer.Imported();
    // A refused import has its own box, and no pending-operations dialog follows it.
    ImportRefused = importer.Refused();
    if (ImportRefused) Session()->ShowNotSent(this, what);
    return result;
}

bool TAccountsGridForm::ValidateImportRecord(CommandCSVData& data, std::FILE* log,
                                             const std::string& fileName) {
    AccountImporter importer(*Session());
    const bool result = importer.ValidateRecords(static_cast<TCommandCSVData<AccountImport>&>(data), log);
    ImportCounter = importer.Imported();
    ImportRefused = importer.Refused();
    if (ImportRefused) Session()->ShowNotSent(this, "Account Import - " + PathText(fileName));
    return result;
}
