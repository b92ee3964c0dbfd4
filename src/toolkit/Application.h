#pragma once
// Process-wide settings of the GUI application and the visibility rules of the windows.
class QWidget;

class Application {
public:
    // After the QApplication is made: '.' as the decimal separator of the C library's number
    // formatting (Qt sets the user's locale), whatever the user's locale, and the C library's
    // messages (the system's reasons for a failure) untranslated; an Alt key that no
    // mnemonic or shortcut took types nothing, Shift+F10 opens a context menu (CommandKeys); a
    // screen reader finds the open popups, hears combo boxes by their names, a calendar's days by
    // their dates and weekdays, and a form's errors as alerts (AccessibleApplication,
    // AccessibleComboBox, AccessibleCalendarDays, AlertLabel).
    static void Init();

    // Visibility and focus judged within the control's own window, so that they hold for a window
    // that is offscreen or not shown yet: showing means visible up to its window; able to take
    // the focus means showing, enabled and accepting focus.
    static bool IsShowing(const QWidget* control);
    static bool CanFocus(const QWidget* control);

    // Whether the window system tells the program where its top-level windows are and puts them
    // where the program asks: a Wayland compositor places every window itself and tells none's
    // place, each reads at 0,0.
    static bool WindowPlacesTold();
};
