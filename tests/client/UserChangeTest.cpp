// The data windows kept open through a lost connection, after a login of the next user as a user
// at the keyboard makes it: F9 and the credentials after the lost connection's box, or the login
// offered by the refusal of the password dialog's OK. The accounts window's popup menu (opened by
// the Menu key) and the columns of the accounts and positions windows are those that a fresh login
// of that user shows, and what the user set stays: the position and size, a column hidden (Ctrl+H)
// and a quick sort (Shift+F8). The same user logging in again keeps the very windows as they
// were. So it goes whatever the user did in the window (sorted, filtered, retitled, a column
// hidden), also after a session that the server ended by its own disconnection, which shows no
// box; a sort or filter on a column out of the next user's reach goes. A master-account chooser
// left by a Jek user's link closes for a participant. Real modal loops, keys through the
// platform's key path, the loopback test server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "ClientTestSupport.h"
#include "KeyScript.h"
#include "MainFormFixture.h"
#include "OpenDataWindows.h"
#include "TopWindow.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/TLoginForm.h"
#include "grid/TModifyPasswordForm.h"
#include "grid/TSortSelectionForm.h"
#include "store/FilterData.h"
#include "store/InterfaceView.h"
#include "store/KR_Account.h"
#include "store/TInterfaceView.h"
#include "toolkit/ActionList.h"
#include "toolkit/DialogInput.h"

using namespace std::chrono_literals;

