// A form opened by a key takes the keys typed after that key, in order, also those the window
// system still addresses to the owner window before it makes the form active; nothing acts on the
// owner meanwhile, a form opened from a form behaves the same, and the owner comes back to its
// own input when the forms close. Keys and mouse input go through the platform's path, as a
// display would deliver them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>
#include <functional>
#include <string>

#include "guisupport/ActiveWindow.h"
#include "guisupport/Keyboard.h"
#include "guisupport/ModalResponder.h"
#include "support/LogRecorder.h"
#include "toolkit/Action.h"
#include "toolkit/Edit.h"
#include "toolkit/FindDialog.h"
#include "toolkit/Form.h"
#include "toolkit/QtUiHost.h"

namespace {

// The owner: an edit with the focus, a button with a mnemonic, a shortcut, and the key that opens
// a form; what reached it is counted.
class OwnerWindow : public QWidget {
public:
    OwnerWindow() {
        resize(400, 300);
        edit = new Edit(this, "OwnerEdit");
        edit->setGeometry(10, 10, 200, 24);
        button = new QPushButton("&Go", this);
        button->setGeometry(10, 50, 100, 30);
        connect(button, &QPushButton::pressed, this, [this] { ++presses; });
        connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
        auto* log = new Action(this, "&Log");
        log->SetShortcut("Ctrl+K");
        log->onExecute = [this](Action&) { ++shortcuts; };
        open = new Action(this, "&Open");
        open->SetShortcut("F2");
    }
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        QWidget::closeEvent(event);
    }

    Edit* edit;
    QPushButton* button;
    Action* open;
    int presses = 0, clicks = 0, shortcuts = 0, closes = 0;
};

// A form with two edits, the second one labelled "&Unit", and Cancel (Esc); F3 and Ctrl+L run its
// own actions.
class TypingForm : public Form {
public:
    explicit TypingForm(QWidget* owner) : Form(owner) {
        resize(300, 150);
        first = new Edit(this, "FirstEdit");
        first->setGeometry(10, 10, 200, 24);
        second = new Edit(this, "SecondEdit");
        second->setGeometry(90, 40, 120, 24);
        auto* unit = new QLabel("&Unit", this);
        unit->setGeometry(10, 40, 70, 24);
        unit->setBuddy(second);
        cancel = new QPushButton("&Cancel", this);
        cancel->setGeometry(10, 80, 100, 30);
        connect(cancel, &QPushButton::clicked, this, [this] { ++cancels; });
        BindButton(cancel, mrCancel);
        SetCancelButton(cancel);
        inner = new Action(this, "&Inner");
        inner->SetShortcut("F3");
        auto* lookUp = new Action(this, "&Look up");
        lookUp->SetShortcut("Ctrl+L");
        lookUp->onExecute = [this](Action&) { ++lookUps; };
        onClose = [this] { ++closes; };
    }

    Edit* first;
    Edit* second;
    QPushButton* cancel;
    Action* inner;
    int cancels = 0, closes = 0, lookUps = 0;
};

// Runs `inLoop` inside the next modal loop, before the window system has handled anything since.
template <class F>
void InNextLoop(QObject* context, F inLoop) {
    QMetaObject::invokeMethod(context, inLoop, Qt::QueuedConnection);
}

// A press and release of the left button at the centre of a widget, through the platform's path.
void PlatformClick(QWidget* widget) {
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(widget->window(), widget->rect().center()));
}

// The close box as the platform hands it to a window that its own modality does not block.
void CloseBox(QWidget* window) {
    QCloseEvent close;
    QCoreApplication::sendEvent(window->windowHandle(), &close);
}

