#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QPushButton>
#include <chrono>
#include <functional>

#include "guisupport/ModalResponder.h"
#include "guisupport/ScriptedUi.h"
#include "guisupport/WindowSystem.h"
#include "support/TestWaits.h"
#include "toolkit/BusyCursor.h"
#include "toolkit/QtUiHost.h"
#include "toolkit/Timer.h"

namespace {

// A form that asks before it closes: only mrYes from the box lets the OK button's result through.
// The box goes through Ui(), so a script that clicks OK needs a box expectation for each click.
class Confirm : public Form {
public:
    Confirm() {
        setWindowTitle("Confirm");
        auto* ok = new QPushButton("O&K", this);
        // Scripts fetch the button by this object name, not by its caption.
        ok->setObjectName("OKButton");
        BindButton(ok, mrOk);
        onShow = [this] { shown = true; };
        onCloseQuery = [this] {
            return Ui().MessageBox(this, "Really?", "Confirm", BoxIcon::Question, BoxButtons::YesNo) == mrYes;
        };
    }
    bool shown = false;
};

// Unrelated to Confirm, so a script written for it cannot accept a Confirm.
class Other : public Form {};

TEST(ScriptedUi, ABoxRaisedInsideAScriptedModalFormIsAnswered) {
    ScriptedUi ui;
    Confirm form;
    // The callback runs inside ShowModal() below, and its two clicks use up the box expectations
    // in the order queued: No, then Yes.
    ui.ExpectModal<Confirm>([](Confirm& f) {
          EXPECT_TRUE(f.shown);
          f.Control<QPushButton>("OKButton")->click();  // refused: the box answers No
          EXPECT_TRUE(f.isVisible());
          f.Control<QPushButton>("OKButton")->click();
      })
        .ExpectBox("Confirm", "Really?", BoxIcon::Question, BoxButtons::YesNo, mrNo)
        .ExpectBox("Confirm", "Really?", BoxIcon::Question, BoxButtons::YesNo, mrYes);
    EXPECT_EQ(form.ShowModal(), mrOk);
    // Zero pending shows that the form and both boxes were used.
    EXPECT_EQ(ui.Pending(), 0u);
}

// What the test waits for cannot come after a box its script does not expect: the box fails the
// test at once, naming it, and every wait of the test ends.
TEST(ScriptedUi, AnUnexpectedBoxFailsWithItsCaptionAndTextAndIsAnsweredCancel) {
    ScriptedUi ui;
    int answer = 0;
    // The waits must still be running here, or the check after the box would prove nothing.
    EXPECT_FALSE(TestWaitsStopped());
    EXPECT_NONFATAL_FAILURE(
        answer = Ui().MessageBox(nullptr, "Disk is full", "Export", BoxIcon::Error, BoxButtons::OkCancel),
        "unexpected message box: caption \"Export\" text \"Disk is full\"");
    EXPECT_EQ(answer, mrCancel);
    EXPECT_TRUE(TestWaitsStopped());
    // A stopped test still has 1 ms left rather than zero, so a wait given this time ends almost
    // at once.
    EXPECT_EQ(TestWaitsLeft(), std::chrono::milliseconds(1));
}

TEST(ScriptedUi, AMismatchedBoxOrFormTypeFails) {
    const struct {
        const char* name;
        std::function<void(ScriptedUi&)> run;
        const char* failure;
    } cases[] = {
        {"a box of another text",
         [](ScriptedUi& ui) {
             // Differs from the box raised below in its text alone.
             ui.ExpectBox("Export", "Done", BoxIcon::Information, BoxButtons::Ok, mrOk);
             // A mismatched box still gets the answer of the expectation it met, mrOk, where a box
             // with none gets mrCancel. Another answer would add a second failure, and the macro
             // around the case accepts exactly one.
             EXPECT_EQ(Ui().MessageBox(nullptr, "Failed", "Export", BoxIcon::Information, BoxButtons::Ok),
                       mrOk);
         },
         "unexpected message box: caption \"Export\" text \"Failed\" (expected caption \"Export\" text "
         "\"Done\")"},
        {"a form of another type",
         [](ScriptedUi& ui) {
             Confirm form;
             ui.ExpectModal<Other>([](Other&) {});
             form.ShowModal();
         },
         "is not a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroyed outside the macro, where a report of an unused expectation would fail this
        // test; a mismatch must therefore use its expectation up.
        ScriptedUi ui;
        EXPECT_NONFATAL_FAILURE(c.run(ui), c.failure);
        EXPECT_TRUE(TestWaitsStopped());
    }
}

TEST(ScriptedUi, AModalFormLeftOpenFails) {
    ScriptedUi ui;
    Confirm form;
    int result = -1;
    // The script returns without closing the form.
    ui.ExpectModal<Confirm>([](Confirm&) {});
    // Exactly one failure is accepted, so closing the abandoned form must not report another for
    // the box that onCloseQuery raises.
    EXPECT_NONFATAL_FAILURE(result = form.ShowModal(), "still open");
    EXPECT_EQ(result, mrCancel);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(TestWaitsStopped());
}

// A real box that the answer leaves up (here: an answer that does nothing) fails the test, naming
// it, once it is still up a bound of looks later; it is closed and the test's waits end, instead
// of the test waiting beneath the box's loop.
TEST(ModalResponder, ABoxTheAnswerLeavesUpFailsNamingItAndIsClosed) {
    QtUiHost host;
    ModalResponder responder([](QWidget*) {});
    int answer = -1;
    EXPECT_NONFATAL_FAILURE(
        answer = host.MessageBox(nullptr, "Disk is full", "Export", BoxIcon::Error, BoxButtons::OkCancel),
        "caption \"Export\" text \"Disk is full\", still up 300 looks after its answer");
    EXPECT_EQ(answer, mrCancel);
    // The callback counts as an answer even though it did nothing.
    EXPECT_EQ(responder.Answered(), 1);
    EXPECT_TRUE(TestWaitsStopped());
}

// A box that its answer closes in a few looks passes.
TEST(ModalResponder, ABoxItsAnswerClosesPasses) {
    QtUiHost host;
    // The key is only queued here; the box's own loop delivers it, and Escape means Cancel.
    ModalResponder responder([](QWidget* modal) { QueueKey(modal->windowHandle(), Qt::Key_Escape); });
    EXPECT_EQ(host.MessageBox(nullptr, "Go on?", "Question", BoxIcon::Question, BoxButtons::OkCancel),
              mrCancel);
    EXPECT_EQ(responder.Answered(), 1);
    EXPECT_FALSE(TestWaitsStopped());
}

TEST(ScriptedUi, AnUnusedExpectationFailsAtTeardown) {
    // The braces end the ScriptedUi's life inside the macro, so that the failure its destructor
    // reports is caught.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedUi ui;
            ui.ExpectBox("Import", "Done", BoxIcon::Information, BoxButtons::Ok, mrOk);
        },
        "unused expectation: message box \"Import\" \"Done\"");
}

