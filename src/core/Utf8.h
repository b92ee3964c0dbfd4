#pragma once
// UTF-8 bytes, checked and decoded by hand (no locale): the file system's names are UTF-8.
#include <string>
#include <string_view>

// Whether the bytes are well-formed UTF-8: no overlong form, surrogate or code point past U+10FFFF.
// A byte order mark is a character like any other.
bool IsUtf8(std::string_view bytes);
// The characters of well-formed UTF-8 bytes (IsUtf8), in order.
std::u32string DecodeUtf8(std::string_view bytes);
