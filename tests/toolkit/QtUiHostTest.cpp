// The real host's modal loops, answered by a responder that acts on the active modal widget.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "guisupport/ModalResponder.h"
#include "guisupport/OffscreenScreens.h"
#include "guisupport/QtPrinters.h"
#include "guisupport/WindowSystem.h"
#include "support/LogRecorder.h"
#include "support/TestTempDir.h"
#include "support/TestWaits.h"
#include "toolkit/BusyCursor.h"
#include "toolkit/Form.h"
#include "toolkit/PrintSheets.h"
#include "toolkit/QtText.h"
#include "toolkit/QtUiHost.h"
#include "toolkit/Timer.h"
#include "toolkit/UserInputHold.h"

namespace {

TEST(QtUiHost, MessageBoxButtonsGiveTheirResultNumbers) {
    struct Case {
        BoxButtons buttons;
        QMessageBox::StandardButton pressed;
        int expected;
    } cases[] = {{BoxButtons::Ok, QMessageBox::Ok, mrOk},
                 {BoxButtons::OkCancel, QMessageBox::Cancel, mrCancel},
                 {BoxButtons::YesNo, QMessageBox::Yes, mrYes},
                 {BoxButtons::YesNo, QMessageBox::No, mrNo},
                 {BoxButtons::YesNoCancel, QMessageBox::Yes, mrYes},
                 {BoxButtons::YesNoCancel, QMessageBox::No, mrNo},
                 {BoxButtons::YesNoCancel, QMessageBox::Cancel, mrCancel}};
    QtUiHost host;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        QString caption, text;
        int buttonCount = 0;
        ModalResponder responder([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            text = box->text();
            buttonCount = int(box->buttons().size());
            box->button(c.pressed)->click();
        });
        EXPECT_EQ(host.MessageBox(nullptr, "Delete \x80 5?", "Delete", BoxIcon::Question, c.buttons),
                  c.expected);
        EXPECT_EQ(caption, "Delete");
        EXPECT_EQ(text, QString::fromUtf8("Delete \u20AC 5?"));
        EXPECT_EQ(buttonCount, c.buttons == BoxButtons::Ok            ? 1
                               : c.buttons == BoxButtons::YesNoCancel ? 3
                                                                      : 2);
    }
}

TEST(QtUiHost, ATimerKeepsFiringInsideABoxAndMayDisableItselfInItsEvent) {
    QtUiHost host;
    Timer timer;
    int ticks = 0;
    timer.SetInterval(10);
    timer.onTimer = [&] {
        timer.SetEnabled(false);  // as the main window's process timer does
        ++ticks;
        timer.SetEnabled(true);
    };
    timer.SetEnabled(true);
    // The box is answered once the timer has fired five times inside it, or after a bound that a
    // timer stopped by the box would run into.
    const QDeadlineTimer bound(30000);
    ModalResponder responder([&](QWidget* modal) {
        auto* watch = new QTimer(modal);
        QObject::connect(watch, &QTimer::timeout, modal, [&, modal] {
            if (ticks >= 5 || bound.hasExpired())
                qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
        });
        watch->start(5);
    });
    EXPECT_EQ(host.MessageBox(nullptr, "Connection lost", "Session", BoxIcon::Error, BoxButtons::Ok), mrOk);
    EXPECT_GE(ticks, 5);
    timer.SetEnabled(false);
    int stopped = ticks;
    QTest::qWait(40);
    EXPECT_EQ(ticks, stopped);
}

// Keys typed while the input is held stay queued, in order, through the passes the program runs
// meanwhile, and reach their window at the first pass after the hold.
TEST(QtUiHost, APassLeavesTheKeysTypedWhileTheInputIsHeldForAfterTheHold) {
    QtUiHost host;
    QLineEdit edit;
    edit.show();
    QApplication::setActiveWindow(&edit);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    edit.setFocus();
    {
        const UserInputHold held;
        QueueKey(edit.windowHandle(), Qt::Key_A, Qt::NoModifier, "a");
        QueueKey(edit.windowHandle(), Qt::Key_B, Qt::NoModifier, "b");
        host.ProcessMessages();
        host.ProcessMessages();
        EXPECT_EQ(edit.text(), "");
    }
    EXPECT_TRUE(QTest::qWaitFor([&] {
        host.ProcessMessages();
        return edit.text() == "ab";
    })) << edit.text().toStdString();
}

