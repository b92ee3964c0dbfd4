#pragma once
// Integer division rounded down (towards negative infinity) for a positive divisor, as the
// calendar needs for counts of time before 1970: FloorDiv(-1, 86400) is -1, not 0.
#include <cstdint>

inline constexpr int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - (a % b < 0 ? 1 : 0);
}
