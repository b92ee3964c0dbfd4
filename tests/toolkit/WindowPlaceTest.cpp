#include <gtest/gtest.h>

#include <optional>

#include "toolkit/WindowPlace.h"

namespace {

using Point = WindowPlace::Point;
using Rect = WindowPlace::Rect;

}  // namespace

// Centred on the owner where the whole window fits the area; moved in where it would stick out;
// at the area's top-left corner where it is larger than the area.
TEST(WindowPlace, CentresOnTheOwnerWithinTheArea) {
    const Rect screen{0, 0, 1000, 800};
    const struct Case {
        const char* name;
        Rect owner;
        int width, height;
        Rect area;
        Point expected;
    } cases[] = {
        {"larger than the owner", {400, 300, 200, 100}, 300, 200, screen, {350, 250}},
        {"smaller than the owner", {0, 0, 1000, 800}, 300, 200, screen, {350, 300}},
        {"an odd difference rounds towards the owner's corner", {0, 0, 101, 101}, 50, 50, screen, {25, 25}},
        {"past the right and bottom edges", {800, 700, 200, 100}, 300, 200, screen, {700, 600}},
        {"past the left and top edges", {-150, -50, 200, 100}, 300, 200, screen, {0, 0}},
        {"an area that does not start at the origin",
         {0, 0, 200, 100},
         300,
         200,
         {1000, 30, 1000, 770},
         {1000, 30}},
        {"taller than the area", {0, 0, 1000, 800}, 300, 900, screen, {350, 0}},
        {"wider and taller than the area", {400, 300, 200, 100}, 1200, 900, screen, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowPlace::Centred(c.owner, c.width, c.height, c.area), c.expected);
    }
}

// Each new window a step down and right of the last; the first, and one that the step would take
// past an edge, at the top-left corner.
TEST(WindowPlace, StaggersANewWindowFromTheLastNewOne) {
    const struct Case {
        const char* name;
        std::optional<Point> last;
        int width, height, areaWidth, areaHeight, step;
        Point expected;
    } cases[] = {
        {"the first window", std::nullopt, 592, 370, 1590, 900, 22, {0, 0}},
        {"after the first", Point{0, 0}, 592, 370, 1590, 900, 22, {22, 22}},
        {"after the fifth", Point{88, 88}, 592, 370, 1590, 900, 22, {110, 110}},
        {"reaching the bottom edge exactly", Point{78, 78}, 100, 100, 200, 200, 22, {100, 100}},
        {"past the bottom edge", Point{88, 88}, 100, 100, 300, 200, 22, {0, 0}},
        {"past the right edge", Point{88, 88}, 100, 100, 200, 300, 22, {0, 0}},
        {"larger than the area", Point{0, 0}, 700, 500, 600, 400, 22, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WindowPlace::Staggered(c.last, c.width, c.height, c.areaWidth, c.areaHeight, c.step),
                  c.expected);
    }
}
