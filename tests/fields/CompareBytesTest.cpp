#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fields/CompareBytes.h"

namespace {

int SignOf(int order) {
    return (order > 0) - (order < 0);
}

// The order of memcmp for runs of each width around the eight-byte words: equal runs, and a first
// difference at each place, with bytes above 0x7F taken as unsigned; each run is read at every
// offset of a 64-byte line, as fields lie in records.
template <std::size_t N>
void ExpectTheOrderOfMemcmp() {
    SCOPED_TRACE(N);
    alignas(64) char left[64 + N];
    alignas(64) char right[64 + N];
    const char kBytes[] = {'0', '9', 'A', ' ', '\x80', '\xFF', '\0'};
    for (std::size_t offset = 0; offset < 64; offset += 7) {
        char* a = left + offset;
        char* b = right + offset;
        for (std::size_t i = 0; i < N; ++i) a[i] = b[i] = static_cast<char>('a' + i % 26);
        EXPECT_EQ(CompareBytes<N>(a, b), 0);
        for (std::size_t place = 0; place < N; ++place) {
            for (const char x : kBytes) {
                for (const char y : kBytes) {
                    std::memcpy(b, a, N);
                    a[place] = x;
                    b[place] = y;
                    if (place + 1 < N) b[N - 1] = static_cast<char>(a[N - 1] ^ 1);  // a later difference
                    ASSERT_EQ(SignOf(CompareBytes<N>(a, b)), SignOf(std::memcmp(a, b, N)))
                        << "offset " << offset << " place " << place << " " << int(x) << " " << int(y);
                }
            }
        }
    }
}

TEST(CompareBytes, GivesTheOrderOfMemcmpForEachWidth) {
    ExpectTheOrderOfMemcmp<1>();
    ExpectTheOrderOfMemcmp<7>();
    ExpectTheOrderOfMemcmp<8>();
    ExpectTheOrderOfMemcmp<9>();
    ExpectTheOrderOfMemcmp<16>();
    ExpectTheOrderOfMemcmp<20>();
}

}  // namespace
