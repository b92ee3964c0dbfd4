// The login and modify-password dialogs, answered through the scripted user interface.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "grid/TLoginForm.h"
#include "grid/TModifyPasswordForm.h"
#include "guisupport/ActiveWindow.h"
#include "guisupport/Keyboard.h"
#include "guisupport/ScriptedUi.h"
#include "toolkit/Edit.h"
#include "toolkit/QtText.h"

namespace {

const char kLoginMissing[] = "You have to provide valid user name and password";
const char kIncorrect[] = "User Name or Old Password is incorrect. Please enter value again.";
const char kInvalidCharacters[] =
    "Password contains invalid characters.\n"
    "Only alphanumeric and the following characters are allowed: !\"#$%&'()*+'-./:;<=>?@^_`{|}~";
const char kAboutToModify[] =
    "You are about to modify your password.\n\nPress OK button to proceed with the modification.";
// openssl md5 of "secret" and of "n3w!Pass": the last 8 bytes in Base64, first 8 characters.
const char kSecretProof[] = "jqt2kNKm";
const char kNewProof[] = "k6sIJffv";

QPushButton* Button(const Form& form, const char* name) {
    return form.Control<QPushButton>(name);
}

}  // namespace

// OK follows typing and not the content: a user name handed in by the caller doesn't enable it.
// Once enabled, the button stays so, and each click checks that both texts are there.
TEST(LoginForm, OkStaysDisabledUntilATypedTextAndBothTextsAreRequired) {
    ScriptedUi ui;
    std::string password;
    std::string userName = "given";
    TLoginForm form(nullptr, 8, password, userName);
    // The two boxes scripted after the dialog answer the two refused clicks. The callback has to
    // cause exactly these refusals before the click that succeeds.
    ui.ExpectModal<TLoginForm>([](TLoginForm& f) {
          EXPECT_EQ(FromQt(f.windowTitle()), "Login Information");
          auto* user = f.Control<Edit>("UserNameEdit");
          auto* pass = f.Control<Edit>("PasswordEdit");
          EXPECT_EQ(user->Text(), "given");
          EXPECT_EQ(user->maxLength(), 8);
          EXPECT_EQ(pass->maxLength(), 40);
          EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
          EXPECT_EQ(f.Control<QLabel>("UserNameLabel")->buddy(), user);
          EXPECT_EQ(f.Control<QLabel>("PasswordLabel")->buddy(), pass);
          auto* ok = Button(f, "OKButton");
          EXPECT_FALSE(ok->isEnabled());
          user->setFocus();
          TypeText(user, "r");
          EXPECT_TRUE(ok->isEnabled());
          ok->click();  // no password: refused
          EXPECT_TRUE(f.isVisible());
          // Turns the case round: now the password is there and the user name is missing, and the
          // same message is expected.
          user->clear();
          TypeText(pass, "pw");
          ok->click();  // no user name: refused
          EXPECT_TRUE(f.isVisible());
          TypeText(user, "bob");
          ok->click();
      })
        .ExpectBox("Login validation", kLoginMissing, BoxIcon::Error, BoxButtons::Ok, mrOk)
        .ExpectBox("Login validation", kLoginMissing, BoxIcon::Error, BoxButtons::Ok, mrOk);
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(userName, "bob");
    EXPECT_EQ(password, "pw");
}

