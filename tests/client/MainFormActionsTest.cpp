// The main window's actions, menus and tool bar without a server: the table of actions, the
// menus, the keys, the enabling rules that need no session, and the help, key and window actions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAccessible>
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AccessibleNames.h"
#include "ClientTestSupport.h"
#include "client/TEncryptionKeyForm.h"
#include "client/TKVNGrid.h"
#include "client/TMainForm.h"
#include "core/BaseIniFile.h"
#include "core/VersionInfo.h"
#include "fields/WindowTools.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/TAboutBox.h"
#include "grid/TCommStatusForm.h"
#include "grid/TGenericBOForm.h"
#include "grid/TLoginForm.h"
#include "grid/TitleManager.h"
#include "guisupport/Keyboard.h"
#include "guisupport/ScriptedUi.h"
#include "store/CommandHistory.h"
#include "store/TInterfaceView.h"
#include "support/TestWaits.h"
#include "toolkit/Action.h"
#include "toolkit/ActionList.h"
#include "toolkit/Edit.h"
#include "toolkit/FindDialog.h"
#include "toolkit/Memo.h"
#include "toolkit/QtText.h"

using namespace std::chrono_literals;

namespace {

using Texts = std::vector<std::string>;

const char kMissingKey[] =
    "Contact QZK to get your\xA0"
    "encryption key.";

// The main window on a settings file of the test's own, its timers stopped.
struct MainFormActions : ::testing::Test {
    void Start(const std::string& settings = "EncryptionKey=0123456789abcdef\n") {
        environment.WriteSettings("[Config]\n" + settings);
        form = std::make_unique<TMainForm>();
        form->Session().LoginTimeout = kProgramBoundSeconds;  // cannot end before the test's waits
        form->Session().SetConnectionSpacing(kTestConnectionSpacing);
        form->ProcessTimer().SetEnabled(false);
        form->ProcessMessagesTimer().SetEnabled(false);
    }
    void TearDown() override { form.reset(); }

    // The Window menu opened by its mnemonic, then one of its items by its own.
    void WindowMenuItem(Qt::Key key, const QString& text) {
        // The main window has the keyboard again once a menu has closed, as a window system gives
        // it back (the offscreen platform leaves the closed menu the active window).
        QApplication::setActiveWindow(form.get());
        PlatformKey(form->windowHandle(), Qt::Key_W, Qt::AltModifier);
        ASSERT_TRUE(form->WindowMenu->isVisible());
        PlatformKey(form->windowHandle(), key, Qt::NoModifier, text);
        EXPECT_FALSE(form->WindowMenu->isVisible());
        QApplication::processEvents();
    }

    // A data window over a command-history view of `rows` entries, in the main window's area.
    TKVNGrid& OpenWindow(int rows = 2) {
        auto* view = new TInterfaceView<CommandHistory>;
        for (int i = 1; i <= rows; ++i) {
            CommandHistory entry;
            entry.SequenceNumber.SetValue(i);
            view->UpdateRow(&entry);
        }
        BaseGridConfig config;
        config.SettingsFileName = environment.File("Windows.ini");
        config.WorkingDirectory = environment.File("");
        config.WindowSection = "Window" + std::to_string(++opened);
        config.TitlesSection = "Titles";
        config.TemplateSection = "Template";
        config.WindowTitle = config.WindowSection;
        auto* window =
            new TKVNGrid(form->MdiArea(), ChildType::CommandHistory, config, &titles, &form->Session(), view);
        window->Show();
        QApplication::processEvents();
        return *window;
    }
    // The key pressed in a widget of the active main window.
    void Press(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
        QApplication::setActiveWindow(form.get());
        widget->setFocus();
        QTest::sendKeyEvent(QTest::Press, widget, key, text, modifiers);
        QTest::sendKeyEvent(QTest::Release, widget, key, text, modifiers);
    }

    ClientEnvironment environment;
    std::unique_ptr<TMainForm> form;
    TitleManager titles{{"SequenceNumber", "ExecutionTime", "CommandAction", "BusinessItem", "CommandStatus",
                         "ErrorMessage", "Description"},
                        "Titles"};
    int opened = 0;
};

Texts MenuTexts(const QMenu* menu) {
    Texts items;
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator()) {
            items.push_back("-");
        } else if (a->menu()) {
            std::string sub = FromQt(a->text()) + " {";
            for (const std::string& text : MenuTexts(a->menu())) sub += " " + text + ";";
            items.push_back(sub + " }");
        } else {
            // As the menu shows it: the caption, and the key beside it.
            const QString key = a->shortcut().toString(QKeySequence::NativeText);
            items.push_back(FromQt(a->text() + (key.isEmpty() ? QString() : '\t' + key)));
        }
    }
    return items;
}

}  // namespace

