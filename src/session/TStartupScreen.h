#pragma once
// The small window that asks the user to wait while the server streams the initial load. The
// session creates it when the server accepts the login and frees it when the load ends; the
// session waits for its first paint (WaitUntilPainted) before the load goes on, and the pump's GUI
// passes paint it again as the window system asks. A captionless tool window without a close
// button that stays on top, owned by the session (no parent) and centred on the main window; it
// steps aside while a box or dialog runs.
#include <chrono>

#include "toolkit/Form.h"

class QEventLoop;
class QLabel;

class TStartupScreen : public Form {
public:
    static constexpr const char* kMessage = "Please wait! Application is processing all messages ...";

    TStartupScreen();

    // Shows the screen without waiting, centred on window (on the screen without one).
    void ShowCentredOn(QWidget* window);
    // The show event's handler: the message into MsgStaticText.
    void FormShow();
    // A shown window reaches the screen once the window system has mapped and exposed it, which
    // takes it (and a window manager) a while after the show; only then is it painted. Handles the
    // window system's events, not the user's input, until the screen has been painted, has been
    // hidden (it steps aside for a box or dialog: no paint comes then) or the limit has passed;
    // whether it was painted. A screen not shown is not waited for.
    bool WaitUntilPainted(std::chrono::milliseconds limit);

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* msgStaticText_ = nullptr;
    bool painted_ = false;
    QEventLoop* paintWait_ = nullptr;
};
