// The grid window base: construction, actions and popup menu, messages, refresh, selection
// restore and the new-row alert.
#include <QAccessible>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QTest>
#include <algorithm>
#include <functional>
#include <set>

#include "GridWindowFixture.h"
#include "core/BaseIniFile.h"
#include "guisupport/ActiveWindow.h"
#include "guisupport/Keyboard.h"
#include "guisupport/ScriptedUi.h"
#include "guisupport/WindowSystem.h"
#include "toolkit/Action.h"
#include "toolkit/Form.h"
#include "toolkit/MessageRouter.h"
#include "toolkit/QtPaint.h"
#include "toolkit/QtText.h"

namespace {

using Calls = std::vector<std::string>;

// Runs the actions' update pass first, so the enabled flags reflect the view, filter and sort
// criteria as they are at the call. The result holds object names in a set, so comparisons do not
// depend on the order of the actions.
std::set<std::string> EnabledActions(TBaseGridForm& window) {
    window.Actions().UpdateActions();
    std::set<std::string> enabled;
    for (Action* action : window.Actions().Actions())
        if (action->Enabled()) enabled.insert(action->objectName().toStdString());
    return enabled;
}

// Builds a filter that finds its column by name alone, since Column stays -1. Condition 3 keeps
// values from Value upwards: on Id with "3", lots 3 to 5 of five pass.
ColumnFilter LotFilter(const char* column, int condition, const char* value) {
    ColumnFilter filter;
    filter.ColumnName = column;
    filter.Column = -1;
    filter.Condition = condition;
    filter.Value = value;
    return filter;
}

// Builds the window by hand because Open hands over a view in every case, even one for zero lots.
TEST_F(GridWindowTest, AWindowWithoutAViewShowsATwoByTwoGridWithOnlyItsViewlessToolsEnabled) {
    window = new TestGridWindow(&area, nullptr, Config(), &titles, nullptr);
    window->Show();
    EXPECT_EQ(Grid().RowCount(), 2);
    EXPECT_EQ(Grid().ColCount(), 2);
    // The grid counts its title row and row-number column, the model only the data cells, so a two
    // by two grid is a model of one cell. The same offset of one applies wherever a test goes
    // through the model or the headers.
    EXPECT_EQ(Grid().model()->rowCount(), 1);
    EXPECT_EQ(Grid().model()->columnCount(), 1);
    EXPECT_EQ(window->Caption(), "Lots - No data found");
    EXPECT_EQ(window->GetCellText(1, 0), "");
    EXPECT_EQ(window->GetCellText(0, 1), "");

    // Without a view the update pass leaves ModifyColumnsAction as it was, so both earlier states
    // are tried and each must survive the pass.
    for (bool prior : {true, false}) {
        window->ModifyColumnsAction->SetEnabled(prior);
        const std::set<std::string> expected = {"EditWindowTitleAction", "GridOptionsAction",
                                                "ScheduleCSVExportAction", "SearchColumnAction"};
        std::set<std::string> enabled = EnabledActions(*window);
        // The erase both tells whether the action was enabled and takes it out of the set, which
        // lets the next line compare against the same four names in both rounds.
        EXPECT_EQ(enabled.erase("ModifyColumnsAction") == 1, prior);
        EXPECT_EQ(enabled, expected);
    }
    EXPECT_EQ(window->Actions().Actions().size(), 30u);
}

TEST_F(GridWindowTest, AWindowWithDataEnablesItsDataToolsButNotThoseThatWaitForARegistryOrAnImporter) {
    Open(3);
    std::set<std::string> enabled = EnabledActions(*window);
    for (const char* off :
         {"ImportAction", "ModifyColumnsAction", "DynamicFilterAction", "RemoveDynamicFilterAction",
          "RemoveColumnFilterAction", "RemoveColumnSortAction", "NegateColumnFilterAction"}) {
        SCOPED_TRACE(off);
        EXPECT_EQ(enabled.count(off), 0u);
    }
    // The window has 30 actions in all, and the seven named above are off, which leaves 23.
    EXPECT_EQ(enabled.size(), 23u);

    // The filter and the criterion are put in place without a refresh: the update pass reads them
    // directly, so the three column tools come on at the next UpdateActions.
    view->GetFilter().push_back(LotFilter("Id", 3, "1"));
    window->SortCriteria = {SortSelectionData("Id", true)};
    enabled = EnabledActions(*window);
    EXPECT_EQ(enabled.count("RemoveColumnFilterAction"), 1u);
    EXPECT_EQ(enabled.count("NegateColumnFilterAction"), 1u);
    EXPECT_EQ(enabled.count("RemoveColumnSortAction"), 1u);
}

TEST_F(GridWindowTest, ConstructionFitsTheGridToTheViewThenLoadsTheDisplayOptions) {
    // The settings have to be on disk before Open, because the window reads them while it is being
    // constructed.
    TestTempDir::Write(dir.File("Korvane.ini"), "[Lots1]\nRowHeight=30\nFontHeight=-15\nCellLeftOffset=5\n");
    Open(3);
    // Three lots and the title row make four rows; three fields and the row-number column make
    // four columns.
    EXPECT_EQ(Grid().RowCount(), 4);
    EXPECT_EQ(Grid().ColCount(), 4);
    EXPECT_EQ(Grid().DefaultRowHeight(), 30);
    EXPECT_EQ(Grid().verticalHeader()->defaultSectionSize(), 30);
    EXPECT_EQ(Grid().GridFont().height, -15);
    EXPECT_EQ(window->GridOptions().GetCellLeftOffset(), 5);
    // The row-number column was measured before the options came in, in the grid's own font.
    FontSpec designed;
    designed.height = -12;
    EXPECT_EQ(Grid().ColWidth(0), QFontMetrics(ToQFont(designed)).horizontalAdvance("999999999999"));
    EXPECT_EQ(window->Caption(), "Lots");
    EXPECT_EQ(Grid().Col(), 1);
    EXPECT_EQ(Grid().Row(), 1);
    EXPECT_EQ(window->ReportAuthor(), "Unknown");
    EXPECT_EQ(window->ExportDirectory(), dir.Path());
    EXPECT_EQ(window->InvalidFileNameChars(), (std::set<char>{'\\', '/', ':', '*', '?', '"', '<', '>', '|'}));
    EXPECT_EQ(window->AlertState, 0);
    // Row 1 is current at this point, yet its key has not been remembered: opening the window
    // leaves the remembered key null.
    EXPECT_TRUE(window->RememberedRowKey.IsNull());
    EXPECT_FALSE(window->SortActive);
}

TEST_F(GridWindowTest, TheTemplateSectionIsReadOnlyWhenConfiguredAndPresent) {
    struct Case {
        bool useTemplate;
        const char* file;
        const char* section;
        int rowHeight;
    };
    // Covers a template that is wanted and present, one that is wanted but missing, where the
    // window's own section is used instead, and one that is present but not wanted.
    const Case cases[] = {
        {true, "[Lots1]\nRowHeight=30\n[LotTemplate]\nRowHeight=40\n", "LotTemplate", 40},
        {true, "[Lots1]\nRowHeight=30\n", "Lots1", 30},
        {false, "[Lots1]\nRowHeight=30\n[LotTemplate]\nRowHeight=40\n", "Lots1", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TestTempDir::Write(dir.File("Korvane.ini"), c.file);
        BaseGridConfig config = Config();
        config.UseTemplate = c.useTemplate;
        // The section is settled when the window is built, so each case needs a new window after
        // its file is written.
        Open(1, config);
        EXPECT_EQ(window->GetConfigSection(), c.section);
        EXPECT_EQ(Grid().DefaultRowHeight(), c.rowHeight);
        // Open overwrites the window pointer and the fixture's destructor deletes only the last
        // window, so each round removes its own. The QPointer then becomes null, and the
        // destructor finds nothing left to delete.
        delete window->SubWindow();
    }
}

TEST_F(GridWindowTest, DumpDataAnswersShiftAltDownWithinTheWindow) {
    Open(2);
    int dumps = 0;
    // Putting a counter in place of the handler keeps the test to the key's route: one press must
    // execute the action exactly once.
    window->DumpDataAction->onExecute = [&](Action&) { ++dumps; };
    window->Actions().UpdateActions();
    QApplication::setActiveWindow(&area);
    // Qt matches shortcuts only in the active window, so the test stops here if activation fails
    // instead of reporting a missing key press.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    Grid().setFocus();
    QTest::keyClick(&Grid(), Qt::Key_Down, Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(dumps, 1);
    EXPECT_EQ(window->DumpDataAction->shortcut(), QKeySequence("Shift+Alt+Down"));
}

TEST_F(GridWindowTest, ThePopupMenuHasItsSubmenusToolsAndDefaultItem) {
    Open(2);
    QMenu* popup = window->PopupMenu();
    // As the menu shows them: the caption, and the key of an item of its own beside it.
    const auto texts = [](QMenu* menu) {
        std::vector<std::string> items;
        for (QAction* a : menu->actions()) {
            // Separates the window's tools, which are of type Action, from items made only for the
            // menu. A tool is listed by its caption even if it has a key, while a plain item with
            // a key reads like "Dynamic Filter...\tCtrl+F12".
            const bool ownKey = !dynamic_cast<Action*>(a) && !a->shortcut().isEmpty();
            items.push_back(a->isSeparator() ? "-"
                                             : FromQt(a->text()) +
                                                   (ownKey ? "\t" + FromQt(a->shortcut().toString()) : ""));
        }
        return items;
    };
    EXPECT_EQ(texts(popup), (std::vector<std::string>{
                                "Sor&t", "&Filter", "&Hide", "Ed&it Column Properties...",
                                "Edit &Window Title...", "Grid Optio&ns...", "-", "Edit &Row...", "-",
                                "E&xport to Clipboard", "Export to CSV File", "Copy Row", "C&opy Cell",
                                "Copy Column Values", "-", "&Search...", "Search Column...", "&Print..."}));
    // Compares pointers: the menu carries the window's own action, not a copy with the same
    // caption, so its enabled state and handler are shared.
    EXPECT_EQ(popup->defaultAction(), window->EditRowAction);
    QMenu* sort = popup->actions()[0]->menu();
    QMenu* filter = popup->actions()[1]->menu();
    QMenu* hide = popup->actions()[2]->menu();
    EXPECT_EQ(FromQt(popup->actions()[0]->statusTip()), "Sort criteria related commands");
    EXPECT_EQ(texts(sort), (std::vector<std::string>{"Sor&t Criteria...", "-", "Set Quick Sort &Ascending",
                                                     "Set Quick Sort &Descending", "&Remove Column Sort"}));
    EXPECT_EQ(
        texts(filter),
        (std::vector<std::string>{
            "&Filter Selection...", "-", "Set &Quick Filter", "Set &Lower or Equal Quick Filter\tCtrl+Down",
            "Set &Greater or Equal Quick Filter\tCtrl+Up", "Negate Column Filter\tCtrl+Left",
            "&Remove Column Filter", "-", "Dynamic Filter...\tCtrl+F12"}));
    EXPECT_EQ(texts(hide), (std::vector<std::string>{"&Hide Columns...", "-", "Hide &One Column"}));
    // Ctrl+F12 is shown only: the main window's Save Window As owns the key. The popup's items
    // take no key (the keys of the others are actions of the window's own).
    for (const QAction* a : window->findChildren<QAction*>()) {
        if (a->shortcut() == QKeySequence(QStringLiteral("Ctrl+F12"))) {
            EXPECT_EQ(a->associatedObjects(), QObjectList{filter}) << FromQt(a->objectName());
        }
    }
    // Hints: short part as tooltip, long part in the status bar; the export item has its own.
    EXPECT_EQ(FromQt(window->HideColumnsAction->toolTip()), "Hide Columns");
    EXPECT_EQ(FromQt(window->HideColumnsAction->statusTip()), "Select specific columns to hide");
    EXPECT_EQ(FromQt(window->SortAction->statusTip()),
              "Define sorting criteria: by columns and sorting types (ascending or descending)");
    // Separators count as actions too, so index 9 is "E&xport to Clipboard": six items, a
    // separator, Edit Row and another separator come before it.
    EXPECT_EQ(FromQt(popup->actions()[9]->statusTip()),
              "Copy all data (all columns and rows) to clipboard - fields are separated by tab character");
    EXPECT_EQ(FromQt(window->ExportAction->statusTip()),
              "Copy to clipboard all data (all columns and rows) - fields are separated by tab character");
}

// From the keyboard, Shift+F10 and the Menu key open the grid's popup menu at the current cell,
// its first item chosen; a screen reader finds the open menu under the application with its items,
// and it takes the keys. A current cell scrolled out of sight keeps the menu on the cells.
TEST_F(GridWindowTest, ShiftF10AndTheMenuKeyOpenThePopupMenuAtTheCurrentCell) {
    // Sixty rows are more than the 700-pixel area can show, which the last part of the test needs
    // in order to scroll the current cell out of sight.
    Open(60);
    Activate(&area);
    Grid().setFocus();
    Grid().SelectCell(2, 3);
    QWindow* platform = area.windowHandle();
    QMenu* popup = window->PopupMenu();
    // Taken in screen coordinates before the menu opens, because the menu's position is a screen
    // position and has to equal the centre of this cell.
    const QPoint cell = Grid().viewport()->mapToGlobal(Grid().visualRect(Grid().currentIndex()).center());
    // Returns where the menu opened. If it did not open, the result is (-1, -1), a point that the
    // position checks below do not accept.
    const auto open = [&](const std::function<void()>& press) {
        press();
        EXPECT_EQ(QApplication::activePopupWidget(), popup);
        return popup->isVisible() ? popup->pos() : QPoint(-1, -1);
    };
    const auto close = [&] {
        // The open popup has a window of its own that holds the keyboard, so Escape is sent there
        // and not to the area.
        PlatformKey(popup->windowHandle(), Qt::Key_Escape);
        EXPECT_FALSE(popup->isVisible());
        // The desktop leaves the keyboard with the window under a closed popup (the offscreen
        // platform hands it the popup's activation late).
        QApplication::processEvents();
        Activate(&area);
        EXPECT_EQ(QApplication::focusWidget(), &Grid());
    };
    for (const bool shiftF10 : {true, false}) {
        SCOPED_TRACE(shiftF10 ? "Shift+F10" : "Menu key");
        const QPoint at = open([&] {
            if (shiftF10)
                PlatformKey(platform, Qt::Key_F10, Qt::ShiftModifier);
            else
                PlatformMenuKey(platform);
        });
        EXPECT_EQ(at, cell);
        ASSERT_NE(popup->activeAction(), nullptr);
        EXPECT_EQ(popup->activeAction(), popup->actions()[0]);
        close();
    }

    // In the tree: the application's child while it is open, with the grid's commands.
    PlatformKey(platform, Qt::Key_F10, Qt::ShiftModifier);
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(qApp);
    QAccessibleInterface* menu = nullptr;
    // The application's accessible children include its other top-level windows as well, so the
    // menu is looked up by its object and not by a fixed index.
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->object() == popup) menu = root->child(i);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->role(), QAccessible::PopupMenu);
    std::vector<std::string> items;
    for (int i = 0; i < menu->childCount(); ++i)
        items.push_back(menu->child(i)->text(QAccessible::Name).toStdString());
    // Guards the next check, which takes the first five items by iterator and would run past the
    // end of a shorter list.
    ASSERT_GE(items.size(), 5u);
    // Accessible names come without the mnemonic marks: the caption "Sor&t" is read as "Sort".
    EXPECT_EQ(std::vector<std::string>(items.begin(), items.begin() + 5),
              (std::vector<std::string>{"Sort", "Filter", "Hide", "Edit Column Properties...",
                                        "Edit Window Title..."}));
    // The keys are the menu's: Edit Window Title by its mnemonic asks for the title.
    ScriptedUi ui;
    // The answer has to be queued before the key is sent, since the input box opens during the key
    // press. Pending dropping to 0 then proves that the box was really asked for.
    ui.ExpectInput("Lots of the day");
    PlatformKey(popup->windowHandle(), Qt::Key_W, Qt::NoModifier, "w");
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_FALSE(popup->isVisible());

    // A current cell out of sight: the menu opens on the cells.
    Grid().SelectCell(2, 60);
    // Scrolling moves the view but not the current cell, so row 60 stays current while it lies
    // below the visible rows.
    Grid().scrollToTop();
    const QRect cells(Grid().viewport()->mapToGlobal(QPoint()), Grid().viewport()->size());
    // Only requires a point inside the viewport, as the hidden cell's own centre is no usable
    // position.
    EXPECT_TRUE(cells.contains(open([&] { PlatformKey(platform, Qt::Key_F10, Qt::ShiftModifier); })));
    close();
}

TEST_F(GridWindowTest, WorkspaceChangesGoToTheMainWindow) {
    Form main;
    std::vector<uint32_t> received;
    main.onMessage = [&](uint32_t message, int32_t wParam, int32_t lParam) {
        // Records a message only if both parameters are zero, so the comparison below checks the
        // parameters along with the message number.
        if (wParam == 0 && lParam == 0) received.push_back(message);
        return 0;
    };
    MessageRouter::SetMainWindow(main.Handle());
    Open(2);
    window->NotifyWorkspaceChanged();
    EXPECT_EQ(received, (std::vector<uint32_t>{0x8003}));
    // The router keeps the handle beyond this test, while the form is a local that is about to be
    // destroyed, so the handle must be cleared here.
    MessageRouter::SetMainWindow(0);
}

TEST_F(GridWindowTest, AWindowClosesWhenItAgreesAndThenFreesItself) {
    struct Refusing : TestGridWindow {
        using TestGridWindow::TestGridWindow;
        // The close request on the subwindow ends up asking this hook. With false the close is
        // refused and the window stays open and usable.
        bool CanCloseWindow() override { return allow; }
        bool allow = false;
    };
    auto* refusing = new Refusing(&area, nullptr, Config(), &titles, new LotView);
    window = refusing;
    refusing->Show();
    EXPECT_FALSE(refusing->SubWindow()->close());
    EXPECT_FALSE(refusing->IsChildClosed());
    refusing->allow = true;
    EXPECT_TRUE(refusing->SubWindow()->close());
    EXPECT_TRUE(refusing->IsChildClosed());
    // Closing only schedules the deletion, which is why IsChildClosed can still be read above. No
    // event loop runs here to carry it out, so the pending deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// A nonzero wParam announces that a change is under way and touches nothing but the cursor. The
// message with 0 does the reload and puts the arrow back.
TEST_F(GridWindowTest, DataChangedWithAWParamOnlySetsTheBusyCursor) {
    Open(3);
    window->calls.clear();
    MessageRouter::SendMessage(window->Handle(), 0x8001, 1, 0);
    EXPECT_EQ(Grid().cursor().shape(), Qt::BusyCursor);
    EXPECT_TRUE(window->calls.empty());
    MessageRouter::SendMessage(window->Handle(), 0x8001, 0, 0);
    EXPECT_EQ(Grid().cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(window->calls.empty());
}

// With amounts descending, five lots show as 5, 4, 3, 2, 1, so lot 4 is in row 2. After the reload
// the amounts are 100 for lot 4, 35 for lot 6, then 30, 20 and 10, which gives 4, 6, 3, 2, 1 and
// moves the selection to row 1.
TEST_F(GridWindowTest, DataChangedReloadsRefitsResortsAndReselectsTheRememberedRow) {
    Open(5);
    window->SortCriteria = {SortSelectionData("Amount", false)};
    view->SetSortCriteria(window->SortCriteria);
    window->SortActive = true;
    // Mode 0 finds the row again by its remembered key; mode 1 keeps the row number whatever lot
    // it then shows.
    window->GridOptions().SetGridSelection(0);
    window->RefreshGrid();
    Grid().SetRow(2);  // lot 4
    ASSERT_EQ(IdAt(2), 4);
    window->calls.clear();
    // Runs inside ReloadData, so the view changes in the middle of the message handling, before
    // the grid is refitted and sorted again.
    window->reload = [&] {
        Put(*view, 6, 35);   // between lots 4 and 3
        Put(*view, 4, 100);  // to the top
        view->RemoveRow(BaseKey(0, 5));
    };
    MessageRouter::SendMessage(window->Handle(), 0x8001, 0, 0);
    EXPECT_EQ(window->calls,
              (Calls{"ReloadData", "CollectAlertKeys", "BeforeSort", "RowSelected 1", "RowSelected 1"}));
    EXPECT_EQ(Grid().RowCount(), 6);
    std::vector<int> ids;
    for (int row = 1; row < Grid().RowCount(); ++row) ids.push_back(IdAt(row));
    EXPECT_EQ(ids, (std::vector<int>{4, 6, 3, 2, 1}));
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(window->RememberedRowKey, BaseKey(0, 4));
}

TEST_F(GridWindowTest, ReloadGridEmptiesTheViewAfterReloadingAndRefits) {
    Open(4);
    window->calls.clear();
    MessageRouter::SendMessage(window->Handle(), 0x8012, 0, 0);
    EXPECT_EQ(window->calls, (Calls{"ReloadData", "DataReloaded"}));
    // The view counts its title row, so 1 means that no lot is left. The grid still shows two
    // rows, the titles and one empty row.
    EXPECT_EQ(view->GetAllRowCount(), 1);
    EXPECT_EQ(Grid().RowCount(), 2);
    EXPECT_EQ(window->Caption(), "Lots - No data found");
}

TEST_F(GridWindowTest, RefreshFitsTheColumnsToTheVisibleFieldsKeepingOneDataColumn) {
    Open(2);
    // Visibility is only a flag in the view until RefreshGrid applies it: Id, Amount and the
    // row-number column then make three. With all fields hidden the count would be 1, but one data
    // column is kept.
    view->GetTitleVisibility()["Name"] = false;
    window->RefreshGrid();
    EXPECT_EQ(Grid().ColCount(), 3);
    for (auto& [name, visible] : view->GetTitleVisibility()) visible = false;
    window->RefreshGrid();
    EXPECT_EQ(Grid().ColCount(), 2);
    EXPECT_EQ(Grid().model()->columnCount(), 1);
}

TEST_F(GridWindowTest, FiltersOnAnEmptyViewLeaveTheRowsAndStillUpdateTheCaption) {
    Open(0);
    // Five rows is a count that fitting an empty view would not give, so finding it unchanged
    // proves that the filters did not refit the grid.
    Grid().SetRowCount(5);  // whatever the grid shows stays
    view->GetFilter().push_back(LotFilter("Id", 3, "1"));
    window->calls.clear();
    window->ApplyFilters();
    EXPECT_EQ(Grid().RowCount(), 5);
    EXPECT_EQ(window->Caption(), "Lots - Filter applied - No data found");
    EXPECT_EQ(window->calls, (Calls{"CollectAlertKeys", "FiltersApplied"}));
}

TEST_F(GridWindowTest, FiltersThatLeaveNoRowShowTheTitleRowAndOneEmptyRow) {
    Open(3);
    // The amounts are 10, 20 and 30, so none passes. The lots stay in the view, which is why
    // clearing the filter below brings back all three without a reload.
    view->GetFilter().push_back(LotFilter("Amount", 4, "1000"));
    window->ApplyFilters();
    EXPECT_EQ(Grid().RowCount(), 2);
    EXPECT_EQ(window->GetCellText(1, 1), "");
    EXPECT_EQ(window->GetCellText(0, 1), "");
    EXPECT_EQ(window->Caption(), "Lots - Filter applied - No data found");
    EXPECT_FALSE(window->HasData());

    view->GetFilter().clear();
    window->ApplyFilters();
    EXPECT_EQ(Grid().RowCount(), 4);
    EXPECT_EQ(window->Caption(), "Lots");
}

// Lot 2 does not pass the first filter, so its key is dropped and row 2 stays selected, now
// showing lot 4. That lot's key is not taken over, so row 2 also stays when the filter is cleared.
TEST_F(GridWindowTest, ARememberedRowFilteredOutIsForgottenAndTheRowNumberStays) {
    Open(5);
    window->GridOptions().SetGridSelection(0);
    Grid().SetRow(2);
    ASSERT_EQ(window->RememberedRowKey, BaseKey(0, 2));
    view->GetFilter().push_back(LotFilter("Id", 3, "3"));  // lots 3 to 5
    window->ApplyFilters();
    EXPECT_TRUE(window->RememberedRowKey.IsNull());
    EXPECT_EQ(Selected(), 2);

    view->GetFilter().clear();
    window->ApplyFilters();
    EXPECT_EQ(Selected(), 2);
    Grid().SetRow(4);
    ASSERT_EQ(window->RememberedRowKey, BaseKey(0, 4));
    view->GetFilter().push_back(LotFilter("Id", 3, "2"));  // lots 2 to 5: lot 4 moves to row 3
    window->ApplyFilters();
    EXPECT_EQ(Selected(), 3);
    EXPECT_EQ(window->RememberedRowKey, BaseKey(0, 4));
}

TEST_F(GridWindowTest, SelectionByRowNumberKeepsTheRowNumber) {
    Open(5);
    window->GridOptions().SetGridSelection(1);
    Grid().SetRow(2);
    EXPECT_TRUE(window->RememberedRowKey.IsNull());  // nothing is remembered in this mode
    // A key is planted by hand to show that this mode ignores it: under the filter lot 2 moves to
    // row 1, and following the key would select that row instead of row 2.
    window->RememberedRowKey = BaseKey(0, 2);
    view->GetFilter().push_back(LotFilter("Id", 3, "2"));
    window->ApplyFilters();
    EXPECT_EQ(Selected(), 2);
    MessageRouter::SendMessage(window->Handle(), 0x8001, 0, 0);
    EXPECT_EQ(Selected(), 2);
}

TEST_F(GridWindowTest, UserAndProgramSelectionsRememberTheRowButARowCountChangeDoesNot) {
    Open(5);
    window->GridOptions().SetGridSelection(0);
    window->calls.clear();
    // Model row 3 and column 1 are grid row 4 and column 2, because the model leaves out the
    // titles and the row numbers.
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {},
                      Grid().visualRect(Grid().model()->index(3, 1)).center());
    EXPECT_EQ(Selected(), 4);
    EXPECT_EQ(window->RememberedRowKey, BaseKey(0, 4));
    Grid().SetRow(5);
    EXPECT_EQ(window->RememberedRowKey, BaseKey(0, 5));
    EXPECT_EQ(window->calls, (Calls{"RowSelected 4", "RowSelected 5"}));
    // Rows 0 to 2 remain, so the current cell is pushed from row 5 to row 2. If that counted as a
    // selection, a refit that shortens the grid would overwrite the very key needed to find the
    // row again.
    Grid().SetRowCount(3);  // the current cell moves up, nothing is remembered
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(window->RememberedRowKey, BaseKey(0, 5));
    EXPECT_EQ(window->calls.size(), 2u);
}

TEST_F(GridWindowTest, HeadersKeepTheirSizesAgainstDoubleClicksAndContents) {
    Open(3);
    Grid().SetColWidth(2, 20);
    // In a plain QTableView this signal fits the column to its contents. Header section 1 is grid
    // column 2, whose width of 20 must survive it.
    emit Grid().horizontalHeader()->sectionHandleDoubleClicked(1);
    EXPECT_EQ(Grid().horizontalHeader()->sectionSize(1), 20);
    EXPECT_EQ(Grid().ColWidth(2), 20);
    EXPECT_FALSE(Grid().horizontalHeader()->sectionsClickable());
    EXPECT_TRUE(Grid().horizontalHeader()->sectionsMovable());
    EXPECT_EQ(Grid().horizontalHeader()->minimumSectionSize(), 1);
    EXPECT_EQ(Grid().verticalHeader()->minimumSectionSize(), 1);
    EXPECT_FALSE(Grid().isCornerButtonEnabled());
    // A height of 2 pixels works only because the minimum section size is 1; Qt does not let a
    // section go below its minimum.
    window->GridOptions().SetRowHeight(2);
    window->ApplyGridOptions();
    EXPECT_EQ(Grid().rowHeight(0), 2);
    EXPECT_EQ(Grid().horizontalHeader()->height(), 2);
}

// Applying filters or reloading collects the keys of the passing rows, and the check message
// compares them with the keys of the previous check. Each step therefore changes the data or
// filter first and sends the check afterwards.
TEST_F(GridWindowTest, TheNewRowAlertFiresOnNewKeysOnlyOnceTheFilterDialogClosed) {
    ScriptedUi ui;
    Open(3);
    FilterData& filter = view->GetFilter();
    filter.push_back(LotFilter("Id", 3, "2"));
    filter.SoundAlertEnabled = true;
    filter.SoundAlertFilename = "bell.wav";
    filter.PopupAlertEnabled = true;
    filter.PopupAlertMessage = "New lots";
    window->ApplyFilters();
    const auto check = [&] { MessageRouter::SendMessage(window->Handle(), 0x8028, 0, 0); };

    check();  // state 0: the filter dialog never closed
    EXPECT_TRUE(ui.alerts.empty());
    // The idle state arms the alert. No keys have been stored yet, so lots 2 and 3 both count as
    // new at the first check.
    window->AlertState = TBaseGridForm::kAlertIdle;
    ui.ExpectBox("Alert", "New lots", BoxIcon::None, BoxButtons::Ok, mrOk);
    check();  // the first check fires with rows passing, none new
    EXPECT_EQ(ui.alerts, (std::vector<std::string>{"bell.wav"}));
    EXPECT_EQ(window->PreviousAlertKeys, (std::set<BaseKey>{BaseKey(0, 2), BaseKey(0, 3)}));
    check();  // nothing new
    EXPECT_EQ(ui.alerts.size(), 1u);

    // From here on only the sound is counted; with the popup on, every further alert would need
    // another scripted box.
    filter.PopupAlertEnabled = false;
    Put(*view, 7, 70);
    MessageRouter::SendMessage(window->Handle(), 0x8001, 0, 0);
    check();
    EXPECT_EQ(ui.alerts.size(), 2u);

    filter[0].Value = "100";  // no row passes: the previous keys are forgotten
    window->ApplyFilters();
    check();
    EXPECT_TRUE(window->PreviousAlertKeys.empty());
    // Only lot 7 passes. It has already raised an alert, but the empty check in between cleared
    // the previous keys, so it counts as new again.
    filter[0].Value = "7";
    window->ApplyFilters();
    check();
    EXPECT_EQ(ui.alerts.size(), 3u);
    EXPECT_EQ(window->AlertState, TBaseGridForm::kAlertIdle);

    window->AlertState = TBaseGridForm::kAlertBusy;  // a box is open: further checks wait
    // Lot 8 passes the filter and is new, so only the busy state can be what holds the alert back.
    Put(*view, 8, 80);
    MessageRouter::SendMessage(window->Handle(), 0x8001, 0, 0);
    check();
    EXPECT_EQ(ui.alerts.size(), 3u);
}

// Each of these messages must return 0, call no hook and leave the grid at its two lots and the
// title row.
TEST_F(GridWindowTest, LaterMessagesAreDispatchedAndDoNothingYet) {
    Open(2);
    window->calls.clear();
    for (uint32_t message : {0x802Cu, 0x8037u, 0x8038u, 0x8039u, 0x803Au, 0x803Bu, 0x804Bu, 0x804Cu, 0x8002u})
        EXPECT_EQ(MessageRouter::SendMessage(window->Handle(), message, 0, 0), 0);
    EXPECT_TRUE(window->calls.empty());
    EXPECT_EQ(Grid().RowCount(), 3);
}

}  // namespace
