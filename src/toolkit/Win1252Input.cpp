#include "toolkit/Win1252Input.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QToolTip>
#include <QWidget>

#include "core/Win1252Unicode.h"
#include "toolkit/QtText.h"
#include "toolkit/UiHost.h"

namespace {

// The characters that ToQt gives the five bytes Windows-1252 leaves undefined.
bool IsUndefinedByteStandIn(char32_t c) {
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

bool IsHeldByCodePage(char32_t c) {
    return c < 0x10000 && (IsWin1252Char(static_cast<char16_t>(c)) || IsUndefinedByteStandIn(c));
}

// At most this many characters are named; a longer list ends in an ellipsis.
constexpr int kNamedCharacters = 5;

void BeepWithTip(QWidget* field, const QString& tip) {
    Ui().Beep();
    QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (!cursor.isValid() || !field->rect().contains(cursor.topLeft()))
        cursor = QRect(0, 0, 1, field->height());
    QToolTip::showText(field->mapToGlobal(cursor.topLeft()), tip, field);
}

// Whether the edit's text with the pasted text in place of its selection is longer than the edit
// takes. A masked edit's text holds its mask's blanks: its length is the mask's.
bool LongerThanEdit(const QLineEdit* edit, const QString& pasted) {
    if (!edit->inputMask().isEmpty()) return false;
    return edit->text().size() - edit->selectedText().size() + pasted.size() > edit->maxLength();
}

// The text up to its first line end: a one-line field takes a pasted text's first line, as a cell
// of a spreadsheet comes with its line end and a column's cells with one each.
QString FirstLine(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == u'\r' || text[i] == u'\n') return text.left(i);
    return text;
}

// The text's first control character (a tab between a spreadsheet's cells), empty when it has none.
QString FirstControl(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return QString(c);
    return {};
}

}  // namespace

Win1252Input::Win1252Input(QLineEdit* edit) : QValidator(edit), edit_(edit) {}

void Win1252Input::Guard(QLineEdit* edit, QWidget* keysFrom) {
    auto* guard = new Win1252Input(edit);
    edit->setValidator(guard);
    (keysFrom ? keysFrom : edit)->installEventFilter(guard);
    // Refused by the validator: the edit's text and undo steps are already back as they were.
    connect(edit, &QLineEdit::inputRejected, guard, [guard] {
        if (guard->Active()) guard->RefuseHere(guard->refused_);
    });
}

void Win1252Input::Narrow(QLineEdit* edit, Takes takes, const QString& inWords) {
    auto* guard = dynamic_cast<Win1252Input*>(const_cast<QValidator*>(edit->validator()));
    if (!guard) return;
    guard->takes_ = takes;
    guard->takesInWords_ = takes ? inWords : QString();
}

QString Win1252Input::Refused(const QString& text) {
    QString refused;
    QSet<char32_t> seen;
    for (const char32_t c : text.toUcs4())
        if (!IsHeldByCodePage(c) && !seen.contains(c)) {
            seen.insert(c);
            refused += QString::fromUcs4(&c, 1);
        }
    return refused;
}

QString Win1252Input::Without(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (const char32_t c : text.toUcs4())
        if (IsHeldByCodePage(c)) kept += QChar(static_cast<char16_t>(c));
    return kept;
}

QString Win1252Input::RefusedHere(const QString& text) const {
    if (!takes_) return Refused(text);
    for (const char32_t c : text.toUcs4()) {
        const int byte = IsHeldByCodePage(c) ? win1252::FromUnicode(c) : -1;
        if (byte < 0 || !takes_(static_cast<unsigned char>(byte))) return QString::fromUcs4(&c, 1);
    }
    return {};
}

void Win1252Input::RefuseHere(const QString& refused) const {
    Refuse(edit_, refused, takesInWords_);
}

QString Win1252Input::RefusalText(const QString& refused, bool hidden, const QString& takesInWords) {
    if (hidden) return QStringLiteral("A character that cannot be used here was refused.");
    QStringList named;
    const QList<uint> characters = refused.toUcs4();
    for (qsizetype i = 0; i < characters.size() && i < kNamedCharacters; ++i) {
        const char32_t c = characters[i];
        named.push_back(QStringLiteral("\u201C%1\u201D (U+%2)")
                            .arg(QString::fromUcs4(&c, 1),
                                 QString::number(uint(c), 16).toUpper().rightJustified(4, u'0')));
    }
    if (characters.size() > kNamedCharacters) named.push_back(QStringLiteral("\u2026"));
    const QString said = (characters.size() == 1 ? QStringLiteral("The character %1 cannot be used here")
                                                 : QStringLiteral("The characters %1 cannot be used here"))
                             .arg(named.join(QStringLiteral(", ")));
    if (takesInWords.isEmpty()) return said + u'.';
    return said + QStringLiteral(": this field takes ") + takesInWords + u'.';
}

