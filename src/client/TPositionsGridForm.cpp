#include "client/TPositionsGridForm.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "client/PositionCommands.h"
#include "client/PositionImporter.h"
#include "client/TPositionScreenForm.h"
#include "core/MError.h"
#include "core/PathText.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/TConfirmationForm.h"
#include "session/KVNEventManager.h"
#include "store/CommandCSVData.h"
#include "store/KB_Position.h"
#include "store/SharedRecord.h"
#include "store/TCommandCSVData.h"
#include "store/TInterfaceView.h"
#include "toolkit/Action.h"
#include "toolkit/UiHost.h"

namespace {

using PositionView = TInterfaceView<KB_Position>;

// A position as the boxes of its deletion name it: "Delete", its report date, instrument and
// account number.
std::string DeletionName(const KB_PositionLong& position) {
    return KVNEventManager::DescribeCommand(
        PositionCommands::MakeEntry(position),
        PositionCommands::EntryDescription(EnumActionType::Delete, "Delete"));
}

}  // namespace

TPositionsGridForm::TPositionsGridForm(QMdiArea* owner, const BaseGridConfig& config, TitleManager* titles,
                                       KVNEventManager* session, InterfaceView* view)
    : TKVNGrid(owner, ChildType::Positions, config, titles, session, view) {
    setObjectName("PositionsGridForm");
    ImportAction->SetCaption("Import Positions ...");
}

bool TPositionsGridForm::EditRow(int index) {
    if (!Session()->CheckReportableDates()) return false;
    OpenScreen(index, false);
    return true;
}

bool TPositionsGridForm::CanImport() {
    return Session()->UserTypeP && Session()->IsReady();
}

bool TPositionsGridForm::ImportData(const std::string& fileName) {
    TCommandCSVData<PositionImport> data;
    return RunPositionImport(fileName, data);
}

bool TPositionsGridForm::RunPositionImport(const std::string& fileName, CommandCSVData& data) {
    ImportCounter = 0;
    ImportRefused = false;
    if (!MakeImportLogFileName(fileName)) return false;
    const std::string what = "Position Import - " + PathText(fileName);
    if (RefuseImportUntilReady(what)) return false;
    std::FILE* log = CommandCSVData::OpenImportLog(ImportLogFileName());
    if (!log) {
        MLOG(LOG_ERROR, "Unable to create log file: '%s'", PathText(ImportLogFileName()).c_str());
        return false;
    }
    auto& rows = static_cast<TCommandCSVData<PositionImport>&>(data);
    bool loaded = true;
    const std::optional<bool> result = CommandCSVData::RunImportSteps(log, [&] {
        return RunUnderImportProgress(fileName, [&] {
            loaded = PositionImporter::Load(rows, fileName, log);
            return loaded && ValidateImportRecord(data, log, fileName);
        });
    });
    if (!loaded) {
        CloseImportLog(log, ImportLogFileName());
        return false;
    }
    // The rows of a refused import were not sent, not refused: no summary counts them as errors.
    if (!ImportRefused) data.WriteImportSummary(log, ImportCounter, true);
    // A log that could not be written whole fails the import, whatever was sent.
    const bool written = CloseImportLog(log, ImportLogFileName());
    // The log is whole before the warning, which sends the user to it. The only box of an import
    // comes when the checks ran through and sent nothing, so no answer meanwhile is missed; a
    // refused import has its own box, and no pending-operations dialog follows it.
    if (ImportRefused)
        Session()->ShowNotSent(this, what);
    else if (result && ImportCounter == 0)
        Ui().MessageBox(this, PositionImporter::kNoRowMessage, PositionImporter::kNoRowCaption,
                        BoxIcon::Warning, BoxButtons::Ok);
    return written && result.value_or(false);
}

bool TPositionsGridForm::ValidateImportRecord(CommandCSVData& data, std::FILE* log, const std::string&) {
    PositionImporter importer(*Session());
    const bool result = importer.SendRecords(static_cast<TCommandCSVData<PositionImport>&>(data), log);
    ImportCounter = importer.Sent();
    ImportRefused = importer.Refused();
    return result;
}

