#pragma once
// Where the user types a text, a character that Windows-1252 cannot hold is refused: it does not
// reach the field, the system beeps (UiHost::Beep) and a tool tip at the field names it. The
// program's own texts (ToQt's characters) are never refused.
//
// A guarded line edit (an Edit, a combo box's edit, the input box's edit) refuses a change that
// would bring such a character in, as a typed key or a drop, and leaves its text, undo steps and
// signals as they were; an input method's text, and a paste by the keys or the edit's context
// menu, go in without the refused characters. A paste puts in the text's first line: a one-line
// field takes no line end; a first line that holds another control character (a tab), which no
// key types, is refused whole. The guard lives as long as the edit and stands
// aside when another validator (or none) replaces it.
//
// A field may take fewer characters than the code page holds (a record field takes ASCII only):
// narrowed, its guard refuses the others too, as they are typed, and its tip names the character
// and what the field takes; a paste or an input method's text that holds one of them is refused
// whole, the tip naming the first.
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
    // Which bytes of the code page a narrowed field takes, and what it takes in words ("letters A
    // to Z, digits ...") for the tip.
    using Takes = bool (*)(unsigned char byte);
    // Narrows a guarded edit's characters (nothing for an edit without the guard); a null `takes`
    // widens it back to the code page.
    static void Narrow(QLineEdit* edit, Takes takes, const QString& inWords);

    // The characters of the text that Windows-1252 cannot hold, each once, in the text's order;
    // the stand-ins of the five bytes it leaves undefined are held.
    static QString Refused(const QString& text);
    // The text without them.
    static QString Without(const QString& text);
    // Beeps and shows at the field's text cursor which characters it refused (nothing when none);
    // a field that hides what is typed in it (a password's) does not show them.
    static void Refuse(QWidget* field, const QString& refused, const QString& takesInWords = {});
    // The tool tip's text for them, shown or hidden; with what the field takes when it is narrowed.
    static QString RefusalText(const QString& refused, bool hidden = false, const QString& takesInWords = {});

    State validate(QString& input, int& pos) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit Win1252Input(QLineEdit* edit);
    bool Active() const;
    // The characters of the text this field refuses: for a narrowed field only the first.
    QString RefusedHere(const QString& text) const;
    void RefuseHere(const QString& refused) const;
    // Pastes the first line of the clipboard's text without the refused characters, or, narrowed
    // or holding a control character, refuses it whole; false when it is the whole text and has
    // none, so that the edit's own paste runs.
    bool PasteKept(QClipboard::Mode mode);

    QLineEdit* edit_;
    Takes takes_ = nullptr;  // narrowed: the bytes the field takes
    QString takesInWords_;
    mutable QString refused_;  // of the last change refused
};
