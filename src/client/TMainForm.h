#pragma once
// The program's only top-level window: an MDI frame whose children are the grid windows. It owns
// the session manager, the workspace and the settings file, which it keeps open for its whole
// life. Nothing in the client has a thread or loop of its own: the window's two 25 ms timers
// drive everything. The process timer alternates, tick by tick, between the session's pump and
// the grids' refresh, then checks the connection, loads the workspace once per login (once no form
// or box runs its modal loop over the windows) and shows the days to password expiry; the other
// timer lets the toolkit handle pending window messages (the user's input waits while the pump
// runs, and a close that comes meanwhile is handled after it). A command the session refuses for want of
// a session offers the Login action over the form that asked for it (KVNEventManager::LoginOver).
// Both stop their work for good when the window starts closing. Status panel 0 shows the long
// hint of the control under the mouse, and without one, while a login is possible, "Press F9 to
// log in"; panel 1 the expiry text.
//
// The settings file is the one LocateIniFile finds (the user's own folder is made, 0700, when it
// is that one). A value stored in it is written at once; a write that fails is shown in a box that
// names the file and the reason, the value is used for the session, and the window's write-back
// at its close tries again, showing a box with the values lost when that fails too. The values that
// an administrator's file fixes (the servers, the key) are shown, never asked for nor stored; an
// administrator's file that cannot be read is said in a box, once, at the first login that needs
// what it would give, and that login ends there.
//
// The menus, the tool bar and the keys run the window's actions: the session actions, the help
// and window actions, and the grid tools and record commands, which run the active data window's
// own actions under that window's rule (their keys belong to the grid windows; the menus only show
// them). Every item of the menus has its own mnemonic within its menu.
//
// Data windows are opened through OpenDataWindow, from the Business Item menu (on the open
// workspace's file, with its kind's template) and by the workspace when it loads a file; the
// File menu runs the workspace's flows. Every file dialog of the run opens where the last one was
// left, the first in the settings' working directory.
//
// Timers and messages keep running inside modal loops (boxes shown from inside the pump), so
// after every call that may run one, the handlers go on only while the window still exists and
// is not closing.
//
// While the window is open, an automation client may send requests to the grid windows through
// the automation channel, which opens with the window and is removed when it closes. GUI thread
// only.
#include <QMainWindow>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/KVNWorkspaceManager.h"
#include "session/KVNEventManager.h"
#include "toolkit/ActionList.h"
#include "toolkit/Timer.h"

class Action;
class AutomationChannel;
class BaseIniFile;
class FileDialogPlace;
class QKeyEvent;
class QMdiArea;
class QMenu;
class QToolBar;
class StatusPanels;
class TBaseGridForm;

class TMainForm : public QMainWindow {
public:
    // Window messages the main window answers.
    static constexpr uint32_t kWorkspaceChanged = 0x8003;
    static constexpr uint32_t kRepaintAllGrids = 0x8006;
    // Longest wait for what is queued to leave when the window closes, but for a logout's
    // disconnection, whose connection ends within the logout's bound.
    static constexpr int kCloseFlushMilliseconds = 1000;

