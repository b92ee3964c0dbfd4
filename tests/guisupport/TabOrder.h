#pragma once
// The Tab order of a window as the user meets it, against its reading order. The stops are the
// window's controls that take the focus at all (by Tab or by a click), shown and enabled, that do
// not hand the focus on to another (a combo box's edit, a spin box's edit, a calendar's days are the
// stop): a control that takes a click but not Tab is a stop the keyboard never reaches. The buttons
// of one exclusive radio group are one stop, as the keyboard meets them (Tab reaches the checked
// one, the arrow keys the others).
//
// Reading order: the window's parts top to bottom, those on one row (beginning above the middle of
// the row's first part) left to right; a part that holds several stops (a group box, a panel, a
// page of tabs, a column or row of controls that the dialog lays out together) is read whole in its
// place, its own parts in reading order.
//
// The walk presses Tab through the platform's key path on the active window until the focus comes
// back to where it began (Tab goes round), and names the stops it met.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLayout>
#include <QRadioButton>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "guisupport/Keyboard.h"

namespace tab_order {

inline bool IsStop(const QWidget* w, const QWidget* window) {
    return w != window && w->focusPolicy() != Qt::NoFocus && !w->focusProxy() && w->isEnabled() &&
           w->isVisibleTo(window);
}

// A radio button's group: its button group when exclusive, else its parent when it is exclusive
// with the radio buttons beside it; null for any other control.
inline const QObject* RadioGroupOf(const QWidget* w) {
    const auto* radio = qobject_cast<const QRadioButton*>(w);
    if (!radio) return nullptr;
    if (const QButtonGroup* group = radio->group()) return group->exclusive() ? group : nullptr;
    return radio->autoExclusive() ? radio->parentWidget() : nullptr;
}

// How a stop is named in the results: its object name, else its class and its accessible name or
// text; a radio group's stop by its group.
inline std::string StopName(const QWidget* w) {
    if (const QObject* group = RadioGroupOf(w)) {
        const QObject* holder = qobject_cast<const QButtonGroup*>(group) ? group->parent() : group;
        std::string name = holder ? holder->objectName().toStdString() : std::string();
        if (const auto* box = qobject_cast<const QGroupBox*>(holder); box && name.empty())
            name = box->title().toStdString();
        return "radio group of " + name;
    }
    // The class library's own parts by their control's name too ("FrequencyEdit/qt_spinbox_lineedit").
    if (w->objectName().startsWith(QLatin1String("qt_")) && w->parentWidget())
        return StopName(w->parentWidget()) + "/" + w->objectName().toStdString();
    if (!w->objectName().isEmpty()) return w->objectName().toStdString();
    QString text = w->accessibleName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && text.isEmpty())
        text = button->text();
    return std::string(w->metaObject()->className()) + " \"" + text.toStdString() + "\"";
}

inline bool HoldsStops(const QWidget* w, const QWidget* window) {
    for (const QWidget* child : w->findChildren<QWidget*>())
        if (IsStop(child, window)) return true;
    return false;
}

inline QRect InWindow(const QWidget* w, const QWidget* window) {
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

// A part of a window: a control or a widget that holds controls, or a layout that does (a column
// of buttons beside a list), with its place in the window.
struct Part {
    const QWidget* widget = nullptr;
    const QLayout* layout = nullptr;
    const QWidget* owner = nullptr;  // the widget the layout lays out
    QRect rect;
};

inline bool Counts(const QWidget* w, const QWidget* window) {
    return !w->isWindow() && w->isVisibleTo(window) && (IsStop(w, window) || HoldsStops(w, window));
}

// The parts that a layout's items make, and the widgets it lays out (at any depth).
inline void LayoutParts(const QLayout* layout, const QWidget* owner, const QWidget* window,
                        std::vector<Part>& parts, std::vector<const QWidget*>& laidOut) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (const QWidget* w = item->widget()) {
            laidOut.push_back(w);
            if (Counts(w, window)) parts.push_back({w, nullptr, nullptr, InWindow(w, window)});
        } else if (const QLayout* inner = item->layout()) {
            std::vector<Part> within;
            LayoutParts(inner, owner, window, within, laidOut);
            if (!within.empty())
                parts.push_back(
                    {nullptr, inner, owner,
                     QRect(owner->mapTo(window, inner->geometry().topLeft()), inner->geometry().size())});
        }
    }
}

