/*
 * Carries a text to a path through one descriptor, with a temporary name beside it when the target
 * is a regular file or absent. The constructor settles the target and fills fd_, Write feeds it
 * through WriteAll, and Commit must come last, as the destructor discards an uncommitted
 * temporary. A non-empty error_ is the failed state that these steps share: it stops further
 * writing and turns Commit into a cleanup.
 */
#include "core/ReplacedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "core/MIniStore.h"
#include "core/TemporaryFile.h"

namespace {

// Writes go to the system a part at a time, so that a very large text is no one call.
constexpr std::size_t kWritePart = std::size_t(1) << 20;

}  // namespace

bool ReplacedFile::Look(const std::string& path, Target& target, std::string& error) {
    target.path = MIniStore::FollowLinks(path);
    target.found = ::stat(target.path.c_str(), &target.status) == 0;
    if (!target.found) {
        if (errno == ENOENT) return true;
        error = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(target.status.st_mode)) {
        error = std::strerror(EISDIR);
        return false;
    }
    if (S_ISREG(target.status.st_mode) &&
        ((target.status.st_mode & 0222) == 0 || ::access(target.path.c_str(), W_OK) != 0)) {
        error = "the file is read-only";
        return false;
    }
    return true;
}

bool ReplacedFile::OwnLinkOrNone(const std::string& name) {
    struct stat entry {};
    // A name that lstat cannot read passes here, as no link is known to be there; Look then judges
    // it.
    if (::lstat(name.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode) || entry.st_uid == ::geteuid())
        return true;
    const std::size_t slash = name.rfind('/');
    // The slash stays in the directory, so "/out" gives "/" and not an empty name; "out" gives
    // ".".
    const std::string directory = slash == std::string::npos ? std::string(".") : name.substr(0, slash + 1);
    struct stat owner {};
    return ::stat(directory.c_str(), &owner) == 0 && owner.st_uid == entry.st_uid;
}

ReplacedFile::ReplacedFile(const std::string& path, Links links) {
    if (links == Links::OwnOnly && !OwnLinkOrNone(path)) {
        Fail(EACCES);
        return;
    }
    Target target;
    if (!Look(path, target, error_)) return;
    target_ = target.path;
    if (!target.found || S_ISREG(target.status.st_mode)) {
        fd_ = TemporaryFile::CreateReplacing(target_, ".", temporary_);
        // Without a descriptor there is no temporary to own, so Discard must find no name to
        // unlink.
        if (fd_ < 0) temporary_.clear();
    } else {
        // A named pipe that no program reads is refused at once ("No such device or address"),
        // never waited on; once open, the writes wait as on any file.
        fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
        if (fd_ >= 0) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    }
    if (fd_ < 0) Fail(errno);
}

ReplacedFile::~ReplacedFile() {
    Discard();
}

void ReplacedFile::Fail(int reason) {
    if (error_.empty()) error_ = std::strerror(reason);
}

void ReplacedFile::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

int ReplacedFile::WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        // A write may take less than offered, so only the n bytes taken are dropped; 2.5 MiB needs
        // at least three calls.
        const ssize_t n = ::write(fd, text.data(), std::min(kWritePart, text.size()));
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing without a reason meets a full disk.
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

bool ReplacedFile::Write(std::string_view text) {
    if (Failed()) return false;
    if (const int reason = WriteAll(fd_, text)) Fail(reason);
    return !Failed();
}

bool ReplacedFile::Commit() {
    if (!Failed()) {
        const bool replaces = !temporary_.empty();
        // The data must reach the disk before the rename, or a crash could leave the new name on
        // incomplete contents. Pipes and many devices refuse fsync, so in-place targets skip it.
        if (replaces && ::fsync(fd_) != 0) Fail(errno);
        if (::close(fd_) != 0) Fail(errno);
        // Cleared even when close failed, so that Discard does not close a number that may since
        // have been reused.
        fd_ = -1;
        if (!Failed() && replaces && ::rename(temporary_.c_str(), target_.c_str()) != 0) Fail(errno);
        if (!Failed()) {
            // The temporary's name is gone after the rename; clearing it leaves the destructor
            // nothing to unlink.
            temporary_.clear();
            return true;
        }
    }
    Discard();
    return false;
}

bool ReplacedFile::WriteWhole(const std::string& path, std::string_view text, std::string& error) {
    ReplacedFile file(path);
    if (file.Write(text) && file.Commit()) return true;
    error = file.Error();
    return false;
}
