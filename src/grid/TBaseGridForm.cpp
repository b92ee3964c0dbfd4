// The grid window base: construction, actions and the popup menu. The other concerns of the class
// live beside this file: TBaseGridFormOperations.cpp (the base behaviour of its virtual
// operations), ...Window.cpp (caption, close and resize), ...Config.cpp (configuration load and
// save), ...Messages.cpp (messages, refresh and the automation replies), ...Drawing.cpp,
// ...Search.cpp (selection, mouse and search), ...Tools.cpp (import and dump, copy, print and
// column tools, CSV export and its schedule), ...SortFilter.cpp (sort and filter tools) and
// ...DynamicFilters.cpp.

#include "grid/TBaseGridForm.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "core/BaseIniFile.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/ColumnAccessManager.h"
#include "grid/TitleManager.h"
#include "store/InterfaceView.h"
#include "toolkit/Action.h"
#include "toolkit/Canvas.h"
#include "toolkit/Edit.h"
#include "toolkit/FindDialog.h"
#include "toolkit/QtPaint.h"
#include "toolkit/QtText.h"

// Builds the window in an order the steps depend on: the grid first, then the actions, then the
// popup menu that lists them and hooks the grid, and only then the handlers and the configuration.
// Ownership of `view` passes to this window, while the title manager and the access manager stay
// plain pointers that must outlive their use here. A virtual operation reached during construction
// runs this class's version, since the derived part does not exist yet.
TBaseGridForm::TBaseGridForm(QMdiArea* owner, ColumnAccessManager* columnAccess, const BaseGridConfig& config,
                             TitleManager* titles, InterfaceView* view)
    : MdiForm(owner), view_(view), titles_(titles), columnAccess_(columnAccess) {
    // The form and its components.
    setObjectName("BaseGridForm");
    setWindowTitle("BaseGridForm");
    setFont(ToQFont(FontSpec{}));
    SubWindow()->resize(592, 370);
    grid_ = new BusinessObjectGrid(this);
    grid_->setObjectName("BusinessObjectGrid");
    FontSpec gridFont;
    gridFont.height = -12;
    grid_->SetGridFont(gridFont);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);
    CreateActions();
    CreatePopupMenu();
    ConnectSortAndFilterTools();
    ConnectMouseAndSearch();
    ConnectTools();
    // The handlers capture `this` and call virtual methods when they fire, so a derived window's
    // GetCellText is used once its own constructor has begun. The destructor has to take back each
    // handler set on the grid here.
    grid_->onCellText = [this](int col, int row) { return GetCellText(col, row); };
    grid_->onBeginPaint = [this] { columnPaint_.clear(); };
    grid_->onDrawCell = [this](int col, int row, const CanvasRect& rect, Canvas& canvas) {
        // The flag is up just for the drawing of one cell, so that code called from there can tell
        // a paint from an ordinary call.
        painting_ = true;
        BusinessObjectGridDrawCell(col, row, rect, canvas);
        painting_ = false;
    };
    grid_->onSelectCell = [this](int col, int row) { BusinessObjectGridSelectCell(col, row); };
    grid_->onColumnMoved = [this](int from, int to) { BusinessObjectGridColumnMoved(from, to); };
    onCloseQuery = [this] { return FormCloseQuery(); };
    onClose = [this] { FormClose(); };
    onResize = [this] { FormResize(); };
    onMessage = [this](uint32_t message, int32_t wParam, int32_t lParam) {
        return Dispatch(message, wParam, lParam);
    };

    // The configuration record; the view, the title manager and the access manager are kept.
    settingsFileName_ = config.SettingsFileName;
    exportDirectory_ = config.WorkingDirectory;
    windowSection_ = config.WindowSection;
    titlesSection_ = config.TitlesSection;
    templateSection_ = config.TemplateSection;
    windowTitle_ = config.WindowTitle;
    useTemplate_ = config.UseTemplate;

    InitWindowConfig();

    // The table in CreateActions gives this action no key, and the popup menu does not list it, so
    // this shortcut is how the window offers it.
    DumpDataAction->SetShortcut("Shift+Alt+Down");
}

