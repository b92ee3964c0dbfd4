#pragma once
// Where the user types a text, a character that Windows-1252 cannot hold is refused: it does not
// reach the field, the system beeps (UiHost::Beep) and a tool tip at the field names it. The
// program's own texts (ToQt's characters) are never refused.
//
// A guarded line edit (an Edit, a combo box's edit, the input box's edit) refuses a change that
// would bring such a character in, as a typed key or a drop, and leaves its text, undo steps and
// signals as they were; an input method's text, and a paste by the keys or the edit's context
// menu, go in without the refused characters. The guard lives as long as the edit and stands
// aside when another validator (or none) replaces it.
#include <QClipboard>
#include <QString>
#include <QValidator>

class QLineEdit;
class QWidget;

class Win1252Input : public QValidator {
public:
    // Guards the edit. Its keys and context menu come through `keysFrom` when another widget hands
    // them to it (a combo box to its edit); by default the edit's own.
    static void Guard(QLineEdit* edit, QWidget* keysFrom = nullptr);

    // The characters of the text that Windows-1252 cannot hold, each once, in the text's order;
    // the stand-ins of the five bytes it leaves undefined are held.
    static QString Refused(const QString& text);
    // The text without them.
    static QString Without(const QString& text);
    // Beeps and shows at the field's text cursor which characters it refused (nothing when none);
    // a field that hides what is typed in it (a password's) does not show them.
    static void Refuse(QWidget* field, const QString& refused);
    // The tool tip's text for them, shown or hidden.
    static QString RefusalText(const QString& refused, bool hidden = false);

    State validate(QString& input, int& pos) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit Win1252Input(QLineEdit* edit);
    bool Active() const;
    // Pastes the clipboard's text without the refused characters; false when it has none, so
    // that the edit's own paste runs.
    bool PasteKept(QClipboard::Mode mode);

    QLineEdit* edit_;
    mutable QString refused_;  // of the last change refused
};
