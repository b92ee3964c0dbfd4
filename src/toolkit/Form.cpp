#include "toolkit/Form.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>

#include "toolkit/Action.h"
#include "toolkit/DialogFocus.h"
#include "toolkit/DialogInput.h"
#include "toolkit/MessageRouter.h"
#include "toolkit/ModalStack.h"
#include "toolkit/UiHost.h"
#include "toolkit/WindowPlace.h"

namespace {

// The window frame around a top-level widget, as far as the window system has told it.
QMargins FrameMargins(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

WindowPlace::Rect PlaceRect(const QRect& rect) {
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// A label's text as a name: its mnemonic marks taken out ("C&olumns" is "Columns", "&&" is "&").
QString WithoutMnemonics(const QString& text) {
    QString name;
    name.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size()) ++i;
        name += text[i];
    }
    return name;
}

// A list or a grid that a label names is named by the label for a screen reader, as Qt names an
// edit by its label itself (its item views do not look for one).
void NameViewsByTheirLabels(QWidget& form) {
    for (const QLabel* label : form.findChildren<QLabel*>())
        if (auto* view = qobject_cast<QAbstractItemView*>(label->buddy()))
            view->setAccessibleName(WithoutMnemonics(label->text()));
}

// The form a widget belongs to: its MDI child window's frame, or its top-level window.
QWidget* OwnerForm(QWidget* widget) {
    while (widget && !widget->isWindow() && !qobject_cast<QMdiSubWindow*>(widget))
        widget = widget->parentWidget();
    return widget;
}

// Where the owner's form lies on the screen, frame included.
QRect ScreenRect(const QWidget& form) {
    if (form.isWindow()) return form.frameGeometry();
    return {form.mapToGlobal(QPoint()), form.size()};
}

}  // namespace

Form::Form(QWidget* owner) : QDialog(owner) {
    // A dialog's title bar: the system menu and the close box, no minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    handle_ = MessageRouter::Register(this, [this](uint32_t message, int32_t wParam, int32_t lParam) {
        return onMessage ? onMessage(message, wParam, lParam) : 0;
    });
}

Form::~Form() {
    if (modalLoop_) modalLoop_->exit();
    MessageRouter::Unregister(handle_);
}

int Form::ShowModal() {
    return Ui().RunModal(*this);
}

int Form::ExecModal() {
    modalResult_ = mrNone;
    NoAutoDefaults();
    const QPointer<Form> self(this);
    // Cleared however the loop ends, by an exception from the show handler too; a form deleted in
    // its loop took its members with it.
    const auto forget = qScopeGuard([&] {
        if (self) modalLoop_ = nullptr;
    });
    const ModalStack running(this);
    if (QGuiApplication::modalWindow()) {
        // Above a message box: the box is modal the platform's way, and so is the form.
        exec();
        return modalResult_;
    }
    QEventLoop loop;
    {
        const DialogInput input(this);
        modalLoop_ = &loop;
        show();
        if (isVisible()) loop.exec(QEventLoop::DialogExec);
    }
    return self ? modalResult_ : mrCancel;
}

void Form::setVisible(bool visible) {
    QDialog::setVisible(visible);
    if (!visible && modalLoop_) modalLoop_->exit();
}

void Form::ShowModeless() {
    modalResult_ = mrNone;
    NoAutoDefaults();
    show();
}

QWidget* Form::ShownOwner() const {
    QWidget* owner =
        OwnerForm(parentWidget() ? parentWidget() : MessageRouter::Window(MessageRouter::MainWindow()));
    if (owner == this || (owner && !owner->isVisible())) owner = nullptr;
    return owner;
}

QMargins Form::Frame(const QWidget* owner) const {
    // The form's frame before the window system has framed it: as the owner's window's.
    QMargins frame = FrameMargins(*this);
    if (frame.isNull() && owner) frame = FrameMargins(*owner->window());
    return frame;
}

QSize Form::Room() const {
    const QWidget* owner = ShownOwner();
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    return screen->availableGeometry().size().shrunkBy(Frame(owner));
}

void Form::CentreOnOwner() {
    QWidget* owner = ShownOwner();
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = Frame(owner);
    const QSize outer = size().grownBy(frame);
    const WindowPlace::Point at = WindowPlace::Centred(PlaceRect(owner ? ScreenRect(*owner) : area),
                                                       outer.width(), outer.height(), PlaceRect(area));
    setGeometry(QRect(QPoint(at.x + frame.left(), at.y + frame.top()), size()));
}

