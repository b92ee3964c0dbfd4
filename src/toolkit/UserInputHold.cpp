#include "toolkit/UserInputHold.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <memory>
#include <utility>

#include "core/MError.h"
#include "toolkit/DialogInput.h"
#include "toolkit/ModalStack.h"
#include "toolkit/PointerInput.h"

namespace {

bool IsKey(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease;
}

bool IsModifierKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
            return true;
        default:
            return false;
    }
}

QWindow* WindowOf(QObject* receiver) {
    if (receiver->isWindowType()) return static_cast<QWindow*>(receiver);
    if (!receiver->isWidgetType()) return nullptr;
    return static_cast<QWidget*>(receiver)->window()->windowHandle();
}

// Whether a window takes its input while the rest is held: a modal window the platform's way, a
// popup that is up (not one closed as the hold began), or a window that one of them owns.
bool TakesInput(const QWindow* window) {
    for (; window; window = window->transientParent())
        if ((window->type() == Qt::Popup && window->isVisible()) || window->modality() != Qt::NonModal)
            return true;
    return false;
}

}  // namespace

// The application event filter that keeps and drops the input while held, and hands on what it
// kept afterwards.
class InputKeeper : public QObject {
public:
    explicit InputKeeper(QObject* parent) : QObject(parent) {}

    // First among the filters while the input is held: a filter installed since does not see the
    // input before it is kept.
    void MoveToFront() {
        qApp->removeEventFilter(this);
        qApp->installEventFilter(this);
    }

    void RequestClose(QWidget* window) {
        if (UserInputHold::closeRequested_) return;
        MLOG(LOG_INFO, "A close of the main window waits for the session's pump to return");
        UserInputHold::closeRequested_ = true;
        closeWindow_ = window;
    }

    void SetCloseKeys(QWidget* window, const std::vector<std::vector<TypedKeyPath::Key>>& paths) {
        closeKeysWindow_ = window;
        closeKeys_ = TypedKeyPath(Qt::AltModifier | Qt::ShiftModifier);
        for (const auto& path : paths) closeKeys_.AddPath(path);
    }

    void ModalWindowShows() {
        if (!UserInputHold::IsHeld() || draining_) return;
        // What the user typed before the window showed is taken from the window system's queue
        // now, and dropped with the rest, before the window can be given any of it.
        draining_ = true;
        QCoreApplication::processEvents(UserInputHold::BeginPass());
        draining_ = false;
        if (!kept_.empty())
            MLOG(LOG_INFO, "%zu keys typed ahead are dropped: a modal window shows", kept_.size());
        kept_.clear();
        closeKeys_.Forget();
    }

    // Once the hold has gone, or a modal window has closed: what was kept is handed on.
    void Resume() {
        if (resumePending_ || (kept_.empty() && !UserInputHold::closeRequested_)) return;
        resumePending_ = true;
        QMetaObject::invokeMethod(
            this, [this] { HandOn(); }, Qt::QueuedConnection);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (!UserInputHold::IsHeld() || !event->spontaneous() ||
            (!IsKey(type) && type != QEvent::ShortcutOverride && !IsPointerInput(type)))
            return false;
        QWindow* window = WindowOf(receiver);
        // The modal rule hands the blocked windows' keys to its form, and refuses the rest.
        if (!window || TakesInput(window) || DialogInput::ModalDialog()) return false;
        if (type == QEvent::ShortcutOverride) {
            // No shortcut acts on the key now: it is kept as typed, and looked up when handed on.
            event->accept();
            return true;
        }
        // The keys that were on their way to a popup closed as the hold began go with it.
        if (IsKey(type) && receiver->isWindowType() && window->type() != Qt::Popup)
            Keep(window, static_cast<QKeyEvent*>(event));
        return true;
    }

private:
    struct Kept {
        QPointer<QWindow> window;
        std::unique_ptr<QEvent> event;
    };

