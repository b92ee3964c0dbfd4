#include "grid/PrintGridReport.h"

#include <QCoreApplication>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <string>

#include "core/DateTimeText.h"
#include "core/MError.h"
#include "grid/CSVExportManager.h"
#include "grid/GridStep.h"
#include "grid/PrintReportPlan.h"
#include "grid/TBaseGridForm.h"
#include "toolkit/PrintSpool.h"
#include "toolkit/QtCanvas.h"
#include "toolkit/QtText.h"
#include "toolkit/UiHost.h"

namespace {

// "yyyy.mm.dd hh:nn:ss" of the framework clock.
std::string ReportTime() {
    const std::string now = CSVExportManager::Now();
    return now.substr(0, 4) + "." + now.substr(4, 2) + "." + now.substr(6, 2) + " " + now.substr(8, 2) + ":" +
           now.substr(10, 2) + ":" + now.substr(12, 2);
}

// A count with its thousands set apart: "5,406".
std::string Thousands(int count) {
    std::string digits = std::to_string(count);
    for (int at = static_cast<int>(digits.size()) - 3; at > (count < 0 ? 1 : 0); at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits;
}

// Ends a job that is not to be printed: the printer is aborted; a printer that cannot abort ends
// the job, and what it wrote to a file is removed.
void AbandonJob(QPrinter& printer, QPainter& painter) {
    const bool aborted = printer.abort() || printer.printerState() == QPrinter::Aborted;
    painter.end();
    const QString file = printer.outputFileName();
    if (!aborted && !file.isEmpty() && !QFile::remove(file) && QFile::exists(file))
        MLOG(LOG_ERROR, "The cancelled print's file could not be removed: %s", FromQt(file).c_str());
}

}  // namespace

int PrintGridReport(TBaseGridForm& window, const GridRowTexts& rows, int colCount, int rowCount,
                    QPrinter& printer) {
    const std::string application = FromQt(QCoreApplication::applicationName());
    const std::string heading = application + " - " + window.Caption();
    const std::string generated = window.ReportAuthor() + " on " + ReportTime();
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(ToQt(application));
    PrintSpool spool(printer);
    std::string message;
    QPainter painter;
    if (!spool.Ready() || !painter.begin(&printer)) {
        // The spool's own failure says why (no spool file); else the printer or its file failed.
        const std::string file = FromQt(printer.outputFileName());
        if (spool.Ready())
            message = "The report could not be printed: " +
                      (file.empty() ? std::string("the printer could not be opened.")
                                    : "the file " + file + " could not be written.");
        else
            spool.Finish(false, message);
        Ui().MessageBox(&window, message, "Print", BoxIcon::Error, BoxButtons::Ok);
        return 0;
    }
    QtCanvas canvas(painter, QtCanvas::TextLayout::ByAdvances);
    PrintReportPlan plan(rows, colCount, rowCount, canvas, printer.width(), printer.height(),
                         printer.resolution());

    // The progress shows at once: a print is long work. Its bar runs over the rows measured, then
    // over the sheets.
    GridStep step(window, "Printing", "rows", plan.DataRows(), ProgressBarManager::Clock::duration::zero());
    int page = 1;
    bool planned = false;
    step.Progress().SetText([&](int) {
        return "Page " + Thousands(page) + " of " +
               (planned ? Thousands(plan.Sheets()) : "about " + Thousands(plan.EstimatedSheets()));
    });
    int printed = 0;
    bool complete = plan.Measure([&](int measured) { return step.GoOn(measured); });
    if (complete) {
        planned = true;
        step.Progress().SetTotal(plan.Sheets());
        while (printed < plan.Sheets()) {
            if (printed > 0) printer.newPage();
            plan.DrawSheet(canvas, printed, heading, generated);
            ++printed;
            page = printed + 1;
            if (printed < plan.Sheets() && !step.GoOn(printed)) {
                complete = false;
                break;
            }
        }
    }
    if (complete)
        complete = painter.end();
    else
        AbandonJob(printer, painter);
    if (!spool.Finish(complete, message))
        Ui().MessageBox(&window, message, "Print", BoxIcon::Error, BoxButtons::Ok);
    return printed;
}
