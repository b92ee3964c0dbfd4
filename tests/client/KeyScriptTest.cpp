// The scripted user of the real modal loops fails a test at its fault: a step left waiting past
// its bound, and a box that no step is left to take, each fail at once, named, with the windows
// closed and the test's waits ended, rather than holding the test beneath a modal loop.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>

#include "ClientTestSupport.h"
#include "KeyScript.h"
#include "support/TestWaits.h"
#include "toolkit/ModalResult.h"
#include "toolkit/QtUiHost.h"
#include "toolkit/UiHost.h"

TEST(KeyScript, ABoxNoStepTakesFailsNamingItAndIsClosed) {
    QtUiHost host;
    const KeyScript script;  // the user has nothing left to type
    int answer = -1;
    EXPECT_NONFATAL_FAILURE(answer = host.MessageBox(nullptr, "Save the changes?", "Workspace",
                                                     BoxIcon::Question, BoxButtons::YesNoCancel),
                            "a box or dialog that no step takes is up: caption \"Workspace\" text \"Save "
                            "the changes?\"");
    EXPECT_EQ(answer, mrCancel);
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_TRUE(TestWaitsStopped());
}

TEST(KeyScript, AStepPastItsBoundFailsAtOnce) {
    KeyScript script;
    script.Expect(
        "a window that never shows", [] { return false; }, 5);
    bool done = false;
    EXPECT_NONFATAL_FAILURE(done = RunUntil([&] { return script.Done(); }),
                            "the step \"a window that never shows\" waited out its bound");
    EXPECT_TRUE(done);
    EXPECT_TRUE(TestWaitsStopped());
    // The waits that come after end at once.
    EXPECT_FALSE(RunUntil([] { return false; }));
}

// The answer the script gives in time passes, whatever the machine's speed.
TEST(KeyScript, ABoxAStepAnswersPasses) {
    QtUiHost host;
    KeyScript script;
    script.Add(
        "the question", [] { return BoxWith("Go on?") != nullptr; }, [] { Key(Qt::Key_Escape); });
    EXPECT_EQ(host.MessageBox(nullptr, "Go on?", "Question", BoxIcon::Question, BoxButtons::OkCancel),
              mrCancel);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.Failed(), "");
    EXPECT_FALSE(TestWaitsStopped());
}
