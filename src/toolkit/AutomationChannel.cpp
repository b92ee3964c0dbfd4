#include "toolkit/AutomationChannel.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "core/MError.h"
#include "core/PathText.h"
#include "toolkit/AutomationFrame.h"
#include "toolkit/MessageRouter.h"
#include "toolkit/QtText.h"
#include "toolkit/ReplySink.h"
#include "toolkit/UserInputHold.h"

namespace {

constexpr uint32_t kColumnNames = 0x804B;
constexpr uint32_t kCellText = 0x804C;
constexpr uint32_t kAccepted[] = {0x8012, 0x8028, 0x802C, kColumnNames, kCellText};
constexpr int kProbeMilliseconds = 200;
// After a failed accept the connection waits in the listener's queue: it is tried again after
// this pause rather than at once, in a loop.
constexpr int kAcceptRetryMilliseconds = 100;
constexpr std::size_t kReadBlock = 64 << 10;

}  // namespace

// One client connection: its socket and notifiers, the bytes received and not yet served, and the
// answers not yet taken by the client.
struct AutomationChannel::Connection : ReplySink {
    Connection(AutomationChannel& owner, int descriptor)
        : channel(owner),
          fd(descriptor),
          reader(new QSocketNotifier(descriptor, QSocketNotifier::Read, &owner)),
          writer(new QSocketNotifier(descriptor, QSocketNotifier::Write, &owner)) {
        writer->setEnabled(false);
    }
    ~Connection() override { Close(); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    AutomationChannel& channel;
    int fd;
    QSocketNotifier* reader;
    QSocketNotifier* writer;
    std::string received;
    std::string unsent;
    bool serving = false;   // a request of this connection is being delivered
    bool peerGone = false;  // the client's end of its requests was read
    bool deaf = false;      // the client takes no more answers
    bool closed = false;

    void SendText(std::string_view text) override {
        if (closed || deaf) return;
        const QString wide = ToQt(text);
        const std::string frame = AutomationFrame::Reply(std::u16string_view(
            reinterpret_cast<const char16_t*>(wide.utf16()), static_cast<std::size_t>(wide.size())));
        // A client that asks and never reads would have the answers pile up here without end.
        if (unsent.size() + frame.size() > kMaxUnreadBytes) {
            if (channel.MayLog())
                MLOG(LOG_ERROR,
                     "Automation channel: %zu bytes of answers are waiting unread; the connection is closed",
                     unsent.size());
            Close();
            return;
        }
        unsent += frame;
        Flush();
    }
    // Sends what the socket takes now; the rest once it can.
    void Flush() {
        while (!closed && !unsent.empty()) {
            const ssize_t sent = ::send(fd, unsent.data(), unsent.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent > 0) {
                unsent.erase(0, static_cast<std::size_t>(sent));
            } else if (sent < 0 && errno == EINTR) {
                continue;
            } else {
                // Full for now, or the client has gone: its requests are still read to their end.
                if (sent == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                    deaf = true;
                    unsent.clear();
                }
                break;
            }
        }
        if (!closed) writer->setEnabled(!unsent.empty());
    }
    // One read of what has come (a block at most, so that a client sending without end leaves
    // the others their turn); the client's end marks it gone.
    void Receive() {
        char block[kReadBlock];
        for (;;) {
            const ssize_t got = ::recv(fd, block, sizeof(block), MSG_DONTWAIT);
            if (got > 0) {
                received.append(block, static_cast<std::size_t>(got));
            } else if (got < 0 && errno == EINTR) {
                continue;
            } else if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
                peerGone = true;
            }
            return;
        }
    }
    void Close() {
        if (closed) return;
        closed = true;
        for (QSocketNotifier* notifier : {reader, writer}) {
            notifier->setEnabled(false);
            notifier->deleteLater();  // it may be the one whose signal runs now
        }
        ::close(fd);
    }
};

AutomationChannel::AutomationChannel(TitleLookup lookup, QObject* parent)
    : QObject(parent), lookup_(std::move(lookup)), leftOutTimer_(new QTimer(this)) {
    leftOutTimer_->setSingleShot(true);
    // Not before the second is over: a coarse timer may fire a little early, and a line logged
    // after the count would then still fall in the second that is spent.
    leftOutTimer_->setTimerType(Qt::PreciseTimer);
    connect(leftOutTimer_, &QTimer::timeout, this, [this] { ReportLeftOut(); });
    // While the session's pump holds the user's input (a load), nothing is taken or served.
    paused_ = UserInputHold::HasBegun();
    UserInputHold::Watch(this, [this](bool held) { Pause(held); });
}

AutomationChannel::~AutomationChannel() {
    Close();
}

std::string AutomationChannel::DefaultDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return runtime;
    // The temporary directory is shared by every user: a directory of the user's own inside it.
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    return (error ? std::string("/tmp") : temp.string()) + "/korvane-" + std::to_string(::geteuid());
}