// Every action with its caption, key (live, or shown only where a grid window owns it), tool tip
// and status text; in the order the actions are made.
TEST_F(MainFormActions, TheActionsAreThoseOfTheTable) {
    Start();
    Texts actions;
    for (const Action* a : form->Actions().Actions()) {
        const QString text = a->text();
        const std::string key = a->shortcut().isEmpty()
                                    ? FromQt(text.section('\t', 1))
                                    : FromQt(a->shortcut().toString(QKeySequence::PortableText));
        actions.push_back(FromQt(a->objectName()) + "|" + a->Caption() + "|" + key + "|" +
                          FromQt(a->toolTip()) + "|" + FromQt(a->statusTip()));
    }
    EXPECT_EQ(
        actions,
        (Texts{
            "LoginAction|&Login...|F9|Login|Provide login information",
            "ServerConnectionAction|Server &Connection...||Server Connection|Name the reporting servers to "
            "connect to",
            "LogoutAction|Logo&ut|Ctrl+F9|Logout|Logout and disconnect from the server",
            "ResetPasswordAction|Reset &Password||Reset Password|Form to reset password with the server",
            "StoreEncryptionKeyAction|&Save Encryption Key||Save Encryption Key|Read/Write encryption key in "
            "ini file",
            "OpenWindowAction|&Open Window...|F11|Open Window|Open new window from the configuration file",
            "OpenWorkspaceAction|Open &Workspace...|Ctrl+F11|Open Workspace|Open the workspace file",
            "SaveWindowAsAction|S&ave Window As...|Ctrl+F12|Save As|Save active window into configuration "
            "file",
            "SaveWindowAsTemplateAction|Save Window As &Template|Ctrl+Alt+T|Save As Template|Save an active "
            "window configuration as a template",
            "SaveWorkspaceAction|Sav&e Workspace|F12|Save Workspace|Save all currently open windows "
            "configurations in default workspace file",
            "SaveWorkspaceAsAction|Save Wor&kspace As...|Shift+F12|Save Workspace As|Save currently open "
            "workspace under different name",
            "SaveWorkspaceAsDefaultAction|Save Workspace As &Default|F6|Default Workspace|Save currently "
            "open "
            "workspace as an application default workspace",
            "ExitAction|E&xit||Exit|Exit application",
            "LogClientActivityAction|&Log Client Activity|Ctrl+Num+*|Log|Allow to log all client activities",
            // Without a two-part hint, tool tip and status text are the whole hint.
            "mAccountsAction|&Accounts||Display all data of business item: Accounts|Display all data of "
            "business item: Accounts",
            "mPositionsAction|&Positions||Display all data of business item: Positions|Display all data of "
            "business item: Positions",
            "HistoricalAccountAction|&Accounts||Display all data of business item: Historical "
            "Account|Display all data of business item: Historical Account",
            "HistoricalPositionAction|&Positions||Display all data of business item: Historical "
            "Position|Display all data of business item: Historical Position",
            "HistoricalSubmissionAction|&Submissions Outcome||Display all data of business item: Historical "
            "Submission Outcome|Display all data of business item: Historical Submission Outcome",
            "HistoricalCommandAction|&Commands History||Display all data of business item: Historical "
            "Commands|Display all data of business item: Historical Commands",
            // Without a hint the tool tip is the caption.
            "mpNoPositionsAction|No Position to report||No Position to report|",
            "CommandHistoryAction|CommandHistoryAction||Command History|Show the status of recently executed "
            "commands",
            "CommStatusAction|CommStatusAction||Communication Status|Show the log of the communication with "
            "the server",
            "SortAction|Sor&t Criteria...|Ctrl+Alt+S|Define sorting criteria: by columns and sorting types "
            "(ascending or descending)|Define sorting criteria: by columns and sorting types (ascending or "
            "descending)",
            "FilterAction|&Filter Selection...|Ctrl+Alt+F|Define data filter: by columns and values|Define "
            "data "
            "filter: by columns and values",
            "HideColumnsAction|&Hide Columns...|Ctrl+Alt+H|Hide Columns|Select specific columns to hide",
            "EditColumnPropertiesAction|Ed&it Column Properties...|Ctrl+Alt+C|Display the form to modify "
            "columns' properties|Display the form to modify columns' properties",
            "EditWindowTitleAction|Edit &Window Title...|Ctrl+Alt+W|Window Title|Edit currently open "
            "window's "
            "title",
            "SearchAction|&Search...|Ctrl+F|Search for a data in currently selected column|Search for a data "
            "in "
            "currently selected column",
            "SetQuickFilterAction|Set &Quick Filter|Ctrl+Q|Set Quick Filter|Modify filter definition with a "
            "value "
            "of currently selected cell",
            "RemoveColumnFilterAction|&Remove Column Filter|Ctrl+Alt+Q|Remove Column Filter|Remove all "
            "filter "
            "definition for currently selected column",
            "SetQuickSortAscAction|Set Quick Sort &Ascending|Shift+F7|Ascending Quick Sort|Modify sort "
            "criteria "
            "with currently selected column in ascending mode",
            "SetQuickSortDescAction|Set Quick Sort &Descending|Shift+F8|Descending Quick Sort|Modify sort "
            "criteria with currently selected column in descending mode",
            "RemoveColumnSortAction|&Remove Column Sort|Ctrl+Shift+F7|Remove Column Sort|Remove sort "
            "criteria "
            "definition for currently selected column",
            "HideOneColumnAction|Hide &One Column|Ctrl+H|Hide Column|Hide currently selected column",
            "ExportAction|Exp&ort to Clipboard|Ctrl+Ins|Copy to clipboard all data (all columns and rows) - "
            "fields "
            "are separated by tab character|Copy to clipboard all data (all columns and rows) - fields are "
            "separated by tab character",
            "PrintAction|&Print||Print|Print all data of currently selected window",
            "GridOptionsAction|Grid Optio&ns...|Ctrl+Alt+N|Grid Options|Modify options of currently open "
            "data "
            "window's grid",
            "DSTSupportAction|DST &Support...|Shift+0|Displays the results of DST tests|Displays the results "
            "of "
            "DST tests",
            "HelpAboutAction|&About...||About|Displays program information, version number, and copyright",
            "WindowCascadeAction|&Cascade||Cascade|Cascade",
            "WindowTileHorizontalAction|Tile &Horizontally||Tile Horizontally|Tile Horizontally",
            "WindowTileVerticalAction|Tile &Vertically||Tile Vertically|Tile Vertically",
            "WindowMinimizeAllAction|&Minimize All||Minimize All|Minimize All",
            "WindowArrangeAllAction|&Arrange All||Arrange All|Arrange All",
        }));
    // The keys of the grid tools are the grid windows': the main window only shows them, as keys
    // of no widget that a user types in (KeysReachTheirOwnersFromAGridWindow).
    EXPECT_EQ(form->SortAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+S")));
    EXPECT_EQ(form->SortAction->shortcutContext(), Qt::WidgetShortcut);
    EXPECT_EQ(FromQt(form->SortAction->text()), "Sor&t Criteria...");
    EXPECT_EQ(form->LogClientActivityAction->shortcut(),
              QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Asterisk)));
}