namespace {

using Texts = std::vector<std::string>;
using Names = std::set<std::string>;

// How the next user logs in after the loss.
enum class Path { LoginAction, PasswordDialogsRefusal };

struct UserChangeCase {
    const char* name;
    const char* first;   // the user the windows were opened for
    const char* second;  // the user who logs in after the loss
    Path path;
};

void PrintTo(const UserChangeCase& c, std::ostream* out) {
    *out << c.name;
}

// The items a popup menu shows, a separator as "-".
Texts MenuItems(const QMenu* menu) {
    Texts texts;
    for (const QAction* item : menu->actions())
        if (item->isVisible()) texts.push_back(item->isSeparator() ? "-" : FromQt(item->text()));
    return texts;
}

// The columns a window shows.
Names Columns(TKVNGrid& window) {
    Names names;
    for (int col = 1; col < window.Grid()->ColCount(); ++col) names.insert(window.View()->GetColumnName(col));
    return names;
}

// What a session shows of the default workspace's windows.
struct Shown {
    Texts accountsPopup;
    Names accountsColumns;
    Names positionsColumns;
};

struct UserChangeWindows : LoggedInForm {
    void SetUp() override {
        const std::string workspace = environment.File("daily.wrk");
        TestTempDir::Write(workspace, "[Application]\nName=Korvane.exe\n[DataWindow]\n0=0\n1=1\n");
        Start("DefaultWorkspace=" + workspace + "\n");
        QObject::connect(&windowSystem, &QTimer::timeout, [this] { Settle(); });
        windowSystem.start(10);
    }
    TKVNGrid* Window(ChildType kind) {
        for (TKVNGrid* window : OpenDataWindows(*form))
            if (window->GetKind() == kind) return window;
        return nullptr;
    }
    QWidget* Top() { return TopWindow(form.get()); }
    bool Settled() { return TopWindowHasTheKeyboard(form.get()); }
    void Settle() {
        if (form && form->isVisible()) ActivateTopWindow(form.get());
    }
    // The data window of that kind once it has the keyboard and its rows, or null.
    TKVNGrid* Active(ChildType kind) {
        if (!Settled()) return nullptr;
        QMdiSubWindow* child = form->MdiArea()->activeSubWindow();
        auto* window = child ? dynamic_cast<TKVNGrid*>(child->widget()) : nullptr;
        if (!window || window->GetKind() != kind || !window->Grid()->hasFocus()) return nullptr;
        return window->HasData() ? window : nullptr;
    }
    TKVNGrid* ActiveAccounts() { return Active(ChildType::Accounts); }
    // The user clicks into the accounts window's grid once its rows are in.
    void ClickIntoAccounts() {
        TKVNGrid* accounts = Window(ChildType::Accounts);
        ASSERT_TRUE(accounts);
        ASSERT_TRUE(RunUntil([&] { return accounts->HasData(); }));
        form->MdiArea()->setActiveSubWindow(accounts->SubWindow());
        accounts->Grid()->setFocus();
    }
    // Runs a script to its end; the windows a failed step left up are closed by it.
    static void Run(KeyScript& script) {
        ASSERT_TRUE(
            RunUntil([&] { return script.Done() && NothingModal() && !QApplication::activePopupWidget(); }));
        ASSERT_EQ(script.Failed(), "") << "left waiting";
    }
    // The accounts window's popup menu, by the Menu key and closed by Escape, and the columns.
    // The main window shown and active; what a fresh login of `user` shows, in `shown`; then a
    // logout that closes its windows.
    void LookAtAFreshLogin(const std::string& user, Shown& shown) {
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == form.get(); }));
        ASSERT_TRUE(LogInAndWait(user));
        shown = Look();
        ASSERT_FALSE(HasFailure());
        form->LogoutActionExecute();
        ASSERT_TRUE(
            RunUntil([&] { return !form->Session().IsConnected() && OpenDataWindows(*form).empty(); }));
    }
    Shown Look() {
        Shown shown;
        ClickIntoAccounts();
        KeyScript script;
        script.Add(
            "the accounts window", [&] { return ActiveAccounts(); }, [] { MenuKey(); });
        script.Add(
            "its popup menu", [] { return Popup(); },
            [&] {
                shown.accountsPopup = MenuItems(Popup());
                Key(Qt::Key_Escape);
            });
        Run(script);
        shown.accountsColumns = Columns(*Window(ChildType::Accounts));
        shown.positionsColumns = Columns(*Window(ChildType::Positions));
        return shown;
    }
    bool Loaded() { return form->Session().IsReady() && !form->ReloadWorkspace(); }

    // After the lost connection's box, F9 and the login of the user.
    void AddLossAndLogin(KeyScript& script, const std::string& user) {
        script.Add(
            "the lost connection's box", [] { return BoxWith(kLostConnection); },
            [&] {
                server->RefuseConnections(false);  // the server is back
                Key(Qt::Key_Return);
            });
        script.Add(
            "the main window", [&] { return NothingModal() && Settled() && !form->Session().LoggedIn; },
            [] { Key(Qt::Key_F9); });
        script.Add(
            "the login dialog", [] { return RunningForm<TLoginForm>(); }, [user] { TypeLogin(user); });
    }

    QTimer windowSystem;
};

struct UserChange : UserChangeWindows, ::testing::WithParamInterface<UserChangeCase> {};

const UserChangeCase kUserChangeCases[] = {
    {"PartThenJek", "part", "jek", Path::LoginAction},
    {"JekThenPart", "jek", "part", Path::LoginAction},
    {"PartThenJekFromThePasswordDialogsRefusal", "part", "jek", Path::PasswordDialogsRefusal},
    {"PartThenPartAgain", "part", "part", Path::LoginAction},
};

}  // namespace