    explicit TMainForm(QWidget* owner = nullptr);
    ~TMainForm() override;
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    // Locates Korvane.ini and opens it (a missing file gives defaults and is logged).
    void OpenSettingsFile();
    // [Config] WorkingDir, or the user's default working directory when none is set.
    std::string WorkingDirectory() const;
    // The servers of the command line or the Server Connection dialog: the session's from now on,
    // and [Config] HostNameList and PortList of the user's settings are written at once (a write
    // that fails is shown, and tried again at the close).
    void StoreServerAddresses(const std::string& hostList, const std::string& portList);
    // Base title + the workspace's caption suffix.
    void UpdateCaption();
    // The days to password expiry into status panel 1.
    void UpdatePasswordExpiryText();
    // The timers' events.
    void ProcessTimerTimer();
    void ProcessMessages();
    // The window's message map: 0x8003 and 0x8006; 0 for every message.
    int32_t Dispatch(uint32_t message, int32_t wParam, int32_t lParam);
    // May the window close: the workspace's answer.
    bool FormCloseQuery();
    // Once only: logs out (the window hidden, the session's logout's connection ends before the
    // session shuts down: the server has had the user disconnection), shuts the session down, frees
    // the grid windows without asking them and writes the settings file back when it was modified
    // (a write that fails shows the "Error - Saving Settings" box with the values lost).
    void FormClose();
    // Each status panel takes half the bar's width.
    void FormResize();
    // A SIGTERM, SIGHUP or SIGINT (TerminationSignals: the desktop's logout, a shutdown, Ctrl+C in
    // the terminal the program was started from): the window closes as File, Exit closes it, asking
    // nothing, for no one is there to answer. The boxes and dialogs up are ended first, innermost
    // first, as their Cancel would; a close asked while the session's pump runs waits for it as a
    // user's does; a modified workspace is left unsaved and a settings write that fails is logged
    // rather than shown. A signal during the close changes nothing.
    void CloseForSignal(const std::string& name);
    // The desktop's logout (DesktopLogout): before it, what the close would ask is asked (the
    // modified workspace's box; HasCloseQuestion tells whether there is any), false when the user
    // cancels, which cancels the logout; at the session's end the window closes as at a signal,
    // asking nothing, for the desktop no longer waits for an answer.
    bool HasCloseQuestion() const;
    bool AskBeforeLogout();
    void CloseAtSessionEnd();

    // Status panel 1's text for the four digits of days to expiry.
    static std::string PasswordExpiryText(const std::string& days);
    // Whether the server counts as fallen silent: only after a first heartbeat question
    // (lastHeartbeat not 0), when more whole seconds than timeout have passed since it. Times are
    // framework clock counts.
    static bool IsSilent(int64_t lastHeartbeat, int64_t now, uint32_t timeout);

    KVNEventManager& Session() { return session_; }
    KVNWorkspaceManager& Workspace() { return *workspace_; }
    // The settings file, open until the window closes (null afterwards).
    BaseIniFile* SettingsFile() const { return settingsFile_.get(); }
    const std::string& SettingsFilePath() const { return settingsFilePath_; }
    const std::string& EncryptionKey() const { return encryptionKey_; }
    void SetEncryptionKey(const std::string& key);
    int32_t& WindowCounter() { return windowCounter_; }
    bool ReloadWorkspace() const { return reloadWorkspace_; }
    void SetReloadWorkspace(bool reload) { reloadWorkspace_ = reload; }
    bool PumpNext() const { return pumpNext_; }
    bool IsClosing() const { return closing_; }

    // Opens one data window of a kind, configured from the file's section (the kind's template
    // section instead when useTemplate and the file has it): its view, its title manager, a
    // numbered title for accounts, positions and command history (the window counter counts up),
    // and for a historical kind one more in the session's count of open ones. True for every
    // kind, also those for which nothing is opened (the master-account chooser).
    bool OpenDataWindow(const std::string& fileName, const std::string& section, bool useTemplate,
                        ChildType kind);

