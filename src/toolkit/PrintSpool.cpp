/*
 * Prints through one of two routes, fixed when the spool is made. For a queue, the printer is
 * turned to write a PDF into a temporary directory, and Finish then streams that file to a job at
 * the queue. For a PDF file of the user's, BesideFile opens a new file next to it, and Finish
 * checks that file, syncs it and renames it over the old one. The caller makes the spool, asks
 * Ready(), draws, ends the painting and then calls Finish. The destructor clears up whatever
 * Finish did not get to.
 */
#include "toolkit/PrintSpool.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/MError.h"
#include "core/PathText.h"
#include "core/ReplacedFile.h"
#include "core/TemporaryFile.h"
#include "toolkit/QtText.h"
#include "toolkit/QueueJob.h"
#include "toolkit/UiHost.h"

// queue_ is filled before the body runs, so the queue's settings are taken before the printer is
// changed below.
PrintSpool::PrintSpool(QPrinter& printer) : printer_(printer), queue_(Ui().ChosenQueue(printer)) {
    if (!queue_) {
        BesideFile();
        return;
    }
    // The queue takes the copies and the sides; the document holds one copy.
    const QPageLayout layout = printer.pageLayout();
    // These settings are read before the output format changes and put back after it, because the
    // change puts another print engine in place, which need not hold the same values.
    const int resolution = printer.resolution();
    const bool fullPage = printer.fullPage();
    const QPrinter::ColorMode color = printer.colorMode();
    printer.setOutputFormat(QPrinter::PdfFormat);
    // A temporary folder that is named but not there leaves no temporary path: a directory made
    // from it would land in the root.
    const QString place = QDir::tempPath();
    // Without a temporary path dir_ stays empty, which makes Ready() false, just as a directory
    // that could not be made does.
    if (!place.isEmpty()) dir_.emplace(place + "/" + QCoreApplication::applicationName() + "-print-XXXXXX");
    if (Ready()) printer.setOutputFileName(dir_->filePath(QStringLiteral("job.pdf")));
    printer.setPageLayout(layout);
    printer.setResolution(resolution);
    printer.setFullPage(fullPage);
    printer.setColorMode(color);
    printer.setCopyCount(1);
}

PrintSpool::~PrintSpool() {
    // A descriptor still open means that FinishFile never ran, so the half-made file is dropped
    // here. FinishFile sets fd_ to -1 on its way through.
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temporary_.c_str());
    }
    // temporary_ stays set after FinishFile, so the printer gets its own name back whether the
    // file was renamed, removed or never finished.
    if (!temporary_.empty()) printer_.setOutputFileName(named_);
}

void PrintSpool::BesideFile() {
    if (printer_.outputFormat() != QPrinter::PdfFormat || printer_.outputFileName().isEmpty()) return;
    named_ = printer_.outputFileName();
    ReplacedFile::Target target;
    // The reason goes into refusal_, which is what makes Ready() false and what FinishFile reports
    // later.
    if (!ReplacedFile::Look(PathFromQt(named_), target, refusal_)) return;
    // Whatever else than a regular file the name is (a device), Qt writes as it is.
    if (target.found && !S_ISREG(target.status.st_mode)) return;
    // The new file keeps the permissions of the one it replaces.
    fd_ = TemporaryFile::CreateReplacing(target.path, ".", temporary_);
    if (fd_ < 0) {
        // errno is read first, before another call can change it. Clearing temporary_ then tells
        // the destructor that the printer's name was never changed.
        refusal_ = std::strerror(errno);
        temporary_.clear();
        return;
    }
    target_ = target.path;
    // Qt writes to the new file by its name, while fd_ stays open for the check and the sync in
    // FinishFile.
    printer_.setOutputFileName(PathToQt(temporary_));
}

// Looks for the PDF's end mark in the last 16 bytes. With a size of 1000 it reads from 984; a file
// shorter than 16 bytes is read from 0. An empty file or a failed read leaves nothing to match and
// so counts as cut short.
std::string PrintSpool::Incomplete() const {
    struct stat status {};
    if (::fstat(fd_, &status) != 0) return std::strerror(errno);
    constexpr std::string_view kEnd = "%%EOF";
    char tail[16] = {};
    const off_t size = status.st_size;
    const off_t from = std::max<off_t>(0, size - static_cast<off_t>(sizeof tail));
    const ssize_t got = ::pread(fd_, tail, static_cast<std::size_t>(size - from), from);
    std::string_view end(tail, got > 0 ? static_cast<std::size_t>(got) : 0);
    while (!end.empty() && (end.back() == '\n' || end.back() == '\r')) end.remove_suffix(1);
    if (end.ends_with(kEnd)) return {};
    // One byte more at its end meets what the writer met.
    if (::pwrite(fd_, "\n", 1, size) < 0) return std::strerror(errno);
    return "it was cut short";
}

