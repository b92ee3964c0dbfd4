#include "client/MainWindowPlace.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/BaseIniFile.h"

namespace {

constexpr const char* kSection = "MainWindow";

}  // namespace

MainWindowPlace MainWindowPlace::Read(const BaseIniFile& settings) {
    constexpr int32_t kMissing = INT32_MIN;
    const int32_t left = settings.ReadInteger(kSection, "Left", kMissing);
    const int32_t top = settings.ReadInteger(kSection, "Top", kMissing);
    const int32_t width = settings.ReadInteger(kSection, "Width", kMissing);
    const int32_t height = settings.ReadInteger(kSection, "Height", kMissing);
    const auto within = [](int32_t value, int32_t low) { return value >= low && value <= kMaximumExtent; };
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

bool MainWindowPlace::IsOnScreen(const std::vector<Rect>& screens) const {
    if (!kept_) return false;
    const int needed = std::min(place_.Width, kShownWidth);
    return std::any_of(screens.begin(), screens.end(), [&](const Rect& screen) {
        const int64_t left = std::max<int64_t>(place_.Left, screen.Left);
        const int64_t right =
            std::min<int64_t>(int64_t(place_.Left) + place_.Width, int64_t(screen.Left) + screen.Width);
        const int64_t top = std::max<int64_t>(place_.Top, screen.Top);
        const int64_t bottom =
            std::min<int64_t>(int64_t(place_.Top) + kTitleStrip, int64_t(screen.Top) + screen.Height);
        return right - left >= needed && bottom > top;
    });
}