    // ---- Actions, menus and tool bar.
    // Business Item: a window of the kind on the open workspace's file, under a new section
    // name; the workspace is then modified.
    void AccountsActionExecute() { OpenFromMenu(ChildType::Accounts); }
    void PositionsActionExecute() { OpenFromMenu(ChildType::Positions); }
    void CommandHistoryActionExecute() { OpenFromMenu(ChildType::CommandHistory); }
    void HistoricalAccountActionExecute() { OpenFromMenu(ChildType::HistoricalAccounts); }
    void HistoricalPositionActionExecute() { OpenFromMenu(ChildType::HistoricalPositions); }
    void HistoricalSubmissionActionExecute() { OpenFromMenu(ChildType::HistoricalSubmissions); }
    void HistoricalCommandActionExecute() { OpenFromMenu(ChildType::HistoricalCommands); }
    // Accounts and Positions: enabled and shown when ready, unless the user is of type 'A'.
    void VEXTOperationMenuUpdate(Action& action);
    // Enabled when ready.
    void CommandHistoryActionUpdate(Action& action);
    // Shown when ready; enabled while no window of the kind is open.
    void HistoricalActionUpdate(Action& action, ChildType kind);
    // File menu: the workspace's flows.
    void OpenWindowActionExecute();
    void OpenWorkspaceActionExecute();
    void SaveWindowAsActionExecute();
    void SaveWindowAsTemplateActionExecute();
    void SaveWorkspaceActionExecute();
    void SaveWorkspaceAsActionExecute();
    void SaveWorkspaceAsDefaultActionExecute();
    // Session actions.
    // The key step when no key is stored, the login dialog and the session's login, over owner
    // (the main window when null); the session runs it over a form whose command it refused.
    void LoginActionExecute(QWidget* owner = nullptr);
    // The Server Connection dialog over owner (the main window when null), showing the addresses
    // in force; OK stores those typed (StoreServerAddresses). Whether the user chose OK. A login
    // without a server runs it over the window the login was asked from (the session's
    // AskForServer), and goes on with the addresses given. With the servers fixed by an
    // administrator's file the dialog shows them read-only, naming that file, and stores nothing.
    bool ServerConnectionActionExecute(QWidget* owner = nullptr);
    // The administrator's file that fixed the encryption key when the window opened (no key box,
    // and Save Encryption Key disabled), empty when none did.
    const std::string& KeyFixedBy() const { return keyFixedBy_; }
    void LogoutActionExecute();
    void ResetPasswordActionExecute();
    void StoreEncryptionKeyActionExecute() { StoreEncryptionKey(); }
    // The key dialog over the current key (over owner, the main window when null); on OK the key
    // becomes the window's and the session's and is written to [Config] EncryptionKey of the
    // settings file at once. Whether the user chose OK (never with the key fixed: no dialog).
    bool StoreEncryptionKey(QWidget* owner = nullptr);
    // The file that holds the key is not for every user of the machine: the other users'
    // permissions are taken away, the owner's and the group's kept. A failure is logged.
    static void KeepFromOtherUsers(const std::string& path);
    void LogClientActivityActionExecute();
    void NoPositionsActionExecute();
    void CommStatusActionExecute();
    // Help.
    void ShowPositionImportFormat();
    void ShowAccountImportFormat();
    void HelpAboutActionExecute();
    void DSTSupportActionExecute();
    void ExitActionExecute();
    // Window arrangement over the MDI area. The tiles and the cascade restore the minimized
    // windows first and arrange every shown window within the whole area, scrolled back to its
    // origin, without the scroll bars that a window past its edges shows. The cascade staggers
    // them by a title bar's height from the area's top-left corner, each as large as the area less
    // the pile's stagger (CascadeLayout), the active window on top.
    void Cascade();
    void TileHorizontally();
    void TileVertically();
    void MinimizeAll();
    void ArrangeAll();
    // Ctrl+F4: the active data window closes through its close query (which may refuse).
    void CloseActiveChild();
    // The data window the grid tools act on (null when none is open).
    TBaseGridForm* ActiveDataWindow() const;
    // The Business Item menu's record commands take the enabled and visible states of the active
    // data window's own (disabled without one).
    void FollowRecordCommands();
    // Whether a key event is the zero key pressed with Shift alone, whatever the layout makes of it.
    static bool IsShiftZero(const QKeyEvent& event);

    ActionList& Actions() { return actions_; }
    QMenu* FileMenu = nullptr;
    QMenu* BusinessItemMenu = nullptr;
    QMenu* ToolsMenu = nullptr;
    QMenu* WindowMenu = nullptr;
    QMenu* HelpMenu = nullptr;
    QToolBar* ToolBar = nullptr;
    // The separators that end the groups of the data-window and workspace actions.
    QAction* OpenWindowPlace = nullptr;     // File: Open Window, Open Workspace
    QAction* SaveWindowPlace = nullptr;     // File: Save Window As, Save Window As Template
    QAction* SaveWorkspacePlace = nullptr;  // File: the three workspace saves
    QAction* BusinessItemPlace = nullptr;   // Business Item: Accounts, Positions, Historical
    QAction* NoPositionsItem = nullptr;     // "No Position to report..."
    QAction* CommStatusItem = nullptr;      // Window: "Communication &Status..."
    QAction* CommandHistoryItem = nullptr;  // Window: "Command H&istory"
    QMenu* HistoricalMenu = nullptr;        // Business Item: Historical

