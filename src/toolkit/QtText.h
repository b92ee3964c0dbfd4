#pragma once
// The one crossing between the system's Windows-1252 byte texts and Qt's UTF-16 texts. Every
// byte maps to one character: the 27 letters of 0x80-0x9F to their Unicode characters, the five
// bytes Windows-1252 leaves undefined to the control characters of the same number (so any byte
// text survives a round trip), the rest to themselves. FromQt writes '?' for a character that
// Windows-1252 cannot hold. Table-driven, no locale.
//
// A path is not such a text: it is the file system's bytes (UTF-8 on Linux), from the file dialog
// to the open call, in the settings and in workspace files. It crosses to Qt through PathToQt and
// PathFromQt, and where a message shows it, PathText (core/PathText.h) makes it a text of the
// message by the same rule.
#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>

QString ToQt(std::string_view text);
// ToQt into `out`, whose memory is written again when no other string shares it and it holds the
// text without being more than twice its size; otherwise out is made anew.
void ToQtInto(std::string_view text, QString& out);
std::string FromQt(const QString& text);
// The UTF-8 bytes of a text (as Utf8FromWin1252 makes them) into `out`, whose memory is written
// again on the same terms as ToQtInto's: what the platform's clipboard hands to other programs.
void Utf8Into(std::string_view text, QByteArray& out);
// The same in parts: the size of a text's UTF-8 bytes, and the bytes of a part of it written at
// `out`, which returns where the next part's go.
std::size_t Utf8Size(std::string_view text);
char* Utf8Write(std::string_view text, char* out);
// Makes `out` `size` bytes long, its memory written again on ToQtInto's terms.
void ResizeReused(QByteArray& out, std::size_t size);

// True when Windows-1252 holds the character (the five undefined bytes' stand-ins excluded).
bool IsWin1252Char(char16_t c);

// The path's characters: those of a UTF-8 name (every one, a byte order mark at its start too). A
// name whose bytes are not UTF-8 (as earlier runs wrote Windows-1252 names) gives its Windows-1252
// characters, which PathFromQt does not turn back into its bytes.
QString PathToQt(std::string_view path);
// The file system's bytes of a path.
std::string PathFromQt(const QString& path);
// True when the path comes back from Qt as itself (PathFromQt(PathToQt(path)) == path), as every
// UTF-8 name does: only then may Qt be given it where what Qt gives back is kept.
bool PathComesBack(std::string_view path);
