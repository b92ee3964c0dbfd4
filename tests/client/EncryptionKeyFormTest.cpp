/*
 * Runs the encryption key dialog modally through scripted steps and checks its result and the key
 * it hands back. Each script is registered before ShowModal, which carries it out while the dialog
 * is open; the result and GetKey are checked after it returns. The cases cover typing, pasting,
 * OK, Cancel and the frame's close, and call the static CheckKey directly for the validation
 * rules. A changed key is expected back only after an accepted OK.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>

#include "client/TEncryptionKeyForm.h"
#include "guisupport/ActiveWindow.h"
#include "guisupport/Keyboard.h"
#include "guisupport/ScriptedUi.h"
#include "toolkit/Action.h"
#include "toolkit/Edit.h"

namespace {

// Both texts are compared in full, as results of CheckKey and as the contents of the message box,
// so a change of wording in the dialog has to be made here too.
const char kLengthText[] = "Encryption key must be 16 characters long.";
const char kCharacterText[] =
    "Only the following characters are accepted:\r\nletters 'A to Z' or 'a to z' or digits '0 to 9' or "
    "characters '/' and '+'";

}  // namespace

TEST(EncryptionKeyFormTest, ShowsTheKeyAndEnablesOkOnlyAfterAChange) {
    ScriptedUi ui;
    TEncryptionKeyForm form(nullptr, "0123456789abcdef");
    ui.ExpectModal<TEncryptionKeyForm>([](TEncryptionKeyForm& f) {
        EXPECT_EQ(f.windowTitle().toStdString(), "Store Encryption Key");
        Edit* edit = f.Control<Edit>("EncryptionKeyEdit");
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->Text(), "0123456789abcdef");
        EXPECT_EQ(edit->maxLength(), 16);
        auto* ok = f.Control<QPushButton>("OkButton");
        EXPECT_FALSE(ok->isEnabled());
        ok->click();  // does nothing while disabled
        EXPECT_TRUE(f.isVisible());
        // Sixteen accepted characters, including '/' and '+', so the second click passes
        // validation and ends the dialog.
        edit->SetText("ABCDEFGHabcdef/+");
        EXPECT_TRUE(ok->isEnabled());
        ok->click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.GetKey(), "ABCDEFGHabcdef/+");
}

TEST(EncryptionKeyFormTest, TheEditTakesAtMostSixteenCharacters) {
    ScriptedUi ui;
    TEncryptionKeyForm form(nullptr, "");
    ui.ExpectModal<TEncryptionKeyForm>([](TEncryptionKeyForm& f) {
        Edit* edit = f.Control<Edit>("EncryptionKeyEdit");
        edit->setFocus();
        // Eighteen characters are typed; the last two, X and Y, must be dropped and the first
        // sixteen kept.
        TypeText(edit, "0123456789abcdefXY");
        EXPECT_EQ(edit->Text(), "0123456789abcdef");
        f.Control<QPushButton>("OkButton")->click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.GetKey(), "0123456789abcdef");
}

// The key copied from a mail or a spreadsheet's cell comes with its line end: Ctrl+V puts the key
// in the field, and Return stores it.
TEST(EncryptionKeyFormTest, AKeyPastedWithItsLineEndIsStored) {
    ScriptedUi ui;
    TEncryptionKeyForm form(nullptr, "");
    ui.ExpectModal<TEncryptionKeyForm>([](TEncryptionKeyForm& f) {
        Activate(&f);
        // The clipboard holds the sixteen characters of the key plus a carriage return and a line
        // feed, eighteen in all; only the key may arrive in the field.
        QGuiApplication::clipboard()->setText(QStringLiteral("AZaz09/+AZaz09/+\r\n"));
        PlatformKey(f.windowHandle(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f.Control<Edit>("EncryptionKeyEdit")->Text(), "AZaz09/+AZaz09/+");
        PlatformKey(f.windowHandle(), Qt::Key_Return);
        EXPECT_FALSE(f.isVisible());
        // A way out if Return did not close the dialog: without it ShowModal would not return and
        // the test would hang instead of failing.
        if (f.isVisible()) PlatformKey(f.windowHandle(), Qt::Key_Escape);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(form.GetKey(), "AZaz09/+AZaz09/+");
    EXPECT_EQ(ui.beeps, 0);
}

// A key of fifteen characters ending in '=' breaks both rules and must give the length text; with
// sixteen, the character text. The literal with \xe9 is split because the following f would
// otherwise be read as part of the hex escape.
TEST(EncryptionKeyFormTest, ChecksRunInOrderAndTheFirstBadCharacterDecides) {
    const struct {
        const char* key;
        const char* text;  // empty: valid
    } cases[] = {
        {"0123456789abcde", kLengthText},
        {"", kLengthText},
        {"0123456789abcd=", kLengthText},  // the length comes first
        {"0123456789abcde=", kCharacterText},
        {"-123456789abcdef", kCharacterText},
        {"0123 56789abcdef", kCharacterText},
        {"0123456789abcd\xe9"
         "f",
         kCharacterText},
        {"AZaz09/+AZaz09/+", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(TEncryptionKeyForm::CheckKey(c.key), c.text) << c.key;
}

TEST(EncryptionKeyFormTest, RefusedOkShowsTheBoxAndARefusedCloseIsRefusedOnce) {
    ScriptedUi ui;
    TEncryptionKeyForm form(nullptr, "0123456789abcdef");
    ui.ExpectModal<TEncryptionKeyForm>([&ui](TEncryptionKeyForm& f) {
        Edit* edit = f.Control<Edit>("EncryptionKeyEdit");
        auto* ok = f.Control<QPushButton>("OkButton");
        edit->SetText("0123456789abcde");
        // The box is expected before the click, since it opens and is answered while the click is
        // being handled.
        ui.ExpectBox("Encryption Key Validation", kLengthText, BoxIcon::Error, BoxButtons::Ok, mrOk);
        ok->click();
        EXPECT_TRUE(f.isVisible());
        edit->SetText("0123456789abcde=");
        ui.ExpectBox("Encryption Key Validation", kCharacterText, BoxIcon::Error, BoxButtons::Ok, mrOk);
        ok->click();
        EXPECT_TRUE(f.isVisible());
        // The refusal held for that one close only: the frame's close box now closes with Cancel.
        f.close();
    });
    // The field still holds the refused text at this point, yet GetKey must return the key the
    // form was opened with.
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(form.GetKey(), "0123456789abcdef");
}

TEST(EncryptionKeyFormTest, CancelLeavesTheKey) {
    ScriptedUi ui;
    TEncryptionKeyForm form(nullptr, "0123456789abcdef");
    ui.ExpectModal<TEncryptionKeyForm>([](TEncryptionKeyForm& f) {
        // A valid key of sixteen characters, so nothing but the Cancel button can keep it from
        // being taken.
        f.Control<Edit>("EncryptionKeyEdit")->SetText("ffffffffffffffff");
        f.Control<QPushButton>("CancelButton")->click();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(form.GetKey(), "0123456789abcdef");
}
