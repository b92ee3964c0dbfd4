#include "testserver/TestServer.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <future>
#include <mutex>
#include <optional>
#include <string_view>

#include "core/MError.h"
#include "testserver/ServerData.h"
#include "testserver/ServerMessages.h"
#include "testserver/TestServerSession.h"

namespace testserver {

namespace {

// The accounts a data set made while serving grows by at once; as many such parts go at a pass of
// the server's thread as its time allows (Options::passTime).
constexpr std::size_t kGeneratedPerPart = 100;
// The messages of one session handled in a pass of the server at most, before its answers go and
// the other sessions are served.
constexpr std::size_t kMessagesPerPass = 256;
// Handled bytes of a session's input that are dropped at once.
constexpr std::size_t kDroppedInput = std::size_t(1) << 20;
// The longest frame: a message of 65,535 bytes, its length before it, its end byte and padding.
constexpr std::size_t kLongestFrame = (std::size_t(65535) + 8) & ~std::size_t(3);

// A socket bound to the loopback address's port (0: one the system chooses), not yet listening:
// a connection to it is refused, and no other socket takes its port meanwhile. Of IPv4 or, with
// ipv6, of IPv6 alone; -1 when it cannot be bound.
int BindTo(uint16_t port, bool ipv6) {
    const int socket = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
    if (socket < 0) return -1;
    const int on = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_storage address{};
    socklen_t length = sizeof(sockaddr_in);
    if (ipv6) {
        ::setsockopt(socket, IPPROTO_IPV6, IPV6_V6ONLY, &on, sizeof on);
        auto& loopback = reinterpret_cast<sockaddr_in6&>(address);
        loopback.sin6_family = AF_INET6;
        loopback.sin6_addr = in6addr_loopback;
        loopback.sin6_port = htons(port);
        length = sizeof(sockaddr_in6);
    } else {
        auto& loopback = reinterpret_cast<sockaddr_in&>(address);
        loopback.sin_family = AF_INET;
        loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        loopback.sin_port = htons(port);
    }
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

// The bound socket made a non-blocking listener; -1 (the socket closed) when it cannot listen. Its
// queue of connections not yet taken is as long as the system allows: a connection that finds it
// full has its opening dropped, and its client tries again only a second later.
int Listening(int socket) {
    if (socket < 0) return -1;
    if (::listen(socket, SOMAXCONN) != 0) {
        ::close(socket);
        return -1;
    }
    ::fcntl(socket, F_SETFL, O_NONBLOCK);
    return socket;
}

// A non-blocking socket listening on the loopback port (0: a free one); -1 when it cannot be bound.
int ListenOn(uint16_t port, bool ipv6) {
    return Listening(BindTo(port, ipv6));
}

}  // namespace

// ---- Construction, the server's thread, its connections and their framing.

TestServer::TestServer() : TestServer(Options{}) {}

TestServer::TestServer(Options options) : options_(std::move(options)) {
    AddDemoData();
    if (options_.generatedAccounts == 0) SetReady();
}

std::time_t TestServer::Now() const {
    return options_.now != 0 ? options_.now : std::time(nullptr);
}

TestServer::~TestServer() {
    Stop();
}

bool TestServer::Start() {
    listener_ = ListenOn(options_.port, options_.ipv6);
    if (listener_ < 0 || ::pipe(wake_) != 0) {
        MLOG(LOG_ERROR, "Test server cannot listen on port %u", unsigned(options_.port));
        if (listener_ >= 0) ::close(listener_);
        listener_ = -1;
        return false;
    }
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(options_.ipv6 ? reinterpret_cast<const sockaddr_in6&>(address).sin6_port
                                : reinterpret_cast<const sockaddr_in&>(address).sin_port);
    thread_ = std::thread([this] { Run(); });
    return true;
}

void TestServer::Stop() {
    if (!thread_.joinable()) return;
    stopping_ = true;
    const char byte = 0;
    (void)!::write(wake_[1], &byte, 1);
    thread_.join();
    if (listener_ >= 0) ::close(listener_);
    if (const int resumed = resumedListener_.exchange(-1); resumed >= 0) ::close(resumed);
    if (reserved_ >= 0) ::close(reserved_);
    reserved_ = -1;
    ::close(wake_[0]);
    ::close(wake_[1]);
    listener_ = wake_[0] = wake_[1] = -1;
}

void TestServer::RefuseConnections(bool refuse) {
    if (refuse == refusing_) return;
    refusing_ = refuse;
    if (refuse && !thread_.joinable()) {
        if (listener_ >= 0) ::close(listener_);
        listener_ = -1;
        return;
    }
    if (refuse) {
        // Closed by the server's thread, which polls it, before the call returns.
        std::promise<void> closed;
        // The port stays bound meanwhile, not listening: a connection is refused, and no socket of
        // this or another program (an outgoing connection's local port) takes the port before the
        // server listens on it again.
        Post([this, &closed] {
            if (listener_ >= 0) ::close(listener_);
            listener_ = -1;
            reserved_ = BindTo(port_, options_.ipv6);
            closed.set_value();
        });
        closed.get_future().wait();
        return;
    }
    const int listener = reserved_ >= 0 ? Listening(reserved_) : ListenOn(port_, options_.ipv6);
    reserved_ = -1;
    if (listener < 0) {
        MLOG(LOG_ERROR, "Test server cannot listen on port %u again", unsigned(port_));
        return;
    }
    resumedListener_ = listener;
    Post([] {});
}

void TestServer::Post(std::function<void()> action) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        actions_.push_back(std::move(action));
    }
    if (wake_[1] >= 0) {
        const char byte = 0;
        (void)!::write(wake_[1], &byte, 1);
    }
}

