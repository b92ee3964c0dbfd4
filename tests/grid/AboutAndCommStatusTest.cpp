// The about box (client line, version texts, logo) and the communication status dialog (its lines
// in order and kept while more are collected, scrolled to the last and to the widest, copy to the
// real clipboard, clear, cancel, minimum size).
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/BaseIniFile.h"
#include "core/LogHeader.h"
#include "core/VersionInfo.h"
#include "fields/MGUIPublishError.h"
#include "grid/TAboutBox.h"
#include "grid/TAboutLogoForm.h"
#include "grid/TCommStatusForm.h"
#include "guisupport/ActiveWindow.h"
#include "guisupport/Keyboard.h"
#include "guisupport/ScriptedUi.h"
#include "support/DeskLocale.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/TestTempDir.h"
#include "support/TestWaits.h"
#include "toolkit/Application.h"
#include "toolkit/QtText.h"

namespace {

std::string Text(const Form& form, const char* label) {
    return FromQt(form.Control<QLabel>(label)->text());
}

// The lines the dialog's list shows, in its order.
std::vector<std::string> StatusLines(const TCommStatusForm& form) {
    const QAbstractItemModel* model = form.Control<QListView>("StatusMemo")->model();
    std::vector<std::string> lines;
    for (int row = 0; row < model->rowCount(); ++row)
        lines.push_back(FromQt(model->index(row, 0).data().toString()));
    return lines;
}

struct EmptyVersionBlock {
    EmptyVersionBlock() { VersionInfo::InstallVersionBlock({}); }
    ~EmptyVersionBlock() { VersionInfo::RestoreVersionBlock(); }
};

}  // namespace

TEST(AboutBox, TheClientLineFollowsApplicationTarget) {
    EXPECT_EQ(TAboutBox::GetClientLine(2), TAboutBox::kSecondClientLine);
    for (int target : {-1, 0, 1, 3, 4})
        EXPECT_EQ(TAboutBox::GetClientLine(target), TAboutBox::kFirstClientLine) << target;
    EXPECT_TRUE(std::string(TAboutBox::kFirstClientLine).starts_with("for "));
    EXPECT_TRUE(std::string(TAboutBox::kSecondClientLine).starts_with("for "));

    // A text that is not a whole number takes the default target, which may be 2.
    TestTempDir dir;
    TestTempDir::Write(dir.File("a.ini"), "[Config]\nApplicationTarget=2x\n[Other]\nApplicationTarget=2\n");
    const BaseIniFile file(dir.File("a.ini"));
    struct Case {
        const char* section;
        int defaultTarget;
        const char* line;
    };
    for (const Case& c :
         {Case{"Config", 2, TAboutBox::kSecondClientLine}, Case{"Config", 0, TAboutBox::kFirstClientLine},
          Case{"Other", 0, TAboutBox::kSecondClientLine}, Case{"None", 2, TAboutBox::kSecondClientLine}}) {
        TAboutBox box(nullptr);
        box.SetClientLine(file, c.section, c.defaultTarget);
        EXPECT_EQ(Text(box, "ClientNameStaticText"), c.line) << c.section << c.defaultTarget;
    }
}

