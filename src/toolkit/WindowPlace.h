#pragma once
// Where a window goes, in plain numbers (pixels of the screen or of an MDI area); the caller
// measures the windows and applies the result.
// - Centred: a window of a size centred on its owner's rectangle and kept on an available area
//   (the screen less its panels): a window that would stick out is moved in, and one larger than
//   the area starts at the area's top-left corner, so that its title bar stays in reach.
// - Staggered: a new window of an MDI area, one step (a title bar's height) down and right of the
//   last new one; the first one, and one that the step would take past the area's right or bottom
//   edge, starts again at the area's top-left corner. A window that fits the area lies inside it.
#include <optional>

class WindowPlace {
public:
    struct Point {
        int x = 0;
        int y = 0;
        bool operator==(const Point&) const = default;
    };
    struct Rect {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
    };

    // The top-left corner of a window of that size centred on `owner` within `area`.
    static Point Centred(const Rect& owner, int width, int height, const Rect& area);
    // The top-left corner, relative to the area, of a new window of that size after the last new
    // one (none for the first).
    static Point Staggered(const std::optional<Point>& last, int width, int height, int areaWidth,
                           int areaHeight, int step);
};