void Win1252Input::Refuse(QWidget* field, const QString& refused, const QString& takesInWords) {
    if (refused.isEmpty()) return;
    const auto* edit = qobject_cast<const QLineEdit*>(field);
    const bool hidden = edit && edit->echoMode() != QLineEdit::Normal;
    BeepWithTip(field, RefusalText(refused, hidden, takesInWords));
}

QValidator::State Win1252Input::validate(QString& input, int&) const {
    // Every key typed checks the whole text: plain ASCII that the field takes needs no more.
    bool plain = true;
    for (const QChar c : std::as_const(input)) {
        const char16_t unit = c.unicode();
        if (unit >= 0x80 || (takes_ && !takes_(static_cast<unsigned char>(unit)))) {
            plain = false;
            break;
        }
    }
    refused_ = plain ? QString() : RefusedHere(input);
    return refused_.isEmpty() ? Acceptable : Invalid;
}

bool Win1252Input::Active() const {
    return edit_->validator() == this;
}

bool Win1252Input::PasteKept(QClipboard::Mode mode) {
    const QString clipboard = QGuiApplication::clipboard()->text(mode);
    const QString text = FirstLine(clipboard);
    // No key types a control character: a paste that holds one is refused whole, where a narrowed
    // field refuses it as a character it does not take.
    if (const QString control = FirstControl(text); !takes_ && !control.isEmpty()) {
        RefuseHere(control);
        return true;
    }
    const QString refused = RefusedHere(text);
    // The edit would cut a paste at its length, and a number or a name would go in as another: a
    // paste that it cannot hold whole is refused whole.
    if ((refused.isEmpty() || !takes_) && LongerThanEdit(edit_, refused.isEmpty() ? text : Without(text))) {
        BeepWithTip(edit_,
                    QStringLiteral("The text pasted is longer than this field takes: %1 characters at most.")
                        .arg(edit_->maxLength()));
        return true;
    }
    if (refused.isEmpty()) {
        if (text.size() == clipboard.size()) return false;
        // The first line in place of the selection, as the edit's own paste would put the text.
        if (!text.isEmpty() || edit_->hasSelectedText()) edit_->insert(text);
        return true;
    }
    if (!takes_) edit_->insert(Without(text));
    RefuseHere(refused);
    return true;
}

bool Win1252Input::eventFilter(QObject* watched, QEvent* event) {
    // Only the events looked at here reach the edit's own state: others come also while it is
    // being destroyed.
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::InputMethod && type != QEvent::ContextMenu) return false;
    if (!Active() || edit_->isReadOnly()) return false;
    if (type == QEvent::KeyPress)
        return static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste) &&
               PasteKept(QClipboard::Clipboard);
    if (type == QEvent::InputMethod) {
        // An input method's text goes in without the refused characters (a narrowed field refuses
        // it whole); what it is still composing stays.
        auto* typed = static_cast<QInputMethodEvent*>(event);
        const QString refused = RefusedHere(typed->commitString());
        if (refused.isEmpty()) return false;
        QInputMethodEvent kept(typed->preeditString(), typed->attributes());
        if (takes_)
            kept.setCommitString(QString());
        else
            kept.setCommitString(Without(typed->commitString()), typed->replacementStart(),
                                 typed->replacementLength());
        QCoreApplication::sendEvent(watched, &kept);
        RefuseHere(refused);
        return true;
    }
    if (static_cast<QWidget*>(watched)->contextMenuPolicy() != Qt::DefaultContextMenu) return false;
    // The edit's own menu (a combo box shows its edit's too), its Paste keeping the characters that
    // the code page holds. The menu's Paste is the item that runs the edit's paste slot.
    QMenu* menu = edit_->createStandardContextMenu();
    for (QAction* item : menu->actions()) {
        if (!disconnect(item, &QAction::triggered, edit_, &QLineEdit::paste) &&
            !disconnect(item, SIGNAL(triggered()), edit_, SLOT(paste())))
            continue;
        connect(item, &QAction::triggered, this, [this] {
            if (!PasteKept(QClipboard::Clipboard)) edit_->paste();
        });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    return true;
}