TEST(DialogInput, KeysTypedBeforeTheFormIsActiveReachItInOrderAndNothingOfTheOwnerActs) {
    OwnerWindow owner;
    Activate(&owner);
    owner.edit->setFocus();
    QWindow* ownerWindow = owner.windowHandle();
    TypingForm form(&owner);
    int result = -1;
    owner.open->onExecute = [&](Action&) { result = form.ShowModal(); };
    bool activeAtFirst = true;
    std::string first, second;
    InNextLoop(&form, [&] {
        activeAtFirst = form.isActiveWindow();
        // F2, then at once: two letters, the owner's shortcut and mnemonic, Tab, a letter.
        PlatformType(ownerWindow, "ab");
        PlatformKey(ownerWindow, Qt::Key_K, Qt::ControlModifier, "\x0b");
        PlatformKey(ownerWindow, Qt::Key_G, Qt::AltModifier, "g");
        PlatformKey(ownerWindow, Qt::Key_Tab);
        PlatformType(ownerWindow, "c");
        EXPECT_TRUE(WaitActive(&form));
        PlatformType(form.windowHandle(), "d");
        first = form.first->Text();
        second = form.second->Text();
        PlatformKey(form.windowHandle(), Qt::Key_Escape);
        if (form.isVisible()) form.reject();
    });
    PlatformKey(ownerWindow, Qt::Key_F2);
    EXPECT_FALSE(activeAtFirst);
    EXPECT_EQ(result, mrCancel);
    EXPECT_EQ(first, "ab");
    EXPECT_EQ(second, "cd");
    EXPECT_EQ(owner.edit->Text(), "");
    EXPECT_EQ(owner.shortcuts, 0);
    EXPECT_EQ(owner.presses, 0);  // a mnemonic presses its button at once, and clicks it a moment later

    // The form gone and the owner given the keyboard back, the owner's keys are its own again.
    Activate(&owner);
    PlatformType(ownerWindow, "e");
    PlatformKey(ownerWindow, Qt::Key_K, Qt::ControlModifier, "\x0b");
    PlatformKey(ownerWindow, Qt::Key_G, Qt::AltModifier, "g");
    EXPECT_EQ(owner.edit->Text(), "e");
    EXPECT_EQ(owner.shortcuts, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return owner.clicks == 1; }));
}

// A form opened from a form: the keys addressed to the owner and to the outer form go to the
// innermost; mouse input and the close box of both stay refused; when the inner form closes the
// outer one takes the keys again, and when that closes the owner does.
TEST(DialogInput, ANestedFormTakesTheKeysOfEveryWindowBelowItAndTheOuterFormTakesThemBack) {
    OwnerWindow owner;
    Activate(&owner);
    owner.edit->setFocus();
    QWindow* ownerWindow = owner.windowHandle();
    TypingForm outer(&owner);
    TypingForm inner(&outer);
    owner.open->onExecute = [&](Action&) { outer.ShowModal(); };
    outer.inner->onExecute = [&](Action&) { inner.ShowModal(); };
    std::string innerFirst, outerWhileInner;
    bool outerOpen = false, ownerOpen = false;
    InNextLoop(&outer, [&] {
        PlatformType(ownerWindow, "a");
        EXPECT_TRUE(WaitActive(&outer));
        InNextLoop(&inner, [&] {
            PlatformType(ownerWindow, "b");
            PlatformType(outer.windowHandle(), "c");
            EXPECT_TRUE(WaitActive(&inner));
            PlatformType(inner.windowHandle(), "d");
            PlatformClick(outer.cancel);
            PlatformClick(owner.button);
            CloseBox(&outer);
            CloseBox(&owner);
            outerOpen = outer.isVisible();
            ownerOpen = owner.isVisible();
            innerFirst = inner.first->Text();
            outerWhileInner = outer.first->Text();
            PlatformKey(inner.windowHandle(), Qt::Key_Escape);
            if (inner.isVisible()) inner.reject();
        });
        PlatformKey(outer.windowHandle(), Qt::Key_F3);
        PlatformType(ownerWindow, "e");
        if (outer.isVisible()) outer.reject();
    });
    PlatformKey(ownerWindow, Qt::Key_F2);
    EXPECT_EQ(innerFirst, "bcd");
    EXPECT_EQ(outerWhileInner, "a");
    EXPECT_EQ(outer.first->Text(), "ae");
    EXPECT_TRUE(outerOpen);
    EXPECT_TRUE(ownerOpen);
    EXPECT_EQ(outer.cancels, 0);
    EXPECT_EQ(outer.closes, 1);  // by its reject alone
    EXPECT_EQ(inner.closes, 1);
    EXPECT_EQ(owner.clicks, 0);
    EXPECT_EQ(owner.closes, 0);
    EXPECT_EQ(owner.edit->Text(), "");

    Activate(&owner);
    PlatformType(ownerWindow, "f");
    EXPECT_EQ(owner.edit->Text(), "f");
}

