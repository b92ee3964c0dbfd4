#include "toolkit/PrintSpool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>

#include "core/MError.h"
#include "toolkit/QtText.h"
#include "toolkit/QueueJob.h"
#include "toolkit/UiHost.h"

PrintSpool::PrintSpool(QPrinter& printer) : printer_(printer), queue_(Ui().ChosenQueue(printer)) {
    if (!queue_) return;
    // The queue takes the copies and the sides; the document holds one copy.
    const QPageLayout layout = printer.pageLayout();
    const int resolution = printer.resolution();
    const bool fullPage = printer.fullPage();
    const QPrinter::ColorMode color = printer.colorMode();
    printer.setOutputFormat(QPrinter::PdfFormat);
    // A temporary folder that is named but not there leaves no temporary path: a directory made
    // from it would land in the root.
    const QString place = QDir::tempPath();
    if (!place.isEmpty()) dir_.emplace(place + "/" + QCoreApplication::applicationName() + "-print-XXXXXX");
    if (Ready()) printer.setOutputFileName(dir_->filePath(QStringLiteral("job.pdf")));
    printer.setPageLayout(layout);
    printer.setResolution(resolution);
    printer.setFullPage(fullPage);
    printer.setColorMode(color);
    printer.setCopyCount(1);
}

bool PrintSpool::Finish(bool complete, const GoOn& goOn, std::string& message) {
    if (!queue_) return true;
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
    if (!document.open(QIODevice::ReadOnly)) return refused(FromQt(document.errorString()));
    const auto size = static_cast<std::uint64_t>(document.size());
    std::string error;
    const std::unique_ptr<QueueJob> job =
        Ui().StartQueueJob(*queue_, FromQt(printer_.docName()), printer_.pageLayout(), error);
    if (!job) return refused(error);
    std::string part(std::max<std::size_t>(job->PartSize(), 1), '\0');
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
    if (goOn && !goOn(size, size)) {
        job->Cancel();
        MLOG(LOG_INFO, "The print job for printer %s was cancelled while it was sent",
             queue_->printer.c_str());
        return true;
    }
    if (!job->Finish(error)) return refused(error);
    return true;
}
