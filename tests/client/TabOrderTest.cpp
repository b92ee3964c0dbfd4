// Every dialog of the program walked with Tab as a keyboard user walks it: the focus visits each
// control that takes it once, in reading order (TabOrder.h), and comes back round; a control that
// only a click reaches, or a grid that keeps Tab for its cells, fails the walk. The dialogs are
// those of the program's table, the find dialog of the grid windows, the filter dialog with each of
// its value editors, and the screens as they open for a new record. The same dialogs, and the
// screens in each of their modes, are read for their Alt letters: each leads to one control.
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../grid/DialogControls.h"
#include "ClientGridFixture.h"
#include "ProgramDialogs.h"
#include "client/TAccountScreenForm.h"
#include "client/TPositionScreenForm.h"
#include "client/TWaitProgressForm.h"
#include "grid/TFilterForm.h"
#include "grid/TFilterToolsForm.h"
#include "guisupport/ActiveWindow.h"
#include "guisupport/TabOrder.h"
#include "toolkit/CheckBox.h"
#include "toolkit/CheckListBox.h"
#include "toolkit/Edit.h"
#include "toolkit/FindDialog.h"
#include "toolkit/Form.h"
#include "toolkit/QtText.h"
#include "toolkit/RadioGroup.h"

namespace {

using Stops = std::vector<std::string>;

class TabOrderTest : public ClientGridFixture {
protected:
    // The window shown and active as the user meets it: Tab from where the focus went goes round
    // its controls in reading order.
    void ExpectReadingOrder(QWidget& window) {
        Activate(&window);
        const Stops read = tab_order::ReadingOrder(&window);
        const Stops walked = tab_order::TabWalk(&window);
        // A dialog that shows no control yet (a wait without its OK) has nothing for Tab.
        if (read.empty()) {
            EXPECT_EQ(walked, Stops{});
        } else {
            ASSERT_FALSE(walked.empty()) << "no control has the focus";
            EXPECT_EQ(walked, tab_order::From(read, walked.front()));
        }
        window.hide();
    }
};

// The Alt letters of a window's shown controls (buttons, labels, group boxes, pages) that do not
// act: a letter that two of them carry (Alt then only moves between them), and a label's letter
// that leads to no control.
std::vector<std::string> MnemonicFaults(QWidget& window) {
    std::map<QString, std::vector<QString>> carriers;
    std::vector<std::string> faults;
    const auto carry = [&](const QString& text) {
        const QKeySequence letter = QKeySequence::mnemonic(text);
        if (!letter.isEmpty()) carriers[letter.toString()].push_back(text);
    };
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&window)) continue;
        if (const auto* button = qobject_cast<QAbstractButton*>(control)) {
            carry(button->text());
        } else if (const auto* label = qobject_cast<QLabel*>(control)) {
            carry(label->text());
            if (!QKeySequence::mnemonic(label->text()).isEmpty() && !label->buddy())
                faults.push_back(FromQt(label->text()) + " leads nowhere");
        } else if (const auto* box = qobject_cast<QGroupBox*>(control)) {
            carry(box->title());
        } else if (const auto* pages = qobject_cast<QTabBar*>(control)) {
            for (int i = 0; i < pages->count(); ++i) carry(pages->tabText(i));
        }
    }
    for (const auto& [letter, texts] : carriers) {
        if (texts.size() < 2) continue;
        std::string shared = FromQt(letter) + " of";
        for (const QString& text : texts) shared += " " + FromQt(text);
        faults.push_back(shared);
    }
    return faults;
}

}  // namespace

// The walk itself: a control that a click reaches and Tab does not, and a Tab order against the
// reading order, are found.
TEST_F(TabOrderTest, TheWalkFindsAControlTabMissesAndAnOrderAgainstTheReading) {
    Form form(&area);
    auto* layout = new QGridLayout(&form);
    auto* first = new Edit(&form, "First");
    auto* clickOnly = new Edit(&form, "ClickOnly");
    clickOnly->setFocusPolicy(Qt::ClickFocus);
    auto* right = new Edit(&form, "Right");
    auto* below = new Edit(&form, "Below");
    layout->addWidget(first, 0, 0);
    layout->addWidget(right, 0, 1);
    layout->addWidget(clickOnly, 1, 0);
    layout->addWidget(below, 2, 0);
    QWidget::setTabOrder(first, below);
    QWidget::setTabOrder(below, right);
    form.ShowModeless();
    Activate(&form);
    first->setFocus();
    EXPECT_EQ(tab_order::ReadingOrder(&form), (Stops{"First", "Right", "ClickOnly", "Below"}));
    EXPECT_EQ(tab_order::TabWalk(&form), (Stops{"First", "Below", "Right"}));
}

