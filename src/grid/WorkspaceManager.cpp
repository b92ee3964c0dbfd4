/*
 * Carries out the user's workspace commands: it shows the dialogs, settles unsaved changes, closes
 * the old windows and calls the derived class to load or write contents. Opening goes through
 * ConfirmSaveChanges, CloseWorkspace and LoadWorkspace in that order, since closing forgets both
 * the file name and the modified flag. Workspace and single-window saves both end in
 * WriteReplacing, which fills a temporary file and swaps it in after a complete write. The file
 * name and the modified flag are the state these flows share.
 */
#include "grid/WorkspaceManager.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/BaseIniFile.h"
#include "core/IniFileLocation.h"
#include "core/MError.h"
#include "core/PathText.h"
#include "core/ReplacedFile.h"
#include "core/TemporaryFile.h"
#include "toolkit/BusyCursor.h"
#include "toolkit/FileDialogSpec.h"
#include "toolkit/UiHost.h"

namespace {

const char* const kWorkspaceFilter = "Workspace files (*.wrk)|*.WRK";
const char* const kConfigurationFilter = "Configuration files (*.cfg)|*.CFG";

FileDialogSpec OpenSpec(const char* title, const char* filter, const char* extension) {
    FileDialogSpec spec;
    spec.title = title;
    spec.filter = filter;
    spec.defaultExt = extension;
    spec.mustExist = true;
    return spec;
}

FileDialogSpec SaveSpec(const char* title, const char* filter, const char* extension) {
    FileDialogSpec spec;
    spec.title = title;
    spec.filter = filter;
    spec.defaultExt = extension;
    spec.overwritePrompt = true;
    spec.pathMustExist = true;
    return spec;
}

// The absolute path with links and "." and ".." resolved as far as the path exists.
std::filesystem::path Canonical(const std::string& fileName) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(fileName, error);
    // When the path cannot be resolved, for instance because a directory may not be searched, the
    // comparison falls back to the tidied text of the path.
    return error ? std::filesystem::path(fileName).lexically_normal() : path;
}

}  // namespace

WorkspaceManager::WorkspaceManager(QMdiArea* area) : area_(area) {}

QWidget* WorkspaceManager::Owner() const {
    return area_ ? area_->window() : nullptr;
}

std::string WorkspaceManager::GetCaptionSuffix() const {
    if (IsUnnamed()) return " - Workspace: Not defined";
    const size_t slash = fileName_.rfind('/');
    std::string name = slash == std::string::npos ? fileName_ : fileName_.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // The cut is made where the extension's text first occurs: "a.b.wrk" gives "a.b", and
    // "day.wrk.wrk" gives "day".
    if (dot != std::string::npos) name.erase(name.find(name.substr(dot)));
    return " - Workspace: " + PathText(name);
}

void WorkspaceManager::OpenWorkspace() {
    std::string chosen;
    if (!Ui().OpenFile(Owner(), OpenSpec("Open Workspace", kWorkspaceFilter, "wrk"), chosen)) return;
    const bool sameFile = !IsUnnamed() && Canonical(chosen) == Canonical(fileName_);
    // Choosing the open file again does nothing while it is unchanged. With changes it goes on, so
    // answering No to the prompt reloads the file as last saved.
    if (sameFile && !modified_) return;
    if (!ConfirmSaveChanges()) return;
    CloseWorkspace();
    LoadWorkspace(chosen);
}

void WorkspaceManager::LoadWorkspace(const std::string& fileName) {
    const BusyCursor busy;
    if (LoadFile(fileName)) {
        // Reload passes fileName_ itself, so fileName may refer to this member. Assigning it to
        // itself is harmless, and the clear below comes after its last use.
        fileName_ = fileName;
        LoadTitles(fileName);
        LoadTemplates(fileName);
    } else {
        fileName_.clear();
    }
}

void WorkspaceManager::Reload() {
    LoadWorkspace(fileName_);
    // LoadWorkspace leaves the flag alone, so it is cleared here, together with a mark set while
    // the windows were loading.
    modified_ = false;
}

bool WorkspaceManager::SaveTo(const std::string& fileName) {
    bool written = false;
    {
        // The inner block ends the busy cursor before a message box can appear.
        const BusyCursor busy;
        written = WriteReplacing(fileName, [&](BaseIniFile& file) {
            // Having nothing to write is not a failure: the file still gets its application name
            // and replaces the target.
            if (!SaveFile(file, fileName)) file.WriteString("Application", "Name", kApplicationName);
        });
    }
    if (!written) {
        Ui().MessageBox(Owner(), "Unable to overwrite the workspace file!\n", "Error - Saving Workspace",
                        BoxIcon::Error, BoxButtons::Ok);
        return false;
    }
    // The windows are told first, so a change they report in answer is cleared with the flag.
    // fileName_ is not touched here; SaveAs adopts the new name itself.
    WorkspaceSaved(fileName);
    modified_ = false;
    return true;
}

bool WorkspaceManager::SaveAs() {
    std::string chosen;
    if (!Ui().SaveFile(Owner(), SaveSpec("Save Workspace As", kWorkspaceFilter, "wrk"), chosen)) return true;
    // The name changes after a successful save, so a failure leaves the workspace tied to its old
    // file.
    if (!SaveTo(chosen)) return false;
    fileName_ = chosen;
    return true;
}

