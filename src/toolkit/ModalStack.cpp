/*
 * Keeps a list of pointers to the windows of the living ModalStack objects and works out from it,
 * on demand, which windows must stay up. The first object hides the windows that step aside and
 * starts an application event filter; the last one to go ends the filter and shows them again. A
 * minimise the filter sees queues Restore, which takes its order from Windows and the window to
 * activate from Top.
 */
#include "toolkit/ModalStack.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <utility>

#include "toolkit/UserInputHold.h"

namespace {

// The stack's objects, innermost last.
std::vector<const QPointer<QWidget>*>& Entries() {
    static std::vector<const QPointer<QWidget>*> entries;
    return entries;
}

// The window a window stays above: the program's window its platform window is transient for.
QWidget* Beneath(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    // A widget has no window handle before its platform window is created, and the chain ends
    // there.
    const QWindow* parent = handle ? handle->transientParent() : nullptr;
    if (!parent) return nullptr;
    for (QWidget* candidate : QApplication::topLevelWidgets())
        if (candidate->windowHandle() == parent) return candidate;
    return nullptr;
}

bool Contains(const std::vector<QWidget*>& windows, const QWidget* window) {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

// Watches the windows' states while something modal runs; a minimise of a window the stack reaches
// is undone once the window has heard of it, one pass for the news of the moment.
class MinimiseWatch : public QObject {
public:
    MinimiseWatch() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::WindowStateChange || !receiver->isWidgetType()) return false;
        const auto* window = static_cast<const QWidget*>(receiver);
        if (pending_ || !window->isWindow() || !window->isMinimized() ||
            !Contains(ModalStack::Windows(), window))
            return false;
        pending_ = true;
        // The watch is the context of the queued call, so the call is dropped if the stack empties
        // and the watch is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the pass, so that a minimise arriving during or after it can
                // queue another.
                pending_ = false;
                ModalStack::Restore();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    bool pending_ = false;
};

// The windows that step aside, and whether the stack hid each.
struct Aside {
    QPointer<QWidget> window;
    bool hidden = false;
};

std::vector<Aside>& AsideWindows() {
    static std::vector<Aside> windows;
    return windows;
}

void HideAsideWindows() {
    // Destroyed windows leave the list first; the loop below uses the pointers without a null
    // check.
    std::erase_if(AsideWindows(), [](const Aside& aside) { return !aside.window; });
    for (Aside& aside : AsideWindows())
        if (aside.window->isVisible()) {
            // Only a window visible now is marked, so one the program had hidden itself is not
            // shown when the stack empties.
            aside.hidden = true;
            aside.window->hide();
        }
}

void ShowAsideWindows() {
    for (Aside& aside : AsideWindows())
        if (aside.window && std::exchange(aside.hidden, false)) aside.window->show();
}

std::unique_ptr<MinimiseWatch>& Watch() {
    static std::unique_ptr<MinimiseWatch> watch;
    return watch;
}

}  // namespace

ModalStack::ModalStack(QWidget* window) : window_(window) {
    // Tested before the push: nested objects find the list filled and hide nothing again.
    if (Entries().empty()) HideAsideWindows();
    UserInputHold::ModalWindowShows();
    Entries().push_back(&window_);
    if (!Watch()) Watch() = std::make_unique<MinimiseWatch>();
}

ModalStack::~ModalStack() {
    // Removed by address rather than popped, so objects may end in another order than they began.
    std::erase(Entries(), &window_);
    if (Entries().empty()) {
        Watch().reset();
        ShowAsideWindows();
    }
    UserInputHold::ModalWindowClosed();
}

void ModalStack::StepAside(QWidget* window) {
    AsideWindows().push_back({window});
    // Windows hidden earlier are no longer visible, so this second run leaves their marks as they
    // are.
    if (!Entries().empty()) HideAsideWindows();
}

QWidget* ModalStack::Top() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    for (auto it = Entries().rbegin(); it != Entries().rend(); ++it)
        if (QWidget* window = **it; window && window->isVisible()) return window;
    return nullptr;
}

std::vector<QWidget*> ModalStack::Windows() {
    std::vector<QWidget*> windows;
    auto add = [&windows](QWidget* window) {
        std::vector<QWidget*> chain;
        // Stops at a window already listed, or at one already in this chain, which also ends a
        // loop of windows. With A above the main window and B above A, A gives the chain A, main,
        // added reversed as main, A; B then stops at A, and the result is main, A, B.
        for (; window && !Contains(windows, window) && !Contains(chain, window); window = Beneath(window))
            chain.push_back(window);
        windows.insert(windows.end(), chain.rbegin(), chain.rend());
    };
    for (const QPointer<QWidget>* entry : Entries())
        if (QWidget* window = *entry; window && window->isVisible()) add(window);
    if (QWidget* top = Top()) add(top);
    return windows;
}

void ModalStack::Restore() {
    QWidget* top = Top();
    if (!top) return;
    for (QWidget* window : Windows())
        if (window->isVisible() && window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    for (const QPointer<QWidget>* entry : Entries())
        if (QWidget* window = *entry; window && window->isVisible()) window->raise();
    top->raise();
    top->activateWindow();
    // The window system may take its time, or count the top active already while the toolkit does not.
    if (QApplication::activeWindow() != top) QApplication::setActiveWindow(top);
}
