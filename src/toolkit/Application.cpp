#include "toolkit/Application.h"

#include <QGuiApplication>
#include <QLatin1String>
#include <QWidget>
#include <clocale>

#include "toolkit/AccessibleApplication.h"
#include "toolkit/AccessibleCalendarDays.h"
#include "toolkit/AccessibleComboBox.h"
#include "toolkit/AlertLabel.h"
#include "toolkit/CommandKeys.h"

void Application::Init() {
    std::setlocale(LC_NUMERIC, "C");
    // The system's reasons (the C library's messages) in the program's own words: translated they
    // come as UTF-8 bytes, which the program's Windows-1252 texts would mangle.
    std::setlocale(LC_MESSAGES, "C");
    CommandKeys::Install();
    AccessibleApplication::Install();
    AccessibleComboBox::Install();
    AccessibleCalendarDays::Install();
    AlertLabel::Install();
}

bool Application::IsShowing(const QWidget* control) {
    if (!control) return false;
    // A window that was never shown is hidden only implicitly; one hidden on purpose (or closed)
    // is not showing.
    const QWidget* window = control->window();
    if (window->isHidden() && window->testAttribute(Qt::WA_WState_ExplicitShowHide)) return false;
    return control == window || control->isVisibleTo(window);
}

bool Application::CanFocus(const QWidget* control) {
    return IsShowing(control) && control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
}

bool Application::WindowPlacesTold() {
    // Qt's Wayland platforms are "wayland" and its variants ("wayland-egl").
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
