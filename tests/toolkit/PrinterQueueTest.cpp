// The settings a printer's queue carries out for a print job, and the queue's refusal.
#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include "toolkit/PrinterQueue.h"
#include "toolkit/QueueJob.h"

namespace {

QPageLayout Paper(QPageSize::PageSizeId size, QPageLayout::Orientation orientation) {
    return QPageLayout(QPageSize(size), orientation, QMarginsF());
}

}  // namespace

TEST(PrinterQueue, AJobsOptionsGiveThePaperCopiesSidesAndTheDialogsOwn) {
    using Sides = PrinterQueue::Sides;
    const auto portrait = QPageLayout::Portrait;
    const auto landscape = QPageLayout::Landscape;
    const struct {
        PrinterQueue queue;
        QPageLayout layout;
        PrinterQueue::Options options;
    } cases[] = {
        {{"office", 1, false, Sides::OneSided, {}},
         Paper(QPageSize::A4, portrait),
         {{"media", "A4"}, {"sides", "one-sided"}}},
        // One copy is not collated, and the collation of several is said only when asked for.
        {{"office", 1, true, Sides::OneSided, {}},
         Paper(QPageSize::Letter, landscape),
         {{"media", "Letter"}, {"sides", "one-sided"}, {"landscape", ""}}},
        {{"office", 3, false, Sides::LongEdge, {}},
         Paper(QPageSize::A4, landscape),
         {{"media", "A4"}, {"copies", "3"}, {"sides", "two-sided-long-edge"}, {"landscape", ""}}},
        {{"office", 2, true, Sides::ShortEdge, {{"job-priority", "80"}, {"number-up", "2"}}},
         Paper(QPageSize::A3, portrait),
         {{"media", "A3"},
          {"copies", "2"},
          {"Collate", "True"},
          {"sides", "two-sided-short-edge"},
          {"job-priority", "80"},
          {"number-up", "2"}}},
        // Both sides as the printer turns them: along the long edge upright, the short one across.
        {{"office", 1, false, Sides::Automatic, {}},
         Paper(QPageSize::A4, portrait),
         {{"media", "A4"}, {"sides", "two-sided-long-edge"}}},
        {{"office", 1, false, Sides::Automatic, {}},
         Paper(QPageSize::A4, landscape),
         {{"media", "A4"}, {"sides", "two-sided-short-edge"}, {"landscape", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.front().second + " " + std::to_string(c.queue.copies));
        EXPECT_EQ(c.queue.JobOptions(c.layout), c.options);
    }
}

// The dialog's own options go to the queue as the dialog gave them, but for its page ranges: the
// job holds the pages chosen alone, and the queue prints every one of them.
TEST(PrinterQueue, TheDialogsOptionsGoToTheQueueButItsPageRanges) {
    EXPECT_EQ(PrinterQueue::DialogOptions(
                  {"job-priority", "80", "page-ranges", "3-4,7", "page-set", "odd", "number-up"}),
              (PrinterQueue::Options{{"job-priority", "80"}, {"page-set", "odd"}}));
    EXPECT_TRUE(PrinterQueue::DialogOptions({}).empty());
}

// A printer that writes a file is no queue.
TEST(PrinterQueue, APdfPrinterHasNoQueue) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    EXPECT_FALSE(PrinterQueue::Of(printer));
    printer.setOutputFileName("report.pdf");
    EXPECT_FALSE(PrinterQueue::Of(printer));
}

// A queue that is not there (or no print server at all) refuses the job with its error.
TEST(PrinterQueue, AQueueThatIsNotThereRefusesTheJobWithItsError) {
    const PrinterQueue queue{"korvane-no-such-printer/draft", 1, false, PrinterQueue::Sides::OneSided, {}};
    std::string error;
    EXPECT_FALSE(queue.Start("Korvane", Paper(QPageSize::A4, QPageLayout::Landscape), error));
    EXPECT_FALSE(error.empty());
}
