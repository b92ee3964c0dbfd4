// Typing and pasting into the text fields as a user does: the characters that Windows-1252 holds
// reach the field; the others are refused with the system's beep and a tool tip at the field that
// names them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMenu>
#include <QToolTip>
#include <QVBoxLayout>
#include <functional>
#include <string>
#include <vector>

#include "guisupport/ActiveWindow.h"
#include "guisupport/Keyboard.h"
#include "guisupport/ScriptedUi.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Edit.h"
#include "toolkit/Memo.h"
#include "toolkit/QtText.h"
#include "toolkit/UpDownEdit.h"
#include "toolkit/Win1252Input.h"

namespace {

// The name of the user, and its Windows-1252 bytes once Ł, ź, 東 and 京 are refused.
const QString kRefusedNameTyped = QString::fromUtf8("Zoë Müller € Łódź 東京");
const char kRefusedNameKept[] =
    "Zo\xEB M\xFCller \x80 \xF3"
    "d ";

QString TypedText(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The tool tip shown now, empty when none is.
std::string ShownRefusalTip() {
    return QToolTip::isVisible() ? QToolTip::text().toStdString() : std::string();
}

// The tool tip's window.
QWidget* RefusalTipWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "qtooltip_label" && w->isVisible()) return w;
    return nullptr;
}

// A window with the four text fields; the field under test has the keyboard.
struct Win1252Fields : ::testing::Test {
    struct Field {
        const char* name;
        QWidget* widget;  // where the keys go
        std::function<std::string()> text;
        std::function<void(const std::string&)> setText;
        bool pasteKeepsTheRest;  // else a paste with a refused character is refused whole
    };

    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        edit = new Edit(&window, "NameEdit");
        combo = new ComboBox(&window, "HostCombo", ComboBox::Style::DropDown);
        memo = new Memo(&window, "NotesMemo");
        upDown = new UpDownEdit(&window, "CountEdit");
        upDown->SetRange(0, 1000);
        for (QWidget* w : std::vector<QWidget*>{edit, combo, memo, upDown}) layout->addWidget(w);
        window.resize(400, 300);
        Activate(&window);
        fields = {
            {"Edit", edit, [this] { return edit->Text(); },
             [this](const std::string& t) { edit->SetText(t); }, true},
            {"ComboBox", combo, [this] { return combo->Text(); },
             [this](const std::string& t) { combo->SetText(t); }, true},
            {"Memo", memo, [this] { return memo->Text(); },
             [this](const std::string& t) { memo->SetText(t); }, true},
            {"UpDownEdit", upDown, [this] { return upDown->Text(); },
             [this](const std::string& t) { upDown->SetText(t); }, false},
        };
    }
    void TearDown() override { QToolTip::hideText(); }

    // Keys on the window, as the window system delivers them, to the field that has the focus.
    void TypeAt(QWidget* field, const QString& text) {
        field->setFocus();
        for (QChar c : text) PlatformKey(window.windowHandle(), Qt::Key_unknown, Qt::NoModifier, QString(c));
    }
    // To the end of the text: of the line, then of a multi-line edit's text.
    void ToEnd(QWidget* field) {
        field->setFocus();
        PlatformKey(window.windowHandle(), Qt::Key_End);
        PlatformKey(window.windowHandle(), Qt::Key_End, Qt::ControlModifier);
    }
    // At the end of the field's text.
    void PasteAt(QWidget* field, const QString& clipboard) {
        QGuiApplication::clipboard()->setText(clipboard);
        ToEnd(field);
        PlatformKey(window.windowHandle(), Qt::Key_V, Qt::ControlModifier);
    }

    // By the edit's context menu, opened as the keyboard's menu key opens it, its Paste picked by
    // its mnemonic.
    void PasteByMenu(QWidget* field) {
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                  field->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field, &menuKey);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        PlatformKey(menu->windowHandle(), Qt::Key_P, Qt::NoModifier, "p");
    }

    ScriptedUi ui;
    QWidget window;
    Edit* edit = nullptr;
    ComboBox* combo = nullptr;
    Memo* memo = nullptr;
    UpDownEdit* upDown = nullptr;
    std::vector<Field> fields;
};

