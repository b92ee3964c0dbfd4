#include "grid/PrintGridReport.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrinter>

#include "core/DateTimeText.h"
#include "grid/CSVExportManager.h"
#include "grid/PrintReportPlan.h"
#include "grid/TBaseGridForm.h"
#include "toolkit/ProgressBarManager.h"
#include "toolkit/QtCanvas.h"
#include "toolkit/QtText.h"

namespace {

// "yyyy.mm.dd hh:nn:ss" of the framework clock.
std::string ReportTime() {
    const std::string now = CSVExportManager::Now();
    return now.substr(0, 4) + "." + now.substr(4, 2) + "." + now.substr(6, 2) + " " + now.substr(8, 2) + ":" +
           now.substr(10, 2) + ":" + now.substr(12, 2);
}

}  // namespace

int PrintGridReport(TBaseGridForm& window, QPrinter& printer) {
    const std::string application = FromQt(QCoreApplication::applicationName());
    const std::string heading = application + " - " + window.Caption();
    const std::string generated = window.ReportAuthor() + " on " + ReportTime();
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(ToQt(application));
    QPainter painter;
    if (!painter.begin(&printer)) return 0;
    QtCanvas canvas(painter, QtCanvas::TextLayout::ByAdvances);
    const PrintReportPlan plan(window.PrintTable, canvas, printer.width(), printer.height(),
                               printer.resolution());
    // The table is the window's: once the window has gone, nothing more is drawn.
    const QPointer<TBaseGridForm> alive(&window);
    ProgressBarManager progress(&window, "Printing", "sheets", plan.Sheets());
    int printed = 0;
    while (printed < plan.Sheets()) {
        if (printed > 0) printer.newPage();
        plan.DrawSheet(canvas, printed, heading, generated);
        ++printed;
        if (!progress.Step(printed) || !alive) break;
    }
    painter.end();
    return printed;
}
