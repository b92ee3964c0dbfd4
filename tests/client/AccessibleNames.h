#pragma once
// A window's controls as a screen reader finds them through the accessibility interfaces, and
// what it would say wrongly about them: a control that takes input or acts whose name is empty,
// its value, punctuation alone, or another control's of the same window.
#include <QAbstractItemView>
#include <QAccessible>
#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

namespace accessible_names {

// What takes input or acts; the items of lists and grids are their contents, not controls, a
// scroll area's bars are its own parts (they take no focus), and a tab bar is heard by its tabs
// (the class library names it by the tab chosen).
inline bool IsControl(QAccessible::Role role) {
    switch (role) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::SpinBox:
        case QAccessible::Slider:
        case QAccessible::Dial:
        case QAccessible::List:
        case QAccessible::Table:
        case QAccessible::Tree:
        case QAccessible::PageTab:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::ButtonDropGrid:
        case QAccessible::HotkeyField:
        case QAccessible::Link:
        case QAccessible::MenuBar:
        case QAccessible::MenuItem:
        case QAccessible::ToolBar:
            return true;
        default:
            return false;
    }
}

// Whose children are what it holds (a list's items, a combo box's list), not controls of the window.
inline bool HoldsContents(QAccessible::Role role) {
    switch (role) {
        case QAccessible::List:
        case QAccessible::Table:
        case QAccessible::Tree:
        case QAccessible::ComboBox:
        case QAccessible::SpinBox:
            return true;
        default:
            return false;
    }
}

inline bool HasLetterOrDigit(const QString& text) {
    for (const QChar c : text)
        if (c.isLetterOrNumber()) return true;
    return false;
}

// Whose value is what it holds or shows (a list or a grid answers its name as its value).
inline bool HasValue(QAccessible::Role role) {
    return role != QAccessible::List && role != QAccessible::Table && role != QAccessible::Tree;
}

struct Control {
    QAccessible::Role role;
    std::string what;  // role, object name
    QString name;
    QString value;
};

inline void CollectControls(QAccessibleInterface* node, std::vector<Control>& found, int depth = 0) {
    if (!node || depth > 40 || node->state().invisible) return;
    if (IsControl(node->role())) {
        const QObject* object = node->object();
        found.push_back({node->role(),
                         std::to_string(int(node->role())) + " " +
                             (object ? object->objectName().toStdString() : std::string("(item)")),
                         node->text(QAccessible::Name).trimmed(), node->text(QAccessible::Value).trimmed()});
    }
    // A calendar is a table of its own parts (its arrows, its month and year, its grid of days).
    const bool composite =
        node->role() == QAccessible::Table && !qobject_cast<QAbstractItemView*>(node->object());
    if (depth > 0 && HoldsContents(node->role()) && !composite) return;
    for (int i = 0; i < node->childCount(); ++i) CollectControls(node->child(i), found, depth + 1);
}

// What a screen reader would say wrongly about the window's controls: a name that is empty, the
// control's value, punctuation alone, or another control's.
inline std::vector<std::string> NameProblems(QWidget* window) {
    std::vector<Control> controls;
    CollectControls(QAccessible::queryAccessibleInterface(window), controls);
    std::vector<std::string> problems;
    for (size_t i = 0; i < controls.size(); ++i) {
        const Control& c = controls[i];
        const std::string said = c.what + " \"" + c.name.toStdString() + "\"";
        if (c.name.isEmpty())
            problems.push_back(said + ": no name");
        else if (HasValue(c.role) && !c.value.isEmpty() && c.name == c.value)
            problems.push_back(said + ": named by its value");
        else if (!HasLetterOrDigit(c.name))
            problems.push_back(said + ": punctuation");
        for (size_t j = 0; j < i; ++j)
            if (!c.name.isEmpty() && controls[j].name.compare(c.name, Qt::CaseInsensitive) == 0)
                problems.push_back(said + ": also " + controls[j].what);
    }
    return problems;
}

// The labels in which the window shows errors, in red (with words, or empty until an error shows;
// a red mark such as a required field's star is not one), that a screen reader would not hear as
// alerts: nothing would tell it when an error shows.
inline std::vector<std::string> AlertProblems(QWidget* window) {
    std::vector<std::string> problems;
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window)) continue;
        label->ensurePolished();
        const QColor colour = label->palette().color(label->foregroundRole());
        const bool red = colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
        if (!red || (!label->text().isEmpty() && !HasLetterOrDigit(label->text()))) continue;
        QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(label);
        if (!heard || heard->role() != QAccessible::AlertMessage)
            problems.push_back(label->objectName().toStdString() + " \"" + label->text().toStdString() +
                               "\": an error not heard as an alert");
    }
    return problems;
}

}  // namespace accessible_names

using accessible_names::AlertProblems;
using accessible_names::NameProblems;
