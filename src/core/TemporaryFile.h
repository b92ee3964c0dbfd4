#pragma once
// A new file beside a target, written in full and then renamed over the target, so that the target
// is replaced whole or not at all. Its name is the target's name, a tag (".", ".tmp-", ...) and six
// random letters and digits. Where that would pass the directory's limit on the length of a name
// (pathconf _PC_NAME_MAX, else 255), the target's name is cut to fit (between two characters when
// the name is well-formed UTF-8, else at the limit's byte) and ends in '~' and the eight
// hexadecimal digits of a hash of the whole name, so that temporaries of two targets whose names
// begin alike still begin differently. A name that already ends so ('~' and eight lower-case
// hexadecimal digits) is cut (where needed) and hashed the same way, so that a target named as
// another's cut name has a prefix of its own; every other name that fits is kept whole. Static functions
// only; safe on any thread.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>

class TemporaryFile {
public:
    // The random characters that follow the prefix.
    static constexpr std::size_t kRandomLength = 6;

    // What the names of the temporaries made for target with tag begin with, as a path in the
    // target's directory; the same for the same target in every process.
    static std::string Prefix(const std::string& target, std::string_view tag);
    // Creates a file of a new name (Prefix and kRandomLength random characters) exclusively, open for
    // reading and writing and closed on exec, with mode less the umask as the system applies it. The
    // descriptor and the file's path in temporary; -1 with errno set when no file could be made.
    static int Create(const std::string& target, std::string_view tag, mode_t mode, std::string& temporary);
    // Create for a file the user replaces (an export, a dump): with the permissions of the regular
    // file target is, the umask's part given back, so that a private file stays so and no other
    // user opens the new one meanwhile; where target is none, 0666 less the umask as for any file
    // the user makes.
    static int CreateReplacing(const std::string& target, std::string_view tag, std::string& temporary);
};