// A box shown while the input is held runs a loop of its own, which takes the box's keys.
TEST(QtUiHost, ABoxShownWhileTheInputIsHeldTakesItsKeys) {
    QtUiHost host;
    const UserInputHold held;
    ModalResponder responder([](QWidget* modal) { QueueKey(modal->windowHandle(), Qt::Key_Escape); });
    EXPECT_EQ(host.MessageBox(nullptr, "Go on?", "Question", BoxIcon::Question, BoxButtons::OkCancel),
              mrCancel);
    EXPECT_EQ(responder.Answered(), 1);
}

TEST(QtUiHost, TheInputBoxTellsCancelFromAnEmptyText) {
    QtUiHost host;
    for (bool accept : {true, false}) {
        SCOPED_TRACE(accept);
        ModalResponder responder([&](QWidget* modal) {
            auto* dialog = qobject_cast<QInputDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            dialog->setTextValue("");
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        std::string text = "old";
        EXPECT_EQ(host.InputQuery(nullptr, "Rename", "Name", text), accept);
        EXPECT_EQ(text, accept ? "" : "old");
    }
}

// A message or input box is at least as wide as a title bar needs for its whole caption: the
// caption in the bold title font, and at least a bar's height for each of the window's icon and
// its three buttons, and a line of room besides. A caption wider than the screen gets the screen.
TEST(QtUiHost, BoxesAreAsWideAsTheirCaptionsNeed) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int bar =
        std::max(QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight), metrics.lineSpacing());
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    const std::string longCaption(300, 'W');
    const struct {
        std::string caption;
        bool input;
    } cases[] = {
        {"Search Account Number", false},
        {"Window Title - Editing", true},
        {longCaption, false},
        {longCaption, true},
    };
    QtUiHost host;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        const QString caption = QString::fromStdString(c.caption);
        const int needs =
            std::min(metrics.horizontalAdvance(caption) + 4 * bar + metrics.lineSpacing(), screenWidth);
        int width = 0;
        ModalResponder responder([&](QWidget* modal) {
            EXPECT_EQ(modal->windowTitle(), caption);
            width = modal->width();
            qobject_cast<QDialog*>(modal)->reject();
        });
        std::string text = "Positions 3";
        if (c.input)
            host.InputQuery(nullptr, c.caption, "Title", text);
        else
            host.MessageBox(nullptr, "12345 - not found.", c.caption, BoxIcon::Information, BoxButtons::Ok);
        EXPECT_GE(width, needs);
        EXPECT_LE(width, screenWidth);
    }
}

TEST(QtUiHost, RunsAFormsModalLoopWhereEscAndTheCloseBoxGiveCancel) {
    QtUiHost host;
    for (bool esc : {true, false}) {
        SCOPED_TRACE(esc);
        Form form;
        auto* cancel = new QPushButton("&Cancel", &form);
        form.BindButton(cancel, mrCancel);
        form.SetCancelButton(cancel);
        int shows = 0;
        form.onShow = [&] { ++shows; };
        ModalResponder responder([&](QWidget* modal) {
            ASSERT_EQ(modal, &form);
            if (esc)
                QTest::keyClick(modal, Qt::Key_Escape);
            else
                modal->close();
        });
        EXPECT_EQ(host.RunModal(form), mrCancel);
        EXPECT_EQ(shows, 1);
        EXPECT_FALSE(form.isVisible());
    }
}