// The menus in order with their separators; the empty groups between separators are the places
// of the data-window and workspace actions. Log Client Activity and DST Support are in no menu.
TEST_F(MainFormActions, TheMenusAndTheToolBarAreInTheirOrder) {
    Start();
    Texts titles;
    for (const QAction* a : form->menuBar()->actions())
        titles.push_back(FromQt(a->text()) + "|" + FromQt(a->statusTip()));
    EXPECT_EQ(titles,
              (Texts{"&File|Application related commands", "&Business Item|Business item related commands",
                     "&Tools|", "&Window|Window related commands", "&Help|Help topics"}));
    EXPECT_EQ(MenuTexts(form->FileMenu),
              (Texts{"&Login...\tF9", "Server &Connection...", "Logo&ut\tCtrl+F9", "Reset &Password", "-",
                     "&Save Encryption Key", "-", "&Open Window...\tF11", "Open &Workspace...\tCtrl+F11", "-",
                     "S&ave Window As...\tCtrl+F12", "Save Window As &Template\tCtrl+Alt+T", "-",
                     "Sav&e Workspace\tF12", "Save Wor&kspace As...\tShift+F12",
                     "Save Workspace As &Default\tF6", "-", "E&xit"}));
    EXPECT_EQ(form->FileMenu->actions()[9], form->OpenWindowPlace);
    EXPECT_EQ(form->FileMenu->actions()[12], form->SaveWindowPlace);
    EXPECT_EQ(form->FileMenu->actions()[16], form->SaveWorkspacePlace);
    EXPECT_EQ(
        MenuTexts(form->BusinessItemMenu),
        (Texts{"&Accounts", "&Positions",
               "&Historical { &Accounts; &Positions; &Submissions Outcome; &Commands History; }", "-",
               "&New...\tIns", "&Copy...\tCtrl+C", "Edit &Row...\tCtrl+Alt+R", "&Delete...\tCtrl+Del", "-",
               "Delete All Displa&yed...", "-", "I&mport...\tCtrl+I", "-", "N&o Position to report..."}));
    EXPECT_EQ(form->BusinessItemMenu->actions()[3], form->BusinessItemPlace);
    EXPECT_EQ(
        MenuTexts(form->ToolsMenu),
        (Texts{"Sor&t { Sor&t Criteria...\tCtrl+Alt+S; -; Set Quick Sort &Ascending\tShift+F7; Set Quick "
               "Sort &Descending\tShift+F8; &Remove Column Sort\tCtrl+Shift+F7; }",
               "&Filter { &Filter Selection...\tCtrl+Alt+F; -; Set &Quick Filter\tCtrl+Q; &Remove Column "
               "Filter\tCtrl+Alt+Q; }",
               "&Hide { &Hide Columns...\tCtrl+Alt+H; -; Hide &One Column\tCtrl+H; }",
               "Ed&it Column Properties...\tCtrl+Alt+C", "Edit &Window Title...\tCtrl+Alt+W", "-",
               "Exp&ort to Clipboard\tCtrl+Ins", "-", "&Print", "&Search...\tCtrl+F", "-",
               "Grid Optio&ns...\tCtrl+Alt+N"}));
    EXPECT_EQ(FromQt(form->ToolsMenu->actions()[0]->statusTip()), "Sort criteria related commands");
    EXPECT_EQ(FromQt(form->ToolsMenu->actions()[1]->statusTip()), "Filter related commands");
    EXPECT_EQ(FromQt(form->ToolsMenu->actions()[2]->statusTip()), "Hiding column related commands");
    EXPECT_EQ(MenuTexts(form->WindowMenu),
              (Texts{"&Cascade", "Tile &Horizontally", "Tile &Vertically", "&Minimize All", "&Arrange All",
                     "-", "Communication &Status...\tF8", "Command H&istory\tF7"}));
    // The items of the tool bar's last buttons say what their buttons say.
    for (const QAction* item : {form->CommStatusItem, form->CommandHistoryItem}) {
        const QAction* action =
            item == form->CommStatusItem ? form->CommStatusAction : form->CommandHistoryAction;
        EXPECT_EQ(item->statusTip(), action->statusTip());
        EXPECT_EQ(item->shortcutContext(), Qt::WindowShortcut);  // the item takes the key
    }
    EXPECT_EQ(MenuTexts(form->HelpMenu),
              (Texts{"&Position import format", "A&ccount import format", "-", "&About..."}));
    EXPECT_EQ(FromQt(form->HelpMenu->actions()[0]->statusTip()),
              "Displays the information needed for a position import");
    EXPECT_EQ(FromQt(form->HelpMenu->actions()[1]->statusTip()),
              "Displays the information needed for an account import");

    Texts buttons;
    for (const QAction* a : form->ToolBar->actions())
        buttons.push_back(a->isSeparator() ? "-" : FromQt(a->objectName()));
    EXPECT_EQ(buttons, (Texts{"LoginAction",
                              "-",
                              "SetQuickSortAscAction",
                              "SetQuickSortDescAction",
                              "RemoveColumnSortAction",
                              "-",
                              "SetQuickFilterAction",
                              "RemoveColumnFilterAction",
                              "-",
                              "HideColumnsAction",
                              "HideOneColumnAction",
                              "-",
                              "PrintAction",
                              "SearchAction",
                              "-",
                              "WindowCascadeAction",
                              "WindowTileHorizontalAction",
                              "WindowTileVerticalAction",
                              "-",
                              "CommStatusAction",
                              "CommandHistoryAction"}));
    // A hint's long part reaches status panel 0 through the status tip.
    for (const QAction* a : form->ToolBar->actions())
        EXPECT_FALSE(a->isSeparator() ? false : a->icon().isNull());
    // Print shows a printer (the desktop's own where its theme has one), not a floppy disk.
    const QIcon print = form->PrintAction->icon();
    EXPECT_NE(print.pixmap(16).toImage(),
              form->style()->standardIcon(QStyle::SP_DriveFDIcon).pixmap(16).toImage());
    EXPECT_EQ(print.name(), QIcon::hasThemeIcon("document-print") ? "document-print" : "");
    // Search shows a magnifying glass, the desktop's where its theme has one, not an info sign.
    EXPECT_EQ(form->SearchAction->icon().name(), QIcon::hasThemeIcon("edit-find") ? "edit-find" : "");
}

// Every item of every menu of the menu bar, submenus and the list of data windows included, has a
// mnemonic, and none shares it with another item of its menu; nor do the menus of the bar.
TEST_F(MainFormActions, EveryMenuItemHasAMnemonicOfItsOwnWithinItsMenu) {
    Start();
    form->show();
    for (int i = 0; i < 3; ++i) OpenWindow().SetWindowTitle("P&L " + std::to_string(i));
    const auto problems = [](const QString& menu, const QList<QAction*>& items) {
        Texts found;
        std::map<QString, QString> taken;
        for (const QAction* item : items) {
            if (item->isSeparator() || !item->isVisible()) continue;
            const QKeySequence key = QKeySequence::mnemonic(item->text());
            const QString text = menu + " > " + item->text();
            if (key.isEmpty()) {
                found.push_back(FromQt(text) + ": no mnemonic");
                continue;
            }
            const QString letter = key.toString();
            if (taken.count(letter))
                found.push_back(FromQt(text) + ": " + FromQt(letter) + " of " + FromQt(taken[letter]));
            taken[letter] = item->text();
        }
        return found;
    };
    Texts found = problems(QStringLiteral("bar"), form->menuBar()->actions());
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        // As it shows: the data windows listed, the items updated.
        menu->popup(form->mapToGlobal(QPoint(10, 10)));
        const Texts more = problems(menu->title(), menu->actions());
        menu->close();
        found.insert(found.end(), more.begin(), more.end());
        for (QAction* item : menu->actions())
            if (item->menu()) walk(item->menu());
    };
    for (QAction* menu : form->menuBar()->actions()) walk(menu->menu());
    EXPECT_EQ(found, Texts{});
    // The data windows: the first nine by their numbers, a title's own '&' shown as itself.
    const QList<QAction*> windows = form->WindowMenu->actions();
    ASSERT_GE(windows.size(), 3);
    EXPECT_EQ(FromQt(windows.back()->text()).rfind("&3 P&&L 2", 0), 0u) << FromQt(windows.back()->text());
}

// The main window and a data window in it, as a screen reader finds them: the menu bar, the tool
// bar named for what it is, its buttons, the grid named by the window's title.
TEST_F(MainFormActions, TheMainWindowsControlsAreNamedByTheirPurpose) {
    Start();
    form->show();
    OpenWindow();
    EXPECT_EQ(NameProblems(form.get()), Texts{});
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(form->ToolBar);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(FromQt(bar->text(QAccessible::Name)), "Main tool bar");
}

