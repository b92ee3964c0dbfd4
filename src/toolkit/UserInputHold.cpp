#include "toolkit/UserInputHold.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPointingDevice>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "core/MError.h"
#include "toolkit/ActionList.h"
#include "toolkit/DialogInput.h"
#include "toolkit/ModalStack.h"
#include "toolkit/PointerInput.h"

namespace {

bool IsKey(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease;
}

// The mouse's input that a click or a drag is made of, and the wheel: given after the hold while kept
// input remains, it waits behind it. Its moves with no button down pass, as the pointer's place.
bool IsClickOrWheel(const QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        case QEvent::MouseMove:
            return static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton;
        default:
            return false;
    }
}

// What makes the mouse's event again as it is handed on. Its point is the pointing device's, which
// the events after it update: it is copied as it came, and the event made anew from the copy.
std::function<std::unique_ptr<QEvent>()> PointerEventCopy(const QEvent* event) {
    const auto* pointer = static_cast<const QSinglePointEvent*>(event);
    const QPointer<const QPointingDevice> device(pointer->pointingDevice());
    const auto deviceOrPrimary = [device] {
        return device ? device.data() : QPointingDevice::primaryPointingDevice();
    };
    if (event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<const QWheelEvent*>(event);
        return
            [=, position = wheel->position(), global = wheel->globalPosition(), pixels = wheel->pixelDelta(),
             angle = wheel->angleDelta(), buttons = wheel->buttons(), modifiers = wheel->modifiers(),
             phase = wheel->phase(), inverted = wheel->inverted(), source = wheel->source()] {
                return std::make_unique<QWheelEvent>(position, global, pixels, angle, buttons, modifiers,
                                                     phase, inverted, source, deviceOrPrimary());
            };
    }
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    return [=, type = mouse->type(), position = mouse->position(), scene = mouse->scenePosition(),
            global = mouse->globalPosition(), button = mouse->button(), buttons = mouse->buttons(),
            modifiers = mouse->modifiers()] {
        return std::make_unique<QMouseEvent>(type, position, scene, global, button, buttons, modifiers,
                                             deviceOrPrimary());
    };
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

// The window that a key typed now would reach, by way of which Qt finds the widget that has the
// keyboard: an open menu's; the top modal window's, made the active window ahead of the window
// system, which gives it the keyboard some time after it shows; else the active window's. Failing
// those, the window the key was typed at, while it is up.
QWindow* KeyboardWindow(QWindow* typedAt) {
    if (const QWidget* popup = QApplication::activePopupWidget()) return popup->windowHandle();
    if (QWidget* modal = ModalStack::Top(); modal && modal->isVisible()) {
        if (QApplication::activeWindow() != modal) QApplication::setActiveWindow(modal);
        return modal->windowHandle();
    }
    if (const QWidget* active = QApplication::activeWindow(); active && active->isVisible())
        return active->windowHandle();
    if (QWindow* focus = QGuiApplication::focusWindow(); focus && focus->isVisible()) return focus;
    return typedAt && typedAt->isVisible() ? typedAt : nullptr;
}

// What a pass takes while the input is held: neither timers nor sockets.
constexpr QEventLoop::ProcessEventsFlags kHeldPass =
    QEventLoop::AllEvents | QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;

}  // namespace

// The application event filter that keeps and drops the input while held, and hands on what it
// kept afterwards.
class InputKeeper : public QObject {
public:
    explicit InputKeeper(QObject* parent) : QObject(parent) {}

    // First among the filters while the input is held, and while keys kept are handed on: a filter
    // installed since does not see the input before it is kept.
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

    // A modal window about to show takes the keys kept after the one that opens it. Shown by
    // anything else while the input is held or keys kept remain, it drops them.
    void ModalWindowShows() {
        if (draining_) return;
        DropInputOfGoneWindows();
        if (!UserInputHold::IsHeld() && kept_.empty()) return;
        // What the user typed before the window showed is taken from the window system's queue
        // now, before the window blocks the windows it was typed at: kept behind the others for
        // the window a key opens, dropped with the rest for any other.
        // While held, this is a pass of the hold, for which the keeper goes first.
        draining_ = true;
        QCoreApplication::processEvents(UserInputHold::IsHeld() ? UserInputHold::BeginPass() : kHeldPass);
        draining_ = false;
        if (opening_) return;
        if (!kept_.empty())
            MLOG(LOG_INFO, "%zu keys or clicks given ahead are dropped: a modal window shows", kept_.size());
        kept_.clear();
        closeKeys_.Forget();
    }