// Shown: the version block's texts with their prefixes and the logo; without a version block,
// empty texts and "Version " alone (no prefix before an empty copyright).
TEST(AboutBox, ShowsTheVersionBlockAndTheLogo) {
    ScriptedUi ui;
    {
        VersionInfo::InstallVersionBlock({"Position reporting client", "1.2.3.4", "2026 Example", "Korvane"});
        TAboutBox box(nullptr);
        ui.ExpectModal<TAboutBox>([](TAboutBox& f) {
            EXPECT_EQ(FromQt(f.windowTitle()), "About");
            EXPECT_EQ(Text(f, "ProductNameLabel"), "Korvane");
            EXPECT_EQ(Text(f, "VersionLabel"), "Version 1.2.3.4");
            EXPECT_EQ(Text(f, "CopyrightLabel"), "Copyright 2026 Example");
            EXPECT_EQ(Text(f, "FileDescriptionStaticText"), "Position reporting client");
            EXPECT_EQ(Text(f, "ClientNameStaticText"), TAboutBox::kFirstClientLine);
            const QPixmap logo = f.Control<QLabel>("LogoImage")->pixmap();
            EXPECT_FALSE(logo.isNull());
            EXPECT_EQ(logo.deviceIndependentSize(), QSizeF(96, 96));
            // The keyboard is on OK: the space bar, which only a focused button answers (unlike
            // Return and Escape), closes the box with OK.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            QTest::keyClick(focused, Qt::Key_Space);
            EXPECT_EQ(f.ModalResult(), mrOk);
        });
        EXPECT_EQ(box.ShowModal(), mrOk);
        VersionInfo::RestoreVersionBlock();
    }
    {
        const EmptyVersionBlock empty;
        TAboutBox box(nullptr);
        ui.ExpectModal<TAboutBox>([](TAboutBox& f) {
            EXPECT_EQ(Text(f, "ProductNameLabel"), "");
            EXPECT_EQ(Text(f, "VersionLabel"), "Version ");
            EXPECT_EQ(Text(f, "CopyrightLabel"), "");
            EXPECT_EQ(Text(f, "FileDescriptionStaticText"), "");
            f.Control<QPushButton>("OKButton")->click();
        });
        EXPECT_EQ(box.ShowModal(), mrOk);
    }
}

// The program's own version block: the box's prefix is the only "Copyright" before the holder.
TEST(AboutBox, ShowsTheProgramsCopyrightOnce) {
    ScriptedUi ui;
    TAboutBox box(nullptr);
    ui.ExpectModal<TAboutBox>([](TAboutBox& f) {
        EXPECT_EQ(Text(f, "CopyrightLabel"), "Copyright (C) 2026 KelpTools");
        f.Control<QPushButton>("OKButton")->click();
    });
    EXPECT_EQ(box.ShowModal(), mrOk);
}

// The logo is drawn from its artwork for the screen's scale: 96 pixels a side on the screen, with
// twice the pixels at a scale of 2.
TEST(AboutBox, TheLogoIsSharpAtAScaleOfTwo) {
    for (const qreal scale : {1.0, 2.0}) {
        const QPixmap logo = TAboutLogoForm::Logo(scale);
        EXPECT_EQ(logo.devicePixelRatio(), scale);
        EXPECT_EQ(logo.deviceIndependentSize(), QSizeF(96, 96)) << scale;
        EXPECT_EQ(logo.size(), QSize(96, 96) * scale) << scale;
    }
}

TEST(CommStatusForm, ShowsCopiesClearsOrKeepsTheLog) {
    GUIErrorDetailsVector log;
    log.emplace_back(3, "first line");
    log.emplace_back(4, "second line");
    log.emplace_back(3, "third line");
    EXPECT_EQ(TCommStatusForm::JoinTexts(log), "first line\nsecond line\nthird line");
    EXPECT_EQ(TCommStatusForm::JoinTexts({}), "");

    ScriptedUi ui;
    {
        TCommStatusForm form(nullptr, log);
        ui.ExpectModal<TCommStatusForm>([&](TCommStatusForm& f) {
            EXPECT_EQ(FromQt(f.windowTitle()), "Communication Status Details");
            EXPECT_EQ(f.minimumSize(), f.size());
            const std::vector<std::string> shown = {"first line", "second line", "third line"};
            EXPECT_EQ(StatusLines(f), shown);
            log.emplace_back(3, "while open");  // shown next time
            EXPECT_EQ(StatusLines(f), shown);
            f.Control<QPushButton>("CopyToClipboardButton")->click();
            EXPECT_TRUE(f.isVisible());
            f.Control<QPushButton>("CancelButton")->click();
        });
        EXPECT_EQ(form.ShowModal(), mrCancel);
    }
    EXPECT_EQ(ui.clipboard, "first line\nsecond line\nthird line");
    EXPECT_EQ(ui.busyCalls, 1);
    EXPECT_EQ(log.size(), 4u);
    {
        TCommStatusForm form(nullptr, log);
        ui.ExpectModal<TCommStatusForm>([&](TCommStatusForm& f) {
            EXPECT_EQ(StatusLines(f),
                      (std::vector<std::string>{"first line", "second line", "third line", "while open"}));
            f.Control<QPushButton>("ClearExitButton")->click();
            EXPECT_TRUE(StatusLines(f).empty());
        });
        EXPECT_EQ(form.ShowModal(), mrOk);
    }
    EXPECT_TRUE(log.empty());
}