// Every button of the tool bar shows its picture (drawn where the desktop's theme has none) at the
// bar's icon size, standing out from the button on a dark palette as on a light one, the palette
// changed while the window is up: enough of its pixels differ in lightness from the button by half
// the scale, they span most of the icon, and the button shows through a good part of the rest.
TEST_F(MainFormActions, EveryToolBarIconShowsOnADarkPaletteAsOnALightOne) {
    struct Restore {
        QString theme = QIcon::themeName();
        QPalette palette = QGuiApplication::palette();
        ~Restore() {
            QIcon::setThemeName(theme);
            QApplication::setPalette(palette);
        }
    } restore;
    QIcon::setThemeName(QStringLiteral("korvane-test-no-icons"));
    Start();
    form->show();
    const auto paletteOf = [](QColor window, QColor text) {
        QPalette palette(text, window);  // window text, and the window and button colours
        palette.setColor(QPalette::ButtonText, text);
        palette.setColor(QPalette::Button, window.lighter(110));
        return palette;
    };
    const int size = form->ToolBar->iconSize().width();
    ASSERT_GE(size, 16);
    for (const QPalette& palette : {paletteOf(QColor(0x2A, 0x2E, 0x32), QColor(0xEF, 0xF0, 0xF1)),
                                    paletteOf(QColor(0xEF, 0xF0, 0xF1), QColor(0x23, 0x26, 0x29))}) {
        QApplication::setPalette(palette);
        for (QAction* button : form->ToolBar->actions()) {
            if (button->isSeparator()) continue;
            SCOPED_TRACE(FromQt(button->objectName()) + " on " +
                         FromQt(palette.color(QPalette::Button).name()));
            const QImage image = button->icon().pixmap(size).toImage();
            ASSERT_EQ(image.width(), size);
            int standingOut = 0;
            int clear = 0;
            QRect drawn;
            const float face = palette.color(QPalette::Button).lightnessF();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor pixel = image.pixelColor(x, y);
                    if (pixel.alpha() > 128 && std::abs(pixel.lightnessF() - face) >= 0.5f) {
                        ++standingOut;
                        drawn |= QRect(x, y, 1, 1);
                    }
                    clear += pixel.alpha() == 0;
                }
            EXPECT_GE(standingOut, size * size / 10);
            EXPECT_GE(std::max(drawn.width(), drawn.height()), size * 3 / 4);
            EXPECT_GE(std::min(drawn.width(), drawn.height()), size / 2);
            EXPECT_GE(clear, size * size / 5);
        }
    }
}

// Without a connection: Login follows CanLogin, Reset Password also a pending change; the
// session actions, No Position to report and every grid tool wait for a ready session; the
// communication status follows its log; the window actions follow the open windows.
TEST_F(MainFormActions, EnablingRulesWithoutASession) {
    Start();
    const auto enabled = [&](Action* a) {
        form->Actions().UpdateActions();
        return a->Enabled();
    };
    EXPECT_TRUE(enabled(form->LoginAction));
    EXPECT_FALSE(enabled(form->LogoutAction));
    EXPECT_FALSE(enabled(form->ResetPasswordAction));
    EXPECT_TRUE(enabled(form->StoreEncryptionKeyAction));
    EXPECT_FALSE(enabled(form->mpNoPositionsAction));
    EXPECT_FALSE(form->mpNoPositionsAction->isVisible());
    EXPECT_FALSE(form->NoPositionsItem->isVisible());
    form->Session().PasswordChangeRequired = true;
    EXPECT_FALSE(enabled(form->LoginAction));
    EXPECT_TRUE(enabled(form->ResetPasswordAction));
    form->Session().PasswordChangeRequired = false;
    form->Session().LoggedIn = true;
    EXPECT_FALSE(enabled(form->LoginAction));
    form->Session().LoggedIn = false;

    form->Session().GetErrorDetails().clear();
    EXPECT_FALSE(enabled(form->CommStatusAction));
    form->Session().GetErrorDetails().emplace_back(3, "a line");
    EXPECT_TRUE(enabled(form->CommStatusAction));

    EXPECT_FALSE(enabled(form->WindowCascadeAction));
    for (Action* tool :
         {form->SortAction, form->EditWindowTitleAction, form->GridOptionsAction, form->PrintAction})
        EXPECT_FALSE(enabled(tool));
    OpenWindow();
    EXPECT_TRUE(enabled(form->WindowCascadeAction));
    // A data window open, the session not ready: still disabled.
    for (Action* tool :
         {form->SortAction, form->EditWindowTitleAction, form->GridOptionsAction, form->PrintAction})
        EXPECT_FALSE(enabled(tool));
    // Every data-window and workspace action waits for a ready session; the Business Item ones
    // but Commands History are hidden until then.
    for (Action* action :
         {form->OpenWindowAction, form->OpenWorkspaceAction, form->SaveWindowAsAction,
          form->SaveWindowAsTemplateAction, form->SaveWorkspaceAction, form->SaveWorkspaceAsAction,
          form->SaveWorkspaceAsDefaultAction, form->mAccountsAction, form->mPositionsAction,
          form->CommandHistoryAction, form->HistoricalAccountAction, form->HistoricalCommandAction})
        EXPECT_FALSE(enabled(action)) << FromQt(action->objectName());
    for (Action* action :
         {form->mAccountsAction, form->mPositionsAction, form->HistoricalAccountAction,
          form->HistoricalPositionAction, form->HistoricalSubmissionAction, form->HistoricalCommandAction})
        EXPECT_FALSE(action->isVisible()) << FromQt(action->objectName());
    EXPECT_TRUE(form->CommandHistoryAction->isVisible());
}

