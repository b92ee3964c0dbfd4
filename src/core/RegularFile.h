#pragma once
// The reading of a file that the user names or keeps (settings, workspaces, window configurations,
// imports): only a regular file is read, and no more than a bound. Whatever else the path names (a
// named pipe, a device, a directory, a socket) is refused at once: the file is opened without
// blocking, so that a pipe without a writer does not hang the open, and its descriptor is checked
// before anything is read, so that no device is read without end. Static functions; no state.
#include <cstdint>
#include <string>

class RegularFile {
public:
    // The bound of the settings file and of workspace and window configuration files.
    static constexpr std::uint64_t kSettingsBound = std::uint64_t(16) * 1024 * 1024;
    // No bound (an import, which is read a line at a time).
    static constexpr std::uint64_t kUnbounded = 0;

    // Whether a symbolic link at the path itself is followed: the program's own files are opened on
    // the path of their final target (see MIniStore::FollowLinks), and a link put there meanwhile
    // is refused.
    enum class Links { Follow, Refuse };

    // A descriptor open for reading on the regular file at path (close-on-exec), or -1 with the
    // reason in error: the system's text ("No such file or directory", errno kept), or "it is not
    // a regular file but a named pipe" and the like, or "it is larger than 16 MiB" past a bound
    // (kUnbounded: none).
    static int Open(const std::string& path, std::uint64_t bound, Links links, std::string& error);
    // A descriptor open for writing on the regular file at path, made when missing (mode 0666 less
    // the umask), emptied unless append (then written at its end), close-on-exec; a symbolic link
    // at the path is refused, never followed. Whatever else is there (a named pipe without a
    // reader, a device) is refused without blocking and without being written. -1 and the reason
    // in error, as Open gives it.
    static int OpenToWrite(const std::string& path, bool append, std::string& error);
    // The whole file into text. Nothing at the path gives an empty text and true (missing set when
    // given); a file that Open refuses or that cannot be read gives an empty text, false and the
    // reason.
    static bool Read(const std::string& path, std::uint64_t bound, Links links, std::string& text,
                     std::string& error, bool* missing = nullptr);

    // The reason given for a file of the mode (st_mode) that is not a regular file.
    static std::string NotRegularText(unsigned mode);
    // The reason given for a file past the bound: "it is larger than 16 MiB".
    static std::string TooLargeText(std::uint64_t bound);
    // The bound as that reason names it: "16 MiB", or its bytes when not whole MiB.
    static std::string BoundText(std::uint64_t bound);

private:
    // The descriptor that open gave (-1: the failure in errno), once it is known to be a regular
    // file within the bound; else closed, -1 and the reason.
    static int Checked(int fd, std::uint64_t bound, Links links, std::string& error);
};
