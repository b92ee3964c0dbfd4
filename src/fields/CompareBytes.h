#pragma once
// The memcmp order of two runs of N bytes, N known when compiled, worked out eight bytes at a time
// as big-endian words, without a library call. A fixed-width field compares through it: the
// library's memcmp reads a whole vector around a short run, and that read costs many times the
// comparison where it straddles two cache lines, as it does for a field in every other record of a
// store's pool; here only the run's own bytes are read, wherever the record lies.
#include <cstddef>
#include <cstdint>
#include <cstring>

// Below 0, 0 or above 0 as the bytes of a, read as unsigned, come before, equal or after b's.
template <std::size_t N>
int CompareBytes(const char* a, const char* b) {
    std::size_t at = 0;
    for (; at + 8 <= N; at += 8) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a + at, 8);
        std::memcpy(&y, b + at, 8);
        if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
    }
    for (; at < N; ++at) {
        const auto x = static_cast<unsigned char>(a[at]);
        const auto y = static_cast<unsigned char>(b[at]);
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}
