/*
 * Recodes a UTF-8 path for display, one code point to one byte.
 */
#include "core/PathText.h"

#include "core/Utf8.h"
#include "core/Win1252Unicode.h"

std::string PathText(std::string_view path) {
    if (!IsUtf8(path)) return std::string(path);
    std::string text;
    // A code point takes at least one byte in UTF-8, so the result cannot outgrow the path.
    text.reserve(path.size());
    for (const char32_t c : DecodeUtf8(path)) {
        const int byte = win1252::FromUnicode(c);
        text += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return text;
}

std::string PathTextOrNone(std::string_view path) {
    return path.empty() ? std::string("(none)") : PathText(path);
}
