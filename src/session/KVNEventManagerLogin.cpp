#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <utility>

#include "brae/Brae_TC_UserConnection.h"
#include "brae/Brae_TD_UserDisconnection.h"
#include "brae/Brae_TF_ComponentNotice.h"
#include "brae/Brae_TR_PasswordReset.h"
#include "brae/ReceivedMessage.h"
#include "core/IniFileLocation.h"
#include "core/MError.h"
#include "core/PathText.h"
#include "core/ServerAddressList.h"
#include "core/TimeUnits.h"
#include "core/VersionInfo.h"
#include "fields/NumericTextParsing.h"
#include "grid/TModifyPasswordForm.h"
#include "net/MSocket.h"
#include "net/MSocketAddressList.h"
#include "session/KVNEventManager.h"
#include "session/TStartupScreen.h"
#include "store/InterfaceView.h"
#include "toolkit/MessageRouter.h"
#include "toolkit/UiHost.h"

namespace {

// The longest user name and password the password dialog takes.
constexpr int32_t kPasswordDialogLength = 8;
// The heartbeat time-out goes out as two digits.
constexpr uint32_t kMaxSentHeartbeatTimeout = 99;
// The longest the load waits for the window system to show the startup screen.
constexpr std::chrono::milliseconds kStartupPaintWait(2000);

// The text of a notice: up to width bytes from offset, as far as the message holds them, without
// its trailing blanks (a text of blanks is empty).
std::string NoticeText(const char* message, int32_t length, int32_t offset, int32_t width) {
    const int32_t held = std::clamp(length - offset, 0, width);
    std::string text(held > 0 ? message + offset : "", std::size_t(held));
    const auto last = text.find_last_not_of(' ');
    text.resize(last == std::string::npos ? 0 : last + 1);
    return text;
}

// A fixed-width text field of a received message, or its default when the message does not hold
// it whole.
std::string ReceivedText(const char* message, int32_t length, int32_t offset, int32_t width,
                         const std::string& fallback) {
    if (length < offset + width) return fallback;
    return std::string(message + offset, std::size_t(width));
}

// The owner of the session's boxes and dialogs: the main window, when there is one.
QWidget* MainWindow() {
    return MessageRouter::Window(MessageRouter::MainWindow());
}

template <class M>
void Queue(MComVectorMessageMaster& queue, const M& message) {
    queue.AddMessage(reinterpret_cast<const char*>(&message), message.GetMsgLength());
}

}  // namespace