TEST(ScriptedUi, AFileFilterOffersBothCasesOfItsExtension) {
    FileDialogSpec spec;
    spec.title = "Import";
    spec.filter = "CSV files|*.CSV|All files|*.*";
    EXPECT_EQ(spec.NameFilters(), (std::vector<std::string>{"CSV files (*.CSV *.csv)", "All files (*.*)"}));
    FileDialogSpec mixed;
    mixed.filter = "Workspaces|*.Wrk;*.cfg";
    // A pattern is offered as written, then in lower and upper case, without repeats: *.Wrk gives
    // three forms, *.cfg two.
    EXPECT_EQ(mixed.NameFilters(), (std::vector<std::string>{"Workspaces (*.Wrk *.wrk *.WRK *.cfg *.CFG)"}));
    // A description that names its own patterns, in any case, is shown once; one that names others
    // is followed by its patterns.
    FileDialogSpec described;
    // The second entry lists its patterns in another order than its description does, and still
    // counts as named.
    described.filter =
        "Workspace files (*.wrk)|*.WRK|Import files (*.csv *.txt)|*.TXT;*.csv|Sounds (*.wav)|*.mp3";
    EXPECT_EQ(described.NameFilters(),
              (std::vector<std::string>{"Workspace files (*.wrk)", "Import files (*.csv *.txt)",
                                        "Sounds (*.wav) (*.mp3 *.MP3)"}));

    ScriptedUi ui;
    // A path stands for a choice, nullopt for Cancel, which returns false and leaves the caller's
    // path alone.
    ui.ExpectOpenFile("/data/x.csv").ExpectOpenFile(std::nullopt);
    std::string path;
    EXPECT_TRUE(Ui().OpenFile(nullptr, spec, path));
    EXPECT_EQ(path, "/data/x.csv");
    EXPECT_FALSE(Ui().OpenFile(nullptr, spec, path));
    EXPECT_EQ(path, "/data/x.csv");
    // Cancelled dialogs are recorded too; the assertion guards the index below.
    ASSERT_EQ(ui.fileDialogs.size(), 2u);
    EXPECT_EQ(ui.fileDialogs[0].title, "Import");

    FileDialogSpec csvOnly;
    csvOnly.filter = "CSV files|*.CSV";
    // The scripted answer must fit the dialog's filter: a .txt name is not one that *.CSV covers.
    ui.ExpectSaveFile("/data/x.txt");
    EXPECT_NONFATAL_FAILURE(Ui().SaveFile(nullptr, csvOnly, path), "does not offer");
}

