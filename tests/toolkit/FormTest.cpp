/*
 * Drives Form through complete showings and checks how each way out of a dialog sets its result,
 * asks the close query and runs the handlers bound to it. Two small forms serve as subjects: one
 * can refuse to close, the other checks focus and tab order. In the modal tests the script is
 * queued on a ScriptedUi first and runs inside the ShowModal call that follows, so its
 * expectations must be set before the form opens. Modeless tests act on the form directly and need
 * no script.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "guisupport/ScriptedUi.h"
#include "toolkit/Action.h"
#include "toolkit/Edit.h"
#include "toolkit/Form.h"

namespace {

// A dialog shaped like the windows' own: an edit, OK bound to an action that validates and keeps
// a may-close flag, Cancel with its own handler; OK is the default button, Cancel the cancel one.
class AskForm : public Form {
public:
    AskForm() {
        setWindowTitle("Ask");
        edit = new Edit(this, "ValueEdit");
        // Giving the button the form as parent hands ownership to Qt, which deletes it together
        // with the form.
        ok = new QPushButton("O&K", this);
        ok->setObjectName("OKButton");
        cancel = new QPushButton("&Cancel", this);
        cancel->setObjectName("CancelButton");
        okAction = new Action(this, "O&K");
        okAction->onExecute = [this](Action&) {
            // The flag is worked out afresh on each execution. With "24" it becomes false and the
            // box appears; with "25" it becomes true and the close query that follows lets the
            // form go.
            mayClose = edit->Text() == "25";
            if (!mayClose) Ui().MessageBox(this, "Wrong value", "Validation", BoxIcon::Error, BoxButtons::Ok);
        };
        BindButton(ok, mrOk, okAction);
        BindButton(cancel, mrCancel);
        // This counter hangs on the button's clicked signal, apart from the result binding, so a
        // test can tell a real click on Cancel from a close that merely ends with mrCancel.
        connect(cancel, &QPushButton::clicked, this, [this] { ++cancelHandlerRuns; });
        SetDefaultButton(ok);
        SetCancelButton(cancel);
        onShow = [this] { ++shows; };
        onCloseQuery = [this] {
            ++queries;
            // The answer is copied before the flag is reset; returning mayClose after the reset
            // would grant every request.
            bool answer = mayClose;
            mayClose = true;  // a refusal holds once
            return answer;
        };
        onClose = [this] { ++closes; };
    }
    Edit* edit;
    QPushButton* ok;
    QPushButton* cancel;
    Action* okAction;
    bool mayClose = true;
    int shows = 0, queries = 0, closes = 0, cancelHandlerRuns = 0;
};

TEST(Form, AFailingOkRefusesTheCloseOnceAndAFollowingRequestCloses) {
    ScriptedUi ui;
    AskForm form;
    // The script and the box are queued in the order they will be needed: the form opens first,
    // then the click with "24" raises the box, which is answered with mrOk.
    ui.ExpectModal<AskForm>([](AskForm& f) {
          EXPECT_EQ(f.shows, 1);
          f.edit->SetText("24");
          f.Control<QPushButton>("OKButton")->click();
          EXPECT_TRUE(f.isVisible());
          // The click had set mrOk, but the refused query puts the result back to mrNone, which
          // keeps the modal loop running.
          EXPECT_EQ(f.ModalResult(), mrNone);
          f.edit->SetText("25");
          f.ok->click();
      }).ExpectBox("Validation", "Wrong value", BoxIcon::Error, BoxButtons::Ok, mrOk);
    EXPECT_EQ(form.ShowModal(), mrOk);
    // One query was refused for "24" and one granted for "25"; only the granted one reaches
    // onClose.
    EXPECT_EQ(form.queries, 2);
    EXPECT_EQ(form.closes, 1);

    // A refused close leaves the form open with no result; the next request closes.
    AskForm direct;
    direct.ShowModeless();
    direct.mayClose = false;
    // Setting a result from code asks the close query just as a button does, even when no modal
    // loop is running.
    direct.SetModalResult(mrOk);
    EXPECT_TRUE(direct.isVisible());
    EXPECT_EQ(direct.ModalResult(), mrNone);
    direct.SetModalResult(mrOk);
    EXPECT_FALSE(direct.isVisible());
    EXPECT_EQ(direct.ModalResult(), mrOk);
}

// All three ways out end in mrCancel after a single query. Esc is sent to the edit and still
// counts as a click on the cancel button, while the close box bypasses that button and leaves its
// handler count at 0.
TEST(Form, EscTheCloseBoxAndCancelEachGiveCancelAndOnlyCancelRunsItsHandler) {
    struct Case {
        const char* how;
        std::function<void(AskForm&)> close;
        int cancelHandlerRuns;
    } cases[] = {
        {"Esc", [](AskForm& f) { QTest::keyClick(f.edit, Qt::Key_Escape); }, 1},
        {"close box", [](AskForm& f) { f.close(); }, 0},
        {"Cancel", [](AskForm& f) { f.cancel->click(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        ScriptedUi ui;
        AskForm form;
        ui.ExpectModal<AskForm>([&](AskForm& f) { c.close(f); });
        EXPECT_EQ(form.ShowModal(), mrCancel);
        EXPECT_EQ(form.cancelHandlerRuns, c.cancelHandlerRuns);
        EXPECT_EQ(form.queries, 1);
    }
}

TEST(Form, TheCloseBoxIsRefusedByTheCloseQuery) {
    AskForm form;
    form.ShowModeless();
    form.mayClose = false;
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.ModalResult(), mrNone);
    // The refusal at the first close() reset the flag, so this second call is granted and leaves
    // mrCancel as the result.
    EXPECT_TRUE(form.close());
    EXPECT_EQ(form.ModalResult(), mrCancel);
}

TEST(Form, EnterClicksTheDefaultButtonOnlyWhileItIsEnabled) {
    AskForm form;
    form.ShowModeless();
    form.edit->SetText("25");
    form.ok->setEnabled(false);
    QTest::keyClick(form.edit, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible());
    // A count of 0 shows that Enter did not even begin a close, as opposed to starting one that
    // was refused.
    EXPECT_EQ(form.queries, 0);
    form.ok->setEnabled(true);
    // The keypad's Enter is a different Qt key from Return and carries its own modifier, so it is
    // tried separately.
    QTest::keyClick(form.edit, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.ModalResult(), mrOk);
    // Enter on the focused Cancel button still goes to the default button: no button is
    // auto-default.
    form.ShowModeless();
    EXPECT_FALSE(form.cancel->autoDefault());
    QTest::keyClick(form.cancel, Qt::Key_Return);
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_EQ(form.cancelHandlerRuns, 0);
}

TEST(Form, AButtonSetsTheResultRunsTheActionAndThenAsksTheCloseQuery) {
    AskForm form;
    std::vector<std::string> order;
    // Replaces the validating handler from the constructor, so that the trace holds just the order
    // of events and the result seen at each point.
    form.okAction->onExecute = [&](Action&) {
        order.push_back("action, result " + std::to_string(form.ModalResult()));
    };
    form.onCloseQuery = [&] {
        order.push_back("query");
        return true;
    };
    form.ShowModeless();
    form.ok->click();
    // The action already sees result 1, the value of mrOk, so the result is stored before the
    // action runs and the query comes last.
    EXPECT_EQ(order, (std::vector<std::string>{"action, result 1", "query"}));
    EXPECT_EQ(form.ModalResult(), mrOk);
}

// A show handler that throws leaves no modal loop behind: the form can be hidden and run again.
TEST(Form, AShowHandlerThatThrowsLeavesNoModalLoopBehind) {
    AskForm form;
    form.onShow = [] { throw std::runtime_error("no data"); };
    EXPECT_THROW(form.ExecModal(), std::runtime_error);
    form.onShow = nullptr;
    form.hide();
    // The click is queued because ExecModal blocks: it is delivered once the new loop handles
    // events, and it is what ends that loop. Calling click() directly here would act before the
    // form was open.
    QMetaObject::invokeMethod(
        &form, [&] { form.cancel->click(); }, Qt::QueuedConnection);
    EXPECT_EQ(form.ExecModal(), mrCancel);
    EXPECT_FALSE(form.isVisible());
}

TEST(Form, ADisabledActionKeepsItsButtonDisabledAndTheFormOpen) {
    AskForm form;
    form.okAction->onUpdate = [](Action& a) { a.SetEnabled(false); };
    // Update runs onUpdate, and the enabled state set there passes on to the button bound to the
    // action.
    form.okAction->Update();
    EXPECT_FALSE(form.ok->isEnabled());
    form.okAction->onUpdate = [](Action& a) { a.SetEnabled(true); };
    form.okAction->Update();
    EXPECT_TRUE(form.ok->isEnabled());
}

TEST(Form, RunsTheResizeHookOnEveryResize) {
    AskForm form;
    form.SetResizable(true);
    int resizes = 0;
    form.onResize = [&] { ++resizes; };
    form.resize(200, 100);
    form.ShowModeless();
    // Showing the form may itself cause resizes, so the count is taken after it and the test looks
    // for exactly one more.
    int shown = resizes;
    form.resize(260, 120);
    EXPECT_EQ(resizes, shown + 1);
}

// A form whose OK and Cancel are made and bound before its edits, as a member helper of a dialog
// does: creation order alone would put the buttons first.
class EntryForm : public Form {
public:
    EntryForm() {
        setWindowTitle("Entry");
        auto* ok = new QPushButton("O&K", this);
        ok->setObjectName("OKButton");
        auto* cancel = new QPushButton("&Cancel", this);
        cancel->setObjectName("CancelButton");
        BindButton(ok, mrOk);
        BindButton(cancel, mrCancel);
        SetDefaultButton(ok);
        SetCancelButton(cancel);
        auto* label = new QLabel("&First", this);
        first = new Edit(this, "FirstEdit");
        label->setBuddy(first);
        second = new Edit(this, "SecondEdit");
    }
    Edit* first;
    Edit* second;
};

// Gives "(none)" when nothing has the focus, so a failed comparison prints a readable name instead
// of dereferencing null.
std::string FocusedName() {
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName().toStdString() : std::string("(none)");
}

// The focus goes where the form opens: the active control it names, else the first control of its
// tab order that can take it, unless the show hook puts it elsewhere; the same when it opens again.
// Typed keys reach that control.
TEST(Form, OpensWithTheFocusOnItsActiveOrFirstControl) {
    struct Case {
        const char* name;
        std::function<void(EntryForm&)> setUp;
        const char* focused;
    };
    const Case cases[] = {
        {"first of the tab order", [](EntryForm&) {}, "FirstEdit"},
        {"active control", [](EntryForm& f) { f.SetActiveControl(f.second); }, "SecondEdit"},
        {"first disabled", [](EntryForm& f) { f.first->setEnabled(false); }, "SecondEdit"},
        {"first hidden", [](EntryForm& f) { f.first->hide(); }, "SecondEdit"},
        {"show hook", [](EntryForm& f) { f.onShow = [&f] { f.second->setFocus(); }; }, "SecondEdit"},
        {"show hook disables it", [](EntryForm& f) { f.onShow = [&f] { f.first->setEnabled(false); }; },
         "SecondEdit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUi ui;
        EntryForm form;
        c.setUp(form);
        // The same form is opened twice, because the focus must be placed on each opening and not
        // only on the first.
        for (int open = 0; open < 2; ++open) {
            ui.ExpectModal<EntryForm>([&c](EntryForm& f) {
                // Key and focus checks mean nothing until the window is active. A failed ASSERT
                // leaves only this lambda, not the whole test.
                ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
                EXPECT_EQ(FocusedName(), c.focused);
                if (QWidget* focused = QApplication::focusWidget()) QTest::keyClicks(focused, "ab");
                EXPECT_EQ(f.Control<Edit>(c.focused)->Text(), "ab");
                f.Control<Edit>(c.focused)->clear();
                // Moves the focus away before closing, so the second opening cannot pass merely
                // because the focus stayed where it was.
                f.Control<QPushButton>("OKButton")->setFocus();
                f.Control<QPushButton>("CancelButton")->click();
            });
            EXPECT_EQ(form.ShowModal(), mrCancel);
        }
    }
}

// The buttons bound to a result follow the other controls in the tab order, in the order bound.
TEST(Form, TabGoesThroughTheControlsAndThenTheBoundButtons) {
    ScriptedUi ui;
    EntryForm form;
    ui.ExpectModal<EntryForm>([](EntryForm& f) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        std::vector<std::string> order{FocusedName()};
        // Four Tabs from the first edit visit the second edit, OK and Cancel and then wrap round,
        // giving five names with FirstEdit at both ends.
        for (int i = 0; i < 4; ++i) {
            // The focused widget is looked up again for each key, since the previous Tab has moved
            // it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order.push_back(FocusedName());
        }
        EXPECT_EQ(order, (std::vector<std::string>{"FirstEdit", "SecondEdit", "OKButton", "CancelButton",
                                                   "FirstEdit"}));
        QTest::keyClicks(QApplication::focusWidget(), "name");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "pw");
        EXPECT_EQ(f.first->Text(), "name");
        EXPECT_EQ(f.second->Text(), "pw");
        f.Control<QPushButton>("CancelButton")->click();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

}  // namespace