void Form::Place() {
    if (QLayout* formLayout = layout()) formLayout->activate();
    // The minimum size fixed at an earlier show keeps the layout from growing the form: a form
    // shown again with more in it is grown here, before it is centred.
    if (!resizable_)
        FitFixedSize();
    else
        resize(size().boundedTo(Room()).expandedTo(minimumSize()));
    if (centre_) CentreOnOwner();
}

QSize Form::FittedSize() const {
    // Never less than the size fixed before: the window system may report the form smaller (a
    // window manager that does not keep to a fixed size, a restore from a minimise), and the least
    // its layout needs would squeeze its controls.
    QSize fitted = size().expandedTo(minimumSize());
    // Within the screen's available area, as far as its layout lets it shrink: on a small or
    // scaled screen a form of its design size would have its buttons past the screen's edge.
    fitted = fitted.boundedTo(Room());
    if (const QLayout* formLayout = layout()) fitted = fitted.expandedTo(formLayout->totalMinimumSize());
    return fitted;
}

void Form::FitFixedSize() {
    const QSize fitted = FittedSize();
    setFixedSize(fitted);
    // Fixing the size it had already does not resize the form.
    resize(fitted);
}

bool Form::CloseQuery() {
    return !onCloseQuery || onCloseQuery();
}

void Form::SetModalResult(int result) {
    modalResult_ = result;
    if (result == mrNone || deferClose_) return;
    if (!CloseQuery()) {
        modalResult_ = mrNone;
        return;
    }
    closing_ = true;
    if (onClose) onClose();
    QDialog::done(result);
    closing_ = false;
}

void Form::done(int result) {
    SetModalResult(result == QDialog::Rejected ? mrCancel : result);
}

void Form::accept() {
    SetModalResult(mrOk);
}

void Form::reject() {
    SetModalResult(mrCancel);
}

void Form::BindButton(QAbstractButton* button, int modalResult, Action* action) {
    if (modalResult != mrNone) resultButtons_.emplace_back(button);
    if (action) action->BindButton(button, false);
    connect(button, &QAbstractButton::clicked, this, [this, modalResult, action] {
        // The result first, the action next (it may refuse the close through the close query, or
        // set the result itself), the close query last.
        deferClose_ = true;
        if (modalResult != mrNone) modalResult_ = modalResult;
        if (action) action->Execute();
        deferClose_ = false;
        if (modalResult_ != mrNone) SetModalResult(modalResult_);
    });
}

void Form::SetDefaultButton(QPushButton* button) {
    defaultButton_ = button;
    NoAutoDefaults();
}

void Form::SetCancelButton(QAbstractButton* button) {
    cancelButton_ = button;
}

void Form::NoAutoDefaults() {
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(b == defaultButton_);
    }
}

std::vector<QWidget*> Form::ResultButtons() const {
    std::vector<QWidget*> buttons;
    for (const QPointer<QAbstractButton>& b : resultButtons_)
        if (b) buttons.push_back(b);
    return buttons;
}

bool Form::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    // A fixed size still grows with what the program shows in the form once it is up, as a
    // laid-out form does, and a form that the window system reported smaller takes its size back.
    if (event->type() == QEvent::LayoutRequest && !resizable_ && isVisible() && FittedSize() != size())
        FitFixedSize();
    return handled;
}

void Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    NoAutoDefaults();
    if (event->spontaneous()) return;
    // The helpers that make a form's OK and Cancel may make them before its other controls, which
    // would start the tab order with them.
    const std::vector<QWidget*> buttons = ResultButtons();
    DialogFocus::Open(this, activeControl_, buttons);
    if (onShow) onShow();
    NameViewsByTheirLabels(*this);
    Place();
    DialogFocus::Confirm(this, buttons);
}

void Form::closeEvent(QCloseEvent* event) {
    if (closing_ || !isVisible()) {
        event->accept();
        return;
    }
    // The frame's close box: result Cancel through the close query, no Cancel handler.
    SetModalResult(mrCancel);
    if (modalResult_ == mrNone)
        event->ignore();
    else
        event->accept();
}

void Form::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (onResize) onResize();
}

void Form::keyPressEvent(QKeyEvent* event) {
    Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::NoModifier) {
        switch (event->key()) {
            case Qt::Key_Escape:
                if (cancelButton_ && cancelButton_->isEnabled() && cancelButton_->isVisibleTo(this))
                    cancelButton_->click();
                event->accept();
                return;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (defaultButton_ && defaultButton_->isEnabled() && defaultButton_->isVisibleTo(this))
                    defaultButton_->click();
                event->accept();
                return;
            default:
                break;
        }
    }
    QWidget::keyPressEvent(event);
}
