/*
 * Builds the main window's commands and puts them in menus and on a tool bar. Tables describe the
 * actions, CreateActions turns them into objects stored in TMainForm's members and gives each its
 * execute and update handlers, and CreateMenus and CreateToolBar then place those same objects, so
 * they must run after it. Grid tools and record commands hold no logic of their own: each time
 * they run or update they look up the active data window and pass the call to its matching action.
 * Enabled states come mostly from the session, the workspace and the open windows, read afresh on
 * every update.
 */
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include "client/TKVNGrid.h"
#include "client/TMainForm.h"
#include "client/ToolBarIcons.h"
#include "grid/TBaseGridForm.h"
#include "toolkit/Action.h"
#include "toolkit/Application.h"
#include "toolkit/UserInputHold.h"

// ---- Actions, menus and tool bar.

namespace {

// A grid tool of the main window: its action, the active data window's action it forwards to, and
// whether it is enabled whenever a data window is open (otherwise the window's own rule decides).
struct GridTool {
    // A pointer to member names the slot in TMainForm, not an action. It can therefore be a
    // compile-time constant, and it is resolved against the form only when the handlers are set
    // up.
    Action* TMainForm::*mine;
    // Resolved against whichever data window is active at the moment of the call, so one row
    // serves every open window.
    Action* TBaseGridForm::*theirs;
    // Even when true, the tool still needs an active data window and a ready session; the flag
    // only skips asking the window's own action.
    bool alwaysEnabled;
};

// Each action named on the left must also have a row in kMainActions, because CreateActions reads
// the member here after that table has filled it. A new grid tool needs both rows. Edit Window
// Title and Grid Options are the two that do not ask the window's rule.
constexpr GridTool kGridTools[] = {
    {&TMainForm::SortAction, &TBaseGridForm::SortAction, false},
    {&TMainForm::FilterAction, &TBaseGridForm::FilterAction, false},
    {&TMainForm::HideColumnsAction, &TBaseGridForm::HideColumnsAction, false},
    {&TMainForm::EditColumnPropertiesAction, &TBaseGridForm::EditColumnPropertiesAction, false},
    {&TMainForm::EditWindowTitleAction, &TBaseGridForm::EditWindowTitleAction, true},
    {&TMainForm::SearchAction, &TBaseGridForm::SearchAction, false},
    {&TMainForm::SetQuickFilterAction, &TBaseGridForm::SetQuickFilterAction, false},
    {&TMainForm::RemoveColumnFilterAction, &TBaseGridForm::RemoveColumnFilterAction, false},
    {&TMainForm::SetQuickSortAscAction, &TBaseGridForm::SetQuickSortAscAction, false},
    {&TMainForm::SetQuickSortDescAction, &TBaseGridForm::SetQuickSortDescAction, false},
    {&TMainForm::RemoveColumnSortAction, &TBaseGridForm::RemoveColumnSortAction, false},
    {&TMainForm::HideOneColumnAction, &TBaseGridForm::HideOneColumnAction, false},
    {&TMainForm::ExportAction, &TBaseGridForm::ExportAction, false},
    {&TMainForm::PrintAction, &TBaseGridForm::PrintAction, false},
    {&TMainForm::GridOptionsAction, &TBaseGridForm::GridOptionsAction, true},
};

// One action of the main window: where it is kept, its object name, caption, key, whether the key
// is only shown (a grid window owns it) and hint.
struct MainAction {
    // The member that receives the new action. CreateActions writes through it, and the rest of
    // the setup uses the member by name.
    Action* TMainForm::*action;
    // Becomes the QObject name, which findChild can look up, so it is an identifier and not text
    // for the user.
    const char* name;
    // An ampersand marks the mnemonic letter. It has to differ from those of the neighbours in the
    // same menu, or the letter no longer picks one item directly.
    const char* caption;
    // Empty when the action has no key of its own.
    const char* shortcut;
    // Two enabled actions holding the same key in one window make it ambiguous in Qt, and then
    // neither is triggered. With true, the main window shows the key as text and leaves the real
    // shortcut to the grid window.
    bool keyTextOnly;
    // Many hints have two parts, a short one and a long one, parted by a vertical bar; others are
    // a single sentence.
    const char* hint;
};

// Row order does not decide menu order, which CreateMenus sets. The rows with keyTextOnly true are
// all grid tools from kGridTools; Print is a grid tool too but has no key to show. An action that
// CreateActions wires by name without a row here would have no object behind its member.
constexpr MainAction kMainActions[] = {
    {&TMainForm::LoginAction, "LoginAction", "&Login...", "F9", false, "Login|Provide login information"},
    {&TMainForm::ServerConnectionAction, "ServerConnectionAction", "Server &Connection...", "", false,
     "Server Connection|Name the reporting servers to connect to"},
    {&TMainForm::LogoutAction, "LogoutAction", "Logo&ut", "Ctrl+F9", false,
     "Logout|Logout and disconnect from the server"},
    {&TMainForm::ResetPasswordAction, "ResetPasswordAction", "Reset &Password", "", false,
     "Reset Password|Form to reset password with the server"},
    {&TMainForm::StoreEncryptionKeyAction, "StoreEncryptionKeyAction", "&Save Encryption Key", "", false,
     "Save Encryption Key|Read/Write encryption key in ini file"},
    {&TMainForm::OpenWindowAction, "OpenWindowAction", "&Open Window...", "F11", false,
     "Open Window|Open new window from the configuration file"},
    {&TMainForm::OpenWorkspaceAction, "OpenWorkspaceAction", "Open &Workspace...", "Ctrl+F11", false,
     "Open Workspace|Open the workspace file"},
    {&TMainForm::SaveWindowAsAction, "SaveWindowAsAction", "S&ave Window As...", "Ctrl+F12", false,
     "Save As|Save active window into configuration file"},
    // Its own letter: Save Window As... has the A.
    {&TMainForm::SaveWindowAsTemplateAction, "SaveWindowAsTemplateAction", "Save Window As &Template",
     "Ctrl+Alt+T", false, "Save As Template|Save an active window configuration as a template"},
    {&TMainForm::SaveWorkspaceAction, "SaveWorkspaceAction", "Sav&e Workspace", "F12", false,
     "Save Workspace|Save all currently open windows configurations in default workspace file"},
    {&TMainForm::SaveWorkspaceAsAction, "SaveWorkspaceAsAction", "Save Wor&kspace As...", "Shift+F12", false,
     "Save Workspace As|Save currently open workspace under different name"},
    {&TMainForm::SaveWorkspaceAsDefaultAction, "SaveWorkspaceAsDefaultAction", "Save Workspace As &Default",
     "F6", false, "Default Workspace|Save currently open workspace as an application default workspace"},
    {&TMainForm::ExitAction, "ExitAction", "E&xit", "", false, "Exit|Exit application"},
    {&TMainForm::LogClientActivityAction, "LogClientActivityAction", "&Log Client Activity", "Ctrl+Num+*",
     false, "Log|Allow to log all client activities"},
    {&TMainForm::mAccountsAction, "mAccountsAction", "&Accounts", "", false,
     "Display all data of business item: Accounts"},
    {&TMainForm::mPositionsAction, "mPositionsAction", "&Positions", "", false,
     "Display all data of business item: Positions"},
    {&TMainForm::HistoricalAccountAction, "HistoricalAccountAction", "&Accounts", "", false,
     "Display all data of business item: Historical Account"},
    {&TMainForm::HistoricalPositionAction, "HistoricalPositionAction", "&Positions", "", false,
     "Display all data of business item: Historical Position"},
    {&TMainForm::HistoricalSubmissionAction, "HistoricalSubmissionAction", "&Submissions Outcome", "", false,
     "Display all data of business item: Historical Submission Outcome"},
    {&TMainForm::HistoricalCommandAction, "HistoricalCommandAction", "&Commands History", "", false,
     "Display all data of business item: Historical Commands"},
    {&TMainForm::mpNoPositionsAction, "mpNoPositionsAction", "No Position to report", "", false, ""},
    // Their keys are their Window menu items' (F7, F8).
    {&TMainForm::CommandHistoryAction, "CommandHistoryAction", "CommandHistoryAction", "", false,
     "Command History|Show the status of recently executed commands"},
    {&TMainForm::CommStatusAction, "CommStatusAction", "CommStatusAction", "", false,
     "Communication Status|Show the log of the communication with the server"},
    {&TMainForm::SortAction, "SortAction", "Sor&t Criteria...", "Ctrl+Alt+S", true,
     "Define sorting criteria: by columns and sorting types (ascending or descending)"},
    {&TMainForm::FilterAction, "FilterAction", "&Filter Selection...", "Ctrl+Alt+F", true,
     "Define data filter: by columns and values"},
    {&TMainForm::HideColumnsAction, "HideColumnsAction", "&Hide Columns...", "Ctrl+Alt+H", true,
     "Hide Columns|Select specific columns to hide"},
    {&TMainForm::EditColumnPropertiesAction, "EditColumnPropertiesAction", "Ed&it Column Properties...",
     "Ctrl+Alt+C", true, "Display the form to modify columns' properties"},
    {&TMainForm::EditWindowTitleAction, "EditWindowTitleAction", "Edit &Window Title...", "Ctrl+Alt+W", true,
     "Window Title|Edit currently open window's title"},
    {&TMainForm::SearchAction, "SearchAction", "&Search...", "Ctrl+F", true,
     "Search for a data in currently selected column"},
    {&TMainForm::SetQuickFilterAction, "SetQuickFilterAction", "Set &Quick Filter", "Ctrl+Q", true,
     "Set Quick Filter|Modify filter definition with a value of currently selected cell"},
    {&TMainForm::RemoveColumnFilterAction, "RemoveColumnFilterAction", "&Remove Column Filter", "Ctrl+Alt+Q",
     true, "Remove Column Filter|Remove all filter definition for currently selected column"},
    {&TMainForm::SetQuickSortAscAction, "SetQuickSortAscAction", "Set Quick Sort &Ascending", "Shift+F7",
     true, "Ascending Quick Sort|Modify sort criteria with currently selected column in ascending mode"},
    {&TMainForm::SetQuickSortDescAction, "SetQuickSortDescAction", "Set Quick Sort &Descending", "Shift+F8",
     true, "Descending Quick Sort|Modify sort criteria with currently selected column in descending mode"},
    {&TMainForm::RemoveColumnSortAction, "RemoveColumnSortAction", "&Remove Column Sort", "Ctrl+Shift+F7",
     true, "Remove Column Sort|Remove sort criteria definition for currently selected column"},
    {&TMainForm::HideOneColumnAction, "HideOneColumnAction", "Hide &One Column", "Ctrl+H", true,
     "Hide Column|Hide currently selected column"},
    {&TMainForm::ExportAction, "ExportAction", "Exp&ort to Clipboard", "Ctrl+Ins", true,
     "Copy to clipboard all data (all columns and rows) - fields are separated by tab character"},
    {&TMainForm::PrintAction, "PrintAction", "&Print", "", false,
     "Print|Print all data of currently selected window"},
    {&TMainForm::GridOptionsAction, "GridOptionsAction", "Grid Optio&ns...", "Ctrl+Alt+N", true,
     "Grid Options|Modify options of currently open data window's grid"},
    // Shift+0 is matched on the key event (IsShiftZero), whatever character the layout gives it.
    {&TMainForm::DSTSupportAction, "DSTSupportAction", "DST &Support...", "", false,
     "Displays the results of DST tests"},
    {&TMainForm::HelpAboutAction, "HelpAboutAction", "&About...", "", false,
     "About|Displays program information, version number, and copyright"},
    {&TMainForm::WindowCascadeAction, "WindowCascadeAction", "&Cascade", "", false, "Cascade"},
    {&TMainForm::WindowTileHorizontalAction, "WindowTileHorizontalAction", "Tile &Horizontally", "", false,
     "Tile Horizontally"},
    {&TMainForm::WindowTileVerticalAction, "WindowTileVerticalAction", "Tile &Vertically", "", false,
     "Tile Vertically"},
    {&TMainForm::WindowMinimizeAllAction, "WindowMinimizeAllAction", "&Minimize All", "", false,
     "Minimize All"},
    {&TMainForm::WindowArrangeAllAction, "WindowArrangeAllAction", "&Arrange All", "", false, "Arrange All"},
};

// A record command of the data windows (their popup menu's), repeated in the Business Item menu:
// the main window's item, the active window's action that it runs (none where the window has no
// such command), and the item's caption, key (shown only: the data window owns it) and hint.
struct RecordCommand {
    // Filled by the last loop of CreateActions, not through kMainActions, so these commands have
    // no row in that table.
    Action* TMainForm::*mine;
    // A function and not a pointer to member, because some commands belong to TKVNGrid and others
    // to TBaseGridForm. Callers must be ready for a null result.
    Action* (*theirs)(TBaseGridForm& window);
    const char* name;
    const char* caption;
    const char* shortcut;
    const char* hint;
};

// Taking the member as a template argument yields an ordinary function that fits
// RecordCommand::theirs. The dynamic_cast gives null for a data window that is not a TKVNGrid, and
// the null is passed on to mean that this window has no such command.
template <Action* TKVNGrid::*action>
Action* ClientAction(TBaseGridForm& window) {
    auto* client = dynamic_cast<TKVNGrid*>(&window);
    return client ? client->*action : nullptr;
}

// The member is in the base class, so no cast is needed and every data window can be asked. It has
// the same signature as ClientAction, so both kinds can stand in one table.
template <Action* TBaseGridForm::*action>
Action* GridAction(TBaseGridForm& window) {
    return window.*action;
}

// Here the row order is the menu order, since CreateMenus walks the table and adds the items as
// they come. It also starts a new group before Delete All Displayed and before Import, so moving
// those rows moves the separators with them.
constexpr RecordCommand kRecordCommands[] = {
    {&TMainForm::NewRowAction, ClientAction<&TKVNGrid::NewRowAction>, "NewRowAction", "&New...", "Ins",
     "Open the form to provide data for a new record"},
    {&TMainForm::CopyAction, ClientAction<&TKVNGrid::CopyAction>, "CopyAction", "&Copy...", "Ctrl+C",
     "Create new business item as a copy of currently selected"},
    {&TMainForm::EditRowAction, GridAction<&TBaseGridForm::EditRowAction>, "EditRowAction", "Edit &Row...",
     "Ctrl+Alt+R", "Edit data of currently selected row"},
    {&TMainForm::DeleteAction, ClientAction<&TKVNGrid::DeleteAction>, "DeleteAction", "&Delete...",
     "Ctrl+Del", "Delete currently selected row"},
    {&TMainForm::DeleteAllDisplayedAction, ClientAction<&TKVNGrid::DeleteAllDisplayedAction>,
     "DeleteAllDisplayedAction", "Delete All Displa&yed...", "",
     "Delete All|Delete all displayed records in currently open data window"},
    {&TMainForm::ImportAction, GridAction<&TBaseGridForm::ImportAction>, "ImportAction", "I&mport...",
     "Ctrl+I", "Import|Import business item data from a CSV file"},
};

// Both tips get the whole text, with no split at a vertical bar, so it suits the plain one-part
// hints of menus and the Help items.
void SetHint(QAction* item, const char* hint) {
    item->setToolTip(QString::fromLatin1(hint));
    item->setStatusTip(QString::fromLatin1(hint));
}

}  // namespace

