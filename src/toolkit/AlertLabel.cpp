/*
 * Makes a label that assistive technology meets as an alert message. SetText changes the label
 * first and sends the Alert event after, so a reader asking for the name on that event gets the
 * new text.
 */
#include "toolkit/AlertLabel.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "toolkit/QtText.h"

namespace {

class AccessibleAlertLabel : public QAccessibleWidget {
public:
    explicit AccessibleAlertLabel(QLabel* label) : QAccessibleWidget(label, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text t) const override {
        // An accessible name set on the label wins over its shown text.
        if (t != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(t);
        return static_cast<const QLabel*>(widget())->text();
    }
};

QAccessibleInterface* AlertLabelInterface(const QString& className, QObject* object) {
    // AlertLabel has no Q_OBJECT, so Qt reports it as "QLabel"; the dynamic_cast then tells it
    // from plain labels.
    if (className != QLatin1String("QLabel")) return nullptr;
    auto* label = dynamic_cast<AlertLabel*>(object);
    return label ? new AccessibleAlertLabel(label) : nullptr;
}

}  // namespace

void AlertLabel::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    QAccessible::installFactory(AlertLabelInterface);
}

AlertLabel::AlertLabel(QWidget* parent, const char* name) : QLabel(parent) {
    if (name) setObjectName(QString::fromLatin1(name));
}

void AlertLabel::SetText(const std::string& text) {
    SetText(ToQt(text));
}

void AlertLabel::SetText(const QString& text) {
    setText(text);  // the label tells its new name itself
    if (text.isEmpty()) return;
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