TEST(QtUiHost, TheFileDialogOffersBothCasesOfTheFiltersExtension) {
    QTemporaryDir dir;
    QFile(dir.filePath("x.csv")).open(QIODevice::WriteOnly);
    QtUiHost host;
    FileDialogSpec spec;
    spec.title = "Import";
    spec.filter = "CSV files|*.CSV";
    spec.initialDir = dir.path().toStdString();
    spec.mustExist = true;
    QStringList filters;
    ModalResponder responder([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        dialog->selectFile("x.csv");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    std::string path;
    ASSERT_TRUE(host.OpenFile(nullptr, spec, path));
    EXPECT_EQ(filters, QStringList{"CSV files (*.CSV *.csv)"});
    EXPECT_EQ(QFileInfo(QString::fromStdString(path)).fileName(), "x.csv");
}

// A file type whose description names its pattern ("Workspace files (*.wrk)" for *.WRK) reads
// as that description alone, and its list still holds the files in either case.
TEST(QtUiHost, AFileTypeThatNamesItsPatternReadsOnceAndListsItsFilesInAnyCase) {
    QTemporaryDir dir;
    for (const char* name : {"A.WRK", "b.wrk", "c.txt"}) QFile(dir.filePath(name)).open(QIODevice::WriteOnly);
    QtUiHost host;
    FileDialogSpec spec;
    spec.title = "Open Workspace";
    spec.filter = "Workspace files (*.wrk)|*.WRK";
    spec.initialDir = dir.path().toStdString();
    spec.mustExist = true;
    QString shownType;
    QStringList listed;
    ModalResponder responder([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        auto* list = dialog->findChild<QListView*>("listView");
        ASSERT_TRUE(types && list);
        shownType = types->currentText();
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) >= 2; }));
        for (int row = 0; row < list->model()->rowCount(list->rootIndex()); ++row)
            listed << list->model()->index(row, 0, list->rootIndex()).data().toString();
        dialog->reject();
    });
    std::string path;
    EXPECT_FALSE(host.OpenFile(nullptr, spec, path));
    EXPECT_EQ(shownType, "Workspace files (*.wrk)");
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"A.WRK", "b.wrk"}));
}

// The dialog takes and gives paths as the file system's bytes: it starts in the directory given,
// proposes the name given, and hands back the chosen file's bytes, which name the file on disk. An
// ASCII name keeps its bytes; UTF-8 letters stay UTF-8, "\u0141" (beyond Windows-1252) too.
TEST(QtUiHost, TheFileDialogTakesAndGivesTheFileSystemsBytes) {
    QTemporaryDir temporary;
    const std::string dir = QFile::encodeName(temporary.path()).toStdString() + "/Ordner \xC3\xBC";
    std::filesystem::create_directory(dir);
    QtUiHost host;
    for (const std::string name : {"daily.wrk", "M\xC3\xBCller \xE2\x82\xAC\xC5\x81.wrk"}) {
        SCOPED_TRACE(name);
        for (const bool save : {true, false}) {
            FileDialogSpec spec;
            spec.title = save ? "Save Workspace As" : "Open Workspace";
            spec.filter = "Workspace files (*.wrk)|*.WRK";
            spec.initialDir = dir;
            spec.fileName = name;
            spec.mustExist = !save;
            QString started, proposed;
            int shown = 0;
            ModalResponder responder([&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                if (!dialog) {  // the dialog's own box about a file it cannot find
                    ADD_FAILURE() << modal->metaObject()->className();
                    qobject_cast<QDialog*>(modal)->reject();
                    return;
                }
                // Back after that box, the dialog did not take the name: accepted again, it would
                // only bring the box back. Cancelled, the call fails instead of waiting for a user.
                if (++shown > 1) {
                    dialog->reject();
                    return;
                }
                started = dialog->directory().absolutePath();
                proposed = dialog->selectedFiles().value(0);
                // Accepted from the dialog's own loop, so that a box it shows is answered as well.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            });
            std::string path;
            ASSERT_TRUE(save ? host.SaveFile(nullptr, spec, path) : host.OpenFile(nullptr, spec, path));
            EXPECT_EQ(started.toStdString(), dir);
            EXPECT_EQ(proposed.toStdString(), dir + "/" + name);
            EXPECT_EQ(path, dir + "/" + name);
            if (save) TestTempDir::Write(path, "[Application]\n");  // what the open dialog then finds
        }
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"M\xC3\xBCller \xE2\x82\xAC\xC5\x81.wrk", "daily.wrk"}));
}