void TMainForm::CreateActions() {
    // This pass has to come first: everything below uses the members it fills. For a row such as
    // Sort, with keyTextOnly true, Make gets an empty key and Ctrl+Alt+S is set afterwards as
    // text; for Login, Make gets F9 itself.
    for (const MainAction& entry : kMainActions) {
        Action* action =
            actions_.Make(this, entry.caption, entry.keyTextOnly ? "" : entry.shortcut, entry.hint);
        action->setObjectName(entry.name);
        if (entry.keyTextOnly) action->SetShortcutText(entry.shortcut);
        this->*entry.action = action;
    }
    // A key of the main window works wherever the focus is inside it, grid windows included.
    const auto on = [](Action* action, auto execute, auto enabled) {
        // The callables are captured by copy because the action keeps them after CreateActions has
        // returned, when its local lambdas are gone.
        action->onExecute = [execute](Action&) { execute(); };
        // The rule is evaluated at each update and changes the enabled state only. Actions that
        // must also hide set onUpdate themselves.
        action->onUpdate = [enabled](Action& a) { a.SetEnabled(enabled()); };
    };
    const auto always = [] { return true; };
    const auto ready = [this] { return session_.IsReady(); };
    // Counts any subwindow of the MDI area, which is what the arranging commands work on;
    // dataWindows below asks HasDataWindows instead.
    const auto windows = [this] { return !mdiArea_->subWindowList().isEmpty(); };
    on(
        LoginAction, [this] { LoginActionExecute(); }, [this] { return session_.CanLogin(); });
    // Follows the same rule as Login, so the servers can be edited only while a login is possible.
    on(
        ServerConnectionAction, [this] { ServerConnectionActionExecute(); },
        [this] { return session_.CanLogin(); });
    on(
        LogoutAction, [this] { LogoutActionExecute(); }, ready);
    // The second condition keeps the command available when the session is not ready but a
    // password change is required; with ready alone the user could not make that change from here.
    on(
        ResetPasswordAction, [this] { ResetPasswordActionExecute(); },
        [this] { return session_.IsReady() || session_.PasswordChangeRequired; });
    // Enabled only while keyFixedBy_ is empty; once it names something, the command is greyed.
    on(
        StoreEncryptionKeyAction, [this] { StoreEncryptionKeyActionExecute(); },
        [this] { return keyFixedBy_.empty(); });
    on(
        ExitAction, [this] { ExitActionExecute(); }, always);
    // The workspace's flows.
    const auto workspaceOpen = [this] { return !workspace_->IsUnnamed(); };
    const auto dataWindows = [this] { return HasDataWindows(); };
    on(
        OpenWindowAction, [this] { OpenWindowActionExecute(); }, ready);
    on(
        OpenWorkspaceAction, [this] { OpenWorkspaceActionExecute(); }, ready);
    // The capture by value copies dataWindows and ready, and each of them carries its own pointer
    // to the form.
    on(
        SaveWindowAsAction, [this] { SaveWindowAsActionExecute(); },
        [=] { return dataWindows() && ready(); });
    // A template needs a named workspace as well as a data window, so with an unnamed workspace
    // Save Window As can be enabled while this is not.
    on(
        SaveWindowAsTemplateAction, [this] { SaveWindowAsTemplateActionExecute(); },
        [=] { return dataWindows() && workspaceOpen() && ready(); });
    // The form is captured explicitly because this lambda reads workspace_ directly, while its
    // neighbours reach members only through the copied lambdas. A named workspace with no changes
    // leaves Save greyed, but Save Workspace As needs only a ready session.
    on(
        SaveWorkspaceAction, [this] { SaveWorkspaceActionExecute(); },
        [=, this] { return workspaceOpen() && workspace_->IsModified() && ready(); });
    on(
        SaveWorkspaceAsAction, [this] { SaveWorkspaceAsActionExecute(); }, ready);
    on(
        SaveWorkspaceAsDefaultAction, [this] { SaveWorkspaceAsDefaultActionExecute(); },
        [=] { return workspaceOpen() && ready(); });
    // The Business Item windows.
    const auto opens = [](Action* action, auto execute, auto update) {
        action->onExecute = [execute](Action&) { execute(); };
        // Unlike the rule passed to on, the update receives the action itself, so it is free to
        // set more than the enabled state.
        action->onUpdate = update;
    };
    const auto accountsOrPositions = [this](Action& a) { VEXTOperationMenuUpdate(a); };
    opens(
        mAccountsAction, [this] { AccountsActionExecute(); }, accountsOrPositions);
    opens(
        mPositionsAction, [this] { PositionsActionExecute(); }, accountsOrPositions);
    opens(
        CommandHistoryAction, [this] { CommandHistoryActionExecute(); },
        [this](Action& a) { CommandHistoryActionUpdate(a); });
    // Makes one update handler for each kind of historical window. The kind is copied into the
    // inner lambda, since the parameter ends with this call while the handler stays with the
    // action.
    const auto historical = [this](ChildType kind) {
        return [this, kind](Action& a) { HistoricalActionUpdate(a, kind); };
    };
    opens(
        HistoricalAccountAction, [this] { HistoricalAccountActionExecute(); },
        historical(ChildType::HistoricalAccounts));
    opens(
        HistoricalPositionAction, [this] { HistoricalPositionActionExecute(); },
        historical(ChildType::HistoricalPositions));
    opens(
        HistoricalSubmissionAction, [this] { HistoricalSubmissionActionExecute(); },
        historical(ChildType::HistoricalSubmissions));
    opens(
        HistoricalCommandAction, [this] { HistoricalCommandActionExecute(); },
        historical(ChildType::HistoricalCommands));
    on(
        LogClientActivityAction, [this] { LogClientActivityActionExecute(); }, always);
    LogClientActivityAction->SetChecked(false);
    mpNoPositionsAction->onExecute = [this](Action&) { NoPositionsActionExecute(); };
    // Enabled and visible change together: a session that is ready and has UserTypeP set shows the
    // command, and any other state hides it. The separate item in the Business Item menu picks
    // this up through the action's changed signal.
    mpNoPositionsAction->onUpdate = [this](Action& a) {
        const bool shown = session_.IsReady() && session_.UserTypeP;
        a.SetEnabled(shown);
        a.SetVisible(shown);
    };
    // Greyed as long as the session holds no error details, so the button and its Window menu item
    // become usable only when there are some.
    on(
        CommStatusAction, [this] { CommStatusActionExecute(); },
        [this] { return !session_.GetErrorDetails().empty(); });
    on(
        DSTSupportAction, [this] { DSTSupportActionExecute(); }, always);
    // Sets only the text shown beside the caption; the table gives this action no key of its own.
    DSTSupportAction->SetShortcutText("Shift+0");
    on(
        HelpAboutAction, [this] { HelpAboutActionExecute(); }, always);
    on(
        WindowCascadeAction, [this] { Cascade(); }, windows);
    on(
        WindowTileHorizontalAction, [this] { TileHorizontally(); }, windows);
    on(
        WindowTileVerticalAction, [this] { TileVertically(); }, windows);
    on(
        WindowMinimizeAllAction, [this] { MinimizeAll(); }, windows);
    on(
        WindowArrangeAllAction, [this] { ArrangeAll(); }, windows);
    // Ctrl+F4 closes the active data window through its own close query, wherever the focus is
    // in the main window; on no menu, as on every MDI frame.
    auto* closeChild = new QAction(this);
    closeChild->setObjectName("CloseChildKey");
    closeChild->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    // The key counts for the whole active window, so it works while the focus is in a grid inside
    // the MDI area.
    closeChild->setShortcutContext(Qt::WindowShortcut);
    // A QAction's shortcut works only when the action belongs to some widget. This one is on no
    // menu or bar, so without this call Ctrl+F4 would do nothing.
    addAction(closeChild);
    connect(closeChild, &QAction::triggered, this, [this] { CloseActiveChild(); });
    // Ctrl+F6 goes to the next data window and Ctrl+Shift+F6 back to the previous one, in the
    // order they were opened and round, the keyboard in the grid of the window reached.
    const auto childKey = [this](const char* name, QKeyCombination key, bool next) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        action->setShortcut(QKeySequence(key));
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, next] {
            // Once closing_ is set the keys are ignored, so no other data window is activated
            // during the shutdown.
            if (closing_) return;
            if (next) {
                // QMdiArea wraps round at the end of its list and does nothing when it has no
                // subwindows, so no check is needed here.
                mdiArea_->activateNextSubWindow();
            } else {
                mdiArea_->activatePreviousSubWindow();
            }
        });
    };
    childKey("NextChildKey", Qt::CTRL | Qt::Key_F6, true);
    childKey("PreviousChildKey", Qt::CTRL | Qt::SHIFT | Qt::Key_F6, false);

    // The grid tools run the active data window's action, under that window's own rule.
    for (const GridTool& tool : kGridTools) {
        Action* action = this->*tool.mine;
        // The row is copied into the handler, but the window is looked up at each run. Keeping a
        // window pointer instead would leave it dangling after that window closes. With no active
        // data window the command does nothing.
        action->onExecute = [this, tool](Action&) {
            if (TBaseGridForm* window = ActiveDataWindow()) (window->*tool.theirs)->Execute();
        };
        action->onUpdate = [this, tool](Action& a) {
            TBaseGridForm* window = ActiveDataWindow();
            // Tested before alwaysEnabled, so Edit Window Title is greyed too when no window is
            // active or the session is not ready.
            if (!window || !session_.IsReady()) {
                a.SetEnabled(false);
            } else if (tool.alwaysEnabled) {
                a.SetEnabled(true);
            } else {
                Action* theirs = window->*tool.theirs;
                // The window's action may still hold the state of an earlier update. Its rule is
                // run first so that Enabled gives the present answer, for instance after the user
                // has moved to another column.
                theirs->Update();
                a.SetEnabled(theirs->Enabled());
            }
        };
    }
    // The record commands follow the active data window's actions when their menu shows; they are
    // in no action list, so the idle updates do not run them.
    for (const RecordCommand& command : kRecordCommands) {
        auto* action = new Action(this, command.caption);
        action->setObjectName(command.name);
        action->SetShortcutText(command.shortcut);
        action->SetHint(command.hint);
        // Null has two causes: no data window is active, or the active one has no such command, as
        // when New is asked of a window that is not a TKVNGrid. Both handlers below must test for
        // it.
        const auto theirs = [this, command]() -> Action* {
            TBaseGridForm* window = ActiveDataWindow();
            return window ? command.theirs(*window) : nullptr;
        };
        action->onUpdate = [theirs](Action& a) {
            Action* window = theirs();
            if (window) window->Update();
            // Relies on the Update just above for a current answer; without a counterpart the item
            // is disabled.
            a.SetEnabled(window && window->Enabled());
            // A missing counterpart leaves the item visible but greyed, while a counterpart that
            // is itself hidden hides the item. With no data window open all the record commands
            // therefore show in grey, and the menu keeps its shape.
            a.SetVisible(!window || window->isVisible());
        };
        // The counterpart is looked up again at the click, so the command goes to the window
        // active then, not to the one found at the last update.
        action->onExecute = [theirs](Action&) {
            if (Action* window = theirs()) window->Execute();
        };
        this->*command.mine = action;
    }
    // From here on this object's eventFilter sees the events of the application's objects before
    // they do, including those of grids, dialogs and menus.
    qApp->installEventFilter(this);
}