bool AutomationChannel::UsePrivateDirectory(const std::string& directory) {
    struct stat info {};
    if (::lstat(directory.c_str(), &info) != 0) {
        const int cause = errno;
        if (cause != ENOENT || (::mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) ||
            ::lstat(directory.c_str(), &info) != 0) {
            MLOG(LOG_ERROR,
                 "Automation channel: cannot create the directory %s: %s; running without the channel",
                 PathText(directory).c_str(), std::strerror(cause == ENOENT ? errno : cause));
            return false;
        }
    }
    // Another user's directory (or a link to one) could hand the name to another program.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        MLOG(LOG_ERROR,
             "Automation channel: %s is not a directory of the user's own with mode 0700 "
             "(owner %u, mode %04o); running without the channel",
             PathText(directory).c_str(), static_cast<unsigned>(info.st_uid),
             static_cast<unsigned>(info.st_mode & 07777));
        return false;
    }
    return true;
}

bool AutomationChannel::Open(const std::string& directory) {
    Close();
    if (!UsePrivateDirectory(directory)) return false;
    const std::string path = directory + "/" + kName;
    sockaddr_un address{};
    if (path.size() >= sizeof(address.sun_path)) {
        MLOG(LOG_ERROR, "Automation channel: cannot listen on %s: the path is too long",
             PathText(path).c_str());
        return false;
    }
    std::error_code error;
    if (std::filesystem::is_socket(std::filesystem::symlink_status(path, error))) {
        // A running client answers on its socket; a crashed run's socket refuses.
        QLocalSocket probe;
        probe.connectToServer(QString::fromStdString(path));
        if (probe.waitForConnected(kProbeMilliseconds)) {
            probe.abort();
            MLOG(LOG_ERROR, "Automation channel: %s is in use by another client; running without the channel",
                 PathText(path).c_str());
            return false;
        }
        ::unlink(path.c_str());
    }
    // The listener is our own rather than a QLocalServer, which stops listening for good (and
    // removes its socket file) when one accept fails.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    // The file is the user's alone from its creation (Linux takes a socket's mode from it before
    // the bind) and after it.
    const bool listening =
        listener >= 0 && ::fchmod(listener, 0600) == 0 &&
        ::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
        ::chmod(path.c_str(), 0600) == 0 && ::listen(listener, SOMAXCONN) == 0;
    if (!listening) {
        const int cause = errno;
        MLOG(LOG_ERROR, "Automation channel: cannot listen on %s: %s", PathText(path).c_str(),
             std::strerror(cause));
        if (listener >= 0) ::close(listener);
        return false;
    }
    listener_ = listener;
    path_ = path;
    notifier_ = new QSocketNotifier(static_cast<qintptr>(listener_), QSocketNotifier::Read, this);
    notifier_->setEnabled(!paused_);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { Accept(); });
    return true;
}

void AutomationChannel::Close() {
    if (listener_ < 0) return;
    delete notifier_;
    notifier_ = nullptr;
    acceptWaiting_ = false;
    ::close(listener_);
    listener_ = -1;
    ::unlink(path_.c_str());
    path_.clear();
    for (const auto& connection : std::exchange(connections_, {})) connection->Close();
    leftOutTimer_->stop();
    ReportLeftOut();
}

void AutomationChannel::Pause(bool paused) {
    paused_ = paused;
    if (notifier_) notifier_->setEnabled(!paused_ && !acceptWaiting_);
    for (const auto& connection : connections_) {
        if (connection->serving || connection->closed) continue;  // the delivering call goes on
        connection->reader->setEnabled(!paused_);
        // Requests read before the pause and not yet served, or a client gone meanwhile: served
        // from the event loop, in order, as the notifier would.
        if (!paused_ && (!connection->received.empty() || connection->peerGone))
            QMetaObject::invokeMethod(
                this,
                [this, weak = std::weak_ptr<Connection>(connection)] {
                    if (const auto c = weak.lock()) Serve(c, false);
                },
                Qt::QueuedConnection);
    }
}

bool AutomationChannel::IsOpen() const {
    return listener_ >= 0;
}

std::string AutomationChannel::Path() const {
    return path_;
}

std::size_t AutomationChannel::ConnectionCount() const {
    return connections_.size();
}

bool AutomationChannel::IsAccepted(uint32_t message) {
    for (uint32_t accepted : kAccepted)
        if (accepted == message) return true;
    return false;
}

