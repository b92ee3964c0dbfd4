#include "toolkit/CascadeLayout.h"

#include <algorithm>

std::vector<CascadeLayout::Place> CascadeLayout::Places(int width, int height, int count, int step) {
    std::vector<Place> places;
    if (count <= 0) return places;
    width = std::max(width, 0);
    height = std::max(height, 0);
    step = std::max(step, 0);
    // Windows in one run of the stagger: as many as keep each at least half the area.
    int run = count;
    if (step > 0) run = std::min(count, std::min(width, height) / 2 / step + 1);
    run = std::max(run, 1);
    const int stagger = (run - 1) * step;
    places.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const int offset = (i % run) * step;
        places.push_back({offset, offset, width - stagger, height - stagger});
    }
    return places;
}
