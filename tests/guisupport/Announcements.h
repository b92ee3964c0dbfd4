#pragma once
// What the program tells a screen reader while it lives: every accessibility event, by the object
// it concerns and its kind, in order. Accessibility is switched on meanwhile, as a running screen
// reader switches it on (the events are sent then only), and the events stop here, in place of the
// platform's screen-reader link; the previous handler and state come back when it dies.
#include <QAccessible>
#include <QObject>
#include <utility>
#include <vector>

class Announcements {
public:
    Announcements();
    ~Announcements();
    Announcements(const Announcements&) = delete;
    Announcements& operator=(const Announcements&) = delete;

    // The kinds of the events about the object, in order.
    std::vector<QAccessible::Event> Of(const QObject* object) const;
    // How many events of that kind were about the object.
    int Count(const QObject* object, QAccessible::Event kind) const;
    void Clear() { events_.clear(); }

private:
    static void Record(QAccessibleEvent* event);

    static inline Announcements* instance_ = nullptr;
    QAccessible::UpdateHandler previous_ = nullptr;
    bool wasActive_ = false;
    std::vector<std::pair<const QObject*, QAccessible::Event>> events_;
};
