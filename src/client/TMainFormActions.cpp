#include <sys/stat.h>

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QScopeGuard>
#include <QScrollBar>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <type_traits>

#include "brae/Brae_PU_PositionDelimiter.h"
#include "client/ProgramOptions.h"
#include "client/TEncryptionKeyForm.h"
#include "client/TMainForm.h"
#include "client/TServerConnectionForm.h"
#include "client/VersionReport.h"
#include "core/BaseIniFile.h"
#include "core/MError.h"
#include "core/PathText.h"
#include "core/SupportContactText.h"
#include "fields/WindowTools.h"
#include "grid/TAboutBox.h"
#include "grid/TBaseGridForm.h"
#include "grid/TBoldDateInputForm.h"
#include "grid/TCommStatusForm.h"
#include "grid/TGenericBOForm.h"
#include "grid/TLoginForm.h"
#include "store/AccountImport.h"
#include "store/PositionImport.h"
#include "toolkit/Action.h"
#include "toolkit/CascadeLayout.h"
#include "toolkit/FindDialog.h"
#include "toolkit/MdiForm.h"
#include "toolkit/UiHost.h"

// ---- Actions of the main window.

namespace {

// "yyyymmdd" of a date.
std::string DateText(const FormDateTime& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", int(date.year), int(date.month), int(date.day));
    return text;
}

// The shown windows of an MDI area in the order asked for, the minimized ones restored first, so
// that an arrangement takes them all.
QList<QMdiSubWindow*> RestoredChildren(const QMdiArea& area,
                                       QMdiArea::WindowOrder order = QMdiArea::CreationOrder) {
    QList<QMdiSubWindow*> children;
    for (QMdiSubWindow* child : area.subWindowList(order))
        if (child->isVisible()) children.push_back(child);
    for (QMdiSubWindow* child : children)
        if (child->isMinimized()) child->showNormal();
    return children;
}

// The field names of an import record, one a line.
template <class T>
std::string FieldNames() {
    std::string names;
    for (int i = 0; i < std::remove_cvref_t<decltype(kFieldList<T>)>::kCount; ++i) {
        if (i) names += '\n';
        names += kFieldList<T>.GetName(i);
    }
    return names;
}

}  // namespace

void TMainForm::ListDataWindows() {
    for (QAction* item : windowItems_) delete item;
    windowItems_.clear();
    const QList<QMdiSubWindow*> children = mdiArea_->subWindowList();
    if (children.isEmpty()) return;
    windowItems_.push_back(WindowMenu->addSeparator());
    for (int i = 0; i < children.size(); ++i) {
        QMdiSubWindow* child = children[i];
        // The first nine by their number's key; a title's own '&' shows as itself.
        QString title = child->windowTitle();
        title.replace(u'&', QStringLiteral("&&"));
        QAction* item = WindowMenu->addAction(
            (i < 9 ? QStringLiteral("&%1 %2") : QStringLiteral("%1 %2")).arg(i + 1).arg(title));
        item->setCheckable(true);
        item->setChecked(child == mdiArea_->currentSubWindow());
        const QPointer<QMdiSubWindow> target(child);
        // Chosen, a minimized window comes back as well as to the front.
        connect(item, &QAction::triggered, this, [this, target] {
            if (!target) return;
            if (target->isMinimized()) target->showNormal();
            mdiArea_->setActiveSubWindow(target);
        });
        windowItems_.push_back(item);
    }
}

TBaseGridForm* TMainForm::ActiveDataWindow() const {
    QMdiSubWindow* child = mdiArea_->currentSubWindow();
    if (!child) child = mdiArea_->activeSubWindow();
    return child ? dynamic_cast<TBaseGridForm*>(child->widget()) : nullptr;
}

