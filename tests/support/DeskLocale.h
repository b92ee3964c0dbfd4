#pragma once
// Puts every category of the C library's locale to a desk's own (such as "de_DE.UTF-8"), as the
// GUI application's start does from the user's environment, and puts back the locale it found
// when it dies. A locale the machine lacks is compiled into a folder of the test's own and found
// through LOCPATH; Active() is false when even that fails.
#include <clocale>
#include <cstdlib>
#include <string>

#include "support/ScopedEnvironment.h"
#include "support/TestTempDir.h"

class DeskLocale {
public:
    explicit DeskLocale(const std::string& name) {
        if (const char* current = std::setlocale(LC_ALL, nullptr)) previous_ = current;
        active_ = std::setlocale(LC_ALL, name.c_str()) != nullptr;
        if (active_) return;
        const std::string base = name.substr(0, name.find('.'));
        const std::string command =
            "localedef -i " + base + " -f UTF-8 '" + compiled_.File(name) + "' 2>/dev/null";
        if (std::system(command.c_str()) == 0) environment_.Set("LOCPATH", compiled_.Path().c_str());
        active_ = std::setlocale(LC_ALL, name.c_str()) != nullptr;
    }
    ~DeskLocale() {
        if (!previous_.empty()) std::setlocale(LC_ALL, previous_.c_str());
    }
    DeskLocale(const DeskLocale&) = delete;
    DeskLocale& operator=(const DeskLocale&) = delete;

    bool Active() const { return active_; }

private:
    std::string previous_;
    TestTempDir compiled_;
    ScopedEnvironment environment_;
    bool active_ = false;
};
