// Some window managers draw a minimise button on every dialog and minimise the windows a dialog
// stays above along with it. Whatever modal window the program runs comes back at once, with the
// windows beneath it, and the window on top of the modal stack is the active one. The minimise is
// reported through the windows' states, as the window system reports it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <initializer_list>
#include <string>
#include <vector>

#include "guisupport/ActiveWindow.h"
#include "guisupport/ModalResponder.h"
#include "guisupport/WindowSystem.h"
#include "support/TestWaits.h"
#include "toolkit/Form.h"
#include "toolkit/QtUiHost.h"

namespace {

// As the window manager minimises windows: each window's state, reported in the order given, then
// the keyboard taken from them, so that no window of the program is active until one is made so.
void Minimise(const std::vector<QWidget*>& windows) {
    for (QWidget* window : windows) window->windowHandle()->setWindowState(Qt::WindowMinimized);
    QueueFocusWindow(nullptr);
}

// Whether the windows are shown again, none of them minimised for the window system or the toolkit.
bool WaitShown(std::initializer_list<QWidget*> windows) {
    return QTest::qWaitFor(
        [&] {
            for (QWidget* window : windows)
                if (window->windowHandle()->windowState() != Qt::WindowNoState || window->isMinimized() ||
                    !window->isVisible())
                    return false;
            return true;
        },
        int(TestWaitsLeft().count()));
}

// Runs `inLoop` inside the next modal loop.
template <class F>
void InNextLoopOf(QObject* context, F inLoop) {
    QMetaObject::invokeMethod(context, inLoop, Qt::QueuedConnection);
}

// Lets the window system's news and what the program posted on them be handled.
void Settle() {
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
}

// Counts the times the window system or the program makes a window the active one.
class Activations : public QObject {
public:
    explicit Activations(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    int Count() const { return count_; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (receiver == window_ && event->type() == QEvent::WindowActivate) ++count_;
        return false;
    }

private:
    QWidget* window_;
    int count_ = 0;
};

class CancelForm : public Form {
public:
    explicit CancelForm(QWidget* owner) : Form(owner) {
        resize(300, 150);
        auto* cancel = new QPushButton("&Cancel", this);
        cancel->setGeometry(10, 80, 100, 30);
        BindButton(cancel, mrCancel);
        SetCancelButton(cancel);
    }
};

// The open and the save dialog and a box, each run over the main window with no form beneath it,
// minimised with the window they were asked for over: each comes back, and is made the active
// window again, the window manager having taken the keyboard from it.
TEST(ModalStack, ADialogOrBoxMinimisedWithItsOwnerIsShownAgainAndActive) {
    QWidget owner;
    owner.resize(400, 300);
    Activate(&owner);
    QTemporaryDir dir;
    QtUiHost host;
    enum class Modal { OpenDialog, SaveDialog, Box };
    for (const Modal kind : {Modal::OpenDialog, Modal::SaveDialog, Modal::Box}) {
        SCOPED_TRACE(int(kind));
        bool restored = false, modalActive = false;
        int activations = -1;
        ModalResponder responder([&](QWidget* modal) {
            auto* dialog = qobject_cast<QDialog*>(modal);
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (kind == Modal::Box ? !box : !qobject_cast<QFileDialog*>(modal)) {
                ADD_FAILURE() << modal->metaObject()->className();
                dialog->reject();
                return;
            }
            EXPECT_TRUE(WaitActive(dialog));
            const Activations activated(dialog);
            Minimise({dialog, &owner});
            restored = WaitShown({dialog, &owner});
            Settle();
            modalActive = QApplication::activeWindow() == dialog;
            activations = activated.Count();
            if (box)
                box->button(QMessageBox::Ok)->click();
            else
                dialog->reject();
        });
        if (kind == Modal::Box) {
            EXPECT_EQ(host.MessageBox(&owner, "Account 1001 was not sent.", "Not sent", BoxIcon::Warning,
                                      BoxButtons::Ok),
                      mrOk);
        } else {
            const bool save = kind == Modal::SaveDialog;
            FileDialogSpec spec;
            spec.title = save ? "Save Workspace As" : "Open Workspace";
            spec.filter = "Workspace files (*.wrk)|*.WRK";
            spec.initialDir = dir.path().toStdString();
            spec.mustExist = !save;
            std::string path;
            EXPECT_FALSE(save ? host.SaveFile(&owner, spec, path) : host.OpenFile(&owner, spec, path));
        }
        EXPECT_EQ(responder.Answered(), 1);
        EXPECT_TRUE(restored);
        EXPECT_TRUE(modalActive);
        EXPECT_GE(activations, 1);
    }
}

// A box over a running form: whether the window manager minimises the group from the box or from
// the owner, or only the owner, the box comes back on top and active, the form is shown beneath it
// at the size it had and never made active over it.
TEST(ModalStack, ABoxOverARunningFormComesBackOnTopAndActiveWithTheFormBeneathIt) {
    QWidget owner;
    owner.resize(600, 400);
    Activate(&owner);
    CancelForm form(&owner);
    QtUiHost host;
    enum class Minimised { BoxFirst, OwnerFirst, OwnerAlone };
    for (const Minimised minimised : {Minimised::BoxFirst, Minimised::OwnerFirst, Minimised::OwnerAlone}) {
        SCOPED_TRACE(int(minimised));
        bool restored = false, boxActive = false, sameSize = false;
        int formActivations = -1;
        InNextLoopOf(&form, [&] {
            EXPECT_TRUE(WaitActive(&form));
            ModalResponder responder([&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                if (!box) {
                    ADD_FAILURE() << modal->metaObject()->className();
                    qobject_cast<QDialog*>(modal)->reject();
                    return;
                }
                EXPECT_TRUE(WaitActive(box));
                const QSize formSize = form.size();
                const Activations activations(&form);
                switch (minimised) {
                    case Minimised::BoxFirst:
                        Minimise({box, &form, &owner});
                        break;
                    case Minimised::OwnerFirst:
                        Minimise({&owner, &form, box});
                        break;
                    case Minimised::OwnerAlone:
                        Minimise({&owner});
                        break;
                }
                restored = WaitShown({box, &form, &owner});
                Settle();
                boxActive = QApplication::activeWindow() == box;
                formActivations = activations.Count();
                sameSize = form.size() == formSize;
                box->button(QMessageBox::Ok)->click();
            });
            EXPECT_EQ(host.MessageBox(&owner, "Account 1001 was not sent.", "Not sent", BoxIcon::Warning,
                                      BoxButtons::Ok),
                      mrOk);
            EXPECT_EQ(responder.Answered(), 1);
            form.reject();
        });
        EXPECT_EQ(form.ShowModal(), mrCancel);
        EXPECT_TRUE(restored);
        EXPECT_TRUE(boxActive);
        EXPECT_EQ(formActivations, 0);
        EXPECT_TRUE(sameSize);
    }
}

}  // namespace