void TPositionsGridForm::ReloadData() {
    auto* view = static_cast<PositionView*>(View());
    if (!view) return;
    // Removed keys first, then the changed ones as the store holds them now: a position removed and
    // stored again under its key before this refresh stays in the window.
    const DataHandler<KB_Position>& store = Session()->Positions;
    for (const BaseKey& key : store.RemovedKeys)
        if (!store.Find(key)) view->RemoveRow(key);
    for (const BaseKey& key : store.ChangedKeys)
        if (const SharedRecord<KB_Position> position = store.Share(key)) view->UpdateRow(position);
}

bool TPositionsGridForm::CanEditRecord(int) {
    return HasData() && Session()->IsReady();
}

bool TPositionsGridForm::CanDeleteAllDisplayed() {
    return Session()->UserTypeP && Session()->IsReady();
}

bool TPositionsGridForm::CanCreateRecord(int) {
    return Session()->IsReady();
}

void TPositionsGridForm::NewRecord(int row) {
    if (!Session()->CheckReportableDates()) return;
    OpenScreen(row, true);
}

void TPositionsGridForm::OpenScreen(int row, bool create) {
    TPositionScreenForm screen(this, Session());
    if (const KB_Position* position =
            row >= 0 ? static_cast<PositionView*>(View())->GetRowData(row, false) : nullptr) {
        screen.mPosition = *position;
        screen.mPositionKey = position->Key;
    }
    screen.mCreateMode = create;
    screen.ShowModal();
    if (!screen.mSent) return;
    ForgetImportLog();
    ShowPendingOperations(false);
}

void TPositionsGridForm::DeleteRecord(int row) {
    // The position as shown when the user was asked: a refresh inside the box may move the rows.
    const KB_Position* shown = static_cast<PositionView*>(View())->GetRowData(row, false);
    if (!shown) return;
    const KB_Position position = *shown;
    const std::string what = DeletionName(position);
    if (!CheckReady(what)) return;
    const char* caption = "Position Deletion";
    if (Ui().MessageBox(this,
                        "You are about to delete the selected record\n\nAre you sure you want to continue ?",
                        caption, BoxIcon::Question, BoxButtons::YesNo) != mrYes)
        return;
    if (!CheckReady(what)) return;
    // The position as the store holds it now (a new load keys it anew); gone, nothing is sent.
    const KB_Position* stored = Session()->FindPosition(position);
    if (!stored) {
        KVNEventManager::ShowRecordsGone(this, caption, {what});
        return;
    }
    Brae_PD_PositionDelete message = PositionCommands::MakeDelete(*stored);
    Session()->SendOrShowNotSent(this, message, PositionCommands::DeleteDescription(), what);
}

void TPositionsGridForm::DeleteAllDisplayed() {
    auto* view = static_cast<PositionView*>(View());
    // The rows displayed when the user is asked, bottom to top: that is what the count confirms.
    std::vector<KB_Position> rows;
    for (int row = view->GetDisplayedRowCount() - 2; row >= 0; --row)
        if (const KB_Position* position = view->GetRowData(row, false)) rows.push_back(*position);
    const char* caption = "All Displayed Record Deletion";
    if (!CheckReady(caption)) return;
    const int32_t count = static_cast<int32_t>(rows.size());
    const std::string message = "Positions: All Displayed\n\nYou are about to delete " +
                                std::to_string(count) +
                                " currently displayed positions.\nEnter total number of records and press OK "
                                "button to proceed with the deletion.\n\nTotal number of records : " +
                                std::to_string(count);
    TConfirmationForm confirmation(this, count, true, caption, message);
    Session()->RefuseOkUntilReady(confirmation, [caption] { return std::string(caption); });
    if (confirmation.ShowModal() == mrOk && CheckReady(caption)) {
        SendEachStored(
            rows, caption, [this](const KB_Position& position) { return Session()->FindPosition(position); },
            DeletionName,
            [&](const KB_Position& stored) {
                Brae_PD_PositionDelete command = PositionCommands::MakeDelete(stored);
                return Session()->SendOrShowNotSent(this, command, PositionCommands::DeleteDescription(),
                                                    caption);
            });
    }
    RefreshGrid();
}
