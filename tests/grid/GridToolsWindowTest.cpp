// The grid window's copy, print, column and export tools on a test window over a real view, their
// dialogs answered by the scripted user interface, and the window's close and resize steps.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <regex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "DialogControls.h"
#include "core/BaseIniFile.h"
#include "core/CalendarConversion.h"
#include "core/DateTimeText.h"
#include "core/ProcessClock.h"
#include "core/UserFolders.h"
#include "grid/CSVExportManager.h"
#include "grid/GridWindowFixture.h"
#include "grid/RowSteps.h"
#include "grid/TBaseGridOptionForm.h"
#include "grid/TColumnsToHideForm.h"
#include "grid/TExportDataToCSV.h"
#include "grid/TScheduleCSVExportForm.h"
#include "grid/TTitleManagerForm.h"
#include "guisupport/ActiveWindow.h"
#include "guisupport/Keyboard.h"
#include "guisupport/ModalResponder.h"
#include "guisupport/ScriptedUi.h"
#include "guisupport/WindowSystem.h"
#include "store/FilterData.h"
#include "store/WorkTick.h"
#include "support/LogRecorder.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/TestTempDir.h"
#include "support/TestWaits.h"
#include "toolkit/Action.h"
#include "toolkit/CheckBox.h"
#include "toolkit/CheckListBox.h"
#include "toolkit/ComboBox.h"
#include "toolkit/DateTimePicker.h"
#include "toolkit/DrawGrid.h"
#include "toolkit/Edit.h"
#include "toolkit/FindDialog.h"
#include "toolkit/Form.h"
#include "toolkit/ListBox.h"
#include "toolkit/MessageRouter.h"
#include "toolkit/PrintSheets.h"
#include "toolkit/PrinterQueue.h"
#include "toolkit/ProgressBarManager.h"
#include "toolkit/QtText.h"
#include "toolkit/QtUiHost.h"
#include "toolkit/UpDownEdit.h"

namespace {

class GridTools : public MainWindowGridTest {
protected:
    ~GridTools() override { TExportDataToCSV::JoinAll(); }
    // The CSV files in the export directory.
    std::vector<std::string> CsvFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            if (entry.path().extension() == ".csv") names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    size_t WorkspaceNotices() const {
        return static_cast<size_t>(std::count(received.begin(), received.end(), 0x8003u));
    }
};

// A print set-up that chooses A4 paper and a PDF file as the printer (none: the printer as it
// came, for a printer's queue), before the scripted answer.
class PdfPrintUi : public ScriptedUi {
public:
    bool PrintSetup(QWidget* owner, QPrinter* printer) override {
        if (!pdf.empty()) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QString::fromStdString(pdf));
        }
        printer->setPageSize(QPageSize(QPageSize::A4));
        resolution = printer->resolution();
        return ScriptedUi::PrintSetup(owner, printer);
    }
    // Notes whether a progress window was up when the clipboard took its text.
    void SetClipboardText(std::string_view text) override {
        progressUpAtClipboard = progressUp;
        ScriptedUi::SetClipboardText(text);
    }
    std::string pdf;
    int resolution = 0;
    bool progressUpAtClipboard = false;
};

// A print dialog as the user answers it: the report's sheets counted while it is up, as the
// program's dialog counts them, then a PDF file as the printer and the range the user chose.
class RangePrintUi : public ScriptedUi {
public:
    bool SetUpPrint(QWidget* owner, QPrinter& printer, PrintSheets& sheets) override {
        while (sheets.CountMore()) {
        }
        counted = sheets.Counted() ? sheets.Sheets() : -1;
        said = sheets.Text();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPrintRange(range);
        if (range == QPrinter::PageRange) printer.setFromTo(from, to);
        return PrintSetup(owner, &printer);
    }
    std::string pdf;
    QPrinter::PrintRange range = QPrinter::AllPages;
    int from = 0;
    int to = 0;
    int counted = 0;
    std::string said;
};

// The PDF pages of a file.
std::ptrdiff_t PdfPages(const std::string& pdf) {
    const std::regex page("/Type\\s*/Page[^s]");
    return std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator());
}

// What the print dialog says of the report's sheets once they are counted (no longer "about" so
// many), or what it says when the test's time for waits has run out.
std::string CountedSheets(const QWidget& dialog) {
    const auto* count = dialog.findChild<QLabel*>("PrintSheetsLabel");
    if (!count) return "no count of the sheets";
    (void)QTest::qWaitFor([&] { return !count->text().isEmpty() && !count->text().startsWith("about"); },
                          int(TestWaitsLeft().count()));
    return FromQt(count->text());
}

// The description of a desk's printer whose own paper is US Letter (its default), A4 beside it.
constexpr const char* kLetterPrinter = R"ppd(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "DESK.PPD"
*Manufacturer: "Test"
*Product: "(Desk)"
*ModelName: "Desk"
*ShortNickName: "Desk"
*NickName: "Desk"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: Letter
*PageSize Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: Letter
*PageRegion Letter/US Letter: "<</PageSize[612 792]>>setpagedevice"
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: Letter
*ImageableArea Letter/US Letter: "18 36 594 756"
*ImageableArea A4/A4: "18 36 577 806"
*DefaultPaperDimension: Letter
*PaperDimension Letter/US Letter: "612 792"
*PaperDimension A4/A4: "595 842"
)ppd";

// A print server of the test's own: the system's print daemon in the foreground, its settings,
// spool and socket in a folder of the test's, with one printer, "desk", the default one, whose
// paper is US Letter. The process's print client talks to it while it stands. Started() is false,
// with WhyNot(), where the daemon is not installed or does not start.
class DeskPrintServer {
public:
    explicit DeskPrintServer(const TestTempDir& dir)
        : root_(dir.File("cups")), socket_(dir.File("cups.sock")) {
        const QString daemon = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/usr/local/sbin"});
        if (daemon.isEmpty()) {
            why_ = "no print daemon (cupsd) here";
            return;
        }
        for (const char* folder : {"ppd", "spool", "cache", "state", "log"})
            std::filesystem::create_directories(root_ + "/" + folder);
        TestTempDir::Write(root_ + "/cupsd.conf",
                           "Listen " + socket_ +
                               "\nWebInterface No\nLogLevel warn\n"
                               "<Location />\nOrder allow,deny\nAllow all\n</Location>\n");
        TestTempDir::Write(root_ + "/cups-files.conf",
                           "ServerRoot " + root_ + "\nRequestRoot " + root_ + "/spool\nTempDir " + root_ +
                               "/spool\nCacheDir " + root_ + "/cache\nStateDir " + root_ +
                               "/state\nErrorLog " + root_ + "/log/error_log\nAccessLog " + root_ +
                               "/log/access_log\nPageLog " + root_ + "/log/page_log\nFileDevice Yes\n");
        TestTempDir::Write(root_ + "/ppd/desk.ppd", kLetterPrinter);
        TestTempDir::Write(root_ + "/printers.conf",
                           "<DefaultPrinter desk>\nDeviceURI file:///dev/null\nState Idle\nAccepting Yes\n"
                           "</DefaultPrinter>\n");
        daemon_.start(daemon, {"-f", "-c", QString::fromStdString(root_ + "/cupsd.conf"), "-s",
                               QString::fromStdString(root_ + "/cups-files.conf")});
        environment_.Set("CUPS_SERVER", socket_.c_str());
        cupsSetServer(socket_.c_str());
        const auto desk = [] {
            cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, "desk", nullptr);
            if (dest) cupsFreeDests(1, dest);
            return dest != nullptr;
        };
        started_ = QTest::qWaitFor([&] { return daemon_.state() == QProcess::NotRunning || desk(); },
                                   int(TestWaitsLeft().count())) &&
                   daemon_.state() != QProcess::NotRunning;
        if (!started_)
            why_ = "the print daemon did not start: " + TestTempDir::Read(root_ + "/log/error_log") +
                   daemon_.readAllStandardError().toStdString();
    }
    ~DeskPrintServer() {
        cupsSetServer(nullptr);
        if (daemon_.state() == QProcess::NotRunning) return;
        daemon_.terminate();
        if (!daemon_.waitForFinished(int(TestWaitsLeft().count()))) {
            daemon_.kill();
            daemon_.waitForFinished();
        }
    }
    DeskPrintServer(const DeskPrintServer&) = delete;
    DeskPrintServer& operator=(const DeskPrintServer&) = delete;

    bool Started() const { return started_; }
    const std::string& WhyNot() const { return why_; }

private:
    std::string root_;
    std::string socket_;
    ScopedEnvironment environment_;
    QProcess daemon_;
    bool started_ = false;
    std::string why_;
};

// The program's own print dialog, and the queue of the printer chosen in it, whose job is recorded
// rather than sent.
class DeskDialogUi : public ScriptedUi {
public:
    bool SetUpPrint(QWidget* owner, QPrinter& printer, PrintSheets& sheets) override {
        return dialog_.SetUpPrint(owner, printer, sheets);
    }
    std::optional<PrinterQueue> ChosenQueue(const QPrinter& printer) override {
        return PrinterQueue::Of(printer);
    }

private:
    QtUiHost dialog_;
};

}  // namespace

TEST_F(GridTools, ClipboardToolsCopyWhatTheGridShows) {
    ScriptedUi ui;
    Open(3);
    window->ExportAction->Execute();
    EXPECT_EQ(ui.clipboard, "Id\tName\tAmount\n1\tN1\t10\n2\tN2\t20\n3\tN3\t30");
    Grid().SelectCell(2, 2);
    window->CopyCellAction->Execute();
    EXPECT_EQ(ui.clipboard, "N2");
    window->CopyRowAction->Execute();
    EXPECT_EQ(ui.clipboard, "2\tN2\t20");
    window->CopyColumnValuesAction->Execute();
    EXPECT_EQ(ui.clipboard, "N1;N2;N3");

    // A hidden column is never copied.
    view->GetTitleVisibility()["Name"] = false;
    window->ApplyColumnVisibility(view->GetTitleVisibility());
    window->ExportAction->Execute();
    EXPECT_EQ(ui.clipboard, "Id\tAmount\n1\t10\n2\t20\n3\t30");
    Grid().SelectCell(2, 3);
    window->CopyRowAction->Execute();
    EXPECT_EQ(ui.clipboard, "3\t30");
    EXPECT_EQ(ui.busyDepth, 0);
}

// A copy large enough for its memory to be kept for the next one, then a copy of fewer rows and one
// of more: each time the clipboard holds exactly what the grid shows, nothing of the text before.
TEST_F(GridTools, LargeCopiesMadeOneAfterAnotherEachHoldWhatTheGridShows) {
    ScriptedUi ui;
    Open(60000);
    const auto expected = [](int rows) {
        std::string text = "Id\tName\tAmount";
        for (int id = 1; id <= rows; ++id)
            text += "\n" + std::to_string(id) + "\tN" + std::to_string(id) + "\t" + std::to_string(id * 10);
        return text;
    };
    window->ExportAction->Execute();
    EXPECT_EQ(ui.clipboard, expected(60000));
    for (int id = 40001; id <= 60000; ++id) view->RemoveRow(BaseKey(0, id));
    window->RefreshGrid();
    window->ExportAction->Execute();
    EXPECT_EQ(ui.clipboard, expected(40000));
    for (int id = 40001; id <= 70000; ++id) Put(*view, id, id * 10);
    window->RefreshGrid();
    window->ExportAction->Execute();
    EXPECT_EQ(ui.clipboard, expected(70000));
}