// The steps run in a fixed order: check, sync, close, rename. The sync comes before the rename so
// that the user's name never stands for contents that are not yet on the disk. The first failure
// sets why, and each later step but the close is then skipped.
bool PrintSpool::FinishFile(bool complete, std::string& message) {
    const auto refused = [&](const std::string& why) {
        message = "The report could not be printed: the file " + PathText(PathFromQt(named_)) +
                  " could not be written (" + why + ").";
        return false;
    };
    if (!refusal_.empty()) return refused(refusal_);
    // No refusal and no descriptor means that there is no new file to put in place, as for a
    // device that Qt wrote to directly.
    if (fd_ < 0) return true;
    std::string why = complete ? Incomplete() : std::string();
    if (complete && why.empty() && ::fsync(fd_) != 0) why = std::strerror(errno);
    // The close stands first in the condition so that it happens for a stopped or failed file too;
    // its error counts only when nothing failed before.
    if (::close(fd_) != 0 && complete && why.empty()) why = std::strerror(errno);
    fd_ = -1;
    if (complete && why.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        why = std::strerror(errno);
    if (complete && why.empty()) return true;
    ::unlink(temporary_.c_str());
    // A stopped print is no failure: its file is gone and the caller gets true with no message.
    return complete ? refused(why) : true;
}

bool PrintSpool::Finish(bool complete, const GoOn& goOn, std::string& message) {
    if (!queue_) return FinishFile(complete, message);
    if (!Ready()) {
        message = "The report could not be printed: no spool file could be made (" +
                  (dir_ ? FromQt(dir_->errorString()) : std::string("the temporary folder is not there")) +
                  ")";
        return false;
    }
    if (!complete) return true;
    const auto refused = [&](const std::string& error) {
        message = "The report could not be sent to the printer " + queue_->printer + ": " + error;
        return false;
    };
    QFile document(printer_.outputFileName());
    // The spool file is opened before the job is made, so a file that cannot be read leaves no job
    // at the queue.
    if (!document.open(QIODevice::ReadOnly)) return refused(FromQt(document.errorString()));
    const auto size = static_cast<std::uint64_t>(document.size());
    std::string error;
    const std::unique_ptr<QueueJob> job =
        Ui().StartQueueJob(*queue_, FromQt(printer_.docName()), printer_.pageLayout(), error);
    if (!job) return refused(error);
    // At least one byte, because a part size of 0 would make each read return 0 and look like a
    // file that ended early.
    std::string part(std::max<std::size_t>(job->PartSize(), 1), '\0');
    // With 2500 bytes and parts of 1000, the parts are 1000, 1000 and 500, and goOn is asked at
    // 1000 and 2000 here, then at 2500 after the loop.
    for (std::uint64_t sent = 0; sent < size;) {
        if (sent > 0 && goOn && !goOn(sent, size)) {
            job->Cancel();
            MLOG(LOG_INFO, "The print job for printer %s was cancelled while it was sent",
                 queue_->printer.c_str());
            return true;
        }
        const qint64 read = document.read(part.data(), static_cast<qint64>(part.size()));
        if (read <= 0) {
            job->Cancel();
            return refused(read < 0 ? FromQt(document.errorString())
                                    : std::string("the spool file ended early"));
        }
        if (!job->Write(std::string_view(part.data(), static_cast<std::size_t>(read)), error)) {
            job->Cancel();
            return refused(error);
        }
        sent += static_cast<std::uint64_t>(read);
    }
    // The last chance to stop: once job->Finish succeeds, the queue has the whole document.
    if (goOn && !goOn(size, size)) {
        job->Cancel();
        MLOG(LOG_INFO, "The print job for printer %s was cancelled while it was sent",
             queue_->printer.c_str());
        return true;
    }
    if (!job->Finish(error)) return refused(error);
    return true;
}