// The main window's own keys act wherever the focus is in it, a grid window included; the keys of
// the grid tools act on the focused grid window's own actions; Ctrl+F12 is free for the main
// window inside a grid window.
TEST_F(MainFormActions, KeysReachTheirOwnersFromAGridWindow) {
    Start();
    form->show();
    TKVNGrid& window = OpenWindow();
    QWidget* grid = window.Grid();
    ScriptedUi ui;

    ui.ExpectModal<TLoginForm>([](TLoginForm& f) { f.Control<QPushButton>("CancelButton")->click(); });
    Press(grid, Qt::Key_F9, Qt::NoModifier);
    EXPECT_EQ(ui.Pending(), 0u);

    std::string report;
    DSTSupportReport(report);
    // The zero key with Shift: as the digit and as the character a layout makes of it.
    ui.ExpectBox("Korvane", report, BoxIcon::None, BoxButtons::Ok, mrOk);
    Press(grid, Qt::Key_0, Qt::ShiftModifier, "0");
    ui.ExpectBox("Korvane", report, BoxIcon::None, BoxButtons::Ok, mrOk);
    Press(grid, Qt::Key_ParenRight, Qt::ShiftModifier, ")");
    EXPECT_EQ(ui.Pending(), 0u);
    Press(grid, Qt::Key_0, Qt::NoModifier, "0");  // no box

    int sorts = 0;
    window.SortAction->onExecute = [&](Action&) { ++sorts; };
    Press(grid, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(sorts, 1);

    // The main window's workspace keys, Ctrl+F12 among them, reach its actions.
    int saves = 0;
    for (Action* action :
         {form->SaveWindowAsAction, form->OpenWindowAction, form->SaveWorkspaceAsDefaultAction}) {
        action->onExecute = [&](Action&) { ++saves; };
        action->onUpdate = [](Action& a) { a.SetEnabled(true); };
    }
    Press(grid, Qt::Key_F12, Qt::ControlModifier);
    Press(grid, Qt::Key_F11, Qt::NoModifier);
    Press(grid, Qt::Key_F6, Qt::NoModifier);
    EXPECT_EQ(saves, 3);
}

// A screen reader hears each tool-bar button and menu item by its caption, without its key (said
// apart, as the item's key) or the action's internal name, and a data window's grid by the
// window's title, also once the user has retitled it.
TEST_F(MainFormActions, AScreenReaderHearsCaptionsAndTheGridsTitle) {
    Start();
    form->show();
    const auto said = [](QObject* object, QAccessible::Text text = QAccessible::Name) {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(object);
        return reader ? FromQt(reader->text(text)) : std::string("(none)");
    };
    Texts buttons;
    for (QAction* a : form->ToolBar->actions())
        if (!a->isSeparator()) buttons.push_back(said(form->ToolBar->widgetForAction(a)));
    EXPECT_EQ(buttons,
              (Texts{"Login", "Set Quick Sort Ascending", "Set Quick Sort Descending", "Remove Column Sort",
                     "Set Quick Filter", "Remove Column Filter", "Hide Columns", "Hide One Column", "Print",
                     "Search", "Cascade", "Tile Horizontally", "Tile Vertically", "Communication Status",
                     "Command History"}));
    // The last two buttons are described by what they show, not by their actions' names.
    EXPECT_EQ(said(form->ToolBar->widgetForAction(form->CommStatusAction), QAccessible::Description),
              "Show the log of the communication with the server");
    EXPECT_EQ(said(form->ToolBar->widgetForAction(form->CommandHistoryAction), QAccessible::Description),
              "Show the status of recently executed commands");
    // The button that shows the buttons the bar has no room for (a check box to a screen reader).
    EXPECT_EQ(said(form->ToolBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))),
              "More Tools");

    QAccessibleInterface* sort = QAccessible::queryAccessibleInterface(form->ToolsMenu->actions()[0]->menu());
    ASSERT_NE(sort, nullptr);
    Texts items;
    for (int i = 0; i < sort->childCount(); ++i)
        items.push_back(FromQt(sort->child(i)->text(QAccessible::Name)) + "|" +
                        FromQt(sort->child(i)->text(QAccessible::Accelerator)));
    EXPECT_EQ(items, (Texts{"Sort Criteria...|Ctrl+Alt+S", "|", "Set Quick Sort Ascending|Shift+F7",
                            "Set Quick Sort Descending|Shift+F8", "Remove Column Sort|Ctrl+Shift+F7"}));

    TKVNGrid& window = OpenWindow();
    EXPECT_EQ(said(window.Grid()), "Window1");
    ScriptedUi ui;
    ui.ExpectInput("Positions of the day");
    Press(window.Grid(), Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(said(window.Grid()), "Positions of the day");
}

// Ctrl + the keypad's '*' toggles the check; a missing logging directory gives its box and
// unchecks it again, every time; an existing one keeps the check.
TEST_F(MainFormActions, LogClientActivityChecksTheLoggingDirectory) {
    Start("EncryptionKey=0123456789abcdef\nLoggingDir=" + environment.File("logs") + "\n");
    form->show();
    ScriptedUi ui;
    const std::string missing = " is unable to find logging directory '" + environment.File("logs") +
                                "'\n\nPlease specify its valid path in application's inifile.";
    for (int i = 0; i < 2; ++i) {
        ui.ExpectBox("Logging Directory Missing", missing, BoxIcon::Error, BoxButtons::Ok, mrOk);
        Press(form->MdiArea(), Qt::Key_Asterisk, Qt::ControlModifier | Qt::KeypadModifier, "*");
        EXPECT_EQ(ui.Pending(), 0u);
        EXPECT_FALSE(form->LogClientActivityAction->Checked());
    }
    std::filesystem::create_directories(environment.File("logs"));
    form->LogClientActivityAction->trigger();
    EXPECT_TRUE(form->LogClientActivityAction->Checked());
    form->LogClientActivityAction->trigger();
    EXPECT_FALSE(form->LogClientActivityAction->Checked());
}

