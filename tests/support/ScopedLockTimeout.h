#pragma once
// The settings files' lock wait set for a scope, put back after it.
#include <chrono>

#include "core/BaseIniFile.h"

class ScopedLockTimeout {
public:
    explicit ScopedLockTimeout(std::chrono::milliseconds timeout)
        : saved_(BaseIniFile::SetLockTimeout(timeout)) {}
    ~ScopedLockTimeout() { BaseIniFile::SetLockTimeout(saved_); }

private:
    std::chrono::milliseconds saved_;
};
