/*
 * Holds the process-wide host and the base class's default answers. OpenFile and SaveFile share
 * FileDialog, which fills in the start directory, runs the host's own dialog and reports a chosen
 * path to the installed place.
 */
#include "toolkit/UiHost.h"

#include <QApplication>

#include "toolkit/FileDialogPlace.h"
#include "toolkit/QtUiHost.h"
#include "toolkit/QueueJob.h"

namespace {
UiHost* installedHost = nullptr;
}

UiHost& Ui() {
    if (installedHost) return *installedHost;
    // Built at the first call that finds no host installed, then kept while others come and go.
    static QtUiHost host;
    return host;
}

UiHost* SetUi(UiHost* host) {
    UiHost* previous = installedHost;
    // The host is not owned: it must outlive its installation.
    installedHost = host;
    return previous;
}

std::optional<PrinterQueue> UiHost::ChosenQueue(const QPrinter& printer) {
    return PrinterQueue::Of(printer);
}

std::unique_ptr<QueueJob> UiHost::StartQueueJob(const PrinterQueue& queue, const std::string& title,
                                                const QPageLayout& layout, std::string& error) {
    return queue.Start(title, layout, error);
}

void UiHost::Beep() {
    QApplication::beep();
}

bool UiHost::OpenFile(QWidget* owner, const FileDialogSpec& spec, std::string& path) {
    return FileDialog(owner, spec, false, path);
}

bool UiHost::SaveFile(QWidget* owner, const FileDialogSpec& spec, std::string& path) {
    return FileDialog(owner, spec, true, path);
}

bool UiHost::FileDialog(QWidget* owner, const FileDialogSpec& spec, bool save, std::string& path) {
    FileDialogPlace* place = FileDialogPlace::Installed();
    FileDialogSpec placed = spec;
    // A directory given in the spec wins over the place's; only the copy changes, not the caller's
    // spec.
    if (placed.initialDir.empty() && place) placed.initialDir = place->StartDirectory();
    const bool chosen = save ? ShowSaveFile(owner, placed, path) : ShowOpenFile(owner, placed, path);
    // Looked up again: the dialog's own loop may have ended the run that held the place.
    if (chosen && (place = FileDialogPlace::Installed())) place->Chosen(path);
    return chosen;
}

bool UiHost::ShowProgress(QWidget*, const std::string&, const std::string&, int, int, bool) {
    // Nothing here can be cancelled, so the work is told to go on.
    ProcessMessages();
    return true;
}
