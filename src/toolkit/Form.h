#pragma once
// A form (dialog) with the modal protocol the windows are written for.
// - ShowModal runs through Ui().RunModal and returns the modal result.
// - Setting a non-zero modal result asks the close query; a refusal sets the result back to 0
//   and the form stays open; otherwise the form closes with that result (onClose runs).
// - A button bound to a modal result (and perhaps an action) sets the result, runs the action,
//   then asks the close query.
// - Esc clicks the cancel button; the frame's close box asks the close query with result mrCancel
//   and runs no Cancel handler. Enter clicks the one explicit default button while it is enabled;
//   no other button is ever a default.
// - When the form opens, the keyboard focus goes to its active control when it names one, else to
//   the first control of its tab order, where the buttons bound to a modal result come last
//   (DialogFocus); the show hook may put it elsewhere. A form without a control that takes the
//   focus leaves the focus where it is.
// - The modal loop blocks the program's other windows through DialogInput rather than the
//   platform's modality: what the user types after the key that opened the form reaches the form,
//   in order, even before the window system makes it the active window. A form opened while a
//   platform-modal window (a message box) is up is modal the platform's way.
// - A form in its modal loop is in the ModalStack: a minimise from the window system (a title-bar
//   button that some window managers draw on any dialog, though the form's hints offer none) is
//   undone once the window system's news of it are in, for the windows the form stays above too,
//   and the form, or the box above it, stays the active window. A modeless form may be minimised.
// - A form is placed each time it shows, after its show hook has laid out what it shows: at the
//   size it is shown at, centred on its owner when asked (SetCentreOnOwner) and kept on the owner's
//   screen. A form larger than that screen's available area is shown at the area's size, frame
//   included, as far as its layout lets it shrink (a design size on a small or scaled screen). A
//   form with a dialog border (the default) keeps that size for the user, growing only with what
//   the program shows in it (a smaller size that the window system reports is taken back at the
//   next layout request, never kept), and offers no minimise or maximise button; a resizable one
//   (SetResizable) lets the user size it within its minimum and maximum sizes.
// - Every form has a window handle (MessageRouter) whose messages go to onMessage.
// Controls carry the names the windows give them as objectName, for Control<T>(name).
#include <QDialog>
#include <QMargins>
#include <QPointer>
#include <QSize>
#include <cstdint>
#include <functional>
#include <vector>

#include "toolkit/ModalResult.h"

class Action;
class QAbstractButton;
class QEventLoop;
class QPushButton;

class Form : public QDialog {
public:
    explicit Form(QWidget* owner = nullptr);
    ~Form() override;

    int ShowModal();
    // The form's own modal loop (QtUiHost::RunModal).
    int ExecModal();
    // Shows the form modelessly, centred on its owner when asked.
    void ShowModeless();

    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);

    void BindButton(QAbstractButton* button, int modalResult, Action* action = nullptr);
    void SetDefaultButton(QPushButton* button);
    void SetCancelButton(QAbstractButton* button);
    QPushButton* DefaultButton() const { return defaultButton_; }
    // The control that has the focus when the form opens (when it can take it).
    void SetActiveControl(QWidget* control) { activeControl_ = control; }
    void SetCentreOnOwner(bool centre) { centre_ = centre; }
    // Moves the form, at its present size, to the centre of its owner's form (the MDI child window
    // or the window the owner lies in; the program's main window without an owner, the screen
    // without either), whole on the available area of that screen.
    void CentreOnOwner();
    // Whether the user may resize the form (a sizeable border) or not (a dialog border).
    void SetResizable(bool resizable) { resizable_ = resizable; }
    bool Resizable() const { return resizable_; }

    // The largest size the form may have within the available area of its owner's screen (the
    // primary screen without an owner), its frame around it.
    QSize Room() const;

    uint32_t Handle() const { return handle_; }

    template <class T>
    T* Control(const char* name) const {
        return findChild<T*>(QString::fromLatin1(name));
    }

    std::function<void()> onShow;
    std::function<bool()> onCloseQuery;  // false refuses the close
    std::function<void()> onClose;
    std::function<void()> onResize;
    std::function<int32_t(uint32_t message, int32_t wParam, int32_t lParam)> onMessage;

    void done(int result) override;
    void accept() override;
    void reject() override;
    // Hiding the form, however asked, ends its modal loop.
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool CloseQuery();
    void NoAutoDefaults();
    // Lays out what the show hook left, fixes the size of a form with a dialog border and centres
    // the form when asked.
    void Place();
    // The size of a form with a dialog border: its present size, never less than the size fixed
    // before, nor more than the room on its screen, grown to what its layout needs.
    QSize FittedSize() const;
    // The owner's form that the form is placed on (CentreOnOwner), when one shows.
    QWidget* ShownOwner() const;
    // The form's frame, as the owner's window's until the window system has framed the form.
    QMargins Frame(const QWidget* owner) const;
    // Fixes the form's size at FittedSize().
    void FitFixedSize();
    // The buttons bound to a modal result, in the order bound: the last controls of the tab order.
    std::vector<QWidget*> ResultButtons() const;

    uint32_t handle_ = 0;
    int modalResult_ = mrNone;
    bool closing_ = false;
    bool deferClose_ = false;
    bool centre_ = false;
    bool resizable_ = false;
    QEventLoop* modalLoop_ = nullptr;
    QPushButton* defaultButton_ = nullptr;
    QAbstractButton* cancelButton_ = nullptr;
    QPointer<QWidget> activeControl_;
    std::vector<QPointer<QAbstractButton>> resultButtons_;
};
