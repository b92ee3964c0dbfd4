#pragma once
// Holds the user's input back for its lifetime: the GUI passes that the program runs meanwhile
// (UiHost::ProcessMessages) handle the window system's own events, such as exposures, paints and
// timers, and leave the user's keys, clicks and a window manager's close queued in the window
// system, in order, for the first pass after the last hold has gone. A modal window's own loop
// still takes the input it is shown for. The session holds the input while its pump runs, so that
// keys typed at the main window meanwhile act after the pump, as type-ahead does. Holds nest; GUI
// thread only.
#include <QEventLoop>

class UserInputHold {
public:
    UserInputHold() { ++depth_; }
    ~UserInputHold() { --depth_; }
    UserInputHold(const UserInputHold&) = delete;
    UserInputHold& operator=(const UserInputHold&) = delete;

    static bool IsHeld() { return depth_ > 0; }
    // What a GUI pass handles now: everything, or all but the user's input while it is held.
    static QEventLoop::ProcessEventsFlags PassFlags() {
        return IsHeld() ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents;
    }

private:
    static inline int depth_ = 0;
};