// "Save to File..." writes the run's start line, then the lines shown, one per line, in UTF-8 as
// the log file, to the file chosen, and the dialog stays open; a cancelled file dialog writes
// nothing; a file that cannot be written says why.
TEST(CommStatusForm, SavesTheLinesShownToAFileTheUserChooses) {
    const std::string start =
        "2026/03/11 12:00:00.000 - [INFO]Korvane 1.0.0.0 started on host h; settings file "
        "/home/j\xFCrgen/.config/korvane/Korvane.ini; platform offscreen";
    LogHeader::Set(start);
    const auto unset = qScopeGuard([] { LogHeader::Set(""); });
    TestTempDir dir;
    const std::string saved = dir.File("for support.log");
    GUIErrorDetailsVector log;
    log.emplace_back(3, "first line");
    log.emplace_back(6, "M\xFCller's second line");
    ScriptedUi ui;
    TCommStatusForm form(nullptr, log);
    ui.ExpectModal<TCommStatusForm>([&](TCommStatusForm& f) {
          log.emplace_back(3, "while open");  // not shown, not saved
          for (int i = 0; i < 3; ++i) {
              f.Control<QPushButton>("SaveToFileButton")->click();
              EXPECT_TRUE(f.isVisible());
          }
          f.Control<QPushButton>("CancelButton")->click();
      })
        .ExpectSaveFile(saved)
        .ExpectSaveFile(std::nullopt)
        .ExpectSaveFile("/dev/full")
        .ExpectBox("Error - Saving Communication Log",
                   "Unable to save the communication log in the file /dev/full:\nNo space left on device",
                   BoxIcon::Error, BoxButtons::Ok, mrOk);
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(
        TestTempDir::Read(saved),
        "2026/03/11 12:00:00.000 - [INFO]Korvane 1.0.0.0 started on host h; settings file "
        "/home/j\xC3\xBCrgen/.config/korvane/Korvane.ini; platform offscreen\nfirst line\nM\xC3\xBCller's "
        "second line\n");
    ASSERT_EQ(ui.fileDialogs.size(), 3u);
    EXPECT_EQ(ui.fileDialogs[0].title, "Save Communication Log");
    EXPECT_EQ(ui.fileDialogs[0].fileName, "korvane-communication.log");
    EXPECT_EQ(ui.fileDialogs[0].defaultExt, "log");
    EXPECT_TRUE(ui.fileDialogs[0].overwritePrompt);
    EXPECT_EQ(FromQt(form.Control<QPushButton>("SaveToFileButton")->text()), "&Save to File...");
}

// At a desk whose locale speaks another language the system's reason is said in the program's own
// words and letters: the C library would give it in that language's UTF-8 bytes, which the box
// (and the log the lines are saved to) would take for Windows-1252 letters.
TEST(CommStatusForm, SaysTheSystemsReasonInTheProgramsLettersUnderADesksOwnLocale) {
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8"}) {
        SCOPED_TRACE(name);
        DeskLocale desk(name);
        if (!desk.Active()) GTEST_SKIP() << "no locale " << name;
        if (std::string(std::strerror(ENOSPC)) == "No space left on device")
            GTEST_SKIP() << "the C library's messages are not translated here";
        Application::Init();  // as the program's start, after the locale is the user's
        GUIErrorDetailsVector log;
        log.emplace_back(3, "first line");
        ScriptedUi ui;
        TCommStatusForm form(nullptr, log);
        ui.ExpectModal<TCommStatusForm>([&](TCommStatusForm& f) {
              f.Control<QPushButton>("SaveToFileButton")->click();
              f.Control<QPushButton>("CancelButton")->click();
          })
            .ExpectSaveFile("/dev/full")
            .ExpectBox("Error - Saving Communication Log",
                       "Unable to save the communication log in the file /dev/full:\nNo space left on device",
                       BoxIcon::Error, BoxButtons::Ok, mrOk);
        EXPECT_EQ(form.ShowModal(), mrCancel);
        EXPECT_EQ(ui.Pending(), 0u);
    }
}

