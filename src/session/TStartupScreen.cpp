#include "session/TStartupScreen.h"

#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "toolkit/ModalStack.h"
#include "toolkit/QtText.h"
#include "toolkit/UserInputHold.h"

namespace {

QLabel* StaticText(QWidget* parent, const char* name, const QString& caption, const QRect& place,
                   const QFont& font) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setFont(font);
    return label;
}

}  // namespace

TStartupScreen::TStartupScreen() : Form(nullptr) {
    setObjectName("StartupScreen");
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    // No caption, and nothing for the window manager to minimise, maximise or close: some window
    // managers put a title bar with every button on any window they decorate, whatever its hints
    // say, and the application's name on an empty title. The window system is told of a splash
    // screen, which they neither decorate nor let the user minimise or close, kept on top of the
    // main window. The widget stays a tool window: Qt handles the pending events when it shows a
    // splash screen while no main loop runs, which would be inside the session's pump.
    create();
    windowHandle()->setFlags(Qt::SplashScreen | (windowFlags() & ~Qt::WindowType_Mask));
    setWindowTitle(QString());
    QFont formFont(QStringLiteral("MS Sans Serif"));
    formFont.setPixelSize(11);
    setFont(formFont);
    setFixedSize(367, 75);
    // The tool window's thin border, which the window manager leaves to the form, beneath the texts.
    auto* border = new QFrame(this);
    border->setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    border->setGeometry(rect());
    QFont textFont(QStringLiteral("Arial"));
    textFont.setPixelSize(12);
    textFont.setBold(true);
    msgStaticText_ = StaticText(this, "MsgStaticText", ToQt(kMessage), QRect(29, 18, 310, 19), textFont);
    StaticText(this, "ProgressStaticText", QStringLiteral("Progress"), QRect(29, 38, 310, 19), textFont);
    onShow = [this] { FormShow(); };
}

void TStartupScreen::ShowCentredOn(QWidget* window) {
    QRect area;
    if (window)
        area = QRect(window->window()->mapToGlobal(QPoint()), window->window()->size());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid()) move(area.center() - rect().center());
    ShowModeless();
    // It stays on top of the program's windows: a box or dialog shown meanwhile would run beneath.
    ModalStack::StepAside(this);
}

void TStartupScreen::FormShow() {
    msgStaticText_->setText(ToQt(kMessage));
}

bool TStartupScreen::WaitUntilPainted(std::chrono::milliseconds limit) {
    if (painted_ || !isVisible()) return painted_;
    const QPointer<TStartupScreen> self(this);
    QEventLoop wait;
    QTimer timeOut;
    timeOut.setSingleShot(true);
    QObject::connect(&timeOut, &QTimer::timeout, &wait, &QEventLoop::quit);
    timeOut.start(limit);
    paintWait_ = &wait;
    // The user's input is the session pump's to hold; the wait's own time-out is a timer.
    wait.exec(UserInputHold::BeginPass() & ~QEventLoop::X11ExcludeTimers);
    if (!self) return false;
    paintWait_ = nullptr;
    return painted_;
}

void TStartupScreen::hideEvent(QHideEvent* event) {
    Form::hideEvent(event);
    if (paintWait_) paintWait_->quit();
}

void TStartupScreen::paintEvent(QPaintEvent* event) {
    Form::paintEvent(event);
    // The texts are painted after the form itself, within the same pass: the wait ends after it.
    painted_ = true;
    if (paintWait_) paintWait_->quit();
}
