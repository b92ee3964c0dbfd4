#include "client/ScreenFit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// How much of the span [start, start + length) lies in [low, low + room).
int64_t SpanOverlap(int64_t start, int64_t length, int64_t low, int64_t room) {
    return std::max<int64_t>(0, std::min(start + length, low + room) - std::max(start, low));
}

// The start of a span of `length`, no longer than `room`, moved into [low, low + room).
int SpanWithin(int start, int length, int low, int room) {
    return int(std::clamp<int64_t>(start, low, int64_t(low) + room - length));
}

}  // namespace

ScreenFit::Rect ScreenFit::Fitted(const Rect& frame, const std::vector<Rect>& areas) {
    if (areas.empty()) return frame;
    // The area holding the most of the frame; the first of those holding as much, the primary one
    // when none holds any.
    const Rect* best = &areas.front();
    int64_t most = 0;
    for (const Rect& area : areas) {
        const int64_t held = SpanOverlap(frame.Left, frame.Width, area.Left, area.Width) *
                             SpanOverlap(frame.Top, frame.Height, area.Top, area.Height);
        if (held > most) {
            most = held;
            best = &area;
        }
    }
    Rect fitted;
    fitted.Width = std::min(frame.Width, best->Width);
    fitted.Height = std::min(frame.Height, best->Height);
    fitted.Left = SpanWithin(frame.Left, fitted.Width, best->Left, best->Width);
    fitted.Top = SpanWithin(frame.Top, fitted.Height, best->Top, best->Height);
    return fitted;
}
