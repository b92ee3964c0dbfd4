#include "toolkit/DialogInput.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "core/MError.h"
#include "toolkit/PointerInput.h"
#include "toolkit/QtText.h"

namespace {

// The holders alive, innermost last.
std::vector<DialogInput*>& Holders() {
    static std::vector<DialogInput*> holders;
    return holders;
}

bool IsPopup(Qt::WindowType type) {
    return type == Qt::Popup || type == Qt::ToolTip;
}

}  // namespace

DialogInput::DialogInput(QWidget* dialog) : DialogInput(dialog, Kind::Modal, nullptr) {}

DialogInput::DialogInput(QWidget* dialog, Kind kind, QObject* parent)
    : QObject(parent), dialog_(dialog), kind_(kind) {
    if (kind == Kind::Modal && dialog && !dialog->parentWidget()) {
        QWidget* blocked = ModalDialog();
        StayAbove(blocked ? blocked : QApplication::activeWindow());
    }
    Holders().push_back(this);
    qApp->installEventFilter(this);
}

DialogInput::~DialogInput() {
    End();
}

void DialogInput::HoldUntilActive(QWidget* dialog) {
    if (!dialog || dialog->isActiveWindow()) return;
    for (const DialogInput* holder : Holders())
        if (holder->dialog_ == dialog && holder->kind_ == Kind::UntilActive) return;
    new DialogInput(dialog, Kind::UntilActive, dialog);
}

const DialogInput* DialogInput::InnermostModal() {
    for (auto it = Holders().rbegin(); it != Holders().rend(); ++it)
        if ((*it)->kind_ == Kind::Modal && (*it)->dialog_) return *it;
    return nullptr;
}

QWidget* DialogInput::ModalDialog() {
    const DialogInput* holder = InnermostModal();
    return holder ? holder->dialog_.data() : nullptr;
}

QWidget* DialogInput::BoxOwner(QWidget* owner) {
    // Above a window modal the platform's way the platform governs, as for the keys.
    if (!owner || QGuiApplication::modalWindow()) return owner;
    const DialogInput* holder = InnermostModal();
    return !holder || holder->Holds(owner) ? owner : holder->dialog_.data();
}

void DialogInput::StayAbove(QWidget* blocked) {
    if (!blocked || blocked == dialog_ || !blocked->isWindow() || IsPopup(blocked->windowType())) return;
    QWindow* window = blocked->windowHandle();
    if (!window) return;
    // The window system reads the relation when the dialog's window is shown; the window is made
    // now to carry it.
    dialog_->winId();
    if (QWindow* own = dialog_->windowHandle(); own && !own->transientParent()) {
        own->setTransientParent(window);
        transientFor_ = window;
    }
}

void DialogInput::Finish() {
    End();
    if (kind_ == Kind::UntilActive) deleteLater();
}

void DialogInput::End() {
    if (finished_) return;
    finished_ = true;
    std::erase(Holders(), this);
    qApp->removeEventFilter(this);
    if (transientFor_ && dialog_ && dialog_->windowHandle() &&
        dialog_->windowHandle()->transientParent() == transientFor_)
        dialog_->windowHandle()->setTransientParent(nullptr);
}

bool DialogInput::Owns(const QWidget* widget) const {
    for (; widget; widget = widget->parentWidget())
        if (widget == dialog_) return true;
    return false;
}

bool DialogInput::HoldsWindow(const QWindow* window) const {
    if (IsPopup(window->type())) return true;
    const QWindow* own = dialog_->windowHandle();
    return own && (window == own || own->isAncestorOf(window, QWindow::IncludeTransients));
}

bool DialogInput::IsOtherWindow(const QObject* receiver) const {
    return receiver->isWidgetType() && static_cast<const QWidget*>(receiver)->isWindow() && !Holds(receiver);
}

bool DialogInput::Holds(const QObject* receiver) const {
    if (receiver->isWidgetType()) {
        const QWidget* window = static_cast<const QWidget*>(receiver)->window();
        return IsPopup(window->windowType()) || Owns(window);
    }
    if (receiver->isWindowType()) return HoldsWindow(static_cast<const QWindow*>(receiver));
    return true;
}

bool DialogInput::OwnsShortcut(QObject* receiver) const {
    if (auto* action = qobject_cast<QAction*>(receiver)) {
        // An action's shortcut is its widgets': the window that holds it, its menus.
        bool placed = false;
        for (QObject* owner : action->associatedObjects()) {
            if (!owner->isWidgetType()) continue;
            if (Owns(static_cast<QWidget*>(owner))) return true;
            placed = true;
        }
        if (placed) return false;
    }
    for (QObject* o = receiver; o; o = o->parent())
        if (o->isWidgetType()) return Owns(static_cast<QWidget*>(o));
    return true;
}