TEST_F(GridTools, WithoutDataTheClipboardExportIsTheTitleRowAlone) {
    ScriptedUi ui;
    Open(0);
    EXPECT_FALSE(window->ExportAction->Execute());
    window->ExportActionExecute();
    EXPECT_EQ(ui.clipboard, "Id\tName\tAmount");
}

TEST_F(GridTools, SameTextsInAColumnAreCopiedOnce) {
    ScriptedUi ui;
    Open(3);
    for (int id = 1; id <= 3; ++id) Put(*view, id, 7);
    Grid().SelectCell(view->FindColumn("Amount"), 1);
    window->CopyColumnValuesAction->Execute();
    EXPECT_EQ(ui.clipboard, "7");
}

TEST_F(GridTools, AFailureWhileTheTextIsBuiltShowsItsBoxAndLeavesTheClipboard) {
    struct Failing : TestGridWindow {
        using TestGridWindow::TestGridWindow;
        std::string GetCellText(int col, int row) override {
            if (fail && row == 2) throw std::runtime_error("no text");
            return TestGridWindow::GetCellText(col, row);
        }
        bool CellTextsFromView() override { return false; }  // its texts are its own
        bool fail = false;
    };
    ScriptedUi ui;
    ui.clipboard = "before";
    OpenAs<Failing>(3).fail = true;
    ui.ExpectBox("std::runtime_error", "no text", BoxIcon::None, BoxButtons::Ok, mrOk);
    window->ExportAction->Execute();
    EXPECT_EQ(ui.clipboard, "before");
    EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(GridTools, TheRealClipboardReceivesTheCopy) {
    Open(2);
    Grid().SelectCell(2, 1);
    window->CopyCellAction->Execute();
    EXPECT_EQ(FromQt(QGuiApplication::clipboard()->text()), "N1");
}

TEST_F(GridTools, TheHidingDialogListsTitledColumnsAndEnablesOkAfterAChangeThatLeavesOneVisible) {
    // Amount has no user title: it is not listed and keeps its visibility.
    TitleMap map = titles.GetTitleMap();
    map["Amount"].Title = "";
    titles.SetTitleMap(map);
    ScriptedUi ui;
    Open(2);
    ui.ExpectModal<TColumnsToHideForm>([](TColumnsToHideForm& f) {
        EXPECT_EQ(FromQt(f.windowTitle()), "Column Hiding Selection");
        CheckListBox* list = f.Columns();
        ASSERT_EQ(list->Count(), 2);
        EXPECT_EQ(list->Item(0), "Id");
        EXPECT_EQ(list->Item(1), "Name");
        EXPECT_FALSE(Enabled(f, "OKButton"));
        EXPECT_FALSE(Enabled(f, "ResetAllButton"));
        f.Control<QPushButton>("HideAllButton")->click();
        EXPECT_TRUE(list->IsChecked(0) && list->IsChecked(1));
        EXPECT_FALSE(Enabled(f, "OKButton"));
        EXPECT_FALSE(Enabled(f, "HideAllButton"));
        f.Control<QPushButton>("ResetAllButton")->click();
        EXPECT_TRUE(Enabled(f, "OKButton"));  // every column visible again, after a change
        Toggle(list, 1);
        EXPECT_TRUE(list->IsChecked(1));
        EXPECT_TRUE(Enabled(f, "OKButton"));
        f.Control<QPushButton>("OKButton")->click();
    });
    window->HideColumnsAction->Execute();
    EXPECT_FALSE(view->GetTitleVisibility().at("Name"));
    EXPECT_TRUE(view->GetTitleVisibility().at("Amount"));
    EXPECT_EQ(Grid().ColCount(), 3);
    EXPECT_EQ(WorkspaceNotices(), 1u);

    // Cancel changes nothing.
    ui.ExpectModal<TColumnsToHideForm>([](TColumnsToHideForm& f) {
        Toggle(f.Columns(), 0);
        f.Control<QPushButton>("CancelButton")->click();
    });
    window->HideColumnsAction->Execute();
    EXPECT_TRUE(view->GetTitleVisibility().at("Id"));
    EXPECT_EQ(WorkspaceNotices(), 1u);
}

TEST_F(GridTools, HideOneColumnStopsAtTheLastVisibleColumnWhileTheDialogMayHideThemAll) {
    ScriptedUi ui;
    Open(2);
    Grid().SelectCell(view->FindColumn("Name"), 1);
    window->HideOneColumnAction->Execute();
    EXPECT_FALSE(view->GetTitleVisibility().at("Name"));
    Grid().SelectCell(view->FindColumn("Id"), 1);
    window->HideOneColumnAction->Execute();
    window->Actions().UpdateActions();
    EXPECT_FALSE(window->HideOneColumnAction->isEnabled());
    EXPECT_EQ(WorkspaceNotices(), 2u);

    // In the dialog Hide All leaves OK disabled; with every column hidden all the same, the grid
    // still shows one data column.
    ui.ExpectModal<TColumnsToHideForm>([](TColumnsToHideForm& f) {
        f.HideAllAction()->Execute();
        EXPECT_FALSE(Enabled(f, "OKButton"));
        f.Control<QPushButton>("CancelButton")->click();
    });
    window->HideColumnsAction->Execute();
    view->GetTitleVisibility()["Amount"] = false;
    window->ApplyColumnVisibility(view->GetTitleVisibility());
    EXPECT_EQ(Grid().ColCount(), 2);
}

TEST_F(GridTools, AHiddenColumnKeepsItsWidthThroughASaveAndGetsItBackWhenShown) {
    ScriptedUi ui;
    Open(2);
    const int name = view->FindColumn("Name");
    Grid().SetColWidth(name, 123);
    ui.ExpectModal<TColumnsToHideForm>([](TColumnsToHideForm& f) {
        Toggle(f.Columns(), 2);  // Name
        f.Control<QPushButton>("OKButton")->click();
    });
    window->HideColumnsAction->Execute();
    ASSERT_FALSE(view->GetTitleVisibility().at("Name"));
    {
        BaseIniFile file(Config().SettingsFileName);
        window->SaveWindowConfig(file);
    }
    delete window->SubWindow();
    Open(2);
    ASSERT_FALSE(view->GetTitleVisibility().at("Name"));
    ui.ExpectModal<TColumnsToHideForm>([](TColumnsToHideForm& f) {
        EXPECT_TRUE(f.Columns()->IsChecked(2));
        Toggle(f.Columns(), 2);
        f.Control<QPushButton>("OKButton")->click();
    });
    window->HideColumnsAction->Execute();
    EXPECT_EQ(Grid().ColWidth(view->FindColumn("Name")), 123);
}

TEST_F(GridTools, TheTitleDialogEditsACopyInKeyOrderAndValidatesOnOk) {
    ScriptedUi ui;
    Open(2);
    ui.ExpectModal<TTitleManagerForm>([&](TTitleManagerForm& f) {
        EXPECT_EQ(FromQt(f.windowTitle()), "Titles Edit Form");
        DrawGrid* grid = f.Grid();
        ASSERT_EQ(grid->ColCount(), 4);
        EXPECT_EQ(FromQt(f.CurrentColumnLabel()->text()), "Current Column: Amount");
        EXPECT_FALSE(Enabled(f, "OKButton"));
        EXPECT_FALSE(Enabled(f, "SetUserTitleButton"));
        const int widthBefore = grid->columnWidth(2);

        // Typing without Set and moving away discards the text.
        f.TitleEdit()->selectAll();
        QTest::keyClicks(f.TitleEdit(), "Sum");
        EXPECT_TRUE(Enabled(f, "SetUserTitleButton"));
        f.SelectColumn(2);
        EXPECT_EQ(FromQt(f.CurrentColumnLabel()->text()), "Current Column: Id");
        f.SelectColumn(1);
        EXPECT_EQ(f.TitleEdit()->Text(), "Amount");
        EXPECT_FALSE(Enabled(f, "SetUserTitleButton"));

        // Id titled "Name": the duplicate is named at Id, the first in key order.
        f.SelectColumn(2);
        f.TitleEdit()->selectAll();
        QTest::keyClicks(f.TitleEdit(), "Name");
        f.Control<QPushButton>("SetUserTitleButton")->click();
        EXPECT_TRUE(Enabled(f, "OKButton"));
        EXPECT_GE(grid->columnWidth(2), widthBefore);
        f.SelectColumn(3);
        ui.ExpectBox("Id - User Title Validation", "The title you have provided is already defined for: Name",
                     BoxIcon::Error, BoxButtons::Ok, mrOk);
        f.Control<QPushButton>("OKButton")->click();
        ASSERT_TRUE(f.isVisible());
        EXPECT_EQ(grid->Col(), 2);
        EXPECT_EQ(titles.GetUserTitle("Id"), "Id");

        // The empty title restores the column's name; case alone makes titles differ.
        f.TitleEdit()->clear();
        QTest::keyClicks(f.TitleEdit(), "x");
        f.TitleEdit()->clear();
        f.Control<QPushButton>("SetUserTitleButton")->click();
        EXPECT_EQ(f.WorkingMap().at("Id").Title, "Id");
        f.SelectColumn(3);
        f.TitleEdit()->selectAll();
        QTest::keyClicks(f.TitleEdit(), "id");
        f.Control<QPushButton>("SetUserTitleButton")->click();

        // Colours: the chosen ones, the current column's defaults, then all defaults.
        ui.ExpectColor(ColorValue(0x0000FF));
        f.Control<QPushButton>("BackgroundColorButton")->click();
        ui.ExpectColor(ColorValue(0x00FF00));
        f.Control<QPushButton>("ForegroundColorButton")->click();
        f.SelectColumn(1);
        ui.ExpectColor(ColorValue(0x111111));
        f.Control<QPushButton>("BackgroundColorButton")->click();
        f.Control<QPushButton>("ResetColumnColorsButton")->click();
        EXPECT_EQ(f.WorkingMap().at("Amount").BackgroundColor, TitleProperty::kWindowColor);
        EXPECT_EQ(f.WorkingMap().at("Name").BackgroundColor, 0x0000FF);
        f.Control<QPushButton>("OKButton")->click();
    });
    window->EditColumnPropertiesAction->Execute();
    EXPECT_EQ(titles.GetUserTitle("Name"), "id");
    EXPECT_EQ(titles.GetBackgroundColor("Name", clWindow), ColorValue(0x0000FF));
    EXPECT_EQ(titles.GetForegroundColor("Name", clWindowText), ColorValue(0x00FF00));
    EXPECT_EQ(WorkspaceNotices(), 1u);

    // Global defaults; Cancel drops everything.
    ui.ExpectModal<TTitleManagerForm>([](TTitleManagerForm& f) {
        f.Control<QPushButton>("ResetUserColorsButton")->click();
        f.Control<QPushButton>("ResetUserTitlesButton")->click();
        EXPECT_EQ(f.WorkingMap().at("Name").Title, "Name");
        EXPECT_EQ(f.WorkingMap().at("Name").BackgroundColor, TitleProperty::kWindowColor);
        f.Control<QPushButton>("CancelButton")->click();
    });
    window->EditColumnPropertiesAction->Execute();
    EXPECT_EQ(titles.GetUserTitle("Name"), "id");
    EXPECT_EQ(WorkspaceNotices(), 1u);

    // Default titles reset titles but not colours; OK hands that back.
    ui.ExpectModal<TTitleManagerForm>([](TTitleManagerForm& f) {
        f.Control<QPushButton>("ResetUserTitlesButton")->click();
        f.Control<QPushButton>("OKButton")->click();
    });
    window->EditColumnPropertiesAction->Execute();
    EXPECT_EQ(titles.GetUserTitle("Name"), "Name");
    EXPECT_EQ(titles.GetBackgroundColor("Name", clWindow), ColorValue(0x0000FF));
}

// The title dialog by keys alone: the arrow keys move along the grid of titles, whose cells a
// screen reader hears by their column and row; Tab leaves the grid for the title, Shift+Tab comes
// back, and Return answers OK.
TEST_F(GridTools, TheTitleDialogIsWorkedByKeysAndTabLeavesItsGrid) {
    ScriptedUi ui;
    Open(2);
    ui.ExpectModal<TTitleManagerForm>([&](TTitleManagerForm& f) {
        Activate(&f);
        DrawGrid* grid = f.Grid();
        QWindow* window = f.windowHandle();
        const auto heard = [grid](int col, int row, QAccessible::Text text) {
            QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(grid)->tableInterface();
            return table->cellAt(row, col)->text(text).toStdString();
        };
        ASSERT_EQ(f.focusWidget(), grid);
        EXPECT_EQ(FromQt(f.CurrentColumnLabel()->text()), "Current Column: Amount");
        PlatformKey(window, Qt::Key_Right);
        EXPECT_EQ(FromQt(f.CurrentColumnLabel()->text()), "Current Column: Id");
        EXPECT_EQ(heard(grid->Col(), grid->Row(), QAccessible::Name), "Id, row 1");
        PlatformKey(window, Qt::Key_Tab);
        ASSERT_EQ(f.focusWidget(), f.TitleEdit());
        PlatformType(window, "Ident");
        PlatformKey(window, Qt::Key_Tab);
        ASSERT_EQ(f.focusWidget(), f.Control<QPushButton>("SetUserTitleButton"));
        PlatformKey(window, Qt::Key_Space);
        EXPECT_EQ(f.WorkingMap().at("Id").Title, "Ident");
        PlatformKey(window, Qt::Key_Backtab, Qt::ShiftModifier);
        PlatformKey(window, Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_EQ(f.focusWidget(), grid);
        EXPECT_EQ(grid->Col(), 2);
        EXPECT_EQ(heard(2, 0, QAccessible::Name), "Id, headings");
        EXPECT_EQ(heard(2, 0, QAccessible::Description), "Id");
        EXPECT_EQ(heard(2, 3, QAccessible::Name), "Id, row 3");
        EXPECT_EQ(heard(2, 3, QAccessible::Description), "Ident");
        PlatformKey(window, Qt::Key_Return);
        EXPECT_FALSE(f.isVisible());
    });
    window->EditColumnPropertiesAction->Execute();
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(titles.GetUserTitle("Id"), "Ident");
}

TEST_F(GridTools, AnEmptyTitleFromAWorkspaceIsRefusedOnItsColumn) {
    TitleMap map = titles.GetTitleMap();
    map["Id"].Title = "";
    titles.SetTitleMap(map);
    ScriptedUi ui;
    Open(1);
    ui.ExpectModal<TTitleManagerForm>([&](TTitleManagerForm& f) {
        f.SelectColumn(3);
        ui.ExpectColor(ColorValue(0x0000FF));
        f.Control<QPushButton>("BackgroundColorButton")->click();
        ui.ExpectBox("Id - User Title Validation", "The title you have provided cannot be empty.",
                     BoxIcon::Error, BoxButtons::Ok, mrOk);
        f.Control<QPushButton>("OKButton")->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.Grid()->Col(), 2);
        EXPECT_EQ(f.WorkingMap().at("Name").BackgroundColor, 0x0000FF);  // the edits stay
        f.close();
    });
    window->EditColumnPropertiesAction->Execute();
    EXPECT_EQ(titles.GetBackgroundColor("Name", clWindow), clWindow);
}

// Cancel, an empty answer and the title unchanged change nothing and tell the workspace nothing.
TEST_F(GridTools, EditWindowTitleChangesTheWorkspaceOnlyWithANewTitle) {
    ScriptedUi ui;
    Open(1);
    ui.ExpectInput("Renamed");
    window->EditWindowTitleAction->Execute();
    EXPECT_EQ(ui.prompts.back(), "Window Title - Editing|Title");
    EXPECT_EQ(window->WindowTitle(), "Renamed");
    EXPECT_EQ(window->Caption(), "Renamed");
    EXPECT_EQ(WorkspaceNotices(), 1u);
    for (const std::optional<std::string>& answer :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>("Renamed")}) {
        SCOPED_TRACE(answer.value_or("(Cancel)"));
        ui.ExpectInput(answer);
        window->EditWindowTitleAction->Execute();
        EXPECT_EQ(window->WindowTitle(), "Renamed");
        EXPECT_EQ(window->Caption(), "Renamed");
        EXPECT_EQ(WorkspaceNotices(), 1u);
    }
}