// Names that earlier runs wrote in Windows-1252, beside their UTF-8 twins (other folders and files
// that show the same letters): the dialog is given no path that it would give back as the twin. A
// proposed name is then not proposed, and the dialog opens in its folder; a start folder gives way
// to the nearest folder above it that comes back as itself. A UTF-8 name is given as it is.
TEST(QtUiHost, TheFileDialogIsGivenOnlyPathsThatComeBackAsThemselves) {
    const TestTempDir temporary;  // removed by its bytes, which Qt cannot name
    const std::string root = temporary.Path();
    const std::string old = root + "/Ordner \xFC";
    const std::string twin = root + "/Ordner \xC3\xBC";
    for (const std::string& folder : {old, twin}) {
        std::filesystem::create_directory(folder);
        TestTempDir::Write(folder + "/M\xFCller.wrk", "[Application]\n");
        TestTempDir::Write(folder + "/M\xC3\xBCller.wrk", "[Application]\n");
    }
    const struct {
        std::string initialDir, fileName;
        std::string started, proposed;  // the dialog's folder and the name in its name edit
    } cases[] = {
        {old, "", root, ""},
        {old + "/sub \xFC", "", root, ""},
        {root, old + "/M\xC3\xBCller.wrk", root, ""},
        {root, twin + "/M\xFCller.wrk", twin, ""},
        {old, "M\xFCller.wrk", root, ""},
        {twin, "M\xC3\xBCller.wrk", twin, "M\xC3\xBCller.wrk"},
        {root, twin + "/M\xC3\xBCller.wrk", twin, "M\xC3\xBCller.wrk"},
    };
    QtUiHost host;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.initialDir + " | " + c.fileName));
        for (const bool save : {true, false}) {
            FileDialogSpec spec;
            spec.title = "Save Workspace As";
            spec.filter = "Workspace files (*.wrk)|*.WRK";
            spec.initialDir = c.initialDir;
            spec.fileName = c.fileName;
            spec.mustExist = !save;
            std::string started, proposed;
            ModalResponder responder([&](QWidget* modal) {
                if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                    started = PathFromQt(dialog->directory().absolutePath());
                    if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
                        proposed = PathFromQt(edit->text());
                }
                qobject_cast<QDialog*>(modal)->reject();
            });
            std::string path = "untouched";
            EXPECT_FALSE(save ? host.SaveFile(nullptr, spec, path) : host.OpenFile(nullptr, spec, path));
            EXPECT_EQ(started, c.started);
            EXPECT_EQ(proposed, c.proposed);
            EXPECT_EQ(path, "untouched");
        }
    }
}