    Action* LoginAction = nullptr;
    Action* ServerConnectionAction = nullptr;
    Action* LogoutAction = nullptr;
    Action* ResetPasswordAction = nullptr;
    Action* StoreEncryptionKeyAction = nullptr;
    Action* OpenWindowAction = nullptr;
    Action* OpenWorkspaceAction = nullptr;
    Action* SaveWindowAsAction = nullptr;
    Action* SaveWindowAsTemplateAction = nullptr;
    Action* SaveWorkspaceAction = nullptr;
    Action* SaveWorkspaceAsAction = nullptr;
    Action* SaveWorkspaceAsDefaultAction = nullptr;
    Action* ExitAction = nullptr;
    Action* LogClientActivityAction = nullptr;
    Action* mAccountsAction = nullptr;
    Action* mPositionsAction = nullptr;
    Action* HistoricalAccountAction = nullptr;
    Action* HistoricalPositionAction = nullptr;
    Action* HistoricalSubmissionAction = nullptr;
    Action* HistoricalCommandAction = nullptr;
    Action* mpNoPositionsAction = nullptr;
    Action* CommandHistoryAction = nullptr;
    Action* CommStatusAction = nullptr;
    Action* SortAction = nullptr;
    Action* FilterAction = nullptr;
    Action* HideColumnsAction = nullptr;
    Action* EditColumnPropertiesAction = nullptr;
    Action* EditWindowTitleAction = nullptr;
    Action* SearchAction = nullptr;
    Action* SetQuickFilterAction = nullptr;
    Action* RemoveColumnFilterAction = nullptr;
    Action* SetQuickSortAscAction = nullptr;
    Action* SetQuickSortDescAction = nullptr;
    Action* RemoveColumnSortAction = nullptr;
    Action* HideOneColumnAction = nullptr;
    Action* ExportAction = nullptr;
    Action* PrintAction = nullptr;
    Action* GridOptionsAction = nullptr;
    Action* DSTSupportAction = nullptr;
    // The record commands of the active data window, in the Business Item menu.
    Action* NewRowAction = nullptr;
    Action* CopyAction = nullptr;
    Action* EditRowAction = nullptr;
    Action* DeleteAction = nullptr;
    Action* DeleteAllDisplayedAction = nullptr;
    Action* ImportAction = nullptr;
    Action* HelpAboutAction = nullptr;
    Action* WindowCascadeAction = nullptr;
    Action* WindowTileHorizontalAction = nullptr;
    Action* WindowTileVerticalAction = nullptr;
    Action* WindowMinimizeAllAction = nullptr;
    Action* WindowArrangeAllAction = nullptr;