    // A window shown from a hold is the hold's, not a key's.
    void HoldBegins() { opening_ = false; }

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
        // An input method's text (a compose sequence, a character of another script) is typed as
        // keys are, though its context sends it to the widget that has the keyboard as the
        // program's own event.
        const bool typedText = type == QEvent::InputMethod && event != handingOn_;
        if (!typedText && (!event->spontaneous() ||
                           (!IsKey(type) && type != QEvent::ShortcutOverride && !IsPointerInput(type))))
            return false;
        const bool held = UserInputHold::IsHeld();
        if (!held) {
            DropInputOfGoneWindows();
            // After the hold, what is typed, clicked or dragged while kept input remains waits
            // behind it, wherever it was given, as in one input queue.
            if (kept_.empty() ||
                (IsPointerInput(type) && !(receiver->isWindowType() && IsClickOrWheel(event))))
                return false;
        }
        QWindow* window = WindowOf(receiver);
        // The modal rule hands the blocked windows' keys to its form, and refuses the rest.
        if (!window || (held && (TakesInput(window) || DialogInput::ModalDialog()))) return false;
        if (type == QEvent::ShortcutOverride) {
            // No shortcut acts on the key now: it is kept as typed, and looked up when handed on.
            event->accept();
            return true;
        }
        // Keys and clicks come to a window, a text to a widget. While held, the input that was on its
        // way to a popup closed as the hold began goes with it, and the mouse's input is dropped.
        const bool atWindow = receiver->isWindowType();
        if (held ? window->type() != Qt::Popup && (typedText || (atWindow && IsKey(type)))
                 : typedText || atWindow)
            Keep(window, event);
        return true;
    }

private:
    struct Kept {
        QPointer<QWindow> window;
        std::unique_ptr<QEvent> event;                     // a key, or an input method's text
        std::function<std::unique_ptr<QEvent>()> pointer;  // else the mouse's event, made anew
    };

    // The input given at a window that has gone, or that the program has hidden, since goes with
    // it, as a destroyed window's queued messages would: it is neither handed on to another window
    // nor waited behind.
    void DropInputOfGoneWindows() {
        const auto gone =
            std::erase_if(kept_, [](const Kept& kept) { return !kept.window || !kept.window->isVisible(); });
        if (gone)
            MLOG(LOG_INFO,
                 "%zu keys or clicks given ahead are dropped: the window they were given at has gone", gone);
    }

    void Keep(QWindow* window, const QEvent* event) {
        if (IsPointerInput(event->type())) {
            kept_.push_back({window, nullptr, PointerEventCopy(event)});
            return;
        }
        kept_.push_back({window, std::unique_ptr<QEvent>(event->clone()), {}});
        // File, Exit typed after the hold reaches the menu as typed, once the keys before it have.
        if (!UserInputHold::IsHeld() || event->type() != QEvent::KeyPress || closeKeys_.Empty()) return;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (IsModifierKey(key->key())) return;
        const unsigned modifiers =
            unsigned(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier));
        if (closeKeys_.Press({key->key(), modifiers}) && closeKeysWindow_) RequestClose(closeKeysWindow_);
    }

    // One step: the close asked for, once no modal window runs; else the next input kept, as if
    // given now: a key to the window that has the keyboard (KeyboardWindow), an input method's text
    // to its focused widget, a click to the window it was given at unless a modal window blocks it
    // now; the actions' states brought up to date first as when the loop waits for input. The step
    // after it is posted before the input acts, so that a dialog, form or menu that it opens takes
    // the input after it.
    void HandOn() {
        resumePending_ = false;
        if (UserInputHold::IsHeld()) return;
        if (draining_) {
            Resume();
            return;
        }
        opening_ = false;
        if (UserInputHold::closeRequested_) {
            if (ModalStack::Top()) return;
            UserInputHold::closeRequested_ = false;
            kept_.clear();
            closeKeys_.Forget();
            if (const QPointer<QWidget> window = std::exchange(closeWindow_, nullptr)) window->close();
            return;
        }
        DropInputOfGoneWindows();
        if (kept_.empty()) return;
        const Kept next = std::move(kept_.front());
        kept_.pop_front();
        closeKeys_.Forget();
        Resume();
        const std::unique_ptr<QEvent> event = next.pointer ? next.pointer() : nullptr;
        QEvent* input = event ? event.get() : next.event.get();
        QObject* target = nullptr;
        if (next.pointer) {
            // A click at a window that a modal window shown since blocks is refused, as the
            // platform refuses it (the modal rule of a form refuses it as it is sent).
            if (!QGuiApplication::modalWindow() || TakesInput(next.window)) target = next.window;
        } else if (QWindow* keyboard = KeyboardWindow(next.window)) {
            target = input->type() == QEvent::InputMethod ? keyboard->focusObject() : keyboard;
        }
        if (!target) return;
        // The input given meanwhile waits behind the rest: a filter installed since (the modal rule
        // of a form that a key opened) does not see it first.
        MoveToFront();
        ActionList::UpdateAll();
        opening_ = true;
        handingOn_ = input;
        QCoreApplication::sendEvent(target, input);
        handingOn_ = nullptr;
        opening_ = false;
    }

    std::deque<Kept> kept_;
    QPointer<QWidget> closeWindow_;
    QPointer<QWidget> closeKeysWindow_;
    TypedKeyPath closeKeys_;
    bool draining_ = false;
    bool resumePending_ = false;
    bool opening_ = false;               // input handed on acts: a modal window shown now is that input's
    const QEvent* handingOn_ = nullptr;  // the input method's text handed on, which passes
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
    if (InputKeeper* keeper = Keeper(false)) keeper->HoldBegins();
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
    return kHeldPass;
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
