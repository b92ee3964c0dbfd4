#include "grid/PrintGridReport.h"

#include <QCoreApplication>
#include <QFile>
#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/DateTimeText.h"
#include "core/MError.h"
#include "grid/BusinessObjectGrid.h"
#include "grid/CSVExportManager.h"
#include "grid/GridStep.h"
#include "grid/PrintReportPlan.h"
#include "grid/PrintSheetCount.h"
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

// The sheets (from 0) of a report of `sheets` sheets that the printer's print range asks for, in
// order: all of them, those of its page ranges (from 1; those past the end are the last one's),
// the sheet of the window's current cell, or those of its current row (the grid's selection).
std::vector<int> ChosenSheets(const QPrinter& printer, const PrintReportPlan& plan, int row, int col) {
    const int sheets = plan.Sheets();
    std::vector<int> chosen;
    const auto add = [&](int from, int to) {
        for (int sheet = from; sheet <= to; ++sheet)
            if (chosen.empty() || sheet > chosen.back()) chosen.push_back(sheet);
    };
    switch (printer.printRange()) {
        case QPrinter::PageRange:
            for (const QPageRanges::Range& range : printer.pageRanges().toRangeList())
                add(std::clamp(range.from, 1, sheets) - 1, std::clamp(range.to, 1, sheets) - 1);
            break;
        case QPrinter::CurrentPage:
            add(plan.SheetOf(row, col), plan.SheetOf(row, col));
            break;
        case QPrinter::Selection:
            add(plan.RowPageSheet(row), plan.RowPageSheet(row) + plan.ColumnPages() - 1);
            break;
        case QPrinter::AllPages:
            break;
    }
    if (chosen.empty()) add(0, sheets - 1);
    return chosen;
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
    const int currentRow = window.Grid()->Row();
    const int currentCol = window.Grid()->Col();
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(ToQt(application));
    // The file the user named: the spool has the printer draw a new file beside it.
    const std::string file = FromQt(printer.outputFileName());
    PrintSpool spool(printer);
    std::string message;
    QPainter painter;
    if (!spool.Ready() || !painter.begin(&printer)) {
        // The spool's own failure says why (no spool file, a file that cannot be written); else
        // the printer or its file failed.
        if (spool.Ready())
            message = "The report could not be printed: " +
                      (file.empty() ? std::string("the printer could not be opened.")
                                    : "the file " + file + " could not be written.");
        else
            spool.Finish(false, nullptr, message);
        Ui().MessageBox(&window, message, "Print", BoxIcon::Error, BoxButtons::Ok);
        return 0;
    }
    QtCanvas canvas(painter, QtCanvas::TextLayout::ByAdvances);
    PrintReportPlan plan(rows, colCount, rowCount, canvas, printer.width(), printer.height(),
                         printer.resolution());

    // The progress shows at once: a print is long work. Its bar runs over the rows measured, then
    // over the sheets chosen, its text naming the sheet being made of the report's.
    GridStep step(window, "Printing", "rows", plan.DataRows(), ProgressBarManager::Clock::duration::zero());
    int page = 1;
    bool planned = false;
    int sentPercent = -1;  // of the document handed to the printer's queue, once the sheets are made
    step.Progress().SetText([&](int) {
        if (sentPercent >= 0)
            return "Sending the report to the printer " + spool.Queue()->printer + ": " +
                   std::to_string(sentPercent) + "%";
        return "Page " + PrintSheetCount::Thousands(page) + " of " +
               (planned ? PrintSheetCount::Thousands(plan.Sheets())
                        : "about " + PrintSheetCount::Thousands(plan.EstimatedSheets()));
    });
    int printed = 0;
    bool complete = plan.Measure([&](int measured) { return step.GoOn(measured); });
    if (complete) {
        planned = true;
        const std::vector<int> sheets = ChosenSheets(printer, plan, currentRow, currentCol);
        const int count = static_cast<int>(sheets.size());
        page = sheets.front() + 1;
        step.Progress().SetTotal(count);
        while (printed < count) {
            if (printed > 0) printer.newPage();
            plan.DrawSheet(canvas, sheets[static_cast<std::size_t>(printed)], heading, generated);
            ++printed;
            if (printed < count) page = sheets[static_cast<std::size_t>(printed)] + 1;
            if (printed < count && !step.GoOn(printed)) {
                complete = false;
                break;
            }
        }
    }
    if (complete)
        complete = painter.end();
    else
        AbandonJob(printer, painter);
    // The progress stays up until the queue has the whole job; its Cancel still stops the job.
    const auto sending = [&](std::uint64_t sent, std::uint64_t size) {
        if (sentPercent < 0) step.Progress().SetTotal(100);
        sentPercent = static_cast<int>(size > 0 ? sent * 100 / size : 100);
        return step.GoOn(sentPercent);
    };
    if (!spool.Finish(complete, sending, message))
        Ui().MessageBox(&window, message, "Print", BoxIcon::Error, BoxButtons::Ok);
    return printed;
}
