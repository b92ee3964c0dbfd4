#include "client/TMainForm.h"

#include <sys/stat.h>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMargins>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QStatusTipEvent>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/MainWindowPlace.h"
#include "client/ScreenFit.h"
#include "core/BaseIniFile.h"
#include "core/IniFileLocation.h"
#include "core/MError.h"
#include "core/PathText.h"
#include "core/UserFolders.h"
#include "fields/MIntX.h"
#include "grid/GridWindowLookup.h"
#include "net/MSocketBufferingOut.h"
#include "toolkit/Action.h"
#include "toolkit/Application.h"
#include "toolkit/AutomationChannel.h"
#include "toolkit/FileDialogPlace.h"
#include "toolkit/MessageRouter.h"
#include "toolkit/ModalStack.h"
#include "toolkit/QtText.h"
#include "toolkit/StatusPanels.h"
#include "toolkit/UiHost.h"
#include "toolkit/UserInputHold.h"

namespace {

constexpr int kTimerInterval = 25;  // milliseconds, both timers

// Writes the settings back; when that writes the encryption key (one whose own store failed), the
// file is kept from the other users as the key's store keeps it.
bool FlushSettingsWithTheKeyKept(BaseIniFile& settings, const std::string& path) {
    const std::vector<std::string> changed = settings.ChangedKeys();
    const bool key = std::find(changed.begin(), changed.end(), "Config/EncryptionKey") != changed.end();
    if (!settings.Flush()) return false;
    if (key) TMainForm::KeepFromOtherUsers(path);
    return true;
}

}  // namespace