TEST(ScriptedUi, AnswersTheStandardDialogsAndRecordsTheRest) {
    ScriptedUi ui;
    FontSpec bold;
    bold.bold = true;
    // The answers are queued for one dialog after another, and the calls below follow the same
    // order.
    ui.ExpectFont(bold)
        .ExpectColor(ColorValue(0x6A240A))
        .ExpectColor(std::nullopt)
        .ExpectInput("")
        .ExpectInput(std::nullopt);
    FontSpec font;
    EXPECT_TRUE(Ui().ChooseFont(nullptr, font));
    EXPECT_TRUE(font.bold);
    ColorValue color = clWindow;
    EXPECT_TRUE(Ui().ChooseColor(nullptr, color));
    EXPECT_EQ(color.Value(), 0x6A240A);
    EXPECT_FALSE(Ui().ChooseColor(nullptr, color));
    EXPECT_EQ(color.Value(), 0x6A240A);
    std::string text = "old";
    EXPECT_TRUE(Ui().InputQuery(nullptr, "Rename", "New name", text));  // OK with an empty text
    EXPECT_EQ(text, "");
    // The empty OK above cleared the text, so it is set again to show that Cancel leaves it alone.
    text = "old";
    EXPECT_FALSE(Ui().InputQuery(nullptr, "Rename", "New name", text));
    EXPECT_EQ(text, "old");
    EXPECT_EQ(ui.prompts, (std::vector<std::string>{"Rename|New name", "Rename|New name"}));

    {
        BusyCursor busy;
        BusyCursor nested;
        // Nested cursors are counted, so the depth returns to 0 only when both have gone.
        EXPECT_EQ(ui.busyDepth, 2);
    }
    EXPECT_EQ(ui.busyDepth, 0);
    Ui().AlertSound("alert.wav");
    EXPECT_EQ(ui.alerts, (std::vector<std::string>{"alert.wav"}));
    Ui().SetClipboardText("copied");
    EXPECT_EQ(Ui().ClipboardText(), "copied");
}

TEST(ScriptedUi, PumpsTheEventLoopBeforeAnsweringSoTimersRunInsideTheBox) {
    ScriptedUi ui;
    Timer heartbeat;
    int ticks = 0;
    heartbeat.SetInterval(5);
    heartbeat.onTimer = [&] { ++ticks; };
    heartbeat.SetEnabled(true);
    // The answer is held back while the event loop runs for 60 ms, which lets the 5 ms timer tick
    // inside the MessageBox call.
    ui.ExpectBox("Session", "Lost", BoxIcon::Warning, BoxButtons::Ok, mrOk).PumpBefore(60);
    EXPECT_EQ(ticks, 0);  // nothing has pumped the loop yet
    EXPECT_EQ(Ui().MessageBox(nullptr, "Lost", "Session", BoxIcon::Warning, BoxButtons::Ok), mrOk);
    // The tick due at 5 ms runs before the box's 60 ms end; a busy machine may run fewer than 12.
    EXPECT_GE(ticks, 1);
}

TEST(ScriptedUi, RestoresTheHostItReplaced) {
    UiHost* outer = &Ui();
    {
        ScriptedUi ui;
        EXPECT_EQ(&Ui(), &ui);
        {
            // Each one puts back the host it found, inner to ui and ui to outer, so their
            // lifetimes must nest.
            ScriptedUi inner;
            EXPECT_EQ(&Ui(), &inner);
        }
        EXPECT_EQ(&Ui(), &ui);
    }
    EXPECT_EQ(&Ui(), outer);
}

}  // namespace
