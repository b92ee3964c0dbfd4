/*
 * Serves a large clipboard text to X readers in parts, driven by the events that the native event
 * filter sees before Qt does. Requested decides whether to take a request over; if so, it
 * announces the size and stores a Transfer. From then on, each removal of the property by the
 * reader makes PropertyChanged call SendPart, until an empty part ends the transfer. DropIdle ends
 * those whose reader has stalled, on a timer that runs while transfers exist. A true result from
 * the filter keeps the event from Qt; false leaves it to Qt.
 */
#include "toolkit/XcbClipboardTransfer.h"

#include <xcb/xcb.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/MError.h"

namespace {

xcb_connection_t* XcbConnection() {
    // Null without an application object or on a platform other than X11, which is how Installable
    // can ask before anything is set up.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t InternedAtom(xcb_connection_t* connection, std::string_view name) {
    // The 0 asks the server to create the atom if no program has used the name yet, so a valid
    // reply carries a real atom.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data());
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    // xcb allocates the reply with malloc and leaves it to the caller to free; a null reply is
    // fine here.
    std::free(reply);
    return atom;
}

}  // namespace

bool XcbClipboardTransfer::Installable() {
    return QGuiApplication::platformName() == QLatin1String("xcb") && XcbConnection();
}

XcbClipboardTransfer::XcbClipboardTransfer() {
    auto* connection = XcbConnection();
    connection_ = connection;
    clipboard_ = InternedAtom(connection, "CLIPBOARD");
    utf8String_ = InternedAtom(connection, "UTF8_STRING");
    textPlain_ = InternedAtom(connection, "text/plain");
    textPlainUtf8_ = InternedAtom(connection, "text/plain;charset=utf-8");
    incr_ = InternedAtom(connection, "INCR");
    // The timer goes with the application, should this outlive it.
    idle_ = new QTimer(QCoreApplication::instance());
    idle_->setInterval(std::chrono::seconds(1));
    QObject::connect(idle_, &QTimer::timeout, [this] { DropIdle(); });
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XcbClipboardTransfer::~XcbClipboardTransfer() {
    // Once the application has gone, so has its connection to the display.
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    // The timer's callback captures this object, so the timer must not outlive it. If the
    // application had already deleted the timer, the QPointer is null and this does nothing.
    delete idle_.data();
    application->removeNativeEventFilter(this);
    // Readers' windows still have property events selected for this connection; that is taken back
    // before the transfers go.
    for (const Transfer& transfer : transfers_) Stop(transfer);
    if (!transfers_.empty()) xcb_flush(static_cast<xcb_connection_t*>(connection_));
}

bool XcbClipboardTransfer::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    // Once the application is closing down, even transfers under way get no further parts from
    // here.
    if (eventType != "xcb_generic_event_t" || QCoreApplication::closingDown()) return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client with SendEvent; masking it off lets such
    // an event match its type too.
    switch (event->response_type & 0x7F) {
        case XCB_SELECTION_REQUEST:
            return Requested(event);
        case XCB_PROPERTY_NOTIFY:
            return !transfers_.empty() && PropertyChanged(event);
        default:
            return false;
    }
}

