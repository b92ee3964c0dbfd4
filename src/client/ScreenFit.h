#pragma once
// Where a window's frame goes so that all of it can be reached: inside the available area (the
// screen less its panels) of the screen that holds the most of it, or of the primary screen when
// none holds any of it. A frame larger than that area is reduced to it, one that sticks out is
// moved in, and one already inside stays as it is. Plain numbers, Qt-free: the caller measures the
// frame (title bar and borders included) and the screens, and applies the result.
#include <vector>

#include "client/MainWindowPlace.h"

class ScreenFit {
public:
    using Rect = MainWindowPlace::Rect;

    // The frame fitted into one of `areas`, the screens' available areas with the primary one
    // first; the frame as it is when there is no area.
    static Rect Fitted(const Rect& frame, const std::vector<Rect>& areas);
};
