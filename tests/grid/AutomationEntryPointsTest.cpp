// The exported entry points of a grid window, called inside the process on a real window, and
// found by name among the test program's dynamic symbols (it is linked as the program is).
#include <dlfcn.h>

#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "GridWindowFixture.h"
#include "core/BaseIniFile.h"
#include "grid/TBaseGridOptionForm.h"
#include "grid/TColumnsToHideForm.h"
#include "grid/TFilterForm.h"
#include "grid/TSortSelectionForm.h"
#include "grid/TTitleManagerForm.h"
#include "grid/exports/BaseGridExports.h"
#include "guisupport/ScriptedUi.h"
#include "toolkit/Action.h"
#include "toolkit/FindDialog.h"
#include "toolkit/Form.h"
#include "toolkit/MessageRouter.h"

namespace {

using EntryPoint = void (*)(void*, void*);

// RTLD_DEFAULT searches the symbols the running program and its loaded libraries export
// dynamically. A function linked in but not exported stays callable from C++ and still yields null
// here, so this test guards the link settings as well as the names.
TEST(BaseGridExports, EveryEntryPointIsFoundByNameAmongTheDynamicSymbols) {
    // The names are plain strings, so the compiler does not notice when an entry point is renamed;
    // the lookup below does. A new entry point has to be added here by hand to be covered.
    const char* names[] = {
        "BaseGrid_RefreshScreen",
        "BaseGrid_GotoRow",
        "BaseGrid_DynamicLink",
        "BaseGrid_SaveWindowConfigData",
        "BaseGrid_SaveWindowConfigData1",
        "BaseGrid_SaveWindowAsTemplate",
        "BaseGrid_GetChildSection",
        "BaseGrid_GetConfigFileName",
        "BaseGrid_IsChildClosed",
        "BaseGrid_PrintActionExecute",
        "BaseGrid_PrintActionUpdate",
        "BaseGrid_ExportActionExecute",
        "BaseGrid_ExportActionUpdate",
        "BaseGrid_SortActionExecute",
        "BaseGrid_SortActionUpdate",
        "BaseGrid_FilterActionExecute",
        "BaseGrid_FilterActionUpdate",
        "BaseGrid_HideColumnsActionExecute",
        "BaseGrid_HideColumnsActionUpdate",
        "BaseGrid_EditColumnPropertiesActionExecute",
        "BaseGrid_EditColumnPropertiesActionUpdate",
        "BaseGrid_SearchActionExecute",
        "BaseGrid_SearchActionUpdate",
        "BaseGrid_SearchColumnActionExecute",
        "BaseGrid_EditWindowTitleActionExecute",
        "BaseGrid_SetQuickFilterActionExecute",
        "BaseGrid_SetQuickFilterActionUpdate",
        "BaseGrid_SetGreaterQuickFilterActionExecute",
        "BaseGrid_SetGreaterQuickFilterActionUpdate",
        "BaseGrid_SetLowerQuickFilterActionExecute",
        "BaseGrid_SetLowerQuickFilterActionUpdate",
        "BaseGrid_SetFilterNegationActionExecute",
        "BaseGrid_SetFilterNegationActionUpdate",
        "BaseGrid_RemoveColumnFilterActionExecute",
        "BaseGrid_RemoveColumnFilterActionUpdate",
        "BaseGrid_SetQuickSortAscActionExecute",
        "BaseGrid_SetQuickSortAscActionUpdate",
        "BaseGrid_SetQuickSortDescActionExecute",
        "BaseGrid_SetQuickSortDescActionUpdate",
        "BaseGrid_RemoveColumnSortActionExecute",
        "BaseGrid_RemoveColumnSortActionUpdate",
        "BaseGrid_HideOneColumnActionExecute",
        "BaseGrid_HideOneColumnActionUpdate",
        "BaseGrid_GridOptionsActionExecute",
    };
    // EXPECT rather than ASSERT lets the loop run to its end, so one run reports all the missing
    // names.
    for (const char* name : names) EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
    // Finding a name does not prove whose function it is; comparing addresses shows that the
    // lookup gives the very function the header declares.
    EXPECT_EQ(dlsym(RTLD_DEFAULT, "BaseGrid_RefreshScreen"),
              reinterpret_cast<void*>(&BaseGrid_RefreshScreen));
}

// Adds to the window fixture the two things the tests below need to speak the entry points'
// C-style interface: an untyped window pointer, and a way to read a text result as a string.
class BaseGridExportsTest : public GridWindowTest {
protected:
    // The cast comes before the type is lost: a void* can only be cast back to the type it was
    // made from, and a derived window may start at another address than its TBaseGridForm part.
    // The pointer is read anew on each call, so a test may replace the window in between.
    void* W() { return static_cast<TBaseGridForm*>(window.data()); }
    // Calls a text getter with a 256-byte buffer and checks that the returned length matches what
    // arrived. That holds only while the text fits with its terminator, so a text of 256 or more
    // characters, such as a very long temporary path, would fail here.
    std::string Text(std::size_t (*get)(void*, char*, std::size_t)) {
        char out[256];
        const std::size_t length = get(W(), out, sizeof out);
        EXPECT_EQ(std::string(out).size(), length);
        return out;
    }
};

TEST_F(BaseGridExportsTest, TextResultsAreCopiedIntoTheCallersBufferWithTheirFullLength) {
    Open(2);
    EXPECT_EQ(Text(BaseGrid_GetChildSection), "Lots1");
    EXPECT_EQ(Text(BaseGrid_GetConfigFileName), dir.File("Korvane.ini"));
    // Filled with letters, so that a missing terminator would not be hidden by a zero that
    // happened to be there.
    char small[4] = {'x', 'x', 'x', 'x'};
    // "Lots1" has 5 characters. The 4 bytes take "Lot" and the terminator, while the answer stays
    // 5, so a caller sees that the text was cut when the answer is not below the buffer's size.
    EXPECT_EQ(BaseGrid_GetChildSection(W(), small, sizeof small), 5u);
    EXPECT_EQ(std::string(small), "Lot");
    // A null buffer of size 0 asks for the length alone, which lets a caller size its buffer
    // first.
    EXPECT_EQ(BaseGrid_GetChildSection(W(), nullptr, 0), 5u);
    // No window: nothing happens and nothing is answered.
    EXPECT_EQ(BaseGrid_GetChildSection(nullptr, small, sizeof small), 0u);
    // The buffer still held "Lot" from the call before; it must come back empty, so that a caller
    // who ignores the length does not read an old text.
    EXPECT_EQ(std::string(small), "");
    EXPECT_EQ(BaseGrid_IsChildClosed(nullptr), 0);
    // These two have no result to compare; they pass by returning.
    BaseGrid_SortActionExecute(nullptr, nullptr);
    BaseGrid_RefreshScreen(nullptr);
}

TEST_F(BaseGridExportsTest, IsChildClosedAnswersFalseUntilTheCloseQueryHasAgreed) {
    // The close query is answered by a flag the test holds. It starts by refusing, so the first
    // close below is turned down and the second, after the flag is set, goes through.
    struct Refusing : TestGridWindow {
        using TestGridWindow::TestGridWindow;
        bool CanCloseWindow() override { return allow; }
        bool allow = false;
    };
    Refusing& refusing = OpenAs<Refusing>(2);
    EXPECT_EQ(BaseGrid_IsChildClosed(W()), 0);
    refusing.SubWindow()->close();
    EXPECT_EQ(BaseGrid_IsChildClosed(W()), 0);
    refusing.allow = true;
    bool closed = false;
    // The question is asked from inside the close, while the window is still there, and the answer
    // is kept in a local, so the check after close() needs no window.
    refusing.onClose = [&] { closed = BaseGrid_IsChildClosed(W()) == 1; };
    refusing.SubWindow()->close();
    EXPECT_TRUE(closed);
}

// All three saves go into one file under different sections, so the test also shows that a later
// save leaves the earlier sections in place.
TEST_F(BaseGridExportsTest, TheConfigurationSavesWriteTheirSectionsIntoTheGivenFile) {
    Open(2);
    window->SetWindowTitle("Saved Lots");
    window->SortCriteria = {SortSelectionData("Amount", false)};
    const std::string path = dir.File("Workspace.wrk");

    char section[64];
    // The call picks the section and hands its name back through the buffer. The reads below
    // depend on that name, hence the ASSERT on the length.
    const std::size_t length = BaseGrid_SaveWindowConfigData(W(), path.c_str(), section, sizeof section);
    ASSERT_GT(length, 0u);
    // The number 7 becomes the section name "7" in the file.
    BaseGrid_SaveWindowConfigData1(W(), path.c_str(), 7, "Other.ini");
    BaseGrid_SaveWindowAsTemplate(W(), path.c_str());

    BaseIniFile file(path);  // written back when each call ended
    // The default "-" tells a missing key from an empty title.
    EXPECT_EQ(file.ReadString(section, "WindowTitle", "-"), "Saved Lots");
    EXPECT_NE(file.ReadString(section, "Sort", ""), "");
    EXPECT_EQ(file.ReadString("7", "WindowTitle", "-"), "Saved Lots");
    EXPECT_NE(file.ReadString("7", "Left", ""), "");  // the full save holds the position
    // The default comes back: a template carries no title of its own. The next line shows it does
    // carry the sort, which was found not to be empty above.
    EXPECT_EQ(file.ReadString("LotTemplate", "WindowTitle", "-"), "-");
    EXPECT_EQ(file.ReadString("LotTemplate", "Sort", ""), file.ReadString(section, "Sort", ""));
    // The window keeps its section; the workspace save names its settings file.
    EXPECT_EQ(Text(BaseGrid_GetChildSection), "Lots1");
    EXPECT_EQ(Text(BaseGrid_GetConfigFileName), "Other.ini");
}

TEST_F(BaseGridExportsTest, GotoRowRefreshAndDynamicLinkDoWhatTheWindowDoes) {
    ScriptedUi ui;
    Form main;
    int notices = 0;
    // The comma expression adds 1 when the message is 0x8003 and 0 otherwise, then returns 0 as
    // the handler's result.
    main.onMessage = [&](uint32_t message, int32_t, int32_t) { return notices += message == 0x8003, 0; };
    MessageRouter::SetMainWindow(main.Handle());
    Open(5);

    // Rows count from 1 below the header, so "N4" is expected in row 4.
    BaseGrid_GotoRow(W(), "Name", "N4");
    EXPECT_EQ(Selected(), 4);
    // The answer is queued before the call, because the box comes up inside it. A null value
    // matches no row and so leads to this message.
    ui.ExpectBox("Goto error", "Selected item is not visible in grid. Remove filters and try again.",
                 BoxIcon::Information, BoxButtons::Ok, mrOk);
    BaseGrid_GotoRow(W(), "Name", nullptr);

    // Zeroed so that the count reflects the refresh alone. The repaint arrives as an event, so it
    // has to be processed before the count is read.
    window->cellTexts = 0;
    BaseGrid_RefreshScreen(W());
    QApplication::processEvents();
    EXPECT_GT(window->cellTexts, 0);

    // Without a registry a column without a dynamic filter gets none, and the window still
    // notices the workspace, applies its filters and repaints.
    window->calls.clear();
    BaseGrid_DynamicLink(W(), "Name", "Other", "Id");
    EXPECT_TRUE(view->GetDynamicFilter().empty());
    // The counter has run since before the window was opened, so 1 also means that opening, going
    // to a row and refreshing sent no such notice.
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(window->calls, (std::vector<std::string>{"BeforeSort", "CollectAlertKeys", "FiltersApplied"}));
    // The form is a local of this test; without this the router would keep its handle for the
    // tests that follow.
    MessageRouter::SetMainWindow(0);
}

TEST_F(BaseGridExportsTest, UpdateEntryPointsRunTheActionsRuleOnTheSender) {
    struct Case {
        const char* name;
        EntryPoint update;
        // A pointer to a member rather than to an action, so that the same table works on both
        // windows the test uses.
        Action* TBaseGridForm::*action;
    };
    const Case cases[] = {
        {"Print", BaseGrid_PrintActionUpdate, &TBaseGridForm::PrintAction},
        {"Export", BaseGrid_ExportActionUpdate, &TBaseGridForm::ExportAction},
        {"Sort", BaseGrid_SortActionUpdate, &TBaseGridForm::SortAction},
        {"Filter", BaseGrid_FilterActionUpdate, &TBaseGridForm::FilterAction},
        {"HideColumns", BaseGrid_HideColumnsActionUpdate, &TBaseGridForm::HideColumnsAction},
        {"EditColumnProperties", BaseGrid_EditColumnPropertiesActionUpdate,
         &TBaseGridForm::EditColumnPropertiesAction},
        {"Search", BaseGrid_SearchActionUpdate, &TBaseGridForm::SearchAction},
        {"SetQuickFilter", BaseGrid_SetQuickFilterActionUpdate, &TBaseGridForm::SetQuickFilterAction},
        {"SetGreaterQuickFilter", BaseGrid_SetGreaterQuickFilterActionUpdate,
         &TBaseGridForm::SetGreaterQuickFilterAction},
        {"SetLowerQuickFilter", BaseGrid_SetLowerQuickFilterActionUpdate,
         &TBaseGridForm::SetLowerQuickFilterAction},
        {"SetFilterNegation", BaseGrid_SetFilterNegationActionUpdate,
         &TBaseGridForm::NegateColumnFilterAction},
        {"RemoveColumnFilter", BaseGrid_RemoveColumnFilterActionUpdate,
         &TBaseGridForm::RemoveColumnFilterAction},
        {"SetQuickSortAsc", BaseGrid_SetQuickSortAscActionUpdate, &TBaseGridForm::SetQuickSortAscAction},
        {"SetQuickSortDesc", BaseGrid_SetQuickSortDescActionUpdate, &TBaseGridForm::SetQuickSortDescAction},
        {"RemoveColumnSort", BaseGrid_RemoveColumnSortActionUpdate, &TBaseGridForm::RemoveColumnSortAction},
        {"HideOneColumn", BaseGrid_HideOneColumnActionUpdate, &TBaseGridForm::HideOneColumnAction},
    };
    // An action that belongs to no window, so a change to it can only come from the sender
    // argument.
    Action sender(nullptr);
    // A window with rows, a filter and a sort on the selected column (Id): every rule allows; a
    // window without a view: every rule refuses.
    for (bool data : {true, false}) {
        if (data) {
            Open(3);
            ColumnFilter filter;
            filter.ColumnName = "Id";
            filter.Column = 0;
            filter.Condition = 2;
            filter.Values = {"1", "2", "3"};
            view->GetFilter().push_back(filter);
            window->SortCriteria = {SortSelectionData("Id", true)};
        } else {
            // The data window is removed and one without a view takes its place; W() follows the
            // reassigned pointer, so the loop below runs unchanged.
            delete window->SubWindow();
            window = new TestGridWindow(&area, nullptr, Config(), &titles, nullptr);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (data ? " with data" : " without a view"));
            // The sender starts at the opposite of the expected answer: disabled with data,
            // enabled without a view. An entry point that did nothing would therefore fail.
            sender.SetEnabled(!data);
            c.update(W(), &sender);
            EXPECT_EQ(sender.Enabled(), data);
            // The window's own action is left as it was; a null sender changes nothing.
            (window->*c.action)->SetEnabled(!data);
            c.update(W(), nullptr);
            EXPECT_EQ((window->*c.action)->Enabled(), !data);
        }
    }
}

