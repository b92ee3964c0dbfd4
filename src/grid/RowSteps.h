#pragma once
// Work over many grid rows done a part at a time, so that between two parts (never inside the
// view's walk of a part) the caller can show its progress, keep the windows painted and stop:
// rows first to last in parts of kRows rows, goOn asked after every part but the last with the
// number of rows done. Without goOn the rows are one part. Plain C++.
#include <algorithm>
#include <functional>

struct RowSteps {
    static constexpr int kRows = 1024;
    using GoOn = std::function<bool(int done)>;

    // part(a, b) for the parts a..b of first..last in order; false when goOn stopped the work
    // (true without goOn, and for no rows).
    template <class Part>
    static bool Run(int first, int last, Part&& part, const GoOn& goOn) {
        if (!goOn) {
            if (first <= last) part(first, last);
            return true;
        }
        for (int a = first; a <= last; a += kRows) {
            const int b = std::min(last - a, kRows - 1) + a;
            part(a, b);
            if (b < last && !goOn(b - first + 1)) return false;
        }
        return true;
    }
};
