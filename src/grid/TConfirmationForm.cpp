/*
 * Asks the user to confirm an operation, if required by typing an expected number. Typing sets
 * changed_, which enables OK; OkExecute then compares the number and, if it is wrong, clears
 * mayClose_ so that the close query refuses once. The constructor ends its layout work with
 * FitMessage, which sizes the message area to the text and falls back to scrolling when the dialog
 * would not fit the screen.
 */
#include "grid/TConfirmationForm.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "fields/MIntX.h"
#include "toolkit/Action.h"
#include "toolkit/Edit.h"
#include "toolkit/QtText.h"
#include "toolkit/UiHost.h"

namespace {

// The message's lines wrap at this width.
constexpr int kMessageWidth = 320;

}  // namespace

TConfirmationForm::TConfirmationForm(QWidget* owner, int32_t expected, bool confirmationRequired,
                                     const std::string& caption, const std::string& message)
    : Form(owner), caption_(caption), confirmationRequired_(confirmationRequired), expected_(expected) {
    setObjectName("ConfirmationForm");
    SetCentreOnOwner(true);
    confirmationLabel_ = new QLabel(QStringLiteral("&Total number of records"), this);
    confirmationLabel_->setObjectName("ConfirmationLabel");
    confirmationEdit_ = new Edit(this, "ConfirmationEdit");
    confirmationLabel_->setBuddy(confirmationEdit_);
    auto* group = new QGroupBox(QStringLiteral("Action Details"), this);
    messageLabel_ = new QLabel(ToQt(message));
    messageLabel_->setObjectName("MessageLabel");
    // Plain text keeps characters such as < and & in the message from being read as markup.
    messageLabel_->setTextFormat(Qt::PlainText);
    messageLabel_->setWordWrap(true);
    messageArea_ = new QScrollArea(group);
    messageArea_->setObjectName("MessageArea");
    messageArea_->setFrameShape(QFrame::NoFrame);
    messageArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    messageArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area takes ownership of the label, which was made without a parent.
    messageArea_->setWidget(messageLabel_);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(messageArea_);
    auto* ok = new QPushButton(QStringLiteral("O&K"), this);
    ok->setObjectName("OKButton");
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName("CancelButton");
    okAction_ = new Action(this, "O&K");
    actions_.Add(okAction_);
    okAction_->setObjectName("OKAction");
    // When no number is required, OK is enabled at once; otherwise any edit enables it, and
    // whether the number is right is tested only in OkExecute.
    okAction_->onUpdate = [this](Action& a) { a.SetEnabled(changed_ || !confirmationRequired_); };
    okAction_->onExecute = [this](Action&) { OkExecute(); };
    BindButton(ok, mrOk, okAction_);
    BindButton(cancel, mrCancel);
    SetDefaultButton(cancel);
    SetCancelButton(cancel);
    auto* layout = new QGridLayout(this);
    layout->addWidget(confirmationLabel_, 0, 0);
    layout->addWidget(confirmationEdit_, 0, 1);
    layout->addWidget(group, 1, 0, 1, 2);
    layout->addWidget(ok, 2, 0);
    layout->addWidget(cancel, 2, 1);
    // FitMessage reads the dialog's minimumSizeHint, so it has to run after all widgets are in the
    // layout.
    FitMessage(owner);
    confirmationEdit_->onChange = [this] {
        changed_ = true;
        okAction_->Update();
    };
    onShow = [this] {
        confirmationLabel_->setEnabled(confirmationRequired_);
        confirmationEdit_->setEnabled(confirmationRequired_);
        setWindowTitle(ToQt(caption_));
        okAction_->Update();
    };
    // The refusal lasts for one query: mayClose_ is set back to true at once, so that Cancel can
    // still close the dialog after a wrong number.
    onCloseQuery = [this] {
        const bool answer = mayClose_;
        mayClose_ = true;
        return answer;
    };
}

void TConfirmationForm::FitMessage(QWidget* owner) {
    // The label keeps the size of its whole text; the area around it shows all of it, unless the
    // dialog would then be taller than the screen.
    messageLabel_->ensurePolished();
    // The label is polished first so that its final font is used for measuring the wrapped height.
    const int textHeight = messageLabel_->heightForWidth(kMessageWidth);
    messageLabel_->setFixedSize(kMessageWidth, textHeight);
    messageArea_->setFixedSize(kMessageWidth, textHeight);
    // The frame around the dialog: as around the owner's window, or room for a title bar.
    const QWidget* top = owner ? owner->window() : nullptr;
    // An owner window 600 high with a frame geometry of 630 gives 30. Without a visible window
    // there is no frame to measure, so two text lines are assumed.
    const int frame = top && top->isVisible() ? top->frameGeometry().height() - top->height()
                                              : 2 * fontMetrics().lineSpacing();
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    // This is how far the dialog would exceed the usable screen height: 900 + 30 - 800 = 130.
    // Without a screen it is 0 and the message is shown whole.
    const int over = screen ? minimumSizeHint().height() + frame - screen->availableGeometry().height() : 0;
    if (over <= 0) {
        adjustSize();
        return;
    }
    // Only the message area gives way: a text height of 700 with 130 over leaves 570, but never
    // less than one line.
    const int shown = std::max(textHeight - over, messageLabel_->fontMetrics().lineSpacing());
    messageArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll bar's width is added, so the text keeps its full wrap width beside it.
    messageArea_->setFixedSize(kMessageWidth + messageArea_->verticalScrollBar()->sizeHint().width(), shown);
    // The group box around the area would keep the height it was asked for first until its layout
    // runs again.
    messageArea_->parentWidget()->updateGeometry();
    adjustSize();
}

void TConfirmationForm::OkExecute() {
    MInt number;
    number.SetString(confirmationEdit_->Text());
    // Returning here leaves mayClose_ true, so the dialog may close; without a required number the
    // typed text plays no part.
    if (!confirmationRequired_ || number.GetValue() == expected_) return;
    Ui().MessageBox(this, "You have to enter exact value to confirm the operation", "Confirmation Validation",
                    BoxIcon::Error, BoxButtons::Ok);
    // Focus goes back to the number for another try, provided the field can take it.
    if (confirmationEdit_->isVisible() && confirmationEdit_->isEnabled()) confirmationEdit_->setFocus();
    mayClose_ = false;
}
