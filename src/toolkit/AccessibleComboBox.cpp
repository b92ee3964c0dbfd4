/*
 * Answers a screen reader's questions about a QComboBox straight from the live widget, keeping no
 * state of its own. Install registers a factory with Qt, which calls it when an interface is first
 * wanted for an object. The child list, the expanded state and the actions all go through the
 * box's own view and line edit, so they agree with one another.
 */
#include "toolkit/AccessibleComboBox.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>

namespace {

QAccessibleInterface* ComboBoxInterface(const QString& className, QObject* object) {
    // Qt tries the class names from the object's own up through its bases, so a subclass of
    // QComboBox also arrives here under this name; null leaves the object to other factories.
    if (className != QLatin1String("QComboBox")) return nullptr;
    auto* box = qobject_cast<QComboBox*>(object);
    return box ? new AccessibleComboBox(box) : nullptr;
}

}  // namespace

void AccessibleComboBox::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(ComboBoxInterface);
}

AccessibleComboBox::AccessibleComboBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

QComboBox* AccessibleComboBox::Box() const {
    return static_cast<QComboBox*>(widget());
}

int AccessibleComboBox::childCount() const {
    // Must agree with child() and indexOfChild(): the list is child 0, and the line edit is child
    // 1 in an editable box alone.
    return Box()->isEditable() && Box()->lineEdit() ? 2 : 1;
}

QAccessibleInterface* AccessibleComboBox::child(int index) const {
    if (index == 0) return QAccessible::queryAccessibleInterface(Box()->view());
    if (index == 1 && Box()->isEditable()) return QAccessible::queryAccessibleInterface(Box()->lineEdit());
    return nullptr;
}

int AccessibleComboBox::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    // Matched by the widget behind the interface; -1 means not a child.
    if (child->object() == Box()->view()) return 0;
    if (Box()->isEditable() && child->object() == Box()->lineEdit()) return 1;
    return -1;
}

QString AccessibleComboBox::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return Box()->isEditable() && Box()->lineEdit() ? Box()->lineEdit()->text() : Box()->currentText();
    // The name: the box's accessible name, else its label's text (QAccessibleWidget's rule).
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleComboBox::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = Box()->view()->isVisible();
    s.editable = Box()->isEditable();
    return s;
}

QStringList AccessibleComboBox::actionNames() const {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
}

QString AccessibleComboBox::localizedActionDescription(const QString& actionName) const {
    if (actionName == showMenuAction() || actionName == pressAction()) return QStringLiteral("Open the list");
    return QAccessibleWidget::localizedActionDescription(actionName);
}

void AccessibleComboBox::doAction(const QString& actionName) {
    if (actionName == showMenuAction() || actionName == pressAction()) {
        // Both actions toggle: with the list open either one closes it, otherwise either one opens
        // it.
        if (Box()->view()->isVisible())
            Box()->hidePopup();
        else
            Box()->showPopup();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QStringList AccessibleComboBox::keyBindingsForAction(const QString& actionName) const {
    if (actionName == showMenuAction() || actionName == pressAction())
        return {QKeySequence(Qt::ALT | Qt::Key_Down).toString(QKeySequence::NativeText)};
    return QAccessibleWidget::keyBindingsForAction(actionName);
}
