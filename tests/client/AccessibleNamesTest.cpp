// Every control of every dialog and screen of the program, as a screen reader finds it through the
// accessibility interfaces: a control that takes input or acts is named, by what it is for and not
// by its value or by punctuation, and no two controls of one window share a name; an error a form
// shows in red is heard as an alert, announced when it shows. The dialogs are walked as each of
// their modes shows them, the filter dialog with each of its value editors.
#include <QAccessible>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../grid/DialogControls.h"
#include "AccessibleNames.h"
#include "ClientGridFixture.h"
#include "ProgramDialogs.h"
#include "client/TAccountScreenForm.h"
#include "client/TPositionScreenForm.h"
#include "client/TServerConnectionForm.h"
#include "client/TWaitProgressForm.h"
#include "core/ServerAddressList.h"
#include "grid/TFilterForm.h"
#include "grid/TFilterToolsForm.h"
#include "guisupport/Announcements.h"
#include "toolkit/AlertLabel.h"
#include "toolkit/CheckBox.h"
#include "toolkit/ComboBox.h"
#include "toolkit/RadioGroup.h"

namespace {

using Problems = std::vector<std::string>;

class AccessibleNamesTest : public ClientGridFixture {
protected:
    // The form shown as the user meets it, then set up as the user leaves it for the walk.
    Problems Walk(Form& form, const std::function<void(Form&)>& setUp = {}) {
        form.ShowModeless();
        QApplication::processEvents();
        if (setUp) setUp(form);
        Problems problems = NameProblems(&form);
        const Problems alerts = AlertProblems(&form);
        problems.insert(problems.end(), alerts.begin(), alerts.end());
        form.hide();
        return problems;
    }
};

using Mode = EnumBraeKTSAccountEntryAction;

}  // namespace

// The check itself refuses what a screen reader would say wrongly.
TEST_F(AccessibleNamesTest, TheCheckRefusesEmptyValueLikePunctuationAndSharedNames) {
    Form form(&area);
    auto* layout = new QVBoxLayout(&form);
    auto* browse = new QPushButton(QStringLiteral("..."), &form);
    auto* unnamed = new Edit(&form, "Unnamed");
    auto* byValue = new ComboBox(&form, "ByValue");
    byValue->AddItems({"Call", "Put"});
    byValue->SetItemIndex(0);
    byValue->setAccessibleName(QStringLiteral("Call"));
    auto* first = new CheckBox(&form, "First", "&Alerts");
    auto* second = new CheckBox(&form, "Second", "Alerts");
    // Errors in red: in a plain label, and in an alert; a red mark is no error.
    auto* plainError = new QLabel(QStringLiteral("Wrong"), &form);
    plainError->setObjectName("PlainError");
    auto* alert = new AlertLabel(&form, "Alert");
    auto* mark = new QLabel(QStringLiteral(" * "), &form);
    for (QLabel* red : {plainError, static_cast<QLabel*>(alert), mark})
        red->setStyleSheet(QStringLiteral("color: red"));
    for (QWidget* w : std::vector<QWidget*>{browse, unnamed, byValue, first, second, plainError, alert, mark})
        layout->addWidget(w);
    const std::string edit = std::to_string(int(QAccessible::EditableText));
    const std::string combo = std::to_string(int(QAccessible::ComboBox));
    const std::string button = std::to_string(int(QAccessible::PushButton));
    const std::string check = std::to_string(int(QAccessible::CheckBox));
    EXPECT_EQ(Walk(form), (Problems{button + "  \"...\": punctuation", edit + " Unnamed \"\": no name",
                                    combo + " ByValue \"Call\": named by its value",
                                    check + " Second \"Alerts\": also " + check + " First",
                                    "PlainError \"Wrong\": an error not heard as an alert"}));
}

TEST_F(AccessibleNamesTest, EveryDialogNamesItsControlsByTheirPurpose) {
    ProgramDialogs dialogs(*session, titles);
    for (const ProgramDialogs::Dialog& d : dialogs.All()) {
        SCOPED_TRACE(d.name);
        const std::unique_ptr<Form> form = d.make(&area);
        EXPECT_EQ(Walk(*form), Problems{});
    }
    EXPECT_EQ(ui.Pending(), 0u);
}

// The account screen in each mode, for a participant and for a Jek user; the position screen for
// a new position and for a modification.
TEST_F(AccessibleNamesTest, TheScreensNameTheirControlsInEveryMode) {
    for (const char user : {'P', 'M'}) {
        session->UserTypeP = user == 'P';
        session->UserTypeM = user == 'M';
        for (const Mode mode : {Mode::CreateNewAccount, Mode::UpdateExistingAccount,
                                Mode::CreateNewMasterAccount, Mode::UpdateExistingMasterAccount,
                                Mode::NewNonReportableAccount, Mode::UpdateNonReportableAccount}) {
            SCOPED_TRACE(std::string(1, user) + " " + char(mode));
            AccountDisplayData account;
            account.MasterAccountId.SetString("M-1");
            TAccountScreenForm form(&area, *session, account, mode);
            EXPECT_EQ(Walk(form), Problems{});
        }
    }
    for (const bool create : {true, false}) {
        SCOPED_TRACE(create ? "new position" : "modified position");
        TPositionScreenForm form(&area, session.get());
        form.mCreateMode = create;
        EXPECT_EQ(Walk(form), Problems{});
    }
}