bool TMainForm::IsShiftZero(const QKeyEvent& event) {
    const Qt::KeyboardModifiers others = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!(event.modifiers() & Qt::ShiftModifier) || (event.modifiers() & others)) return false;
    // The digit itself, or what the usual layouts put on the zero key with Shift (')' and '='),
    // or the zero key's own scan code where the platform gives one.
    switch (event.key()) {
        case Qt::Key_0:
        case Qt::Key_ParenRight:
        case Qt::Key_Equal:
            return true;
        default:
            return event.nativeScanCode() == 19;  // the zero key's X keycode
    }
}

void TMainForm::LoginActionExecute(QWidget* owner) {
    // From a refused command the login goes over the form that refused it, which stays open and
    // has the keyboard again once the login's dialogs are gone.
    QWidget* over = owner ? owner : this;
    const QPointer<QWidget> refused(owner);
    const auto giveBack = qScopeGuard([&refused] {
        if (refused && refused->isVisible()) refused->activateWindow();
    });
    session_.ProcessTimer = &processTimer_;
    const QPointer<TMainForm> self(this);
    // A key that the administrator fixes is the login's, as it is.
    if (encryptionKey_.empty() && keyFixedBy_.empty()) {
        if (SayUnreadableAdministratorsFile(over) || !self || closing_) return;
        Ui().MessageBox(over,
                        SupportContactText::Apply("Contact QZK to get your\xA0"
                                                  "encryption key.",
                                                  session_.SupportContact),
                        "Missing Encryption Key", BoxIcon::Error, BoxButtons::Ok);
        if (!self || closing_) return;
        StoreEncryptionKey(owner);
        if (!self || closing_) return;
        if (encryptionKey_.empty()) return;
    }
    std::string password;
    std::string userName;
    bool ok = false;
    {
        TLoginForm form(over, 8, password, userName);
        ok = form.ShowModal() == mrOk;
    }
    if (ok && self && !closing_) session_.Login(userName, password);
}

bool TMainForm::ServerConnectionActionExecute(QWidget* owner) {
    ServerAddressList servers;
    {
        const QPointer<TMainForm> self(this);
        const std::string fixedBy = ProgramOptions::ServersFixedBy();
        TServerConnectionForm form(owner ? owner : this, session_.ServerAddressesInForce(), fixedBy);
        if (form.ShowModal() != mrOk || !self || closing_ || !fixedBy.empty()) return false;
        servers = form.Servers();
    }
    StoreServerAddresses(servers.HostNameList(), servers.PortList());
    return true;
}

void TMainForm::LogoutActionExecute() {
    // Cancel in the save prompt (or a save that failed) keeps the session, its windows and the
    // unsaved changes. Otherwise a named workspace closes with its windows; without a workspace
    // file the data windows are closed here.
    const QPointer<TMainForm> self(this);
    const bool settled = workspace_->ConfirmSaveChanges();
    if (!self || closing_ || !settled) return;
    session_.Logout();
    if (!self || closing_) return;
    if (!workspace_->IsUnnamed())
        workspace_->CloseWorkspace();
    else
        CloseDataWindows();
    if (!self || closing_) return;
    session_.Loading = false;
    reloadWorkspace_ = true;
    UpdateCaption();
}

void TMainForm::CloseDataWindows() {
    const QPointer<TMainForm> self(this);
    for (const QPointer<QMdiSubWindow> child : mdiArea_->subWindowList()) {
        if (!self) return;
        if (!child) continue;
        auto* form = dynamic_cast<MdiForm*>(child->widget());
        if (auto* grid = dynamic_cast<TBaseGridForm*>(form)) {
            // An open find dialog would refuse the close query for as long as it is up.
            for (FindDialog* dialog : {grid->GetFindDialog(), grid->GetColumnFindDialog()})
                if (dialog && dialog->isVisible()) dialog->CloseDialog();
        }
        if (!child) continue;
        const bool closed = child->close();
        if (!child) continue;
        // A window that still refuses runs its close handling all the same before it goes.
        if (!closed && form && form->onClose) form->onClose();
        delete child.data();
    }
}

void TMainForm::ResetPasswordActionExecute() {
    session_.ChangePassword();
}

