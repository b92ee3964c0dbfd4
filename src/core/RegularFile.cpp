/*
 * Opens files and checks the resulting descriptor before a caller gets it. Open and OpenToWrite
 * choose the flags and hand the descriptor to Checked, which returns it or closes it and reports a
 * text and errno. Read builds on Open and uses that errno to tell a missing file from a refused
 * one. Because the check is made on the descriptor and not on the path, the file tested is the
 * file later read, even if the path is replaced in between.
 */
#include "core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::string RegularFile::NotRegularText(unsigned mode) {
    const char* kind = S_ISDIR(mode)    ? "a directory"
                       : S_ISFIFO(mode) ? "a named pipe"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                       : S_ISLNK(mode)  ? "a symbolic link"
                                        : "of another kind";
    return std::string("it is not a regular file but ") + kind;
}

std::string RegularFile::TooLargeText(std::uint64_t bound) {
    return "it is larger than " + BoundText(bound);
}

std::string RegularFile::BoundText(std::uint64_t bound) {
    constexpr std::uint64_t kMiB = 1024 * 1024;
    // 16,777,216 gives "16 MiB"; 1,500 gives "1500 bytes".
    return bound % kMiB == 0 ? std::to_string(bound / kMiB) + " MiB" : std::to_string(bound) + " bytes";
}

int RegularFile::Open(const std::string& path, std::uint64_t bound, Links links, std::string& error) {
    // O_NOFOLLOW concerns only the last part of the path; links among its directories are still
    // followed.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::Refuse ? O_NOFOLLOW : 0);
    return Checked(::open(path.c_str(), flags), bound, links, error);
}

int RegularFile::OpenToWrite(const std::string& path, bool append, std::string& error) {
    // A file of another kind is not truncated by the open (a pipe or a device ignores it).
    const int flags =
        O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW | (append ? O_APPEND : O_TRUNC);
    // An existing file may have any size, so no bound applies. A pipe without a reader makes this
    // open fail at once because of O_NONBLOCK.
    return Checked(::open(path.c_str(), flags, 0666), kUnbounded, Links::Refuse, error);
}

int RegularFile::Checked(int fd, std::uint64_t bound, Links links, std::string& error) {
    if (fd < 0) {
        // errno is saved before the text is built and put back afterwards, since the calls in
        // between may change it and Read depends on it.
        const int reason = errno;
        // With O_NOFOLLOW, a link at the path makes open fail with ELOOP, so the text names the
        // link instead of the system's wording.
        error = reason == ELOOP && links == Links::Refuse ? NotRegularText(S_IFLNK) : std::strerror(reason);
        errno = reason;
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int reason = errno;
        error = std::strerror(reason);
        ::close(fd);
        errno = reason;
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        error = NotRegularText(status.st_mode);
        ::close(fd);
        // The open succeeded, so errno holds no reason; this value, like EFBIG below, is one that
        // Read does not take for a missing file.
        errno = EINVAL;
        return -1;
    }
    // kUnbounded is 0 and needs its own test, or every file with content would count as too large.
    if (bound != kUnbounded && std::uint64_t(status.st_size) > bound) {
        error = TooLargeText(bound);
        ::close(fd);
        errno = EFBIG;
        return -1;
    }
    // A regular file never blocks a read; the flag goes so that the descriptor reads as any other.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool RegularFile::Read(const std::string& path, std::uint64_t bound, Links links, std::string& text,
                       std::string& error, bool* missing) {
    text.clear();
    if (missing) *missing = false;
    const int fd = Open(path, bound, links, error);
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is not a directory, so nothing can exist at the
        // path either.
        if (errno != ENOENT && errno != ENOTDIR) return false;
        error.clear();
        if (missing) *missing = true;
        return true;
    }
    struct stat status {};
    // The size only saves reallocations; the loop reads to the end of the file whatever it says.
    if (::fstat(fd, &status) == 0) text.reserve(static_cast<std::size_t>(status.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is simply repeated.
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ::close(fd);
            text.clear();
            return false;
        }
        // The bound is tested after each block, so the text passes it by at most one buffer,
        // 65,536 bytes, before the read is given up.
        text.append(buffer, static_cast<std::size_t>(n));
        // A file that grows while it is read stops at the bound all the same.
        if (bound != kUnbounded && text.size() > bound) {
            error = TooLargeText(bound);
            ::close(fd);
            text.clear();
            return false;
        }
    }
    ::close(fd);
    return true;
}
