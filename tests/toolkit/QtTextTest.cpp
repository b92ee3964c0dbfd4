#include <gtest/gtest.h>

#include <QByteArray>
#include <QLineEdit>
#include <QTest>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/PathText.h"
#include "guisupport/Keyboard.h"
#include "toolkit/Edit.h"
#include "toolkit/QtText.h"

namespace {

TEST(QtText, EveryByteRoundTripsAndTheHighLettersMapToUnicode) {
    std::string all;
    for (int b = 1; b < 256; ++b) all += char(b);
    EXPECT_EQ(FromQt(ToQt(all)), all);
    EXPECT_EQ(FromQt(ToQt(std::string("a\0b", 3))), std::string("a\0b", 3));

    struct Case {
        unsigned char byte;
        char16_t unicode;
    } cases[] = {{0x41, u'A'},   {0x80, 0x20AC}, {0x8A, 0x0160}, {0x92, 0x2019}, {0x9F, 0x0178},
                 {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF}, {0x81, 0x0081}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.byte));
        QString q = ToQt(std::string(1, char(c.byte)));
        ASSERT_EQ(q.size(), 1);
        EXPECT_EQ(q.at(0).unicode(), c.unicode);
    }
}

// Converting into a string in hand writes its memory again only when no other string shares it
// and it is neither too small nor more than twice the text; a shared one is left as it was.
TEST(QtText, AConversionIntoAStringWritesItsMemoryOnlyWhenItsOwnAndOfTheRightSize) {
    const std::string large(100000, 'x');
    const std::string high = std::string(60000, 'y') + "\x80";
    QString out = ToQt(large);
    const QChar* memory = out.constData();
    ToQtInto(high, out);
    EXPECT_EQ(out.constData(), memory);
    EXPECT_EQ(FromQt(out), high);

    const QString shared = out;
    ToQtInto(large, out);
    EXPECT_NE(out.constData(), memory);
    EXPECT_EQ(FromQt(shared), high);  // the other holder's text is untouched
    EXPECT_EQ(FromQt(out), large);

    memory = out.constData();
    ToQtInto("small", out);  // far less than half: not kept at the large size
    EXPECT_NE(out.constData(), memory);
    EXPECT_EQ(out, QStringLiteral("small"));
    ToQtInto(large, out);  // too small to hold it
    EXPECT_EQ(FromQt(out), large);
    QString empty;
    ToQtInto("", empty);
    EXPECT_TRUE(empty.isEmpty());
}

