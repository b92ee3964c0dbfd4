/*
 * Runs a table of window frames through ScreenFit::Fitted and compares each result with a
 * rectangle worked out by hand. Each row pairs a frame with a list of screen areas, and the order
 * of that list matters, since its first entry is the primary screen and also wins a tie.
 * Rectangles are written left, top, width, height.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "client/ScreenFit.h"

// A rectangle as a failure shows it.
void PrintTo(const MainWindowPlace::Rect& rect, std::ostream* out) {
    *out << rect.Width << "x" << rect.Height << " at " << rect.Left << "," << rect.Top;
}

// The whole frame within the available area of the screen that holds the most of it, or of the
// primary screen (the first) when none holds any: reduced to the area where larger, moved in where
// it sticks out, left as it is where it lies inside.
TEST(ScreenFit, PutsTheWholeFrameWithinTheScreenHoldingMostOfIt) {
    const std::vector<ScreenFit::Rect> laptop = {{0, 0, 1600, 1000}};
    // The area starts at y = 30, so a frame at top 0 has to come down to 30, not stay at 0.
    const std::vector<ScreenFit::Rect> panelled = {{0, 30, 1600, 970}};
    // The second screen is 56 shorter, which leaves a gap below it. The frame at 3000,1030 touches
    // neither screen, so it goes to the primary's corner: 1920 - 200 = 1720 and 1080 - 100 = 980.
    const std::vector<ScreenFit::Rect> desk = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    // The same two screens listed the other way round, which shows that list order and not
    // position makes a screen primary.
    const std::vector<ScreenFit::Rect> deskRightPrimary = {{1920, 0, 1280, 1024}, {0, 0, 1920, 1080}};
    const struct Case {
        const char* name;
        std::vector<ScreenFit::Rect> areas;
        // Left and top may be negative, and top plus height can reach 65534, beyond a signed
        // 16-bit value.
        ScreenFit::Rect frame;
        ScreenFit::Rect expected;
    } cases[] = {
        {"kept from a larger monitor", laptop, {1000, 400, 1800, 1100}, {0, 0, 1600, 1000}},
        {"already inside", laptop, {100, 100, 800, 600}, {100, 100, 800, 600}},
        {"filling the area exactly", laptop, {0, 0, 1600, 1000}, {0, 0, 1600, 1000}},
        {"off to the right", laptop, {1400, 200, 800, 600}, {800, 200, 800, 600}},
        {"past the bottom", laptop, {100, 700, 800, 600}, {100, 400, 800, 600}},
        {"past the left and top edges", laptop, {-50, -30, 800, 600}, {0, 0, 800, 600}},
        {"wider than the screen only", laptop, {300, 100, 2000, 600}, {0, 100, 1600, 600}},
        {"its title bar under a panel", panelled, {10, 0, 800, 600}, {10, 30, 800, 600}},
        {"on the second screen, past its bottom", desk, {2000, 500, 800, 600}, {2000, 424, 800, 600}},
        {"across both, most on the first", desk, {1500, 10, 800, 600}, {1120, 10, 800, 600}},
        {"across both, most on the second", desk, {1800, 10, 800, 600}, {1920, 10, 800, 600}},
        {"as much on both: the first", desk, {1820, 0, 200, 100}, {1720, 0, 200, 100}},
        {"its title bar above the top", desk, {100, -24, 800, 600}, {100, 0, 800, 600}},
        {"mostly left of the first screen", desk, {-737, 0, 800, 600}, {0, 0, 800, 600}},
        {"larger than every screen", desk, {-100, -100, 4000, 3000}, {0, 0, 1920, 1080}},
        {"right of every screen: the primary", desk, {3200, 0, 800, 600}, {1120, 0, 800, 600}},
        {"below every screen: the primary", desk, {100, 1080, 800, 600}, {100, 480, 800, 600}},
        {"in the gap below the smaller screen", desk, {3000, 1030, 200, 100}, {1720, 980, 200, 100}},
        {"off every screen, the primary on the right",
         deskRightPrimary,
         {-5000, 5000, 300, 200},
         {1920, 824, 300, 200}},
        {"far out, at the ends of the range", laptop, {-32767, 32767, 32767, 32767}, {0, 0, 1600, 1000}},
        {"no screens", {}, {-50, 20, 800, 600}, {-50, 20, 800, 600}},
    };
    for (const Case& c : cases) {
        // Names the row in a failure, as all rows share one expectation.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScreenFit::Fitted(c.frame, c.areas), c.expected);
    }
}
