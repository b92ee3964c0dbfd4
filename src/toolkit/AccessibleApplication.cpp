/*
 * Builds the root of the accessibility tree afresh for each question: the count of children, the
 * place of a child and the child at a place all come from a list of root objects taken from the
 * windows of that moment. An index therefore holds only until a window opens or closes, or a popup
 * shows or hides. Install hands Qt the factory, which answers for the application object alone.
 */
#include "toolkit/AccessibleApplication.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace {

// Null for another object lets Qt go on to its other factories.
QAccessibleInterface* ApplicationInterface(const QString&, QObject* object) {
    if (!object || object != QCoreApplication::instance()) return nullptr;
    return new AccessibleApplication;
}

}  // namespace

AccessibleApplication::AccessibleApplication() : QAccessibleObject(QCoreApplication::instance()) {}

void AccessibleApplication::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(ApplicationInterface);
}

QObjectList AccessibleApplication::TopLevels() {
    QObjectList roots;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->type() == Qt::Desktop) continue;
        // A popup is in the tree while it shows; the other windows always, as the library has them.
        if (window->type() == Qt::Popup && !window->isVisible()) continue;
        // A window with no interface, or whose interface has no object, is left out here, so that
        // childCount, child and indexOfChild agree on the numbering.
        if (QAccessibleInterface* root = window->accessibleRoot())
            if (QObject* object = root->object()) roots.append(object);
    }
    return roots;
}

QWindow* AccessibleApplication::window() const {
    return nullptr;
}

int AccessibleApplication::childCount() const {
    return int(TopLevels().size());
}

// Children are matched by their object, so one that is not among the current roots gives -1, as
// null does.
int AccessibleApplication::indexOfChild(const QAccessibleInterface* child) const {
    return child ? int(TopLevels().indexOf(child->object())) : -1;
}

QAccessibleInterface* AccessibleApplication::parent() const {
    return nullptr;
}

QAccessibleInterface* AccessibleApplication::child(int index) const {
    const QObjectList roots = TopLevels();
    return index >= 0 && index < roots.size() ? QAccessible::queryAccessibleInterface(roots[index]) : nullptr;
}

QAccessibleInterface* AccessibleApplication::focusChild() const {
    // An open popup has the keys, though the window under it keeps the focus.
    if (QWidget* popup = QApplication::activePopupWidget())
        return QAccessible::queryAccessibleInterface(popup);
    if (QWindow* window = QGuiApplication::focusWindow()) return window->accessibleRoot();
    return nullptr;
}

QString AccessibleApplication::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name:
            return QGuiApplication::applicationName();
        case QAccessible::Description:
            return QCoreApplication::applicationFilePath();
        default:
            return {};
    }
}

QAccessible::Role AccessibleApplication::role() const {
    return QAccessible::Application;
}

QAccessible::State AccessibleApplication::state() const {
    return {};
}