namespace {

// A dialog of the grid window: the key that opens it, its caption and what the user changes in it
// before giving up.
struct CancelledGridDialog {
    const char* name;
    int key;
    std::string caption;
    std::function<void(QWidget& dialog)> change;
};

void PrintTo(const CancelledGridDialog& dialog, std::ostream* out) {
    *out << dialog.name;
}

QPushButton* NamedDialogButton(QWidget& dialog, const char* name) {
    auto* button = dialog.findChild<QPushButton*>(name);
    EXPECT_TRUE(button) << name;
    return button;
}

class GridDialogCancelled : public GridTools, public ::testing::WithParamInterface<CancelledGridDialog> {
protected:
    // What the window would save of itself, its column titles and colours included.
    std::string Saved() {
        const std::string name = dir.File("saved.ini");
        std::filesystem::remove(name);
        {
            BaseIniFile file(name);
            window->SaveWindowConfig(file);
        }
        std::string text = TestTempDir::Read(name);
        for (const auto& [column, property] : titles.GetTitleMap())
            text += column + "=" + property.Title + " " + std::to_string(property.BackgroundColor) + " " +
                    std::to_string(property.ForegroundColor) + "\n";
        return text;
    }
};

const CancelledGridDialog kCancelledGridDialogs[] = {
    {"Title", Qt::Key_W, "Window Title - Editing",
     [](QWidget& dialog) { PlatformType(dialog.windowHandle(), "Mine"); }},
    {"Sort", Qt::Key_S, "Sort Selection Form",
     [](QWidget& dialog) { NamedDialogButton(dialog, "IncAllBtn")->click(); }},
    {"Filter", Qt::Key_F, "Filter Definition Form",
     [](QWidget& dialog) { dialog.findChild<CheckBox*>("FilterNegationCheckBox")->click(); }},
    {"HideColumns", Qt::Key_H, "Column Hiding Selection",
     [](QWidget& dialog) { Toggle(dialog.findChild<CheckListBox*>("ColumnsCheckListBox"), 1); }},
    {"ColumnTitles", Qt::Key_C, "Titles Edit Form",
     [](QWidget& dialog) {
         auto* edit = dialog.findChild<Edit*>("UserTitleEdit");
         edit->selectAll();
         QTest::keyClicks(edit, "Sum");
         NamedDialogButton(dialog, "SetUserTitleButton")->click();
     }},
    {"GridOptions", Qt::Key_N, "Application Grid Options",
     [](QWidget& dialog) {
         auto* edit = dialog.findChild<UpDownEdit*>("RowHeightEdit");
         edit->selectAll();
         QTest::keyClicks(edit, "30");
     }},
    {"ExportSchedule", Qt::Key_B, "Schedule CSV Export Form - Lots",
     [](QWidget& dialog) { NamedDialogButton(dialog, "AddSingleScheduleButton")->click(); }},
};

}  // namespace

