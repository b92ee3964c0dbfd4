// The times the windows were painted, and the longest stretch without a paint.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <chrono>
#include <vector>

#include "support/TestWaits.h"
#include "toolkit/PaintTimes.h"

namespace {

using std::chrono::milliseconds;

// From the start to the first paint, between two, from the last to the end; paints outside the
// span do not count, and none within it leaves the whole span.
TEST(PaintTimes, TheLongestStretchRunsBetweenThePaintsWithinTheSpan) {
    const PaintTimes::Clock::time_point t0{};
    const auto at = [&](int ms) { return t0 + milliseconds(ms); };
    const struct {
        const char* name;
        std::vector<PaintTimes::Clock::time_point> paints;
        int from, to, longest;
    } cases[] = {
        {"none", {}, 100, 400, 300},
        {"to the first", {at(350), at(380)}, 100, 400, 250},
        {"between two", {at(120), at(300), at(320)}, 100, 400, 180},
        {"from the last", {at(110), at(150)}, 100, 400, 250},
        {"outside the span", {at(50), at(250), at(500)}, 100, 400, 150},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PaintTimes::LongestStretch(c.paints, at(c.from), at(c.to)), milliseconds(c.longest));
    }
}

// A window's paint is noted with its time.
TEST(PaintTimes, AWindowsPaintIsNoted) {
    QWidget window;
    window.resize(50, 50);
    window.show();
    PaintTimes paints;
    const PaintTimes::Clock::time_point asked = PaintTimes::Clock::now();
    window.update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.Times().empty(); }, int(TestWaitsLeft().count())));
    EXPECT_GE(paints.Times().front(), asked);
    paints.Clear();
    EXPECT_TRUE(paints.Times().empty());
}

}  // namespace
