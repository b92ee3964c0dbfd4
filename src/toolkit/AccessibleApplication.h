#pragma once
// What a screen reader finds at the top of the program: its windows, and also a popup menu while
// it is open (the grid's context menu, a combo box's list), so that the items it announces as they
// take the focus are in the tree it walks. The class library's own root leaves popups out. Installed
// once, as the interface of the running application, before anything asks for it.
#include <QAccessibleObject>
#include <QObjectList>

class AccessibleApplication : public QAccessibleObject {
public:
    static void Install();

    AccessibleApplication();

    QWindow* window() const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    // The root object of every top-level window's interface: the windows, and the popups that show.
    static QObjectList TopLevels();
};