// Each dialog that a key opens on the window, changed and then given up with Escape, leaves the
// window as it was and sends the main window no workspace notice (0x8003, 0x8006).
TEST_P(GridDialogCancelled, ByEscapeAfterAChangeItChangesNothing) {
    const CancelledGridDialog& c = GetParam();
    Open(3);
    // A filter whose negation the dialog may toggle.
    ColumnFilter filter;
    filter.ColumnName = "Amount";
    filter.Condition = 3;
    filter.Value = "20";
    view->GetFilter().push_back(filter);
    window->ApplyFilters();
    Activate(&area);
    Grid().setFocus();
    const std::string before = Saved();
    std::string caption;
    bool changed = false;
    ModalResponder responder([&](QWidget* dialog) {
        caption = FromQt(dialog->windowTitle());
        c.change(*dialog);
        // The dialog took the change: its OK is enabled by it, or the title box holds the new title.
        if (auto* box = qobject_cast<QInputDialog*>(dialog))
            changed = box->textValue() == "Mine";
        else
            changed = NamedDialogButton(*dialog, "OKButton")->isEnabled();
        PlatformKey(dialog->windowHandle(), Qt::Key_Escape);
    });
    PlatformKey(area.windowHandle(), c.key, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(caption, c.caption);
    EXPECT_TRUE(changed);
    EXPECT_EQ(responder.Answered(), 1);
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(view->GetDisplayedRowCount(), 3);  // the title row and the amounts 20 and 30
    EXPECT_EQ(std::count_if(received.begin(), received.end(),
                            [](uint32_t m) { return m == 0x8003 || m == 0x8006; }),
              0);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, GridDialogCancelled, ::testing::ValuesIn(kCancelledGridDialogs),
                         [](const ::testing::TestParamInfo<CancelledGridDialog>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(GridTools, GridOptionsAreAppliedOnOk) {
    ScriptedUi ui;
    Open(2);
    ui.ExpectModal<TBaseGridOptionForm>([](TBaseGridOptionForm& f) {
        f.Control<UpDownEdit>("RowHeightEdit")->SetText("30");
        f.Control<QPushButton>("OKButton")->click();
    });
    window->GridOptionsAction->Execute();
    EXPECT_EQ(window->GridOptions().GetRowHeight(), 30);
    EXPECT_EQ(WorkspaceNotices(), 1u);
    ui.ExpectModal<TBaseGridOptionForm>([](TBaseGridOptionForm& f) {
        f.Control<UpDownEdit>("RowHeightEdit")->SetText("20");
        f.Control<QPushButton>("CancelButton")->click();
    });
    window->GridOptionsAction->Execute();
    EXPECT_EQ(window->GridOptions().GetRowHeight(), 30);
    EXPECT_EQ(WorkspaceNotices(), 1u);
}

TEST_F(GridTools, PrintingWritesAsManyPdfPagesAsThePlanHasSheets) {
    PdfPrintUi ui;
    Open(150);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.File("report.pdf")));
    const int sheets = window->PrintGrid(printer);
    EXPECT_GT(sheets, 1);
    EXPECT_EQ(PdfPages(TestTempDir::Read(dir.File("report.pdf"))), sheets);

    // The print action prints on the printer the set-up chose; a cancelled set-up prints nothing.
    ui.pdf = dir.File("accepted.pdf");
    ui.ExpectPrintSetup(true);
    window->PrintAction->Execute();
    ASSERT_TRUE(std::filesystem::exists(ui.pdf));
    EXPECT_GT(PdfPages(TestTempDir::Read(ui.pdf)), 1);
    ui.pdf = dir.File("cancelled.pdf");
    ui.ExpectPrintSetup(false);
    window->PrintAction->Execute();
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_FALSE(std::filesystem::exists(ui.pdf));
}

// The print dialog is told the report's sheets, and the range chosen in it is printed: pages 2 to
// 3 as two sheets (the progress naming the second, sheet 3 of the report's), a range past the end
// as the last sheet, the current page as the current cell's sheet, the selection as the sheets of
// the current row (one across here).
TEST_F(GridTools, ThePrintDialogIsToldTheSheetsAndTheRangeChosenInItIsPrinted) {
    ScopedEnvironment environment;
    environment.Set("CUPS_SERVER", dir.File("no-print-server").c_str());  // the printer a PDF as it comes
    RangePrintUi ui;
    Open(1000);
    const auto print = [&](QPrinter::PrintRange range, int from, int to, const char* file) {
        ui.pdf = dir.File(file);
        ui.range = range;
        ui.from = from;
        ui.to = to;
        ui.progress.clear();
        ui.ExpectPrintSetup(true);
        window->PrintAction->Execute();
        return PdfPages(TestTempDir::Read(ui.pdf));
    };
    const std::ptrdiff_t all = print(QPrinter::AllPages, 0, 0, "all.pdf");
    ASSERT_GT(all, 4);
    EXPECT_EQ(ui.counted, all);
    EXPECT_EQ(ui.said, std::to_string(all) + " pages");

    EXPECT_EQ(print(QPrinter::PageRange, 2, 3, "range.pdf"), 2);
    ASSERT_FALSE(ui.progress.empty());
    EXPECT_EQ(ui.progress.back().text, "Page 3 of " + std::to_string(all));
    EXPECT_EQ(ui.progress.back().total, 2);
    EXPECT_EQ(print(QPrinter::PageRange, int(all), int(all) + 5, "end.pdf"), 1);
    Grid().SelectCell(2, 999);
    EXPECT_EQ(print(QPrinter::CurrentPage, 0, 0, "current.pdf"), 1);
    EXPECT_EQ(print(QPrinter::Selection, 0, 0, "selection.pdf"), 1);
    EXPECT_EQ(ui.Pending(), 0u);
}

// The print dialog worked by keys alone, from the window's popup menu: its options shown by their
// accelerator, the range's first and last page typed. A reversed range is refused with a box that
// says why, the dialog staying up with the range as typed (the first page alone was printed, as if
// asked for); mended, the range prints its sheets, and Escape gives up the dialog, printing nothing.
TEST_F(GridTools, ThePrintDialogIsWorkedByKeysAndRefusesAReversedRange) {
    ScopedEnvironment environment;
    environment.Set("CUPS_SERVER", dir.File("no-print-server").c_str());  // the printer a PDF as it comes
    Open(1000);
    const std::string pdf = dir.File("keys.pdf");
    Activate(&area);
    Grid().setFocus();
    auto* popup = window->findChild<QMenu*>("PopupMenu");
    ASSERT_NE(popup, nullptr);
    const auto focused = [] { return QApplication::focusWidget(); };
    // Tab until the focus is on the widget of that name, at most once round the dialog.
    const auto tabTo = [&](QWidget& dialog, const char* name) {
        for (int i = 0; i < 40 && !(focused() && focused()->objectName() == name); ++i)
            PlatformKey(dialog.windowHandle(), Qt::Key_Tab);
        if (focused() && focused()->objectName() == name) return true;
        ADD_FAILURE() << "Tab never reaches " << name << " from "
                      << (focused() ? focused()->metaObject()->className() : "no widget") << " "
                      << (focused() ? FromQt(focused()->objectName()) : "");
        return false;
    };
    const auto typeInto = [&](QWidget& dialog, const char* name, const QString& text) {
        if (!tabTo(dialog, name)) return false;
        PlatformKey(dialog.windowHandle(), Qt::Key_A, Qt::ControlModifier);
        PlatformType(dialog.windowHandle(), text);
        return true;
    };
    std::vector<std::string> boxes;
    std::vector<std::pair<int, int>> rangeAfterBox;
    int dialogs = 0;
    ModalResponder responder([&](QWidget* modal) {
        if (qobject_cast<QProgressDialog*>(modal)) return;  // the print's own, gone with it
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        QWindow* keys = dialog->windowHandle();
        if (++dialogs > 1) {
            PlatformKey(keys, Qt::Key_Escape);
            return;
        }
        ASSERT_TRUE(WaitActive(dialog));
        ASSERT_EQ(CountedSheets(*dialog), "23 pages");
        ASSERT_TRUE(typeInto(*dialog, "filename", QString::fromStdString(pdf)));
        PlatformKey(keys, Qt::Key_O, Qt::AltModifier);
        ASSERT_TRUE(tabTo(*dialog, "printAll"));
        PlatformKey(keys, Qt::Key_Down);
        auto* range = dialog->findChild<QRadioButton*>("printRange");
        ASSERT_TRUE(range && range->isChecked());
        ASSERT_TRUE(typeInto(*dialog, "from", "5"));
        ASSERT_TRUE(typeInto(*dialog, "to", "3"));
        {
            // The box that Return brings up while this answer runs.
            const ModalResponder boxAnswer([&](QWidget* shown) {
                auto* box = qobject_cast<QMessageBox*>(shown);
                ASSERT_NE(box, nullptr) << shown->metaObject()->className();
                boxes.push_back(FromQt(box->windowTitle()) + "|" + FromQt(box->text()));
                PlatformKey(box->windowHandle(), Qt::Key_Return);
            });
            PlatformKey(keys, Qt::Key_Return);
        }
        if (!dialog->isVisible()) return;
        rangeAfterBox.emplace_back(dialog->findChild<QSpinBox*>("from")->value(),
                                   dialog->findChild<QSpinBox*>("to")->value());
        // The keyboard is back in the dialog, on the range's first page.
        ASSERT_TRUE(WaitActive(dialog));
        EXPECT_EQ(focused(), dialog->findChild<QSpinBox*>("from"));
        ASSERT_TRUE(typeInto(*dialog, "to", "7"));
        PlatformKey(keys, Qt::Key_Return);
    });
    PlatformKey(Grid().window()->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(popup->isVisible());
    PlatformKey(popup->windowHandle(), Qt::Key_P, Qt::NoModifier, "p");
    EXPECT_EQ(boxes,
              (std::vector<std::string>{
                  "Print|The pages from 5 to 3 cannot be printed: the first page comes after the last."}));
    EXPECT_EQ(rangeAfterBox, (std::vector<std::pair<int, int>>{{5, 3}}));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_EQ(PdfPages(TestTempDir::Read(pdf)), 3);

    std::filesystem::remove(pdf);
    PlatformKey(Grid().window()->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
    PlatformKey(popup->windowHandle(), Qt::Key_P, Qt::NoModifier, "p");
    EXPECT_EQ(dialogs, 2);
    EXPECT_FALSE(std::filesystem::exists(pdf));
    EXPECT_FALSE(QApplication::activeModalWidget());
}

// At a desk whose printer's paper is US Letter, the print dialog comes up with that paper, as the
// dialog sets the printer up, and counts the report's sheets on it: the queue gets as many Letter
// sheets as the dialog said. Before, the sheets were counted on A4, Qt's paper for any printer,
// while the dialog printed on the printer's Letter: the count was wrong and so was the last page
// that the range's boxes took.
TEST_F(GridTools, ThePrintDialogCountsTheSheetsOnThePrintersOwnPaper) {
    const DeskPrintServer server(dir);
    if (!server.Started()) GTEST_SKIP() << server.WhyNot();
    DeskDialogUi ui;
    Open(1000);
    Activate(&area);
    Grid().setFocus();
    auto* popup = window->findChild<QMenu*>("PopupMenu");
    ASSERT_NE(popup, nullptr);
    std::string said;
    std::string printer;
    ModalResponder responder([&](QWidget* modal) {
        if (qobject_cast<QProgressDialog*>(modal)) return;
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        ASSERT_TRUE(WaitActive(dialog));
        said = CountedSheets(*dialog);
        if (auto* printers = dialog->findChild<QComboBox*>("printers"))
            printer = FromQt(printers->currentText());
        PlatformKey(dialog->windowHandle(), Qt::Key_Return);
    });
    PlatformKey(Grid().window()->windowHandle(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(popup->isVisible());
    PlatformKey(popup->windowHandle(), Qt::Key_P, Qt::NoModifier, "p");
    EXPECT_EQ(printer, "desk");
    ASSERT_EQ(ui.queued.size(), 1u);
    const ScriptedUi::QueuedJob& job = ui.queued.front();
    EXPECT_EQ(job.queue.printer, "desk");
    ASSERT_FALSE(job.options.empty());
    EXPECT_EQ(job.options.front(), (std::pair<std::string, std::string>("media", "Letter")));
    // Letter across: 11 by 8.5 inches.
    EXPECT_NE(job.document.find("/MediaBox [0 0 792.000000 612.000000]"), std::string::npos);
    EXPECT_EQ(said, "25 pages");
    EXPECT_EQ(PdfPages(job.document), 25);
    EXPECT_TRUE(job.finished);
    EXPECT_EQ(ui.Pending(), 0u);
}

// The report's measures are printer pixels: printed at a PDF printer's own resolution (1200 dpi),
// an A4 landscape sheet holds several dozen rows; at the screen's 96 dpi it held 9, and 150 rows
// took 17 sheets.
TEST_F(GridTools, ThePrintActionPrintsAtThePrintersOwnResolution) {
    PdfPrintUi ui;
    Open(150);
    ui.pdf = dir.File("rows.pdf");
    ui.ExpectPrintSetup(true);
    window->PrintAction->Execute();
    QPrinter pdfPrinter(QPrinter::HighResolution);
    pdfPrinter.setOutputFormat(QPrinter::PdfFormat);
    EXPECT_EQ(ui.resolution, pdfPrinter.resolution());
    const std::ptrdiff_t pages = PdfPages(TestTempDir::Read(ui.pdf));
    EXPECT_GE(pages, 3);  // at most 75 rows a sheet
    EXPECT_LE(pages, 6);  // at least 25
    ASSERT_FALSE(ui.progress.empty());
    EXPECT_EQ(ui.progress.back().total, pages);
}

// The progress window names the page being made of the sheets; its Cancel after a sheet abandons
// the job, which leaves no file (the PDF printer cannot abort), and nothing up or running: the next
// print goes through in full.
TEST_F(GridTools, CancelInThePrintsProgressWindowLeavesNoFile) {
    PdfPrintUi ui;
    Open(1000);
    ui.pdf = dir.File("cancelled.pdf");
    ui.ExpectPrintSetup(true);
    ui.cancelProgress = [](const ScriptedUi::ProgressShown&) { return true; };
    window->PrintAction->Execute();
    ASSERT_EQ(ui.progress.size(), 1u);
    const ScriptedUi::ProgressShown shown = ui.progress.front();
    EXPECT_EQ(shown.caption, "Printing");
    EXPECT_EQ(shown.done, 1);
    EXPECT_GT(shown.total, 10);
    EXPECT_EQ(shown.text, "Page 2 of " + std::to_string(shown.total));
    EXPECT_FALSE(std::filesystem::exists(ui.pdf));
    EXPECT_FALSE(ui.progressUp);
    EXPECT_EQ(ui.busyDepth, 0);

    ui.cancelProgress = nullptr;
    ui.progress.clear();
    ui.pdf = dir.File("whole.pdf");
    ui.ExpectPrintSetup(true);
    window->PrintAction->Execute();
    EXPECT_EQ(PdfPages(TestTempDir::Read(ui.pdf)), shown.total);
    EXPECT_EQ(ui.progressWindows, 2);
    EXPECT_FALSE(ui.progressUp);
    ASSERT_FALSE(ui.progress.empty());
    for (std::size_t i = 1; i < ui.progress.size(); ++i)
        EXPECT_GT(ui.progress[i].done, ui.progress[i - 1].done);
}

TEST_F(GridTools, TheCsvExportWritesTheDisplayedRowsOfTheVisibleColumns) {
    Open(3);
    window->SortCriteria = {SortSelectionData("Id", false)};
    view->SetSortCriteria(window->SortCriteria);
    window->SortActive = true;
    window->SortRows();
    view->GetTitleVisibility()["Name"] = false;
    window->ApplyColumnVisibility(view->GetTitleVisibility());
    window->ExportToCSVAction->Execute();
    TExportDataToCSV::JoinAll();
    const auto files = CsvFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0], std::regex("Lots_[0-9]{14}\\.csv"))) << files[0];
    EXPECT_EQ(TestTempDir::Read(dir.File(files[0])), "Id;Amount;\n3;30;\n2;20;\n1;10;\n");
}

// An export over a file of its name that the user made read-only leaves that file as it was and
// says why in the log; one over the user's link writes the file the link leads to, and the link
// stays; a link that another user put at the name (known ahead: it holds the second) is not
// followed, the file it leads to left as it was. The name holds the second of the export: a file
// (or link) of it stands for every second the test can run to, so that Ctrl+B meets one of them
// however slow the machine. Only the superuser can give a link to another user.
TEST_F(GridTools, TheCsvExportLeavesAReadOnlyFileAsItWasAndWritesThroughALink) {
    Open(2);
    Activate(&area);
    Grid().setFocus();
    ResetCurrentTimeCache();
    const int64_t start = ReadCurrentTime();
    std::vector<std::string> names;
    for (int64_t second = 0; second <= kWatchdogEnd.count(); ++second)
        names.push_back(std::string("Lots_") +
                        FormatTmCompactDateTime(BreakDownLocalTime(start + second * 1000000000)) + ".csv");
    const std::string exported = "Id;Name;Amount;\n1;N1;10;\n2;N2;20;\n";
    const std::string linked = dir.File("linked");
    std::filesystem::create_directory(linked);
    enum class Kind { ReadOnly, OwnLink, AnothersLink };
    const struct {
        const char* name;
        Kind kind;
        const char* refusal;  // in the log; none when the file is written
    } cases[] = {{"read-only", Kind::ReadOnly, "the file is read-only"},
                 {"link", Kind::OwnLink, nullptr},
                 {"another user's link", Kind::AnothersLink, "Permission denied"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kind == Kind::AnothersLink && ::geteuid() != 0) continue;
        const bool link = c.kind != Kind::ReadOnly;
        for (const std::string& name : names) {
            const std::string file = link ? linked + "/" + name : dir.File(name);
            TestTempDir::Write(file, "mine;\n");
            ASSERT_EQ(::chmod(file.c_str(), link ? 0600 : 0444), 0);
            if (link) std::filesystem::create_symlink(file, dir.File(name));
            if (c.kind == Kind::AnothersLink) {
                ASSERT_EQ(::lchown(dir.File(name).c_str(), 65534, 65534), 0);
            }
        }
        LogRecorder log;
        PlatformKey(area.windowHandle(), Qt::Key_B, Qt::ControlModifier);
        TExportDataToCSV::JoinAll();
        int written = 0;
        for (const std::string& name : names) {
            const std::string file = link ? linked + "/" + name : dir.File(name);
            EXPECT_EQ(std::filesystem::is_symlink(dir.File(name)), link) << name;
            const std::string text = TestTempDir::Read(file);
            if (text == exported)
                ++written;
            else
                EXPECT_EQ(text, "mine;\n") << name;
            struct stat status {};
            ASSERT_EQ(::stat(file.c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 07777, link ? 0600u : 0444u) << name;
        }
        EXPECT_EQ(written, c.refusal ? 0 : 1);
        if (c.refusal) {
            EXPECT_TRUE(log.Has(3, c.refusal));
        }
        // Nothing else beside them: no temporary left.
        for (const std::string& folder : {dir.Path(), linked})
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                const std::string name = entry.path().filename().string();
                EXPECT_TRUE(!name.starts_with("Lots") ||
                            std::find(names.begin(), names.end(), name) != names.end())
                    << name;
            }
        for (const std::string& name : names) {
            std::filesystem::remove(dir.File(name));
            if (link) std::filesystem::remove(linked + "/" + name);
        }
    }
}

TEST_F(GridTools, TheCsvTitleIsReadAfreshFromTheSettingsFileAndAMissingDirectoryFallsBack) {
    {
        BaseIniFile file(Config().SettingsFileName);
        file.WriteString("Lots1", "WindowTitle", "Saved/Title");
    }
    Open(1);
    window->SetWindowTitle("Changed");
    // Writes the title to the settings file (a null one leaves the file as it is) and exports; the
    // name of the one file the export adds.
    const auto exportUnder = [&](const char* title) {
        if (title) {
            BaseIniFile file(Config().SettingsFileName);
            file.WriteString("Lots1", "WindowTitle", title);
        }
        const std::vector<std::string> before = CsvFiles();
        window->ExportToCSV();
        TExportDataToCSV::JoinAll();
        std::vector<std::string> added;
        for (const std::string& name : CsvFiles())
            if (std::find(before.begin(), before.end(), name) == before.end()) added.push_back(name);
        return added.size() == 1 ? added[0] : std::to_string(added.size()) + " files added";
    };
    const struct {
        const char* title;
        std::string prefix;
    } cases[] = {
        {nullptr, "Saved_Title_"},  // as the settings file held it when the window opened
        {"Later", "Later_"},
        // A title's letters beyond ASCII name the file in the file system's bytes.
        {"M\xFCller \x80", "M\xC3\xBCller \xE2\x82\xAC_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        const std::string name = exportUnder(c.title);
        EXPECT_TRUE(name.starts_with(c.prefix)) << name;
    }
    EXPECT_EQ(CsvFiles().size(), 3u);
    EXPECT_EQ(window->ExportDirectory(), dir.Path() + "/");

    // A window whose directory is missing exports to the user's working directory, never beside
    // the program, and keeps exporting there once the directory exists.
    BaseGridConfig config = Config();
    config.WindowSection = "Lots2";
    config.WorkingDirectory = dir.File("missing");
    config.WindowTitle = "Fallback" + std::to_string(QCoreApplication::applicationPid());
    delete window->SubWindow();
    Open(1, config);
    const std::filesystem::path work = UserFolders::DefaultWorkingDirectory();
    const std::filesystem::path exe = PathFromQt(QCoreApplication::applicationDirPath());
    const auto exportedTo = [&](const std::filesystem::path& folder) {
        std::vector<std::filesystem::path> found;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().filename().string().starts_with(config.WindowTitle + "_"))
                found.push_back(entry.path());
        return found;
    };
    const auto exported = [&] { return exportedTo(work); };
    const auto removeExported = [&] {
        for (const std::filesystem::path& file : exportedTo(work)) std::filesystem::remove(file);
        for (const std::filesystem::path& file : exportedTo(exe)) std::filesystem::remove(file);
    };
    struct Cleanup {
        std::function<void()> run;
        ~Cleanup() { run(); }
    } cleanup{[&] {
        TExportDataToCSV::JoinAll();
        removeExported();
    }};
    window->ExportToCSVAction->Execute();
    TExportDataToCSV::JoinAll();
    ASSERT_EQ(exported().size(), 1u);
    EXPECT_EQ(TestTempDir::Read(exported()[0].string()), "Id;Name;Amount;\n1;N1;10;\n");
    EXPECT_EQ(window->ExportDirectory(), work.string());
    EXPECT_TRUE(exportedTo(exe).empty());
    removeExported();
    std::filesystem::create_directory(config.WorkingDirectory);
    window->ExportToCSVAction->Execute();
    TExportDataToCSV::JoinAll();
    EXPECT_EQ(exported().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_empty(config.WorkingDirectory));
}

TEST_F(GridTools, AScheduleTickAtADueTimeWritesOneExport) {
    Open(2);
    std::string now = "20210203115959";
    window->ExportSchedule = {"090000", "120000"};
    window->ExportManager() = CSVExportManager([&] { return now; });
    window->ExportManager().ScheduleNext(window->ExportSchedule);
    MessageRouter::SendMessage(window->Handle(), TBaseGridForm::kScheduledExport, 0, 0);
    TExportDataToCSV::JoinAll();
    EXPECT_TRUE(CsvFiles().empty());
    now = "20210203120005";
    MessageRouter::SendMessage(window->Handle(), TBaseGridForm::kScheduledExport, 0, 0);
    MessageRouter::SendMessage(window->Handle(), TBaseGridForm::kScheduledExport, 0, 0);
    TExportDataToCSV::JoinAll();
    EXPECT_EQ(CsvFiles().size(), 1u);
    EXPECT_EQ(window->ExportManager().NextTime(), "");
}

TEST_F(GridTools, TheScheduleDialogAddsTimesAndSeriesAndConfirmsTheChange) {
    ScriptedUi ui;
    Open(1);
    window->ExportSchedule = {"070000"};
    ui.ExpectModal<TScheduleCSVExportForm>([&](TScheduleCSVExportForm& f) {
        EXPECT_EQ(FromQt(f.windowTitle()), "Schedule CSV Export Form - Lots");
        EXPECT_EQ(f.FrequencyUnit()->Text(), "hour");
        EXPECT_EQ(f.Frequency()->Maximum(), 12);
        EXPECT_EQ(f.Schedules()->Count(), 1);
        EXPECT_FALSE(Enabled(f, "OKButton"));

        f.StartTime()->SetTime(QTime(8, 0, 0));
        f.EndTime()->SetTime(QTime(9, 0, 0));
        ComboBox* unit = f.FrequencyUnit();
        unit->SetText("second");
        emit unit->activated(unit->currentIndex());
        EXPECT_EQ(f.Frequency()->Maximum(), 120);
        unit->SetText("minute");
        emit unit->activated(unit->currentIndex());
        f.Frequency()->SetPosition(15);
        // A text that is not the position's number is put back when the edit is left.
        f.Frequency()->SetText("1x5");
        emit f.Frequency()->editingFinished();
        EXPECT_EQ(f.Frequency()->Text(), "15");
        f.Control<QPushButton>("AddMultipleSchedulesButton")->click();
        EXPECT_EQ(f.WorkingSet(), (std::set<std::string>{"070000", "081500", "083000", "084500"}));
        f.StartIncluded()->SetChecked(true);
        f.EndIncluded()->SetChecked(true);
        f.Control<QPushButton>("AddMultipleSchedulesButton")->click();
        EXPECT_EQ(f.WorkingSet().size(), 6u);
        EXPECT_EQ(f.Schedules()->Count(), 6);

        // Equal ends: the box, nothing added.
        f.EndTime()->SetTime(QTime(8, 0, 0));
        ui.ExpectBox("Time Range Validation Error",
                     "Ending time cannot be the same or prior to starting time", BoxIcon::Error,
                     BoxButtons::Ok, mrOk);
        f.Control<QPushButton>("AddMultipleSchedulesButton")->click();
        EXPECT_EQ(f.WorkingSet().size(), 6u);

        // Remove one: the line at the same index is selected.
        f.Schedules()->SetItemIndex(1);
        EXPECT_TRUE(f.Remove()->Execute());
        EXPECT_EQ(f.WorkingSet().count("080000"), 0u);
        EXPECT_EQ(f.Schedules()->Item(f.Schedules()->ItemIndex()), "081500");

        // After Remove All OK stays disabled until a time is added.
        f.Control<QPushButton>("RemoveAllSchedulesButton")->click();
        EXPECT_FALSE(Enabled(f, "OKButton"));
        EXPECT_FALSE(Enabled(f, "RemoveAllSchedulesButton"));
        f.SingleTime()->SetTime(QTime(12, 0, 0));
        f.Control<QPushButton>("AddSingleScheduleButton")->click();
        f.Control<QPushButton>("AddSingleScheduleButton")->click();
        EXPECT_EQ(f.WorkingSet(), (std::set<std::string>{"120000"}));
        EXPECT_TRUE(Enabled(f, "OKButton"));

        const std::string text =
            "You are about to change the schedule definition\n\nPress OK button to proceed with the "
            "modification.";
        ui.ExpectBox("CSV Schedule Modification", text, BoxIcon::Information, BoxButtons::OkCancel, mrCancel);
        f.Control<QPushButton>("OKButton")->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(window->ExportSchedule, (std::set<std::string>{"070000"}));
        ui.ExpectBox("CSV Schedule Modification", text, BoxIcon::Information, BoxButtons::OkCancel, mrOk);
        f.Control<QPushButton>("OKButton")->click();
    });
    window->ScheduleCSVExportAction->Execute();
    EXPECT_EQ(window->ExportSchedule, (std::set<std::string>{"120000"}));
    EXPECT_EQ(WorkspaceNotices(), 0u);
}

// The schedule dialog worked by keys: a series's times typed into its pickers, its unit chosen
// and its step typed. A step outside the unit's range (or no number) is refused with a box that
// says why, the keyboard back on the step, and nothing is added (the series went
// in one-second, one-minute or one-hour steps before, whatever was typed); a step in range adds
// its series.
TEST_F(GridTools, TheScheduleDialogRefusesAStepOutsideItsRangeAndSaysWhy) {
    Open(1);
    Activate(&area);
    Grid().setFocus();
    const struct {
        const char* typed;
        std::string box;  // empty: none
        std::set<std::string> added;
    } cases[] = {
        {"500",
         "Repeat every 500 minute cannot be used: the repetition must be a whole number from 1 to 120.",
         {}},
        {"0",
         "Repeat every 0 minute cannot be used: the repetition must be a whole number from 1 to 120.",
         {}},
        {"", "Repeat every  minute cannot be used: the repetition must be a whole number from 1 to 120.", {}},
        {"15", "", {"081500", "083000", "084500"}},
    };
    std::vector<std::string> boxes;
    int forms = 0;
    ModalResponder responder([&](QWidget* modal) {
        if (qobject_cast<QMessageBox*>(modal)) return;  // answered below
        auto* f = dynamic_cast<TScheduleCSVExportForm*>(modal);
        ASSERT_NE(f, nullptr) << modal->metaObject()->className();
        ++forms;
        QWindow* keys = f->windowHandle();
        ASSERT_TRUE(WaitActive(f));
        const ModalResponder boxAnswer([&](QWidget* shown) {
            if (shown == f) return;
            auto* box = qobject_cast<QMessageBox*>(shown);
            ASSERT_NE(box, nullptr) << shown->metaObject()->className();
            boxes.push_back(FromQt(box->windowTitle()) + "|" + FromQt(box->text()));
            PlatformKey(box->windowHandle(), Qt::Key_Return);
        });
        PlatformKey(keys, Qt::Key_N, Qt::AltModifier);
        PlatformType(keys, "080000");
        PlatformKey(keys, Qt::Key_E, Qt::AltModifier);
        PlatformType(keys, "090000");
        PlatformKey(keys, Qt::Key_V, Qt::AltModifier);
        PlatformKey(keys, Qt::Key_Tab);
        PlatformType(keys, "m");
        ASSERT_EQ(f->FrequencyUnit()->Text(), "minute");
        auto* add = f->Control<QPushButton>("AddMultipleSchedulesButton");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            boxes.clear();
            PlatformKey(keys, Qt::Key_V, Qt::AltModifier);
            PlatformKey(keys, Qt::Key_A, Qt::ControlModifier);
            PlatformKey(keys, Qt::Key_Delete);
            PlatformType(keys, c.typed);
            PlatformKey(keys, Qt::Key_D, Qt::AltModifier);
            // The button's mnemonic presses it for a moment, then clicks it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !add->isDown(); }, int(TestWaitsLeft().count())));
            EXPECT_EQ(f->WorkingSet(), c.added);
            if (c.box.empty()) {
                EXPECT_TRUE(boxes.empty());
                continue;
            }
            EXPECT_EQ(boxes, std::vector<std::string>{"Time Range Validation Error|" + c.box});
            ASSERT_TRUE(WaitActive(f));
            EXPECT_EQ(QApplication::focusWidget(), f->Frequency());
            // Left for the box, the edit shows the step's position again.
            EXPECT_EQ(f->Frequency()->Text(), "1");
        }
        PlatformKey(keys, Qt::Key_Escape);
    });
    PlatformKey(area.windowHandle(), Qt::Key_B, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(forms, 1);
    EXPECT_TRUE(window->ExportSchedule.empty());
}

TEST_F(GridTools, OpeningSendsNoNoticeWhileResizingAndClosingTheShownWindowDo) {
    Open(2);
    QApplication::processEvents();
    EXPECT_EQ(WorkspaceNotices(), 0u);
    window->SubWindow()->resize(window->SubWindow()->size() + QSize(40, 30));
    QApplication::processEvents();
    EXPECT_EQ(WorkspaceNotices(), 1u);

    // An open find dialog refuses the close; then CanCloseWindow answers and the close notices.
    ScriptedUi ui;
    window->FindDialogShow();
    window->SubWindow()->close();
    QApplication::processEvents();
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->IsChildClosed());
    window->FindDialogClose();
    window->SubWindow()->close();
    QApplication::processEvents();
    EXPECT_EQ(WorkspaceNotices(), 2u);
}

namespace {

// A view whose walk over its rows is slow: each row it hands out takes kSlowRow. The tools that
// read many rows take this long over a few thousand rows as over a million at real size.
class SlowLotView : public LotView {
public:
    static constexpr std::chrono::microseconds kSlowRow{250};
    unsigned WalkRows(unsigned first, unsigned last, bool allRows, const RowVisit& visit) const override {
        ++walks;
        return LotView::WalkRows(first, last, allRows, [&](const RowCells& row) {
            const auto until = std::chrono::steady_clock::now() + kSlowRow;
            while (std::chrono::steady_clock::now() < until) {
            }
            return visit(row);
        });
    }
    mutable int walks = 0;
};

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A long step of the window that the user starts by keys, and what it would have done.
struct LongStep {
    const char* name;
    std::string caption;
    std::function<void()> start;
    std::function<bool()> done;  // what the step makes is there
};

}  // namespace

class GridLongSteps : public GridTools {
protected:
    // A window over a slow view of the lots 1..rows, active, its grid with the keyboard.
    void OpenSlow(int rows) {
        slow = new SlowLotView;
        for (int id = 1; id <= rows; ++id) Put(*slow, id, id * 10);
        view = slow;
        window = new TestGridWindow(&area, nullptr, Config(), &titles, slow);
        window->Show();
        QApplication::processEvents();
        Activate(&area);
        Grid().setFocus();
        Grid().SelectCell(2, 1);
    }
    // Opens the grid's popup menu as the Menu key does and types its item's mnemonic.
    void PopupItem(char mnemonic) {
        const QPoint at = Grid().CellCentre(Grid().Col(), Grid().Row());
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, at, Grid().viewport()->mapToGlobal(at));
        QApplication::sendEvent(&Grid(), &menuKey);
        ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; },
                                    int(TestWaitsLeft().count())));
        PlatformType(QApplication::activePopupWidget()->windowHandle(), QString(QChar(mnemonic)));
    }
    void Find(const std::string& text) {
        PlatformKey(area.windowHandle(), Qt::Key_F, Qt::ControlModifier);
        FindDialog& find = *window->GetFindDialog();
        ASSERT_TRUE(QTest::qWaitFor([&] { return find.isVisible(); }, int(TestWaitsLeft().count())));
        find.SetFindText(text);
        PlatformKey(find.windowHandle(), Qt::Key_Return);
    }

    SlowLotView* slow = nullptr;
    PdfPrintUi ui;
};