inline void ReadParts(std::vector<Part> parts, const QWidget* window, std::vector<const QWidget*>& out);

// The stops under a widget (its layout's parts, and the children no layout places) in reading order.
inline void ReadingOrder(const QWidget* parent, const QWidget* window, std::vector<const QWidget*>& out) {
    std::vector<Part> parts;
    std::vector<const QWidget*> laidOut;
    if (parent->layout()) LayoutParts(parent->layout(), parent, window, parts, laidOut);
    for (const QObject* object : parent->children()) {
        const auto* w = qobject_cast<const QWidget*>(object);
        if (!w || std::find(laidOut.begin(), laidOut.end(), w) != laidOut.end() || !Counts(w, window))
            continue;
        parts.push_back({w, nullptr, nullptr, InWindow(w, window)});
    }
    ReadParts(std::move(parts), window, out);
}

inline void ReadParts(std::vector<Part> parts, const QWidget* window, std::vector<const QWidget*>& out) {
    std::sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });
    // Rows: a part joins the row of the first part above it while it begins above that part's
    // middle (a check box beside a taller group box; a column of buttons beside a list).
    std::vector<std::vector<Part>> rows;
    for (const Part& part : parts) {
        if (!rows.empty()) {
            const QRect first = rows.back().front().rect;
            if (part.rect.top() < first.top() + first.height() / 2) {
                rows.back().push_back(part);
                continue;
            }
        }
        rows.push_back({part});
    }
    for (std::vector<Part>& row : rows) {
        std::stable_sort(row.begin(), row.end(),
                         [](const Part& a, const Part& b) { return a.rect.left() < b.rect.left(); });
        for (const Part& part : row) {
            if (part.layout) {
                std::vector<Part> within;
                std::vector<const QWidget*> laidOut;
                LayoutParts(part.layout, part.owner, window, within, laidOut);
                ReadParts(std::move(within), window, out);
                continue;
            }
            if (IsStop(part.widget, window)) out.push_back(part.widget);
            ReadingOrder(part.widget, window, out);
        }
    }
}

// The window's stops in reading order, one name each (a radio group once).
inline std::vector<std::string> ReadingOrder(const QWidget* window) {
    std::vector<const QWidget*> stops;
    ReadingOrder(window, window, stops);
    std::vector<std::string> names;
    for (const QWidget* w : stops) {
        const std::string name = StopName(w);
        if (RadioGroupOf(w) && std::find(names.begin(), names.end(), name) != names.end()) continue;
        names.push_back(name);
    }
    return names;
}

// The stops that Tab visits from where the focus is, once round: it begins with the stop that
// has the focus. At most twice as many presses as the window has stops, so that a Tab that stays
// in one control ends the walk.
inline std::vector<std::string> TabWalk(QWidget* window) {
    // A stop is its control, or its radio group.
    const auto key = [](const QWidget* w) -> const QObject* {
        const QObject* group = RadioGroupOf(w);
        return group ? group : w;
    };
    std::vector<std::string> visited;
    const QWidget* start = window->focusWidget();
    if (!start || !IsStop(start, window)) return visited;
    visited.push_back(StopName(start));
    const size_t most = 2 * ReadingOrder(window).size() + 2;
    for (size_t i = 0; i < most; ++i) {
        PlatformKey(window->windowHandle(), Qt::Key_Tab);
        const QWidget* now = window->focusWidget();
        if (!now || key(now) == key(start)) break;
        visited.push_back(StopName(now));
    }
    return visited;
}

// The reading order begun at the stop that `first` names (Tab goes round); the order as it is when
// it holds no such stop.
inline std::vector<std::string> From(std::vector<std::string> order, const std::string& first) {
    const auto at = std::find(order.begin(), order.end(), first);
    std::rotate(order.begin(), at == order.end() ? order.begin() : at, order.end());
    return order;
}

}  // namespace tab_order