// Deletes the grid by hand while the window's members still exist. Left to Qt, the grid would go
// as a child widget in the base class's destructor, after `view_` and the other members are
// already destroyed, and a late callback would then read freed objects.
TBaseGridForm::~TBaseGridForm() {
    // The grid goes first: nothing it does on its way may reach the view.
    DisconnectMouseAndSearch();
    // Each handler that the constructor put on the grid is cleared before the delete, so a new one
    // added there needs its line here too.
    grid_->onCellText = nullptr;
    grid_->onDrawCell = nullptr;
    grid_->onSelectCell = nullptr;
    grid_->onColumnMoved = nullptr;
    grid_->onBeginPaint = nullptr;
    delete grid_;
    grid_ = nullptr;
}

// Each entry carries the address of a member pointer, and the made action is written through it.
// Until this has run for an entry, its member is still null and must not be used.
void TBaseGridForm::MakeActions(std::span<const ActionEntry> entries) {
    for (const ActionEntry& entry : entries) {
        Action* action = actionList_.Make(this, entry.caption, entry.shortcut, entry.hint);
        action->setObjectName(entry.name);
        // The window's frame holds the keys too: minimized, the window has the keyboard there.
        action->SetScope(SubWindow());
        *entry.action = action;
    }
}

// Works in two steps: the table makes the actions, then each gets its rule for being enabled. The
// rules are closures evaluated at every update, so they read the grid, the view and the dialogs as
// they are at that moment.
void TBaseGridForm::CreateActions() {
    // The greater, lower and negate filter actions have an empty shortcut on purpose:
    // CreatePopupMenu gives them Ctrl+Up, Ctrl+Down and Ctrl+Left through AddPopupItem. With the
    // same key here as well, two actions of one window would hold it, which Qt treats as ambiguous
    // and runs neither.
    const ActionEntry entries[] = {
        {&SortAction, "SortAction", "Sor&t Criteria...", "Ctrl+Alt+S",
         "Define sorting criteria: by columns and sorting types (ascending or descending)"},
        {&FilterAction, "FilterAction", "&Filter Selection...", "Ctrl+Alt+F",
         "Define data filter: by columns and values"},
        {&HideColumnsAction, "HideColumnsAction", "&Hide Columns...", "Ctrl+Alt+H",
         "Hide Columns|Select specific columns to hide"},
        {&EditRowAction, "EditRowAction", "Edit &Row...", "Ctrl+Alt+R",
         "Edit data of currently selected row"},
        {&ExportAction, "ExportAction", "E&xport to Clipboard", "Ctrl+Ins",
         "Copy to clipboard all data (all columns and rows) - fields are separated by tab character"},
        {&PrintAction, "PrintAction", "&Print...", "", "Print current business item data"},
        {&SearchAction, "SearchAction", "&Search...", "Ctrl+F",
         "Search for a data in currently selected column"},
        {&EditColumnPropertiesAction, "EditColumnPropertiesAction", "Ed&it Column Properties...",
         "Ctrl+Alt+C", "Display the form to modify columns' properties"},
        {&EditWindowTitleAction, "EditWindowTitleAction", "Edit &Window Title...", "Ctrl+Alt+W",
         "Window Title|Edit currently open window's title"},
        {&SetQuickFilterAction, "SetQuickFilterAction", "Set &Quick Filter", "Ctrl+Q",
         "Set Quick Filter|Modify filter definition with a value of currently selected cell"},
        {&RemoveColumnFilterAction, "RemoveColumnFilterAction", "&Remove Column Filter", "Ctrl+Alt+Q",
         "Remove Column Filter|Remove all filter definition for currently selected column"},
        {&SetQuickSortAscAction, "SetQuickSortAscAction", "Set Quick Sort &Ascending", "Shift+F7",
         "Ascending Quick Sort|Modify sort criteria with currently selected column in ascending mode"},
        {&SetQuickSortDescAction, "SetQuickSortDescAction", "Set Quick Sort &Descending", "Shift+F8",
         "Descending Quick Sort|Modify sort criteria with currently selected column in descending mode"},
        {&RemoveColumnSortAction, "RemoveColumnSortAction", "&Remove Column Sort", "Ctrl+Shift+F7",
         "Remove Column Sort|Remove sort criteria definition for currently selected column"},
        {&HideOneColumnAction, "HideOneColumnAction", "Hide &One Column", "Ctrl+H",
         "Hide Column|Hide currently selected column"},
        {&CopyCellAction, "CopyCellAction", "C&opy Cell", "Ctrl+F7",
         "Copy current cell's value to clipboard"},
        {&CopyRowAction, "CopyRowAction", "Copy Row", "Ctrl+R", "Copy current row's values to clipboard"},
        {&ImportAction, "ImportAction", "I&mport...", "Ctrl+I",
         "Import|Import business item data from a CSV file"},
        {&DumpDataAction, "DumpDataAction", "DumpDataAction", "", ""},
        {&ModifyColumnsAction, "ModifyColumnsAction", "Modify Column &Values...", "Ctrl+Alt+V",
         "Modify Column Values|Display a form in order to modify values of currently selected column"},
        {&GridOptionsAction, "GridOptionsAction", "Grid Optio&ns...", "Ctrl+Alt+N",
         "Grid Options|Modify options of currently open data window's grid"},
        {&CopyColumnValuesAction, "CopyColumnValuesAction", "Copy Column Values", "Ctrl+F8",
         "Copy to clipboard unique values of currently selected column"},
        {&ExportToCSVAction, "ExportToCSVAction", "Export to CSV File", "Ctrl+B",
         "Export to CSV|Export all displayed data into CSV file"},
        {&ScheduleCSVExportAction, "ScheduleCSVExportAction", "Schedule CSV Export", "Ctrl+Alt+B",
         "CSV Schedule|Allows to define the schedule the CSV export of currently open data window"},
        {&SearchColumnAction, "SearchColumnAction", "Search Column...", "Ctrl+F3", ""},
        {&DynamicFilterAction, "DynamicFilterAction", "Dynamic Filter...", "", ""},
        {&RemoveDynamicFilterAction, "RemoveDynamicFilterAction", "Remove Dynamic Filter", "", ""},
        {&SetGreaterQuickFilterAction, "SetGreaterQuickFilterAction", "Set &Greater or Equal Quick Filter",
         "", "Set Quick Filter|Modify filter definition with a value of currently selected cell"},
        {&SetLowerQuickFilterAction, "SetLowerQuickFilterAction", "Set &Lower or Equal Quick Filter", "",
         "Set Quick Filter|Modify filter definition with a value of currently selected cell"},
        {&NegateColumnFilterAction, "NegateColumnFilterAction", "Negate Column Filter", "", ""},
    };
    // Has to come before the rules, because they are set through the member pointers that this
    // call fills.
    MakeActions(entries);

    const auto rule = [](Action* action, std::function<bool()> enabled) {
        action->onUpdate = [enabled = std::move(enabled)](Action& a) { a.SetEnabled(enabled()); };
    };
    rule(SortAction, [this] { return CanSort(); });
    rule(FilterAction, [this] { return CanFilter(); });
    rule(HideColumnsAction, [this] { return CanHideColumns(); });
    // Row 0 of the grid is the title row, so the index of a data row is one less than its grid
    // row: grid row 3 is asked about as index 2.
    rule(EditRowAction, [this] { return HasData() && CanEditRow(grid_->Row() - 1); });
    rule(ExportAction, [this] { return HasData(); });
    rule(PrintAction, [this] { return HasData() && grid_->Row() > 0; });
    // The two searches exclude each other: this one is off while the flag set by
    // ColumnFindDialogShow is up, and SearchColumnAction is off while the one set by
    // FindDialogShow is.
    rule(SearchAction, [this] { return HasData() && !columnFindDialogOpen_; });
    rule(EditColumnPropertiesAction, [this] { return CanEditColumnProperties(); });
    rule(EditWindowTitleAction, [] { return true; });
    rule(SetQuickFilterAction, [this] { return CanQuickFilter(); });
    rule(RemoveColumnFilterAction, [this] { return CanRemoveColumnFilter(); });
    rule(SetQuickSortAscAction, [this] { return CanSort(); });
    rule(SetQuickSortDescAction, [this] { return CanSort(); });
    rule(RemoveColumnSortAction, [this] {
        // ColumnName gives an empty string without a view; the test for it below keeps that from
        // matching a criterion whose own column name is empty.
        const std::string name = ColumnName(grid_->Col());
        return std::any_of(SortCriteria.begin(), SortCriteria.end(),
                           [&](const SortSelectionData& c) { return !name.empty() && c.Column == name; });
    });
    // Keeps at least one column on the screen: with two visible the action is on, with one it is
    // off. The view is used right after CanHideColumns agrees, so an override of that method must
    // answer false when there is no view.
    rule(HideOneColumnAction, [this] { return CanHideColumns() && view_->CountVisibleColumns() > 1; });
    rule(CopyCellAction, [this] { return HasData(); });
    rule(CopyRowAction, [this] { return HasData(); });
    rule(ImportAction, [this] { return CanImport(); });
    rule(DumpDataAction, [this] { return HasData(); });
    ModifyColumnsAction->onUpdate = [this](Action& a) {
        if (!view_) return;  // without a view the action keeps its state
        const int col = grid_->Col();
        // The order of the tests matters, as the access manager may be null and is checked before
        // it is used. CanModifyColumnValues takes a field number counted from zero, hence the
        // minus one: a column index of 5 is asked about as field 4.
        a.SetEnabled(columnAccess_ && columnAccess_->IsModifiable(ColumnName(col)) && HasData() &&
                     CanModifyColumnValues(view_->GetColumnIndex(col) - 1));
    };
    rule(GridOptionsAction, [] { return true; });
    rule(CopyColumnValuesAction, [this] { return HasData(); });
    rule(ExportToCSVAction, [this] { return HasData(); });
    rule(ScheduleCSVExportAction, [] { return true; });
    rule(SearchColumnAction, [this] { return !findDialogOpen_; });
    rule(DynamicFilterAction, [this] {
        auto* area = SubWindow() ? SubWindow()->mdiArea() : nullptr;
        // The window's own subwindow is in the list too, so a count of 1 means there is no other
        // window to link to, and 2 is the least that enables the action.
        return GetDynamicLinkRegistry() && CanFilter() && area && area->subWindowList().size() > 1;
    });
    // No handler at all: disabled for good.
    RemoveDynamicFilterAction->SetEnabled(false);
    rule(SetGreaterQuickFilterAction, [this] { return CanQuickFilter(); });
    rule(SetLowerQuickFilterAction, [this] { return CanQuickFilter(); });
    rule(NegateColumnFilterAction, [this] { return HasData() && CurrentColumnHasFilter(); });
}