TEST_F(BaseGridExportsTest, ExecuteEntryPointsRunTheActionsHandler) {
    ScriptedUi ui;
    Open(3);
    const auto cancel = [](Form& f) { f.SetModalResult(mrCancel); };
    // The pointer leads into the view's own filter list, so it is good only until that list
    // changes; the checks look it up again each time.
    const auto filterOn = [this](const std::string& name) -> const ColumnFilter* {
        for (const ColumnFilter& f : view->GetFilter())
            if (f.ColumnName == name) return &f;
        return nullptr;
    };
    // The selected column's filter has that condition; the sort is by it alone, in that direction.
    const auto idFilterCondition = [&](int condition) {
        // The condition is copied because this inner lambda runs long after the outer call has
        // returned; what it takes by reference lives until the test ends.
        return [&, condition] {
            // Guards the dereference below. A failing ASSERT leaves this lambda only, and the loop
            // goes on with the next case.
            ASSERT_TRUE(filterOn("Id"));
            EXPECT_EQ(filterOn("Id")->Condition, condition);
        };
    };
    const auto idSortedBy = [&](bool ascending) {
        return [&, ascending] {
            ASSERT_EQ(window->SortCriteria.size(), 1u);
            EXPECT_EQ(window->SortCriteria[0].Column, "Id");
            EXPECT_EQ(window->SortCriteria[0].Ascending, ascending);
        };
    };
    struct Case {
        const char* name;
        EntryPoint execute;
        std::function<void()> expect;  // before the call
        std::function<void()> check;   // after it
    };
    // The cases share one window and run in this order. The lower filter is set and removed, then
    // the greater one is set, negated and removed, so the last quick filter starts without one.
    // The descending sort comes before the ascending one, whose removal then has something to
    // remove. Hiding the selected column comes last, since the cases before it act on that column.
    const Case cases[] = {
        // The dialog comes first: given up, it leaves nothing read and nothing shown.
        {"Print", BaseGrid_PrintActionExecute, [&] { ui.ExpectPrintSetup(false); },
         [&] { EXPECT_EQ(ui.progressWindows, 0); }},
        {"Export", BaseGrid_ExportActionExecute, [&] { ui.clipboard.clear(); },
         [&] { EXPECT_NE(ui.clipboard.find("N3"), std::string::npos); }},
        {"Sort", BaseGrid_SortActionExecute, [&] { ui.ExpectModal<TSortSelectionForm>(cancel); }, [] {}},
        {"Filter", BaseGrid_FilterActionExecute, [&] { ui.ExpectModal<TFilterForm>(cancel); }, [] {}},
        {"HideColumns", BaseGrid_HideColumnsActionExecute,
         [&] { ui.ExpectModal<TColumnsToHideForm>(cancel); }, [] {}},
        {"EditColumnProperties", BaseGrid_EditColumnPropertiesActionExecute,
         [&] { ui.ExpectModal<TTitleManagerForm>(cancel); }, [] {}},
        {"GridOptions", BaseGrid_GridOptionsActionExecute,
         [&] { ui.ExpectModal<TBaseGridOptionForm>(cancel); }, [] {}},
        {"Search", BaseGrid_SearchActionExecute, [] {},
         [&] {
             // The find dialog is not modal: it is still up when the call returns, so the check
             // looks at it directly and closes it before the next case.
             EXPECT_TRUE(window->GetFindDialog()->isVisible());
             window->GetFindDialog()->close();
         }},
        {"SearchColumn", BaseGrid_SearchColumnActionExecute, [] {},
         [&] {
             EXPECT_TRUE(window->GetColumnFindDialog()->isVisible());
             window->GetColumnFindDialog()->close();
         }},
        {"EditWindowTitle", BaseGrid_EditWindowTitleActionExecute, [&] { ui.ExpectInput("Renamed"); },
         [&] { EXPECT_EQ(window->WindowTitle(), "Renamed"); }},
        // The selected cell is Id in row 1.
        {"SetLowerQuickFilter", BaseGrid_SetLowerQuickFilterActionExecute, [] {}, idFilterCondition(1)},
        {"RemoveColumnFilter", BaseGrid_RemoveColumnFilterActionExecute, [] {},
         [&] { EXPECT_EQ(filterOn("Id"), nullptr); }},
        {"SetGreaterQuickFilter", BaseGrid_SetGreaterQuickFilterActionExecute, [] {}, idFilterCondition(3)},
        {"SetFilterNegation", BaseGrid_SetFilterNegationActionExecute, [] {},
         [&] {
             ASSERT_TRUE(filterOn("Id"));
             EXPECT_TRUE(filterOn("Id")->Negation);
         }},
        {"RemoveColumnFilter", BaseGrid_RemoveColumnFilterActionExecute, [] {}, [] {}},
        {"SetQuickFilter", BaseGrid_SetQuickFilterActionExecute, [] {}, idFilterCondition(2)},
        {"SetQuickSortDesc", BaseGrid_SetQuickSortDescActionExecute, [] {}, idSortedBy(false)},
        {"SetQuickSortAsc", BaseGrid_SetQuickSortAscActionExecute, [] {}, idSortedBy(true)},
        {"RemoveColumnSort", BaseGrid_RemoveColumnSortActionExecute, [] {},
         [&] { EXPECT_TRUE(window->SortCriteria.empty()); }},
        {"HideOneColumn", BaseGrid_HideOneColumnActionExecute, [] {},
         [&] { EXPECT_EQ(Grid().ColCount(), 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A modal dialog runs inside the call, so its scripted answer has to be waiting
        // beforehand.
        c.expect();
        c.execute(W(), nullptr);
        // Nothing left pending proves that the expected dialog really appeared. For the cancelled
        // dialogs, whose own check is empty, this is the whole test.
        EXPECT_EQ(ui.Pending(), 0u);
        c.check();
    }
}

}  // namespace
