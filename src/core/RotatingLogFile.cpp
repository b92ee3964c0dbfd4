#include "core/RotatingLogFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

#include "core/UserFolders.h"

namespace {

// The longest a rotation waits for another program's rotation of the same log.
constexpr std::chrono::milliseconds kRotationLockWait{200};
constexpr std::chrono::milliseconds kRotationLockPoll{2};

// An exclusive advisory lock of a folder, held while a log in it is moved aside. Without the lock
// (the folder cannot be opened, or another holder keeps it past the wait) the rotation goes on
// unlocked: the bound matters more than the order of two rotations.
class FolderLock {
public:
    FolderLock(const std::string& folder, const RotatingLogFile::Clock& clock) {
        fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;
        const auto deadline = clock() + kRotationLockWait;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || clock() >= deadline) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
            std::this_thread::sleep_for(kRotationLockPoll);
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace

RotatingLogFile::RotatingLogFile(std::string path, std::uint64_t bound, int kept)
    : path_(std::move(path)),
      bound_(bound),
      kept_(kept < 0 ? 0 : kept),
      clock_(std::chrono::steady_clock::now) {}

RotatingLogFile::~RotatingLogFile() {
    Close();
}

void RotatingLogFile::SetClock(Clock clock) {
    clock_ = std::move(clock);
    checked_ = clock_();
}

void RotatingLogFile::Fail(const std::string& reason) {
    if (failed_) return;
    failed_ = true;
    if (onFailure) onFailure(reason);
}

bool RotatingLogFile::Open() {
    if (fd_ >= 0) return true;
    if (path_.empty()) {
        Fail("no log file is named (neither XDG_STATE_HOME nor HOME is set)");
        return false;
    }
    const std::string folder = std::filesystem::path(path_).parent_path().string();
    std::string error;
    if (!folder.empty() && !UserFolders::Make(folder + "/", error)) {
        Fail(error);
        return false;
    }
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        Fail(errno == ELOOP ? path_ + " is a symbolic link, which the log does not follow"
                            : path_ + ": " + std::strerror(errno));
        return false;
    }
    struct stat status {};
    regular_ = ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
    size_ = regular_ ? std::uint64_t(status.st_size) : 0;
    checked_ = clock_();
    // A file begun here starts with the header.
    if (!regular_ || size_ != 0 || header_.empty()) return true;
    begun_ = true;
    return Append(header_);
}

void RotatingLogFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

bool RotatingLogFile::AtPath() {
    struct stat atPath {};
    struct stat open {};
    if (::lstat(path_.c_str(), &atPath) != 0 || ::fstat(fd_, &open) != 0 || atPath.st_dev != open.st_dev ||
        atPath.st_ino != open.st_ino || open.st_nlink == 0)
        return false;
    if (regular_) size_ = std::uint64_t(open.st_size);
    return true;
}

void RotatingLogFile::FollowPath() {
    if (fd_ < 0) return;
    const auto now = clock_();
    if (now - checked_ < kPathCheckInterval) return;
    checked_ = now;
    if (!AtPath()) Close();
}

bool RotatingLogFile::Rotate(std::uint64_t length) {
    begun_ = false;
    const FolderLock lock(std::filesystem::path(path_).parent_path().string(), clock_);
    // Another program may have moved the file aside already: its new file is the log now.
    if (!AtPath()) {
        Close();
        if (!Open()) return false;
        if (size_ == 0 || size_ + length <= bound_) return true;
    }
    Close();
    // The oldest kept file goes first; a file missing on the way is no failure.
    for (int n = kept_; n >= 1; --n) {
        const std::string from = n == 1 ? path_ : path_ + "." + std::to_string(n - 1);
        const std::string to = path_ + "." + std::to_string(n);
        if (std::rename(from.c_str(), to.c_str()) != 0 && errno != ENOENT) {
            Fail(from + ": " + std::strerror(errno));
            break;
        }
    }
    // Nothing kept, or the move failed: the bound holds all the same.
    if (kept_ == 0 || ::access(path_.c_str(), F_OK) == 0) {
        if (::truncate(path_.c_str(), 0) != 0 && errno != ENOENT) {
            Fail(path_ + ": " + std::strerror(errno));
            return false;
        }
    }
    return Open();
}

bool RotatingLogFile::Append(std::string_view line) {
    std::string bytes;
    bytes.reserve(line.size() + 1);
    bytes.append(line);
    bytes += '\n';
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        Fail(path_ + ": " + (n < 0 ? std::strerror(errno) : "nothing was written"));
        // A line cut short (a disk that filled within it) is taken back, unless another program
        // appended meanwhile: the line that comes next would begin after its torn part.
        struct stat open {};
        if (written > 0 && regular_ && ::fstat(fd_, &open) == 0 &&
            std::uint64_t(open.st_size) == size_ + written)
            (void)::ftruncate(fd_, off_t(size_));
        // Opened anew for the next line: a file moved or removed meanwhile is made again.
        Close();
        return false;
    }
    size_ += written;
    return true;
}

void RotatingLogFile::TakeSize() {
    struct stat open {};
    if (regular_ && ::fstat(fd_, &open) == 0) size_ = std::uint64_t(open.st_size);
}

bool RotatingLogFile::WriteLine(std::string_view line) {
    FollowPath();
    if (!Open()) return false;
    // Another program may have appended since the last line: the bound is kept by the file's size.
    TakeSize();
    const std::uint64_t length = line.size() + 1;
    // Only a plain file is moved aside: a device named as the log is written as it is.
    if (regular_ && size_ > 0 && size_ + length > bound_ && !Rotate(length)) return false;
    return Append(line);
}

bool RotatingLogFile::SetHeader(std::string line) {
    header_ = std::move(line);
    FollowPath();
    begun_ = false;
    if (!Open()) return false;
    if (begun_) return true;  // the file begun by the open starts with it
    TakeSize();
    const std::uint64_t length = header_.size() + 1;
    if (regular_ && size_ > 0 && size_ + length > bound_) {
        if (!Rotate(length)) return false;
        if (begun_) return true;
    }
    return Append(header_);
}