// Fills the menu with two kinds of items. Most are the window's actions themselves; where the menu
// needs its own key text or hint, AddPopupItem makes a separate item that follows the action. The
// actions and the grid must exist before this runs.
void TBaseGridForm::CreatePopupMenu() {
    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName("PopupMenu");
    ActionList::AttachMenu(popupMenu_);

    const auto submenu = [this](const char* title, const char* hint) {
        QMenu* menu = popupMenu_->addMenu(ToQt(title));
        // In its parent menu a submenu appears as its menuAction, so the hint has to be set there
        // and not on the menu.
        menu->menuAction()->setToolTip(ToQt(hint));
        menu->menuAction()->setStatusTip(ToQt(hint));
        ActionList::AttachMenu(menu);
        return menu;
    };
    QMenu* sort = submenu("Sor&t", "Sort criteria related commands");
    sort->addAction(SortAction);
    sort->addSeparator();
    sort->addAction(SetQuickSortAscAction);
    sort->addAction(SetQuickSortDescAction);
    sort->addAction(RemoveColumnSortAction);

    QMenu* filter = submenu("&Filter", "Filter related commands");
    filter->addAction(FilterAction);
    filter->addSeparator();
    filter->addAction(SetQuickFilterAction);
    AddPopupItem(filter, SetLowerQuickFilterAction, "Ctrl+Down", "");
    AddPopupItem(filter, SetGreaterQuickFilterAction, "Ctrl+Up", "");
    AddPopupItem(filter, NegateColumnFilterAction, "Ctrl+Left", "");
    filter->addAction(RemoveColumnFilterAction);
    filter->addSeparator();
    // Ctrl+F12 is the main window's (Save Window As): shown here, never taken.
    AddPopupItem(filter, DynamicFilterAction, "Ctrl+F12", "", true);

    QMenu* hide = submenu("&Hide", "Hiding column related commands");
    hide->addAction(HideColumnsAction);
    hide->addSeparator();
    hide->addAction(HideOneColumnAction);

    popupMenu_->addAction(EditColumnPropertiesAction);
    popupMenu_->addAction(EditWindowTitleAction);
    popupMenu_->addAction(GridOptionsAction);
    popupMenu_->addSeparator();
    popupMenu_->addAction(EditRowAction);
    // Marks the item as the default one in the menu's look; it binds no double-click or key to it.
    popupMenu_->setDefaultAction(EditRowAction);
    popupMenu_->addSeparator();
    // Gets an item of its own because the hint differs from the action's. The empty shortcut means
    // that the item shows no key and no second one is made; Ctrl+Ins still belongs to the action.
    AddPopupItem(popupMenu_, ExportAction, "",
                 "Copy all data (all columns and rows) to clipboard - fields are separated by tab character");
    popupMenu_->addAction(ExportToCSVAction);
    popupMenu_->addAction(CopyRowAction);
    popupMenu_->addAction(CopyCellAction);
    popupMenu_->addAction(CopyColumnValuesAction);
    popupMenu_->addSeparator();
    popupMenu_->addAction(SearchAction);
    popupMenu_->addAction(SearchColumnAction);
    popupMenu_->addAction(PrintAction);

    // With this policy Qt emits customContextMenuRequested for the grid instead of calling its
    // context menu handler. The event filter sees the event before that, so the keyboard flag is
    // already set when ShowPopupMenu runs.
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    grid_->installEventFilter(this);
    connect(grid_, &QWidget::customContextMenuRequested, popupMenu_,
            [this](const QPoint& at) { ShowPopupMenu(at); });
}

