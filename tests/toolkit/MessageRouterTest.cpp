/*
 * Checks that messages reach a form's onMessage through a numeric handle, either at once with
 * SendMessage or later from the event queue with PostMessage. A handle outlives its form as a
 * plain number, so much of the testing concerns what happens once the form is gone. Posted calls
 * need the event loop to run before their effect can be seen.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <memory>
#include <set>
#include <vector>

#include "support/TestWaits.h"
#include "toolkit/Form.h"
#include "toolkit/MessageRouter.h"
#include "toolkit/UserInputHold.h"

namespace {

TEST(MessageRouter, SendCallsTheHandlerAtOnceAndMayReEnter) {
    Form a, b;
    std::vector<std::string> trace;
    a.onMessage = [&](uint32_t message, int32_t wParam, int32_t lParam) {
        trace.push_back("a " + std::to_string(message) + " " + std::to_string(wParam));
        // Lowering wParam ends the recursion: a gets 2, then 1, then 0 by way of b. The nested
        // results, 3 and 13, are dropped here, and the outermost call returns 2 * 10 + 3 = 23.
        if (wParam > 0) MessageRouter::SendMessage(b.Handle(), message, wParam - 1, lParam);
        trace.push_back("a done " + std::to_string(wParam));
        return wParam * 10 + lParam;
    };
    b.onMessage = [&](uint32_t message, int32_t wParam, int32_t lParam) {
        trace.push_back("b " + std::to_string(wParam));
        return MessageRouter::SendMessage(a.Handle(), message, wParam, lParam);  // back into a
    };
    EXPECT_EQ(MessageRouter::SendMessage(a.Handle(), 0x8001, 2, 3), 23);
    EXPECT_EQ(trace, (std::vector<std::string>{"a 32769 2", "b 1", "a 32769 1", "b 0", "a 32769 0",
                                               "a done 0", "a done 1", "a done 2"}));
}

TEST(MessageRouter, HandlesAreNeverReusedAndAStaleHandleDoesNothing) {
    std::set<uint32_t> seen;
    uint32_t stale = 0;
    int calls = 0;
    for (int i = 0; i < 50; ++i) {
        auto form = std::make_unique<Form>();
        form->onMessage = [&](uint32_t, int32_t, int32_t) { return ++calls; };
        EXPECT_NE(form->Handle(), 0u);
        // insert reports false for a value already in the set, so a handle given out twice fails
        // here, even though each form is destroyed before the next is made.
        EXPECT_TRUE(seen.insert(form->Handle()).second);
        stale = form->Handle();
    }
    EXPECT_FALSE(MessageRouter::IsWindow(stale));
    EXPECT_EQ(MessageRouter::SendMessage(stale, 0x8001, 0, 0), 0);
    EXPECT_EQ(MessageRouter::SendMessage(0, 0x8001, 0, 0), 0);
    EXPECT_EQ(MessageRouter::SendMessage(0xFFFFFFF0u, 0x8001, 0, 0), 0);
    EXPECT_EQ(calls, 0);
}

TEST(MessageRouter, AHandlerMayDestroyItsOwnWindow) {
    auto* form = new Form;
    // The handle is copied out first, because the form can no longer be asked for it after the
    // call.
    uint32_t handle = form->Handle();
    form->onMessage = [&](uint32_t, int32_t, int32_t) {
        delete form;
        // Returns a constant, so nothing belonging to the deleted form is read after the delete.
        return 7;
    };
    EXPECT_EQ(MessageRouter::SendMessage(handle, 0x8003, 0, 0), 7);
    EXPECT_FALSE(MessageRouter::IsWindow(handle));
}

TEST(MessageRouter, PostQueuesTheCallAndDropsItWhenTheWindowIsGone) {
    Form form;
    int calls = 0;
    form.onMessage = [&](uint32_t, int32_t, int32_t) { return ++calls; };
    MessageRouter::PostMessage(form.Handle(), 0x8001, 0, 0);
    EXPECT_EQ(calls, 0);
    auto gone = std::make_unique<Form>();
    gone->onMessage = [&](uint32_t, int32_t, int32_t) { return ++calls; };
    MessageRouter::PostMessage(gone->Handle(), 0x8001, 0, 0);
    gone.reset();
    QCoreApplication::processEvents();
    // Both forms add to the same counter, so 1 means the living form got its message and the
    // destroyed one's was dropped.
    EXPECT_EQ(calls, 1);
}

// A posted message taken from the queue while the user's input is held (a pass in the middle of a
// load) waits for the hold's end; the messages keep the order they were posted in.
TEST(MessageRouter, APostedMessageWaitsWhileTheInputIsHeld) {
    Form form;
    std::vector<int32_t> calls;
    form.onMessage = [&](uint32_t, int32_t wParam, int32_t) {
        calls.push_back(wParam);
        return 0;
    };
    MessageRouter::PostMessage(form.Handle(), 0x8001, 1, 0);
    {
        const UserInputHold held;
        MessageRouter::PostMessage(form.Handle(), 0x8001, 2, 0);
        // Two passes are made, so a message put back by the first must also survive the second.
        // Message 1 waits too, although it was posted before the hold began.
        QCoreApplication::processEvents(UserInputHold::BeginPass());
        QCoreApplication::processEvents(UserInputHold::BeginPass());
        EXPECT_TRUE(calls.empty());
    }
    // Posted after the hold has ended, this one must still not overtake the two that were kept
    // waiting.
    MessageRouter::PostMessage(form.Handle(), 0x8001, 3, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls.size() == 3; }, int(TestWaitsLeft().count())));
    EXPECT_EQ(calls, (std::vector<int32_t>{1, 2, 3}));
}

TEST(MessageRouter, KnowsTheMainWindowAndReadsTitlesByHandle) {
    Form main;
    main.setWindowTitle(QString::fromUtf8("Accounts \u20AC"));
    // The main window is shared by the whole program, so the earlier value is kept and put back at
    // the end for the tests that follow.
    uint32_t before = MessageRouter::MainWindow();
    MessageRouter::SetMainWindow(main.Handle());
    EXPECT_EQ(MessageRouter::MainWindow(), main.Handle());
    // The title comes back in a single-byte encoding: the euro sign is the one byte 0x80, as in
    // Windows-1252, not its three UTF-8 bytes.
    EXPECT_EQ(MessageRouter::WindowTitle(main.Handle()), "Accounts \x80");
    EXPECT_EQ(MessageRouter::Window(main.Handle()), &main);
    EXPECT_EQ(MessageRouter::WindowTitle(0), "");
    MessageRouter::SetMainWindow(before);
}

}  // namespace