void DialogInput::HandOver(QKeyEvent* key) {
    // The dialog's window gives the key to its focused control (or to an open popup of its own),
    // whether or not the window system has made it active yet.
    QObject* target = dialog_->windowHandle();
    if (!target) target = dialog_->focusWidget() ? dialog_->focusWidget() : dialog_.data();
    if (kind_ != Kind::Modal || !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))) {
        QCoreApplication::sendEvent(target, key);
        return;
    }
    // A key with Alt or Ctrl is a mnemonic or a shortcut, and shortcuts are looked up in the active
    // window: the dialog, standing for the blocked window, is made the active one ahead of the
    // window system.
    if (QApplication::activeWindow() != dialog_) QApplication::setActiveWindow(dialog_);
    // Ctrl+Alt types characters on some keyboards (AltGr reported as Ctrl+Alt): the key keeps its
    // text and types it when none of the dialog's shortcuts takes it, as at the dialog itself.
    if ((key->modifiers() & Qt::AltModifier) && (key->modifiers() & Qt::ControlModifier)) {
        QCoreApplication::sendEvent(target, key);
        return;
    }
    // Any other key goes without its text, so that one matching none of the dialog's mnemonics
    // and shortcuts is never typed.
    QKeyEvent command(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                      key->nativeVirtualKey(), key->nativeModifiers(), QString(), key->isAutoRepeat(),
                      key->count());
    QCoreApplication::sendEvent(target, &command);
    key->setAccepted(command.isAccepted());
}

void DialogInput::BringForward() {
    dialog_->raise();
    dialog_->activateWindow();
    // The window system may take its time, or already count the dialog active while the toolkit
    // does not: the dialog is the active window from here on.
    if (QApplication::activeWindow() != dialog_) QApplication::setActiveWindow(dialog_);
}

bool DialogInput::eventFilter(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if (kind_ == Kind::UntilActive) {
        // The dialog has the keyboard, or is gone; or the window system activated another window,
        // and what is typed next is meant for that one.
        const bool activated =
            type == QEvent::WindowActivate && (receiver == dialog_ || IsOtherWindow(receiver));
        if (activated || (type == QEvent::Hide && receiver == dialog_)) {
            Finish();
            return false;
        }
    }
    if (kind_ == Kind::Modal && type == QEvent::Hide && receiver == dialog_ && !event->spontaneous()) {
        // Hidden by the program, the dialog stands for the other windows no longer, though its
        // loop has yet to return (a dialog that the window system only minimised still runs).
        End();
        return false;
    }
    if (finished_ || !dialog_ || Holders().back() != this || QGuiApplication::modalWindow()) return false;
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (Holds(receiver)) return false;
            HandOver(static_cast<QKeyEvent*>(event));
            return true;
        case QEvent::ShortcutOverride:
            if (Holds(receiver)) return false;
            // Taken as typing, so that no shortcut of that window is looked up: the key then comes
            // as a key press and is handed over.
            event->accept();
            return true;
        case QEvent::Shortcut:
            // A key handed over is looked up as a shortcut again, while that window may still be
            // the active one: only the dialog's own shortcuts fire.
            return !OwnsShortcut(receiver);
        case QEvent::InputMethod:
            if (Holds(receiver)) return false;
            if (QWidget* focus = dialog_->focusWidget()) QCoreApplication::sendEvent(focus, event);
            return true;
        case QEvent::Close:
            // The close box reaches the widget as a spontaneous close; the program's own close
            // does not, and goes through. A refused close brings the dialog forward, as a press on
            // the blocked window does: the user sees what the close waits for, also when it came
            // without the window system activating that window (a task bar's close).
            if (kind_ != Kind::Modal || !receiver->isWidgetType() || !event->spontaneous() || Holds(receiver))
                return false;
            MLOG(LOG_INFO, "A close of the window \"%s\" is refused: the dialog \"%s\" runs over it",
                 FromQt(static_cast<QWidget*>(receiver)->windowTitle()).c_str(),
                 FromQt(dialog_->windowTitle()).c_str());
            event->ignore();
            BringForward();
            return true;
        case QEvent::WindowActivate:
            // The window system activated a blocked window (a box over the dialog closed, a click
            // on a title bar, a window switch): the activation goes on to the dialog, once the
            // toolkit is done with this one.
            if (kind_ == Kind::Modal && IsOtherWindow(receiver))
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (!finished_ && dialog_ && Holders().back() == this &&
                            !QGuiApplication::modalWindow())
                            BringForward();
                    },
                    Qt::QueuedConnection);
            return false;
        default:
            break;
    }
    if (!IsPointerInput(type) || Holds(receiver)) return false;
    if (kind_ == Kind::UntilActive) {
        // The user went to another window: what is typed next is meant for it.
        if (type == QEvent::MouseButtonPress) Finish();
        return false;
    }
    // While a popup is open the platform hands a press on another window to the popup, which
    // closes; the widgets of a blocked window still get nothing.
    if (receiver->isWindowType() && QApplication::activePopupWidget()) return false;
    if (type == QEvent::MouseButtonPress) BringForward();
    return true;
}
