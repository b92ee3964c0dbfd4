#include "toolkit/DesktopLogout.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <utility>

DesktopLogout::DesktopLogout(std::function<bool()> needsAsking, std::function<bool()> ask,
                             std::function<bool()> onEnd)
    : needsAsking_(std::move(needsAsking)), ask_(std::move(ask)), onEnd_(std::move(onEnd)) {
    // Answered before Qt tells the manager that the save is done: a direct call.
    connect(
        qApp, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager& manager) { CommitData(manager); }, Qt::DirectConnection);
    // The program keeps nothing for the session to start it again with: the desktop does not start
    // it at the next login (Qt's own hint would have it started again whenever it ran at the save).
    connect(
        qApp, &QGuiApplication::saveStateRequest, this,
        [](QSessionManager& manager) { manager.setRestartHint(QSessionManager::RestartNever); },
        Qt::DirectConnection);
    qApp->installEventFilter(this);
}

DesktopLogout::~DesktopLogout() {
    qApp->removeEventFilter(this);
}

void DesktopLogout::CommitData(QSessionManager& manager) {
    // A save of the session's files alone comes here without the state's save.
    manager.setRestartHint(QSessionManager::RestartNever);
    // Nothing to ask: the manager's turn to ask the user is not asked for.
    if (!needsAsking_()) return;
    // Waits for the manager's turn; false when it lets no program ask the user. The turn ends
    // after this call, when Qt tells the manager whether the logout goes on.
    if (!manager.allowsInteraction()) return;
    if (!ask_()) manager.cancel();
}

bool DesktopLogout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == qApp && event->type() == QEvent::Quit && onEnd_()) return true;
    return QObject::eventFilter(watched, event);
}