TEST_P(UserChange, TheWindowsKeptOpenShowWhatAFreshLoginOfTheNextUserShows) {
    const UserChangeCase& c = GetParam();
    const bool sameUser = std::string(c.first) == c.second;
    // What a fresh login of the next user shows, then a logout.
    Shown fresh;
    ASSERT_NO_FATAL_FAILURE(LookAtAFreshLogin(c.second, fresh));

    // The first user's windows, and the layout the user sets at the accounts window.
    ASSERT_TRUE(LogInAndWait(c.first));
    const Shown before = Look();
    ASSERT_FALSE(HasFailure());
    const QPointer<TKVNGrid> accounts = Window(ChildType::Accounts);
    const QPointer<TKVNGrid> positions = Window(ChildType::Positions);
    ASSERT_TRUE(accounts && positions);
    const TitleManager* accountTitles = accounts->Titles();
    const TitleManager* positionTitles = positions->Titles();
    std::string hidden;
    ClickIntoAccounts();
    KeyScript layout;
    layout.Add(
        "the accounts window", [&] { return ActiveAccounts(); },
        [&] {
            hidden = accounts->View()->GetColumnName(accounts->Grid()->Col());
            ActionList::UpdateAll();  // the idle pass before the user's key
            Key(Qt::Key_H, Qt::ControlModifier);
            ActionList::UpdateAll();
            Key(Qt::Key_F8, Qt::ShiftModifier);
        });
    Run(layout);
    ASSERT_TRUE(fresh.accountsColumns.count(hidden)) << hidden;
    ASSERT_FALSE(Columns(*accounts).count(hidden));
    ASSERT_EQ(accounts->SortCriteria.size(), 1u);
    const std::string sortedBy = accounts->SortCriteria[0].Column;
    const QRect accountsFrame = accounts->SubWindow()->geometry();
    const QRect positionsFrame = positions->SubWindow()->geometry();

    // The loss, and the next user's login.
    KVNEventManager& session = form->Session();
    KeyScript script;
    if (c.path == Path::PasswordDialogsRefusal) {
        ClickIntoAccounts();
        script.Add(
            "the main window", [&] { return ActiveAccounts(); },
            [] {
                Key(Qt::Key_F, Qt::AltModifier);      // the File menu
                Key(Qt::Key_P, Qt::NoModifier, "p");  // "Reset &Password"
            });
        script.Add(
            "the password dialog", [] { return RunningForm<TModifyPasswordForm>(); },
            [&] {
                TypePasswords("secret", "newpass1");
                DropConnection();
            });
        script.Add(
            "the lost connection's box", [] { return BoxWith(kLostConnection); },
            [] { Key(Qt::Key_Return); });
        script.Add(
            "OK without a session",
            [&] { return Settled() && RunningForm<TModifyPasswordForm>() && !session.LoggedIn; },
            [] { Key(Qt::Key_K, Qt::AltModifier); });
        script.Add(
            "the refusal", [] { return BoxWith(kNotSent); },
            [&] {
                server->RefuseConnections(false);  // the server is back
                Key(Qt::Key_Y, Qt::NoModifier, "y");
            });
        script.Add(
            "the login dialog", [] { return RunningForm<TLoginForm>(); }, [&] { TypeLogin(c.second); });
        script.Add(
            "the new session loaded", [&] { return RunningForm<TModifyPasswordForm>() && session.IsReady(); },
            [] { Key(Qt::Key_Escape); });
    } else {
        DropConnection();
        AddLossAndLogin(script, c.second);
    }
    Run(script);
    ASSERT_TRUE(RunUntil([&] { return Loaded(); }));
    EXPECT_EQ(session.UserName, c.second);
    ASSERT_EQ(OpenDataWindows(*form).size(), 2u);
    TKVNGrid* const accountsNow = Window(ChildType::Accounts);
    TKVNGrid* const positionsNow = Window(ChildType::Positions);
    ASSERT_TRUE(accountsNow && positionsNow);

    const Shown after = Look();
    ASSERT_FALSE(HasFailure());
    if (!sameUser) {
        EXPECT_NE(before.accountsPopup, fresh.accountsPopup);  // the case shows a change
    }
    EXPECT_EQ(after.accountsPopup, fresh.accountsPopup);
    Names expected = fresh.accountsColumns;
    expected.erase(hidden);
    EXPECT_EQ(after.accountsColumns, expected);
    EXPECT_EQ(after.positionsColumns, fresh.positionsColumns);
    // What the user set stays.
    ASSERT_EQ(accountsNow->SortCriteria.size(), 1u);
    EXPECT_EQ(accountsNow->SortCriteria[0].Column, sortedBy);
    EXPECT_EQ(accountsNow->SubWindow()->geometry(), accountsFrame);
    EXPECT_EQ(positionsNow->SubWindow()->geometry(), positionsFrame);
    // The same user keeps the very windows as they were, title managers and all.
    if (sameUser) {
        EXPECT_EQ(accountsNow, accounts.data());
        EXPECT_EQ(positionsNow, positions.data());
        EXPECT_EQ(accountsNow->Titles(), accountTitles);
        EXPECT_EQ(positionsNow->Titles(), positionTitles);
        EXPECT_EQ(after.accountsPopup, before.accountsPopup);
    }
}