// The close box of the owner, given while another program has the keyboard and without the window
// system activating the owner (a task bar's close), is refused and brings the form forward, so that
// the user sees what the close waits for; the refusal is logged.
TEST(DialogInput, ARefusedCloseBoxBringsTheFormForward) {
    LogRecorder log;
    OwnerWindow owner;
    Activate(&owner);
    TypingForm form(&owner);
    form.setWindowTitle("Details");
    bool formActive = false, ownerOpen = false;
    InNextLoop(&form, [&] {
        EXPECT_TRUE(WaitActive(&form));
        QApplication::setActiveWindow(nullptr);
        CloseBox(&owner);
        ownerOpen = owner.isVisible();
        formActive = QApplication::activeWindow() == &form;
        form.reject();
    });
    form.ShowModal();
    EXPECT_TRUE(ownerOpen);
    EXPECT_EQ(owner.closes, 0);
    EXPECT_TRUE(formActive);
    if (log.installed) {
        EXPECT_TRUE(log.Has(LOG_INFO, "is refused: the dialog \"Details\" runs over it"));
    }
}

// A form that something opens while a message box is up (a timer of the session, say) is modal
// the platform's way, as the box is: it is above the box, not blocked by it, and what is typed at
// it reaches it.
TEST(DialogInput, AFormOpenedWhileABoxIsUpIsModalThePlatformsWay) {
    QtUiHost host;
    TypingForm form(nullptr);
    std::string typed;
    int formResult = -1;
    ModalResponder responder([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return;
        InNextLoop(&form, [&] {
            PlatformType(form.windowHandle(), "ab");
            PlatformKey(form.windowHandle(), Qt::Key_Tab);
            PlatformType(form.windowHandle(), "c");
            typed = form.first->Text() + "|" + form.second->Text();
            PlatformKey(form.windowHandle(), Qt::Key_Escape);
            if (form.isVisible()) form.reject();
        });
        formResult = form.ShowModal();
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(host.MessageBox(nullptr, "Connection lost", "Session", BoxIcon::Error, BoxButtons::Ok), mrOk);
    EXPECT_EQ(formResult, mrCancel);
    EXPECT_EQ(typed, "ab|c");
    EXPECT_EQ(form.cancels, 1);
}

// AltGr, which some keyboards and remote-desktop clients report as Ctrl+Alt, types its character at
// the form alike whether it is typed there or at the owner in the instant before the form is up.
TEST(DialogInput, ACtrlAltCharacterTypedAheadAtTheOwnerTypesAtTheFormAsTypedThere) {
    for (const bool ahead : {true, false}) {
        SCOPED_TRACE(ahead ? "typed ahead at the owner" : "typed at the form");
        OwnerWindow owner;
        Activate(&owner);
        owner.edit->setFocus();
        TypingForm form(&owner);
        owner.open->onExecute = [&](Action&) { form.ShowModal(); };
        std::string typed;
        InNextLoop(&form, [&] {
            if (!ahead) {
                EXPECT_TRUE(WaitActive(&form));
            }
            QWindow* at = ahead ? owner.windowHandle() : form.windowHandle();
            PlatformType(at, "a");
            PlatformKey(at, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "@");
            PlatformType(at, "b");
            typed = form.first->Text();
            form.reject();
        });
        PlatformKey(owner.windowHandle(), Qt::Key_F2);
        EXPECT_EQ(typed, "a@b");
        EXPECT_EQ(owner.edit->Text(), "");
    }
}

// The window system activates the owner while the form runs (a box over the form closed, a click
// on the owner's title bar): the activation goes on to the form. Alt and Ctrl keys typed at the
// owner before it has act as the form's own mnemonics and shortcuts, never as text, and none of the
// owner's fires.
TEST(DialogInput, AnActivatedOwnerHandsTheActivationAndItsAltAndCtrlKeysToTheForm) {
    OwnerWindow owner;
    Activate(&owner);
    owner.edit->setFocus();
    QWindow* ownerWindow = owner.windowHandle();
    TypingForm form(&owner);
    bool handedOn = false, ownerActive = false, formActiveAgain = false;
    std::string first, second, focused;
    InNextLoop(&form, [&] {
        EXPECT_TRUE(WaitActive(&form));
        QApplication::setActiveWindow(&owner);
        handedOn = WaitActive(&form);
        QApplication::setActiveWindow(&owner);
        ownerActive = QApplication::activeWindow() == &owner;
        PlatformKey(ownerWindow, Qt::Key_U, Qt::AltModifier, "u");
        PlatformType(ownerWindow, "LT-1");
        PlatformKey(ownerWindow, Qt::Key_G, Qt::AltModifier, "g");
        PlatformKey(ownerWindow, Qt::Key_L, Qt::ControlModifier, "\x0c");
        PlatformKey(ownerWindow, Qt::Key_K, Qt::ControlModifier, "\x0b");
        first = form.first->Text();
        second = form.second->Text();
        focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "";
        formActiveAgain = WaitActive(&form);
        form.reject();
    });
    form.ShowModal();
    EXPECT_TRUE(handedOn);
    EXPECT_TRUE(ownerActive);
    EXPECT_EQ(focused, "SecondEdit");
    EXPECT_EQ(first, "");
    EXPECT_EQ(second, "LT-1");
    EXPECT_EQ(form.lookUps, 1);
    EXPECT_EQ(owner.presses, 0);
    EXPECT_EQ(owner.shortcuts, 0);
    EXPECT_EQ(owner.edit->Text(), "");
    EXPECT_TRUE(formActiveAgain);
}

// The rule ends the moment the form is hidden: the key and the click that come at once after the
// closing key, before the form's loop has returned, are the owner's.
TEST(DialogInput, KeysAndAClickAtOnceAfterTheClosingKeyReachTheOwner) {
    OwnerWindow owner;
    Activate(&owner);
    owner.edit->setFocus();
    TypingForm form(&owner);
    InNextLoop(&form, [&] {
        EXPECT_TRUE(WaitActive(&form));
        PlatformKey(form.windowHandle(), Qt::Key_Escape);
        PlatformType(owner.windowHandle(), "x");
        PlatformClick(owner.button);
        if (form.isVisible()) form.reject();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(form.cancels, 1);
    EXPECT_EQ(owner.edit->Text(), "x");
    EXPECT_EQ(owner.clicks, 1);
}

// A box, an input box or a file dialog asked for with the owner as its owner while a form runs
// belongs to the form, and the form has the keyboard again when it closes.
TEST(DialogInput, ABoxForTheOwnerWhileAFormRunsBelongsToTheForm) {
    const struct {
        const char* what;
        std::function<void(UiHost&, QWidget*)> show;
    } cases[] = {
        {"message box",
         [](UiHost& host, QWidget* owner) {
             host.MessageBox(owner, "Not found.", "Search", BoxIcon::Information, BoxButtons::Ok);
         }},
        {"input box",
         [](UiHost& host, QWidget* owner) {
             std::string text;
             host.InputQuery(owner, "Rename", "Title", text);
         }},
        {"file dialog",
         [](UiHost& host, QWidget* owner) {
             FileDialogSpec spec;
             spec.title = "Open";
             std::string path;
             host.OpenFile(owner, spec, path);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QtUiHost host;
        OwnerWindow owner;
        Activate(&owner);
        TypingForm form(&owner);
        QWidget* boxOwner = nullptr;
        ModalResponder responder([&](QWidget* modal) {
            if (modal == &form) return;
            boxOwner = modal->parentWidget();
            qobject_cast<QDialog*>(modal)->reject();
        });
        bool activeAfter = false;
        std::string typed;
        InNextLoop(&form, [&] {
            EXPECT_TRUE(WaitActive(&form));
            c.show(host, &owner);
            activeAfter = WaitActive(&form);
            PlatformType(QGuiApplication::focusWindow(), "ab");
            typed = form.first->Text();
            form.reject();
        });
        form.ShowModal();
        EXPECT_EQ(boxOwner, &form);
        EXPECT_TRUE(activeAfter);
        EXPECT_EQ(typed, "ab");
    }
}

// Some window managers draw a minimise button on any dialog and minimise the windows it stays above
// along with it. A running form is shown again at once, active, and its owner with it; a modeless
// form stays minimised.
TEST(DialogInput, AFormMinimisedByTheWindowManagerWhileItRunsIsShownAgainAndStaysActive) {
    OwnerWindow owner;
    Activate(&owner);
    TypingForm form(&owner);
    bool restored = false, formShown = false, formActive = false, ownerShown = false;
    InNextLoop(&form, [&] {
        EXPECT_TRUE(WaitActive(&form));
        // As the window manager reports it: through the windows' states.
        form.windowHandle()->setWindowState(Qt::WindowMinimized);
        owner.windowHandle()->setWindowState(Qt::WindowMinimized);
        restored = QTest::qWaitFor([&] {
            return form.windowHandle()->windowState() == Qt::WindowNoState &&
                   owner.windowHandle()->windowState() == Qt::WindowNoState;
        });
        formShown = form.isVisible() && !form.isMinimized();
        ownerShown = owner.isVisible() && !owner.isMinimized();
        formActive = QApplication::activeWindow() == &form;
        form.reject();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_TRUE(restored);
    EXPECT_TRUE(formShown);
    EXPECT_TRUE(formActive);
    EXPECT_TRUE(ownerShown);

    TypingForm modeless(&owner);
    modeless.ShowModeless();
    modeless.windowHandle()->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(QTest::qWaitFor([&] { return modeless.isMinimized(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(modeless.isMinimized());
}

// A form made without an owner stays above the window it blocks while it runs: the active window,
// or the form it was opened from.
TEST(DialogInput, AFormWithoutAnOwnerIsTransientForTheWindowItBlocksWhileItRuns) {
    OwnerWindow owner;
    Activate(&owner);
    TypingForm outer(nullptr);
    TypingForm inner(nullptr);
    QWindow* outerAbove = nullptr;
    QWindow* innerAbove = nullptr;
    InNextLoop(&outer, [&] {
        outerAbove = outer.windowHandle()->transientParent();
        InNextLoop(&inner, [&] {
            innerAbove = inner.windowHandle()->transientParent();
            inner.reject();
        });
        inner.ShowModal();
        outer.reject();
    });
    outer.ShowModal();
    EXPECT_EQ(outerAbove, owner.windowHandle());
    EXPECT_EQ(innerAbove, outer.windowHandle());
    EXPECT_EQ(outer.windowHandle()->transientParent(), nullptr);
    EXPECT_EQ(inner.windowHandle()->transientParent(), nullptr);
}

// The find dialog takes the keys typed at once after it is brought forward; when the window system
// never activates it and the user goes back to the owner, the owner's keys are its own again.
TEST(DialogInput, TheFindDialogsHoldEndsWhenTheOwnerIsActivatedAgain) {
    OwnerWindow owner;
    Activate(&owner);
    owner.edit->setFocus();
    FindDialog find(&owner);
    find.Execute();
    PlatformType(owner.windowHandle(), "ab");
    QApplication::setActiveWindow(nullptr);  // another program's window
    QApplication::setActiveWindow(&owner);
    PlatformType(owner.windowHandle(), "c");
    EXPECT_EQ(find.FindText(), "ab");
    EXPECT_EQ(owner.edit->Text(), "c");
}

}  // namespace
