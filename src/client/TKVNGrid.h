#pragma once
// The base of every data window of the client: a grid window tied to the session. It registers
// with the session under its handle (so that the refreshes fill it), carries the record actions
// New, Copy, Delete and Delete All Displayed with their enabling rules by window kind and user
// rights, follows the user type of the next login when it stayed open through a lost connection,
// writes its entry into workspace files, and provides the working directory and the log
// files of the imports, after which it shows the pending-operations dialog.
//
// The virtual operations below are not called from the constructor: a derived window's overrides
// only take effect once it is built.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "grid/TBaseGridForm.h"
#include "session/GridClientData.h"
#include "session/KVNEventManager.h"

class CommandCSVData;
class TWaitProgressForm;

class TKVNGrid : public TBaseGridForm {
public:
    TKVNGrid(QMdiArea* owner, ChildType kind, const BaseGridConfig& config, TitleManager* titles,
             KVNEventManager* session, InterfaceView* view);
    ~TKVNGrid() override;

    // Own virtual operations, in this order. Rows are data-row indexes (grid row less one).
    virtual bool CanEditRecord(int row);
    virtual bool CanDeleteRecord(int row);
    virtual bool CanCopyRecord(int row);
    virtual bool CanDeleteAllDisplayed();
    virtual bool CanCreateRecord(int row);
    // row: -1 for an empty record, else the row to copy.
    virtual void NewRecord(int row);
    virtual void DeleteRecord(int row);
    virtual void DeleteAllDisplayed();
    virtual void ShowPendingOperations(bool problems);
    // Checks the rows an import read, writes their complaints into the log and sends the commands.
    // Each window casts `data` to the import data of its own record.
    virtual bool ValidateImportRecord(CommandCSVData& data, std::FILE* log, const std::string& fileName);

    // Overrides of the grid window.
    bool CanCloseWindow() override;
    void WriteWindowEntry(BaseIniFile& file) override;
    void WriteApplicationName(BaseIniFile& file) override;
    void ShowImportSucceeded() override;
    void ShowImportFailed() override;

    ChildType GetKind() const { return kind_; }
    KVNEventManager* Session() const { return session_; }
    // The session user's type as the connection acknowledgment gives it: 'P', 'A', 'M', 'S', or
    // ' ' while no user is logged in.
    static char UserTypeOf(const KVNEventManager& session);
    // The user type that the window's user-dependent parts were made for: the columns that the
    // user's rights leave out (those its title manager has no title for) and what a derived window
    // shows to some user types only (UserTypeChanged).
    char BuiltForUserType() const { return userType_; }
    // After a login, for a window kept open through the session before. When the session user's
    // type is not the one the window was made for, the window takes `titles` (the title manager of
    // its kind built for the new user's rights; the one it has stays when null), the columns that
    // the former rights hid and the new ones allow come back, those the new rights leave out go,
    // and UserTypeChanged makes the derived window's parts anew. Whatever the user set stays: the
    // position and size, the column order and widths, the columns the user hid, the title, sort
    // and filters but those on columns the new rights leave out (TBaseGridForm::SetTitles). The
    // same user type keeps the window as it is.
    void FollowUser(TitleManager* titles);
    // The record rule by kind: positions unless the user is a supervisor; accounts and the
    // master-account chooser; never command history or the historical kinds.
    bool IsRecordEditable() const;
    bool IsRecordDeletable() const { return IsRecordEditable(); }
    // Whether the session is ready for a command of the window; if not, the refusal box over the
    // window says what was not sent (and offers the login).
    bool CheckReady(const std::string& what);
    // Sends one command for each record as the store holds it now (stored: null when it left the
    // store), send answering whether it went. A refusal refuses the rest as well: its box tells
    // the whole. Those gone meanwhile are named in one box (caption) after the rest went; nothing
    // is sent for them.
    template <class Record, class Stored, class Name, class Send>
    void SendEachStored(const std::vector<Record>& records, const std::string& caption, Stored stored,
                        Name name, Send send) {
        std::vector<std::string> gone;
        for (const Record& record : records) {
            const auto* now = stored(record);
            if (!now)
                gone.push_back(name(record));
            else if (!send(*now))
                return;
        }
        KVNEventManager::ShowRecordsGone(this, caption, gone);
    }

    // The import directory from [Config] WorkingDir of the settings file, as read (the user's
    // default working directory, made when missing, when none is set); empty (after the "Setup
    // Error" box and an error line) when that directory does not exist.
    std::string GetWorkingDir();
    // Starts an import: forgets the session's failure lines of earlier commands and names the log
    // file of an import of fileName in the working directory; false, with no name, without a
    // working directory.
    bool MakeImportLogFileName(const std::string& fileName);
    // Refuses an import while the session is not ready, before a row is read or checked: its log
    // (named by MakeImportLogFileName) says in one line that it was not sent, the refusal box over
    // the window says what was not sent and offers the login, and ImportRefused is set, so that
    // no other box follows. Whether it was refused.
    bool RefuseImportUntilReady(const std::string& what);
    // Runs an import's reading, row checks and sends (steps) under the program's progress window
    // over this window, "Importing" and the file's name, once they have run a moment (ticked by
    // WorkTick as the lines are read and the rows checked), the windows painted meanwhile. The
    // rows sent stay sent, so it has no Cancel. Gives the steps' result.
    bool RunUnderImportProgress(const std::string& fileName, const std::function<bool()>& steps);
    const std::string& ImportLogFileName() const { return importLogFileName_; }
    const std::string& SettingsFilePath() const { return settingsFilePath_; }
    TWaitProgressForm* PendingOperationsForm() const { return waitForm_; }

    // The import log lines: "line;kind;message;" (without the number when it is 0), each ended by
    // a line feed; nothing is written without a file. A failed write is logged.
    static void WriteImportLogLine(std::FILE* log, const std::string& kind, int32_t line,
                                   const std::string& message);
    static int WriteGeneralErrorLine(std::FILE* log, const std::string& message, int32_t line);
    // Closes an import's log; false, with an error line, when a write or the close failed (a full
    // disk): the import then reports failure.
    static bool CloseImportLog(std::FILE* log, const std::string& fileName);

    int32_t ImportCounter = 0;
    // An import the session refused (it was not ready): its box has been shown, so its failure
    // shows no pending-operations dialog. Set by each import once it knows, cleared once its
    // failure is shown.
    bool ImportRefused = false;

    Action* NewRowAction = nullptr;
    Action* CopyAction = nullptr;
    Action* DeleteAction = nullptr;
    Action* DeleteAllDisplayedAction = nullptr;

protected:
    // The derived window's parts that depend on the user type, made anew by FollowUser for the
    // session's user (BuiltForUserType tells which).
    virtual void UserTypeChanged() {}
    // The commands about to be waited for are no import's: the pending-operations dialog shown
    // next writes into no import log and names none.
    void ForgetImportLog() { importLogFileName_.clear(); }

private:
    void CreateRecordActions();
    void RegisterGridClient();
    void HideUntitledColumns();
    int CurrentRow();

    ChildType kind_;
    KVNEventManager* session_;
    std::string settingsFilePath_;
    std::string importLogFileName_;
    TWaitProgressForm* waitForm_ = nullptr;
    bool registered_ = false;
    char userType_ = ' ';
    // The columns that the window's configuration shows and the rights it was made for hide.
    std::set<std::string> hiddenByRights_;
};
