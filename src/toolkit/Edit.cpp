/*
 * Adapts Qt's line edit to std::string texts and byte paths, with one change callback.
 */
#include "toolkit/Edit.h"

#include "toolkit/QtText.h"
#include "toolkit/Win1252Input.h"

Edit::Edit(QWidget* parent, const char* name) : QLineEdit(parent) {
    if (name) setObjectName(QString::fromLatin1(name));
    Win1252Input::Guard(this);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (onChange) onChange();
    });
}

std::string Edit::Text() const {
    return FromQt(text());
}

void Edit::SetText(const std::string& text) {
    setText(ToQt(text));
}

void Edit::SetMaxLength(int length) {
    setMaxLength(length > 0 ? length : 32767);
}

void Edit::SetPassword(bool password) {
    setEchoMode(password ? Password : Normal);
}

void Edit::SetPath(const std::string& path) {
    path_ = path;
    // Set before setText, whose change signal may run an onChange that calls Path().
    shownPath_ = PathToQt(path);
    setText(shownPath_);
}

std::string Edit::Path() const {
    // Typing the shown text back after a change gives the original bytes again.
    return text() == shownPath_ ? path_ : PathFromQt(text());
}
