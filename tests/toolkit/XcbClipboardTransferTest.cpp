// The clipboard's text as another program of an X display takes it: a large one in parts (the X
// conventions' incremental transfer) of at most XcbClipboardTransfer::kIncrement bytes, whole, as
// its UTF-8 bytes; a small one in one piece, as Qt gives it. The program's side runs on the xcb
// platform at a display of its own (Xvfb): the test starts the display and this test program again
// on it, for the case at a display alone.
#include <gtest/gtest.h>
#include <poll.h>
#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "core/Utf8.h"
#include "support/TestWaits.h"
#include "toolkit/QtUiHost.h"
#include "toolkit/XcbClipboardTransfer.h"

namespace {

constexpr const char* kAtADisplay = "KORVANE_TEST_AT_A_DISPLAY";

// What another program read of the clipboard's UTF-8 text.
struct ClipboardRead {
    bool answered = false;  // the whole text came
    bool incremental = false;
    int parts = 0;
    std::size_t largestPart = 0;
    std::string bytes;
};

xcb_atom_t AtomNamed(xcb_connection_t* connection, std::string_view name) {
    const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data());
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The next event of the kind, null once the test's time for waits is out.
std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> NextEvent(xcb_connection_t* connection,
                                                                     uint8_t kind) {
    const auto end = TestWaitsEnd();
    while (std::chrono::steady_clock::now() < end && !xcb_connection_has_error(connection)) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7F) == kind) return {event, &std::free};
            std::free(event);
        }
        pollfd wait{xcb_get_file_descriptor(connection), POLLIN, 0};
        ::poll(&wait, 1, 20);
    }
    return {nullptr, &std::free};
}

// Takes the property's value off the window (deleting it, as a reader does); false without one.
bool TakeProperty(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t& type,
                  std::string& value) {
    const auto cookie =
        xcb_get_property(connection, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1u << 28);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(connection, cookie, nullptr), &std::free);
    if (!reply) return false;
    type = reply->type;
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply.get()));
    value.assign(data, static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
    return true;
}

// Another program's read of the clipboard's text in the form target names, on its own connection
// to the display.
ClipboardRead ReadClipboard(const char* target) {
    ClipboardRead read;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return read;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t property = AtomNamed(connection, "KORVANE_READ");
    const xcb_atom_t incr = AtomNamed(connection, "INCR");
    xcb_convert_selection(connection, window, AtomNamed(connection, "CLIPBOARD"),
                          AtomNamed(connection, target), property, XCB_CURRENT_TIME);
    xcb_flush(connection);
    xcb_atom_t type = XCB_ATOM_NONE;
    std::string value;
    const auto notified = NextEvent(connection, XCB_SELECTION_NOTIFY);
    if (notified &&
        reinterpret_cast<const xcb_selection_notify_event_t*>(notified.get())->property == property &&
        TakeProperty(connection, window, property, type, value)) {
        read.incremental = type == incr;
        if (!read.incremental) {
            read.bytes = value;
            read.answered = true;
        }
        while (read.incremental) {
            const auto changed = NextEvent(connection, XCB_PROPERTY_NOTIFY);
            if (!changed) break;
            const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(changed.get());
            if (change->atom != property || change->state != XCB_PROPERTY_NEW_VALUE) continue;
            if (!TakeProperty(connection, window, property, type, value)) break;
            xcb_flush(connection);
            if (value.empty()) {
                read.answered = true;
                break;
            }
            ++read.parts;
            read.largestPart = std::max(read.largestPart, value.size());
            read.bytes += value;
        }
    }
    xcb_destroy_window(connection, window);
    xcb_disconnect(connection);
    return read;
}

// Reads the clipboard as another program, this program's events handled meanwhile.
ClipboardRead ReadWhileServing(const char* target = "UTF8_STRING") {
    ClipboardRead read;
    std::atomic<bool> done{false};
    std::thread reader([&] {
        read = ReadClipboard(target);
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, int(TestWaitsLeft().count())));
    reader.join();
    return read;
}

TEST(XcbClipboardTransferAtADisplay, ALargeTextGoesInPartsAndASmallOneWhole) {
    if (!qEnvironmentVariableIsSet(kAtADisplay))
        GTEST_SKIP() << "run at a display of its own by XcbClipboardTransferFreshProcess";
    ASSERT_TRUE(XcbClipboardTransfer::Installable());
    QtUiHost host;
    std::string large;
    while (large.size() < 3 * XcbClipboardTransfer::kIncrement + 1000) large += "row\t\xE9t\xE9\t\x80 12\n";
    host.SetClipboardText(large);
    const std::string utf8 = Utf8FromWin1252(large);
    // Each name of the UTF-8 text that the clipboard offers.
    for (const char* target : {"UTF8_STRING", "text/plain", "text/plain;charset=utf-8"}) {
        SCOPED_TRACE(target);
        const ClipboardRead read = ReadWhileServing(target);
        EXPECT_TRUE(read.answered);
        EXPECT_TRUE(read.incremental);
        EXPECT_EQ(read.parts, int((utf8.size() + XcbClipboardTransfer::kIncrement - 1) /
                                  XcbClipboardTransfer::kIncrement));
        EXPECT_EQ(read.largestPart, std::size_t(XcbClipboardTransfer::kIncrement));
        EXPECT_TRUE(read.bytes == utf8) << read.bytes.size() << " bytes of " << utf8.size();
    }

    host.SetClipboardText("small \xE9");
    const ClipboardRead small = ReadWhileServing();
    EXPECT_TRUE(small.answered);
    EXPECT_FALSE(small.incremental);
    EXPECT_EQ(small.bytes, "small \xC3\xA9");
}

// Starts a display of its own (Xvfb, which picks a free display number) and the case above in
// this test program again, on the xcb platform at that display.
TEST(XcbClipboardTransferFreshProcess, ALargeTextGoesToAnotherProgramInParts) {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty()) GTEST_SKIP() << "needs Xvfb";
    QProcess display;
    display.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
    std::string number;
    while (number.find('\n') == std::string::npos && display.waitForReadyRead(int(TestWaitsLeft().count())))
        number += display.readAllStandardOutput().toStdString();
    ASSERT_NE(number.find('\n'), std::string::npos) << "Xvfb gave no display";
    number.erase(number.find('\n'));

    QProcess again;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(":" + number));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert(kAtADisplay, "1");
    again.setProcessEnvironment(environment);
    again.setProcessChannelMode(QProcess::MergedChannels);
    again.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=XcbClipboardTransferAtADisplay.ALargeTextGoesInPartsAndASmallOneWhole"});
    const bool ended = again.waitForFinished(int(TestWaitsLeft().count()));
    const std::string output = again.readAll().toStdString();
    if (!ended) again.kill();
    display.terminate();
    display.waitForFinished(int(TestWaitsLeft().count()));
    ASSERT_TRUE(ended) << output;
    EXPECT_EQ(again.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

}  // namespace
