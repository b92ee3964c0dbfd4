/*
 * Qt's accessibility events go through a static handler into the living instance's list, which the
 * queries scan by object pointer and kind.
 */
#include "guisupport/Announcements.h"

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

// Null when there is no platform integration, as before the application object exists; callers
// then leave the active state alone.
QPlatformAccessibility* PlatformAccessibility() {
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    return integration ? integration->accessibility() : nullptr;
}

}  // namespace

Announcements::Announcements() {
    instance_ = this;
    previous_ = QAccessible::installUpdateHandler(&Announcements::Record);
    // Read before the switch below, or the destructor would always restore "on".
    wasActive_ = QAccessible::isActive();
    if (QPlatformAccessibility* accessibility = PlatformAccessibility()) accessibility->setActive(true);
}

Announcements::~Announcements() {
    if (QPlatformAccessibility* accessibility = PlatformAccessibility()) accessibility->setActive(wasActive_);
    QAccessible::installUpdateHandler(previous_);
    instance_ = nullptr;
}

void Announcements::Record(QAccessibleEvent* event) {
    // The handler is a plain function pointer, hence instance_. The object's address is only
    // compared later, so the object may die first.
    if (instance_) instance_->events_.emplace_back(event->object(), event->type());
}

std::vector<QAccessible::Event> Announcements::Of(const QObject* object) const {
    std::vector<QAccessible::Event> kinds;
    for (const auto& [source, kind] : events_)
        if (source == object) kinds.push_back(kind);
    return kinds;
}

int Announcements::Count(const QObject* object, QAccessible::Event kind) const {
    int count = 0;
    for (const auto& [source, what] : events_) count += source == object && what == kind;
    return count;
}