// Runs each item's update handler, which copies the enabled and visible state of the active
// window's action. Between calls the items keep their last state, so this must run before they are
// shown. CreateActions must have filled the members, which are used here without a null test.
void TMainForm::FollowRecordCommands() {
    for (const RecordCommand& command : kRecordCommands) (this->*command.mine)->Update();
}

// Call this once and after CreateActions, because it adds the actions by pointer. The order of the
// addAction calls is the order on screen. Items that share an action with the tool bar need no
// syncing; items with a caption of their own are separate QActions tied to their action by
// signals.
void TMainForm::CreateMenus() {
    const auto menu = [this](const char* title, const char* hint) {
        QMenu* m = menuBar()->addMenu(QString::fromLatin1(title));
        SetHint(m->menuAction(), hint);
        ActionList::AttachMenu(m);
        return m;
    };
    const auto submenu = [](QMenu* parent, const char* title, const char* hint) {
        QMenu* m = parent->addMenu(QString::fromLatin1(title));
        // Historical is passed an empty hint, so its tips are left alone and Qt falls back to the
        // caption for the tool tip.
        if (*hint) SetHint(m->menuAction(), hint);
        ActionList::AttachMenu(m);
        return m;
    };

    menuBar()->setAccessibleName(QStringLiteral("Main menu"));
    FileMenu = menu("&File", "Application related commands");
    FileMenu->setObjectName("FileMenu");
    FileMenu->addAction(LoginAction);
    FileMenu->addAction(ServerConnectionAction);
    FileMenu->addAction(LogoutAction);
    FileMenu->addAction(ResetPasswordAction);
    FileMenu->addSeparator();
    FileMenu->addAction(StoreEncryptionKeyAction);
    FileMenu->addSeparator();
    FileMenu->addAction(OpenWindowAction);
    FileMenu->addAction(OpenWorkspaceAction);
    // addSeparator returns the separator's own QAction. Like the other members ending in Place, it
    // marks a position in the menu that insertAction can take, so these separators must stay in
    // their groups.
    OpenWindowPlace = FileMenu->addSeparator();
    FileMenu->addAction(SaveWindowAsAction);
    FileMenu->addAction(SaveWindowAsTemplateAction);
    SaveWindowPlace = FileMenu->addSeparator();
    FileMenu->addAction(SaveWorkspaceAction);
    FileMenu->addAction(SaveWorkspaceAsAction);
    FileMenu->addAction(SaveWorkspaceAsDefaultAction);
    SaveWorkspacePlace = FileMenu->addSeparator();
    FileMenu->addAction(ExitAction);
    // Has to wait until File has its title and Exit its caption, since the keys are read from
    // those two texts.
    SetCloseKeys();

    BusinessItemMenu = menu("&Business Item", "Business item related commands");
    BusinessItemMenu->setObjectName("BusinessItemMenu");
    BusinessItemMenu->addAction(mAccountsAction);
    BusinessItemMenu->addAction(mPositionsAction);
    HistoricalMenu = submenu(BusinessItemMenu, "&Historical", "");
    HistoricalMenu->setObjectName("HistoricalMenu");
    HistoricalMenu->addAction(HistoricalAccountAction);
    HistoricalMenu->addAction(HistoricalPositionAction);
    HistoricalMenu->addAction(HistoricalSubmissionAction);
    HistoricalMenu->addAction(HistoricalCommandAction);
    BusinessItemPlace = BusinessItemMenu->addSeparator();
    // The record commands of the active data window, as its popup menu has them.
    for (const RecordCommand& command : kRecordCommands) {
        // Pointers to members compare equal when they name the same member. The result is New,
        // Copy, Edit Row and Delete in one group, then Delete All Displayed alone, then Import
        // alone.
        if (command.mine == &TMainForm::DeleteAllDisplayedAction || command.mine == &TMainForm::ImportAction)
            BusinessItemMenu->addSeparator();
        BusinessItemMenu->addAction(this->*command.mine);
    }
    // The signal comes just before the menu is drawn, which is early enough for the items to show
    // the right state although no idle update reaches them.
    connect(BusinessItemMenu, &QMenu::aboutToShow, this, [this] { FollowRecordCommands(); });
    BusinessItemMenu->addSeparator();
    // The item has a caption of its own and follows the action.
    NoPositionsItem = new QAction(QStringLiteral("N&o Position to report..."), BusinessItemMenu);
    NoPositionsItem->setObjectName("mpNoPositionsItem");
    const auto follow = [item = NoPositionsItem, action = mpNoPositionsAction] {
        item->setEnabled(action->isEnabled());
        item->setVisible(action->isVisible());
    };
    // The changed signal reports only later changes, so the state at this moment has to be copied
    // by hand once.
    follow();
    // The item is the context object, so the connection ends with it and follow cannot touch a
    // deleted item.
    connect(mpNoPositionsAction, &QAction::changed, NoPositionsItem, follow);
    connect(NoPositionsItem, &QAction::triggered, mpNoPositionsAction,
            [this] { mpNoPositionsAction->Execute(); });
    BusinessItemMenu->addAction(NoPositionsItem);

    ToolsMenu = menu("&Tools", "");
    ToolsMenu->setObjectName("ToolsMenu");
    // The submenus hold the same action objects as the tool bar, so a single update of Sort or
    // Filter greys both places at once.
    QMenu* sort = submenu(ToolsMenu, "Sor&t", "Sort criteria related commands");
    sort->addAction(SortAction);
    sort->addSeparator();
    sort->addAction(SetQuickSortAscAction);
    sort->addAction(SetQuickSortDescAction);
    sort->addAction(RemoveColumnSortAction);
    QMenu* filter = submenu(ToolsMenu, "&Filter", "Filter related commands");
    filter->addAction(FilterAction);
    filter->addSeparator();
    filter->addAction(SetQuickFilterAction);
    filter->addAction(RemoveColumnFilterAction);
    QMenu* hide = submenu(ToolsMenu, "&Hide", "Hiding column related commands");
    hide->addAction(HideColumnsAction);
    hide->addSeparator();
    hide->addAction(HideOneColumnAction);
    ToolsMenu->addAction(EditColumnPropertiesAction);
    ToolsMenu->addAction(EditWindowTitleAction);
    ToolsMenu->addSeparator();
    ToolsMenu->addAction(ExportAction);
    ToolsMenu->addSeparator();
    ToolsMenu->addAction(PrintAction);
    ToolsMenu->addAction(SearchAction);
    ToolsMenu->addSeparator();
    ToolsMenu->addAction(GridOptionsAction);

    WindowMenu = menu("&Window", "Window related commands");
    WindowMenu->setObjectName("WindowMenu");
    WindowMenu->addAction(WindowCascadeAction);
    WindowMenu->addAction(WindowTileHorizontalAction);
    WindowMenu->addAction(WindowTileVerticalAction);
    WindowMenu->addAction(WindowMinimizeAllAction);
    WindowMenu->addAction(WindowArrangeAllAction);
    WindowMenu->addSeparator();
    // The windows of the tool bar's last buttons: items with captions of their own that follow
    // their actions, and hold their keys, free in the main window and in every data window (a
    // key of the window's own, in a menu or not, where another item only showing it would make it
    // ambiguous while the menu bar has the keyboard).
    const auto following = [this](Action* action, const char* caption, const char* name, const char* key) {
        auto* item = new QAction(QString::fromLatin1(caption), WindowMenu);
        item->setObjectName(name);
        // The portable form reads the key name the same way in every language; the default would
        // expect the platform's native, possibly translated, text.
        item->setShortcut(QKeySequence(QString::fromLatin1(key), QKeySequence::PortableText));
        // The tips are copied once, unlike the enabled and visible states, so a later change to
        // the action's hint does not reach the item.
        item->setToolTip(action->toolTip());
        item->setStatusTip(action->statusTip());
        const auto follow = [item, action] {
            item->setEnabled(action->isEnabled());
            item->setVisible(action->isVisible());
        };
        // Takes over the present state, as changed fires only from the next change on. The key
        // depends on it too: Qt does not trigger the shortcut of a disabled item, so F8 does
        // nothing while Communication Status is greyed.
        follow();
        connect(action, &QAction::changed, item, follow);
        // Runs the handler set in CreateActions, so the menu item, its key and the tool bar button
        // all lead to the same code.
        connect(item, &QAction::triggered, action, [action] { action->Execute(); });
        WindowMenu->addAction(item);
        return item;
    };
    CommStatusItem = following(CommStatusAction, "Communication &Status...", "CommStatusItem", "F8");
    CommandHistoryItem = following(CommandHistoryAction, "Command H&istory", "CommandHistoryItem", "F7");
    // Runs at each opening, so windows opened or closed since the last time are taken into
    // account.
    connect(WindowMenu, &QMenu::aboutToShow, this, [this] { ListDataWindows(); });

    HelpMenu = menu("&Help", "Help topics");
    HelpMenu->setObjectName("HelpMenu");
    // The two format items are plain QActions with no update rule, so the session's state does not
    // grey them.
    QAction* positionFormat = HelpMenu->addAction(QStringLiteral("&Position import format"));
    positionFormat->setObjectName("PositionImportFormat");
    SetHint(positionFormat, "Displays the information needed for a position import");
    connect(positionFormat, &QAction::triggered, this, [this] { ShowPositionImportFormat(); });
    QAction* accountFormat = HelpMenu->addAction(QStringLiteral("A&ccount import format"));
    accountFormat->setObjectName("AccountImportFormat");
    SetHint(accountFormat, "Displays the information needed for an account import");
    connect(accountFormat, &QAction::triggered, this, [this] { ShowAccountImportFormat(); });
    HelpMenu->addSeparator();
    HelpMenu->addAction(HelpAboutAction);
}

