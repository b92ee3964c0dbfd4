#pragma once
// The modal windows the program runs, innermost last: the forms in their modal loops, the boxes and
// the standard dialogs. None of them, nor a window beneath them, is left minimised while they run.
// - A window is in the stack for the life of a ModalStack object made for it (Form::ExecModal, and
//   QtUiHost for each box and standard dialog it runs).
// - The top of the stack is the innermost window that is modal the platform's way, when there is
//   one (a box that a dialog runs by itself, such as a file dialog's overwrite question, included);
//   else the last window in the stack.
// - Some window managers draw a minimise button on any dialog, and minimise a window with the
//   windows that stay above it. When the window system reports a minimise of a window of the stack,
//   the top, or a window beneath one of them (the window it stays above, and that one's), it is
//   undone once the window system's news of the moment have been handled, since they may report the
//   windows beneath later than the one minimised: all of these windows are shown again in one pass
//   (each keeps its size and its maximised state), the windows of the stack are raised in order and
//   the top is made the active window: it takes the keys, and no window beneath it is ever made
//   active over it. A minimise reported after that pass is undone by a pass of its own.
// - A window the stack does not reach (a modeless window of its own) may be minimised.
// - A window that stays on top of the program's windows without being modal (the startup screen)
//   steps aside while the stack is not empty (StepAside): hidden when the first window joins it,
//   shown again when the last one leaves, so that no modal window runs beneath it.
// - A window joins the stack before it shows: the user's input held back meanwhile (UserInputHold)
//   is settled first.
// The rule is an application event filter while the stack is not empty. GUI thread only.
#include <QPointer>
#include <vector>

class QWidget;

class ModalStack {
public:
    // `window` runs in the stack, on top, while this object lives.
    explicit ModalStack(QWidget* window);
    ~ModalStack();
    ModalStack(const ModalStack&) = delete;
    ModalStack& operator=(const ModalStack&) = delete;

    // The top of the stack; null when nothing modal runs.
    static QWidget* Top();
    // The windows of the stack, the top and the windows beneath them, each once, every window after
    // those beneath it.
    static std::vector<QWidget*> Windows();
    // Shows again those of Windows() that are minimised, raises the stack in order and makes the
    // top the active window.
    static void Restore();
    // Keeps `window` out of the way of the stack's windows from now on, for its life.
    static void StepAside(QWidget* window);

private:
    QPointer<QWidget> window_;
};
