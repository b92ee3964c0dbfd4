#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "core/MError.h"
#include "core/ProcessClock.h"
#include "core/TimeUnits.h"
#include "fields/MTimeDuration.h"
#include "net/MSocketAddressList.h"
#include "net/MSocketBufferIn.h"
#include "net/MSocketBufferOut.h"
#include "session/KVNEventManager.h"
#include "toolkit/ModalStack.h"
#include "toolkit/Timer.h"
#include "toolkit/UiHost.h"
#include "toolkit/UserInputHold.h"

namespace {

// Whether a message of the outgoing queue is a user connection (TC).
bool IsUserConnection(const char* data, std::size_t length) {
    return data && length >= 2 && data[0] == 'T' && data[1] == 'C';
}

}  // namespace

// ---- Connection and event pump.

bool KVNEventManager::Connect() {
    MIpServiceList services;
    MIpHostList hosts;
    if (!ReadServerAddresses(services, hosts, true, "PortList", "HostNameList", "Config", "Korvane.ini",
                             "Korvane")) {
        CollectErrors();
        return false;
    }
    MakeEvents(hosts, services);
    CollectErrors();
    SetSetUp(true);
    return true;
}

bool KVNEventManager::TakeServerAddressesInForce() {
    if (IsConnected() || IsLoggingOut()) return HasServer();
    MIpServiceList services;
    MIpHostList hosts;
    const bool found = ReadServerAddresses(services, hosts, true, "PortList", "HostNameList", "Config",
                                           "Korvane.ini", "Korvane");
    if (found && HasServer() && ServerHostList() + "\n" + ServerPortList() == eventsServerLists_) return true;
    Disconnect();
    if (found) {
        MakeEvents(hosts, services);
        SetSetUp(true);
    }
    CollectErrors();
    return found;
}

ServerAddressList KVNEventManager::ServerAddressesInForce() {
    MIpServiceList services;
    MIpHostList hosts;
    if (!ReadServerAddresses(services, hosts, false, "PortList", "HostNameList", "Config", "Korvane.ini",
                             "Korvane"))
        return {};
    return ServerAddressList::FromLists(ServerHostList(), ServerPortList());
}

void KVNEventManager::MakeEvents(const MIpHostList& hosts, const MIpServiceList& services) {
    eventsServerLists_ = ServerHostList() + "\n" + ServerPortList();
    WindowMessageEvent = std::make_unique<MEventProcessWinMsg>(kWindowMessageEventId, &GetMediator());
    GetMediator().AddInputEvent(WindowMessageEvent.get());
    // The host names are looked up off the GUI thread when a login starts the socket.
    const MSocketAddressList addresses(hosts, services, nullptr, false);
    ClientSocketEvent =
        std::make_unique<ClientEvent>(kClientEventId, GetMediator(), new MSocketBufferIn(nullptr, 0x10000),
                                      new MSocketBufferOut(&MessageQueue, nullptr, 0, 0x10000), addresses,
                                      MTimeDuration(connectionSpacing_.count(), TIME_UNIT_MILLISECOND));
    ClientSocketEvent->SetActive(false);
}

void KVNEventManager::SetConnectionSpacing(std::chrono::milliseconds spacing) {
    connectionSpacing_ = spacing;
    if (ClientSocketEvent)
        ClientSocketEvent->SetPeriod(MTimeDuration(spacing.count(), TIME_UNIT_MILLISECOND));
}

void KVNEventManager::Disconnect() {
    ClientSocketEvent.reset();
    if (WindowMessageEvent) {
        GetMediator().RemoveInputEvent(WindowMessageEvent.get());
        WindowMessageEvent.reset();
    }
}

bool KVNEventManager::IsConnected() const {
    return ClientSocketEvent && ClientSocketEvent->IsConnected();
}

void KVNEventManager::CollectErrors() {
    GetPublisher().TakeErrors(GetErrorDetails());
}