// A disk that fills while the lines are saved over an earlier file (here the process's limit on a
// file's size, its signal ignored): the box says why, and the earlier file stays whole, with nothing
// left beside it; with room again, the new lines replace it.
TEST(CommStatusForm, ASaveCutShortByAFullDiskKeepsTheEarlierFile) {
    TestTempDir dir;
    const std::string saved = dir.File("for support.log");
    TestTempDir::Write(saved, "earlier lines\n");
    GUIErrorDetailsVector log;
    for (int i = 0; i < 200; ++i) log.emplace_back(3, "a line of the session's communication log");
    ScriptedUi ui;
    TCommStatusForm form(nullptr, log);
    ui.ExpectModal<TCommStatusForm>([&](TCommStatusForm& f) {
          {
              const ScopedFileSizeLimit limit(4096);
              f.Control<QPushButton>("SaveToFileButton")->click();
          }
          EXPECT_EQ(TestTempDir::Read(saved), "earlier lines\n");
          for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
              EXPECT_EQ(entry.path().filename(), "for support.log");
          f.Control<QPushButton>("SaveToFileButton")->click();
          f.Control<QPushButton>("CancelButton")->click();
      })
        .ExpectSaveFile(saved)
        .ExpectBox("Error - Saving Communication Log",
                   "Unable to save the communication log in the file " + saved + ":\nFile too large",
                   BoxIcon::Error, BoxButtons::Ok, mrOk)
        .ExpectSaveFile(saved);
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(TestTempDir::Read(saved), TCommStatusForm::JoinTexts(log) + "\n");
}

// A save over a name that is no file it may replace says why and leaves it as it was, with
// nothing beside it: a file made read-only (also for a user whom the system would let write it),
// a folder, a link that leads back to itself. Over a link the link stays and the file it leads to is
// replaced, keeping its permissions.
TEST(CommStatusForm, ASaveLeavesWhatItMayNotReplaceAndKeepsALink) {
    namespace fs = std::filesystem;
    TestTempDir dir;
    const std::string readOnly = dir.File("read-only.log");
    TestTempDir::Write(readOnly, "earlier lines\n");
    fs::permissions(readOnly, fs::perms::owner_read);
    const std::string folder = dir.File("folder.log");
    fs::create_directory(folder);
    const std::string target = dir.File("target.log");
    TestTempDir::Write(target, "earlier lines\n");
    const fs::perms targetMode = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions(target, targetMode);
    const std::string link = dir.File("link.log");
    fs::create_symlink("target.log", link);
    const std::string loop = dir.File("loop.log");
    fs::create_symlink("loop.log", loop);
    const struct {
        std::string name;
        std::string reason;  // empty: saved
    } saves[] = {
        {readOnly, "the file is read-only"},
        {folder, "Is a directory"},
        {loop, "Too many levels of symbolic links"},
        {link, ""},
    };
    GUIErrorDetailsVector log;
    log.emplace_back(3, "first line");
    ScriptedUi ui;
    TCommStatusForm form(nullptr, log);
    ui.ExpectModal<TCommStatusForm>([&](TCommStatusForm& f) {
        Activate(&f);
        auto* save = f.Control<QPushButton>("SaveToFileButton");
        for (std::size_t i = 0; i < std::size(saves); ++i) {
            PlatformKey(f.windowHandle(), Qt::Key_S, Qt::AltModifier, "s");
            // The button's mnemonic presses it for a moment, then clicks it.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !save->isDown(); }, int(TestWaitsLeft().count())));
        }
        PlatformKey(f.windowHandle(), Qt::Key_Escape);
    });
    for (const auto& save : saves) {
        ui.ExpectSaveFile(save.name);
        if (!save.reason.empty())
            ui.ExpectBox(
                "Error - Saving Communication Log",
                "Unable to save the communication log in the file " + save.name + ":\n" + save.reason,
                BoxIcon::Error, BoxButtons::Ok, mrOk);
    }
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(ui.Pending(), 0u);
    EXPECT_EQ(TestTempDir::Read(readOnly), "earlier lines\n");
    EXPECT_EQ(fs::status(readOnly).permissions(), fs::perms::owner_read);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_symlink(loop));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(TestTempDir::Read(target), "first line\n");
    EXPECT_EQ(fs::status(target).permissions(), targetMode);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"folder.log", "link.log", "loop.log", "read-only.log",
                                               "target.log"}));
}

