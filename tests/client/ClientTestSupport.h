#pragma once
// Client test helpers: an environment in which the client finds only the settings a test gives
// it (an empty executable directory and a registry stand-in of its own), and running the real
// event loop until something holds.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "core/IniFileLocation.h"
#include "support/ScopedEnvironment.h"
#include "support/TestTempDir.h"
#include "support/TestWaits.h"

class ClientEnvironment {
public:
    ClientEnvironment() {
        std::filesystem::create_directories(temp_.File("bin"));
        SetExecutableDirectory(temp_.File("bin") + "/");
        environment_.Set("XDG_CONFIG_HOME", temp_.File("config").c_str());
        // The administrator's folder is the test's own, empty until a test writes its file.
        environment_.Set("XDG_CONFIG_DIRS", temp_.File("xdg").c_str());
        environment_.Set("XDG_DATA_HOME", temp_.File("data").c_str());
        environment_.Set("XDG_STATE_HOME", temp_.File("state").c_str());
        // The main window's automation socket, apart from every other test's and run's.
        std::filesystem::create_directories(temp_.File("run"));
        std::filesystem::permissions(temp_.File("run"), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        environment_.Set("XDG_RUNTIME_DIR", temp_.File("run").c_str());
    }
    ~ClientEnvironment() { SetExecutableDirectory(""); }

    // Korvane.ini beside the executable.
    std::string SettingsPath() const { return temp_.File("bin/Korvane.ini"); }
    void WriteSettings(const std::string& text) const { TestTempDir::Write(SettingsPath(), text); }
    std::string ReadSettings() const { return TestTempDir::Read(SettingsPath()); }
    std::string File(const std::string& name) const { return temp_.File(name); }
    std::string ConfigHome() const { return temp_.File("config"); }
    std::string DataHome() const { return temp_.File("data"); }
    std::string StateHome() const { return temp_.File("state"); }
    // The settings file of the user's configuration folder, where the settings are when neither
    // the executable's directory nor the registry stand-in names one.
    std::string UserSettingsPath() const { return temp_.File("config/korvane/Korvane.ini"); }
    // The administrator's settings file, beneath the user's.
    std::string AdminSettingsPath() const { return temp_.File("xdg/korvane/Korvane.ini"); }
    void WriteAdminSettings(const std::string& text) const {
        std::filesystem::create_directories(temp_.File("xdg/korvane"));
        TestTempDir::Write(AdminSettingsPath(), text);
    }
    std::string RuntimeDir() const { return temp_.File("run"); }

private:
    TestTempDir temp_;
    ScopedEnvironment environment_;
};

// A fixed-width field as sent: text padded with blanks (or cut) to width characters.
inline std::string Field(const std::string& text, std::size_t width) {
    std::string field = text;
    field.resize(width, ' ');
    return field;
}

// A file of the client tests' data directory.
inline std::string DataFile(const std::string& name) {
    return std::string(KORVANE_TEST_DATA) + "/" + name;
}

// Runs the event loop (timers included) until done answers true or the wait ended; whether it did.
// Without a wait, until the test's time for waits is out (TestWaits.h).
inline bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds wait = TestWaitsLeft()) {
    const auto end = std::chrono::steady_clock::now() + wait;
    QTimer wake;
    wake.start(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Runs the event loop for a while.
inline void RunFor(std::chrono::milliseconds time) {
    RunUntil([] { return false; }, time);
}

// How many file descriptors the process holds open.
inline std::ptrdiff_t OpenDescriptorCount() {
    return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                         std::filesystem::directory_iterator());
}
