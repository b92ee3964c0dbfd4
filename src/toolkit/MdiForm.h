#pragma once
// The content of an MDI child window. The child closes through its close query and frees itself
// and its frame on close, whether through its frame (the close box, Ctrl+F4) or by itself.
// Its frame takes no key of its own: the keys of the MDI frame (Ctrl+F4 for the active child) are
// the main window's. A child that nothing has placed when it first shows is a new window placed
// as by default: one title bar down and right of the last such window of its area, or at the
// area's top-left corner (WindowPlace::Staggered). Never ask it for a native window id: that would
// make the MDI child a native window.
#include <QWidget>
#include <cstdint>
#include <functional>

class QMdiArea;
class QMdiSubWindow;

class MdiForm : public QWidget {
public:
    // Creates the child's frame in `area`; the form is shown by Show.
    explicit MdiForm(QMdiArea* area);
    ~MdiForm() override;

    void Show();
    void BringToFront();
    QMdiSubWindow* SubWindow() const { return frame_; }
    uint32_t Handle() const { return handle_; }
    // The height of an MDI child window's title bar in its style.
    static int TitleBarHeight(const QMdiSubWindow& frame);

    template <class T>
    T* Control(const char* name) const {
        return findChild<T*>(QString::fromLatin1(name));
    }

    std::function<void()> onShow;
    std::function<bool()> onCloseQuery;
    std::function<void()> onClose;
    std::function<void()> onResize;
    std::function<int32_t(uint32_t message, int32_t wParam, int32_t lParam)> onMessage;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceAsNew();

    QMdiArea* area_;
    QMdiSubWindow* frame_;
    uint32_t handle_ = 0;
};