TEST_F(Win1252Fields, TypedCharactersThatTheCodePageLacksAreRefusedWithABeepAndATip) {
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        field.setText("");
        ui.beeps = 0;
        QToolTip::hideText();
        TypeAt(field.widget, kRefusedNameTyped);
        EXPECT_EQ(field.text(), kRefusedNameKept);
        EXPECT_EQ(ui.beeps, 4);
        EXPECT_EQ(ShownRefusalTip(), "The character \u201C\u4EAC\u201D (U+4EAC) cannot be used here.");
        // Where the user looks: at the field, below its text's top.
        QWidget* tip = RefusalTipWindow();
        ASSERT_NE(tip, nullptr);
        const QRect at(field.widget->mapToGlobal(QPoint()), field.widget->size());
        EXPECT_GE(tip->x(), at.left());
        EXPECT_LE(tip->x(), at.right());
        EXPECT_GT(tip->y(), at.top());
        EXPECT_LE(tip->y(), at.bottom() + 32);
        // Allowed characters typed afterwards go in with no beep.
        TypeAt(field.widget, TypedText("ö"));
        EXPECT_EQ(field.text(), std::string(kRefusedNameKept) + "\xF6");
        EXPECT_EQ(ui.beeps, 4);
    }
}

TEST_F(Win1252Fields, APasteByCtrlVKeepsTheCharactersTheCodePageHoldsAndNamesTheOthers) {
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        field.setText("Zo\xEB ");
        ui.beeps = 0;
        QToolTip::hideText();
        PasteAt(field.widget, TypedText("Łódź 東京"));
        EXPECT_EQ(field.text(), field.pasteKeepsTheRest ? "Zo\xEB \xF3"
                                                          "d "
                                                        : "Zo\xEB ");
        EXPECT_EQ(ui.beeps, 1);
        // The number edit's paste is refused whole by its validation; it names the same characters.
        EXPECT_EQ(
            ShownRefusalTip(),
            "The characters \u201C\u0141\u201D (U+0141), \u201C\u017A\u201D (U+017A), \u201C\u6771\u201D "
            "(U+6771), \u201C\u4EAC\u201D (U+4EAC) cannot be used here.");
        // A paste the code page holds whole goes in as the edit's own, with no beep.
        PasteAt(field.widget, TypedText("Müller"));
        EXPECT_EQ(field.text(), std::string(field.pasteKeepsTheRest ? "Zo\xEB \xF3"
                                                                      "d "
                                                                    : "Zo\xEB ") +
                                    "M\xFCller");
        EXPECT_EQ(ui.beeps, 1);
    }
}

TEST_F(Win1252Fields, AnInputMethodsTextGoesInWithoutTheRefusedCharacters) {
    for (QWidget* field : std::vector<QWidget*>{edit, combo, memo}) {
        SCOPED_TRACE(field->objectName().toStdString());
        ui.beeps = 0;
        field->setFocus();
        QInputMethodEvent commit;
        commit.setCommitString(TypedText("ó東d"));
        QApplication::sendEvent(field, &commit);
        EXPECT_EQ(ui.beeps, 1);
        EXPECT_EQ(ShownRefusalTip(), "The character \u201C\u6771\u201D (U+6771) cannot be used here.");
    }
    EXPECT_EQ(edit->Text(),
              "\xF3"
              "d");
    EXPECT_EQ(combo->Text(),
              "\xF3"
              "d");
    EXPECT_EQ(memo->Text(),
              "\xF3"
              "d");
}

TEST_F(Win1252Fields, TheEditsContextMenuPasteKeepsTheCharactersTheCodePageHolds) {
    edit->SetText("Zo\xEB ");
    QGuiApplication::clipboard()->setText(TypedText("Łódź"));
    edit->setFocus();
    PasteByMenu(edit);
    EXPECT_EQ(edit->Text(),
              "Zo\xEB \xF3"
              "d");
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(ShownRefusalTip(),
              "The characters \u201C\u0141\u201D (U+0141), \u201C\u017A\u201D (U+017A) cannot be used here.");
}

