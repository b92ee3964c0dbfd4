#pragma once
// The cascade of the windows of an MDI area: each window one step (a title bar's height) lower
// and further right than the one before, starting at the area's top-left corner, and all of one
// size: the area less the stagger of the whole pile, so that the last window reaches the area's
// bottom-right corner. A pile that would leave the windows less than half the area in width or
// height starts again at the top-left corner after as many steps as keep them at half. Plain
// C++; the caller applies the places (relative to the area) in the windows' stacking order.
#include <vector>

class CascadeLayout {
public:
    struct Place {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        bool operator==(const Place&) const = default;
    };

    // The places of `count` windows in an area of that size, with that step in pixels.
    static std::vector<Place> Places(int width, int height, int count, int step);
};