bool WorkspaceManager::ConfirmSaveChanges() {
    if (!modified_) return true;
    bool goOn = false;
    switch (Ui().MessageBox(Owner(),
                            "The configuration of currently open workspace has been changed.\nDo you want to "
                            "save it?",
                            "Saving Workspace Data", BoxIcon::Question, BoxButtons::YesNoCancel)) {
        case mrYes:
            goOn = IsUnnamed() ? SaveAs() : Save();
            break;
        case mrNo:
            goOn = true;
            break;
        default:
            break;
    }
    // Cleared after No as well, so a second call before the next change does not ask again. Cancel
    // and a failed save keep the flag.
    if (goOn) modified_ = false;
    return goOn;
}

void WorkspaceManager::CloseWorkspace() {
    if (IsUnnamed()) return;
    if (area_) {
        // A copy of the list, since closing a window can take it out of the area during the loop.
        // The QPointer covers a window deleted as a result of closing another.
        const QList<QMdiSubWindow*> children = area_->subWindowList();
        for (auto child = children.rbegin(); child != children.rend(); ++child) {
            const QPointer<QMdiSubWindow> window(*child);
            if (window) window->close();  // the window's own close query may refuse
        }
    }
    ResetTitles();
    ClearTemplates();
    // Comes after the closing, so that a change marked by a closing window does not outlive the
    // workspace.
    modified_ = false;
    fileName_.clear();
}

void WorkspaceManager::OpenWindow() {
    std::string chosen;
    if (!Ui().OpenFile(Owner(), OpenSpec("Load Configuration", kConfigurationFilter, "cfg"), chosen)) return;
    // The new windows are not in the workspace file yet, hence the mark; with no workspace open
    // SetModified ignores it.
    if (LoadFile(chosen)) SetModified();
}

bool WorkspaceManager::SaveWindowAsFile() {
    std::string chosen;
    if (!Ui().SaveFile(Owner(), SaveSpec("Save Configuration As", kConfigurationFilter, "cfg"), chosen))
        return true;
    if (!WriteReplacing(chosen, [&](BaseIniFile& file) { SaveWindowAs(file); })) {
        Ui().MessageBox(Owner(),
                        "Unable to overwrite the existing configuration file!\nFile could be open by another "
                        "application.",
                        "Error - Saving Window As", BoxIcon::Error, BoxButtons::Ok);
        return false;
    }
    return true;
}

// Checks the target, creates the temporary file, fills it through write, then replaces the target.
// Each early return comes before a temporary file exists; later failures meet at the unlink at the
// end.
bool WorkspaceManager::WriteReplacing(const std::string& fileName,
                                      const std::function<void(BaseIniFile&)>& write) {
    ReplacedFile::Target found;
    std::string refusal;
    ReplacedFile::Look(fileName, found, refusal);
    const std::string& target = found.path;
    // Checked ahead of the general refusal so that the log names the administrator's file as the
    // cause.
    if (const std::string admin = AdministratorsFileAt(target); !admin.empty()) {
        MLOG(LOG_ERROR,
             "Unable to write the file %s: the file is read-only: it is the administrator's settings file %s",
             PathText(fileName).c_str(), PathText(admin).c_str());
        return false;
    }
    // A file made read-only, a folder: refused as any file the user replaces.
    if (!refusal.empty()) {
        MLOG(LOG_ERROR, "Unable to write the file %s: %s", PathText(fileName).c_str(), refusal.c_str());
        return false;
    }
    std::string temporary;
    // Created readable and writable by the owner alone; these permissions are widened or changed
    // below when a regular file is being replaced.
    const int fd = TemporaryFile::Create(target, ".new-", 0600, temporary);
    if (fd < 0) {
        // The cause is taken at once, because the calls that build the log line could change
        // errno.
        const char* cause = std::strerror(errno);
        MLOG(LOG_ERROR, "Unable to write the file %s: %s", PathText(fileName).c_str(), cause);
        return false;
    }
    // The new file keeps the permissions of the one it replaces.
    if (found.found && S_ISREG(found.status.st_mode)) ::fchmod(fd, found.status.st_mode & 07777);
    ::close(fd);

    bool written = false;
    {
        // The block destroys the BaseIniFile before its file is renamed or removed, so the object
        // never outlives the name it writes to.
        BaseIniFile file(temporary);
        write(file);
        written = file.Flush();
        // The temporary file is removed below: its write is not tried again.
        if (!written) file.DiscardChanges();
    }
    // Under the file's lock: a write-back of another program into the file (a template saved there)
    // that read it before would put its merge of the old file over this one.
    std::string error;
    if (written && !BaseIniFile::ReplaceFile(target, temporary, error)) {
        MLOG(LOG_ERROR, "Unable to replace the file %s: %s", PathText(fileName).c_str(), error.c_str());
        written = false;
    }
    // Reached with written false after a failed flush or a failed replacement; after success the
    // temporary name has already become the target.
    if (!written) ::unlink(temporary.c_str());
    return written;
}