// A one-line field takes a pasted text's first line, by the keys and by the edit's menu: a
// spreadsheet's cell comes with its line end and a column's cells with one each, and neither a
// line end nor the next line reaches the field, nor makes a cell that fits the field too long.
TEST_F(Win1252Fields, APasteIntoAOneLineFieldTakesTheFirstLineOfTheText) {
    const struct {
        const char* clipboard;
        const char* kept;
    } cases[] = {
        {"12345678\r\n", "12345678"}, {"NW-101\r\nNW-102\r\n", "NW-101"},
        {"NW-101\nNW-102", "NW-101"}, {"NW-101\rNW-102", "NW-101"},
        {"\r\nNW-102", ""},
    };
    edit->SetMaxLength(8);
    for (const auto& c : cases)
        for (QWidget* field : std::vector<QWidget*>{edit, combo}) {
            SCOPED_TRACE(field->objectName().toStdString() + " " + c.clipboard);
            edit->SetText("");
            combo->SetText("");
            QGuiApplication::clipboard()->setText(QString::fromLatin1(c.clipboard));
            field->setFocus();
            PlatformKey(window.windowHandle(), Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(field == edit ? edit->Text() : combo->Text(), c.kept);
            edit->SetText("");
            combo->SetText("");
            PlatformKey(window.windowHandle(), Qt::Key_Insert, Qt::ShiftModifier);
            EXPECT_EQ(field == edit ? edit->Text() : combo->Text(), c.kept);
        }
    edit->SetText("");
    QGuiApplication::clipboard()->setText(QStringLiteral("NW-101\r\n"));
    edit->setFocus();
    PasteByMenu(edit);
    EXPECT_EQ(edit->Text(), "NW-101");
    EXPECT_EQ(ui.beeps, 0);
}

// A password's field does not show what was typed in it, a refused character included.
TEST_F(Win1252Fields, APasswordsRefusedCharacterIsNotShown) {
    edit->SetPassword(true);
    TypeAt(edit, TypedText("pał"));
    EXPECT_EQ(edit->Text(), "pa");
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(ShownRefusalTip(), "A character that cannot be used here was refused.");
}

// A refused key changes nothing: no change event, and the typing before it is still undone and
// redone.
TEST_F(Win1252Fields, ARefusedKeyLeavesTheEditsEventsAndUndoAlone) {
    int changes = 0;
    edit->onChange = [&] { ++changes; };
    TypeAt(edit, TypedText("ab"));
    TypeAt(edit, TypedText("Ł"));
    EXPECT_EQ(changes, 2);
    PlatformKey(window.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), "");
    PlatformKey(window.windowHandle(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(edit->Text(), "ab");
}

// The program's own texts are never refused, every byte included (the five that Windows-1252
// leaves undefined come as their stand-ins), and the user types on after them. (The no-break
// space is left out: a multi-line edit's plain text gives it back as a blank.)
TEST_F(Win1252Fields, TheProgramsTextsAreNeverRefused) {
    std::string bytes;
    for (int b = 0x20; b < 0x100; ++b)
        if (b != 0xA0) bytes += static_cast<char>(b);
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        field.setText(bytes);
        ToEnd(field.widget);
        TypeAt(field.widget, "x");
        EXPECT_EQ(field.text(), bytes + "x");
    }
    EXPECT_EQ(ui.beeps, 0);
}

// An edit that holds a path takes every character of a file name: its guard stands aside.
TEST_F(Win1252Fields, AnEditWhoseValidatorIsRemovedTakesEveryCharacter) {
    edit->setValidator(nullptr);
    TypeAt(edit, TypedText("東京"));
    PasteAt(edit, TypedText("Łódź"));
    EXPECT_EQ(edit->text(), TypedText("東京Łódź"));
    EXPECT_EQ(ui.beeps, 0);
}

// A byte of printable ASCII but '=' and ';', as a record's field takes.
bool TakesRecordByte(unsigned char byte) {
    return byte >= 0x20 && byte < 0x7F && byte != '=' && byte != ';';
}

// A narrowed field refuses, as they are typed, the characters it does not take, those the code
// page holds too, with the beep and a tip that says what it takes; a paste, by the keys or by the
// edit's menu, and an input method's text that hold one are refused whole, the tip naming the first.
// Widened again, it takes the code page's characters.
TEST_F(Win1252Fields, ANarrowedFieldRefusesWhatItDoesNotTakeAsTypedAndAPasteWhole) {
    Win1252Input::Narrow(edit, TakesRecordByte, QStringLiteral("plain letters"));
    TypeAt(edit, TypedText("Łódź=x;y"));
    EXPECT_EQ(edit->Text(), "dxy");
    EXPECT_EQ(ui.beeps, 5);
    EXPECT_EQ(ShownRefusalTip(),
              "The character \u201C;\u201D (U+003B) cannot be used here: this field takes "
              "plain letters.");
    TypeAt(edit, TypedText("ó"));
    EXPECT_EQ(ShownRefusalTip(),
              "The character \u201C\u00F3\u201D (U+00F3) cannot be used here: this field "
              "takes plain letters.");
    EXPECT_EQ(ui.beeps, 6);

    PasteAt(edit, TypedText("Müller and Łódź"));
    EXPECT_EQ(edit->Text(), "dxy");
    EXPECT_EQ(ui.beeps, 7);
    EXPECT_EQ(ShownRefusalTip(),
              "The character \u201C\u00FC\u201D (U+00FC) cannot be used here: this field "
              "takes plain letters.");
    PasteAt(edit, TypedText(" Miller"));
    EXPECT_EQ(edit->Text(), "dxy Miller");
    EXPECT_EQ(ui.beeps, 7);

    QInputMethodEvent commit;
    commit.setCommitString(TypedText("d\u00F3"));
    QApplication::sendEvent(edit, &commit);
    EXPECT_EQ(edit->Text(), "dxy Miller");
    EXPECT_EQ(ui.beeps, 8);

    QGuiApplication::clipboard()->setText(TypedText("a=b"));
    PasteByMenu(edit);
    EXPECT_EQ(edit->Text(), "dxy Miller");
    EXPECT_EQ(ui.beeps, 9);
    EXPECT_EQ(ShownRefusalTip(),
              "The character \u201C=\u201D (U+003D) cannot be used here: this field takes "
              "plain letters.");

    Win1252Input::Narrow(edit, nullptr, {});
    TypeAt(edit, TypedText("ó="));
    EXPECT_EQ(edit->Text(), "dxy Miller\xF3=");
    EXPECT_EQ(ui.beeps, 9);
}

TEST(Win1252Input, NamesTheRefusedCharactersEachOnceAndAtMostFive) {
    EXPECT_EQ(Win1252Input::Refused(TypedText("aŁbŁ€😀ź")), TypedText("Ł😀ź"));
    EXPECT_EQ(Win1252Input::Without(TypedText("aŁb€😀ź\u0081")), TypedText("ab€\u0081"));
    EXPECT_EQ(Win1252Input::RefusalText(TypedText("😀")).toStdString(),
              "The character \u201C\U0001F600\u201D (U+1F600) cannot be used here.");
    EXPECT_EQ(
        Win1252Input::RefusalText(TypedText("ŁźĄĆĘŃ")).toStdString(),
        "The characters \u201C\u0141\u201D (U+0141), \u201C\u017A\u201D (U+017A), \u201C\u0104\u201D "
        "(U+0104), \u201C\u0106\u201D (U+0106), \u201C\u0118\u201D (U+0118), \u2026 cannot be used here.");
    EXPECT_EQ(Win1252Input::RefusalText(TypedText("é"), false, QStringLiteral("digits")).toStdString(),
              "The character \u201C\u00E9\u201D (U+00E9) cannot be used here: this field takes digits.");
    EXPECT_EQ(Win1252Input::RefusalText(TypedText("é"), true, QStringLiteral("digits")).toStdString(),
              "A character that cannot be used here was refused.");
}

}  // namespace