bool TMainForm::StoreEncryptionKey(QWidget* owner) {
    if (!keyFixedBy_.empty()) return false;
    std::string key;
    {
        TEncryptionKeyForm form(owner ? owner : this, encryptionKey_);
        if (form.ShowModal() != mrOk) return false;
        key = form.GetKey();
    }
    SetEncryptionKey(key);
    // Stored now, not at the program's end, so that a crash or a kill cannot lose it. A failed
    // write is shown; the settings object keeps the key, and its write-back at the program's end
    // tries again.
    if (settingsFile_) {
        settingsFile_->WriteString("Config", "EncryptionKey", key);
        if (!settingsFile_->Flush())
            Ui().MessageBox(this,
                            "Unable to store the encryption key in the file " +
                                PathTextOrNone(settingsFilePath_) + ":\n" + settingsFile_->FlushError() +
                                "\n\nThe key is used for this session; its write is tried again when "
                                "the program ends.",
                            "Error - Saving Encryption Key", BoxIcon::Error, BoxButtons::Ok);
        else
            KeepFromOtherUsers(settingsFilePath_);
    }
    return true;
}

void TMainForm::KeepFromOtherUsers(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || (status.st_mode & S_IRWXO) == 0)
        return;
    if (::chmod(path.c_str(), status.st_mode & 07770) != 0)
        MLOG(LOG_WARNING, "The file %s holds the encryption key and stays readable by other users: %s",
             PathText(path).c_str(), std::strerror(errno));
}

void TMainForm::LogClientActivityActionExecute() {
    LogClientActivityAction->SetChecked(!LogClientActivityAction->Checked());
    if (!LogClientActivityAction->Checked()) return;
    const std::string directory =
        settingsFile_ ? settingsFile_->ReadString("Config", "LoggingDir", "") : std::string();
    std::error_code error;
    if (!directory.empty() && std::filesystem::is_directory(directory, error)) return;
    Ui().MessageBox(this,
                    " is unable to find logging directory '" + directory +
                        "'\n\nPlease specify its valid path in application's inifile.",
                    "Logging Directory Missing", BoxIcon::Error, BoxButtons::Ok);
    LogClientActivityAction->SetChecked(false);
}

void TMainForm::NoPositionsActionExecute() {
    if (!session_.CheckReportableDates()) return;
    const std::vector<MDateYYYYMMDD>& dates = session_.ReportableDates;
    TBoldDateInputForm form(this, "End of positions", "No position to report");
    const auto date = [](const MDateYYYYMMDD& d) {
        return FormDateTime::Date(d.GetYear(), d.GetMonth(), d.GetDay());
    };
    const std::chrono::year_month_day_last monthEnd(
        std::chrono::year(dates.back().GetYear()),
        std::chrono::month_day_last(std::chrono::month(unsigned(dates.back().GetMonth()))));
    form.SetDateRange(date(dates.front()), FormDateTime::Date(dates.back().GetYear(), dates.back().GetMonth(),
                                                              int32_t(unsigned(monthEnd.day()))));
    for (const MDateYYYYMMDD& d : dates) form.AddBoldDate(date(d));
    Brae_PU_PositionDelimiter delimiter;
    delimiter.SetDelimiterType(EnumBraeDelimiterType::EndOfPositionDeclaration);
    const CommandDescription description{EnumActionType::Update, EnumBusinessItemType::Position,
                                         delimiter.DelimiterType.ToString(), false};
    const auto chosen = [&] {
        const std::string day = DateText(form.GetDate());
        delimiter.ReportDate.SetText(day.c_str(), int(day.size()));
        return KVNEventManager::DescribeCommand(delimiter, description);
    };
    session_.RefuseOkUntilReady(form, chosen);
    const QPointer<TMainForm> self(this);
    if (form.ShowModal() != mrOk || !self || closing_) return;
    chosen();
    session_.SendOrShowNotSent(this, delimiter, description);
}

void TMainForm::CommStatusActionExecute() {
    TCommStatusForm form(this, session_.GetErrorDetails());
    form.ShowModal();
}