void AutomationChannel::Accept() {
    while (listener_ >= 0) {
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            const int cause = errno;
            if (cause == EINTR || cause == ECONNABORTED) continue;
            if (cause == EAGAIN || cause == EWOULDBLOCK) break;
            // Out of descriptors or memory: the channel keeps listening and tries again shortly.
            if (!acceptFailing_)
                MLOG(LOG_ERROR, "Automation channel: accept failed on %s: %s; still listening",
                     PathText(path_).c_str(), std::strerror(cause));
            acceptFailing_ = true;
            acceptWaiting_ = true;
            notifier_->setEnabled(false);
            QTimer::singleShot(kAcceptRetryMilliseconds, notifier_, [this] {
                acceptWaiting_ = false;
                notifier_->setEnabled(!paused_);
            });
            break;
        }
        acceptFailing_ = false;
        if (connections_.size() >= kMaxConnections) {
            ::close(fd);
            if (MayLog())
                MLOG(LOG_ERROR, "Automation channel: %zu connections open; a new one is refused",
                     kMaxConnections);
            continue;
        }
        auto connection = std::make_shared<Connection>(*this, fd);
        connections_.push_back(connection);
        const std::weak_ptr<Connection> weak = connection;
        connect(connection->reader, &QSocketNotifier::activated, this, [this, weak] {
            if (const auto c = weak.lock()) Serve(c, true);
        });
        connect(connection->writer, &QSocketNotifier::activated, this, [weak] {
            if (const auto c = weak.lock()) c->Flush();
        });
    }
}

void AutomationChannel::Serve(const std::shared_ptr<Connection>& held, bool arrived) {
    const std::shared_ptr<Connection> connection = held;  // kept while it may be forgotten
    Connection& c = *connection;
    // A request delivered from here may run a modal loop; the connection is not read meanwhile (a
    // nested call only stops here), and what came is read once the delivery is done.
    if (c.serving || c.closed || paused_) return;
    c.serving = true;
    c.reader->setEnabled(false);
    if (arrived) c.Receive();
    std::size_t offset = 0;
    while (!c.closed && !paused_) {
        AutomationRequest request;
        std::size_t used = 0;
        const auto status =
            AutomationFrame::ReadRequest(std::string_view(c.received).substr(offset), request, used);
        if (status == AutomationFrame::Status::Incomplete) break;
        if (status == AutomationFrame::Status::Malformed) {
            if (MayLog())
                MLOG(LOG_ERROR, "Automation channel: malformed request: title longer than %zu bytes",
                     AutomationFrame::kMaxTitleLength);
            c.Close();
            break;
        }
        offset += used;
        Deliver(c, request.message, request.wParam, request.lParam, request.title);
    }
    c.received.erase(0, offset);
    c.serving = false;
    if (c.closed) return Forget(connection);
    if (paused_) return;  // the rest once the hold has gone (Pause)
    if (c.peerGone) {
        // The client went: what it sent before was served, a frame left incomplete is logged.
        if (!c.received.empty() && MayLog())
            MLOG(LOG_ERROR, "Automation channel: malformed request: frame cut short (%zu bytes)",
                 c.received.size());
        c.Flush();
        c.Close();
        return Forget(connection);
    }
    c.reader->setEnabled(true);
}

void AutomationChannel::Forget(const std::shared_ptr<Connection>& connection) {
    const std::shared_ptr<Connection> kept = connection;  // connection may live in the list alone
    kept->Close();
    connections_.erase(std::remove(connections_.begin(), connections_.end(), kept), connections_.end());
}

bool AutomationChannel::MayLog() {
    const LogBudget::Clock::time_point now = LogBudget::Clock::now();
    // The count of a second that is over goes before the lines of the next, whether or not the
    // timer came round (requests served in one go past its end, a socket handled before the timer).
    if (logBudget_.LeftOut() > 0 && now >= logBudget_.SecondEnd()) {
        leftOutTimer_->stop();
        ReportLeftOut();
    }
    if (logBudget_.Take(now)) return true;
    if (!leftOutTimer_->isActive()) {
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(logBudget_.SecondEnd() - now);
        leftOutTimer_->start(std::max(wait, std::chrono::milliseconds(0)));
    }
    return false;
}

void AutomationChannel::ReportLeftOut() {
    if (const std::size_t count = logBudget_.TakeLeftOut())
        MLOG(LOG_ERROR, "Automation channel: %zu more lines were not logged (at most %zu a second are)",
             count, kLoggedPerSecond);
}

void AutomationChannel::Deliver(Connection& connection, uint32_t message, uint32_t wParam, uint32_t lParam,
                                const std::string& title) {
    if (!IsAccepted(message)) {
        if (MayLog()) MLOG(LOG_ERROR, "Automation channel: message 0x%04X refused", message);
        return;
    }
    const uint32_t handle = lookup_ ? lookup_(title) : 0;
    if (handle == 0) {
        if (MayLog()) MLOG(LOG_ERROR, "Automation channel: no grid window titled \"%s\"", title.c_str());
        // A question gets the answer of a question about nothing, as a cell outside the grid
        // does: the asker never waits for a window that is not there. (A cell request with
        // lParam 0 asks nothing.)
        if (message == kColumnNames || (message == kCellText && lParam != 0)) connection.SendText({});
        return;
    }
    ReplySink* previous = ReplySink::Install(&connection);
    MessageRouter::SendMessage(handle, message, static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
    ReplySink::Install(previous);
}