// Builds the list of key paths and hands it to UserInputHold. With File's F and Exit's x as
// mnemonics, the one path is Alt+F and then X; Exit has no shortcut in the table, so the second
// kind is not added. The texts are read only at the call, so changing the File title, or Exit's
// caption or shortcut, needs another call.
void TMainForm::SetCloseKeys() {
    // File, Exit typed while the session's pump holds the keys: the File menu's mnemonic with Alt,
    // then Exit's; or Exit's shortcut, when it has one.
    const auto first = [](const QKeySequence& keys) {
        // Only the first combination of a sequence is used, so a shortcut made of several chords
        // would be reduced to its first one.
        const QKeyCombination key = keys.isEmpty() ? QKeyCombination() : keys[0];
        return TypedKeyPath::Key{int(key.key()), unsigned(key.keyboardModifiers().toInt())};
    };
    std::vector<std::vector<TypedKeyPath::Key>> paths;
    const QKeySequence menuKey = QKeySequence::mnemonic(FileMenu->title());
    const QKeySequence itemKey = QKeySequence::mnemonic(ExitAction->text());
    // Both mnemonics must exist, as half a path would not lead to Exit. QKeySequence::mnemonic
    // gives Alt plus the letter for each; the modifiers of the second are dropped to 0 because,
    // once the menu is open, the bare letter picks the item.
    if (!menuKey.isEmpty() && !itemKey.isEmpty()) paths.push_back({first(menuKey), {first(itemKey).code, 0}});
    if (!ExitAction->shortcut().isEmpty()) paths.push_back({first(ExitAction->shortcut())});
    UserInputHold::SetCloseKeys(this, paths);
}