int64_t KVNEventManager::SteadyNanoseconds() {
    // The boot clock: steady as the monotonic clock, which stops while the computer sleeps.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return int64_t(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

// ---- Login, heartbeats and the initial load, password change, logout and reset.

void KVNEventManager::Login(const std::string& userName, const std::string& password) {
    // One login at a time, none on a live session: the server answers every user connection of a
    // connection, and a second would run the initial load twice. The credentials of a login in
    // flight stay, for the answer that comes.
    if (IsLoginInFlight()) {
        MLOG(LOG_ERROR, "A login waits for the server's answer: the new login is not sent");
        return;
    }
    if (!CanLogin()) {
        MLOG(LOG_ERROR, "A session is logged in: the new login is not sent");
        return;
    }
    // The addresses in force now; without any, the user is asked for them, and the login goes on
    // with those given.
    if (!TakeServerAddressesInForce()) {
        if (!AskForServer) {
            ShowNoServer();
            return;
        }
        // The dialog's modal loop may see the main window close, or a login of its own.
        const bool given = AskForServer();
        if (IsClosing() || !CanLogin()) return;
        if (!given || !TakeServerAddressesInForce()) {
            // The user's own Cancel: no fault.
            MLOG(LOG_INFO, "No reporting server was given: the login is not sent");
            return;
        }
    }
    // What the session the server ended left (its records, its unanswered commands) is not the
    // new session's: the new load alone fills the store.
    if (sessionEndedByServer_) ResetSession();
    UserName = userName;
    Password = password;
    std::string servers;
    if (const MSocketAddressList* addresses = ClientSocketEvent->GetAddressList())
        for (std::size_t i = 0; i < addresses->size(); ++i)
            servers += (i ? ", " : "") + ServerText((*addresses)[i]);
    MLOG(LOG_INFO, "Login of user %s to %s", userName.c_str(), servers.c_str());
    SendUserConnection();
    // A first address without a port leaves the socket out of the event loop: nothing would ever
    // be tried.
    if (!ClientSocketEvent->IsRegisteredForInput()) EndFailedLogin();
}

std::string KVNEventManager::ServerText(const MSocketAddress& address) {
    MIpService digits;
    digits.FromLeadingDigits(address.GetService().CStr());
    const std::string host = ServerAddressList::Shortened(address.GetHost().ToString());
    const bool bare = host.find(':') != std::string::npos && host.front() != '[';
    return (bare ? "[" + host + "]" : host) + ":" + digits.ToString();
}

std::vector<std::string> KVNEventManager::ConnectionFailures() const {
    std::vector<std::string> lines;
    const MSocketAddressList* addresses = ClientSocketEvent ? ClientSocketEvent->GetAddressList() : nullptr;
    if (!addresses) return lines;
    const std::vector<std::string>& failures = ClientSocketEvent->GetFailures();
    for (std::size_t i = 0; i < addresses->size(); ++i) {
        const MSocketAddress& address = (*addresses)[i];
        const bool tried = i < failures.size() && !failures[i].empty();
        // An address that cannot be tried is named by its host alone: no port was tried.
        const std::string& own = address.GetFailure();
        if (!own.empty() && (tried || !ClientSocketEvent->IsRegisteredForInput()))
            lines.push_back(ServerAddressList::Shortened(address.GetHost().ToString()) + ": " + own);
        else if (tried)
            lines.push_back(ServerText(address) + ": " + failures[i]);
        else if (address.NeedsLookup())
            lines.push_back(ServerAddressList::Shortened(address.GetHost().ToString()) +
                            ": the name lookup has not answered");
    }
    return lines;
}

void KVNEventManager::ShowNoServer() {
    const std::string file = PathText(ServerSettingsFile());
    MLOG(LOG_ERROR, "No reporting server is configured in the settings file %s: the login is not sent",
         file.c_str());
    Ui().MessageBox(MainWindow(),
                    "No reporting server is configured.\n\nEnter the server's host name and port in the "
                    "settings file\n" +
                        file +
                        "\nunder [Config] as HostNameList and PortList (one port for each host, "
                        "separated by commas), for example:\n\n[Config]\nHostNameList=reporting.example.net\n"
                        "PortList=7001\n\nor start Korvane with --server HOST:PORT, which also keeps them "
                        "there.",
                    "Server Connection", BoxIcon::Error, BoxButtons::Ok);
}

void KVNEventManager::SendUserConnection() {
    if (!ClientSocketEvent) return;
    LoginDeadline =
        LoginTimeout == 0 ? kNoLoginLimit : SteadyClock() + int64_t(LoginTimeout) * kNanosecondsPerSecond;
    // No login follows a logout's disconnection on its connection, nor takes its place there: the
    // server would never hear of the logout, or take its acknowledgment for the login's refusal.
    // The login waits for that connection to end, which opens the next one with it.
    if (IsLoggingOut()) {
        MLOG(LOG_INFO, "The login waits for the end of the logout's connection");
        return;
    }
    OpenLoginConnection();
}

void KVNEventManager::OpenLoginConnection() {
    ClientSocketEvent->SetActive(true);
    // The login goes out first: what waits from before it is dropped.
    TakeUnsentMessages();
    QueueUserConnection();
}

void KVNEventManager::QueueUserConnection() {
    Brae_TC_UserConnection message;
    message.Prepare(UserName, Password, int(std::min(HeartbeatTimeout, kMaxSentHeartbeatTimeout)));
    Queue(MessageQueue, message);
}

void KVNEventManager::EndUnansweredLogin() {
    MLOG(LOG_ERROR, "The server did not answer the login within %u seconds: the login is given up",
         LoginTimeout);
    // A server that took the connection was reached: the box names it and says that it is its
    // answer that never came (it took the login and said nothing, or stopped within a message).
    const MSocket* socket = IsConnected() ? ClientSocketEvent->GetSocket() : nullptr;
    if (!socket || !socket->GetRemoteAddress()) return ShowUnreached(ConnectionFailures());
    const std::string server = ServerText(*socket->GetRemoteAddress());
    // Ended before the box, whose modal loop may pump, as ShowUnreached ends it.
    StopConnection();
    Ui().MessageBox(MainWindow(),
                    "The server did not answer the login.\n\n" + server + ": no answer within " +
                        std::to_string(LoginTimeout) + " seconds\n\nPlease log in again later.",
                    "Server Connection", BoxIcon::Error, BoxButtons::Ok);
}

void KVNEventManager::EndFailedLogin() {
    const std::vector<std::string> failures = ConnectionFailures();
    std::string reasons;
    for (const std::string& failure : failures) reasons += (reasons.empty() ? "" : "; ") + failure;
    MLOG(LOG_ERROR, "No server could be reached: the login is given up (%s)", reasons.c_str());
    ShowUnreached(failures);
}

void KVNEventManager::ShowUnreached(const std::vector<std::string>& failures) {
    // Ended before the box, whose modal loop may pump: the socket stops connecting, and the login
    // is not sent to a server that comes up later; the next login connects anew.
    StopConnection();
    std::string text = "The server could not be reached.";
    if (!failures.empty()) {
        text += "\n";
        for (const std::string& failure : failures) text += "\n" + failure;
        text += "\n\n";
    } else {
        text += " ";
    }
    Ui().MessageBox(MainWindow(), text + "Please log in again later.", "Server Connection", BoxIcon::Error,
                    BoxButtons::Ok);
}

void KVNEventManager::Logout() {
    // The server is told only on the connection it logged the user in on, while it is up; that
    // connection then ends within the bound, even when the server stays silent. Without one (the
    // connection went before the logout was asked for, or it never logged in), the connection is
    // ended here: the socket would reconnect by itself and open the next connection with the
    // disconnection, before any login. A logout's connection that has not ended keeps its
    // disconnection on its way; only a login that waits for that end goes.
    if (IsLoggingOut()) {
        LoginDeadline = 0;
    } else if ((LoggedIn || PasswordChangeRequired) && IsLoadConnectionUp()) {
        Brae_TD_UserDisconnection message;
        message.Prepare(UserName, DisconnectToken);
        Queue(MessageQueue, message);
        constexpr int64_t kNanosecondsPerMillisecond = kNanosecondsPerSecond / 1000;
        LogoutDeadline =
            std::max<int64_t>(SteadyClock() + int64_t(LogoutTimeout) * kNanosecondsPerMillisecond, 1);
    } else {
        StopConnection();
    }
    LastLoadCounter = 0;
    LastHeartbeatTime = 0;
    ResetSession();
}

void KVNEventManager::EndLostConnection() {
    // Stopped first: the socket reconnects by itself while active, and a connection it opened now
    // would carry no login.
    StopConnection();
    ResetSession();
}

void KVNEventManager::ResetSession() {
    sessionEndedByServer_ = false;
    LeaveLoading();
    // The socket may stay connected through a reset: the commands still unanswered are reported
    // failed rather than left to look successful. Their lines, and those of the commands the
    // server refused before, are taken before the store is cleared and kept after it, so that a
    // report still waiting for them names every failed command.
    std::vector<std::string> refused = std::move(ErrorLines);
    std::vector<std::string> unanswered;
    FailPendingCommands(unanswered);
    // The store first: a window that pulls its changes on the message finds nothing left over.
    ClearAll();
    ErrorLines = std::move(refused);
    KeepFailureLines(std::move(unanswered));
    // A query cut short never ends: no stale number may take a later error notice, and the
    // hourglass goes.
    ResetQuerySlots();
    std::vector<uint32_t> windows;
    windows.reserve(GridClients.size());
    for (const auto& [window, client] : GridClients) windows.push_back(window);
    // A window may leave while it handles the message: each is looked up again.
    for (uint32_t window : windows) {
        const auto client = GridClients.find(window);
        if (client == GridClients.end()) continue;
        if (client->second.View) client->second.View->ClearRows();
        client->second.IsNew = true;
        MessageRouter::SendMessage(window, kDataChanged, 0, 0);
    }
    FirmNames.clear();
    Loading = false;
    LoggedIn = false;
    PasswordResetSequence = 0;
    UserTypeM = false;
    UserTypeS = false;
    UserTypeP = false;
    UserTypeA = false;
}

void KVNEventManager::LeaveLoading() {
    // The session ends here, and its required change with it: a password dialog up no longer
    // makes it, and none waits for that dialog to close.
    passwordDialogRequired_ = false;
    passwordChangeWaiting_ = false;
    Loading = false;
    PasswordChangeRequired = false;
    CloseStartupScreen();
}

bool KVNEventManager::ChangePassword() {
    return RunPasswordDialog(false);
}

void KVNEventManager::RequirePasswordChange() {
    EnableProcessTimer();
    if (!passwordDialogUp_) {
        RunPasswordDialog(true);
        return;
    }
    // One password dialog at a time. Opened for this session's user, the one up makes the change:
    // its OK sends the reset now that the load is in; its Cancel leaves the change pending. Opened
    // for another user, it changes nothing of this session: the change waits for it to close.
    if (passwordDialogUser_ == UserName)
        passwordDialogRequired_ = true;
    else
        passwordChangeWaiting_ = true;
}

bool KVNEventManager::RunPasswordDialog(bool required) {
    if (passwordDialogUp_) {
        MLOG(LOG_WARNING, "A password dialog is open: no second one is opened");
        return false;
    }
    std::string newPassword;
    std::string newProof;
    bool sent = false;
    // The dialog's modal loop pumps: the main window may go, and the dialog with it.
    const QPointer<TModifyPasswordForm> form = new TModifyPasswordForm(
        MainWindow(), kPasswordDialogLength, newPassword, newProof, ComputePasswordProof(Password), UserName);
    // The dialog stays open with what was typed until the reset went out or the user cancels: a
    // reset that cannot go out for the dialog's user is refused over it, before the checks and
    // once confirmed. The same user logged in again from the refusal is checked against the
    // password of that login.
    form->onProceed = [this, &form] {
        if (RefusePasswordReset(form)) return false;
        form->SetOldPasswordProof(ComputePasswordProof(Password));
        return true;
    };
    form->onConfirmed = [this, &form, &newPassword, &sent] {
        // The confirmation's box pumps: the session may have ended meanwhile.
        if (RefusePasswordReset(form)) return false;
        SetNewPassword(newPassword);
        // Not sent only when it cannot be encrypted (logged): nothing to wait for.
        sent = SendPasswordReset();
        // The dialog is done once its reset went: a refusal of it may open the next one at once.
        if (sent) passwordDialogUp_ = false;
        return true;
    };
    passwordDialogUp_ = true;
    passwordDialogUser_ = UserName;
    passwordDialogRequired_ = required;
    form->ShowModal();
    delete form.data();
    passwordDialogUp_ = false;
    // A required change cancelled leaves the session connected and not logged in, the change
    // pending; only while the dialog makes the live session's change (a later session stays as
    // it is).
    if (!sent && passwordDialogRequired_ && PasswordChangeRequired) {
        LoggedIn = false;
        UserTypeS = false;
        UserTypeA = false;
    }
    // The change of another user's session, kept waiting while this dialog was up, is asked now.
    if (std::exchange(passwordChangeWaiting_, false) && !IsClosing()) RequirePasswordChange();
    return sent;
}

bool KVNEventManager::RefusePasswordReset(QWidget* form) {
    if (!CanSendPasswordReset()) {
        ShowNotSent(form, "Password Reset");
        return true;
    }
    if (UserName == passwordDialogUser_) return false;
    Ui().MessageBox(form,
                    "Not sent: Password Reset\n\nThis dialog was opened for the user " + passwordDialogUser_ +
                        ", who is not logged in to the server.",
                    "Password Reset", BoxIcon::Error, BoxButtons::Ok);
    return true;
}

void KVNEventManager::SetNewPassword(const std::string& password) {
    NewPassword = password;
}

std::string KVNEventManager::ComputePasswordProof(const std::string& password) {
    return Brae_TC_UserConnection::ComputePasswordDigest("", password);
}

bool KVNEventManager::SendPasswordReset() {
    if (!CanSendPasswordReset()) {
        MLOG(LOG_ERROR, "Password reset not sent: no session is logged in on a live connection");
        return false;
    }
    const uint32_t sequence = SequenceCounter + 1;
    Brae_TR_PasswordReset message;
    if (!message.Prepare(int32_t(sequence), UserName, Password, NewPassword, EncryptionKey)) {
        MLOG(LOG_ERROR, "Password reset not sent: the passwords cannot be encrypted with the encryption key");
        return false;
    }
    SequenceCounter = sequence;
    PasswordResetSequence = sequence;
    Queue(MessageQueue, message);
    return true;
}

int32_t KVNEventManager::DecodeLoadCounter(const char* counter) {
    constexpr int kWidth = 6;
    int blanks = 0;
    while (blanks < kWidth && counter[blanks] == ' ') ++blanks;
    const int digits = kWidth - blanks - 1;
    return digits < 1 ? 0 : int32_t(ParseBase62Digits(counter + 1, digits));
}

void KVNEventManager::ShowStartupScreen() {
    CloseStartupScreen();
    StartupScreen = new TStartupScreen();
    StartupScreen->ShowCentredOn(MainWindow());
    // Painted now, the window system having shown it: the pump keeps the GUI waiting until the
    // load ends. A window system that does not show it soon holds the load no longer than that.
    StartupScreen->WaitUntilPainted(kStartupPaintWait);
    Ui().ProcessMessages();
}

void KVNEventManager::CloseStartupScreen() {
    if (!StartupScreen) return;
    TStartupScreen* screen = StartupScreen;
    StartupScreen = nullptr;
    const bool hadKeyboard = screen->isActiveWindow();
    screen->hide();
    delete screen;
    // The keyboard goes back to the main window it was shown over, at once: keys typed ahead at
    // the main window wait for the pump, and act there (its menus' keys included) once the pump
    // returns, before a window system would have given it back.
    QWidget* main = MainWindow();
    if (!hadKeyboard || !main || !main->isVisible() || main->isMinimized()) return;
    main->activateWindow();
    if (QApplication::activeWindow() != main) QApplication::setActiveWindow(main);
}

void KVNEventManager::OnConnectionAcknowledgment(const char* message, int32_t length) {
    LoginDeadline = 0;
    // Lines a reset left are of the session before: none of this one's commands failed unanswered.
    UnansweredFailed = false;
    DisconnectToken = ReceivedText(message, length, 2, 4, "    ");
    SequenceCounter = length >= 14 ? ParseDigitText(message + 6, 8) : 0;
    const char userType = length >= 20 ? message[19] : ' ';
    UserTypeM = userType == 'M';
    UserTypeS = userType == 'S';
    UserTypeA = userType == 'A';
    UserTypeP = userType == 'P';

    Brae_TF_ComponentNotice notice;
    VersionInfo version(GetExecutableDirectory() + "korvane");
    notice.Prepare(int32_t(++SequenceCounter), version);
    Queue(MessageQueue, notice);

    PasswordChangeRequired = length >= 19 && message[18] == 'Y';
    DaysToPasswordExpiry = ReceivedText(message, length, 14, 4, "0000");
    LoggedIn = !PasswordChangeRequired;
    const MSocket* socket = ClientSocketEvent ? ClientSocketEvent->GetSocket() : nullptr;
    MLOG(LOG_INFO, "User %s logged in on %s", UserName.c_str(),
         socket && socket->GetRemoteAddress() ? ServerText(*socket->GetRemoteAddress()).c_str()
                                              : "the server");
    Loading = true;
    LoadConnection = ClientSocketEvent ? ClientSocketEvent->GetConnectionCount() : 0;
    LoadDeadline = LoadTimeout == 0 ? 0 : SteadyClock() + int64_t(LoadTimeout) * kNanosecondsPerSecond;
    ShowStartupScreen();
}

void KVNEventManager::OnHeartbeatQuestion(const char* message, int32_t length) {
    // The one response record, refilled: only what the question holds is echoed.
    HeartbeatResponse = Brae_TI_HeartbeatResponse();
    ReadReceivedField(HeartbeatResponse.HeartbeatId, message, length, 2);
    ReadReceivedField(HeartbeatResponse.LoadCounter, message, length, 10);
    ReadReceivedField(HeartbeatResponse.HeartbeatTime, message, length, 16);
    Queue(MessageQueue, HeartbeatResponse);
    LastHeartbeatTime = SteadyClock();
    if (!Loading) return;

    const int32_t counter = DecodeLoadCounter(reinterpret_cast<const char*>(&HeartbeatResponse.LoadCounter));
    if (counter != LastLoadCounter) {
        LastLoadCounter = counter;
        return;
    }
    Loading = false;
    CloseStartupScreen();
    if (PasswordChangeRequired) RequirePasswordChange();
}

void KVNEventManager::OnTechnicalErrorNotice(const char* message, int32_t length) {
    // Copied before the box: its modal loop pumps, and the pump reuses the message's buffer.
    const std::string text = NoticeText(message, length, 20, 100);
    // The server's own words, for support: a refused login is told by them alone.
    if (IsLoginInFlight())
        MLOG(LOG_WARNING, "Login of user %s refused by the server: %s", UserName.c_str(), text.c_str());
    else
        MLOG(LOG_WARNING, "Notice of the server: %s", text.c_str());
    // A notice that answers a login in flight refuses it, and ends the attempt as a disconnection
    // does, before the box: its modal loop pumps, the login's time-out must not add a box of its
    // own, and the next login must not go out on a connection the server keeps open after the
    // refusal. Outside a login a notice changes nothing.
    if (IsLoginInFlight()) StopConnection();
    EnableProcessTimer();
    Ui().MessageBox(MainWindow(), text, "Connection Status", BoxIcon::Error, BoxButtons::Ok);
}

void KVNEventManager::OnPasswordResetRefused(const std::string& text) {
    PasswordResetSequence = 0;
    EnableProcessTimer();
    Ui().MessageBox(MainWindow(), text, "Password Reset", BoxIcon::Error, BoxButtons::Ok);
    ChangePassword();
}

void KVNEventManager::OnPasswordResetAcknowledgment(const char*, int32_t) {
    if (PasswordResetSequence == 0) {
        MLOG(LOG_ERROR, "Password reset acknowledgment received with no password reset pending: ignored");
        return;
    }
    PasswordResetSequence = 0;
    PasswordChangeRequired = false;
    Password = NewPassword;
    LoggedIn = true;
    EnableProcessTimer();
    Ui().MessageBox(MainWindow(), "Password was successfully changed.", "Password Change",
                    BoxIcon::Information, BoxButtons::Ok);
}

void KVNEventManager::OnConnectionAcknowledgmentStep(const char* message, int32_t length) {
    if (ClientSocketEvent) ClientSocketEvent->ClearHasConnected();
    OnConnectionAcknowledgment(message, length);
}

void KVNEventManager::EndUnfinishedLoad() {
    MLOG(LOG_ERROR,
         "The initial load did not end within %u seconds: the connection is closed and the session reset",
         LoadTimeout);
    // Out of the load first: the box's modal loop may pump.
    LeaveLoading();
    // Ended as a lost connection ends: the server sees the connection go and stops sending the
    // load, none of which reaches the store once it is emptied; the next login connects anew and
    // its load starts from the first heartbeat.
    if (ClientSocketEvent) ClientSocketEvent->SetActive(false);
    LastLoadCounter = 0;
    LastHeartbeatTime = 0;
    Ui().MessageBox(MainWindow(), "The initial load did not end. You will be logged out.",
                    "Server Connection", BoxIcon::Error, BoxButtons::Ok);
    if (IsClosing()) return;
    ResetSession();
}

void KVNEventManager::OnDisconnectionAcknowledgment(const char*, int32_t) {
    // The acknowledgment of a logout's disconnection ends the logout's connection and answers no
    // login: one made meanwhile waited for it, and goes out on the next connection.
    if (IsLoggingOut()) {
        EndLogoutConnection();
        return;
    }
    // A refused login ends here, as a logged-in session does. Refused with no notice first, it
    // ends in a box all the same: a login that gets no acknowledgment is always told to the user.
    const bool loginRefused = IsLoginInFlight();
    StopConnection();
    sessionEndedByServer_ = true;
    LoggedIn = false;
    UserTypeS = false;
    UserTypeA = false;
    // A load or a password change that the server ended must not hold the pump or Login.
    LeaveLoading();
    if (!loginRefused) return;
    EnableProcessTimer();
    Ui().MessageBox(MainWindow(), "The server did not accept the login. Please log in again.",
                    "Server Connection", BoxIcon::Error, BoxButtons::Ok);
}
