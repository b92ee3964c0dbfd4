/*
 * Builds a modeless find dialog and reports to its owner through three hooks. The search itself is
 * left to onFind, whose handler can read the text and options back through the getters. Those read
 * the controls directly, so no second copy of the settings can get out of step. Showing and hiding
 * drive onShow and onClose through the Qt events, whichever call or key caused them.
 */
#include "toolkit/FindDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "toolkit/DialogFocus.h"
#include "toolkit/DialogInput.h"
#include "toolkit/Edit.h"

FindDialog::FindDialog(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Find"));
    edit_ = new Edit(this, "FindEdit");
    auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
    label->setBuddy(edit_);
    auto* direction = new QGroupBox(QStringLiteral("Direction"), this);
    // Both radio buttons have the group box as parent, which makes them exclude each other:
    // checking one unchecks the other.
    up_ = new QRadioButton(QStringLiteral("&Up"), direction);
    up_->setObjectName(QStringLiteral("UpRadio"));
    down_ = new QRadioButton(QStringLiteral("&Down"), direction);
    down_->setObjectName(QStringLiteral("DownRadio"));
    down_->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(up_);
    directionLayout->addWidget(down_);
    wholeWord_ = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    wholeWord_->setObjectName(QStringLiteral("WholeWordCheck"));
    matchCase_ = new QCheckBox(QStringLiteral("Match &case"), this);
    matchCase_->setObjectName(QStringLiteral("MatchCaseCheck"));
    find_ = new QPushButton(QStringLiteral("&Find Next"), this);
    find_->setObjectName(QStringLiteral("FindButton"));
    find_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    // A push button in a QDialog is auto-default unless told otherwise, and would take over Enter
    // while it has the focus.
    cancel->setAutoDefault(false);

    // What to find and how on the left, the buttons in a column on the right; Tab goes through
    // them in that order.
    auto* grid = new QGridLayout;
    grid->addWidget(label, 0, 0);
    grid->addWidget(edit_, 0, 1);
    grid->addWidget(wholeWord_, 1, 0, 1, 2);
    grid->addWidget(matchCase_, 2, 0);
    grid->addWidget(direction, 2, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(find_);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    DialogFocus::SetTabOrder({edit_, wholeWord_, matchCase_, up_, down_, find_, cancel});

    // Run once by hand because textChanged reports only later changes. With an empty text the
    // default button is disabled, so Enter starts no search either.
    auto enableFind = [this] { find_->setEnabled(!edit_->text().isEmpty()); };
    enableFind();
    connect(edit_, &QLineEdit::textChanged, this, enableFind);
    connect(find_, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, hence the test. The dialog stays open for the
        // next search.
        if (onFind) onFind();
    });
    connect(cancel, &QPushButton::clicked, this, &FindDialog::CloseDialog);
}

// On a dialog already showing, show() does nothing and onShow does not run again; the two calls
// after it bring the window forward.
void FindDialog::Execute() {
    show();
    raise();
    activateWindow();
    // What the user types next is the text to find, also before the window system gives the
    // dialog the keyboard.
    DialogInput::HoldUntilActive(this);
}

void FindDialog::CloseDialog() {
    close();
}

std::string FindDialog::FindText() const {
    return edit_->Text();
}

void FindDialog::SetFindText(const std::string& text) {
    edit_->SetText(text);
}

bool FindDialog::Down() const {
    return down_->isChecked();
}

void FindDialog::SetDown(bool down) {
    (down ? down_ : up_)->setChecked(true);
}

bool FindDialog::MatchCase() const {
    return matchCase_->isChecked();
}

void FindDialog::SetMatchCase(bool match) {
    matchCase_->setChecked(match);
}

bool FindDialog::WholeWord() const {
    return wholeWord_->isChecked();
}

void FindDialog::SetWholeWord(bool whole) {
    wholeWord_->setChecked(whole);
}

void FindDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous event comes from the window system, such as a restore from a minimise, and is
    // no new opening.
    if (event->spontaneous()) return;
    DialogFocus::Open(this, nullptr);
    if (onShow) onShow();
    DialogFocus::Confirm(this);
}

void FindDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Cancel, Esc and the close box all end in a hide, so onClose runs here for each of them; a
    // minimise does not count.
    if (!event->spontaneous() && onClose) onClose();
}
