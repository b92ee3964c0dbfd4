/*
 * Looks at the active modal window on one tick of the timer and decides what to do with it. A
 * window not seen on the previous tick is answered; one still there on later ticks is counted, and
 * past the limit it is reported and closed. The state lives in last_, looks_ and answering_, since
 * Poll can run again inside an answer that turns the event loop.
 */
#include "guisupport/ModalResponder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <string>

#include "support/TestWaits.h"
#include "toolkit/DialogInput.h"
#include "toolkit/QtText.h"

void ModalResponder::Poll() {
    // A box or standard dialog is modal the platform's way; a form runs under DialogInput.
    QWidget* modal = QApplication::activeModalWidget();
    const bool form = !modal;
    if (!modal) modal = DialogInput::ModalDialog();
    if (!modal) {
        last_ = nullptr;  // a window that shows again is another appearance
        return;
    }
    if (modal != last_) {
        last_ = modal;
        looks_ = 0;
        ++answered_;
        // Only the outermost Poll clears answering_, so windows answered within an answer do not
        // start the count early.
        const bool outer = !answering_;
        answering_ = true;
        answer_(modal);
        if (outer) answering_ = false;
        return;
    }
    if (answering_ || ++looks_ <= kAnswerLooks) return;
    if (looks_ == kAnswerLooks + 1) {
        std::string text;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) text = " text \"" + FromQt(box->text()) + "\"";
        ADD_FAILURE() << "a " << modal->metaObject()->className()
                      << " that the answer does not close: caption \"" << FromQt(modal->windowTitle()) << "\""
                      << text << ", still up " << kAnswerLooks << " looks after its answer";
        StopTestWaits();
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && !form)
        dialog->reject();
    else if (form)
        modal->hide();
    else
        modal->close();
}