TEST(LoginForm, EditsKeepToTheirLengthsAndHandBackWindows1252) {
    ScriptedUi ui;
    std::string password;
    std::string userName;
    TLoginForm form(nullptr, 8, password, userName);
    ui.ExpectModal<TLoginForm>([](TLoginForm& f) {
        auto* user = f.Control<Edit>("UserNameEdit");
        auto* pass = f.Control<Edit>("PasswordEdit");
        EXPECT_EQ(user->Text(), "");
        // Typing stops at 8 characters, so "José-María" ends after "José-Mar". In Windows-1252 the
        // accented letter is the single byte E9, so the text handed back also has 8 bytes.
        TypeText(user, QString::fromUtf8("Jos\u00e9-Mar\u00eda"));
        // One character more than the password edit takes; the 41st is dropped, not refused with a
        // message.
        TypeText(pass, QString(41, 'p'));
        EXPECT_EQ(pass->Text(), std::string(40, 'p'));
        Button(f, "OKButton")->click();
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(userName, "Jos\xE9-Mar");
    EXPECT_EQ(password, std::string(40, 'p'));
}

TEST(LoginForm, CancelLeavesTheTextsAndARefusedCloseIsRefusedOnce) {
    ScriptedUi ui;
    std::string password = "old";
    std::string userName = "keep";
    TLoginForm cancelled(nullptr, 8, password, userName);
    ui.ExpectModal<TLoginForm>([](TLoginForm& f) {
        // The password is changed before Cancel, to show that the caller's string is written on OK
        // only.
        TypeText(f.Control<Edit>("PasswordEdit"), "typed");
        Button(f, "CancelButton")->click();
    });
    EXPECT_EQ(cancelled.ShowModal(), mrCancel);
    EXPECT_EQ(userName, "keep");
    EXPECT_EQ(password, "old");

    TLoginForm refused(nullptr, 8, password, userName);
    ui.ExpectModal<TLoginForm>([](TLoginForm& f) {
          // With the user name emptied, OK is refused and the dialog stays open. The refusal
          // covers that one request only, so the following close goes through and ends with
          // mrCancel.
          f.Control<Edit>("UserNameEdit")->clear();
          Button(f, "OKButton")->click();
          EXPECT_TRUE(f.isVisible());
          f.close();  // the frame's close box: the next request closes
      }).ExpectBox("Login validation", kLoginMissing, BoxIcon::Error, BoxButtons::Ok, mrOk);
    EXPECT_EQ(refused.ShowModal(), mrCancel);
    EXPECT_EQ(userName, "keep");
}

TEST(ModifyPasswordForm, ShowsTheUserNameDisabledAndLimitsThePasswords) {
    ScriptedUi ui;
    std::string newPassword;
    std::string newProof;
    // The length limits all three password edits here. In the login dialog the same argument
    // limits the user name, while the password has a fixed limit of 40.
    TModifyPasswordForm form(nullptr, 8, newPassword, newProof, kSecretProof, "part");
    ui.ExpectModal<TModifyPasswordForm>([](TModifyPasswordForm& f) {
        EXPECT_EQ(FromQt(f.windowTitle()), "Modify User Password ");
        auto* user = f.Control<Edit>("UserNameEdit");
        EXPECT_EQ(user->Text(), "part");
        EXPECT_FALSE(user->isEnabled());
        EXPECT_FALSE(f.Control<QLabel>("UserNameLabel")->isEnabled());
        for (const char* name : {"OldPasswordEdit", "NewPasswordEdit", "ConfirmPasswordEdit"}) {
            auto* edit = f.Control<Edit>(name);
            EXPECT_EQ(edit->maxLength(), 8) << name;
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password) << name;
        }
        auto* ok = Button(f, "OKButton");
        EXPECT_FALSE(ok->isEnabled());
        // Text in one of the edits is enough to enable OK; whether the entries fit together is
        // checked on the click.
        TypeText(f.Control<Edit>("NewPasswordEdit"), "x");
        EXPECT_TRUE(ok->isEnabled());
        Button(f, "CancelButton")->click();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    EXPECT_EQ(newPassword, "");
    EXPECT_EQ(newProof, "");

    // Without a maximum length the edits are unlimited.
    TModifyPasswordForm unlimited(nullptr, 0, newPassword, newProof, kSecretProof, "part");
    ui.ExpectModal<TModifyPasswordForm>([](TModifyPasswordForm& f) {
        // 32767 is the default maximum length of a QLineEdit, so a length of 0 is not passed on to
        // the edit.
        EXPECT_EQ(f.Control<Edit>("OldPasswordEdit")->maxLength(), 32767);
        f.close();
    });
    EXPECT_EQ(unlimited.ShowModal(), mrCancel);
}

// The checks run in order and stop at the first failure, with its message, its emptied edits and
// its focus.
TEST(ModifyPasswordForm, ChecksRunInOrderWithTheirMessagesEditsAndFocus) {
    // Each row passes the checks before the one it is meant to fail. The second row breaks several
    // rules at once, and the message about the old password shows that this check comes first. A
    // wrong old password and a differing confirmation empty the edits; the other failures keep
    // them for correction.
    const struct {
        const char* name;
        const char* oldPassword;
        const char* newPassword;
        const char* confirmation;
        const char* message;
        bool emptied;       // the three password edits
        const char* focus;  // the edit that gets the focus, or null when it stays
    } cases[] = {
        {"wrong old password", "wrong", "abc", "abc", kIncorrect, true, "OldPasswordEdit"},
        {"wrong old password first", "wrong", "", "", kIncorrect, true, "OldPasswordEdit"},
        {"empty new password", "secret", "", "", "You have to provide valid new password.", false,
         "NewPasswordEdit"},
        {"blank", "secret", "a b", "a b", kInvalidCharacters, false, nullptr},
        {"accented letter", "secret", "caf\xE9", "caf\xE9", kInvalidCharacters, false, nullptr},
        {"character 127", "secret", "ab\x7F", "ab\x7F", kInvalidCharacters, false, nullptr},
        {"empty confirmation", "secret", "abc", "", "You have to confirm new password.", false,
         "ConfirmPasswordEdit"},
        {"different confirmation", "secret", "abc", "abd",
         "Newly entered password does not match. Please enter passwords again.", true, "OldPasswordEdit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new script for each row, so that a dialog or box left over from one case can't answer
        // for the next.
        ScriptedUi ui;
        std::string newPassword;
        std::string newProof;
        TModifyPasswordForm form(nullptr, 8, newPassword, newProof, kSecretProof, "part");
        ui.ExpectModal<TModifyPasswordForm>([&c](TModifyPasswordForm& f) {
              auto* old = f.Control<Edit>("OldPasswordEdit");
              auto* fresh = f.Control<Edit>("NewPasswordEdit");
              auto* confirm = f.Control<Edit>("ConfirmPasswordEdit");
              old->SetText(c.oldPassword);
              fresh->SetText(c.newPassword);
              confirm->SetText(c.confirmation);
              // Puts the focus on a button that no check moves it to. In the rows without a focus
              // edit, finding it there afterwards proves that the check left it alone.
              Button(f, "CancelButton")->setFocus();
              // A click on a disabled button does nothing, so the message that follows also shows
              // that setting the texts from code enables OK, just as typing does.
              Button(f, "OKButton")->click();
              EXPECT_TRUE(f.isVisible());
              EXPECT_EQ(f.ValidationMessage(), c.message);
              const std::vector<std::string> texts{old->Text(), fresh->Text(), confirm->Text()};
              if (c.emptied) {
                  // Three empty strings, one for each password edit.
                  EXPECT_EQ(texts, std::vector<std::string>(3));
              } else {
                  EXPECT_EQ(texts, (std::vector<std::string>{c.oldPassword, c.newPassword, c.confirmation}));
              }
              EXPECT_EQ(f.focusWidget(), c.focus ? static_cast<QWidget*>(f.Control<Edit>(c.focus))
                                                 : static_cast<QWidget*>(Button(f, "CancelButton")));
              // The user name stays even when the passwords are emptied; it goes only if it was
              // changed, as the next test shows.
              EXPECT_EQ(f.Control<Edit>("UserNameEdit")->Text(), "part");
              f.close();  // a refused close is refused once
          }).ExpectBox(TModifyPasswordForm::kCaption, c.message, BoxIcon::Error, BoxButtons::Ok, mrOk);
        EXPECT_EQ(form.ShowModal(), mrCancel);
        EXPECT_EQ(newPassword, "");
        EXPECT_EQ(newProof, "");
    }
}

TEST(ModifyPasswordForm, AUserNameChangedByOtherMeansEmptiesItAndThePasswords) {
    ScriptedUi ui;
    std::string newPassword;
    std::string newProof;
    TModifyPasswordForm form(nullptr, 8, newPassword, newProof, kSecretProof, "part");
    ui.ExpectModal<TModifyPasswordForm>([](TModifyPasswordForm& f) {
          // The edit is disabled, so the user can't type in it, but code can still change it. All
          // the passwords are valid here, so the changed name alone causes the refusal.
          f.Control<Edit>("UserNameEdit")->SetText("other");
          f.Control<Edit>("OldPasswordEdit")->SetText("secret");
          f.Control<Edit>("NewPasswordEdit")->SetText("abc");
          f.Control<Edit>("ConfirmPasswordEdit")->SetText("abc");
          Button(f, "OKButton")->click();
          EXPECT_EQ(f.Control<Edit>("UserNameEdit")->Text(), "");
          EXPECT_EQ(f.Control<Edit>("OldPasswordEdit")->Text(), "");
          EXPECT_EQ(f.Control<Edit>("ConfirmPasswordEdit")->Text(), "");
          Button(f, "CancelButton")->click();
      }).ExpectBox(TModifyPasswordForm::kCaption, kIncorrect, BoxIcon::Error, BoxButtons::Ok, mrOk);
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

// Every visible ASCII character passes, whatever the message lists; the confirmation can be
// declined and the dialog keeps its entries; OK hands back the password and its proof.
TEST(ModifyPasswordForm, ConfirmedChangeHandsBackTheNewPasswordAndItsProof) {
    ScriptedUi ui;
    std::string newPassword;
    std::string newProof;
    // A length of 0 leaves the edits unlimited, which the long password below needs.
    TModifyPasswordForm form(nullptr, 0, newPassword, newProof, kSecretProof, "part");
    std::string allVisible;
    // Codes 33 to 126 make 94 characters, the whole range that the check accepts. The blank at 32
    // and the character 127 lie just outside it and are refused in the table of cases above.
    for (int c = 33; c <= 126; ++c) allVisible += char(c);
    ui.ExpectModal<TModifyPasswordForm>([&](TModifyPasswordForm& f) {
          f.Control<Edit>("OldPasswordEdit")->SetText("secret");
          f.Control<Edit>("NewPasswordEdit")->SetText(allVisible);
          f.Control<Edit>("ConfirmPasswordEdit")->SetText(allVisible);
          // The first confirmation box is answered with Cancel, which returns to the dialog with
          // its entries intact. The second one, after the new entries, is answered with OK and
          // closes it.
          Button(f, "OKButton")->click();
          EXPECT_TRUE(f.isVisible());
          EXPECT_EQ(f.Control<Edit>("OldPasswordEdit")->Text(), "secret");
          EXPECT_EQ(f.Control<Edit>("ConfirmPasswordEdit")->Text(), allVisible);
          f.Control<Edit>("NewPasswordEdit")->SetText("n3w!Pass");
          f.Control<Edit>("ConfirmPasswordEdit")->SetText("n3w!Pass");
          Button(f, "OKButton")->click();
      })
        .ExpectBox(TModifyPasswordForm::kCaption, kAboutToModify, BoxIcon::Information, BoxButtons::OkCancel,
                   mrCancel)
        .ExpectBox(TModifyPasswordForm::kCaption, kAboutToModify, BoxIcon::Information, BoxButtons::OkCancel,
                   mrOk);
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(newPassword, "n3w!Pass");
    EXPECT_EQ(newProof, kNewProof);
    // The dialog is given this proof of the old password, not its text. Entering "secret" is
    // accepted because its proof is the same.
    EXPECT_EQ(TModifyPasswordForm::ComputeProof("secret"), kSecretProof);
}

TEST(LoginForm, OpensWithTheFocusInTheUserNameSoTypedKeysGoThere) {
    ScriptedUi ui;
    std::string password;
    std::string userName;
    TLoginForm form(nullptr, 8, password, userName);
    ui.ExpectModal<TLoginForm>([](TLoginForm& f) {
        // Runs the pending events first, as the focus is set only once the window has been
        // activated.
        QApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->objectName().toStdString(), "UserNameEdit");
        // The keys go to whatever has the focus, not to a named edit. This way the test also
        // covers the first focus and the step that Tab takes from the user name to the password.
        QTest::keyClicks(QApplication::focusWidget(), "name");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), "pw");
        EXPECT_EQ(f.Control<Edit>("UserNameEdit")->Text(), "name");
        EXPECT_EQ(f.Control<Edit>("PasswordEdit")->Text(), "pw");
        f.Control<QPushButton>("CancelButton")->click();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

// The password's field gives its text to no other program: the copy and cut keys and its menu's
// Copy and Cut leave the clipboard as it was. A password pasted from a password manager, or from
// a mail with its line end, goes in as it is, and Return logs in with it.
TEST(LoginForm, ThePasswordIsNeverCopiedOutAndAPastedOneLogsIn) {
    ScriptedUi ui;
    std::string password;
    std::string userName = "bob";
    TLoginForm form(nullptr, 8, password, userName);
    ui.ExpectModal<TLoginForm>([](TLoginForm& f) {
        Activate(&f);
        QWindow* keys = f.windowHandle();
        auto* pass = f.Control<Edit>("PasswordEdit");
        // Alt+P is the shortcut of the password's label, whose buddy is the edit, so the focus
        // moves there as it would for a user.
        PlatformKey(keys, Qt::Key_P, Qt::AltModifier, "p");
        ASSERT_EQ(QApplication::focusWidget(), pass);
        // Fills the edit by pasting and drops the line end that came along. Then it puts "before"
        // on the clipboard and selects the whole text, so that a copy key that worked would
        // replace "before" with the password.
        const auto pastePassword = [&] {
            PlatformKey(keys, Qt::Key_A, Qt::ControlModifier);
            PlatformKey(keys, Qt::Key_Delete);
            QGuiApplication::clipboard()->setText(QStringLiteral("s3cr3t!pass\r\n"));
            PlatformKey(keys, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(pass->Text(), "s3cr3t!pass");
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            PlatformKey(keys, Qt::Key_A, Qt::ControlModifier);
        };
        // Both usual key pairs for copy and for cut: Ctrl+C and Ctrl+Insert, Ctrl+X and
        // Shift+Delete.
        const struct {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
        } copyKeys[] = {{Qt::Key_C, Qt::ControlModifier},
                        {Qt::Key_Insert, Qt::ControlModifier},
                        {Qt::Key_X, Qt::ControlModifier},
                        {Qt::Key_Delete, Qt::ShiftModifier}};
        for (const auto& k : copyKeys) {
            SCOPED_TRACE(QKeySequence(k.key | k.modifiers).toString().toStdString());
            // Repeated in each round, because a cut key may remove the text or the selection and
            // leave the next key with nothing to copy.
            pastePassword();
            PlatformKey(keys, k.key, k.modifiers);
            EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "before");
        }
        pastePassword();
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), pass->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(pass, &menuKey);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        int copies = 0;
        for (QAction* item : menu->actions()) {
            const QString text = item->text();
            // The texts contain the "&" of their shortcut letter and may be followed by the key
            // combination, so only the beginning is compared.
            if (text.startsWith(QStringLiteral("&Copy")) || text.startsWith(QStringLiteral("Cu&t"))) {
                ++copies;
                EXPECT_FALSE(item->isEnabled()) << text.toStdString();
            }
        }
        // Makes sure that both entries were found; with other texts the loop would pass without
        // having checked anything.
        EXPECT_EQ(copies, 2);
        // An open menu takes the keyboard, so it is closed before Return is sent to the dialog.
        PlatformKey(menu->windowHandle(), Qt::Key_Escape);
        PlatformKey(keys, Qt::Key_Return);
        EXPECT_FALSE(f.isVisible());
        // If Return didn't log in, Escape closes the dialog. Otherwise ShowModal wouldn't return,
        // and the test would hang instead of failing.
        if (f.isVisible()) PlatformKey(keys, Qt::Key_Escape);
    });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(password, "s3cr3t!pass");
    // No beep means that none of the keys, nor the paste with its line end, was turned down
    // audibly.
    EXPECT_EQ(ui.beeps, 0);
}
