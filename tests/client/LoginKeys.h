#pragma once
// The login dialog answered through the platform's keys, as a user answers it.
#include <gtest/gtest.h>

#include <QString>
#include <QWindow>
#include <Qt>

#include "grid/TLoginForm.h"
#include "guisupport/Keyboard.h"

// Types into the login dialog as a user does: the user name, Tab, the password, Return (by
// default a demo user's).
inline void TypeLogin(TLoginForm& login, const QString& user = "part", const QString& password = "secret") {
    QWindow* window = login.windowHandle();
    ASSERT_NE(window, nullptr);
    PlatformType(window, user);
    PlatformKey(window, Qt::Key_Tab);
    PlatformType(window, password);
    PlatformKey(window, Qt::Key_Return);
}