std::vector<Arrival> TestServer::GetReceived() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

std::vector<std::vector<std::string>> TestServer::GetReceivedBySession() const {
    std::map<int, std::vector<std::string>> bySession;
    for (const Arrival& arrival : GetReceived()) bySession[arrival.session].push_back(arrival.bytes);
    std::vector<std::vector<std::string>> sessions;
    for (auto& [id, messages] : bySession) sessions.push_back(std::move(messages));
    return sessions;
}

bool TestServer::WaitForReceived(std::size_t count, std::chrono::milliseconds wait) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return arrived_.wait_for(lock, wait, [&] { return received_.size() >= count; });
}

std::optional<TestServer::DataSetSize> TestServer::GetReadyDataSet() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ready_;
}

void TestServer::SetReady() {
    std::lock_guard<std::mutex> lock(mutex_);
    ready_ = DataSetSize{accounts_.size(), positions_.size()};
}

std::chrono::nanoseconds TestServer::GetThreadCpuTime() {
    clockid_t clock{};
    timespec time{};
    if (!thread_.joinable() || ::pthread_getcpuclockid(thread_.native_handle(), &clock) != 0 ||
        ::clock_gettime(clock, &time) != 0)
        return {};
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

std::vector<Arrival> TestServer::GetHeartbeatQuestions() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return heartbeatQuestions_;
}

std::string TestServer::HeartbeatQuestion(const Session& session) {
    std::string question =
        MakeHeartbeatQuestion(++heartbeatNumber_, LoadCounterText(loadCounter_), TimeOfDay(Now()));
    std::lock_guard<std::mutex> lock(mutex_);
    heartbeatQuestions_.push_back({question, Clock::now(), session.id});
    return question;
}

void TestServer::Send(Session& session, const std::string& message) {
    session.out += FrameMessage(message);
}

bool TestServer::Holds(const Session& session) const {
    const std::size_t unsent = session.Unsent();
    return !session.silent && unsent > 0 && unsent >= options_.queueBound;
}

void TestServer::NoteQueued(const Session& session) {
    const std::size_t unsent = session.Unsent();
    if (unsent > mostQueued_.load(std::memory_order_relaxed)) mostQueued_.store(unsent);
}