// The long steps, each a test of its own (GridLongStep, below).
enum class LongStepKind { CopyAll, CopyColumnValues, CsvExport, Find, Print };

class GridLongStep : public GridLongSteps, public ::testing::WithParamInterface<LongStepKind> {
protected:
    LongStep Step() {
        const std::string pdf = dir.File("report.pdf");
        switch (GetParam()) {
            case LongStepKind::CopyAll:
                return {"copy all", "Copying",
                        [this] { PlatformKey(area.windowHandle(), Qt::Key_Insert, Qt::ControlModifier); },
                        [this] { return ui.clipboard.find("5000\tN5000\t50000") != std::string::npos; }};
            case LongStepKind::CopyColumnValues:
                return {"copy column values", "Copying",
                        [this] { PlatformKey(area.windowHandle(), Qt::Key_F8, Qt::ControlModifier); },
                        [this] { return ui.clipboard.find("N4999;") != std::string::npos; }};
            case LongStepKind::CsvExport:
                return {"CSV export", "Exporting",
                        [this] { PlatformKey(area.windowHandle(), Qt::Key_B, Qt::ControlModifier); },
                        [this] {
                            TExportDataToCSV::JoinAll();
                            return !CsvFiles().empty();
                        }};
            case LongStepKind::Find:
                return {"find", "Searching", [this] { Find("N4999"); },
                        [this] { return Grid().Row() == 4999; }};
            case LongStepKind::Print:
                return {"print", "Printing",
                        [this, pdf] {
                            ui.pdf = pdf;
                            ui.ExpectPrintSetup(true);
                            PopupItem('p');
                        },
                        [pdf] { return std::filesystem::exists(pdf); }};
        }
        return {};
    }
};