// Needs the actions from CreateActions. Each button shows the action itself, so its enabled state,
// tips and execution are those set up there, and nothing here has to follow changes.
void TMainForm::CreateToolBar() {
    // Its title names it for a screen reader and in the window's list of bars.
    ToolBar = addToolBar(QStringLiteral("Main tool bar"));
    ToolBar->setObjectName("ToolBar");
    ToolBar->setMovable(false);
    const auto button = [this](Action* action, const QIcon& picture) {
        // The icon is set on the shared action, so a menu that holds the same action can show it
        // as well. Communication Status and Command History have separate menu items, which do not
        // get it.
        action->setIcon(picture);
        ToolBar->addAction(action);
    };
    button(LoginAction, ToolBarIcons::Login());
    ToolBar->addSeparator();
    button(SetQuickSortAscAction, ToolBarIcons::SortAscending());
    button(SetQuickSortDescAction, ToolBarIcons::SortDescending());
    button(RemoveColumnSortAction, ToolBarIcons::RemoveSort());
    ToolBar->addSeparator();
    button(SetQuickFilterAction, ToolBarIcons::Filter());
    button(RemoveColumnFilterAction, ToolBarIcons::RemoveFilter());
    ToolBar->addSeparator();
    button(HideColumnsAction, ToolBarIcons::HideColumns());
    button(HideOneColumnAction, ToolBarIcons::HideOneColumn());
    ToolBar->addSeparator();
    button(PrintAction, ToolBarIcons::Printer());
    button(SearchAction, ToolBarIcons::Search());
    ToolBar->addSeparator();
    button(WindowCascadeAction, ToolBarIcons::Cascade());
    // The flag picks between the two tile pictures: false goes with horizontal tiling and true
    // with vertical.
    button(WindowTileHorizontalAction, ToolBarIcons::Tile(false));
    button(WindowTileVerticalAction, ToolBarIcons::Tile(true));
    ToolBar->addSeparator();
    button(CommStatusAction, ToolBarIcons::CommunicationStatus());
    button(CommandHistoryAction, ToolBarIcons::CommandHistory());
    // What a screen reader says for a button is its action's caption; these two captions are the
    // actions' names, so their buttons say what they open. The button that shows the buttons the
    // bar has no room for is named too.
    CommStatusAction->setIconText(QStringLiteral("Communication Status"));
    CommandHistoryAction->setIconText(QStringLiteral("Command History"));
    // A button's tool tip is its name again: its description is what it shows.
    for (Action* action : {CommStatusAction, CommandHistoryAction})
        if (QWidget* shown = ToolBar->widgetForAction(action))
            shown->setAccessibleDescription(action->statusTip());
    // The name is the one Qt itself gives the extension button inside a QToolBar. If no child has
    // it, findChild returns null and the button just stays unnamed.
    if (auto* more = ToolBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(QStringLiteral("More Tools"));
}