// A required field's red star is heard as "Required", and the field says it is required, as long
// as the mode shows the star; a master account's number shows none.
TEST_F(AccessibleNamesTest, ARequiredFieldsMarkIsHeardAsRequired) {
    const auto said = [](QWidget* widget, QAccessible::Text text) {
        return QAccessible::queryAccessibleInterface(widget)->text(text).toStdString();
    };
    session->UserTypeP = true;
    for (const Mode mode : {Mode::CreateNewAccount, Mode::CreateNewMasterAccount}) {
        SCOPED_TRACE(char(mode));
        TAccountScreenForm form(&area, *session, AccountDisplayData(), mode);
        form.ShowModeless();
        auto* mark = form.Control<QWidget>("mpRequiredNumberLabel");
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(said(mark, QAccessible::Name), "Required");
        EXPECT_EQ(said(form.Control<QWidget>("mpNumberEdit"), QAccessible::Description),
                  mode == Mode::CreateNewAccount ? "Required" : "");
        EXPECT_EQ(mark->isVisible(), mode == Mode::CreateNewAccount);
        EXPECT_EQ(said(form.Control<QWidget>("mpAccountOwnerIDEdit"), QAccessible::Description), "Required");
        EXPECT_EQ(said(form.Control<QWidget>("mpPhoneEdit"), QAccessible::Description), "");
        form.hide();
    }
    TPositionScreenForm position(&area, session.get());
    position.mCreateMode = true;
    position.ShowModeless();
    EXPECT_EQ(said(position.mpAccountNumberEdit, QAccessible::Description), "Required");
    EXPECT_EQ(said(position.mpAccountNumberEdit, QAccessible::Name), "Account Number");
    EXPECT_EQ(said(position.SymbolsButton, QAccessible::Name), "Choose instrument");
    EXPECT_EQ(said(position.mpCallPutCodeComboBox, QAccessible::Name), "Call Put Code");
    position.hide();
}

// A field says its format after its name; the pending-operations dialog names the field of its log
// once its result shows, and tells its result as it shows.
TEST_F(AccessibleNamesTest, TheServersFieldSaysItsFormatAndTheResultNamesItsLogField) {
    TServerConnectionForm servers(&area, ServerAddressList());
    servers.ShowModeless();
    QAccessibleInterface* field =
        QAccessible::queryAccessibleInterface(servers.Control<QWidget>("ServersEdit"));
    EXPECT_EQ(field->text(QAccessible::Name).toStdString(), "Servers");
    EXPECT_EQ(field->text(QAccessible::Description), servers.Control<QLabel>("ServersHintLabel")->text());
    servers.hide();

    TWaitProgressForm wait(&area, session.get());
    wait.SetResultLogFileName(dir.File("import.log"));
    Announcements announcements;
    EXPECT_EQ(Walk(wait, [](Form& f) { static_cast<TWaitProgressForm&>(f).ProcessWaitTimer(); }), Problems{});
    EXPECT_TRUE(wait.IsFinished());
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(wait.ResultLogFileEdit)->text(QAccessible::Name).toStdString(),
        "Log file");
    EXPECT_EQ(announcements.Count(wait.ItemLabel, QAccessible::Alert), 1);
}

// The filter dialog with its alerts, and with each editor of a column's condition in its place.
TEST_F(AccessibleNamesTest, TheFilterDialogNamesItsControlsWithEveryEditor) {
    HistoryView view;
    TFilterToolsForm tools(nullptr, 0);
    TFilterForm form(&area, true, titles, view);
    form.SetToolsForm(&tools);
    EXPECT_EQ(Walk(form,
                   [](Form& f) {
                       auto& dialog = static_cast<TFilterForm&>(f);
                       dialog.EnableSoundAlertCheckBox->click();
                       dialog.EnablePopupAlertCheckbox->click();
                   }),
              Problems{});
    // Each condition with its editor, then the comparison with its list of columns.
    for (int condition = 0; condition < 8; ++condition) {
        SCOPED_TRACE(condition);
        EXPECT_EQ(Walk(form,
                       [condition](Form& f) {
                           auto& dialog = static_cast<TFilterForm&>(f);
                           if (!dialog.ColumnCheckListBox->IsChecked(0)) Toggle(dialog.ColumnCheckListBox, 0);
                           dialog.BoolOperatorsRadioGroup->Button(condition)->click();
                       }),
                  Problems{});
    }
    EXPECT_EQ(Walk(form,
                   [](Form& f) {
                       auto& dialog = static_cast<TFilterForm&>(f);
                       dialog.BoolOperatorsRadioGroup->Button(0)->click();
                       dialog.CompareWithColumnValueCheckBox->click();
                   }),
              Problems{});
}
