/*
 * Keeps the main window's place in the settings as five keys of one section, written and read back
 * under the same names. A read checks the four numbers together, so one bad value discards the
 * whole place.
 */
#include "client/MainWindowPlace.h"

#include <cstdint>
#include <string>

#include "core/BaseIniFile.h"

namespace {

constexpr const char* kSection = "MainWindow";

}  // namespace

MainWindowPlace MainWindowPlace::Read(const BaseIniFile& settings) {
    // Lies below each lower limit tested here, so a missing key fails the same range check as a
    // bad value.
    constexpr int32_t kMissing = INT32_MIN;
    const int32_t left = settings.ReadInteger(kSection, "Left", kMissing);
    const int32_t top = settings.ReadInteger(kSection, "Top", kMissing);
    const int32_t width = settings.ReadInteger(kSection, "Width", kMissing);
    const int32_t height = settings.ReadInteger(kSection, "Height", kMissing);
    const auto within = [](int32_t value, int32_t low) { return value >= low && value <= kMaximumExtent; };
    // Limits are inclusive: a width of 200 passes, 199 gives the default, unkept place.
    if (!within(left, -kMaximumExtent) || !within(top, -kMaximumExtent) || !within(width, kMinimumWidth) ||
        !within(height, kMinimumHeight))
        return {};
    return MainWindowPlace({left, top, width, height}, settings.ReadBool(kSection, "Maximized", false));
}

void MainWindowPlace::Write(BaseIniFile& settings) const {
    settings.WriteInteger(kSection, "Left", place_.Left);
    settings.WriteInteger(kSection, "Top", place_.Top);
    settings.WriteInteger(kSection, "Width", place_.Width);
    settings.WriteInteger(kSection, "Height", place_.Height);
    settings.WriteBool(kSection, "Maximized", maximized_);
}