bool XcbClipboardTransfer::Requested(const void* message) {
    const auto& request = *static_cast<const xcb_selection_request_event_t*>(message);
    const bool text =
        request.target == utf8String_ || request.target == textPlain_ || request.target == textPlainUtf8_;
    // Requests for the primary selection or for other targets, such as the list of formats, go to
    // Qt. The claim is a QPointer, so it turns null by itself when the data is deleted.
    if (request.selection != clipboard_ || !text || !claimed_) return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A claim alone is not enough: the clipboard may since have passed to another program or been
    // given other data, and the claimed text would then be stale.
    if (!clipboard->ownsClipboard() || clipboard->mimeData() != claimed_.data() ||
        !claimed_->hasFormat(QStringLiteral("text/plain")))
        return false;
    Transfer transfer;
    // The transfer keeps its own byte array, so it can run to its end even if the clipboard's data
    // changes meanwhile.
    transfer.text = claimed_->data(QStringLiteral("text/plain"));
    // A text of exactly kIncrement bytes is still left to Qt; one byte more is taken over here.
    if (transfer.text.size() <= kIncrement) return false;
    auto* connection = static_cast<xcb_connection_t*>(connection_);
    transfer.requestor = request.requestor;
    transfer.property =
        request.property != xcb_atom_t{XCB_ATOM_NONE} ? request.property : request.target;  // an old client's
    transfer.target = request.target;
    transfer.last = Clock::now();
    // The reader's window tells of its property's removal (it has taken the part), and learns the
    // size the whole text has; then the reader is told the transfer has begun.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Selected before the property is written and the reader notified; otherwise a quick reader
    // could remove the property unseen, and the first part would not be sent.
    xcb_change_window_attributes(connection, transfer.requestor, XCB_CW_EVENT_MASK, &mask);
    // The INCR property holds a 32-bit number, so a larger size is announced as UINT32_MAX; the
    // parts sent still cover the whole text.
    const auto size = static_cast<uint32_t>(std::min<qsizetype>(transfer.text.size(), UINT32_MAX));
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property, incr_, 32,
                        1, &size);
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = transfer.property;
    char sent[32] = {};  // an event goes as 32 bytes
    // The event struct is shorter than the 32 bytes that xcb_send_event reads, so it is copied
    // into a zeroed buffer of that size.
    std::memcpy(sent, &notify, std::min(sizeof notify, sizeof sent));
    xcb_send_event(connection, 0, transfer.requestor, XCB_EVENT_MASK_NO_EVENT, sent);
    xcb_flush(connection);
    // A reader asking again starts over.
    std::erase_if(transfers_, [&](const Transfer& t) {
        return t.requestor == transfer.requestor && t.property == transfer.property;
    });
    // Moved only after the search above, which still reads this transfer's requestor and property.
    transfers_.push_back(std::move(transfer));
    if (idle_ && !idle_->isActive()) idle_->start();
    return true;
}

bool XcbClipboardTransfer::PropertyChanged(const void* message) {
    const auto& change = *static_cast<const xcb_property_notify_event_t*>(message);
    // Window and property together identify a transfer, so one window can read through several
    // properties at once.
    const auto at = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& t) {
        return t.requestor == change.window && t.property == change.atom;
    });
    // Changes of properties that belong to no transfer, among them those on the program's own
    // windows, go on to Qt.
    if (at == transfers_.end()) return false;
    // The reader has taken the last part: the next one goes. A new value is the part written.
    if (change.state == XCB_PROPERTY_DELETE && !SendPart(*at)) transfers_.erase(at);
    if (transfers_.empty() && idle_) idle_->stop();
    return true;
}

bool XcbClipboardTransfer::SendPart(Transfer& transfer) {
    auto* connection = static_cast<xcb_connection_t*>(connection_);
    // A text of 2,621,440 bytes goes out as parts of 1,048,576, 1,048,576 and 524,288 bytes, and
    // then one of 0, which tells the reader that the text is complete.
    const qsizetype part = std::min<qsizetype>(kIncrement, transfer.text.size() - transfer.sent);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property,
                        transfer.target, 8, static_cast<uint32_t>(part),
                        transfer.text.constData() + transfer.sent);
    // Restarts the idle clock: the time is counted from the last part written, not from the start
    // of the transfer.
    transfer.last = Clock::now();
    const bool ended = part == 0;
    transfer.sent += part;
    if (ended) Stop(transfer);
    xcb_flush(connection);
    return !ended;
}

// Ends the interest in the reader's window. The request is merely queued, so the callers flush the
// connection afterwards.
void XcbClipboardTransfer::Stop(const Transfer& transfer) {
    const uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    xcb_change_window_attributes(static_cast<xcb_connection_t*>(connection_), transfer.requestor,
                                 XCB_CW_EVENT_MASK, &none);
}

void XcbClipboardTransfer::DropIdle() {
    // One reading of the clock serves both the loop and the erase below, so the transfers stopped
    // are exactly those removed.
    const Clock::time_point now = Clock::now();
    const auto idle = [&](const Transfer& t) { return now - t.last > kIdle; };
    for (const Transfer& transfer : transfers_) {
        if (!idle(transfer)) continue;
        MLOG(LOG_WARNING, "A program stopped taking the clipboard's text after %lld of %lld bytes",
             static_cast<long long>(transfer.sent), static_cast<long long>(transfer.text.size()));
        Stop(transfer);
    }
    std::erase_if(transfers_, idle);
    if (transfers_.empty() && idle_) idle_->stop();
    xcb_flush(static_cast<xcb_connection_t*>(connection_));
}