TMainForm::TMainForm(QWidget* owner) : QMainWindow(owner) {
    // The form and its components; both timers run from here on.
    setObjectName("MainForm");
    setWindowTitle(QStringLiteral("Korvane"));
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName("MdiArea");
    // A data window past the area's edges (a workspace kept on a larger desk, a window dragged off)
    // is scrolled to, as in any MDI frame.
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    workspace_ = std::make_unique<KVNWorkspaceManager>(
        mdiArea_, [this](const std::string& fileName, const std::string& section, bool useTemplate,
                         ChildType kind) { return OpenDataWindow(fileName, section, useTemplate, kind); });
    statusBar_ = new StatusPanels(this, "StatusBar");
    statusBar_->SetPanels({50, 50});
    statusBar_->installEventFilter(this);
    setStatusBar(statusBar_);
    resize(807, 501 + statusBar_->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    handle_ = MessageRouter::Register(this, [this](uint32_t message, int32_t wParam, int32_t lParam) {
        return Dispatch(message, wParam, lParam);
    });
    MessageRouter::SetMainWindow(handle_);
    processTimer_.onTimer = [this] { ProcessTimerTimer(); };
    processTimer_.SetInterval(kTimerInterval);
    processTimer_.SetEnabled(true);
    processMessagesTimer_.onTimer = [this] { ProcessMessages(); };
    processMessagesTimer_.SetInterval(kTimerInterval);
    processMessagesTimer_.SetEnabled(true);

    // Numbers are written and read with a point, whatever the user's locale says.
    Application::Init();
    OpenSettingsFile();
    RestorePlace();
    workspace_->SetSettingsFile(settingsFile_.get());
    fileDialogPlace_ = std::make_unique<FileDialogPlace>(WorkingDirectory());
    SetEncryptionKey(settingsFile_->ReadString("Config", "EncryptionKey", ""));
    keyFixedBy_ = settingsFile_->FixedBy("Config", "EncryptionKey");
    session_.SupportContact = settingsFile_->ReadString("Config", "SupportContact", "");
    session_.OpenHistoricalWindows.fill(0);
    // The session is declared lost after five times the inactivity interval without a heartbeat
    // question.
    HeartbeatTimeout timeout;
    timeout.SetString(settingsFile_->ReadString("Config", "InactivityInterval", "60"));
    session_.HeartbeatTimeout =
        uint32_t(std::min<uint64_t>(uint64_t(timeout.GetValue()) * 5, std::numeric_limits<uint32_t>::max()));
    HeartbeatTimeout loadTimeout;
    loadTimeout.SetString(settingsFile_->ReadString("Config", "LoadTimeout", "300"));
    session_.LoadTimeout = loadTimeout.GetValue();
    UpdateCaption();
    CreateActions();
    CreateMenus();
    CreateToolBar();
    UpdateLoginHint();
    // A command the session refuses offers the login over the form that asked for it: the Login
    // action as the menu runs it, under the same rule.
    session_.LoginOver = [this](QWidget* owner) {
        LoginAction->Update();
        if (LoginAction->Enabled()) LoginActionExecute(owner);
    };
    // A login without a server asks for one over the window the login came from.
    session_.AskForServer = [this] {
        QWidget* top = ModalStack::Top();
        QWidget* over = top && top->isVisible() ? top : this;
        // An administrator's file that cannot be read is said in the dialog's place.
        return !SayUnreadableAdministratorsFile(over) && ServerConnectionActionExecute(over);
    };
    // The automation channel: requests go to the grid windows by their titles.
    automation_ = std::make_unique<AutomationChannel>(
        [this](const std::string& title) { return GridWindowLookup::FindByTitle(*mdiArea_, title); });
    automation_->Open();
}

TMainForm::~TMainForm() {
    qApp->removeEventFilter(this);
    if (!closing_) {
        closing_ = true;
        session_.ShutDown();
        FreeChildren();
    }
    if (MessageRouter::MainWindow() == handle_) MessageRouter::SetMainWindow(0);
    MessageRouter::Unregister(handle_);
}

void TMainForm::OpenSettingsFile() {
    const bool found = LocateIniFile("Korvane", "Korvane.ini", settingsFilePath_, "IniFile");
    const bool own = !settingsFilePath_.empty() && settingsFilePath_ == GetUserIniFile("Korvane.ini");
    struct stat status {};
    // A first start makes the user's own file: nothing is missing that was expected.
    if (!found && own && ::lstat(settingsFilePath_.c_str(), &status) != 0 && errno == ENOENT)
        MLOG(LOG_INFO, "Settings file %s is new", PathText(settingsFilePath_).c_str());
    else if (!found)
        LogMessage("Main", 69, LOG_ERROR, "Unable to get the path of application IniFile %s", "Korvane.ini");
    // The user's own settings folder is made at the first start, for the user alone; a folder
    // that cannot be made is said, with the reason, at each value stored, which tries again.
    std::string error;
    if (own && !UserFolders::Make(UserFolders::Config(), error))
        MLOG(LOG_ERROR, "Unable to make the settings folder: %s", PathText(error).c_str());
    // The administrator's settings stand beneath the user's.
    settingsFile_ = std::make_unique<BaseIniFile>(settingsFilePath_, LocateDefaultIniFiles("Korvane.ini"));
    settingsFile_->SetWriteCheck([own, path = settingsFilePath_](std::string& reason) {
        if (path.empty()) {
            reason = "neither HOME nor XDG_CONFIG_HOME is set, so no settings file can be kept";
            return false;
        }
        std::string folderError;
        if (!own || UserFolders::Make(std::filesystem::path(path).parent_path().string() + "/", folderError))
            return true;
        reason = "the settings folder cannot be made: " + PathText(folderError);
        return false;
    });
}

std::string TMainForm::WorkingDirectory() const {
    return UserFolders::WorkingDirectory(settingsFile_ ? settingsFile_->ReadString("Config", "WorkingDir", "")
                                                       : std::string());
}

void TMainForm::StoreServerAddresses(const std::string& hostList, const std::string& portList) {
    if (!settingsFile_) return;
    session_.SetServerLists(hostList, portList);
    settingsFile_->WriteString("Config", "HostNameList", hostList);
    settingsFile_->WriteString("Config", "PortList", portList);
    if (FlushSettingsWithTheKeyKept(*settingsFile_, settingsFilePath_)) return;
    Ui().MessageBox(this,
                    "Unable to store the server addresses in the file " + PathTextOrNone(settingsFilePath_) +
                        ":\n" + settingsFile_->FlushError() +
                        "\n\nThe addresses are used for this session; their write is tried again when "
                        "the program ends.",
                    "Error - Saving Server Addresses", BoxIcon::Error, BoxButtons::Ok);
}

void TMainForm::WriteSettingsAtExit() {
    if (!settingsFile_ || FlushSettingsWithTheKeyKept(*settingsFile_, settingsFilePath_)) return;
    std::string keys;
    for (const std::string& key : settingsFile_->ChangedKeys()) keys += "\n" + key;
    const std::string error = settingsFile_->FlushError();
    // Said once: the object's own destruction does not try again.
    settingsFile_->DiscardChanges();
    if (!closeSignal_.empty()) {
        MLOG(LOG_ERROR,
             "Unable to write the settings file %s: %s; these values stored during this session are lost:%s",
             PathTextOrNone(settingsFilePath_).c_str(), error.c_str(), keys.c_str());
        return;
    }
    Ui().MessageBox(isVisible() ? this : nullptr,
                    "Unable to write the settings file " + PathTextOrNone(settingsFilePath_) + ":\n" + error +
                        "\n\nThese values stored during this session are lost:" + keys,
                    "Error - Saving Settings", BoxIcon::Error, BoxButtons::Ok);
}

bool TMainForm::SayUnreadableAdministratorsFile(QWidget* owner) {
    std::string file;
    std::string reason;
    if (unreadableAdministratorsFileSaid_ || !FindUnreadableDefaultIniFile(kSettingsFileName, file, reason))
        return false;
    unreadableAdministratorsFileSaid_ = true;
    Ui().MessageBox(owner,
                    "The administrator's settings file\n" + PathText(file) + "\ncannot be read: " + reason +
                        ".\n\nThe login needs what it gives this desk (the servers, the encryption key): "
                        "ask your firm's administrator.",
                    "Administrator's Settings", BoxIcon::Error, BoxButtons::Ok);
    return true;
}

std::string TMainForm::LoginHint() const {
    return session_.CanLogin() ? "Press F9 to log in" : std::string();
}

void TMainForm::UpdateLoginHint() {
    if (hintShown_) return;
    std::string hint = LoginHint();
    if (hint == loginHint_) return;
    loginHint_ = std::move(hint);
    statusBar_->SetPanelText(0, loginHint_);
}

void TMainForm::SetEncryptionKey(const std::string& key) {
    encryptionKey_ = key;
    std::string field = key.substr(0, 16);
    field.resize(16, ' ');
    session_.EncryptionKey = field;
}

void TMainForm::UpdateCaption() {
    setWindowTitle(ToQt(baseTitle_ + workspace_->GetCaptionSuffix()));
}

std::string TMainForm::PasswordExpiryText(const std::string& days) {
    const std::size_t first = days.find_first_not_of("0 ");
    if (first == std::string::npos) return {};
    const std::string digits = days.substr(first);
    if (digits == "1") return "1 day before password expiration.";
    return digits + " days before password expiration.";
}

void TMainForm::UpdatePasswordExpiryText() {
    statusBar_->SetPanelText(1, PasswordExpiryText(session_.DaysToPasswordExpiry));
}

int32_t TMainForm::Dispatch(uint32_t message, int32_t, int32_t) {
    switch (message) {
        case kWorkspaceChanged:
            workspace_->SetModified();
            break;
        case kRepaintAllGrids: {
            workspace_->SetModified();
            const QPointer<TMainForm> self(this);
            for (const QPointer<QMdiSubWindow> child : mdiArea_->subWindowList()) {
                if (!self) break;
                if (child && child->widget()) child->widget()->repaint();
            }
            break;
        }
        default:
            break;
    }
    return 0;
}

bool TMainForm::FormCloseQuery() {
    return workspace_->ConfirmSaveChanges();
}

void TMainForm::FormClose() {
    if (closing_) return;
    closing_ = true;
    automation_->Close();
    if (session_.IsConnected()) {
        // The program is gone for the user at once; its logout's connection may take a moment.
        hide();
        session_.Logout();
        FlushOutgoing();
    }
    session_.ShutDown();
    FreeChildren();
    WriteSettingsAtExit();
    settingsFile_.reset();
    SavePlace();
}

void TMainForm::RestorePlace() {
    const MainWindowPlace place = MainWindowPlace::Read(*settingsFile_);
    if (!place.Kept()) {
        // The default size centred on the primary screen, fitted into it as a kept place is: a
        // small or scaled screen has less room than that size.
        PlaceWithinScreens(pos(), size());
        return;
    }
    const MainWindowPlace::Rect& rect = place.Place();
    PlaceWithinScreens({rect.Left, rect.Top}, {rect.Width, rect.Height});
    if (place.Maximized()) setWindowState(windowState() | Qt::WindowMaximized);
}

void TMainForm::PlaceWithinScreens(const QPoint& corner, const QSize& size) {
    std::vector<ScreenFit::Rect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        areas.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    const QMargins frame = FrameMargins();
    const int across = frame.left() + frame.right();
    const int down = frame.top() + frame.bottom();
    const ScreenFit::Rect fitted =
        ScreenFit::Fitted({corner.x(), corner.y(), size.width() + across, size.height() + down}, areas);
    // A window's place is its frame's corner.
    resize(fitted.Width - across, fitted.Height - down);
    move(fitted.Left, fitted.Top);
    normalPlace_ = QRect(QPoint(fitted.Left, fitted.Top), QSize(fitted.Width - across, fitted.Height - down));
    fittedFrame_ = frame;
}

void TMainForm::FitAgainWhenFramed(bool activated) {
    if (!fittedFrame_) return;
    const QMargins frame = FrameMargins();
    if (frame != *fittedFrame_ && InNormalState()) PlaceWithinScreens(FrameCorner(), size());
    if (activated) fittedFrame_.reset();
}

bool TMainForm::InNormalState() const {
    return !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

QPoint TMainForm::FrameCorner() const {
    if (Application::WindowPlacesTold() || !normalPlace_.isValid()) return frameGeometry().topLeft();
    return normalPlace_.topLeft();
}

QMargins TMainForm::FrameMargins() const {
    const QRect frame = frameGeometry();
    const QRect area = geometry();
    return {area.left() - frame.left(), area.top() - frame.top(), frame.right() - area.right(),
            frame.bottom() - area.bottom()};
}

void TMainForm::SavePlace() {
    // A window never shown was left nowhere.
    if (!shown_) return;
    // The place the window has when not maximised: its frame's corner and its size.
    const bool maximized = isMaximized();
    const QRect normal = normalPlace_.isValid() ? normalPlace_ : QRect(FrameCorner(), size());
    const MainWindowPlace place({normal.x(), normal.y(), normal.width(), normal.height()}, maximized);
    // Its own write, only when the place changed: one that cannot be kept is logged, and is worth
    // no box.
    BaseIniFile settings(settingsFilePath_);
    if (MainWindowPlace::Read(settings) != place) place.Write(settings);
}

void TMainForm::FlushOutgoing() {
    // Messages still queued, or taken into the socket's buffer but not yet sent.
    auto pending = [this] {
        const MSocketBufferingOut* output =
            session_.ClientSocketEvent ? session_.ClientSocketEvent->GetOutputBuffering() : nullptr;
        return session_.MessageQueue.GetNextToSend() < session_.MessageQueue.GetCount() ||
               (output && output->GetPendingBytes() > 0);
    };
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kCloseFlushMilliseconds);
    const QPointer<TMainForm> self(this);
    // A logout's connection ends as it always does: at the server's acknowledgment or close, or at
    // the logout's bound (the pump closes it then). What the server sends until then, the rest of a
    // load, is read: a connection closed with it unread is reset, and a server that meets the reset
    // while it writes ends the session without reading the disconnection waiting for it.
    while (self && session_.IsConnected() &&
           (session_.IsLoggingOut() || (pending() && std::chrono::steady_clock::now() < deadline))) {
        session_.ProcessEvents();
        if (!pending()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void TMainForm::FreeChildren() {
    while (!mdiArea_->subWindowList().isEmpty()) delete mdiArea_->subWindowList().first();
}

void TMainForm::FormResize() {
    statusBar_->SetPanelWidth(0, statusBar_->width() / 2);
}

void TMainForm::CloseForSignal(const std::string& name) {
    if (closing_ || !closeSignal_.empty()) return;
    MLOG(LOG_INFO, "%s received: the program closes", name.c_str());
    CloseAskingNothing(name);
}

bool TMainForm::HasCloseQuestion() const {
    return !closing_ && closeSignal_.empty() && workspace_->IsModified();
}

bool TMainForm::AskBeforeLogout() {
    return !HasCloseQuestion() || FormCloseQuery();
}

void TMainForm::CloseAtSessionEnd() {
    if (closing_ || !closeSignal_.empty()) return;
    MLOG(LOG_INFO, "The desktop session ends: the program closes");
    CloseAskingNothing("the desktop session's end");
}

void TMainForm::CloseAskingNothing(const std::string& reason) {
    closeSignal_ = reason;
    CloseWhenNoModalRuns();
}

void TMainForm::CloseWhenNoModalRuns() {
    if (closing_) return;
    // Hidden, a box or dialog leaves its loop as its Cancel would (a form's close query is not
    // asked); what its caller does next may show another, ended in turn.
    if (QWidget* top = ModalStack::Top()) {
        top->hide();
        QTimer::singleShot(10, this, [this] { CloseWhenNoModalRuns(); });
        return;
    }
    close();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->ignore();
        return;
    }
    // Asked while the session's pump runs (the window manager's close, File, Exit typed): the pump
    // ends the load at once, and the close is carried out once it has returned, its save prompt
    // included.
    if (UserInputHold::IsHeld()) {
        UserInputHold::RequestClose(this);
        event->ignore();
        return;
    }
    const bool sessionEnded = session_.TakeSessionEndedForClose();
    const QPointer<TMainForm> self(this);
    if (!closeSignal_.empty() && workspace_->IsModified())
        MLOG(LOG_WARNING, "The changes of the workspace are not saved: the program ends for %s",
             closeSignal_.c_str());
    const bool mayClose = !closeSignal_.empty() || FormCloseQuery();
    if (!self) return;
    if (!mayClose) {
        // The session the close ended stays logged out; the next login reloads the windows.
        if (sessionEnded) {
            reloadWorkspace_ = true;
            UpdateCaption();
        }
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

bool TMainForm::event(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show) shown_ = true;
    if (type == QEvent::Show || type == QEvent::WindowActivate)
        FitAgainWhenFramed(type == QEvent::WindowActivate);
    // Where the window returns to from a maximise, and is kept at the close.
    if (shown_ && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) && InNormalState())
        normalPlace_ = QRect(FrameCorner(), size());
    if (event->type() == QEvent::StatusTip) {
        // Without a control's hint the panel says how to log in while no session is logged in.
        const std::string tip = FromQt(static_cast<QStatusTipEvent*>(event)->tip());
        hintShown_ = !tip.empty();
        if (!hintShown_) loginHint_ = LoginHint();
        statusBar_->SetPanelText(0, hintShown_ ? tip : loginHint_);
        return true;
    }
    return QMainWindow::event(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // Shift+0 is the zero key's, whatever character the keyboard layout makes of it.
    if (event->type() == QEvent::KeyPress && !closing_) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && IsShiftZero(*static_cast<QKeyEvent*>(event))) {
            DSTSupportAction->Execute();
            return true;
        }
    }
    if (watched == statusBar_ && event->type() == QEvent::Resize) FormResize();
    return QMainWindow::eventFilter(watched, event);
}