TEST_F(TabOrderTest, TabGoesRoundEveryDialogInReadingOrder) {
    ProgramDialogs dialogs(*session, titles);
    for (const ProgramDialogs::Dialog& d : dialogs.All()) {
        SCOPED_TRACE(d.name);
        const std::unique_ptr<Form> form = d.make(&area);
        form->ShowModeless();
        ExpectReadingOrder(*form);
    }
    {
        SCOPED_TRACE("find");
        FindDialog find(&area);
        find.Execute();
        ExpectReadingOrder(find);
    }
    EXPECT_EQ(ui.Pending(), 0u);
}

// The screens of a new position and of a new account, and the result of pending operations.
TEST_F(TabOrderTest, TabGoesRoundTheScreensInReadingOrder) {
    session->UserTypeP = true;
    {
        SCOPED_TRACE("position");
        TPositionScreenForm form(&area, session.get());
        form.mCreateMode = true;
        form.ShowModeless();
        ExpectReadingOrder(form);
    }
    {
        SCOPED_TRACE("account");
        TAccountScreenForm form(&area, *session, AccountDisplayData(),
                                EnumBraeKTSAccountEntryAction::CreateNewAccount);
        form.ShowModeless();
        ExpectReadingOrder(form);
    }
    {
        SCOPED_TRACE("pending operations with their result");
        TWaitProgressForm form(&area, session.get());
        form.SetResultLogFileName(dir.File("import.log"));
        form.ShowModeless();
        form.ProcessWaitTimer();
        ASSERT_TRUE(form.IsFinished());
        ExpectReadingOrder(form);
    }
}

// The filter dialog with each editor of a column's condition in its place, and with the list of
// the columns to compare with: Tab reaches the editor where it stands, between the condition and
// the alerts.
TEST_F(TabOrderTest, TabGoesRoundTheFilterDialogWithEveryEditor) {
    HistoryView view;
    TFilterToolsForm tools(nullptr, 0);
    TFilterForm form(&area, true, titles, view);
    form.SetToolsForm(&tools);
    form.ShowModeless();
    if (!form.ColumnCheckListBox->IsChecked(0)) Toggle(form.ColumnCheckListBox, 0);
    for (int condition = 0; condition < 8; ++condition) {
        SCOPED_TRACE(condition);
        form.BoolOperatorsRadioGroup->Button(condition)->click();
        ExpectReadingOrder(form);
    }
    SCOPED_TRACE("compared with a column");
    form.BoolOperatorsRadioGroup->Button(0)->click();
    form.CompareWithColumnValueCheckBox->click();
    ExpectReadingOrder(form);
}

// The check itself: a letter that two buttons share and a label's letter without its control are
// found.
TEST_F(TabOrderTest, TheLetterCheckFindsASharedLetterAndALabelLeadingNowhere) {
    Form form(&area);
    auto* layout = new QGridLayout(&form);
    layout->addWidget(new QPushButton(QStringLiteral("&Go"), &form), 0, 0);
    layout->addWidget(new QPushButton(QStringLiteral("&Gone"), &form), 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("&Name"), &form), 1, 0);
    layout->addWidget(new Edit(&form, "NameEdit"), 1, 1);
    EXPECT_EQ(MnemonicFaults(form), (Stops{"&Name leads nowhere", "Alt+G of &Go &Gone"}));
}

// Every dialog, and the account and position screens in each of their modes: each Alt letter is
// one control's, and a label's leads to its control.
TEST_F(TabOrderTest, EveryAltLetterOfADialogLeadsToOneControl) {
    const auto expectNone = [](QWidget& window) {
        EXPECT_EQ(MnemonicFaults(window), Stops{});
        window.hide();
    };
    ProgramDialogs dialogs(*session, titles);
    for (const ProgramDialogs::Dialog& d : dialogs.All()) {
        SCOPED_TRACE(d.name);
        const std::unique_ptr<Form> form = d.make(&area);
        form->ShowModeless();
        expectNone(*form);
    }
    {
        SCOPED_TRACE("find");
        FindDialog find(&area);
        find.Execute();
        expectNone(find);
    }
    using Mode = TAccountScreenForm::Mode;
    for (Mode mode : {Mode::CreateNewAccount, Mode::UpdateExistingAccount, Mode::CreateNewMasterAccount,
                      Mode::UpdateExistingMasterAccount, Mode::NewNonReportableAccount,
                      Mode::UpdateNonReportableAccount}) {
        SCOPED_TRACE(std::string("account screen, mode ") + char(mode));
        TAccountScreenForm form(&area, *session, AccountDisplayData(), mode);
        form.ShowModeless();
        expectNone(form);
    }
    for (bool participant : {false, true}) {
        session->UserTypeP = participant;
        for (bool create : {false, true}) {
            SCOPED_TRACE(std::string("position screen") + (create ? ", new" : "") +
                         (participant ? ", participant" : ""));
            TPositionScreenForm form(&area, session.get());
            form.mCreateMode = create;
            form.ShowModeless();
            expectNone(form);
        }
    }
}