INSTANTIATE_TEST_SUITE_P(Users, UserChange, ::testing::ValuesIn(kUserChangeCases),
                         [](const ::testing::TestParamInfo<UserChangeCase>& info) {
                             return std::string(info.param.name);
                         });

namespace {

// A tool of the accounts window, used by its keys at the current column.
enum class Tool { QuickSort, SortDialog, QuickFilter, Retitle, HideColumn };

// What the user did in the accounts window before the server ended the session.
struct Change {
    const char* name;
    const char* first;   // the user the windows were opened for
    const char* second;  // the user who logs in next
    const char* column;  // where the user went first
    std::vector<Tool> tools;
};

void PrintTo(const Change& c, std::ostream* out) {
    *out << c.name;
}

// What the user sets in a window, by field names.
struct Settings {
    std::vector<std::pair<std::string, bool>> sort;
    Names filtered;
    std::string title;
    bool operator==(const Settings&) const = default;
};

void PrintTo(const Settings& settings, std::ostream* out) {
    *out << "sort";
    for (const auto& [column, ascending] : settings.sort) *out << ' ' << column << (ascending ? "+" : "-");
    *out << ", filtered";
    for (const std::string& column : settings.filtered) *out << ' ' << column;
    *out << ", title " << settings.title;
}

Settings SettingsOf(TKVNGrid& window) {
    Settings settings;
    for (const SortSelectionData& c : window.SortCriteria) settings.sort.emplace_back(c.Column, c.Ascending);
    for (const ColumnFilter& filter : window.View()->GetFilter()) settings.filtered.insert(filter.ColumnName);
    settings.title = window.WindowTitle();
    return settings;
}

// The settings that the columns within a user's reach keep.
Settings Within(Settings settings, const Names& reach) {
    std::erase_if(settings.sort, [&](const auto& c) { return !reach.count(c.first); });
    std::erase_if(settings.filtered, [&](const std::string& name) { return !reach.count(name); });
    return settings;
}

const char kTitle[] = "Springfield accounts";

struct WindowChange : UserChangeWindows, ::testing::WithParamInterface<Change> {
    // Right, then Left, key by key, until the column is current.
    void GoToColumn(TKVNGrid& window, const std::string& name) {
        const auto current = [&] { return window.View()->GetColumnName(window.Grid()->Col()); };
        for (const int key : {Qt::Key_Right, Qt::Key_Left})
            for (int i = 0; i <= window.Grid()->ColCount() && current() != name; ++i) Key(key);
    }
    void Add(KeyScript& script, Tool tool) {
        const auto atAccounts = [this] { return ActiveAccounts(); };
        switch (tool) {
            case Tool::QuickSort:
                script.Add("quick sort", atAccounts, [] { Key(Qt::Key_F8, Qt::ShiftModifier); });
                break;
            case Tool::SortDialog:
                script.Add("sort dialog", atAccounts,
                           [] { Key(Qt::Key_S, Qt::ControlModifier | Qt::AltModifier); });
                script.Add(
                    "the sort dialog", [] { return RunningForm<TSortSelectionForm>(); },
                    [] {
                        Key(Qt::Key_F, Qt::AltModifier);  // "&Fields:"
                        Type("Ci");                       // City
                    });
                // Tab until the include button ">" has the focus, Space, OK.
                script.Add(
                    "City chosen",
                    [] {
                        auto* form = RunningForm<TSortSelectionForm>();
                        return form && form->findChild<QPushButton*>("IncludeBtn")->isEnabled();
                    },
                    [] {
                        for (int i = 0; i < 10 && QApplication::focusWidget()->objectName() != "IncludeBtn";
                             ++i)
                            Key(Qt::Key_Tab);
                        Key(Qt::Key_Space);
                    });
                script.Add(
                    "City included",
                    [] {
                        auto* form = RunningForm<TSortSelectionForm>();
                        return form && form->findChild<QPushButton*>("OKButton")->isEnabled();
                    },
                    [] { Key(Qt::Key_K, Qt::AltModifier); });  // "O&K"
                break;
            case Tool::QuickFilter:
                script.Add("quick filter", atAccounts, [] { Key(Qt::Key_Q, Qt::ControlModifier); });
                break;
            case Tool::Retitle:
                script.Add("retitle", atAccounts,
                           [] { Key(Qt::Key_W, Qt::ControlModifier | Qt::AltModifier); });
                script.Add(
                    "the title dialog",
                    [] {
                        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
                        return dialog && dialog->isActiveWindow();
                    },
                    [] {
                        Key(Qt::Key_A, Qt::ControlModifier);
                        Type(kTitle);
                        Key(Qt::Key_Return);
                    });
                break;
            case Tool::HideColumn:
                script.Add("hide the column", atAccounts, [] { Key(Qt::Key_H, Qt::ControlModifier); });
                break;
        }
        script.Add("the update before the next key", atAccounts, [] { ActionList::UpdateAll(); });
    }
};

const Change kChanges[] = {
    {"QuickSorted", "part", "jek", "City", {Tool::QuickSort}},
    {"Sorted", "part", "jek", "City", {Tool::SortDialog}},
    {"Filtered", "part", "jek", "City", {Tool::QuickFilter}},
    {"Retitled", "part", "jek", "City", {Tool::Retitle}},
    {"ColumnHidden", "part", "jek", "City", {Tool::HideColumn}},
    {"SortedAndFilteredOutOfTheNextUsersReach",
     "jek",
     "part",
     "AccountId",
     {Tool::QuickSort, Tool::QuickFilter}},
    {"AllOfThemByTheSameUser",
     "part",
     "part",
     "City",
     {Tool::SortDialog, Tool::QuickSort, Tool::QuickFilter, Tool::Retitle, Tool::HideColumn}},
};

}  // namespace

