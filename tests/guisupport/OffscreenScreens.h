#pragma once
// The offscreen platform's screens set for a test, as a desk with other monitors would have them,
// and its own given back when the object goes: each screen's rectangle, the primary one first
// (it stays the screen the platform started with, its rectangle changed). Under another platform
// nothing changes, and Set() says so. A logical DPI other than 96 scales the screens as a desk's
// display scaling does (144 is 150%, 192 is 200%): their rectangles are the device's pixels, and
// the windows' measures the device-independent ones, that many fewer.
#include <QJsonObject>
#include <QRect>
#include <vector>

class OffscreenScreens {
public:
    explicit OffscreenScreens(const std::vector<QRect>& screens, int logicalDpi = 96);
    ~OffscreenScreens();
    OffscreenScreens(const OffscreenScreens&) = delete;
    OffscreenScreens& operator=(const OffscreenScreens&) = delete;

    // Whether the platform took the screens.
    bool Set() const { return set_; }

private:
    QJsonObject former_;
    bool set_ = false;
};
