#pragma once
// A user at the keyboard, for tests that run the real modal loops of a main window: a script of
// steps, each pressing its keys once its window is up, and the keys as the keyboard gives them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>
#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>

#include "grid/BusinessObjectGrid.h"
#include "guisupport/Keyboard.h"
#include "support/TestWaits.h"
#include "toolkit/DialogInput.h"
#include "toolkit/QtText.h"

// What the user does next, step by step: each step waits until its window is up (its check
// answers true), then presses its keys. The keys go out from a posted call, so that a modal loop
// they open runs while the steps go on. A step left waiting past its bound fails the test at once
// (below); so does a box or dialog that shows when no step is left to take it, once it is still up
// kUnexpectedLooks looks later (the user has nothing more to type: the test, held beneath its loop,
// cannot go on). Either closes the windows still up and ends every wait of the test
// (StopTestWaits), naming the step, or the box's caption and text. Only the newest script alive
// judges what it does not expect.
class KeyScript {
public:
    struct Step {
        std::string name;
        std::function<bool()> ready;
        std::function<void()> keys;
        int passes;
    };
    // Each step waits for its window as long as the test's time for waits lasts (TestWaits.h),
    // less kClosing, or, when it is given a number of passes, for that many of the script's looks
    // (one each 10 ms at most, whatever else the event loop does) once it is the next step: past
    // that, the windows still up are closed, so that a test left waiting ends, also when its own
    // wait is held beneath a modal loop that never ended, and that wait sees them closed and the
    // step named.
    static constexpr std::chrono::seconds kClosing{10};
    static constexpr int kUnbounded = -1;
    // The looks a box or dialog that no step takes may stay up: those the test's own code takes to
    // add the steps for it after its wait (a pass or two), counted in looks, not time, so that a
    // starved machine only slows them; far fewer than this.
    static constexpr int kUnexpectedLooks = 300;
    KeyScript() : end_(TestWaitsEnd() - kClosing), older_(std::exchange(Newest(), this)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(10);
    }
    ~KeyScript() { Newest() = older_; }
    KeyScript(const KeyScript&) = delete;
    KeyScript& operator=(const KeyScript&) = delete;
    void Add(std::string name, std::function<bool()> ready, std::function<void()> keys,
             int passes = kUnbounded) {
        steps_.push_back({std::move(name), std::move(ready), std::move(keys), passes});
    }
    // A last step without keys: the check must answer true within passes looks, or the script
    // fails there (a window that the keys before should have closed is still up).
    void Expect(std::string name, std::function<bool()> ready, int passes) {
        Add(
            std::move(name), std::move(ready), [] {}, passes);
    }
    bool Done() const { return steps_.empty(); }
    // The step left waiting for; empty when none was.
    const std::string& Failed() const { return failed_; }

private:
    static KeyScript*& Newest() {
        static KeyScript* newest = nullptr;
        return newest;
    }
    // The box or dialog up that waits for the user, or null: a progress window waits for the work.
    static QWidget* WaitingForTheUser() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && !qobject_cast<QProgressDialog*>(modal)) return modal;
        return DialogInput::ModalDialog();
    }
    // What a window up is, for the failure: a box's caption and text, a form's caption and type.
    static std::string Describe(QWidget* window) {
        std::string text = "caption \"" + FromQt(window->windowTitle()) + "\"";
        if (auto* box = qobject_cast<QMessageBox*>(window))
            return text + " text \"" + FromQt(box->text()) + "\"";
        return text + " type " + typeid(*window).name();
    }
    void Fail(std::string what) {
        failed_ = std::move(what);
        steps_.clear();
        ADD_FAILURE() << "key script: " << failed_;
        StopTestWaits();
    }
    void Poll() {
        const bool outOfPasses = !steps_.empty() && steps_.front().passes != kUnbounded &&
                                 ++waited_ > steps_.front().passes && !Ready();
        if (!steps_.empty() && (outOfPasses || std::chrono::steady_clock::now() > end_)) {
            std::string what = "the step \"" + steps_.front().name + "\" waited out its bound";
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                what += ", a box up: " + FromQt(box->text());
            else if (QWidget* form = DialogInput::ModalDialog())
                what += std::string(", a form up: ") + typeid(*form).name();
            Fail(what);
        }
        QWidget* unexpected =
            failed_.empty() && steps_.empty() && Newest() == this ? WaitingForTheUser() : nullptr;
        if (!unexpected)
            strayLooks_ = 0;
        else if (++strayLooks_ > kUnexpectedLooks)
            Fail("a box or dialog that no step takes is up: " + Describe(unexpected));
        if (!failed_.empty()) {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            else if (QWidget* form = DialogInput::ModalDialog())
                form->hide();
            return;
        }
        // The user waits for a window to have the keyboard.
        if (pressing_ || !Ready()) return;
        pressing_ = true;
        QTimer::singleShot(0, &timer_, [this] { Press(); });
    }
    bool Ready() const { return !steps_.empty() && QGuiApplication::focusWindow() && steps_.front().ready(); }
    // The keys go while the step's window still has the keyboard: when a window system event handled
    // since the check took it elsewhere, the step waits for its window again.
    void Press() {
        pressing_ = false;
        if (!failed_.empty() || !Ready()) return;
        Step step = std::move(steps_.front());
        steps_.pop_front();
        waited_ = 0;
        step.keys();
    }
    std::deque<Step> steps_;
    std::chrono::steady_clock::time_point end_;
    KeyScript* older_;
    std::string failed_;
    bool pressing_ = false;
    int waited_ = 0;      // looks since the step in front became the next one
    int strayLooks_ = 0;  // looks with a window up and no step left
    QTimer timer_;
};