// Whatever the user did in the accounts window, it shows the next user's items and columns, and
// keeps what the user set within that user's reach, after a session that the server ended by its
// own disconnection (no box); the same user keeps the very window and everything in it.
TEST_P(WindowChange, TheWindowFollowsTheNextUserAfterTheServersDisconnection) {
    const Change& c = GetParam();
    const bool sameUser = std::string(c.first) == c.second;
    // What a fresh login of the next user shows, then a logout.
    Shown fresh;
    ASSERT_NO_FATAL_FAILURE(LookAtAFreshLogin(c.second, fresh));

    ASSERT_TRUE(LogInAndWait(c.first));
    const Shown before = Look();
    ASSERT_FALSE(HasFailure());
    const QPointer<TKVNGrid> accounts = Window(ChildType::Accounts);
    ASSERT_TRUE(accounts);
    const TitleManager* titles = accounts->Titles();
    ClickIntoAccounts();
    KeyScript change;
    change.Add(
        "the accounts window", [&] { return ActiveAccounts(); },
        [&] {
            GoToColumn(*accounts, c.column);
            ActionList::UpdateAll();
        });
    for (const Tool tool : c.tools) Add(change, tool);
    Run(change);
    const Settings set = SettingsOf(*accounts);
    const QRect frame = accounts->SubWindow()->geometry();
    Names hidden = before.accountsColumns;
    for (const std::string& name : Columns(*accounts)) hidden.erase(name);
    // Each tool did what it does.
    const auto used = [&](Tool tool) { return std::count(c.tools.begin(), c.tools.end(), tool) > 0; };
    EXPECT_EQ(set.sort.empty(), !used(Tool::QuickSort) && !used(Tool::SortDialog));
    EXPECT_EQ(set.filtered.empty(), !used(Tool::QuickFilter));
    EXPECT_EQ(set.title == kTitle, used(Tool::Retitle));
    EXPECT_EQ(hidden.size(), used(Tool::HideColumn) ? 1u : 0u);

    // The server ends the session; the next user logs in.
    KVNEventManager& session = form->Session();
    server->SendDisconnection();
    ASSERT_TRUE(RunUntil([&] { return !session.LoggedIn; }));
    KeyScript login;
    login.Add(
        "the main window", [&] { return NothingModal() && Settled() && !session.LoggedIn; },
        [] { Key(Qt::Key_F9); });
    login.Add(
        "the login dialog", [] { return RunningForm<TLoginForm>(); }, [&] { TypeLogin(c.second); });
    Run(login);
    ASSERT_TRUE(RunUntil([&] { return Loaded() && session.UserName == c.second; }));
    ASSERT_EQ(Window(ChildType::Accounts), accounts.data());

    const Shown after = Look();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(after.accountsPopup, fresh.accountsPopup);
    Names columns = fresh.accountsColumns;
    for (const std::string& name : hidden) columns.erase(name);
    EXPECT_EQ(after.accountsColumns, columns);
    EXPECT_EQ(after.positionsColumns, fresh.positionsColumns);
    EXPECT_EQ(SettingsOf(*accounts), Within(set, fresh.accountsColumns));
    EXPECT_EQ(accounts->SubWindow()->geometry(), frame);
    if (sameUser) {
        EXPECT_EQ(accounts->Titles(), titles);
        EXPECT_EQ(after.accountsPopup, before.accountsPopup);
        EXPECT_EQ(SettingsOf(*accounts), set);
    } else {
        EXPECT_NE(before.accountsPopup, fresh.accountsPopup);  // the row shows a change
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, WindowChange, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) {
                             return std::string(info.param.name);
                         });