    void Keep(QWindow* window, const QKeyEvent* key) {
        kept_.push_back({window, std::unique_ptr<QEvent>(key->clone())});
        if (key->type() != QEvent::KeyPress || IsModifierKey(key->key()) || closeKeys_.Empty()) return;
        const unsigned modifiers =
            unsigned(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier));
        if (closeKeys_.Press({key->key(), modifiers}) && closeKeysWindow_) RequestClose(closeKeysWindow_);
    }

    // One step: the close asked for, once no modal window runs; else the next key kept, to the
    // window that has the keyboard now. A key that opens a modal loop hands the rest on from it.
    void HandOn() {
        resumePending_ = false;
        if (UserInputHold::IsHeld()) return;
        if (UserInputHold::closeRequested_) {
            if (ModalStack::Top()) return;
            UserInputHold::closeRequested_ = false;
            kept_.clear();
            closeKeys_.Forget();
            if (const QPointer<QWidget> window = std::exchange(closeWindow_, nullptr)) window->close();
            return;
        }
        if (kept_.empty()) return;
        const Kept next = std::move(kept_.front());
        kept_.pop_front();
        QWindow* target = QGuiApplication::focusWindow();
        if (!target) target = next.window;
        if (target) QCoreApplication::sendEvent(target, next.event.get());
        Resume();
    }

    std::deque<Kept> kept_;
    QPointer<QWidget> closeWindow_;
    QPointer<QWidget> closeKeysWindow_;
    TypedKeyPath closeKeys_;
    bool draining_ = false;
    bool resumePending_ = false;
};

namespace {

// The keeper, made at its first use when `make` says so.
InputKeeper* Keeper(bool make = true) {
    static QPointer<InputKeeper> keeper;
    if (!keeper && make && qApp) keeper = new InputKeeper(qApp);
    return keeper;
}

struct Watcher {
    QPointer<QObject> owner;
    std::function<void(bool held)> changed;
};

std::vector<Watcher>& Watchers() {
    static std::vector<Watcher> watchers;
    return watchers;
}

void Tell(bool held) {
    std::erase_if(Watchers(), [](const Watcher& watcher) { return !watcher.owner; });
    const std::vector<Watcher> watchers = Watchers();  // one may come or go meanwhile
    for (const Watcher& watcher : watchers)
        if (watcher.owner) watcher.changed(held);
}

// The work that waits for the last hold to go, in order.
std::vector<std::function<void()>>& Waiting() {
    static std::vector<std::function<void()>> waiting;
    return waiting;
}

}  // namespace

UserInputHold::UserInputHold() {
    if (depth_++ == 0) keeperFirst_ = false;
}

UserInputHold::~UserInputHold() {
    if (--depth_ == 0) {
        if (InputKeeper* keeper = Keeper(false)) keeper->Resume();
        End();
    }
}

void UserInputHold::Begin() {
    begun_ = true;
    // What a popup menu open since before offers was worked out then, and its item would run in
    // the middle of the pump's work: it closes, as a menu does when the program turns to other
    // work. Input that was on its way to it is dropped (TakesInput).
    while (QWidget* popup = QApplication::activePopupWidget()) {
        MLOG(LOG_INFO, "A popup menu open when the session's pump began its work is closed");
        if (!popup->close() || QApplication::activePopupWidget() == popup) break;
    }
    Tell(true);
}

void UserInputHold::End() {
    if (std::exchange(begun_, false)) Tell(false);
    if (Waiting().empty()) return;
    // Posted again, so that it runs from the event loop, and waits again for a hold begun by then.
    for (std::function<void()>& work : std::exchange(Waiting(), {}))
        QMetaObject::invokeMethod(
            qApp, [work = std::move(work)]() mutable { AfterHold(std::move(work)); }, Qt::QueuedConnection);
}

void UserInputHold::Watch(QObject* owner, std::function<void(bool held)> changed) {
    Watchers().push_back({owner, std::move(changed)});
}

void UserInputHold::AfterHold(std::function<void()> work) {
    if (IsHeld())
        Waiting().push_back(std::move(work));
    else
        work();
}

QEventLoop::ProcessEventsFlags UserInputHold::BeginPass() {
    if (!IsHeld()) return QEventLoop::AllEvents;
    if (!begun_) Begin();
    // A filter installed since the last hold would see the input before it is kept.
    if (!std::exchange(keeperFirst_, true))
        if (InputKeeper* keeper = Keeper()) keeper->MoveToFront();
    return QEventLoop::AllEvents | QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;
}

void UserInputHold::RequestClose(QWidget* window) {
    if (InputKeeper* keeper = Keeper()) keeper->RequestClose(window);
}

void UserInputHold::SetCloseKeys(QWidget* window, const std::vector<std::vector<TypedKeyPath::Key>>& paths) {
    if (InputKeeper* keeper = Keeper()) keeper->SetCloseKeys(window, paths);
}

void UserInputHold::ModalWindowShows() {
    if (InputKeeper* keeper = Keeper()) keeper->ModalWindowShows();
}

void UserInputHold::ModalWindowClosed() {
    if (InputKeeper* keeper = Keeper(false)) keeper->Resume();
}