void TMainForm::ShowPositionImportFormat() {
    TGenericBOForm form(this, false, FieldNames<PositionImport>());
    form.setWindowTitle(QStringLiteral("Position Import File Fields"));
    form.ShowModal();
}

void TMainForm::ShowAccountImportFormat() {
    TGenericBOForm form(this, false, FieldNames<AccountImport>());
    form.setWindowTitle(QStringLiteral("Account Import File Fields"));
    form.ShowModal();
}

void TMainForm::HelpAboutActionExecute() {
    TAboutBox box(this);
    if (settingsFile_) box.SetClientLine(*settingsFile_, "Config", 0);
    box.SetVersionInfo(VersionReport::Text(settingsFilePath_));
    box.ShowModal();
}

void TMainForm::DSTSupportActionExecute() {
    std::string report;
    DSTSupportReport(report);
    Ui().MessageBox(this, report, baseTitle_, BoxIcon::None, BoxButtons::Ok);
}

void TMainForm::ExitActionExecute() {
    close();
}

void TMainForm::CloseActiveChild() {
    if (closing_) return;
    QMdiSubWindow* child = mdiArea_->currentSubWindow();
    if (!child) child = mdiArea_->activeSubWindow();
    if (child) child->close();
}

namespace {

// The area that the cascade and the tiles arrange the windows in: all of it, without the scroll
// bars that a window past its edges shows, scrolled back to its origin first (the area scrolls by
// moving the windows). Arranged within it, no window lies past the edges and the bars go.
QRect ArrangementArea(QMdiArea& area) {
    area.horizontalScrollBar()->setValue(0);
    area.verticalScrollBar()->setValue(0);
    return QRect(QPoint(0, 0), area.maximumViewportSize());
}

}  // namespace

void TMainForm::Cascade() {
    // In stacking order, so that the window on top (the active one) stays on top, at the
    // bottom-right of the pile.
    const QList<QMdiSubWindow*> shown = RestoredChildren(*mdiArea_, QMdiArea::StackingOrder);
    if (shown.isEmpty()) return;
    const QRect area = ArrangementArea(*mdiArea_);
    const std::vector<CascadeLayout::Place> places = CascadeLayout::Places(
        area.width(), area.height(), int(shown.size()), MdiForm::TitleBarHeight(*shown.front()));
    for (int i = 0; i < shown.size(); ++i) {
        const CascadeLayout::Place& place = places[size_t(i)];
        shown[i]->showNormal();
        shown[i]->setGeometry(place.left, place.top, place.width, place.height);
        shown[i]->raise();
    }
}

void TMainForm::TileHorizontally() {
    // One window above the other, each across the whole area.
    const QList<QMdiSubWindow*> shown = RestoredChildren(*mdiArea_);
    if (shown.isEmpty()) return;
    const QRect area = ArrangementArea(*mdiArea_);
    const int height = area.height() / int(shown.size());
    for (int i = 0; i < shown.size(); ++i) {
        shown[i]->showNormal();
        shown[i]->setGeometry(0, i * height, area.width(), height);
    }
}

void TMainForm::TileVertically() {
    // Side by side, each as high as the area.
    const QList<QMdiSubWindow*> shown = RestoredChildren(*mdiArea_);
    if (shown.isEmpty()) return;
    const QRect area = ArrangementArea(*mdiArea_);
    const int width = area.width() / int(shown.size());
    for (int i = 0; i < shown.size(); ++i) {
        shown[i]->showNormal();
        shown[i]->setGeometry(i * width, 0, width, area.height());
    }
}

void TMainForm::MinimizeAll() {
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) child->showMinimized();
    ArrangeAll();
}

void TMainForm::ArrangeAll() {
    // The minimized windows in a row along the bottom of the area, from the left.
    const QRect area = mdiArea_->viewport()->rect();
    int x = 0;
    int y = area.bottom() + 1;
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) {
        if (!child->isMinimized()) continue;
        const QSize size = child->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        child->move(x, y - size.height());
        x += size.width();
    }
}