// A step that reads every row, at a window slow enough for it to last seconds: its progress shows,
// the window is painted while it is up, and Escape at the progress window stops the step with
// nothing done: the clipboard as it was, no CSV file, no PDF, no find's box, the selection where
// it was. Nothing of the step stays up, and the step runs in full afterwards (a copy's progress
// up until the clipboard holds the text).
TEST_P(GridLongStep, ShowsItsProgressKeepsTheWindowPaintedAndTakesCancelByItsKey) {
    const LongStep step = Step();
    OpenSlow(5000);
    PaintCounter painted(Grid().viewport());
    ui.realProgressWindow = true;
    ui.clipboard = "before";
    ui.progress.clear();
    int paintsAtFirst = -1;
    bool paintedMeanwhile = false;
    ui.cancelProgress = [&](const ScriptedUi::ProgressShown& shown) {
        // Up until its Cancel is taken.
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (!progress || shown.caption != step.caption) return false;
        if (paintsAtFirst < 0) {
            paintsAtFirst = painted.paints;
            Grid().viewport()->update();
        } else if (!paintedMeanwhile) {
            paintedMeanwhile = painted.paints > paintsAtFirst;
            QueueKey(progress->windowHandle(), Qt::Key_Escape);
        }
        return false;
    };
    step.start();
    // The keyboard is back at the grid once the progress window has gone.
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == &Grid(); },
                                int(TestWaitsLeft().count())));
    ASSERT_TRUE(window);
    ASSERT_GE(ui.progress.size(), 2u);
    EXPECT_EQ(ui.progress.front().caption, step.caption);
    EXPECT_TRUE(paintedMeanwhile);
    EXPECT_FALSE(step.done());
    EXPECT_EQ(ui.clipboard, "before");
    EXPECT_EQ(Grid().Row(), 1);
    EXPECT_FALSE(ui.progressUp);
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_EQ(ui.busyDepth, 0);
    EXPECT_EQ(ui.Pending(), 0u);

    // Left to run, it does its work.
    ui.cancelProgress = nullptr;
    Grid().SelectCell(2, 1);
    ui.progressUpAtClipboard = false;
    step.start();
    EXPECT_TRUE(step.done());
    EXPECT_EQ(ui.progressUpAtClipboard, step.caption == "Copying");
    EXPECT_FALSE(ui.progressUp);
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == &Grid(); },
                                int(TestWaitsLeft().count())));
    if (window->GetFindDialog()->isVisible()) window->GetFindDialog()->close();
}