bool TBaseGridForm::eventFilter(QObject* watched, QEvent* event) {
    // The mouse's context menu comes through the grid's cells, the keyboard's to the grid itself.
    if (watched == grid_ && event->type() == QEvent::ContextMenu)
        popupByKeyboard_ = static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
    // The event is only looked at, never consumed here: answering true would stop it before the
    // grid, and no menu would open.
    return MdiForm::eventFilter(watched, event);
}

// Takes the point in the coordinates of the grid's viewport, opens the menu there and, when the
// keyboard asked for it, also moves to the first item.
void TBaseGridForm::ShowPopupMenu(QPoint at) {
    // Reads the flag and clears it in one step. A mouse request arrives through the cells and may
    // not pass the filter's test on the grid, so a flag left up would make the next mouse menu
    // behave like a keyboard one.
    const bool byKeyboard = std::exchange(popupByKeyboard_, false);
    if (byKeyboard) {
        // The current cell may lie out of sight: the menu stays on the cells.
        const QRect cells = grid_->viewport()->rect();
        // QRect's right and bottom are the last pixels inside it. In a viewport 400 pixels wide x
        // is kept within 0 to 399, so a cell scrolled off to x = -20 opens the menu at 0 and one
        // at 520 opens it at 399.
        at = QPoint(std::clamp(at.x(), cells.left(), cells.right()),
                    std::clamp(at.y(), cells.top(), cells.bottom()));
    }
    // popup returns at once with the menu open, unlike exec, which would wait until it closes; the
    // key press below depends on that.
    popupMenu_->popup(grid_->viewport()->mapToGlobal(at));
    if (!byKeyboard) return;
    // From the keyboard the first item that can be chosen is chosen (its submenu left closed), as
    // the Down key chooses it, so that a screen reader announces it.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // sendEvent delivers the event before it returns, so the event can live on the stack.
    // postEvent would need one from the heap.
    QCoreApplication::sendEvent(popupMenu_, &down);
}

