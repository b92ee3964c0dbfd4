#include <QApplication>
#include <QPointer>
#include <optional>

#include "client/TKVNGrid.h"
#include "client/TMainForm.h"
#include "fields/MIntX.h"
#include "toolkit/DialogInput.h"
#include "toolkit/ProgressBarManager.h"
#include "toolkit/UiHost.h"
#include "toolkit/UserInputHold.h"

namespace {

constexpr int64_t kSecond = 1'000'000'000;

}  // namespace

// ---- Session timers.

bool TMainForm::IsSilent(int64_t lastHeartbeat, int64_t now, uint32_t timeout) {
    if (lastHeartbeat == 0) return false;
    const int64_t silence = (now - lastHeartbeat) / kSecond;
    return silence > int64_t(timeout);
}

void TMainForm::ProcessTimerTimer() {
    // Work of a window that cannot stop halfway (a sort, a new window's fill) shows its progress
    // and keeps the windows painted: the session's pump and refresh wait for its end, as nothing
    // may change the views under it.
    if (closing_ || ProgressBarManager::Holding()) return;
    const QPointer<TMainForm> self(this);
    processTimer_.SetEnabled(false);
    const bool wasReady = session_.IsReady();
    if (pumpNext_) {
        session_.ProcessEvents();
        if (!self || closing_) return;
        pumpNext_ = false;
    } else {
        if (session_.IsReady()) {
            session_.RefreshGrids();
            if (!self || closing_) return;
        }
        pumpNext_ = true;
    }
    if (!CheckConnection()) return;
    const bool loadEnded = !wasReady && session_.IsReady();
    const bool reload = IsWorkspaceReloadDue();
    {
        // The workspace's windows open and take a load that has just ended with the user's input
        // held, as during the load: what is typed meanwhile acts after it, as typed then, and a
        // dialog that one of those keys opens takes the keys after it. Only that work holds it: a
        // tick with none to do (while logged out, say) leaves the menus, lists and the automation
        // channel as they are.
        std::optional<UserInputHold> hold;
        if (loadEnded || reload) hold.emplace();
        if (reload) StartWorkspaceSession();
        if (!self || closing_) return;
        // The load has just ended: the windows show it before the program's own work that waited
        // for its end goes on (an automation request, a scheduled export).
        if (loadEnded) {
            session_.RefreshGrids();
            if (!self || closing_) return;
        }
        // What the window system has queued meanwhile is kept with the rest.
        if (hold) QCoreApplication::processEvents(UserInputHold::BeginPass());
        if (!self || closing_) return;
    }
    UpdatePasswordExpiryText();
    UpdateLoginHint();
    processTimer_.SetEnabled(true);
}

bool TMainForm::CheckConnection() {
    // A pending password change leaves the session connected but not logged in; its connection
    // is watched all the same, or a lost one would keep Login disabled for good.
    if (!session_.LoggedIn && !session_.PasswordChangeRequired) return true;
    // The silence is measured on the steady clock: a change of the computer's clock (set forward
    // or back by hand or by the time service) neither ends a live session nor keeps a silent one,
    // and the time the computer slept counts (a server silent through it is lost at the first tick
    // after waking).
    const int64_t now = session_.SteadyClock();
    if (session_.IsConnected() && !IsSilent(session_.LastHeartbeatTime, now, session_.HeartbeatTimeout))
        return true;
    const QPointer<TMainForm> self(this);
    Ui().MessageBox(this, "Lost connection. You will be logged out.", "Server Connection", BoxIcon::Error,
                    BoxButtons::Ok);
    if (!self || closing_) return false;
    session_.EndLostConnection();
    if (!self || closing_) return false;
    reloadWorkspace_ = true;
    return true;
}

bool TMainForm::IsWorkspaceReloadDue() {
    if (!session_.IsReady()) return false;
    // A session that the server ended by its own disconnection shows no box and leaves the flag
    // down: a login of another user type starts the workspace's session all the same, so that
    // the windows kept open follow that user.
    if (TKVNGrid::UserTypeOf(session_) != workspaceUserType_) reloadWorkspace_ = true;
    // The reload closes the data windows: it waits while a form or box runs its modal loop over
    // them (a screen kept open through a login from its refused command, say).
    return reloadWorkspace_ && !DialogInput::ModalDialog() && !QApplication::activeModalWidget();
}

void TMainForm::StartWorkspaceSession() {
    workspace_->Participant = session_.UserTypeP;
    workspace_->Supervisor = session_.IsSupervisor();
    workspace_->StartSession();
    workspaceUserType_ = TKVNGrid::UserTypeOf(session_);
    const QPointer<TMainForm> self(this);
    if (!workspace_->IsUnnamed()) workspace_->Reload();
    if (!self || closing_) return;
    UpdateCaption();
    reloadWorkspace_ = false;
}

void TMainForm::ProcessMessages() {
    if (closing_) return;
    const QPointer<TMainForm> self(this);
    processMessagesTimer_.SetEnabled(false);
    // Fired inside the session's pump (the startup screen's wait), the pass leaves the user's
    // input for after the pump, as the pump's own GUI work does.
    Ui().ProcessMessages();
    if (self) processMessagesTimer_.SetEnabled(true);
}
