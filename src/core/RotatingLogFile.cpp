#include "core/RotatingLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

#include "core/UserFolders.h"

RotatingLogFile::RotatingLogFile(std::string path, std::uint64_t bound, int kept)
    : path_(std::move(path)), bound_(bound), kept_(kept < 0 ? 0 : kept) {}

RotatingLogFile::~RotatingLogFile() {
    Close();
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
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        Fail(path_ + ": " + std::strerror(errno));
        return false;
    }
    struct stat status {};
    regular_ = ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
    size_ = regular_ ? std::uint64_t(status.st_size) : 0;
    return true;
}

void RotatingLogFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
}

bool RotatingLogFile::Rotate() {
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

bool RotatingLogFile::WriteLine(std::string_view line) {
    if (!Open()) return false;
    const std::uint64_t length = line.size() + 1;
    // Only a plain file is moved aside: a device named as the log is written as it is.
    if (regular_ && size_ > 0 && size_ + length > bound_ && !Rotate()) return false;
    std::string bytes;
    bytes.reserve(length);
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
        size_ += written;
        // Opened anew for the next line: a file moved or removed meanwhile is made again.
        Close();
        return false;
    }
    size_ += written;
    return true;
}