// Makes an item that stands in for the action: caption, enabled state and visibility are copied to
// it at each change, and choosing it runs the action. The item belongs to `menu`. Both strings
// must be non-null, with an empty one meaning none.
QAction* TBaseGridForm::AddPopupItem(QMenu* menu, Action* action, const char* shortcut, const char* hint,
                                     bool keyTextOnly) {
    auto* entry = new QAction(menu);
    entry->setObjectName(action->objectName() + "Item");
    const QString keys = ToQt(shortcut);
    // The key is shown as the item's own (a screen reader says it apart from the name); an item of
    // a popup menu takes no key by itself.
    entry->setShortcutContext(Qt::WidgetShortcut);
    // PortableText reads names such as "Ctrl+Down" the same way whatever the language of the user
    // interface.
    entry->setShortcut(QKeySequence(keys, QKeySequence::PortableText));
    // Qt may leave shortcuts out of context menus, depending on the platform and style, so showing
    // them is asked for outright.
    entry->setShortcutVisibleInContextMenu(true);
    // The pointers are captured by value because the closure outlives this call.
    const auto follow = [entry, action] {
        entry->setText(ToQt(action->Caption()));
        entry->setEnabled(action->isEnabled());
        entry->setVisible(action->isVisible());
    };
    // The signal reports later changes only, so the first copy is made by hand.
    follow();
    // With the item as the connection's context, Qt drops the connection when the item is
    // destroyed, and the closure cannot touch a dead item.
    connect(action, &QAction::changed, entry, follow);
    connect(entry, &QAction::triggered, action, [action] { action->Execute(); });
    if (*hint) {
        const std::string text = hint;
        // A hint may have a short and a long part: "Hide Column|Hide currently selected column"
        // gives the first as tool tip and the rest as status text. Without a bar, `find` gives
        // npos, substr takes the whole text, and both get the same.
        const size_t bar = text.find('|');
        entry->setToolTip(ToQt(text.substr(0, bar)));
        entry->setStatusTip(ToQt(bar == std::string::npos ? text : text.substr(bar + 1)));
    } else {
        // Copied once, here: unlike the caption, the hints do not follow later changes of the
        // action.
        entry->setToolTip(action->toolTip());
        entry->setStatusTip(action->statusTip());
    }
    // The visible item only displays the key, so a second action, never shown in the menu, does
    // the listening. For a key that another action owns it is left out, or the two would compete
    // for it.
    if (!keys.isEmpty() && !keyTextOnly) {
        auto* key = new QAction(this);
        key->setShortcut(QKeySequence(keys, QKeySequence::PortableText));
        key->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Added to the subwindow and not to the form, so that the key also works when the frame
        // itself has the keyboard, as it does for a minimized window.
        SubWindow()->addAction(key);
        connect(key, &QAction::triggered, action, [action] { action->Execute(); });
    }
    menu->addAction(entry);
    return entry;
}