// The box up now with that text, once it has the keyboard (the keys go to the window that has it),
// or null.
inline QMessageBox* BoxWith(const std::string& text) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box && box->isActiveWindow() && QGuiApplication::focusWindow() == box->windowHandle() &&
                   FromQt(box->text()) == text
               ? box
               : nullptr;
}

template <class F>
inline F* RunningForm() {
    auto* form = dynamic_cast<F*>(DialogInput::ModalDialog());
    return form && form->isVisible() && !QApplication::activeModalWidget() ? form : nullptr;
}

// Keys as the keyboard gives them: to the window that has the keyboard (while a form runs, the
// form takes the keys of the windows it blocks).
inline void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString()) {
    PlatformKey(QGuiApplication::focusWindow(), key, modifiers, text);
}

inline void Type(const QString& text) {
    PlatformType(QGuiApplication::focusWindow(), text);
}

// No form under the modal rule and no box is up.
inline bool NothingModal() {
    return !DialogInput::ModalDialog() && !QApplication::activeModalWidget();
}

// The Menu key on the grid that has the focus: the platform asks for its popup menu at the
// current cell.
inline void MenuKey() {
    auto* grid = dynamic_cast<BusinessObjectGrid*>(QApplication::focusWidget());
    if (!grid) return;
    const QPoint at = grid->CellCentre(grid->Col(), grid->Row());
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid, &event);
}

// The popup menu up, once it has the keyboard.
inline QMenu* Popup() {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu && QGuiApplication::focusWindow() == menu->windowHandle() ? menu : nullptr;
}

// In the popup menu that is up, Up until the item (its text with its '&') is highlighted, then
// Return.
inline void ChoosePopupItem(const std::string& item) {
    QMenu* menu = Popup();
    for (int i = 0; menu && i <= menu->actions().size(); ++i) {
        if (menu->activeAction() && FromQt(menu->activeAction()->text()) == item) break;
        Key(Qt::Key_Up);
    }
    Key(Qt::Key_Return);
}

// The login dialog's fields: the user name, Tab, the test users' password "secret", Return.
inline void TypeLogin(const std::string& user) {
    Type(QString::fromStdString(user));
    Key(Qt::Key_Tab);
    Type("secret");
    Key(Qt::Key_Return);
}

// A password dialog's fields from Old Password on: the old password, Tab, the new one, Tab, the
// new one again.
inline void TypePasswords(const QString& oldPassword, const QString& newPassword) {
    Type(oldPassword);
    Key(Qt::Key_Tab);
    Type(newPassword);
    Key(Qt::Key_Tab);
    Type(newPassword);
}