std::string LongStepName(const ::testing::TestParamInfo<LongStepKind>& info) {
    static const char* const names[] = {"CopyAll", "CopyColumnValues", "CsvExport", "Find", "Print"};
    return names[int(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Each, GridLongStep,
                         ::testing::Values(LongStepKind::CopyAll, LongStepKind::CopyColumnValues,
                                           LongStepKind::CsvExport, LongStepKind::Find, LongStepKind::Print),
                         LongStepName);

// The print dialog comes at once: nothing of the rows is read before it. The progress then names
// the page being made, "of about" while the rows are measured, the count's thousands set apart.
TEST_F(GridLongSteps, ThePrintDialogComesBeforeAnyRowIsReadAndTheProgressNamesThePage) {
    OpenSlow(60000);
    ui.pdf = dir.File("report.pdf");
    ui.ExpectPrintSetup(true).WhileUp([&] {
        EXPECT_EQ(slow->walks, 0);
        EXPECT_EQ(ui.progressWindows, 0);
    });
    ui.cancelProgress = [](const ScriptedUi::ProgressShown&) { return true; };
    PopupItem('p');
    ASSERT_EQ(ui.progress.size(), 1u);
    EXPECT_TRUE(std::regex_match(ui.progress[0].text, std::regex("Page 1 of about [0-9],[0-9]{3}")))
        << ui.progress[0].text;
    EXPECT_EQ(ui.progress[0].total, 60000);
    EXPECT_EQ(ui.progress[0].done, RowSteps::kRows);
    EXPECT_FALSE(std::filesystem::exists(ui.pdf));
}

// A job for a printer's queue is drawn into a spool file of the program's and handed to the queue
// only complete. Cancelled at its progress window after a sheet, it makes no job at the queue;
// left to run, the queue gets one job of every sheet, the spool file's bytes whole, with the
// copies, collation, sides and the dialog's options that the printer was set up with, the paper in
// landscape. A queue that refuses the job says why in a box. No spool file is left behind by any
// of them.
TEST_F(GridLongSteps, APrintersQueueGetsTheJobOnlyOnceItIsComplete) {
    TestTempDir spoolPlace;
    ScopedEnvironment environment;
    environment.Set("TMPDIR", spoolPlace.Path().c_str());
    const auto leftInSpool = [&] {
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(spoolPlace.Path()))
            left.push_back(entry.path().string());
        return left;
    };
    // The spool file as the queue's first part is taken.
    std::string spooled;
    ui.queuePart = [&](const ScriptedUi::QueuedJob& job) {
        if (job.parts.size() > 1) return;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(spoolPlace.Path()))
            if (entry.is_regular_file()) spooled = TestTempDir::Read(entry.path().string());
    };
    OpenSlow(600);
    const PrinterQueue office{
        "office/draft", 2, true, PrinterQueue::Sides::Automatic, {{"job-priority", "80"}}};

    ui.ExpectPrintSetup(true).ToQueue(office);
    ui.cancelProgress = [&](const ScriptedUi::ProgressShown& shown) {
        return shown.text.starts_with("Page 2 of ");
    };
    PopupItem('p');
    ASSERT_FALSE(ui.progress.empty());
    EXPECT_TRUE(ui.queued.empty());
    EXPECT_EQ(leftInSpool(), std::vector<std::string>{});

    ui.cancelProgress = nullptr;
    ui.progress.clear();
    ui.ExpectPrintSetup(true).ToQueue(office);
    PopupItem('p');
    ASSERT_EQ(ui.queued.size(), 1u);
    const ScriptedUi::QueuedJob& job = ui.queued.front();
    EXPECT_EQ(job.queue.printer, "office/draft");
    EXPECT_EQ(job.title, QCoreApplication::applicationName().toStdString());
    EXPECT_EQ(job.options, (PrinterQueue::Options{{"media", "A4"},
                                                  {"copies", "2"},
                                                  {"Collate", "True"},
                                                  {"sides", "two-sided-short-edge"},
                                                  {"landscape", ""},
                                                  {"job-priority", "80"}}));
    EXPECT_TRUE(job.finished);
    EXPECT_FALSE(job.cancelled);
    ASSERT_FALSE(spooled.empty());
    EXPECT_TRUE(job.document == spooled) << job.document.size() << " bytes of " << spooled.size();
    const auto pages = std::find_if(ui.progress.rbegin(), ui.progress.rend(),
                                    [](const auto& shown) { return shown.text.starts_with("Page "); });
    ASSERT_NE(pages, ui.progress.rend());
    EXPECT_GT(pages->total, 5);
    EXPECT_EQ(PdfPages(job.document), pages->total);
    EXPECT_EQ(leftInSpool(), std::vector<std::string>{});

    ui.queueRefusal = "The printer or class does not exist.";
    ui.ExpectPrintSetup(true).ToQueue(office);
    ui.ExpectBox(
        "Print",
        "The report could not be sent to the printer office/draft: The printer or class does not exist.",
        BoxIcon::Error, BoxButtons::Ok, mrOk);
    PopupItem('p');
    EXPECT_EQ(ui.queued.size(), 1u);
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(leftInSpool(), std::vector<std::string>{});
}

// The queue takes a job a part at a time under the print's progress window, which stays up until
// the queue has the whole job: its bar and percentage move over the parts and the window is
// painted meanwhile. Escape at the progress window while the parts go cancels the job at the
// queue, before it had all of them, with no box and no spool file left.
TEST_F(GridLongSteps, TheQueueTakesTheJobInPartsUnderTheProgressWhoseCancelCancelsIt) {
    TestTempDir spoolPlace;
    ScopedEnvironment environment;
    environment.Set("TMPDIR", spoolPlace.Path().c_str());
    OpenSlow(600);
    PaintCounter painted(Grid().viewport());
    ui.realProgressWindow = true;
    ui.queuePartSize = 8 * 1024;
    // A queue that takes its time over each part, so that the progress comes up to date between two.
    ui.queuePart = [](const ScriptedUi::QueuedJob&) {
        std::this_thread::sleep_for(ProgressBarManager::kInterval);
    };
    const std::regex sendingText("Sending the report to the printer office: [0-9]+%");
    const auto sending = [&] {
        std::vector<ScriptedUi::ProgressShown> shown;
        for (const auto& p : ui.progress)
            if (p.text.starts_with("Sending ")) shown.push_back(p);
        return shown;
    };
    int paintsAtFirst = -1;
    bool paintedMeanwhile = false;
    ui.cancelProgress = [&](const ScriptedUi::ProgressShown& shown) {
        if (!shown.text.starts_with("Sending ")) return false;
        if (paintsAtFirst < 0) {
            paintsAtFirst = painted.paints;
            Grid().viewport()->update();
        } else {
            paintedMeanwhile = paintedMeanwhile || painted.paints > paintsAtFirst;
        }
        return false;
    };
    ui.ExpectPrintSetup(true).ToQueue({"office", 1, false, PrinterQueue::Sides::OneSided, {}});
    PopupItem('p');
    ASSERT_EQ(ui.queued.size(), 1u);
    const ScriptedUi::QueuedJob& whole = ui.queued[0];
    EXPECT_TRUE(whole.finished);
    EXPECT_TRUE(whole.progressUpAtFinish);
    ASSERT_GE(whole.parts.size(), 6u);
    EXPECT_EQ(whole.progressUpAtPart, std::vector<bool>(whole.parts.size(), true));
    const std::vector<ScriptedUi::ProgressShown> shown = sending();
    ASSERT_GE(shown.size(), 2u);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(std::regex_match(shown[i].text, sendingText)) << shown[i].text;
        EXPECT_EQ(shown[i].text,
                  "Sending the report to the printer office: " + std::to_string(shown[i].done) + "%");
        EXPECT_EQ(shown[i].total, 100);
        if (i > 0) {
            EXPECT_GE(shown[i].done, shown[i - 1].done);
        }
    }
    EXPECT_GT(shown.front().done, 0);
    EXPECT_GT(shown.back().done, shown.front().done);
    EXPECT_TRUE(paintedMeanwhile);
    EXPECT_FALSE(ui.progressUp);

    // Escape at the second showing of the hand-over.
    ui.progress.clear();
    ui.cancelProgress = [&](const ScriptedUi::ProgressShown& shown) {
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        if (progress && shown.text.starts_with("Sending ") && sending().size() == 2)
            QueueKey(progress->windowHandle(), Qt::Key_Escape);
        return false;
    };
    ui.ExpectPrintSetup(true).ToQueue({"office", 1, false, PrinterQueue::Sides::OneSided, {}});
    PopupItem('p');
    ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == &Grid(); },
                                int(TestWaitsLeft().count())));
    ASSERT_EQ(ui.queued.size(), 2u);
    const ScriptedUi::QueuedJob& cancelled = ui.queued[1];
    EXPECT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(cancelled.finished);
    EXPECT_GE(sending().size(), 2u);
    EXPECT_LT(cancelled.document.size(), ui.queued[0].document.size());
    EXPECT_FALSE(ui.progressUp);
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_TRUE(std::filesystem::is_empty(spoolPlace.Path()));
}