std::size_t TestServer::ReadRoom(const Session& session) const {
    // A frame's worth at least: whatever the bound, a session at it holds a whole message.
    const std::size_t bound = std::max(options_.queueBound, kLongestFrame);
    const std::size_t unread = session.in.size() - session.inTaken;
    return unread < bound ? bound - unread : 0;
}

void TestServer::NoteUnread(const Session& session) {
    const std::size_t unread = session.in.size() - session.inTaken;
    if (unread > mostUnread_.load(std::memory_order_relaxed)) mostUnread_.store(unread);
}

void TestServer::Disconnect(Session& session) {
    Send(session, MakeDisconnection());
    // No load or heartbeat follows the acknowledgment.
    EndLogin(session);
    session.disconnectionHeld = false;
    session.closeAfterFlush = true;
}

void TestServer::EndLogin(Session& session) {
    session.loggedIn = false;
    session.user.clear();
    session.loading = false;
    session.loaded = false;
    session.endHeld = false;
    session.streaming = false;
    session.waitingForData = false;
}

void TestServer::Run() {
    int nextId = 0;
    const auto runActions = [this] {
        std::vector<std::function<void()>> actions;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            actions.swap(actions_);
        }
        for (auto& action : actions) action();
    };
    while (!stopping_) {
        runActions();
        if (const int resumed = resumedListener_.exchange(-1); resumed >= 0) listener_ = resumed;
        // A data set made while serving grows for the time of a pass at each, the connections
        // served between.
        const bool generating = generated_ < options_.generatedAccounts;
        if (generating) {
            const auto end = Clock::now() + options_.passTime;
            bool complete = false;
            do complete = GenerateAccounts(generated_ + kGeneratedPerPart);
            while (!complete && Clock::now() < end);
            if (complete) StartWaitingLoads();
        }

        const auto now = Clock::now();
        for (auto it = delayed_.begin(); it != delayed_.end();) {
            if (it->due > now) {
                ++it;
                continue;
            }
            for (Session* session : sessions_)
                if (session->id == it->session) Send(*session, it->message);
            it = delayed_.erase(it);
        }
        for (Session* session : sessions_) {
            if (session->silent) continue;
            if (keepLoading_ && session->endHeld) {
                SendEndlessRecords(*session, now);
                if (now < session->nextHeartbeat) continue;
                ++loadCounter_;
                Send(*session, HeartbeatQuestion(*session));
                session->nextHeartbeat = now + options_.heartbeatInterval;
                continue;
            }
            if (!session->loaded || stopHeartbeats_ || now < session->nextHeartbeat) continue;
            Send(*session, HeartbeatQuestion(*session));
            session->nextHeartbeat = now + options_.heartbeatInterval;
        }

        // Out of descriptors, the listener is not watched until a retry is due: the connections
        // waiting in its queue would wake the thread at once, time after time.
        const bool accepting = !acceptStalled_ || now >= acceptRetry_;
        std::vector<pollfd> polls{{accepting ? listener_ : -1, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        bool output = false;
        bool backlog = false;
        for (Session* session : sessions_) {
            // A held session goes on once its client has read enough: the messages that waited are
            // handled at the next pass, at once.
            if (session->held && !Holds(*session)) {
                session->held = false;
                if (session->in.size() > session->inTaken) session->backlog = true;
            }
            backlog |= session->backlog;
            const bool sending = session->HasOutput() && !session->silent;
            output |= sending;
            // What the client of a held session, or of one at the bound of its unread messages, sends
            // waits in its connection; a reset still shows.
            const bool reading = !holdReading_ && !session->held && ReadRoom(*session) > 0;
            polls.push_back({session->fd, short((reading ? POLLIN : 0) | (sending ? POLLOUT : 0)), 0});
        }
        // A large send queue reports room late: output pending is tried again each millisecond.
        ::poll(polls.data(), polls.size(), generating || backlog ? 0 : output ? 1 : 10);
        if (polls[1].revents & POLLIN) {
            char bytes[64];
            (void)!::read(wake_[0], bytes, sizeof bytes);
        }
        if (polls[0].revents & POLLIN) {
            const int fd = ::accept(listener_, nullptr, nullptr);
            if (fd >= 0) {
                acceptStalled_ = false;
                ::fcntl(fd, F_SETFL, O_NONBLOCK);
                auto* session = new Session;
                session->fd = fd;
                session->id = ++nextId;
                sessions_.push_back(session);
                ++connections_;
                ++openSessions_;
            } else if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                if (!acceptStalled_)
                    MLOG(LOG_ERROR,
                         "Test server cannot take a connection: %s; those waiting are taken once a "
                         "descriptor frees",
                         std::strerror(errno));
                acceptStalled_ = true;
                acceptRetry_ = Clock::now() + std::chrono::milliseconds(100);
            }
        }
        // What a scenario control asked for before the client sent a message is in place when the
        // message is handled: the actions posted until then run after the read that took it.
        // A held session is read only once its connection failed (a reset, or a close that a send
        // met): the read ends it, as it ends one at the bound of its unread messages (Receive).
        for (std::size_t i = 0; i < sessions_.size(); ++i) {
            Session& session = *sessions_[i];
            if (session.backlog || holdReading_) continue;
            const bool failed = i + 2 < polls.size() && (polls[i + 2].revents & (POLLERR | POLLHUP)) != 0;
            if (!session.held || failed) Receive(session, failed);
        }
        runActions();
        for (Session* session : sessions_) Serve(*session, kMessagesPerPass);
        for (auto it = sessions_.begin(); it != sessions_.end();) {
            Session* session = *it;
            if (session->fd >= 0 && !(session->closeAfterFlush && !session->HasOutput())) {
                ++it;
                continue;
            }
            if (session->fd >= 0) ::close(session->fd);
            --openSessions_;
            delete session;
            it = sessions_.erase(it);
            // Its descriptor is free: a connection waiting for one is taken at the next pass.
            acceptRetry_ = Clock::time_point();
        }
    }
    for (Session* session : sessions_) {
        ::close(session->fd);
        delete session;
    }
    sessions_.clear();
    openSessions_ = 0;
}

