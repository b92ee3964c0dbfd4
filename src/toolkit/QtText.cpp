#include "toolkit/QtText.h"

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <array>

#include "core/Utf8.h"
#include "core/Win1252Unicode.h"

namespace {

constexpr const auto& kHigh = win1252::kHighLetters;

struct Tables {
    std::array<char16_t, 256> toUnicode{};
    std::array<unsigned char, 256> fromLatin1{};  // characters below 0x100; 0 = not held
    std::array<unsigned char, 256> fromHigh{};    // by Hash: the byte of a character above 0xFF
    Tables() {
        for (int b = 0; b < 256; ++b) toUnicode[b] = win1252::ToUnicode(static_cast<unsigned char>(b));
        for (int c = 0; c < 256; ++c)
            fromLatin1[c] = static_cast<unsigned char>(std::max(win1252::FromUnicode(c), 0));
        for (int i = 0; i < 32; ++i)
            if (kHigh[i]) fromHigh[Hash(kHigh[i])] = static_cast<unsigned char>(0x80 + i);
    }
    // Distinct for the 27 characters above 0xFF that the code page holds.
    static unsigned Hash(char16_t c) { return (c ^ (c >> 8)) & 0xFF; }
};

const Tables& T() {
    static const Tables tables;
    return tables;
}

// Byte for a character at or above 0x100, 0 when the code page lacks it.
unsigned char HighByte(char16_t c) {
    unsigned char b = T().fromHigh[Tables::Hash(c)];
    return b && kHigh[b - 0x80] == c ? b : 0;
}

}  // namespace

// Both conversions first do the plain widening or narrowing in loops the compiler vectorises and
// fix up the few characters that differ afterwards.
QString ToQt(std::string_view text) {
    QString out;
    ToQtInto(text, out);
    return out;
}

void ToQtInto(std::string_view text, QString& out) {
    const size_t n = text.size();
    const unsigned char* src = reinterpret_cast<const unsigned char*>(text.data());
    const auto size = static_cast<qsizetype>(n);
    if (out.isDetached() && out.capacity() >= size && out.capacity() / 2 <= size) {
        out.resize(size);
    } else {
        out = QString(size, Qt::Uninitialized);
    }
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    unsigned char high = 0;
    for (size_t i = 0; i < n; ++i) {
        dst[i] = src[i];
        high |= static_cast<unsigned char>(src[i] - 0x80u < 0x20u);
    }
    if (high) {
        const auto& table = T().toUnicode;
        for (size_t i = 0; i < n; ++i) dst[i] = table[src[i]];
    }
}

std::size_t Utf8Size(std::string_view text) {
    const unsigned char* src = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    // ASCII is its own UTF-8, as a first pass finds (faster than counting); a byte at or above 0x80
    // takes two UTF-8 bytes, or three for a letter above U+07FF.
    unsigned char high = 0;
    for (size_t i = 0; i < n; ++i) high |= src[i];
    if (high < 0x80) return n;
    size_t size = n;
    for (size_t i = 0; i < n; ++i) size += src[i] >> 7;
    if (size > n) {
        const auto& table = T().toUnicode;
        for (size_t i = 0; i < n; ++i) size += table[src[i]] > 0x7FF;
    }
    return size;
}

char* Utf8Write(std::string_view text, char* out) {
    const unsigned char* src = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    // ASCII is its own UTF-8: copied as its high bits are looked for, in one pass; a text with a
    // letter above is written again, letter by letter (the room for its bytes is the caller's).
    unsigned char* dst = reinterpret_cast<unsigned char*>(out);
    unsigned char high = 0;
    for (size_t i = 0; i < n; ++i) {
        dst[i] = src[i];
        high |= src[i];
    }
    if (high < 0x80) return out + n;
    const auto& table = T().toUnicode;
    for (size_t i = 0; i < n; ++i) {
        const char16_t c = table[src[i]];
        if (c < 0x80) {
            *dst++ = static_cast<unsigned char>(c);
        } else if (c < 0x800) {
            *dst++ = static_cast<unsigned char>(0xC0 | (c >> 6));
            *dst++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        } else {
            *dst++ = static_cast<unsigned char>(0xE0 | (c >> 12));
            *dst++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            *dst++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
        }
    }
    return reinterpret_cast<char*>(dst);
}

void ResizeReused(QByteArray& out, std::size_t size) {
    const auto bytes = static_cast<qsizetype>(size);
    if (out.isDetached() && out.capacity() >= bytes && out.capacity() / 2 <= bytes) {
        out.resize(bytes);
    } else {
        out = QByteArray(bytes, Qt::Uninitialized);
    }
}

void Utf8Into(std::string_view text, QByteArray& out) {
    ResizeReused(out, Utf8Size(text));
    Utf8Write(text, out.data());
}

std::string FromQt(const QString& text) {
    const size_t n = static_cast<size_t>(text.size());
    const char16_t* src = reinterpret_cast<const char16_t*>(text.constData());
    std::string out(n, '\0');
    char* dst = out.data();
    char16_t all = 0;
    for (size_t i = 0; i < n; ++i) {
        dst[i] = static_cast<char>(src[i]);
        all |= src[i];
    }
    if (all < 0x80) return out;
    const auto& table = T().fromLatin1;
    for (size_t i = 0; i < n; ++i) {
        char16_t c = src[i];
        if (c < 0x80) continue;
        unsigned char b = c < 0x100 ? table[c] : HighByte(c);  // the undefined bytes' stand-ins map
        dst[i] = b ? static_cast<char>(b) : '?';               // to themselves, U+0080 and such to '?'
    }
    return out;
}

bool IsWin1252Char(char16_t c) {
    if (c < 0x100) return c < 0x80 || c >= 0xA0;
    return HighByte(c) != 0;
}

QString PathToQt(std::string_view path) {
    if (!IsUtf8(path)) return ToQt(path);
    // Decoded with a mark at its start kept: it is one of the name's characters.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(QByteArrayView(path.data(), static_cast<qsizetype>(path.size())));
}

std::string PathFromQt(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

bool PathComesBack(std::string_view path) {
    return PathFromQt(PathToQt(path)) == path;
}
