/*
 * Turns a picker's date or time into fixed-format text and passes it to ReadText, which checks and
 * stores it the same way for both types. The type's own CheckText decides what is valid, so the
 * two public functions differ only in the format they ask for.
 */
#include "grid/ReadPickerValue.h"

#include <QLabel>

#include "grid/ControlTools.h"
#include "toolkit/DateTimePicker.h"
#include "toolkit/QtText.h"

namespace {

std::string TrimmedPickerText(const QString& text) {
    return FromQt(text.trimmed());
}

template <class Point>
bool ReadText(Point& value, const std::string& text, DateTimePicker* picker, const QLabel* label,
              const std::string& emptyMessage, std::string& error, bool required) {
    error.clear();
    if (!text.empty()) {
        // The check comes before SetText, so a refused text leaves value as it was.
        if (AppendFieldError(picker, label, error, Point::CheckText(text.c_str()))) return false;
        value.SetText(text.c_str());
        return true;
    }
    if (required) {
        FocusIfReachable(picker);
        error = emptyMessage;
        return false;
    }
    value.Clear();
    return true;
}

}  // namespace

bool ReadPickerValue(MDate& value, DateTimePicker* picker, const QLabel* label,
                     const std::string& emptyMessage, std::string& error, bool required) {
    // An invalid QDate formats to an empty string, which ReadText treats as no entry.
    const std::string text = TrimmedPickerText(picker->Date().toString(QStringLiteral("yyyyMMdd")));
    return ReadText(value, text, picker, label, emptyMessage, error, required);
}

bool ReadPickerValue(MTimeTimePoint& value, DateTimePicker* picker, const QLabel* label,
                     const std::string& emptyMessage, std::string& error, bool required) {
    const std::string text = TrimmedPickerText(picker->Time().toString(QStringLiteral("HHmmss")));
    return ReadText(value, text, picker, label, emptyMessage, error, required);
}
