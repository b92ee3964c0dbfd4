#include "toolkit/WindowPlace.h"

#include <algorithm>

namespace {

// The start of a span of `length` centred on [start, start + extent), kept in [low, low + room).
int CentredSpan(int start, int extent, int length, int low, int room) {
    const int centred = start + (extent - length) / 2;
    return std::max(low, std::min(centred, low + room - length));
}

}  // namespace

WindowPlace::Point WindowPlace::Centred(const Rect& owner, int width, int height, const Rect& area) {
    return {CentredSpan(owner.left, owner.width, width, area.left, area.width),
            CentredSpan(owner.top, owner.height, height, area.top, area.height)};
}

WindowPlace::Point WindowPlace::Staggered(const std::optional<Point>& last, int width, int height,
                                          int areaWidth, int areaHeight, int step) {
    if (!last) return {};
    const Point next{last->x + step, last->y + step};
    if (next.x + width > areaWidth || next.y + height > areaHeight) return {};
    return next;
}
