#pragma once
// The one crossing between the system's Windows-1252 byte texts and Qt's UTF-16 texts. Every
// byte maps to one character: the 27 letters of 0x80-0x9F to their Unicode characters, the five
// bytes Windows-1252 leaves undefined to the control characters of the same number (so any byte
// text survives a round trip), the rest to themselves. FromQt writes '?' for a character that
// Windows-1252 cannot hold. Table-driven, no locale.
//
// A path is not such a text: it is the file system's bytes (UTF-8 on Linux), from the file dialog
// to the open call, in the settings and in workspace files. It crosses to Qt through PathToQt and
// PathFromQt, and where a message shows it, PathText makes it a text of the message.
#include <QString>
#include <string>
#include <string_view>

QString ToQt(std::string_view text);
std::string FromQt(const QString& text);

// True when Windows-1252 holds the character (the five undefined bytes' stand-ins excluded).
bool IsWin1252Char(char16_t c);

// The path's characters. A name whose bytes are not of the file system's encoding (as earlier
// runs wrote Windows-1252 names) gives its Windows-1252 characters.
QString PathToQt(std::string_view path);
// The file system's bytes of a path.
std::string PathFromQt(const QString& path);
// A path as a text to show in a message: the characters of PathToQt, '?' for one that
// Windows-1252 cannot hold.
std::string PathText(std::string_view path);
