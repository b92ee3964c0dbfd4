/*
 * Filters what the user enters by key, input method or pasted data before the base editor gets it,
 * and reports what was left out through Win1252Input. SetText and AddLine go round that filter.
 */
#include "toolkit/Memo.h"

#include <QKeyEvent>
#include <QMimeData>

#include "toolkit/QtText.h"
#include "toolkit/Win1252Input.h"

Memo::Memo(QWidget* parent, const char* name) : QPlainTextEdit(parent) {
    if (name) setObjectName(QString::fromLatin1(name));
}

std::string Memo::Text() const {
    return FromQt(toPlainText());
}

void Memo::SetText(const std::string& text) {
    setPlainText(ToQt(text));
}

void Memo::AddLine(const std::string& line) {
    appendPlainText(ToQt(line));
}

void Memo::keyPressEvent(QKeyEvent* event) {
    // A read-only memo refuses nothing, so its keys reach the base class and no refusal is
    // reported.
    const QString refused = isReadOnly() ? QString() : Win1252Input::Refused(event->text());
    if (refused.isEmpty()) return QPlainTextEdit::keyPressEvent(event);
    event->accept();
    Win1252Input::Refuse(this, refused);
}

void Memo::inputMethodEvent(QInputMethodEvent* event) {
    const QString refused = isReadOnly() ? QString() : Win1252Input::Refused(event->commitString());
    if (refused.isEmpty()) return QPlainTextEdit::inputMethodEvent(event);
    // The composition has to move on even when characters are refused, so the base class gets a
    // copy with the same preedit text, attributes and replacement range. Accepting the copy does
    // not accept the event itself, hence the accept below.
    QInputMethodEvent kept(event->preeditString(), event->attributes());
    kept.setCommitString(Win1252Input::Without(event->commitString()), event->replacementStart(),
                         event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&kept);
    event->accept();
    Win1252Input::Refuse(this, refused);
}

void Memo::insertFromMimeData(const QMimeData* source) {
    const QString text = source->text();
    insertPlainText(Win1252Input::Without(text));
    Win1252Input::Refuse(this, Win1252Input::Refused(text));
}
