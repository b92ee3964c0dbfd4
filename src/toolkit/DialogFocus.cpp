/*
 * Picks the control that gets a window's keyboard focus by walking Qt's focus chain, and relinks
 * that chain. Open and Confirm fall back on FirstControl, which judges each widget by
 * TakesTabFocus, while PlaceInTabOrder gathers controls for SetTabOrder to link. Changes of order
 * therefore have to come before Open to affect its choice.
 */
#include "toolkit/DialogFocus.h"

#include <QWidget>
#include <algorithm>

bool DialogFocus::TakesTabFocus(const QWidget* control) {
    if (!control) return false;
    const QWidget* window = control->window();
    // Visibility is judged relative to the window, so controls also qualify before the dialog
    // itself is shown.
    return control != window && (control->focusPolicy() & Qt::TabFocus) == Qt::TabFocus &&
           !control->focusProxy() && control->isEnabled() && control->isVisibleTo(window);
}

QWidget* DialogFocus::FirstControl(QWidget* window, const std::vector<QWidget*>& last) {
    QWidget* fallback = nullptr;
    // The focus chain holds every widget of the window once and returns to the window.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (w->window() != window || !TakesTabFocus(w)) continue;
        if (std::find(last.begin(), last.end(), w) == last.end()) return w;
        if (!fallback) fallback = w;
    }
    return fallback;
}

bool DialogFocus::Open(QWidget* window, QWidget* active, const std::vector<QWidget*>& last) {
    QWidget* target =
        active && active->window() == window && TakesTabFocus(active) ? active : FirstControl(window, last);
    if (!target) return false;
    // In a window not yet active, Qt remembers this widget and focuses it on activation.
    target->setFocus(Qt::ActiveWindowFocusReason);
    window->activateWindow();
    return true;
}

void DialogFocus::Confirm(QWidget* window, const std::vector<QWidget*>& last) {
    const QWidget* focused = window->focusWidget();
    // Tab focus is not required here, so a control focusable only by click keeps the focus.
    if (focused && focused->window() == window && focused->isEnabled() && focused->isVisibleTo(window))
        return;
    Open(window, nullptr, last);
}

void DialogFocus::SetTabOrder(const std::vector<QWidget*>& controls) {
    for (size_t i = 1; i < controls.size(); ++i) QWidget::setTabOrder(controls[i - 1], controls[i]);
}

void DialogFocus::PlaceInTabOrder(QWidget* host, QWidget* panel) {
    const auto control = [](const QWidget* w) { return w->focusPolicy() != Qt::NoFocus && !w->focusProxy(); };
    // The control before the host, outside it.
    QWidget* before = host->previousInFocusChain();
    while (before != host && (!control(before) || host->isAncestorOf(before)))
        before = before->previousInFocusChain();
    if (before == host) return;
    // Collected before relinking, which would disturb the walk: A, host, B, p1, p2 becomes A, p1,
    // p2, host, B.
    std::vector<QWidget*> order{before};
    for (QWidget* w = panel; w == panel || panel->isAncestorOf(w); w = w->nextInFocusChain())
        if (control(w)) order.push_back(w);
    SetTabOrder(order);
}
