#include <gtest/gtest.h>

#include <vector>

#include "toolkit/CascadeLayout.h"

namespace {

using Places = std::vector<CascadeLayout::Place>;

struct Case {
    const char* name;
    int width, height, count, step;
    Places expected;
};

}  // namespace

// Each window a step further from the top-left corner, all as large as the area less the whole
// pile's stagger; a pile that would leave less than half the area starts again at the corner.
TEST(CascadeLayout, StaggersTheWindowsOverMostOfTheArea) {
    const Case cases[] = {
        {"no window", 800, 600, 0, 20, {}},
        {"one window fills the area", 800, 600, 1, 20, {{0, 0, 800, 600}}},
        {"three windows", 800, 600, 3, 20, {{0, 0, 760, 560}, {20, 20, 760, 560}, {40, 40, 760, 560}}},
        // Two steps (40 of 100) leave more than half the height; a third would not.
        {"a low area starts again",
         200,
         100,
         5,
         20,
         {{0, 0, 160, 60}, {20, 20, 160, 60}, {40, 40, 160, 60}, {0, 0, 160, 60}, {20, 20, 160, 60}}},
        {"half the area exactly", 100, 100, 3, 25, {{0, 0, 50, 50}, {25, 25, 50, 50}, {50, 50, 50, 50}}},
        {"no step", 300, 200, 2, 0, {{0, 0, 300, 200}, {0, 0, 300, 200}}},
        {"a step larger than the area", 30, 30, 2, 40, {{0, 0, 30, 30}, {0, 0, 30, 30}}},
        {"no area", 0, 0, 2, 20, {{0, 0, 0, 0}, {0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Places places = CascadeLayout::Places(c.width, c.height, c.count, c.step);
        ASSERT_EQ(places.size(), c.expected.size());
        for (size_t i = 0; i < places.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(places[i].left, c.expected[i].left);
            EXPECT_EQ(places[i].top, c.expected[i].top);
            EXPECT_EQ(places[i].width, c.expected[i].width);
            EXPECT_EQ(places[i].height, c.expected[i].height);
        }
    }
}
