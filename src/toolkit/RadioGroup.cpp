/*
 * Shows a list of captions as radio buttons of which at most one is checked, each button's group
 * id being its position. User clicks and SetItemIndex both reach onClick, while setting_ mutes the
 * toggle handler during changes made by code. FollowChoice runs after each change of choice, items
 * or enabling.
 */
#include "toolkit/RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

#include "toolkit/QtText.h"

RadioGroup::RadioGroup(QWidget* parent, const char* name, const std::string& caption)
    : QGroupBox(ToQt(caption), parent), group_(new QButtonGroup(this)), layout_(new QVBoxLayout(this)) {
    if (name) setObjectName(QString::fromLatin1(name));
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool on) {
        FollowChoice();
        // A change of choice toggles two buttons, one off and one on; only the latter reports.
        if (on && !setting_ && onClick) onClick();
    });
}

void RadioGroup::FollowChoice() {
    const QAbstractButton* chosen = group_->checkedButton();
    if (chosen && !chosen->isEnabledTo(this)) chosen = nullptr;  // its own enabling, not its window's
    for (QAbstractButton* b : group_->buttons())
        b->setFocusPolicy(!chosen || b == chosen ? Qt::StrongFocus : Qt::ClickFocus);
}

void RadioGroup::SetItems(const std::vector<std::string>& items) {
    setting_ = true;
    // buttons() returns a copy of the list, so deleting while looping is sound.
    for (QAbstractButton* b : group_->buttons()) delete b;
    for (size_t i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(ToQt(items[i]), this);
        group_->addButton(button, int(i));
        layout_->addWidget(button);
    }
    FollowChoice();
    setting_ = false;
}

int RadioGroup::Count() const {
    return int(group_->buttons().size());
}

int RadioGroup::ItemIndex() const {
    return group_->checkedId();
}

void RadioGroup::SetItemIndex(int index) {
    // With three items, 3 becomes -1, which is also checkedId's value for no choice.
    if (index < -1 || index >= Count()) index = -1;
    if (index == ItemIndex()) return;
    setting_ = true;
    if (index < 0) {
        // An exclusive group does not let its checked button be unchecked.
        group_->setExclusive(false);
        group_->checkedButton()->setChecked(false);
        group_->setExclusive(true);
    } else {
        group_->button(index)->setChecked(true);
    }
    setting_ = false;
    if (onClick) onClick();
}

void RadioGroup::SetItemEnabled(int index, bool enabled) {
    if (QAbstractButton* b = group_->button(index)) b->setEnabled(enabled);
    // Disabling the checked button opens the tab stop to the others.
    FollowChoice();
}

QRadioButton* RadioGroup::Button(int index) const {
    return static_cast<QRadioButton*>(group_->button(index));
}