void KVNEventManager::ProcessEvents() {
    if (IsClosing()) return;
    if (!IsSetUp() || !WindowMessageEvent) {
        // No server, no events to pump: what is logged meanwhile (a login refused for want of a
        // server, say) still reaches the communication log and its copy as it comes, and the next
        // line is dated by a fresh reading of the clock, as the events' own passes date theirs.
        ResetCurrentTimeCache();
        CollectErrors();
        return;
    }
    // Run from inside a box or dialog that the pump showed (its modal loop runs the process timer),
    // the pump returns once that window has been answered, whatever the load does: the pump that
    // showed it goes on with the load.
    const QPointer<QWidget> shownByPump = UserInputHold::IsHeld() ? ModalStack::Top() : nullptr;
    const bool inShownWindow = shownByPump != nullptr;
    // The user's input waits for the pump: the GUI passes it runs take none of it, and keys typed
    // at the main window act after it.
    const UserInputHold inputHeld;
    const bool reconnected = ClientSocketEvent && ClientSocketEvent->HasConnected() && (LoggedIn || Loading);
    if (UserInputHold::IsCloseRequested() && (Loading || reconnected)) {
        EndSessionForClose();
    } else if (reconnected) {
        // A load cut short by a reconnection is logged in again as a running session is.
        ResetSession();
        SendUserConnection();
    }
    bool loadTimedOut = false;
    int64_t nextGuiPass = SteadyClock() + kLoadGuiPassInterval;
    // A handler may shut the session down (the main window closed in it): its events are gone,
    // and nothing is waited for on them.
    while (!IsClosing() && WindowMessageEvent) {
        int32_t length = 0, eventId = 0, type = 0;
        const char* data = GetMediator().GetNextMessage(length, eventId, type);
        if (!data) break;
        if (eventId == kClientEventId) {
            // Connection records of the event are not server messages; the messages read before
            // a disconnection record all came on the connection it ends.
            if (type == 'I') {
                ReadAheadOfTheBatch();
                Dispatch(data, length);
            } else if (length > 0 && data[0] == 'D')
                OnConnectionGone();
        } else if (eventId == kWindowMessageEventId) {
            // While loading, window messages wait, unless the load's connection is gone (even
            // when the socket has connected again), the load ran out of time, or the main window's
            // close was asked.
            if (!Loading || !IsLoadConnectionUp()) break;
            if (LoadDeadline != 0 && SteadyClock() >= LoadDeadline) {
                loadTimedOut = true;
                break;
            }
            if (UserInputHold::IsCloseRequested()) break;
            if (inShownWindow && (!shownByPump || !shownByPump->isVisible())) break;
            // The window system is answered meanwhile: its exposures painted, its checks that the
            // program is alive, a box's keys. Timers and sockets of the GUI wait for the load.
            if (SteadyClock() >= nextGuiPass) {
                Ui().ProcessMessages();
                nextGuiPass = SteadyClock() + kLoadGuiPassInterval;
            }
        }
    }
    // A close asked meanwhile ends the load before anything else can show a box for it.
    if (Loading && UserInputHold::IsCloseRequested() && !IsClosing())
        EndSessionForClose();
    else if (loadTimedOut)
        EndUnfinishedLoad();
    // A logout's connection that the server neither acknowledged nor closed in time (a network
    // gone silent) is closed here; a login that waits for its end goes out on the next one.
    if (LogoutDeadline != 0 && SteadyClock() >= LogoutDeadline && !IsClosing()) {
        MLOG(LOG_WARNING,
             "The server did not end the logout's connection within %u milliseconds: the client closes it",
             LogoutTimeout);
        EndLogoutConnection();
    }
    // A login whose every address failed has nothing more to wait for.
    if (LoginDeadline != 0 && !IsClosing() && !IsLoggingOut() && ClientSocketEvent &&
        ClientSocketEvent->HasEveryAddressFailed())
        EndFailedLogin();
    if (LoginDeadline != 0 && SteadyClock() >= LoginDeadline && !IsClosing()) EndUnansweredLogin();
    GetMediator().EndPass();
    CollectErrors();
}

void KVNEventManager::ReadAheadOfTheBatch() {
    int32_t length = 0, eventId = 0, type = 0;
    const char* next = GetMediator().PeekNextMessage(length, eventId, type);
    if (next && eventId == kClientEventId && type == 'I') ReadAhead(next, length);
}

void KVNEventManager::EndSessionForClose() {
    MLOG(LOG_INFO, "The main window closes: the session is logged out without waiting for the initial load");
    sessionEndedForClose_ = true;
    Logout();
}

std::vector<std::string> KVNEventManager::TakeUnsentMessages() {
    std::vector<std::string> unsent;
    const uint32_t count = MessageQueue.GetCount();
    for (uint32_t i = MessageQueue.GetNextToSend(); i < count; ++i) {
        int length = 0;
        const char* data = MessageQueue.GetMessage(&length, i);
        unsent.emplace_back(data ? data : "", data ? std::size_t(length) : 0);
    }
    MessageQueue.RemoveLast(int(unsent.size()));
    return unsent;
}

void KVNEventManager::StopConnection() {
    LoginDeadline = 0;
    LogoutDeadline = 0;
    // Inactive, the socket disconnects (dropping what its connection left unsent) and opens no
    // connection until the next login starts it again.
    if (ClientSocketEvent) ClientSocketEvent->SetActive(false);
    TakeUnsentMessages();
}

void KVNEventManager::EndLogoutConnection() {
    const int64_t waitingLogin = LoginDeadline;
    StopConnection();
    if (waitingLogin == 0 || !ClientSocketEvent) return;
    OpenLoginConnection();
    LoginDeadline = waitingLogin;
}

void KVNEventManager::OnConnectionGone() {
    std::vector<std::string> unsent = TakeUnsentMessages();
    if (IsLoggingOut()) {
        // The server closed a logout's connection without its disconnection acknowledgment (or
        // the connection broke).
        EndLogoutConnection();
        return;
    }
    const auto login = std::find_if(unsent.rbegin(), unsent.rend(), [](const std::string& message) {
        return IsUserConnection(message.data(), message.size());
    });
    if (login != unsent.rend()) {
        MessageQueue.AddString(*login);
    } else if (LoginDeadline != 0) {
        // The login that waits for its answer went out on the connection that is gone (or went
        // with it unsent): it opens the next one, still bounded by its first deadline.
        QueueUserConnection();
    }
}

bool KVNEventManager::IsLoadConnectionUp() const {
    return IsConnected() && ClientSocketEvent->GetConnectionCount() == LoadConnection;
}

void KVNEventManager::EnableProcessTimer() {
    if (ProcessTimer) ProcessTimer->SetEnabled(true);
}