// The log is full, so that each line collected pushes the oldest out, and lines are published
// and collected while the dialog is up, as the main window's timer does: the dialog keeps the
// rows it opened with and copies them; Clear and Exit empties the log, the new lines with it.
TEST(CommStatusForm, LinesCollectedWhileItIsUpLeaveTheRowsShownAlone) {
    GUIErrorDetailsVector log;
    std::string opened;
    for (std::size_t i = 0; i < MGUIPublishError::kMaxLines; ++i) {
        log.emplace_back(3, "line " + std::to_string(i));
        opened += (i ? "\n" : "") + std::string(log.back().GetText());
    }
    MGUIPublishError publisher;
    ScriptedUi ui;
    TCommStatusForm form(nullptr, log);
    ui.ExpectModal<TCommStatusForm>([&](TCommStatusForm& f) {
        const std::vector<std::string> shown = StatusLines(f);
        ASSERT_EQ(shown.size(), MGUIPublishError::kMaxLines);
        EXPECT_EQ(shown.front(), "line 0");
        for (const char* text : {"collected 1", "collected 2", "collected 3"}) {
            publisher.Publish(3, text);
            publisher.TakeErrors(log);
        }
        ASSERT_EQ(log.size(), MGUIPublishError::kMaxLines);
        EXPECT_STREQ(log.front().GetText(), "line 3");
        // Compared whole, reported by the first row (10,000 rows would bury the message).
        const std::vector<std::string> now = StatusLines(f);
        EXPECT_TRUE(now == shown) << "rows now " << now.size() << ", the first "
                                  << (now.empty() ? "" : now.front());
        f.Control<QPushButton>("CopyToClipboardButton")->click();
        f.Control<QPushButton>("ClearExitButton")->click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(ui.clipboard == opened) << "copied from " << ui.clipboard.substr(0, 20);
    EXPECT_TRUE(log.empty());
}

// A long log opens on its last line, and the horizontal scroll bar reaches the end of the widest
// line wherever it stands in the log; the texts keep their bytes (Windows-1252 letters included).
TEST(CommStatusForm, OpensOnTheLastLineAndScrollsToTheWidest) {
    GUIErrorDetailsVector log;
    for (int i = 0; i < 500; ++i) log.emplace_back(3, "line " + std::to_string(i));
    const std::string widest = "a much wider line than the others, " + std::string(60, 'W') + " \x80\xE9";
    log[137] = GUIErrorDetails(3, widest);
    ScriptedUi ui;
    TCommStatusForm form(nullptr, log);
    ui.ExpectModal<TCommStatusForm>([&](TCommStatusForm& f) {
        auto* view = f.Control<QListView>("StatusMemo");
        const std::vector<std::string> lines = StatusLines(f);
        ASSERT_EQ(lines.size(), 500u);
        EXPECT_EQ(lines[0], "line 0");
        EXPECT_EQ(lines[137], widest);
        EXPECT_EQ(lines[499], "line 499");

        const QScrollBar* vertical = view->verticalScrollBar();
        EXPECT_GT(vertical->maximum(), 0);
        EXPECT_EQ(vertical->value(), vertical->maximum());
        const QRect viewport = view->viewport()->rect();
        EXPECT_EQ(view->indexAt(QPoint(1, viewport.bottom() - 1)).row(), 499);
        const QRect last = view->visualRect(view->model()->index(499, 0));
        EXPECT_TRUE(last.top() >= 0 && last.bottom() <= viewport.bottom())
            << last.top() << " " << last.bottom();

        const int textWidth = view->fontMetrics().horizontalAdvance(ToQt(widest));
        EXPECT_GE(view->horizontalScrollBar()->maximum() + viewport.width(), textWidth);
        f.Control<QPushButton>("CancelButton")->click();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

// Without a scripted user interface the copy reaches the real clipboard.
TEST(CommStatusForm, CopyPutsTheTextsOnTheRealClipboard) {
    GUIErrorDetailsVector log;
    log.emplace_back(3, "alpha");
    log.emplace_back(3, "beta");
    TCommStatusForm form(nullptr, log);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    form.CopyToClipboardButtonClick();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("alpha\nbeta"));
}