TEST(QtUiHost, TheBusyCursorRestoresTheCursorItFound) {
    QtUiHost host;
    UiHost* before = SetUi(&host);
    QApplication::setOverrideCursor(Qt::IBeamCursor);
    {
        BusyCursor busy;
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        { BusyCursor nested; }
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    SetUi(before);
}

// The byte text reaches the clipboard as its UTF-8 bytes, the plain text other programs are
// answered with, reads back as its Windows-1252 characters and comes back unchanged, a large one
// as well as the empty one.
TEST(QtUiHost, TheClipboardTakesTheBytesAsTheirCharacters) {
    QtUiHost host;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString before = clipboard->text();
    std::string all;
    for (int b = 1; b < 256; ++b) all += char(b);
    host.SetClipboardText("caf\xE9 \x80 \x93quoted\x94");
    EXPECT_EQ(clipboard->mimeData()->data("text/plain").toStdString(),
              "caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x9Cquoted\xE2\x80\x9D");
    EXPECT_EQ(clipboard->text(), QString::fromUtf8("caf\u00E9 \u20AC \u201Cquoted\u201D"));
    std::string large;
    for (int i = 0; i < 20000; ++i) large += all;
    host.SetClipboardText(large);
    EXPECT_EQ(host.ClipboardText(), large);
    host.SetClipboardText("");
    EXPECT_EQ(host.ClipboardText(), "");
    clipboard->setText(before);
}

// The text is offered by its character set's name as well, the same bytes: a program that reads
// the plain form as ISO-8859-1 (a GTK 3 one) takes the named one where the desktop hands on only
// the forms the program gave (Wayland), and pasted each accented letter as two characters before.
TEST(QtUiHost, TheClipboardNamesItsTextsCharacterSet) {
    QtUiHost host;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString before = clipboard->text();
    host.SetClipboardText("caf\xE9 \x80");
    const QMimeData* data = clipboard->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->formats().contains("text/plain;charset=utf-8"));
    EXPECT_EQ(data->data("text/plain;charset=utf-8").toStdString(), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(data->data("text/plain").toStdString(), "caf\xC3\xA9 \xE2\x82\xAC");
    clipboard->setText(before);
}

// A large text is handed to the clipboard in parts, the caller asked between two whether to go
// on (its progress shown meanwhile); a stop leaves the clipboard with the text it had.
TEST(QtUiHost, ALargeTextGoesToTheClipboardInPartsAndAStopLeavesTheTextBefore) {
    QtUiHost host;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString before = clipboard->text();
    host.SetClipboardText("the text before");
    const std::string large = std::string(20u << 20, 'r') + "\xE9";
    std::vector<std::size_t> asked;
    EXPECT_FALSE(host.HandToClipboard(large, [&](std::size_t done) {
        asked.push_back(done);
        return asked.size() < 2;
    }));
    EXPECT_EQ(asked, (std::vector<std::size_t>{8u << 20, 16u << 20}));
    EXPECT_EQ(host.ClipboardText(), "the text before");

    asked.clear();
    EXPECT_TRUE(host.HandToClipboard(large, [&](std::size_t done) {
        asked.push_back(done);
        return true;
    }));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(host.ClipboardText(), large);
    clipboard->setText(before);
}

// A large text copied again is written into the memory of the clipboard's bytes before the last
// ones, which it let go when the last came: a copy made again and again writes memory in use.
// What another program's data replaced is not the host's to keep; the copy is then made anew.
// Each time the clipboard holds the text copied.
TEST(QtUiHost, ACopyMadeAgainWritesTheMemoryTheClipboardLetGo) {
    QtUiHost host;
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString before = clipboard->text();
    const auto memory = [clipboard] { return clipboard->mimeData()->data("text/plain").constData(); };
    const std::string first(300000, 'a');
    const std::string second = std::string(299999, 'b') + "\x93";
    host.SetClipboardText(first);
    const char* firstMemory = memory();
    host.SetClipboardText(second);
    EXPECT_EQ(host.ClipboardText(), second);
    const char* secondMemory = memory();
    host.SetClipboardText(first);
    EXPECT_EQ(memory(), firstMemory);
    EXPECT_EQ(host.ClipboardText(), first);
    host.SetClipboardText(second);
    EXPECT_EQ(memory(), secondMemory);
    EXPECT_EQ(host.ClipboardText(), second);

    clipboard->setText(QStringLiteral("another program's text"));
    host.SetClipboardText(first);
    EXPECT_EQ(host.ClipboardText(), first);
    host.SetClipboardText("short");
    EXPECT_EQ(clipboard->text(), QStringLiteral("short"));
    clipboard->setText(before);
}

// A job of three sheets, counted in three askings.
class ThreeSheets : public PrintSheets {
public:
    bool CountMore() override { return ++asked < 3; }
    bool Counted() const override { return asked >= 3; }
    int Sheets() const override { return asked >= 3 ? 3 : 2; }
    std::string Text() const override { return asked >= 3 ? "3 pages" : "about 2 pages"; }
    int asked = 0;
};

// The print dialog shows the job's count in a line of its own while it is made, and offers the
// page range, the current page and the selection, the range's boxes going no further than the
// last page once it is counted. What the user chose there is the printer's range at its OK.
TEST(QtUiHost, ThePrintDialogShowsTheSheetsAsTheyAreCountedAndTheirRange) {
    QtUiHost host;
    TestTempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.File("range.pdf")));
    ThreeSheets sheets;
    std::vector<QString> shown;
    ModalResponder responder([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        auto* count = dialog->findChild<QLabel*>("PrintSheetsLabel");
        ASSERT_NE(count, nullptr);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (shown.empty() || shown.back() != count->text()) shown.push_back(count->text());
                return sheets.Counted() && count->text() == "3 pages";
            },
            int(TestWaitsLeft().count())));
        EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintCurrentPage));
        EXPECT_TRUE(dialog->testOption(QAbstractPrintDialog::PrintSelection));
        auto* from = dialog->findChild<QSpinBox*>("from");
        auto* to = dialog->findChild<QSpinBox*>("to");
        auto* range = dialog->findChild<QRadioButton*>("printRange");
        ASSERT_TRUE(from && to && range);
        EXPECT_EQ(to->maximum(), 3);
        range->setChecked(true);
        from->setValue(2);
        to->setValue(3);
        QueueKey(modal->windowHandle(), Qt::Key_Return);
    });
    EXPECT_TRUE(host.SetUpPrint(nullptr, printer, sheets));
    EXPECT_EQ(responder.Answered(), 1);
    EXPECT_EQ(shown.back(), "3 pages");
    EXPECT_EQ(printer.printRange(), QPrinter::PageRange);
    EXPECT_EQ(printer.fromPage(), 2);
    EXPECT_EQ(printer.toPage(), 3);
}

