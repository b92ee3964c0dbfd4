#pragma once
// Holds the user's input back for its lifetime, while the GUI goes on: the session holds it while
// its pump runs, which takes the GUI thread for as long as an initial load lasts and runs GUI passes
// (UiHost::ProcessMessages) meanwhile.
// - A pass made while the input is held handles the window system's own events (exposures and
//   paints, a window manager's checks that the program is alive), but no timer and no socket of
//   the GUI: what those start waits for the hold's end. (The glib event dispatcher, a desktop's
//   and the offscreen platform's, passes socket notifiers all the same: the GUI's socket, the
//   automation channel, stops itself while held: Watch.) Posted calls are still delivered.
// - The user's keys at the program's windows, and the text an input method commits there (a
//   compose sequence, a character of another script), are kept, in order. Their mouse input is
//   dropped, as a blocked window's is (IsPointerInput). A window modal the platform's way, a popup,
//   and a form under the modal rule (DialogInput) take their input as ever.
// - Once the last hold has gone, the input kept is handed on, one event per pass, as if given then:
//   a key or a text to the widget that has the keyboard (an open menu's, the top modal window's,
//   else the active window's focus widget), a key with its shortcuts and mnemonics, the actions'
//   states brought up to date first. What is typed, and the clicks, drags and wheel turns given,
//   while kept input remains wait behind it, wherever they are given, as in one input queue: a click
//   goes to the window it was given at, unless a modal window shown since blocks it. A dialog, form
//   or menu that input handed on opens takes the input after it. The input given at a window that
//   has gone or that the program has hidden before its turn goes with it.
// - When a modal window shows that no input handed on opened, while the input is held (a box or
//   dialog the pump shows) or while kept input remains (a box shown right after the pump), the input
//   kept until then is dropped: it was given at the windows it blocks, before the user saw it. What
//   the window system still has queued is taken first, and goes with it.
// - A close asked while the input is held (a window manager's close or File, Exit typed, each
//   handed here by the window: RequestClose) is not carried out then: IsCloseRequested() tells the
//   pump to end its work, and the window's close() is called once the last hold has gone and no
//   modal window runs; the keys kept are dropped then.
// - Nothing of the program's own runs in the middle of the pump's work: at the holds' first pass
//   a popup menu still open is closed (what it offered was for before), the watchers (Watch; the
//   automation channel) stop their work until the last hold has gone, and work meant to wait for
//   the holds (AfterHold; window messages posted meanwhile) is run after them, in order.
// Holds nest; GUI thread only.
#include <QEventLoop>
#include <functional>
#include <vector>

#include "toolkit/TypedKeyPath.h"

class QObject;
class QWidget;

class UserInputHold {
public:
    UserInputHold();
    ~UserInputHold();
    UserInputHold(const UserInputHold&) = delete;
    UserInputHold& operator=(const UserInputHold&) = delete;

    static bool IsHeld() { return depth_ > 0; }
    // Called before each GUI pass the program runs: what the pass handles, everything, or while
    // the input is held neither timers nor sockets (the user's input is kept or dropped as it
    // comes, by an application event filter that goes first among them for the hold).
    static QEventLoop::ProcessEventsFlags BeginPass();

    // The close of `window` asked while the input is held: carried out after the hold.
    static void RequestClose(QWidget* window);
    static bool IsCloseRequested() { return closeRequested_; }
    // The keys that close `window` when typed at it (its File, Exit mnemonics), as Qt key codes and
    // keyboard modifiers: typed while the input is held, they ask for its close.
    static void SetCloseKeys(QWidget* window, const std::vector<std::vector<TypedKeyPath::Key>>& paths);
    // A modal window is about to show (ModalStack): while the input is held or keys kept remain,
    // what the window system has queued is taken now, and the keys kept are dropped, unless a key
    // handed on opens the window.
    static void ModalWindowShows();
    // A modal window has closed (ModalStack): a close waiting for it may be carried out.
    static void ModalWindowClosed();

    // Whether a pass has run under the holds alive now: from then until the last of them has gone,
    // the program's own work waits.
    static bool HasBegun() { return begun_; }
    // `changed(true)` at the first pass under the holds, `changed(false)` once the last of them has
    // gone; for as long as `owner` lives.
    static void Watch(QObject* owner, std::function<void(bool held)> changed);
    // Runs `work` at once when nothing is held; else once the last hold has gone, posted, after the
    // work that waited before it.
    static void AfterHold(std::function<void()> work);

private:
    friend class InputKeeper;
    static void Begin();
    static void End();
    static inline int depth_ = 0;
    static inline bool closeRequested_ = false;
    static inline bool keeperFirst_ = false;  // for this hold
    static inline bool begun_ = false;
};
