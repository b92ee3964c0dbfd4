/*
 * Gives the data windows built on it their record actions, their place among the session's grid
 * clients and the frame of a file import. The constructor makes the actions, registers the window
 * and hides the columns that have no title; closing or destruction ends the registration.
 * Subclasses answer the Can... questions and supply the New and Delete steps, which are empty
 * here. An import begins with MakeImportLogFileName, because the path it stores is the one
 * RefuseImportUntilReady writes to and ShowPendingOperations hands to the wait dialog.
 */
#include "client/TKVNGrid.h"

#include <QMenu>
#include <ctime>
#include <filesystem>

#include "client/TWaitProgressForm.h"
#include "core/BaseIniFile.h"
#include "core/IniFileLocation.h"
#include "core/MError.h"
#include "core/PathText.h"
#include "core/UserFolders.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/GridStep.h"
#include "grid/TitleManager.h"
#include "session/KVNEventManager.h"
#include "store/CommandCSVData.h"
#include "store/InterfaceView.h"
#include "store/WorkTick.h"
#include "toolkit/Action.h"
#include "toolkit/ProgressBarManager.h"
#include "toolkit/UiHost.h"

namespace {

// The formats used in this file give 6 and 8 characters; a format yielding more than 31 would need
// a larger buffer.
std::string LocalTimeText(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char text[32] = {};
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

}  // namespace

// The session must not be null, as its user type is read right here. A subclass's Can... overrides
// count only once the actions are updated after construction, since virtual calls made in here do
// not reach them.
TKVNGrid::TKVNGrid(QMdiArea* owner, ChildType kind, const BaseGridConfig& config, TitleManager* titles,
                   KVNEventManager* session, InterfaceView* view)
    : TBaseGridForm(owner, nullptr, config, titles, view),
      kind_(kind),
      session_(session),
      userType_(UserTypeOf(*session)) {
    CreateRecordActions();
    RegisterGridClient();
    HideUntitledColumns();
}

// CanCloseWindow clears registered_, so a window that was closed first is not removed a second
// time.
TKVNGrid::~TKVNGrid() {
    // A window freed without the close (the main window going) must not stay a grid client.
    if (registered_ && session_) session_->RemoveGridWindow(Handle());
}

void TKVNGrid::CreateRecordActions() {
    const ActionEntry entries[] = {
        {&NewRowAction, "NewRowAction", "&New...", "Ins", "Open the form to provide data for a new record"},
        {&CopyAction, "CopyAction", "&Copy...", "Ctrl+C",
         "Create new business item as a copy of currently selected"},
        {&DeleteAction, "DeleteAction", "&Delete...", "Ctrl+Del", "Delete currently selected row"},
        {&DeleteAllDisplayedAction, "DeleteAllDisplayedAction", "Delete All Displa&yed...", "",
         "Delete All|Delete all displayed records in currently open data window"},
    };
    MakeActions(entries);
    // The row -1 means there is none to copy from; Copy uses the same method with the selected
    // row.
    NewRowAction->onExecute = [this](Action&) { NewRecord(-1); };
    NewRowAction->onUpdate = [this](Action& a) {
        // New asks for a view but not for data, so it also works in an empty window.
        a.SetEnabled(View() && IsRecordEditable() && CanCreateRecord(CurrentRow()));
    };
    CopyAction->onExecute = [this](Action&) { NewRecord(CurrentRow()); };
    CopyAction->onUpdate = [this](Action& a) {
        a.SetEnabled(HasData() && CanCopyRecord(CurrentRow()) && IsRecordEditable());
    };
    DeleteAction->onExecute = [this](Action&) { DeleteRecord(CurrentRow()); };
    DeleteAction->onUpdate = [this](Action& a) {
        a.SetEnabled(HasData() && CanDeleteRecord(CurrentRow()) && IsRecordDeletable());
    };
    DeleteAllDisplayedAction->onExecute = [this](Action&) { DeleteAllDisplayed(); };
    DeleteAllDisplayedAction->onUpdate = [this](Action& a) {
        // Readiness is tested here as well, so an override of CanDeleteAllDisplayed cannot enable
        // the action while the session is not ready.
        a.SetEnabled(HasData() && session_->IsReady() && CanDeleteAllDisplayed() && IsRecordDeletable());
    };
    // The inherited Edit Row follows the record rule of the kind.
    EditRowAction->onUpdate = [this](Action& a) {
        a.SetEnabled(View() && IsRecordEditable() && CanEditRecord(CurrentRow()));
    };

    QMenu* menu = PopupMenu();
    menu->addSeparator();
    menu->addAction(NewRowAction);
    menu->addAction(CopyAction);
    menu->addAction(DeleteAction);
    menu->addSeparator();
    menu->addAction(DeleteAllDisplayedAction);
    menu->addSeparator();
    menu->addAction(ImportAction);
}

void TKVNGrid::RegisterGridClient() {
    RefreshGrid();
    session_->AddGridWindow(Handle());
    // Flagged new: the next refresh gives the window every record of its kind.
    session_->SetGridClient(Handle(), View(), kind_);
    registered_ = true;
}

void TKVNGrid::HideUntitledColumns() {
    hiddenByRights_.clear();
    InterfaceView* view = View();
    if (!view || !Titles()) return;
    TitleVisibilityMap& visibility = view->GetTitleVisibility();
    const TitleMap& titles = Titles()->GetTitleMap();
    for (auto& [name, visible] : visibility) {
        // Columns that are already hidden are passed over and not recorded. If A is visible and B
        // was hidden by the user, both without a title, only A enters hiddenByRights_, and
        // FollowUser will later bring back A alone.
        if (!visible || titles.find(name) != titles.end()) continue;
        visible = false;
        hiddenByRights_.insert(name);
    }
    ApplyColumnVisibility(visibility);
}

// The first flag set wins, so a session with both S and M counts as 'S'; a blank means that none
// is set. FollowUser compares these letters to notice a change of rights.
char TKVNGrid::UserTypeOf(const KVNEventManager& session) {
    if (session.UserTypeS) return 'S';
    if (session.UserTypeM) return 'M';
    if (session.UserTypeA) return 'A';
    if (session.UserTypeP) return 'P';
    return ' ';
}

void TKVNGrid::FollowUser(TitleManager* titles) {
    const char user = UserTypeOf(*session_);
    if (user == userType_) return;
    userType_ = user;
    // Without titles the columns stay as they are, but UserTypeChanged still runs.
    if (titles) {
        // The columns come back that only the former rights hid (never one the user hid: a column
        // without a title is out of the user's reach), before the new rights hide theirs.
        if (InterfaceView* view = View()) {
            TitleVisibilityMap& visibility = view->GetTitleVisibility();
            for (const std::string& name : hiddenByRights_)
                if (const auto entry = visibility.find(name); entry != visibility.end()) entry->second = true;
        }
        // The new titles must be in place first, because HideUntitledColumns compares the columns
        // with them.
        SetTitles(titles);
        HideUntitledColumns();
    }
    UserTypeChanged();
}

// Grid row 1 is record 0, and grid row 0 gives -1, so code that takes this row must expect a
// negative one.
int TKVNGrid::CurrentRow() {
    return Grid()->Row() - 1;
}

bool TKVNGrid::CanEditRecord(int) {
    return session_->IsReady();
}
bool TKVNGrid::CanDeleteRecord(int) {
    return session_->IsReady();
}
bool TKVNGrid::CanCopyRecord(int) {
    return session_->IsReady();
}
bool TKVNGrid::CanDeleteAllDisplayed() {
    return session_->IsReady();
}
bool TKVNGrid::CanCreateRecord(int) {
    return session_->IsReady();
}
void TKVNGrid::NewRecord(int) {}
void TKVNGrid::DeleteRecord(int) {}
void TKVNGrid::DeleteAllDisplayed() {}

void TKVNGrid::ShowPendingOperations(bool problems) {
    session_->CommandFailed = false;
    TWaitProgressForm form(nullptr, session_);
    form.SetProblems(problems);
    form.SetResultLogFileName(importLogFileName_);
    // The form lives on the stack, so the pointer is valid only while ShowModal runs and must be
    // cleared straight after it.
    waitForm_ = &form;
    form.ShowModal();
    waitForm_ = nullptr;
}

// Accepts the record by default; a kind with import rules of its own overrides this.
bool TKVNGrid::ValidateImportRecord(CommandCSVData&, std::FILE*, const std::string&) {
    return true;
}

bool TKVNGrid::CanCloseWindow() {
    session_->RemoveGridWindow(Handle());
    registered_ = false;
    return true;
}

void TKVNGrid::WriteWindowEntry(BaseIniFile& file) {
    // The kind is saved as its number, so renumbering ChildType would change what existing
    // workspace files mean.
    file.WriteString("DataWindow", GetChildSection(), std::to_string(static_cast<int32_t>(kind_)));
}

void TKVNGrid::WriteApplicationName(BaseIniFile& file) {
    // A fixed name, whatever the executable is called, so that workspace files stay interchangeable.
    file.WriteString("Application", "Name", "Korvane.exe");
}

void TKVNGrid::ShowImportSucceeded() {
    ShowPendingOperations(false);
}

void TKVNGrid::ShowImportFailed() {
    // Nothing of a refused import went out: its box told the user, and there is nothing to wait for.
    if (ImportRefused) {
        // The flag serves one failure only; left set, it would also suppress the wait dialog of
        // the next import that fails.
        ImportRefused = false;
        return;
    }
    ShowPendingOperations(true);
}

bool TKVNGrid::CheckReady(const std::string& what) {
    return session_->CheckReady(this, what);
}

// This gates New, Copy and Edit Row alike. Positions are closed to supervisors, both account kinds
// are open to them, and a kind not listed has all three actions disabled.
bool TKVNGrid::IsRecordEditable() const {
    switch (kind_) {
        case ChildType::Positions:
            return !session_->IsSupervisor();
        case ChildType::Accounts:
        case ChildType::MasterAccounts:
            return true;
        default:
            return false;
    }
}

// Returns an empty text, after a box and a log entry, when the configured directory is not there;
// callers must test for that.
std::string TKVNGrid::GetWorkingDir() {
    LocateIniFile("Korvane", "Korvane.ini", settingsFilePath_, "IniFile");
    std::string directory;
    {
        // The inner block ends the file object before a box can hold the method up.
        const BaseIniFile file(settingsFilePath_, LocateDefaultIniFiles("Korvane.ini"));
        directory = UserFolders::WorkingDirectory(file.ReadString("Config", "WorkingDir", ""));
    }
    std::error_code error;
    // With the error code, a path that cannot be examined counts as no directory instead of
    // throwing.
    if (!directory.empty() && std::filesystem::is_directory(directory, error)) return directory;
    const std::string message = "The working directory: '" + PathText(directory) + "' doesn't exists!";
    Ui().MessageBox(this, message, "Setup Error", BoxIcon::Error, BoxButtons::Ok);
    MLOG(LOG_ERROR, "%s", message.c_str());
    return {};
}

bool TKVNGrid::MakeImportLogFileName(const std::string& fileName) {
    // A new import: failure lines of earlier commands (left unanswered at a logout or a reset)
    // are not this import's and stay out of its log.
    session_->ClearErrorLines();
    session_->CommandFailed = false;
    // Nor is an earlier import's log this one's: an import that cannot start has none, and its
    // dialog sends the user to no file.
    importLogFileName_.clear();
    std::string directory = GetWorkingDir();
    if (directory.empty()) return false;
    LocateIniFile("Korvane", "Korvane.ini", settingsFilePath_, "IniFile");
    if (directory.back() != '\\' && directory.back() != '/') directory += '/';
    std::string name = fileName;
    // Both kinds of slash are accepted, whichever system the path was written for.
    const std::size_t slash = name.find_last_of("/\\");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    // The base name ends just before the first occurrence of the extension text.
    std::string base;
    const std::size_t dot = name.rfind('.');
    // "trades.csv" gives "trades", and "a.csv.csv" gives "a". With the working directory "/work",
    // the first becomes "/work/trades_20240305_142530.log".
    if (dot != std::string::npos) base = name.substr(0, name.find(name.substr(dot)));
    const std::string time = LocalTimeText("%H%M%S");
    const std::string date = LocalTimeText("%Y%m%d");
    importLogFileName_ = directory + base + "_" + date + "_" + time + ".log";
    return true;
}

bool TKVNGrid::RunUnderImportProgress(const std::string& fileName, const std::function<bool()>& steps) {
    ProgressBarManager progress(this, "Importing", std::string(), 0, GridStep::kShowAfter, false);
    const std::string name = PathText(std::filesystem::path(fileName).filename().string());
    progress.SetText([&name](int) { return "Importing " + name; });
    // Declared after the progress bar it refers to, the tick is destroyed before it; it stays in
    // force until the steps have returned.
    const WorkTick::Scope tick([&progress] { progress.Step(0); });
    return steps();
}

// True means refused, and the caller must stop. MakeImportLogFileName has to run first, since the
// reason is written to the path it stored.
bool TKVNGrid::RefuseImportUntilReady(const std::string& what) {
    if (session_->IsReady()) return false;
    // ShowImportFailed reads this and then opens no wait dialog.
    ImportRefused = true;
    // The log is whole before the box, whose login may run for a while.
    if (std::FILE* log = CommandCSVData::OpenImportLog(importLogFileName_)) {
        CommandCSVData::WriteImportNotSent(log, KVNEventManager::kNotLoggedIn);
        CloseImportLog(log, importLogFileName_);
    } else {
        MLOG(LOG_ERROR, "Unable to create log file: '%s'", PathText(importLogFileName_).c_str());
    }
    session_->ShowNotSent(this, what);
    return true;
}

void TKVNGrid::WriteImportLogLine(std::FILE* log, const std::string& kind, int32_t line,
                                  const std::string& message) {
    CommandCSVData::WriteImportLogLine(log, kind, line, message);
}

bool TKVNGrid::CloseImportLog(std::FILE* log, const std::string& fileName) {
    return CommandCSVData::CloseImportLog(log, fileName);
}

int TKVNGrid::WriteGeneralErrorLine(std::FILE* log, const std::string& message, int32_t line) {
    WriteImportLogLine(log, "GeneralError", line, message);
    // The result is 0 for every call and says nothing about whether the line was written.
    return 0;
}
