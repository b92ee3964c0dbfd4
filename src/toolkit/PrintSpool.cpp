#include "toolkit/PrintSpool.h"

#include <QCoreApplication>
#include <QDir>
#include <QPageLayout>
#include <QPrinter>

#include "toolkit/QtText.h"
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

bool PrintSpool::Finish(bool complete, std::string& message) {
    if (!queue_) return true;
    if (!Ready()) {
        message = "The report could not be printed: no spool file could be made (" +
                  (dir_ ? FromQt(dir_->errorString()) : std::string("the temporary folder is not there")) +
                  ")";
        return false;
    }
    if (!complete) return true;
    std::string error;
    if (Ui().SubmitToQueue(*queue_, FromQt(printer_.outputFileName()), FromQt(printer_.docName()),
                           printer_.pageLayout(), error))
        return true;
    message = "The report could not be sent to the printer " + queue_->printer + ": " + error;
    return false;
}