// The UTF-8 bytes of a text are its own for ASCII, two bytes for a letter up to U+07FF and three
// above (the euro sign, the quotes), the undefined bytes' stand-ins two; written in parts they are
// the same bytes, and into memory in hand on ToQtInto's terms.
TEST(QtText, TheUtf8BytesOfATextWholeOrInParts) {
    const struct {
        std::string text;
        std::string utf8;
    } cases[] = {{"", ""},
                 {"plain\ttext\n", "plain\ttext\n"},
                 {"caf\xE9", "caf\xC3\xA9"},
                 {"\x80", "\xE2\x82\xAC"},
                 {"\x93q\x94", "\xE2\x80\x9Cq\xE2\x80\x9D"},
                 {"\x81\xA0\xFF", "\xC2\x81\xC2\xA0\xC3\xBF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QByteArray whole;
        Utf8Into(c.text, whole);
        EXPECT_EQ(whole.toStdString(), c.utf8);
        EXPECT_EQ(Utf8Size(c.text), c.utf8.size());
        std::string parts(c.utf8.size(), '\0');
        const std::size_t half = c.text.size() / 2;
        char* next = Utf8Write(std::string_view(c.text).substr(0, half), parts.data());
        EXPECT_EQ(Utf8Write(std::string_view(c.text).substr(half), next), parts.data() + parts.size());
        EXPECT_EQ(parts, c.utf8);
    }

    QByteArray out;
    Utf8Into(std::string(100000, 'x'), out);
    const char* memory = out.constData();
    Utf8Into(std::string(60000, 'y') + "\xE9", out);
    EXPECT_EQ(out.constData(), memory);
    EXPECT_EQ(out.toStdString(), std::string(60000, 'y') + "\xC3\xA9");
    const QByteArray shared = out;
    Utf8Into(std::string(100000, 'x'), out);
    EXPECT_NE(out.constData(), memory);
    EXPECT_EQ(shared.size(), 60002);  // the other holder's bytes are untouched
    EXPECT_EQ(shared.back(), '\xA9');
}

TEST(QtText, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(FromQt(QString::fromUtf8("x\u20ACy\u0100z\u4E2D\u0080")), "x\x80y?z??");
    EXPECT_TRUE(IsWin1252Char(0x20AC));
    EXPECT_TRUE(IsWin1252Char(u'e'));
    EXPECT_FALSE(IsWin1252Char(0x0100));
    EXPECT_FALSE(IsWin1252Char(0x0081));
}

TEST(QtText, AnEditRefusesCharactersOutsideTheCodePage) {
    Edit edit;
    TypeText(&edit, QString::fromUtf8("a\u4E2Db\u20AC"));
    EXPECT_EQ(edit.Text(), "ab\x80");
    edit.selectAll();
    edit.insert(QString::fromUtf8("paste\u0101"));  // a paste goes through the same check
    EXPECT_EQ(edit.Text(), "ab\x80");
}

// A path is the file system's bytes: an ASCII one as it is, UTF-8 letters as their characters
// (one that Windows-1252 lacks as '?' once shown in a message), and a name that is not UTF-8, as an
// earlier run wrote Windows-1252 names, as its Windows-1252 characters, which go back to the file
// system as UTF-8.
TEST(QtText, PathsAreTheFileSystemsBytes) {
    const struct {
        std::string path;
        QString qt;
        std::string text;
        std::string fromQt;
    } cases[] = {
        {"/home/u/daily.wrk", "/home/u/daily.wrk", "/home/u/daily.wrk", "/home/u/daily.wrk"},
        {"", "", "", ""},
        {"/w/M\xC3\xBCller \xE2\x82\xAC\xC5\x81.wrk",
         QString::fromStdU16String(u"/w/M\u00FCller \u20AC\u0141.wrk"), "/w/M\xFCller \x80?.wrk",
         "/w/M\xC3\xBCller \xE2\x82\xAC\xC5\x81.wrk"},
        {"/w/\xDC"
         "bersicht \x80.wrk",
         QString::fromStdU16String(u"/w/\u00DCbersicht \u20AC.wrk"),
         "/w/\xDC"
         "bersicht \x80.wrk",
         "/w/\xC3\x9C"
         "bersicht \xE2\x82\xAC.wrk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(PathToQt(c.path), c.qt);
        EXPECT_EQ(PathText(c.path), c.text);
        EXPECT_EQ(PathFromQt(c.qt), c.fromQt);
    }
}

// Every UTF-8 name comes back from Qt as itself, and a message shows it as its letters, whatever
// its characters: one that begins with a byte order mark (copied from a text with one) keeps the
// mark, which a message shows as '?' as any other character Windows-1252 lacks (one beyond the
// first 65,536 as one '?' too).
TEST(QtText, EveryUtf8NameComesBackAsItself) {
    using namespace std::string_literals;
    const struct {
        std::string path;
        std::string text;  // as a message shows it
    } cases[] = {
        {"\xEF\xBB\xBF", "?"},
        {"\xEF\xBB\xBF"
         "a.wrk",
         "?a.wrk"},
        {"/w/\xEF\xBB\xBFM\xC3\xBCller.wrk", "/w/?M\xFCller.wrk"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF"
         "b",
         "??b"},
        {"c\xEF\xBB\xBF", "c?"},
        {"\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD", "???"},
        {"\xC2\x80\xC2\x81\xC2\x9F\xC2\xA0\xC3\xBF", "?\x81?\xA0\xFF"},
        {"\xE2\x82\xAC\xC5\xA0\xE2\x84\xA2\xC5\xB8", "\x80\x8A\x99\x9F"},
        {"\xF0\x9F\x93\x81 \xF4\x8F\xBF\xBF", "? ?"},
        {"a\0b"s, "a\0b"s},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        EXPECT_EQ(PathFromQt(PathToQt(c.path)), c.path);
        EXPECT_TRUE(PathComesBack(c.path));
        EXPECT_EQ(PathText(c.path), c.text);
    }
}

// A name an earlier run wrote in Windows-1252 shows the letters of its UTF-8 twin, another file.
// It does not come back from Qt as itself, so Qt is not given it where what Qt gives back is kept:
// an edit that shows it gives back its own bytes while the text is as shown, and a message shows
// the letters of both alike.
TEST(QtText, AWindows1252NameBesideItsUtf8TwinStaysItself) {
    const std::string old = "/w/M\xFCller \x80.wrk";
    const std::string twin = "/w/M\xC3\xBCller \xE2\x82\xAC.wrk";
    EXPECT_EQ(PathToQt(old), PathToQt(twin));
    EXPECT_EQ(PathText(old), "/w/M\xFCller \x80.wrk");
    EXPECT_EQ(PathText(twin), PathText(old));
    EXPECT_FALSE(PathComesBack(old));
    EXPECT_TRUE(PathComesBack(twin));
    for (const std::string& path : {old, twin}) {
        SCOPED_TRACE(testing::PrintToString(path));
        Edit edit;
        edit.SetPath(path);
        EXPECT_EQ(edit.text(), PathToQt(path));
        EXPECT_EQ(edit.Path(), path);
        // Changed, the text gives the bytes of its letters; as shown again, the bytes shown.
        edit.end(false);
        QTest::keyClick(&edit, Qt::Key_Backspace);
        EXPECT_EQ(edit.Path(), twin.substr(0, twin.size() - 1));
        TypeText(&edit, "k");
        EXPECT_EQ(edit.Path(), path);
    }
}

}  // namespace