// Save Encryption Key: OK makes the key the window's and the session's and writes it to the
// settings file before the action returns, keeping the file's other lines; Cancel changes
// nothing.
TEST_F(MainFormActions, SaveEncryptionKeyWritesTheSettingsAndTheSession) {
    Start("");
    ScriptedUi ui;
    ui.ExpectModal<TEncryptionKeyForm>(
        [](TEncryptionKeyForm& f) { f.Control<QPushButton>("CancelButton")->click(); });
    form->StoreEncryptionKeyAction->trigger();
    EXPECT_EQ(form->EncryptionKey(), "");
    ui.ExpectModal<TEncryptionKeyForm>([](TEncryptionKeyForm& f) {
        Edit* edit = f.Control<Edit>("EncryptionKeyEdit");
        edit->setFocus();
        TypeText(edit, "ABCDEFGHIJKLMNOP");
        f.Control<QPushButton>("OkButton")->click();
    });
    const std::string settings = environment.ReadSettings();
    form->StoreEncryptionKeyAction->trigger();
    EXPECT_EQ(environment.ReadSettings(), settings + "EncryptionKey=ABCDEFGHIJKLMNOP\n");
    EXPECT_EQ(form->EncryptionKey(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(form->Session().EncryptionKey, "ABCDEFGHIJKLMNOP");
    form->show();
    EXPECT_TRUE(form->close());
    form.reset();
    EXPECT_EQ(BaseIniFile(environment.SettingsPath()).ReadString("Config", "EncryptionKey", ""),
              "ABCDEFGHIJKLMNOP");
}

// The settings file that the key is stored in is not left for every user of the machine to read (a
// file copied by hand from a shared one may let them): the store takes the other users' permissions
// away, keeping the owner's and the group's.
TEST_F(MainFormActions, SaveEncryptionKeyLeavesTheFileUnreadableByOtherUsers) {
    Start("");
    const struct {
        mode_t before;
        mode_t after;
        const char* key;
    } cases[] = {{0644, 0640, "ABCDEFGHIJKLMNOP"},
                 {0664, 0660, "BCDEFGHIJKLMNOPQ"},
                 {0606, 0600, "CDEFGHIJKLMNOPQR"},
                 {0640, 0640, "DEFGHIJKLMNOPQRS"},
                 {0600, 0600, "EFGHIJKLMNOPQRST"}};
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(RunUntil([&] { return QApplication::activeWindow() == form.get(); }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_EQ(::chmod(environment.SettingsPath().c_str(), c.before), 0);
        ScriptedUi ui;
        ui.ExpectModal<TEncryptionKeyForm>([&c](TEncryptionKeyForm& f) {
            PlatformKey(f.windowHandle(), Qt::Key_A, Qt::ControlModifier);
            PlatformType(f.windowHandle(), QString::fromLatin1(c.key));
            PlatformKey(f.windowHandle(), Qt::Key_Return);
        });
        ActionList::UpdateAll();
        QApplication::setActiveWindow(form.get());
        PlatformKey(form->windowHandle(), Qt::Key_F, Qt::AltModifier);
        ASSERT_TRUE(form->FileMenu->isVisible());
        PlatformKey(form->windowHandle(), Qt::Key_S, Qt::NoModifier, "s");
        EXPECT_EQ(ui.Pending(), 0u);
        EXPECT_EQ(BaseIniFile(environment.SettingsPath()).ReadString("Config", "EncryptionKey", ""), c.key);
        struct stat status {};
        ASSERT_EQ(::stat(environment.SettingsPath().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.after);
    }
}

// A key that cannot be written is shown with the file and the system's reason; the window and the
// session use it all the same, and the settings write-back at the program's end writes it once the
// file can be written again, taking the other users' permissions off the file as the store does.
TEST_F(MainFormActions, SaveEncryptionKeyThatCannotBeWrittenIsShownAndWrittenAtTheEnd) {
    Start("");
    ASSERT_EQ(::chmod(environment.SettingsPath().c_str(), 0644), 0);
    const std::string settings = environment.ReadSettings();
    const std::string folder = environment.File("bin");
    std::filesystem::rename(folder, folder + ".away");
    TestTempDir::Write(folder, "");  // the settings' directory a regular file stops root too
    ScriptedUi ui;
    ui.ExpectModal<TEncryptionKeyForm>([](TEncryptionKeyForm& f) {
        Edit* edit = f.Control<Edit>("EncryptionKeyEdit");
        edit->setFocus();
        TypeText(edit, "ABCDEFGHIJKLMNOP");
        f.Control<QPushButton>("OkButton")->click();
    });
    ui.ExpectBox("Error - Saving Encryption Key",
                 "Unable to store the encryption key in the file " + environment.SettingsPath() + ":\n" +
                     std::strerror(ENOTDIR) +
                     "\n\nThe key is used for this session; its write is tried again when the program ends.",
                 BoxIcon::Error, BoxButtons::Ok, mrOk);
    form->StoreEncryptionKeyAction->trigger();
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(form->EncryptionKey(), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(form->Session().EncryptionKey, "ABCDEFGHIJKLMNOP");

    std::filesystem::remove(folder);
    std::filesystem::rename(folder + ".away", folder);
    EXPECT_EQ(environment.ReadSettings(), settings);
    form->show();
    EXPECT_TRUE(form->close());
    form.reset();
    EXPECT_EQ(BaseIniFile(environment.SettingsPath()).ReadString("Config", "EncryptionKey", ""),
              "ABCDEFGHIJKLMNOP");
    struct stat status {};
    ASSERT_EQ(::stat(environment.SettingsPath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// Login without a key: the box, then the key dialog; cancelling it ends the login.
TEST_F(MainFormActions, LoginWithoutAKeyStopsWhenTheKeyDialogIsCancelled) {
    Start("");
    ScriptedUi ui;
    ui.ExpectBox("Missing Encryption Key", kMissingKey, BoxIcon::Error, BoxButtons::Ok, mrOk)
        .ExpectModal<TEncryptionKeyForm>(
            [](TEncryptionKeyForm& f) { f.Control<QPushButton>("CancelButton")->click(); });
    form->LoginAction->trigger();
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(form->Session().ProcessTimer, &form->ProcessTimer());
    EXPECT_FALSE(form->Session().LoggedIn);
    EXPECT_EQ(form->Session().UserName, "");
}

// The import formats list the records' field names one per line, without a final line feed.
TEST_F(MainFormActions, ImportFormatsListTheFieldNames) {
    Start();
    ScriptedUi ui;
    struct Case {
        const char* item;
        const char* caption;
        Texts lines;
    };
    const Case cases[] = {
        {"PositionImportFormat",
         "Position Import File Fields",
         {"ReportDate", "AccountNumber", "ExternalSymbol", "ClassSymbol", "ExpirationDate", "CallPutCode",
          "StrikePrice", "LongQuantity", "ShortQuantity"}},
        {"AccountImportFormat",
         "Account Import File Fields",
         {"AffiliatedCie", "AccountNumber", "AccountType", "AccountOwnerType", "OwnerId", "HedgeSpec", "Name",
          "Address", "City", "State", "ZipPostalCode", "Phone", "Fax", "Email", "CountryCode"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        std::string text;
        ui.ExpectModal<TGenericBOForm>([&](TGenericBOForm& f) {
            EXPECT_EQ(FromQt(f.windowTitle()), c.caption);
            text = f.Control<Memo>("SummaryMemo")->Text();
            EXPECT_EQ(f.Control<Memo>("SummaryMemo")->verticalScrollBar()->value(), 0);  // from the top
            f.Control<QPushButton>("ExitButton")->click();
        });
        form->HelpMenu->findChild<QAction*>(c.item)->trigger();
        EXPECT_EQ(ui.Pending(), 0u);
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.back(), '\n');
        EXPECT_EQ(TGenericBOForm::SplitText(text, false), c.lines);
    }
}

// About: the version block and the client line ApplicationTarget chooses.
TEST_F(MainFormActions, AboutShowsTheVersionBlockAndTheChosenClientLine) {
    struct Case {
        const char* setting;
        const char* line;
    };
    const Case cases[] = {
        {"ApplicationTarget=2\n", TAboutBox::kSecondClientLine},
        {"ApplicationTarget=0\n", TAboutBox::kFirstClientLine},
        {"ApplicationTarget=3\n", TAboutBox::kFirstClientLine},
        {"ApplicationTarget=4\n", TAboutBox::kFirstClientLine},
        {"ApplicationTarget=-1\n", TAboutBox::kFirstClientLine},
        {"ApplicationTarget=two\n", TAboutBox::kFirstClientLine},
        {"ApplicationTarget=\n", TAboutBox::kFirstClientLine},
        {"", TAboutBox::kFirstClientLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        Start(c.setting);
        ScriptedUi ui;
        ui.ExpectModal<TAboutBox>([&](TAboutBox& box) {
            EXPECT_EQ(FromQt(box.Control<QLabel>("ClientNameStaticText")->text()), c.line);
            VersionInfo version("korvane");
            EXPECT_EQ(FromQt(box.Control<QLabel>("ProductNameLabel")->text()), version.GetProductName());
            EXPECT_EQ(FromQt(box.Control<QLabel>("VersionLabel")->text()),
                      "Version " + version.GetFileVersion());
            box.Control<QPushButton>("OKButton")->click();
        });
        form->HelpAboutAction->trigger();
        EXPECT_EQ(ui.Pending(), 0u);
        form.reset();
    }
}

// The communication status window opens over the session's log; Clear and Exit empties it and
// the tool-bar button stays disabled until a new line is logged.
TEST_F(MainFormActions, CommStatusClearsTheLogAndTheButtonWaitsForANewLine) {
    Start();
    auto& log = form->Session().GetErrorDetails();
    log.clear();
    log.emplace_back(3, "first");
    log.emplace_back(3, "second");
    ScriptedUi ui;
    ui.ExpectModal<TCommStatusForm>([](TCommStatusForm& f) {
        const QAbstractItemModel* lines = f.Control<QListView>("StatusMemo")->model();
        ASSERT_EQ(lines->rowCount(), 2);
        EXPECT_EQ(lines->index(0, 0).data().toString(), QStringLiteral("first"));
        EXPECT_EQ(lines->index(1, 0).data().toString(), QStringLiteral("second"));
        f.Control<QPushButton>("CancelButton")->click();
    });
    form->CommStatusAction->trigger();
    EXPECT_EQ(log.size(), 2u);
    ui.ExpectModal<TCommStatusForm>(
        [](TCommStatusForm& f) { f.Control<QPushButton>("ClearExitButton")->click(); });
    form->CommStatusAction->trigger();
    EXPECT_TRUE(log.empty());
    form->Actions().UpdateActions();
    EXPECT_FALSE(form->CommStatusAction->Enabled());
    form->CommStatusAction->trigger();  // disabled: no dialog
    log.emplace_back(3, "third");
    form->Actions().UpdateActions();
    EXPECT_TRUE(form->CommStatusAction->Enabled());
}

// Exit closes through the close query and the close.
TEST_F(MainFormActions, ExitClosesTheWindow) {
    Start();
    form->show();
    form->ExitAction->trigger();
    EXPECT_TRUE(form->IsClosing());
    EXPECT_FALSE(form->isVisible());
}

// The window actions over the real MDI area; the Window menu lists the open windows.
TEST_F(MainFormActions, WindowActionsArrangeTheDataWindows) {
    Start();
    form->show();
    form->resize(800, 600);
    QApplication::processEvents();
    OpenWindow();
    OpenWindow();
    OpenWindow();
    const QList<QMdiSubWindow*> children = form->MdiArea()->subWindowList();
    const QRect area = form->MdiArea()->viewport()->rect();
    form->WindowTileHorizontalAction->trigger();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(children[i]->geometry().width(), area.width());
        EXPECT_EQ(children[i]->geometry().top(), i * (area.height() / 3));
    }
    form->WindowTileVerticalAction->trigger();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(children[i]->geometry().height(), area.height());
        EXPECT_EQ(children[i]->geometry().left(), i * (area.width() / 3));
    }
    // The cascade: a title bar's height between the windows from the top-left corner, each as
    // large as the area less the pile's stagger, the active window on top at the bottom-right.
    QMdiSubWindow* active = form->MdiArea()->currentSubWindow();
    form->WindowCascadeAction->trigger();
    QStyleOptionTitleBar titleBar;
    titleBar.initFrom(children[0]);
    titleBar.titleBarFlags = children[0]->windowFlags();
    const int step = children[0]->style()->pixelMetric(QStyle::PM_TitleBarHeight, &titleBar, children[0]);
    ASSERT_GT(step, 0);
    const QList<QMdiSubWindow*> stacked = form->MdiArea()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_EQ(stacked.size(), 3);
    const auto text = [](const QRect& r) {
        return std::to_string(r.left()) + "," + std::to_string(r.top()) + " " + std::to_string(r.width()) +
               "x" + std::to_string(r.height());
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(text(stacked[i]->geometry()),
                  text(QRect(i * step, i * step, area.width() - 2 * step, area.height() - 2 * step)));
    EXPECT_EQ(stacked.back(), active);
    EXPECT_EQ(form->MdiArea()->currentSubWindow(), active);
    form->WindowMinimizeAllAction->trigger();
    for (QMdiSubWindow* child : children) {
        EXPECT_TRUE(child->isMinimized());
        EXPECT_EQ(child->geometry().bottom(), area.bottom());
    }
    EXPECT_LT(children[0]->geometry().left(), children[1]->geometry().left());

    emit form->WindowMenu->aboutToShow();
    const Texts items = MenuTexts(form->WindowMenu);
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items[8], "-");
    EXPECT_EQ(items[9], "&1 " + FromQt(children[0]->windowTitle()));
    form->WindowMenu->actions()[10]->trigger();
    EXPECT_EQ(form->MdiArea()->currentSubWindow(), children[1]);
}

// After Minimize All, the keyboard user picks a window from the Window menu's list (Alt+W, its
// digit): it comes back and is the active window, the others staying minimized. The tiles and the
// cascade, picked the same way, restore every minimized window and arrange them all.
TEST_F(MainFormActions, TheWindowMenuBringsMinimizedWindowsBack) {
    Start();
    form->show();
    form->resize(800, 600);
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    TKVNGrid& first = OpenWindow();
    OpenWindow();
    OpenWindow();
    const QList<QMdiSubWindow*> children = form->MdiArea()->subWindowList();
    ASSERT_EQ(children.size(), 3);
    const QRect area = form->MdiArea()->viewport()->rect();
    first.Grid()->setFocus();
    const auto minimized = [&] {
        std::string states;
        for (QMdiSubWindow* child : children) states += child->isMinimized() ? 'm' : '-';
        return states;
    };

    WindowMenuItem(Qt::Key_M, "m");  // "&Minimize All"
    ASSERT_EQ(minimized(), "mmm");
    WindowMenuItem(Qt::Key_2, "2");  // "&2 Window2"
    EXPECT_EQ(minimized(), "m-m");
    EXPECT_EQ(form->MdiArea()->activeSubWindow(), children[1]);
    EXPECT_EQ(QApplication::focusWidget(), children[1]->widget()->focusWidget());
    WindowMenuItem(Qt::Key_3, "3");
    EXPECT_EQ(minimized(), "m--");
    EXPECT_EQ(form->MdiArea()->activeSubWindow(), children[2]);

    QStyleOptionTitleBar titleBar;
    titleBar.initFrom(children[0]);
    titleBar.titleBarFlags = children[0]->windowFlags();
    const int step = children[0]->style()->pixelMetric(QStyle::PM_TitleBarHeight, &titleBar, children[0]);
    const struct {
        const char* name;
        Qt::Key key;
        QString text;
        std::function<QRect(int)> place;  // of the window opened i-th
    } arrangements[] = {
        {"Tile Horizontally", Qt::Key_H, "h",
         [&](int i) { return QRect(0, i * (area.height() / 3), area.width(), area.height() / 3); }},
        {"Tile Vertically", Qt::Key_V, "v",
         [&](int i) { return QRect(i * (area.width() / 3), 0, area.width() / 3, area.height()); }},
        {"Cascade", Qt::Key_C, "c", {}},
    };
    for (const auto& arrangement : arrangements) {
        SCOPED_TRACE(arrangement.name);
        WindowMenuItem(Qt::Key_M, "m");
        ASSERT_EQ(minimized(), "mmm");
        WindowMenuItem(arrangement.key, arrangement.text);
        EXPECT_EQ(minimized(), "---");
        if (arrangement.place) {
            for (int i = 0; i < 3; ++i) EXPECT_EQ(children[i]->geometry(), arrangement.place(i)) << i;
        } else {
            // The pile from the top-left corner, a title bar's height between the windows.
            const QList<QMdiSubWindow*> stacked = form->MdiArea()->subWindowList(QMdiArea::StackingOrder);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(stacked[i]->geometry(),
                          QRect(i * step, i * step, area.width() - 2 * step, area.height() - 2 * step))
                    << i;
        }
    }
}

// The keys of the active data window act while the keyboard is on its frame, as it is once the
// Window menu has minimized every window, and still once Cascade or Tile has brought them back:
// the key of a grid tool of the main window (Sort) and keys of the window alone (Search, Copy Row)
// reach the active window's action, and no other window's.
TEST_F(MainFormActions, TheActiveWindowsKeysActWhileItsFrameHasTheKeyboard) {
    Start();
    form->show();
    form->resize(800, 600);
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    TKVNGrid* windows[] = {&OpenWindow(), &OpenWindow()};
    windows[1]->Grid()->setFocus();
    const auto windowMenu = [&](Qt::Key key, const QString& text) {
        WindowMenuItem(key, text);
        QApplication::setActiveWindow(form.get());
    };
    const struct {
        Action* TBaseGridForm::*action;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {
        {&TBaseGridForm::SortAction, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier},
        {&TBaseGridForm::SearchAction, Qt::Key_F, Qt::ControlModifier},
        {&TBaseGridForm::CopyRowAction, Qt::Key_R, Qt::ControlModifier},
    };
    const auto runs = [&](const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(form->MdiArea()->activeSubWindow(), windows[1]->SubWindow());
        for (const auto& key : keys) {
            int counts[2] = {0, 0};
            for (int i = 0; i < 2; ++i)
                (windows[i]->*key.action)->onExecute = [&counts, i](Action&) { ++counts[i]; };
            PlatformKey(form->windowHandle(), key.key, key.modifiers);
            EXPECT_EQ(counts[0], 0) << FromQt((windows[0]->*key.action)->objectName());
            EXPECT_EQ(counts[1], 1) << FromQt((windows[1]->*key.action)->objectName());
        }
    };
    windowMenu(Qt::Key_M, "m");  // "&Minimize All"
    ASSERT_TRUE(windows[1]->SubWindow()->isMinimized());
    runs("minimized");
    windowMenu(Qt::Key_C, "c");  // "&Cascade"
    ASSERT_FALSE(windows[1]->SubWindow()->isMinimized());
    runs("cascaded");
}

// Ctrl+F6 goes to the next data window and Ctrl+Shift+F6 to the previous one, as on every MDI
// frame: repeated, each visits every window once and comes back to the first. Ctrl+Tab and
// Ctrl+Shift+Tab, let go each time, go back to the window used before. The keyboard is in the
// grid of the window reached.
TEST_F(MainFormActions, CtrlF6AndCtrlTabGoFromDataWindowToDataWindow) {
    Start();
    form->show();
    QApplication::setActiveWindow(form.get());
    TKVNGrid* grids[] = {&OpenWindow(), &OpenWindow(), &OpenWindow()};
    const auto active = [&] {
        for (int i = 0; i < 3; ++i) {
            if (form->MdiArea()->activeSubWindow() == grids[i]->SubWindow()) return i;
        }
        return -1;
    };
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* visits;  // the windows reached by three keys from the first
    } keys[] = {
        {"Ctrl+F6", Qt::Key_F6, Qt::ControlModifier, "120"},
        {"Ctrl+Shift+F6", Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, "210"},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, "101"},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "101"},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        grids[0]->Grid()->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(active(), 0);
        std::string visited;
        for (int i = 0; i < 3; ++i) {
            // Typed as a user types it: Ctrl (and Shift) held down, the key, then let go.
            QWindow* window = form->windowHandle();
            qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
            if (key.modifiers & Qt::ShiftModifier)
                qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Shift, key.modifiers);
            PlatformKey(window, key.key, key.modifiers);
            if (key.modifiers & Qt::ShiftModifier)
                qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier);
            qt_handleKeyEvent(window, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
            QApplication::processEvents();
            const int now = active();
            visited += char('0' + now);
            if (now >= 0) {
                EXPECT_EQ(QApplication::focusWidget(), grids[now]->Grid()) << i;
            }
        }
        EXPECT_EQ(visited, key.visits);
    }
}

// Ctrl+F4 closes the active data window through its close query, wherever the focus is in the
// main window: a window whose find dialog is open refuses and stays, its find dialog up.
TEST_F(MainFormActions, CtrlF4ClosesTheActiveDataWindow) {
    Start();
    form->show();
    TKVNGrid& first = OpenWindow();
    TKVNGrid& second = OpenWindow();
    const QPointer<QMdiSubWindow> firstFrame(first.SubWindow());
    const QPointer<QMdiSubWindow> secondFrame(second.SubWindow());
    const auto deleted = [] { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };

    Press(second.Grid(), Qt::Key_F4, Qt::ControlModifier);
    deleted();
    EXPECT_TRUE(secondFrame.isNull());
    ASSERT_FALSE(firstFrame.isNull());
    EXPECT_EQ(form->MdiArea()->currentSubWindow(), firstFrame.data());

    first.SearchAction->trigger();
    FindDialog* find = first.GetFindDialog();
    ASSERT_TRUE(find && find->isVisible());
    // The user reads the dialog, then goes back to the main window: the keys are the window's
    // again (typed at once after Ctrl+F, they would go to the dialog).
    QApplication::setActiveWindow(find);
    QApplication::setActiveWindow(form.get());
    int queries = 0;
    first.onCloseQuery = [&, query = first.onCloseQuery] {
        ++queries;
        return query();
    };
    Press(first.Grid(), Qt::Key_F4, Qt::ControlModifier);
    deleted();
    EXPECT_EQ(queries, 1);
    ASSERT_FALSE(firstFrame.isNull());
    EXPECT_TRUE(firstFrame->isVisible());
    EXPECT_TRUE(find->isVisible());

    // Closed, the find dialog lets the window go, the focus on the main window's MDI area.
    find->CloseDialog();
    Press(form->MdiArea(), Qt::Key_F4, Qt::ControlModifier);
    deleted();
    EXPECT_TRUE(firstFrame.isNull());
    Press(form->MdiArea(), Qt::Key_F4, Qt::ControlModifier);  // no window left: nothing happens
    EXPECT_TRUE(form->isVisible());
}