namespace {

// The account of the grid's current row in an accounts window, empty without one.
std::string CurrentAccountNumber(TKVNGrid& window) {
    auto* view = static_cast<TInterfaceView<KR_Account>*>(window.View());
    const int row = window.Grid()->Row() - 1;
    const KR_Account* account = row >= 0 && window.HasData() ? view->GetRowData(row, false) : nullptr;
    return account ? account->AccountNumber.ToString() : std::string();
}

// Down, then Up, key by key, until the current row holds the account.
void SelectAccountByKeys(TKVNGrid& window, const std::string& number) {
    for (const int key : {Qt::Key_Down, Qt::Key_Up})
        for (int i = 0; i <= window.Grid()->RowCount() && CurrentAccountNumber(window) != number; ++i)
            Key(key);
}

}  // namespace

// The master-account chooser that a Jek user's link opened serves that link only: a participant
// logging in next, who could never open it, does not find it; the accounts window stays.
TEST_F(UserChangeWindows, TheChooserOfAJekUsersLinkClosesForAParticipant) {
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == form.get(); }));
    ASSERT_TRUE(LogInAndWait("jek"));
    const QPointer<TKVNGrid> accounts = Window(ChildType::Accounts);
    ClickIntoAccounts();
    QPointer<TKVNGrid> chooser;
    KeyScript script;
    script.Add(
        "the accounts window", [&] { return ActiveAccounts(); },
        [&] {
            SelectAccountByKeys(*accounts, "NW-101");
            MenuKey();
        });
    script.Add(
        "the accounts window's popup menu", [] { return Popup(); },
        [] { ChoosePopupItem("Link to a Master Account..."); });
    script.Add(
        "the chooser", [&] { return chooser = Active(ChildType::MasterAccounts); },
        [&] { DropConnection(); });
    AddLossAndLogin(script, "part");
    Run(script);
    ASSERT_TRUE(RunUntil([&] { return Loaded(); }));
    ASSERT_EQ(form->Session().UserName, "part");

    EXPECT_TRUE(RunUntil([&] { return !chooser; }));
    EXPECT_EQ(Window(ChildType::MasterAccounts), nullptr);
    EXPECT_EQ(OpenDataWindows(*form).size(), 2u);  // the workspace's accounts and positions
    EXPECT_EQ(Window(ChildType::Accounts), accounts.data());
}
