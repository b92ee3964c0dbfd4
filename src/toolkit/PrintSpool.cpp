#include "toolkit/PrintSpool.h"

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
    dir_.emplace();
    if (dir_->isValid()) printer.setOutputFileName(dir_->filePath(QStringLiteral("job.pdf")));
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
                  FromQt(dir_->errorString()) + ")";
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