// The print dialog's Options button shows its options below what it shows, the dialog growing
// downwards: over a window low on a laptop's screen (1366x768) the grown dialog is moved up, its
// whole frame with its buttons on the screen's available area, so that Print and Cancel stay in
// sight.
TEST(QtUiHost, ThePrintDialogGrownByItsOptionsStaysOnTheScreen) {
    const OffscreenScreens screens({QRect(0, 0, 1366, 768)});
    ASSERT_TRUE(screens.Set());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    owner.setGeometry(area.left() + 500, area.bottom() - 350, 800, 300);
    owner.show();
    QtUiHost host;
    TestTempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.File("grown.pdf")));
    ThreeSheets sheets;
    QRect shown;
    QRect grown;
    ModalResponder responder([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        shown = dialog->frameGeometry();
        // A click on the options' button; then the layout requests that it posted, and those their
        // handling posts in turn.
        QPushButton* options = nullptr;
        for (QPushButton* button : dialog->findChildren<QPushButton*>())
            if (button->text().contains(QStringLiteral("Options"))) options = button;
        ASSERT_NE(options, nullptr);
        QueueClick(modal->windowHandle(), options->mapTo(modal, options->rect().center()));
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        grown = dialog->frameGeometry();
        QueueKey(modal->windowHandle(), Qt::Key_Escape);
    });
    EXPECT_FALSE(host.SetUpPrint(&owner, printer, sheets));
    EXPECT_EQ(responder.Answered(), 1);
    ASSERT_TRUE(area.contains(shown));
    ASSERT_GT(grown.height(), shown.height());
    EXPECT_TRUE(area.contains(grown)) << grown.x() << "," << grown.y() << " " << grown.width() << "x"
                                      << grown.height() << " on " << area.width() << "x" << area.height();
}

// A print dialog that the user makes wider by dragging its right edge onto the next screen stays
// where the user has it, its frame reaching past its screen: only a dialog that grows by itself
// (its Options) is moved back onto its screen.
TEST(QtUiHost, ThePrintDialogWidenedByTheUserStaysWhereTheUserHasIt) {
    const OffscreenScreens screens({QRect(0, 0, 1366, 768), QRect(1366, 0, 1920, 1080)});
    ASSERT_TRUE(screens.Set());
    QWidget owner;
    owner.setGeometry(800, 200, 560, 400);
    owner.show();
    QtUiHost host;
    QPrinter printer;
    QRect shown;
    QRect dragged;
    QRect asked;
    ModalResponder responder([&](QWidget* modal) {
        shown = modal->frameGeometry();
        asked = modal->geometry().adjusted(0, 0, 300, 0);
        QueueGeometry(modal->windowHandle(), asked);
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        dragged = modal->geometry();
        QueueKey(modal->windowHandle(), Qt::Key_Escape);
    });
    EXPECT_FALSE(host.PrintSetup(&owner, &printer));
    EXPECT_EQ(responder.Answered(), 1);
    ASSERT_TRUE(QRect(0, 0, 1366, 768).contains(shown));
    ASSERT_GT(asked.right(), 1366);
    EXPECT_EQ(dragged, asked) << dragged.x() << "," << dragged.y() << " " << dragged.width() << "x"
                              << dragged.height() << " dragged to " << asked.x() << "," << asked.y();
}

TEST(QtUiHost, TheAlertSoundLogsTheFileName) {
    LogRecorder log;
    QtUiHost host;
    host.AlertSound("new-row.wav");
    EXPECT_TRUE(log.Has(LOG_INFO, "new-row.wav"));
}

}  // namespace
