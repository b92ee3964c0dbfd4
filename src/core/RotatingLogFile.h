#pragma once
// A log file of bounded size: lines are appended to the file; a line that would take it past its
// bound first moves it aside as path.1 (path.1 becoming path.2 and so on, the oldest of the kept
// ones dropped) and starts a new one, so that the log never holds more than (kept + 1) bounds (a
// line longer than the bound is written whole, alone in its file). Each file this object begins
// starts with its header line (SetHeader).
// The file and its folder are made at the first line (folder 0700, file 0600). Writing never
// waits: the file is opened non-blocking (a pipe without a reader or a full disk fails at once),
// a line that cannot be written is dropped (whole: a part written before the disk filled is taken
// back), and the next one tries again (after a failed open, opening anew). The first failure is
// handed to onFailure, once for the object's life.
//
// The log follows its path: before a write, at most once a second, the file at the path is
// compared with the one open (device and inode, and whether it was removed); a log removed,
// replaced or moved away is opened anew, so that no line goes to a file nobody sees. A symbolic
// link at the path is never followed: it is a failure like any other.
//
// Two programs of one user may write one log: each line is one append, so none is torn, and the
// rotation is made under an exclusive lock of the log's folder (flock), the program that finds the
// file already moved aside opening the new one instead. Each program takes the file's true size
// from its descriptor before each line, so that every file stays within the bound but for a line
// of the other program appended between that look and the append.
//
// Owned by its user; one thread at a time. A line costs an fstat and one write call; the check of
// the path a stat and an fstat at most once a second.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class RotatingLogFile {
public:
    static constexpr std::uint64_t kDefaultBound = 4 * 1024 * 1024;
    static constexpr int kDefaultKept = 3;
    // The least time between two checks of the path.
    static constexpr std::chrono::seconds kPathCheckInterval{1};
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    explicit RotatingLogFile(std::string path, std::uint64_t bound = kDefaultBound, int kept = kDefaultKept);
    ~RotatingLogFile();
    RotatingLogFile(const RotatingLogFile&) = delete;
    RotatingLogFile& operator=(const RotatingLogFile&) = delete;

    // Appends the line and a line feed; false when it was dropped.
    bool WriteLine(std::string_view line);
    // The line that heads every file: written now, after what the file holds (a run's first
    // line), and again as the first line of each file begun later (after a rotation, or a file
    // made again after it was removed). False when it was dropped.
    bool SetHeader(std::string line);
    // Called with the reason of the first failure ("path: why"), once.
    std::function<void(const std::string& reason)> onFailure;
    // The clock of the path's checks and of the wait for another program's rotation (the steady
    // clock unless a test sets another).
    void SetClock(Clock clock);

    const std::string& Path() const { return path_; }

private:
    bool Open();
    void Close();
    // Appends the bytes of one line and its line feed; false (and the file closed) when they
    // could not be written.
    bool Append(std::string_view line);
    // Whether the file open is the one at the path, not removed; its true size is taken then.
    bool AtPath();
    // Takes the true size of the file open, which another program may have written to.
    void TakeSize();
    // Opens the file at the path anew when it is no longer the one open, at most once a second.
    void FollowPath();
    // Makes room for a line of length bytes: moves the full file aside unless another program
    // did; false (and the file left closed) when a new one cannot be had.
    bool Rotate(std::uint64_t length);
    void Fail(const std::string& reason);

    std::string path_;
    std::uint64_t bound_;
    int kept_;
    std::string header_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    bool regular_ = false;
    bool failed_ = false;
    bool begun_ = false;  // the last open began a file, with the header
    Clock clock_;
    std::chrono::steady_clock::time_point checked_;
};
