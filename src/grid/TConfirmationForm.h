#pragma once
// Confirms an operation on many records: the user types their number. OK is enabled after a change
// of the number, or from the start when no number is required; a wrong number shows the
// validation box and refuses the close once. Cancel is the default button: Enter cancels.
// The message is laid out whole, word-wrapped at a fixed width, and the dialog is as tall as its
// lines need; on a screen too low for them the message scrolls.
#include <cstdint>
#include <string>

#include "toolkit/ActionList.h"
#include "toolkit/Form.h"

class Action;
class Edit;
class QLabel;
class QPushButton;
class QScrollArea;

class TConfirmationForm : public Form {
public:
    TConfirmationForm(QWidget* owner, int32_t expected, bool confirmationRequired, const std::string& caption,
                      const std::string& message);

private:
    void OkExecute();
    // Sizes the message's area to the height of its lines, within the owner's screen.
    void FitMessage(QWidget* owner);

    std::string caption_;
    bool changed_ = false;
    bool mayClose_ = true;
    bool confirmationRequired_;
    int32_t expected_;
    QLabel* confirmationLabel_;
    Edit* confirmationEdit_;
    QLabel* messageLabel_;
    QScrollArea* messageArea_;
    ActionList actions_;
    Action* okAction_;
};