// Without a place for its spool file (a temporary folder that is not there, or one where nothing
// can be made), a job for a printer's queue is not drawn at all: the printer is never left to print
// as it came. A box says why, and the queue gets nothing.
TEST_F(GridLongSteps, APrintersJobWithoutASpoolFileSaysSoAndSendsNothing) {
    OpenSlow(10);
    const struct {
        std::string folder, why;
    } cases[] = {
        {dir.File("no such folder"), "the temporary folder is not there"},
        {"/proc", QTemporaryDir("/proc/korvane-XXXXXX").errorString().toStdString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        ScopedEnvironment environment;
        environment.Set("TMPDIR", c.folder.c_str());
        ASSERT_FALSE(c.why.empty());
        ui.ExpectPrintSetup(true).ToQueue({"office", 1, false, PrinterQueue::Sides::OneSided, {}});
        ui.ExpectBox("Print", "The report could not be printed: no spool file could be made (" + c.why + ")",
                     BoxIcon::Error, BoxButtons::Ok, mrOk);
        PopupItem('p');
        EXPECT_EQ(ui.Pending(), 0u);
        EXPECT_TRUE(ui.progress.empty());
        EXPECT_TRUE(ui.queued.empty());
    }
}

// A PDF file that cannot be written says so in a box that names it and says why, and prints
// nothing: a folder that is not there, a folder's name, a read-only file (kept as it was, also for
// a user whom the system would let write it), a name or a path too long for the file system.
TEST_F(GridLongSteps, APrintToAFileThatCannotBeWrittenSaysSo) {
    OpenSlow(10);
    std::filesystem::create_directory(dir.File("folder"));
    TestTempDir::Write(dir.File("read-only.pdf"), "earlier report\n");
    std::filesystem::permissions(dir.File("read-only.pdf"), std::filesystem::perms::owner_read);
    std::string deep = dir.Path();
    while (deep.size() <= PATH_MAX) deep += "/" + std::string(200, 'd');
    const struct {
        std::string pdf, why;
    } cases[] = {
        {dir.File("no such folder/report.pdf"), "No such file or directory"},
        {dir.File("folder"), "Is a directory"},
        {dir.File("read-only.pdf"), "the file is read-only"},
        {dir.File(std::string(256, 'n') + ".pdf"), "File name too long"},
        {deep + "/report.pdf", "File name too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ui.pdf = c.pdf;
        ui.ExpectPrintSetup(true);
        ui.ExpectBox(
            "Print",
            "The report could not be printed: the file " + c.pdf + " could not be written (" + c.why + ").",
            BoxIcon::Error, BoxButtons::Ok, mrOk);
        PopupItem('p');
        EXPECT_EQ(ui.Pending(), 0u);
        EXPECT_TRUE(ui.progress.empty());
    }
    EXPECT_EQ(TestTempDir::Read(dir.File("read-only.pdf")), "earlier report\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.File("folder")));
    // Nor a new file beside one of them.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".pdf."), std::string::npos) << entry.path();
}

// A disk that fills while the report is written (here the process's limit on a file's size, its
// signal ignored): the box names the file and says why, and the user's earlier file of that name
// is kept whole, with nothing left beside it; so is it after a print cancelled in its progress.
TEST_F(GridLongSteps, APrintCutShortByAFullDiskSaysSoAndKeepsTheEarlierFile) {
    OpenSlow(300);
    ui.pdf = dir.File("report.pdf");
    TestTempDir::Write(ui.pdf, "earlier report\n");
    const auto onlyTheEarlierFile = [&] {
        EXPECT_EQ(TestTempDir::Read(ui.pdf).substr(0, 40), "earlier report\n");
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            EXPECT_EQ(entry.path().filename().string().find("report.pdf."), std::string::npos)
                << entry.path();
    };
    {
        const ScopedFileSizeLimit limit(8192);
        ui.ExpectPrintSetup(true);
        ui.ExpectBox(
            "Print",
            "The report could not be printed: the file " + ui.pdf + " could not be written (File too large).",
            BoxIcon::Error, BoxButtons::Ok, mrOk);
        PopupItem('p');
    }
    EXPECT_EQ(ui.Pending(), 0u);
    onlyTheEarlierFile();

    ui.progress.clear();
    ui.cancelProgress = [](const ScriptedUi::ProgressShown&) { return true; };
    ui.ExpectPrintSetup(true);
    PopupItem('p');
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(ui.progress.size(), 1u);
    onlyTheEarlierFile();

    // With room, the report replaces the earlier file.
    ui.cancelProgress = nullptr;
    ui.ExpectPrintSetup(true);
    PopupItem('p');
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_GT(PdfPages(TestTempDir::Read(ui.pdf)), 1);
}

// The window's messages that come while a step's progress is up (a reload, a scheduled export's
// tick) wait for the step's end: the copy holds every row, and then the reload empties the window
// and the export runs. Rows emptied under a step all the same (as a session's reset empties them,
// then tells the window) stop it as a Cancel does: the print leaves no file, and says why.
TEST_F(GridLongSteps, MessagesWaitForTheStepAndRowsEmptiedUnderItStopIt) {
    OpenSlow(5000);
    std::string now = "20210203115959";
    window->ExportSchedule = {"120000"};
    window->ExportManager() = CSVExportManager([&] { return now; });
    window->ExportManager().ScheduleNext(window->ExportSchedule);
    now = "20210203120005";
    int showings = 0;
    ui.cancelProgress = [&](const ScriptedUi::ProgressShown&) {
        if (++showings == 1) {
            MessageRouter::SendMessage(window->Handle(), TBaseGridForm::kReload, 0, 0);
            MessageRouter::SendMessage(window->Handle(), TBaseGridForm::kScheduledExport, 0, 0);
        }
        return false;
    };
    PlatformKey(area.windowHandle(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_GE(showings, 1);
    EXPECT_NE(ui.clipboard.find("5000\tN5000\t50000"), std::string::npos);
    EXPECT_EQ(view->GetDisplayedRowCount(), 5001);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return view->GetDisplayedRowCount() == 1; }, int(TestWaitsLeft().count())));
    TExportDataToCSV::JoinAll();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            TExportDataToCSV::JoinAll();
            return CsvFiles().size() == 1;
        },
        int(TestWaitsLeft().count())));

    delete window->SubWindow();
    OpenSlow(5000);
    ui.pdf = dir.File("report.pdf");
    ui.ExpectPrintSetup(true);
    showings = 0;
    ui.cancelProgress = [&](const ScriptedUi::ProgressShown&) {
        if (++showings == 1) {
            view->ClearRows();
            MessageRouter::SendMessage(window->Handle(), TBaseGridForm::kDataChanged, 0, 0);
        }
        return false;
    };
    LogRecorder log;
    PopupItem('p');
    EXPECT_EQ(showings, 1);
    EXPECT_FALSE(std::filesystem::exists(ui.pdf));
    EXPECT_TRUE(log.Has(LOG_WARNING, "the window's rows changed while it worked on them"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Grid().RowCount() == 2; }, int(TestWaitsLeft().count())));
}

namespace {

// A view slow to sort and to filter: each displayed row takes kSlowWork first, ticking as the
// view's own long loops do.
class SlowWorkLotView : public LotView {
public:
    static constexpr std::chrono::microseconds kSlowWork{100};
    void SortRows() override {
        Slow();
        LotView::SortRows();
    }
    bool ApplyFilter() override {
        Slow();
        return LotView::ApplyFilter();
    }

private:
    void Slow() const {
        for (int row = 1; row < GetAllRowCount(); ++row) {
            const auto until = std::chrono::steady_clock::now() + kSlowWork;
            while (std::chrono::steady_clock::now() < until) {
            }
            // Rows this slow tick far more often than the view's count of rows would (every
            // kRows-th row, counted over the whole run, so at a phase that earlier work sets).
            if (row % 256 == 0) WorkTick::Tick();
        }
    }
};

}  // namespace

// The quick sort, the quick filter and its removal, at a window slow enough for each to last
// seconds: each shows its progress, without a Cancel, and the window is painted while it is up;
// Escape at the progress window stops none of them.
// A window that goes while its CSV export's progress is up writes no file and is not touched
// again, whether the user's key or the schedule's tick started the export (the tick went on to
// move the gone window's schedule on).
TEST_F(GridLongSteps, AWindowGoneUnderItsCsvExportWritesNothingAndIsNotTouchedAgain) {
    const struct {
        const char* name;
        std::function<void()> start;
    } cases[] = {
        {"key", [this] { PlatformKey(area.windowHandle(), Qt::Key_B, Qt::ControlModifier); }},
        {"tick",
         [this] { MessageRouter::SendMessage(window->Handle(), TBaseGridForm::kScheduledExport, 0, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenSlow(5000);
        std::string now = "20210203115959";
        window->ExportSchedule = {"120000"};
        window->ExportManager() = CSVExportManager([&now] { return now; });
        window->ExportManager().ScheduleNext(window->ExportSchedule);
        now = "20210203120005";
        int showings = 0;
        ui.cancelProgress = [&](const ScriptedUi::ProgressShown&) {
            if (++showings == 1) delete window->SubWindow();
            return false;
        };
        c.start();
        ui.cancelProgress = nullptr;
        EXPECT_EQ(showings, 1);
        EXPECT_FALSE(window);
        TExportDataToCSV::JoinAll();
        EXPECT_TRUE(CsvFiles().empty());
    }
}

TEST_F(GridLongSteps, SortAndFilterShowTheirProgressWithoutACancelAndKeepTheWindowPainted) {
    const struct {
        const char* name;
        std::string caption;
        int key;
        Qt::KeyboardModifiers modifiers;
        std::function<bool()> done;
    } works[] = {
        {"quick sort descending", "Sorting", Qt::Key_F8, Qt::ShiftModifier,
         [this] { return IdAt(1) == 10000; }},
        {"quick filter", "Filtering", Qt::Key_Q, Qt::ControlModifier,
         [this] { return view->GetDisplayedRowCount() == 2; }},
        {"the filter removed", "Filtering", Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier,
         [this] { return view->GetDisplayedRowCount() == 10001; }},
    };
    auto* lots = new SlowWorkLotView;
    for (int id = 1; id <= 10000; ++id) Put(*lots, id, id * 10);
    view = lots;
    window = new TestGridWindow(&area, nullptr, Config(), &titles, lots);
    window->Show();
    QApplication::processEvents();
    Activate(&area);
    Grid().setFocus();
    Grid().SelectCell(view->FindColumn("Id"), 1);
    PaintCounter painted(Grid().viewport());
    ui.realProgressWindow = true;
    for (const auto& work : works) {
        SCOPED_TRACE(work.name);
        ui.progress.clear();
        int paintsAtFirst = -1;
        bool paintedMeanwhile = false;
        ui.cancelProgress = [&](const ScriptedUi::ProgressShown&) {
            auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (!progress) return true;
            if (paintsAtFirst < 0) {
                paintsAtFirst = painted.paints;
                Grid().viewport()->update();
                // No Cancel to give: Escape leaves the work going and its window up.
                EXPECT_FALSE(progress->findChild<QPushButton*>());
                QueueKey(progress->windowHandle(), Qt::Key_Escape);
            } else if (!paintedMeanwhile) {
                paintedMeanwhile = painted.paints > paintsAtFirst;
            }
            return true;
        };
        PlatformKey(area.windowHandle(), work.key, work.modifiers);
        ASSERT_GE(ui.progress.size(), 2u);
        EXPECT_EQ(ui.progress.front().caption, work.caption);
        EXPECT_EQ(ui.progress.front().text, "Lots");
        EXPECT_FALSE(ui.progress.front().cancellable);
        EXPECT_TRUE(paintedMeanwhile);
        EXPECT_TRUE(work.done());
        EXPECT_FALSE(ui.progressUp);
        EXPECT_FALSE(QApplication::activeModalWidget());
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == &Grid(); },
                                    int(TestWaitsLeft().count())));
        Grid().SelectCell(view->FindColumn("Id"), 1);
    }
}
