#pragma once
// The desktop's logout as its session manager runs it (X session management, through Qt's session
// manager). The manager asks the programs to save their work first, letting those that ask for it
// ask the user, one after another, and a program may cancel the logout there; then it ends them,
// and no one waits for an answer any more. Here the save phase asks what a close would ask when the
// manager lets the program ask the user and there is anything to ask (needsAsking): ask answers
// false when the user cancels, which cancels the logout. The session's end (Qt's quit at the
// manager's last word, asked while the program runs: nothing of the program's own asks Qt to quit)
// is handed to onEnd, which closes the program asking nothing and answers true; when it answers
// false (the program already closes) the quit goes on as Qt's own. A save asked without the user
// (a checkpoint) asks and changes nothing. The desktop is told never to start the program again with
// the session (at its next login), as nothing of it is kept for that. One object at a time, GUI
// thread.
#include <QObject>
#include <functional>

class QEvent;
class QSessionManager;

class DesktopLogout : public QObject {
public:
    DesktopLogout(std::function<bool()> needsAsking, std::function<bool()> ask, std::function<bool()> onEnd);
    ~DesktopLogout() override;
    DesktopLogout(const DesktopLogout&) = delete;
    DesktopLogout& operator=(const DesktopLogout&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CommitData(QSessionManager& manager);

    std::function<bool()> needsAsking_;
    std::function<bool()> ask_;
    std::function<bool()> onEnd_;
};
