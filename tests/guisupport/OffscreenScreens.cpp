/*
 * Replaces the screen list in the offscreen platform's JSON configuration and restores the saved
 * one on destruction. The constructor checks the platform and both of its calls before it changes
 * anything; set_ then tells the destructor whether there is something to restore.
 */
#include "guisupport/OffscreenScreens.h"

#include <qpa/qplatformnativeinterface.h>
#include <qpa/qwindowsysteminterface.h>

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <cstddef>

namespace {

// The offscreen platform's configuration calls, as its native interface hands them out.
using GetConfiguration = QJsonObject (*)(QPlatformNativeInterface*);
using SetConfiguration = void (*)(const QJsonObject&, QPlatformNativeInterface*);

QPlatformNativeInterface* OffscreenInterface() {
    if (QGuiApplication::platformName() != "offscreen") return nullptr;
    return QGuiApplication::platformNativeInterface();
}

// Needs the offscreen platform and its setConfiguration call, neither checked here: the
// constructor checks both first, and the destructor comes here only when set_ is true.
void Configure(const QJsonObject& configuration) {
    QPlatformNativeInterface* native = OffscreenInterface();
    auto set = reinterpret_cast<SetConfiguration>(native->nativeResourceForIntegration("setConfiguration"));
    set(configuration, native);
    // The screens' news taken at once, as the windows' own.
    QWindowSystemInterface::flushWindowSystemEvents();
}

}  // namespace

OffscreenScreens::OffscreenScreens(const std::vector<QRect>& screens, int logicalDpi) {
    QPlatformNativeInterface* native = OffscreenInterface();
    if (!native || screens.empty()) return;
    auto get = reinterpret_cast<GetConfiguration>(native->nativeResourceForIntegration("configuration"));
    if (!get || !native->nativeResourceForIntegration("setConfiguration")) return;
    former_ = get(native);
    const QJsonArray formerScreens = former_["screens"].toArray();
    // The first entry keeps the name of the platform's first screen, so that it stands for that
    // screen with a new rectangle; the entries after it are named "screen 1", "screen 2" and so
    // on.
    const QString primary =
        formerScreens.isEmpty() ? QString() : formerScreens[0].toObject()["name"].toString();
    QJsonArray list;
    for (std::size_t i = 0; i < screens.size(); ++i) {
        const QRect& screen = screens[i];
        list.append(QJsonObject{{"name", i == 0 ? primary : QString("screen %1").arg(i)},
                                {"x", screen.x()},
                                {"y", screen.y()},
                                {"width", screen.width()},
                                {"height", screen.height()},
                                {"logicalDpi", logicalDpi}});
    }
    // Starting from a copy keeps the other settings of the configuration as they were.
    QJsonObject configuration = former_;
    configuration["screens"] = list;
    Configure(configuration);
    set_ = true;
}

OffscreenScreens::~OffscreenScreens() {
    if (set_) Configure(former_);
}
