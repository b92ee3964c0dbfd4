#pragma once
// The clipboard's large text as the other programs of an X display take it. A request for the UTF-8
// text (UTF8_STRING, text/plain, text/plain;charset=utf-8) of the clipboard data that this program
// gave last (Claim) is answered here when the text is larger than kIncrement: a part of kIncrement
// bytes at a time (the X conventions' incremental transfer), each part once the program reading it
// has taken the last, the program's other events handled between two parts. Qt answers it in parts
// as large as the display's largest request (16 MB), and writing one holds the program's one
// connection to the display, its painting with it, until the display has read it all: seconds
// without a painted frame for a hundred megabytes on a busy machine. Every other request (smaller
// texts, other forms of the text, other data), and all of them while the program ends, are Qt's. A
// transfer whose reader takes nothing for kIdle is dropped, as Qt drops its own. Made on the xcb
// platform only (Installable), GUI thread.
#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <vector>

class XcbClipboardTransfer : public QAbstractNativeEventFilter {
public:
    static constexpr int kIncrement = 1 << 20;
    static constexpr std::chrono::seconds kIdle{10};

    // Whether the application runs on the xcb platform, the one this works on.
    static bool Installable();
    // Installs itself on the application (which must be Installable).
    XcbClipboardTransfer();
    ~XcbClipboardTransfer() override;
    XcbClipboardTransfer(const XcbClipboardTransfer&) = delete;
    XcbClipboardTransfer& operator=(const XcbClipboardTransfer&) = delete;

    // The clipboard data whose text is answered here while the clipboard holds it.
    void Claim(QMimeData* data) { claimed_ = data; }
    // The transfers under way.
    std::size_t Transfers() const { return transfers_.size(); }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    using Clock = std::chrono::steady_clock;
    struct Transfer {
        uint32_t requestor = 0;
        uint32_t property = 0;
        uint32_t target = 0;
        QByteArray text;
        qsizetype sent = 0;
        Clock::time_point last;
    };
    // The handlers of a selection request and of a property's change (xcb events): true when the
    // event was this transfer's, answered here.
    bool Requested(const void* event);
    bool PropertyChanged(const void* event);
    // Writes the next part of a transfer, the empty one that ends it once all is sent; false once
    // it has ended.
    bool SendPart(Transfer& transfer);
    void Stop(const Transfer& transfer);
    void DropIdle();

    void* connection_ = nullptr;  // Qt's connection to the display (xcb_connection_t)
    uint32_t clipboard_ = 0;
    uint32_t utf8String_ = 0;
    uint32_t textPlain_ = 0;
    uint32_t textPlainUtf8_ = 0;  // text/plain;charset=utf-8
    uint32_t incr_ = 0;
    QPointer<QMimeData> claimed_;
    std::vector<Transfer> transfers_;
    QPointer<QTimer> idle_;
};
