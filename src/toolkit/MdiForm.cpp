#include "toolkit/MdiForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPoint>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QVariant>
#include <optional>

#include "toolkit/MessageRouter.h"
#include "toolkit/WindowPlace.h"

namespace {

// The property of an MDI area that holds where its last new child went.
const char* const kLastNewChild = "korvaneLastNewChild";

}  // namespace

MdiForm::MdiForm(QMdiArea* area) : area_(area) {
    frame_ = area->addSubWindow(this);
    frame_->setAttribute(Qt::WA_DeleteOnClose);
    // The area has put the frame where it overlaps the others least, at a size it is not shown at;
    // Show places it unless the program does first.
    frame_->setAttribute(Qt::WA_Moved, false);
    // The frame's own menu gives its Close the platform's close keys (Ctrl+W on the X11 desktops),
    // which would close a child by a key no user expects here and make the main window's Ctrl+F4
    // ambiguous where the platform's key is Ctrl+F4 too. The main window closes the active child.
    for (QAction* action : frame_->actions()) action->setShortcuts({});
    handle_ = MessageRouter::Register(this, [this](uint32_t message, int32_t wParam, int32_t lParam) {
        return onMessage ? onMessage(message, wParam, lParam) : 0;
    });
}

MdiForm::~MdiForm() {
    MessageRouter::Unregister(handle_);
}

void MdiForm::Show() {
    if (!frame_->testAttribute(Qt::WA_Moved)) PlaceAsNew();
    frame_->show();
    BringToFront();
}

void MdiForm::PlaceAsNew() {
    std::optional<WindowPlace::Point> last;
    const QVariant previous = area_->property(kLastNewChild);
    if (previous.isValid()) last = WindowPlace::Point{previous.toPoint().x(), previous.toPoint().y()};
    const QSize area = area_->viewport()->size();
    const WindowPlace::Point at = WindowPlace::Staggered(
        last, frame_->width(), frame_->height(), area.width(), area.height(), TitleBarHeight(*frame_));
    frame_->move(at.x, at.y);
    area_->setProperty(kLastNewChild, QPoint(at.x, at.y));
}

int MdiForm::TitleBarHeight(const QMdiSubWindow& frame) {
    QStyleOptionTitleBar option;
    option.initFrom(&frame);
    option.titleBarFlags = frame.windowFlags();
    option.titleBarState = int(frame.windowState());
    return frame.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &frame);
}

void MdiForm::BringToFront() {
    area_->setActiveSubWindow(frame_);
    frame_->raise();
}

void MdiForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (onShow && !event->spontaneous()) onShow();
}

void MdiForm::closeEvent(QCloseEvent* event) {
    if (onCloseQuery && !onCloseQuery()) {
        event->ignore();
        return;
    }
    if (onClose) onClose();
    event->accept();
    // Closed by itself rather than through its frame: the frame goes with it (closing a frame
    // that is closing already does nothing).
    frame_->close();
}

void MdiForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (onResize) onResize();
}