std::string TestServer::ServeUnconnected(const std::string& bytes, bool* ended) {
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        actions.swap(actions_);
    }
    for (auto& action : actions) action();
    Session session;
    // A descriptor that takes no send: the output stays queued, and a close shows as -1.
    session.fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (session.fd < 0) return {};
    session.id = 1;
    session.in = bytes;
    // Nothing is sent: what the session queued is taken at each pass, so that an answer that goes
    // a part at a time finds room for its next part.
    std::string out;
    do {
        Serve(session);
        for (std::size_t i = session.nextPiece; i < session.pieces.size(); ++i)
            out.append(session.pieces[i].first, session.pieces[i].second);
        session.pieces.clear();
        session.pieceTexts.clear();
        session.nextPiece = 0;
        session.piecesLeft = 0;
        out += session.out;
        session.out.clear();
        session.outSent = 0;
    } while (session.fd >= 0 && (session.backlog || session.held || (session.answer && !session.silent)));
    if (ended) *ended = session.fd < 0 || session.closeAfterFlush;
    if (session.fd >= 0) session.Close();
    return out;
}

void TestServer::Receive(Session& session, bool failed) {
    char buffer[65536];
    for (;;) {
        // At the bound, what the client sends waits in the connection until the session's messages
        // are handled (the client's sends wait then too); a connection that failed ends the session
        // there, the rest of what it held never read.
        const std::size_t room = std::min(sizeof buffer, ReadRoom(session));
        if (room == 0) {
            if (failed) session.ended = true;
            break;
        }
        const ssize_t count = ::recv(session.fd, buffer, room, 0);
        if (count > 0) {
            session.in.append(buffer, std::size_t(count));
            continue;
        }
        // A connection reset ends the session as a close does.
        session.ended = count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR);
        break;
    }
    NoteUnread(session);
}

