#pragma once
// A log file of bounded size: lines are appended to the file; a line that would take it past its
// bound first moves it aside as path.1 (path.1 becoming path.2 and so on, the oldest of the kept
// ones dropped) and starts a new one, so that the log never holds more than (kept + 1) bounds (a
// line longer than the bound is written whole, alone in its file).
// The file and its folder are made at the first line (folder 0700, file 0600). Writing never
// waits: the file is opened non-blocking (a pipe without a reader or a full disk fails at once),
// a line that cannot be written is dropped, and the next one tries again (after a failed open,
// opening anew). The first failure is handed to onFailure, once for the object's life.
//
// Owned by its user; one thread at a time. Each line costs one write call.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class RotatingLogFile {
public:
    static constexpr std::uint64_t kDefaultBound = 4 * 1024 * 1024;
    static constexpr int kDefaultKept = 3;

    explicit RotatingLogFile(std::string path, std::uint64_t bound = kDefaultBound, int kept = kDefaultKept);
    ~RotatingLogFile();
    RotatingLogFile(const RotatingLogFile&) = delete;
    RotatingLogFile& operator=(const RotatingLogFile&) = delete;

    // Appends the line and a line feed; false when it was dropped.
    bool WriteLine(std::string_view line);
    // Called with the reason of the first failure ("path: why"), once.
    std::function<void(const std::string& reason)> onFailure;

    const std::string& Path() const { return path_; }

private:
    bool Open();
    void Close();
    // Moves the full file aside; false (and the file left closed) when a new one cannot be had.
    bool Rotate();
    void Fail(const std::string& reason);

    std::string path_;
    std::uint64_t bound_;
    int kept_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    bool regular_ = false;
    bool failed_ = false;
};
