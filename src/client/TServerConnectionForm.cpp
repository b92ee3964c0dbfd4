/*
 * Builds a small modal form around one address field and lets it close with OK only when the text
 * parses. The constructor wires everything through callbacks: showing the form fills the field
 * from servers_, edits refresh the OK action, and closing asks mayClose_. OKActionExecute parses
 * the text and sets that flag, so the flag carries its verdict to the close query. With a
 * non-empty fixedBy, the finished layout is turned into a read-only view.
 */
#include "client/TServerConnectionForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "core/PathText.h"
#include "toolkit/Action.h"
#include "toolkit/Edit.h"
#include "toolkit/QtText.h"
#include "toolkit/UiHost.h"

TServerConnectionForm::TServerConnectionForm(QWidget* owner, const ServerAddressList& servers,
                                             const std::string& fixedBy)
    : Form(owner), servers_(servers) {
    setObjectName("ServerConnectionForm");
    setWindowTitle(QStringLiteral("Server Connection"));
    SetCentreOnOwner(true);
    auto* label = new QLabel(QStringLiteral("&Servers"), this);
    label->setObjectName("ServersLabel");
    edit_ = new Edit(this, "ServersEdit");
    label->setBuddy(edit_);
    auto* hint = new QLabel(
        QStringLiteral("HOST:PORT[,HOST:PORT...], an IPv6 address in brackets ([::1]:7001)"), this);
    hint->setObjectName("ServersHintLabel");
    // The format is what a screen reader says of the field after its name.
    edit_->setAccessibleDescription(hint->text());
    auto* ok = new QPushButton(QStringLiteral("O&K"), this);
    ok->setObjectName("OkButton");
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName("CancelButton");
    okAction_ = new Action(this, "O&K");
    okAction_->setObjectName("OKAction");
    actions_.Add(okAction_);
    okAction_->onUpdate = [this](Action& a) { a.SetEnabled(!edit_->Text().empty()); };
    okAction_->onExecute = [this](Action&) { OKActionExecute(); };
    auto* cancelAction = new Action(this, "&Cancel");
    cancelAction->onExecute = [this](Action&) { mayClose_ = true; };
    BindButton(ok, mrOk, okAction_);
    BindButton(cancel, mrCancel, cancelAction);
    SetDefaultButton(ok);
    SetCancelButton(cancel);
    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0, 1, 3);
    layout->addWidget(edit_, 1, 0, 1, 3);
    layout->addWidget(hint, 2, 0, 1, 3);
    layout->setColumnStretch(0, 1);
    layout->addWidget(ok, 3, 1);
    layout->addWidget(cancel, 3, 2);
    if (!fixedBy.empty()) {
        // Shown, not changed: the field can be read and copied, and Close (Return, Escape) leaves.
        const QString fixedText = ToQt("Set by your administrator (" + PathText(fixedBy) + ")");
        auto* fixed = new QLabel(fixedText, this);
        fixed->setObjectName("FixedByLabel");
        // Takes the same grid cell as the hint, which is therefore hidden.
        layout->addWidget(fixed, 2, 0, 1, 3);
        hint->hide();
        edit_->setReadOnly(true);
        edit_->setAccessibleDescription(fixedText);
        // Through their actions, which the buttons follow.
        okAction_->SetVisible(false);
        cancelAction->SetCaption("&Close");
        SetDefaultButton(cancel);
    }
    // Measured last, once the texts and hidden widgets are settled. The larger value wins per
    // dimension: a hint of 300 by 120 gives 420 by 120, one 500 wide stays 500.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));
    edit_->onChange = [this] { okAction_->Update(); };
    onShow = [this] {
        edit_->SetText(servers_.Text());
        // Needed even without an edit: with no servers the field stays empty and OK must start
        // disabled.
        okAction_->Update();
        edit_->setFocus();
    };
    // A refused OK keeps the dialog open.
    onCloseQuery = [this] {
        const bool answer = mayClose_;
        // A refusal counts for one close request only.
        mayClose_ = true;
        return answer;
    };
}

void TServerConnectionForm::OKActionExecute() {
    // Parsed into a local, so a malformed list leaves servers_ as it was.
    ServerAddressList servers;
    std::string error;
    if (!servers.Parse(edit_->Text(), error)) {
        // The box runs its own event loop, in which the dialog may be destroyed; the pointer is
        // then null and no member is touched.
        const QPointer<TServerConnectionForm> self(this);
        Ui().MessageBox(this, error, "Server Connection", BoxIcon::Error, BoxButtons::Ok);
        // Set after the box, because a close query answered during it would put the flag back to
        // true.
        if (self) mayClose_ = false;
        return;
    }
    servers_ = servers;
    mayClose_ = true;
}
