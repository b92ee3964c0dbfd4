#pragma once
// Another process holding a file's lock (flock), as a program hung in its write of the file does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "support/ChildProcess.h"

// Another program holds the file's lock until told to let go (the write end of its pipe closed,
// also when the test stops early); at most 30 seconds.
class LockHolder {
public:
    explicit LockHolder(const std::string& path) {
        int toChild[2], fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
        holder_ = Spawn([&] {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            const int fd = ::open(path.c_str(), O_RDONLY);
            char byte = ::flock(fd, LOCK_EX) == 0 ? 'L' : 'F';
            if (::write(fromChild[1], &byte, 1) != 1) return 2;
            pollfd release{toChild[0], POLLIN, 0};
            return ::poll(&release, 1, 30000) == 1 ? 0 : 3;
        });
        ::close(toChild[0]);
        ::close(fromChild[1]);
        release_ = toChild[1];
        char byte = 0;
        locked_ = ::read(fromChild[0], &byte, 1) == 1 && byte == 'L';
        ::close(fromChild[0]);
    }
    ~LockHolder() { Release(); }
    bool Locked() const { return locked_; }
    void Release() {
        if (holder_ <= 0) return;
        ::close(release_);
        EXPECT_TRUE(ExitedWith(WaitFor(holder_), 0));
        holder_ = -1;
    }

private:
    pid_t holder_ = -1;
    int release_ = -1;
    bool locked_ = false;
};
