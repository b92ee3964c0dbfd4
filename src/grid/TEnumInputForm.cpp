/*
 * Lets the user pick one text from a list. The constructor builds and wires the controls, each
 * showing refills the list and preselects the caller's current value, and OK writes the chosen
 * text back through the caller's pointer, which must stay valid until then.
 */
#include "grid/TEnumInputForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "grid/ControlTools.h"
#include "toolkit/Action.h"
#include "toolkit/ComboBox.h"
#include "toolkit/QtText.h"

TEnumInputForm::TEnumInputForm(QWidget* owner, std::string* value, const std::string& label,
                               const std::vector<std::string>& values)
    : Form(owner), value_(value), values_(values) {
    setObjectName("EnumInputForm");
    setWindowTitle(QStringLiteral("Value Selection Form"));
    SetCentreOnOwner(true);
    SetResizable(true);
    auto* enumLabel = new QLabel(QStringLiteral("Possible Value"), this);
    enumLabel->setObjectName("EnumInputLabel");
    enumLabel->setText(ToQt(label));
    combo_ = new ComboBox(this, "EnumInputComboBox", ComboBox::Style::DropDownList, true);
    enumLabel->setBuddy(combo_);
    auto* ok = new QPushButton(QStringLiteral("O&K"), this);
    ok->setObjectName("OkButton");
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName("CancelButton");
    okAction_ = new Action(this, "O&K");
    actions_.Add(okAction_);
    okAction_->setObjectName("OkAction");
    // Index 0 is a valid choice, so the test is for a non-negative index and not for a non-zero
    // one.
    okAction_->onUpdate = [this](Action& a) { a.SetEnabled(combo_->ItemIndex() >= 0); };
    okAction_->onExecute = [this](Action&) {
        if (value_) *value_ = combo_->Text();
    };
    BindButton(ok, mrOk, okAction_);
    BindButton(cancel, mrCancel);
    SetDefaultButton(ok);
    SetCancelButton(cancel);
    auto* layout = new QGridLayout(this);
    layout->addWidget(enumLabel, 0, 0, 1, 3);
    layout->addWidget(combo_, 1, 0, 1, 3);
    layout->setColumnStretch(0, 1);
    layout->setRowStretch(2, 1);
    layout->addWidget(ok, 3, 1);
    layout->addWidget(cancel, 3, 2);
    // The minimum and maximum height are both 159, so although the form is resizable only its
    // width can grow.
    setMinimumSize(239, 159);
    setMaximumHeight(159);
    resize(239, 159);
    combo_->onChange = [this] { okAction_->Update(); };
    onShow = [this] {
        // The list is emptied first, or a second showing would add every value again. A null
        // value_ is treated as an empty text when looking for the item to preselect.
        combo_->Clear();
        for (const std::string& v : values_) combo_->AddItem(v);
        SelectComboBoxItem(combo_, value_ ? *value_ : std::string());
        okAction_->Update();
    };
}
