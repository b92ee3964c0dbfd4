// The UTF-8 of Windows-1252 texts, as the log file is written: against the bytes of the characters.
#include <gtest/gtest.h>

#include <string>

#include "core/Utf8.h"
#include "core/Win1252Unicode.h"

namespace {

TEST(Utf8FromWin1252, WritesEachCharacterAsItsUtf8Bytes) {
    const struct {
        const char* name;
        std::string text;
        std::string utf8;
    } cases[] = {
        {"ASCII", "Login of user part", "Login of user part"},
        {"u umlaut, e acute, euro", "M\xFCller caf\xE9 5\x80", "M\xC3\xBCller caf\xC3\xA9 5\xE2\x82\xAC"},
        {"a letter of 0x80-0x9F", "\x93quoted\x94 \x8A", "\xE2\x80\x9Cquoted\xE2\x80\x9D \xC5\xA0"},
        {"a byte the code page leaves undefined", "\x81", "\xC2\x81"},
        {"no-break space and y diaeresis", "\xA0\xFF", "\xC2\xA0\xC3\xBF"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8FromWin1252(c.text), c.utf8);
    }
}

// Every byte is a character: the UTF-8 of all 256 is well-formed and decodes to them.
TEST(Utf8FromWin1252, EveryByteGivesWellFormedUtf8) {
    std::string all;
    for (int byte = 0; byte < 256; ++byte) all += static_cast<char>(byte);
    const std::string utf8 = Utf8FromWin1252(all);
    ASSERT_TRUE(IsUtf8(utf8));
    const std::u32string characters = DecodeUtf8(utf8);
    ASSERT_EQ(characters.size(), 256u);
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(characters[std::size_t(byte)], win1252::ToUnicode(static_cast<unsigned char>(byte)))
            << byte;
}

}  // namespace
