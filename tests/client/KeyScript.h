#pragma once
// A user at the keyboard, for tests that run the real modal loops of a main window: a script of
// steps, each pressing its keys once its window is up, and the keys as the keyboard gives them.
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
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
// they open runs while the steps go on.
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
    KeyScript() : end_(TestWaitsEnd() - kClosing) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(10);
    }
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
    void Poll() {
        const bool outOfPasses = !steps_.empty() && steps_.front().passes != kUnbounded &&
                                 ++waited_ > steps_.front().passes && !Ready();
        if (!steps_.empty() && (outOfPasses || std::chrono::steady_clock::now() > end_)) {
            failed_ = steps_.front().name;
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                failed_ += ", a box up: " + FromQt(box->text());
            else if (QWidget* form = DialogInput::ModalDialog())
                failed_ += std::string(", a form up: ") + typeid(*form).name();
            steps_.clear();
        }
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
    std::string failed_;
    bool pressing_ = false;
    int waited_ = 0;  // looks since the step in front became the next one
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
