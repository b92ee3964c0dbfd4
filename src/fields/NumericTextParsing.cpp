/*
 * Turns digit texts into integers in two ways. The fixed-length readers take a known character
 * count and add up entries of constant tables built at compile time, one lookup per character,
 * four characters to a group, and let bad characters count as zero. The run readers find the end
 * of the number themselves, raise an error when there is no digit, and keep both a wrapped and an
 * exact value. The bounded parses store the wrapped value and test the exact one, so a number that
 * wrapped into range is still refused.
 */
#include "fields/NumericTextParsing.h"

#include <array>
#include <cstdio>

#include "core/MException.h"

namespace {

constexpr int CharacterValue(int c, int radix) {
    if (c >= '0' && c <= '9') return c - '0';
    if (radix == 62 && c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (radix == 62 && c >= 'a' && c <= 'z') return c - 'a' + 36;
    return -1;
}

// table[k][c]: the value of character c in place k of a group of four (k = 0 units .. 3).
template <class V>
using PositionTables = std::array<std::array<V, 256>, 4>;

// Built during compilation. The weight is 1, R, R^2 and R^3 for places 0 to 3, so in radix 10 the
// entry for '7' in place 2 is 700.
template <class V, int R>
constexpr PositionTables<V> MakePositionTables() {
    PositionTables<V> t{};
    V weight = 1;
    for (int k = 0; k < 4; ++k) {
        for (int c = 0; c < 256; ++c) {
            const int v = CharacterValue(c, R);
            // The -1 of a foreign character must become 0 here, since cast to an unsigned type it
            // would add a huge number to the sum.
            t[k][c] = v < 0 ? 0 : static_cast<V>(v) * weight;
        }
        weight *= R;
    }
    return t;
}

constexpr PositionTables<uint32_t> kDecimal32 = MakePositionTables<uint32_t, 10>();
constexpr PositionTables<uint64_t> kDecimal64 = MakePositionTables<uint64_t, 10>();
constexpr PositionTables<uint32_t> kBase62 = MakePositionTables<uint32_t, 62>();

constexpr std::array<bool, 256> MakeDigitTable() {
    std::array<bool, 256> t{};
    for (int c = 0; c < 256; ++c) t[c] = IsDigitCharacter(static_cast<char>(c));
    return t;
}

constexpr std::array<bool, 256> kDigits = MakeDigitTable();

// The cast keeps the index within 0..255; where char is signed, a byte above 127 would otherwise
// index before the table.
inline unsigned char Byte(const char* p, int i) {
    return static_cast<unsigned char>(p[i]);
}

// Value of n = 1..4 characters: the first from the table of place n-1, the last from the units.
template <class V>
inline V ParseGroup(const PositionTables<V>& t, const char* p, int n) {
    // For "47" with n = 2 this adds 40 from place 1 and 7 from place 0. The default case reads
    // four characters, so n must already be within 1..4.
    switch (n) {
        case 1:
            return t[0][Byte(p, 0)];
        case 2:
            return t[1][Byte(p, 0)] + t[0][Byte(p, 1)];
        case 3:
            return t[2][Byte(p, 0)] + t[1][Byte(p, 1)] + t[0][Byte(p, 2)];
        default:
            return t[3][Byte(p, 0)] + t[2][Byte(p, 1)] + t[1][Byte(p, 2)] + t[0][Byte(p, 3)];
    }
}

// Whole groups of four first, then the last 1..4 characters; unsigned arithmetic wraps.
template <class V, V R>
V ParseRadix(const PositionTables<V>& t, const char* p, int n) {
    if (n < 1 || n > 20) return 0;
    if (n <= 4) return ParseGroup(t, p, n);
    constexpr V kPowers[5] = {1, R, R * R, R * R * R, R * R * R * R};
    // Taking n - 1 leaves 1 to 4 characters for the last group, never none. With n = 10, q is 2
    // and r is 2: two groups of four, then the value times R^2 plus the last two characters. With
    // n = 8, q is 1 and r is 4.
    const int q = (n - 1) / 4;
    const int r = n - 4 * q;
    V value = ParseGroup(t, p, 4);
    for (int g = 1; g < q; ++g) value = value * kPowers[4] + ParseGroup(t, p + 4 * g, 4);
    return value * kPowers[r] + ParseGroup(t, p + 4 * q, r);
}

// A digit run read twice over: modulo 2^64 (the routines' result) and exactly, the exact value
// held at 10^20 once it passes every 64-bit number.
struct DigitRun {
    int digits = 0;
    uint64_t value = 0;
    unsigned __int128 exact = 0;
};

DigitRun ReadDigitRun(const char* text, int count) {
    constexpr unsigned __int128 kLimit = static_cast<unsigned __int128>(10000000000ULL) * 10000000000ULL;
    DigitRun run;
    while (run.digits < count && kDigits[Byte(text, run.digits)]) {
        const unsigned digit = static_cast<unsigned>(text[run.digits] - '0');
        run.value = run.value * 10 + digit;
        // Stopping at 10^20 keeps exact below 10^21, far inside 128 bits however long the run is,
        // and still above every 64-bit number. Leading zeros leave it at 0, so they do not use up
        // this room.
        if (run.exact < kLimit) run.exact = run.exact * 10 + digit;
        ++run.digits;
    }
    if (run.digits == 0) ThrowMException(1, "Invalid integer value, no digits found");
    return run;
}

struct SignedRun {
    DigitRun run;
    bool negative = false;
    int signLength = 0;
};

SignedRun ReadSignedRun(const char* text, int count) {
    // Must come before the sign test, which reads text[0].
    if (count <= 0) ThrowMException(1, "Invalid integer value, no digits found");
    SignedRun result;
    if (text[0] == '+' || text[0] == '-') {
        result.negative = text[0] == '-';
        result.signLength = 1;
    }
    result.run = ReadDigitRun(text + result.signLength, count - result.signLength);
    return result;
}

// The run's value modulo the width of S, negated for a '-'.
template <class S, class U>
S SignedValue(const SignedRun& read) {
    // Narrowing to 32 bits keeps the value modulo 2^32. Negating in the unsigned type avoids
    // signed overflow: "-2147483648" has magnitude 2147483648, whose negation is the bit pattern
    // of the smallest int32_t.
    const U magnitude = static_cast<U>(read.run.value);
    return static_cast<S>(read.negative ? U{0} - magnitude : magnitude);
}

// Bounds test on the exact number read; a number beyond every 64-bit value is shown as read.
void CheckExactBounds(const char* text, const SignedRun& read, __int128 allowed, __int128 min, __int128 max) {
    // Works on the exact number, not the stored one: "4294967297" read as int32_t stores 1, yet
    // 4294967297 is what is compared and reported. The 128-bit parameters hold the bounds of all
    // three integer types without loss.
    const __int128 magnitude = static_cast<__int128>(read.run.exact);
    const __int128 exact = read.negative ? -magnitude : magnitude;
    if (exact == allowed || (exact >= min && exact <= max)) return;
    if (exact >= INT64_MIN && exact <= INT64_MAX) {
        RaiseIntegerOutOfBounds(static_cast<long>(min), static_cast<long>(exact), static_cast<long>(max));
    }
    // Reached when the number does not fit a long, so its digits are printed from the text itself;
    // the precision ends them at the run, as other characters may follow. A leading '+' is not
    // shown.
    ThrowMException(2, "Out of bounds integer value(%ld <= %s%.*s <= %ld)", static_cast<long>(min),
                    read.negative ? "-" : "", read.run.digits, text + read.signLength,
                    static_cast<long>(max));
}

static_assert(sizeof(long) == 8, "bounds messages print 64-bit values with %ld");

}  // namespace

void RaiseIntegerOutOfBounds(long min, long value, long max) {
    ThrowMException(2, "Out of bounds integer value(%ld <= %ld <= %ld)", min, value, max);
}

uint32_t DigitValue(char c) {
    return kDecimal32[0][static_cast<unsigned char>(c)];
}

uint32_t ParseTwoDigits(const char* p) {
    return ParseGroup(kDecimal32, p, 2);
}

uint32_t ParseThreeDigits(const char* p) {
    return ParseGroup(kDecimal32, p, 3);
}

uint32_t ParseFourDigits(const char* p) {
    return ParseGroup(kDecimal32, p, 4);
}

uint32_t ParseEightDigits(const char* p) {
    // The largest result, 99999999, fits 32 bits, so this sum cannot wrap for digit characters.
    return ParseFourDigits(p) * 10000 + ParseFourDigits(p + 4);
}

uint32_t ParseDecimalDigits(const char* p, int n) {
    return ParseRadix<uint32_t, 10>(kDecimal32, p, n);
}

uint64_t ParseDecimalDigits64(const char* p, int n) {
    return ParseRadix<uint64_t, 10>(kDecimal64, p, n);
}

uint32_t ParseDigitText(const char* p, int n) {
    return ParseDecimalDigits(p, n);
}

uint32_t ParseBase62Digits(const char* p, int n) {
    // Five characters are always exact, as 62^5 is 916132832; six or more can pass 2^32 and wrap.
    return ParseRadix<uint32_t, 62>(kBase62, p, n);
}

int32_t ParseSignedDigits(const char* p, int n) {
    if (n <= 0) return 0;
    if (IsDigitCharacter(p[0])) return static_cast<int32_t>(ParseDecimalDigits(p, n));
    // The sign is left out of the count, so 20 digits may follow it; a sign alone passes a length
    // of 0 and gives 0.
    if (p[0] == '+') return static_cast<int32_t>(ParseDecimalDigits(p + 1, n - 1));
    if (p[0] == '-') return static_cast<int32_t>(0u - ParseDecimalDigits(p + 1, n - 1));
    return 0;
}

int64_t ParseSignedDigits64(const char* p, int n) {
    if (n <= 0) return 0;
    if (IsDigitCharacter(p[0])) return static_cast<int64_t>(ParseDecimalDigits64(p, n));
    if (p[0] == '+') return static_cast<int64_t>(ParseDecimalDigits64(p + 1, n - 1));
    // The subtraction is done in 64 bits, because 0u is widened to the type of the other operand.
    if (p[0] == '-') return static_cast<int64_t>(0u - ParseDecimalDigits64(p + 1, n - 1));
    return 0;
}

uint32_t ParseIntegerText(const char* p, int n) {
    if (n <= 0) return 0;
    const bool negative = p[0] == '-';
    if (!negative && p[0] != '+' && !IsDigitCharacter(p[0])) return 0;
    // The sign stays in the text as a zero in the leading place: "-12" is read as 0, 1, 2, giving
    // 12, which is then negated.
    const uint32_t value = ParseDecimalDigits(p, n);
    return negative ? 0u - value : value;
}

int ParseDigitRun(const char* text, int count, uint32_t& value) {
    const DigitRun run = ReadDigitRun(text, count);
    // Assigned only after a run was found, so an error for missing digits leaves the caller's
    // value as it was.
    value = static_cast<uint32_t>(run.value);
    return run.digits;
}

int ParseDigitRun(const char* text, int count, uint64_t& value) {
    const DigitRun run = ReadDigitRun(text, count);
    value = run.value;
    return run.digits;
}

int ParseSignedRun(const char* text, int count, int32_t& value) {
    const SignedRun read = ReadSignedRun(text, count);
    value = SignedValue<int32_t, uint32_t>(read);
    return read.run.digits;
}

int ParseSignedRun(const char* text, int count, int64_t& value) {
    const SignedRun read = ReadSignedRun(text, count);
    value = SignedValue<int64_t, uint64_t>(read);
    return read.run.digits;
}

int ParseBoundedInteger(const char* text, int count, int32_t allowed, int32_t& value, int32_t min,
                        int32_t max) {
    const SignedRun read = ReadSignedRun(text, count);
    // Stored before the check, so the caller has the wrapped value even when the bounds test
    // raises.
    value = SignedValue<int32_t, uint32_t>(read);
    CheckExactBounds(text, read, allowed, min, max);
    return read.run.digits;
}

int ParseBoundedInteger(const char* text, int count, uint32_t allowed, uint32_t& value, uint32_t min,
                        uint32_t max) {
    // The sign fields keep their defaults, so a text starting with '+' or '-' fails in the digit
    // run as having no digits.
    SignedRun read;
    read.run = ReadDigitRun(text, count);
    value = static_cast<uint32_t>(read.run.value);
    CheckExactBounds(text, read, allowed, min, max);
    return read.run.digits;
}

int ParseBoundedInteger(const char* text, int count, int64_t allowed, int64_t& value, int64_t min,
                        int64_t max) {
    const SignedRun read = ReadSignedRun(text, count);
    value = SignedValue<int64_t, uint64_t>(read);
    CheckExactBounds(text, read, allowed, min, max);
    return read.run.digits;
}
