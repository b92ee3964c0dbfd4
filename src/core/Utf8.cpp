/*
 * Checks and decodes UTF-8 and encodes Windows-1252 text as UTF-8. LeadOf serves both readers:
 * IsUtf8 uses its length and its second-byte range, while DecodeUtf8 uses the length alone and
 * reports no errors. A caller that must tell malformed input apart has to ask IsUtf8 first.
 */
#include "core/Utf8.h"

#include <algorithm>

#include "core/Win1252Unicode.h"

namespace {

// The length of the sequence that begins with lead, and the range of its second byte; 0 for a
// byte that begins none.
struct Lead {
    std::size_t length;
    unsigned char low, high;
};

// The narrowed ranges shut out what the lead alone cannot: 0xA0 after E0 and 0x90 after F0 bar
// overlong forms, 0x9F after ED bars surrogates, and 0x8F after F4 bars values above 0x10FFFF. C0
// and C1 could begin only overlong forms.
Lead LeadOf(unsigned char lead) {
    if (lead < 0x80) return {1, 0, 0};
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead >= 0xE0 && lead <= 0xEF)
        return {3, static_cast<unsigned char>(lead == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(lead == 0xED ? 0x9F : 0xBF)};
    if (lead >= 0xF0 && lead <= 0xF4)
        return {4, static_cast<unsigned char>(lead == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(lead == 0xF4 ? 0x8F : 0xBF)};
    return {0, 0, 0};
}

}  // namespace

bool IsUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const Lead lead = LeadOf(static_cast<unsigned char>(bytes[i]));
        // Checked before any later byte is read, so a sequence cut off by the end is refused.
        if (lead.length == 0 || bytes.size() - i < lead.length) return false;
        if (lead.length > 1) {
            const auto second = static_cast<unsigned char>(bytes[i + 1]);
            if (second < lead.low || second > lead.high) return false;
            for (std::size_t k = 2; k < lead.length; ++k)
                if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        }
        i += lead.length;
    }
    return true;
}

std::u32string DecodeUtf8(std::string_view bytes) {
    // Indexed by sequence length: the bits of the lead byte that belong to the character.
    static constexpr unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    std::u32string characters;
    characters.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // Bytes that are not well-formed still end the loop: each counts at least itself.
        const std::size_t length = std::clamp<std::size_t>(LeadOf(lead).length, 1, bytes.size() - i);
        // For E2 82 AC, c goes from 0x02 to 0x82 to 0x20AC.
        char32_t c = lead & kLeadBits[length];
        for (std::size_t k = 1; k < length; ++k)
            c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        characters.push_back(c);
        i += length;
    }
    return characters;
}

std::string Utf8FromWin1252(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const char c : text) {
        // A char16_t needs three bytes at most, so there is no four-byte branch; 0x20AC becomes E2
        // 82 AC.
        const char16_t u = win1252::ToUnicode(static_cast<unsigned char>(c));
        if (u < 0x80) {
            bytes += static_cast<char>(u);
        } else if (u < 0x800) {
            bytes += static_cast<char>(0xC0 | (u >> 6));
            bytes += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            bytes += static_cast<char>(0xE0 | (u >> 12));
            bytes += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return bytes;
}
