#include "guisupport/ModalResponder.h"

#include <QApplication>

#include "toolkit/DialogInput.h"

void ModalResponder::Poll() {
    // A box or standard dialog is modal the platform's way; a form runs under DialogInput.
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) modal = DialogInput::ModalDialog();
    if (!modal || modal == last_) return;
    last_ = modal;
    ++answered_;
    answer_(modal);
}
