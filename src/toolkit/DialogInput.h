#pragma once
// Where the user's input goes while a dialog opened by a key comes up, and while a form runs its
// modal loop. The window system gives a new dialog the keyboard some time after it shows (tens of
// milliseconds at a real display); the keys typed meanwhile are addressed to the window that had
// the keyboard, yet they belong to the dialog: they reach its focused control, in the order typed.
//
// - Modal (a DialogInput object, for the length of Form::ExecModal): the program's other windows
//   are blocked by this rule rather than by the platform's modality, which drops their keys before
//   anyone sees them. The dialog stands for them:
//   - Their keys (presses and releases) go to the dialog. A key with Alt or Ctrl is looked up among
//     the dialog's own mnemonics and shortcuts, the dialog being made the active window for it, and
//     is never typed as text, but for a Ctrl+Alt key, which types its character when no shortcut
//     takes it, as at the dialog itself (CommandKeys); none of their shortcuts fires.
//   - Their mouse input is refused, a press bringing the dialog forward; their close box is refused,
//     and brings the dialog forward too (a close the program asks for itself goes through, as under
//     the platform's modality). When the window system activates one of them, the dialog is
//     brought forward and made active.
//   - A box or standard dialog asked for with one of them as its owner is owned by the dialog
//     (BoxOwner): it stays above the dialog, which has the keyboard again when it closes.
//   - A dialog without a parent is transient for the window it blocks (the innermost running form,
//     else the active window), so that it stays above it.
//   The rule ends the moment the dialog is hidden (or this object goes): what is typed or clicked
//   after the closing key is the other windows' own. A modal dialog opened from the dialog, or
//   while it runs, takes over until it ends: the rule follows the innermost one. While a window
//   modal the platform's way is up (a message box, a file dialog) the platform governs and the rule
//   stands aside.
// - Until active (HoldUntilActive, for a modeless dialog such as the find dialog): only the keys
//   are taken, and only until the dialog becomes the active window or is hidden, the user presses
//   a mouse button on another window, or the window system activates another window.
// Events other than the user's input (timers, sockets such as the automation channel, window
// messages) are never touched. Each holder is an application event filter for its life, and only
// the innermost holder acts. GUI thread only.
#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;
class QWindow;

class DialogInput : public QObject {
public:
    // The modal rule for `dialog` while this object lives; the dialog outlives it or clears it.
    explicit DialogInput(QWidget* dialog);
    ~DialogInput() override;
    DialogInput(const DialogInput&) = delete;
    DialogInput& operator=(const DialogInput&) = delete;

    // Takes the keys for a modeless dialog just brought forward, until it becomes active (nothing
    // when it already is, or when it is held already). The holder belongs to the dialog.
    static void HoldUntilActive(QWidget* dialog);
    // The innermost dialog under the modal rule; null without one.
    static QWidget* ModalDialog();
    // The owner for a box or standard dialog asked for with `owner`: the innermost dialog under
    // the modal rule when `owner` is one of the windows it blocks, else `owner` itself.
    static QWidget* BoxOwner(QWidget* owner);

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    enum class Kind { Modal, UntilActive };
    DialogInput(QWidget* dialog, Kind kind, QObject* parent);

    // The innermost holder of the modal rule whose dialog is still there; null without one.
    static const DialogInput* InnermostModal();

    // Whether the receiver of an input event is the dialog's: a window of the dialog or of its
    // children, a popup, or no window at all.
    bool Holds(const QObject* receiver) const;
    bool HoldsWindow(const QWindow* window) const;
    // Whether the receiver is a window of the program's that the dialog does not hold.
    bool IsOtherWindow(const QObject* receiver) const;
    // Whether the dialog is the widget or one of its parents (across windows).
    bool Owns(const QWidget* widget) const;
    // Whether a shortcut event's receiver (an action, a widget's mnemonic) is the dialog's.
    bool OwnsShortcut(QObject* receiver) const;
    // Delivers a key addressed to another window as the dialog's window would take it.
    void HandOver(QKeyEvent* key);
    // Raises the dialog, asks the window system to activate it, and makes it the active window.
    void BringForward();
    // A dialog without a parent stays above the window it blocks while the rule lasts.
    void StayAbove(QWidget* blocked);
    // Ends the rule.
    void End();
    // Ends the rule; a holder until active goes as well.
    void Finish();

    QPointer<QWidget> dialog_;
    Kind kind_;
    bool finished_ = false;
    QPointer<QWindow> transientFor_;
};
