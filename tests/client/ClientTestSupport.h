#pragma once
// Client test helpers: an environment in which the client finds only the settings a test gives
// it (folders of the test's own, as PrivateFolders, and an empty executable directory), and
// running the real event loop until something holds.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "core/IniFileLocation.h"
#include "support/PrivateFolders.h"
#include "support/TestTempDir.h"
#include "support/TestWaits.h"

class ClientEnvironment : public PrivateFolders {
public:
    ClientEnvironment() {
        std::filesystem::create_directories(File("bin"));
        SetExecutableDirectory(File("bin") + "/");
    }
    ~ClientEnvironment() { SetExecutableDirectory(""); }

    // Korvane.ini beside the executable.
    std::string SettingsPath() const { return File("bin/Korvane.ini"); }
    void WriteSettings(const std::string& text) const { TestTempDir::Write(SettingsPath(), text); }
    std::string ReadSettings() const { return TestTempDir::Read(SettingsPath()); }
};

// A fixed-width field as sent: text padded with blanks (or cut) to width characters.
inline std::string Field(const std::string& text, std::size_t width) {
    std::string field = text;
    field.resize(width, ' ');
    return field;
}

// The header lines of the import files, the column names: a row has as many fields.
inline constexpr const char* kPositionFileHeader =
    "ReportDate;AccountNumber;ExternalSymbol;ClassSymbol;ExpirationDate;CallPutCode;StrikePrice;LongQuantity;"
    "ShortQuantity\n";
inline constexpr const char* kAccountFileHeader =
    "AffiliatedCie;AccountNumber;AccountType;AccountOwnerType;OwnerId;HedgeSpec;Name;Address;City;State;"
    "ZipPostalCode;Phone;Fax;Email;CountryCode\n";

// A file of the client tests' data directory.
inline std::string DataFile(const std::string& name) {
    return std::string(KORVANE_TEST_DATA) + "/" + name;
}

// The last line of a text, without its line end: a log's end.
inline std::string LastLine(const std::string& text) {
    const std::size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const std::size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// Runs the event loop (timers included) until done answers true or the wait ended; whether it did.
// Without a wait, until the test's time for waits is out (TestWaits.h); a stop of the test's waits
// ends it too.
inline bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds wait = TestWaitsLeft()) {
    const auto end = std::chrono::steady_clock::now() + wait;
    QTimer wake;
    wake.start(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end || TestWaitsStopped()) return false;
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
