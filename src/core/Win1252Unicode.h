#pragma once
// The Unicode characters of Windows-1252 bytes and back, by table, without locale: the 27 letters
// of 0x80-0x9F to their Unicode characters, the five bytes the code page leaves undefined to the
// control characters of the same number (so that every byte has a character), the rest to
// themselves.
#include <array>

namespace win1252 {

// Unicode of the bytes 0x80-0x9F; 0 for the five bytes the code page leaves undefined.
inline constexpr std::array<char16_t, 32> kHighLetters = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

constexpr char16_t ToUnicode(unsigned char byte) {
    return byte >= 0x80 && byte < 0xA0 && kHighLetters[byte - 0x80] ? kHighLetters[byte - 0x80]
                                                                    : char16_t(byte);
}

// The byte of a character, or -1 when the code page lacks it (the characters U+0080-U+009F that the
// letters of those bytes stand for, and those past U+00FF but the letters' own).
constexpr int FromUnicode(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c < 0x100)) return static_cast<int>(c);
    if (c < 0xA0) return kHighLetters[c - 0x80] ? -1 : static_cast<int>(c);
    for (int i = 0; i < 32; ++i)
        if (kHighLetters[i] && kHighLetters[i] == c) return 0x80 + i;
    return -1;
}

}  // namespace win1252