void TestServer::Serve(Session& session, std::size_t most) {
    passEnd_ = Clock::now() + options_.passTime;
    std::string message;
    std::size_t consumed = 0;
    // The messages read are taken from the front, and what they took goes at once, once all of it
    // or a megabyte was taken: a read of many messages is not moved down once for each.
    std::size_t& taken = session.inTaken;
    session.backlog = false;
    for (std::size_t handled = 0;; ++handled) {
        // The messages after a historical answer in progress wait for its end, unless its reader
        // has gone.
        if (session.answer && session.ended) session.answer.reset();
        if (session.answer) break;
        // A session that applies nothing more (below) records at once all it holds, whatever the
        // pass's bounds: what came before the server ended it is recorded, however long the pass
        // that ended it took.
        const bool applying = !session.closeAfterFlush && !session.disconnectionHeld && !session.silent;
        // Answers waiting unsent up to the bound hold the session's messages: one message's answers
        // at most go past it.
        session.held = applying && Holds(session);
        if (session.held) break;
        if (applying && (handled == most || (handled > 0 && Clock::now() >= passEnd_))) {
            session.backlog = true;
            break;
        }
        const FrameCut cut = CutFrame(std::string_view(session.in).substr(taken), message, consumed);
        if (cut == FrameCut::Incomplete) break;
        if (cut == FrameCut::Bad) {
            MLOG(LOG_ERROR, "Test server closes session %d: unreadable frame", session.id);
            return session.Close();
        }
        taken += consumed;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            received_.push_back({message, Clock::now(), session.id});
        }
        arrived_.notify_all();
        // A session the server ends (after its disconnection acknowledgment, or dropped) applies
        // nothing more, not even what came in the same read; nor does one whose acknowledgment is
        // held back, or one fallen silent.
        if (!applying) continue;
        if (!options_.lax && !session.loggedIn && message.compare(0, 2, "TC") != 0) {
            MLOG(LOG_ERROR, "Test server closes session %d: %.2s before the login", session.id,
                 message.c_str());
            return session.Close();
        }
        Handle(session, message);
    }
    NoteQueued(session);
    if (taken == session.in.size() || taken >= kDroppedInput) {
        session.in.erase(0, taken);
        taken = 0;
    }
    // A session whose client went closes once its messages are handled; held, at once.
    if (session.ended && !session.backlog && !session.answer) return session.Close();
    if (session.silent) return;
    while (session.nextPiece < session.pieces.size()) {
        const auto& [data, size] = session.pieces[session.nextPiece];
        const ssize_t count =
            ::send(session.fd, data + session.pieceSent, size - session.pieceSent, MSG_NOSIGNAL);
        if (count <= 0) return;
        session.piecesLeft -= std::size_t(count);
        session.pieceSent += std::size_t(count);
        if (session.pieceSent < size) continue;
        session.pieceSent = 0;
        if (++session.nextPiece < session.pieces.size()) continue;
        session.pieces.clear();
        session.pieceTexts.clear();
        session.nextPiece = 0;
    }
    if (session.streaming) StreamLoad(session);
    if (session.answer) {
        ContinueAnswer(session);
        // Messages that waited for the answer's end are handled at the next pass, at once.
        if (!session.answer && session.in.size() > session.inTaken) session.backlog = true;
    }
    NoteQueued(session);
    while (!session.out.empty()) {
        const ssize_t count = ::send(session.fd, session.out.data() + session.outSent,
                                     session.out.size() - session.outSent, MSG_NOSIGNAL);
        if (count <= 0) break;
        session.outSent += std::size_t(count);
        if (session.outSent < session.out.size()) continue;
        session.out.clear();
        session.outSent = 0;
    }
    // While a load streams, out rarely empties: drop what went, so that it stays near a megabyte.
    if (session.outSent >= (std::size_t(1) << 20)) {
        session.out.erase(0, session.outSent);
        session.outSent = 0;
    }
}

}  // namespace testserver
