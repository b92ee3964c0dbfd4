#pragma once
// A combo box as a screen reader hears it: named by what it is for (its accessible name, else the
// label that names it as its buddy), its chosen item or typed text as its value. The class
// library's own interface names a combo box by its current text on this platform, so that a box
// labelled "Call Put Code" would be announced as "Call". Otherwise as the library's: the list
// that drops down and the edit of a box that takes typed text are its children; its actions open
// and close the list. Installed once for every combo box of the program.
#include <QAccessibleWidget>

class QComboBox;

class AccessibleComboBox : public QAccessibleWidget {
public:
    static void Install();

    explicit AccessibleComboBox(QComboBox* box);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& actionName) const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QComboBox* Box() const;
};