    Timer& ProcessTimer() { return processTimer_; }
    Timer& ProcessMessagesTimer() { return processMessagesTimer_; }
    QMdiArea* MdiArea() const { return mdiArea_; }
    StatusPanels* StatusBar() const { return statusBar_; }
    uint32_t Handle() const { return handle_; }
    AutomationChannel& Automation() { return *automation_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The settings' write-back at the close; a failure is shown once (logged after a signal), and
    // its values forgotten.
    void WriteSettingsAtExit();
    // The close of a signal: ends the innermost modal window and comes back a moment later, until
    // none runs, then closes the window.
    void CloseWhenNoModalRuns();
    // The close for a signal or the session's end, for what ends the program.
    void CloseAskingNothing(const std::string& reason);
    // The place, size and maximised state kept in the settings (MainWindowPlace), where the window
    // opens, fitted into the screens; the default place stays when none is kept.
    void RestorePlace();
    // Puts the frame's corner at `corner` and makes the window's area `size`, the whole frame, as
    // far as the window system has told it, fitted into the screens (ScreenFit).
    void PlaceWithinScreens(const QPoint& corner, const QSize& size);
    // The place fitted again once the window system tells a frame other than the one it was
    // fitted with: at the show, or when it first activates the window (a window manager frames a
    // window after it maps it). Nothing after the first activation.
    void FitAgainWhenFramed(bool activated);
    // The frame's corner as the window system tells it; where the program put the window when the
    // window system tells no window's place (Application::WindowPlacesTold), so that the place kept
    // stays the one the window was given, for a desktop that puts the window there again.
    QPoint FrameCorner() const;
    // The frame around the window's area, as far as the window system has told it.
    QMargins FrameMargins() const;
    // Neither maximised, minimised nor full screen.
    bool InNormalState() const;
    // Keeps them at the close, in a write of their own (a failure is only logged).
    void SavePlace();
    // An administrator's file that exists but cannot be read, said in a box over owner the first
    // time in the run that a login needs what it would give: whether it was said now, the login
    // then ending.
    bool SayUnreadableAdministratorsFile(QWidget* owner);
    // Status panel 0's text while no control's hint is shown.
    std::string LoginHint() const;
    void UpdateLoginHint();
    // The lost-connection check of a process timer tick; false when the window went away or
    // started closing meanwhile.
    bool CheckConnection();
    // Whether the workspace's session starts now: a ready session whose windows are still the last
    // user's (or none's), and no modal loop running over them.
    bool IsWorkspaceReloadDue();
    void StartWorkspaceSession();
    void OpenFromMenu(ChildType kind);
    bool HasDataWindows() const;
    // Pumps until a logout's connection has ended, or else until the outgoing queue is empty, the
    // connection is gone or the time is up.
    void FlushOutgoing();
    // Frees the grid windows one after another, without asking them.
    void FreeChildren();
    // Closes every data window through its own close (an open find dialog closed first); a window
    // that still refuses is freed after its close handling.
    void CloseDataWindows();
    void CreateActions();
    void CreateMenus();
    // The keys that ask for the close while the session's pump holds the input (UserInputHold).
    void SetCloseKeys();
    void CreateToolBar();
    // The Window menu's list of the open data windows, rebuilt before it shows; choosing one
    // restores it when minimized and activates it.
    void ListDataWindows();

    // Components, built first: the timers exist from the start.
    Timer processTimer_;
    Timer processMessagesTimer_;
    QMdiArea* mdiArea_ = nullptr;
    StatusPanels* statusBar_ = nullptr;
    uint32_t handle_ = 0;

    KVNEventManager session_;
    // Made once the MDI area exists; goes after the windows (freed by the destructor or the close)
    // that point at its title managers.
    std::unique_ptr<KVNWorkspaceManager> workspace_;
    std::unique_ptr<BaseIniFile> settingsFile_;
    std::string baseTitle_ = "Korvane";
    std::string settingsFilePath_;
    std::string encryptionKey_;
    std::string keyFixedBy_;
    bool unreadableAdministratorsFileSaid_ = false;
    int32_t windowCounter_ = 0;
    bool reloadWorkspace_ = true;
    // The user type of the session the workspace was last started for (TKVNGrid::UserTypeOf):
    // the title managers' rights, and those the data windows follow.
    char workspaceUserType_ = ' ';
    bool pumpNext_ = true;
    bool closing_ = false;
    // A signal, or the desktop session's end, asked for the close (CloseForSignal,
    // CloseAtSessionEnd): what ends the program.
    std::string closeSignal_;
    // The window was shown: its place at the close is where the user left it.
    bool shown_ = false;
    // The frame the kept place was fitted with, until the window is first activated.
    std::optional<QMargins> fittedFrame_;
    // The frame's corner and the area's size the window last had while neither maximised,
    // minimised nor full screen: where it returns to, kept at the close.
    QRect normalPlace_;
    // Status panel 0 shows a control's hint; else the login text it shows.
    bool hintShown_ = false;
    std::string loginHint_;
    ActionList actions_;
    std::vector<QAction*> windowItems_;
    std::unique_ptr<AutomationChannel> automation_;
    // Where the file dialogs of the run open: first in [Config] WorkingDir.
    std::unique_ptr<FileDialogPlace> fileDialogPlace_;
};
