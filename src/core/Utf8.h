#pragma once
// UTF-8 bytes, checked, decoded and made by hand (no locale): the file system's names are UTF-8,
// and so are the files that other programs read (the log).
#include <string>
#include <string_view>

// Whether the bytes are well-formed UTF-8: no overlong form, surrogate or code point past U+10FFFF.
// A byte order mark is a character like any other.
bool IsUtf8(std::string_view bytes);
// The characters of well-formed UTF-8 bytes (IsUtf8), in order.
std::u32string DecodeUtf8(std::string_view bytes);
// The UTF-8 bytes of a Windows-1252 text (every byte a character, win1252::ToUnicode); a text of
// ASCII alone is its own UTF-8.
std::string Utf8FromWin1252(std::string_view text);
