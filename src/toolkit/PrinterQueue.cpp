#include "toolkit/PrinterQueue.h"

#include <cups/cups.h>

#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>

#include "core/MError.h"
#include "toolkit/QtText.h"

namespace {

// The print engine's key under which Qt's printers on Linux keep the options of the print dialog's
// printer properties, as name, value, name, value...
constexpr auto kDialogOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

PrinterQueue::Sides SidesOf(QPrinter::DuplexMode duplex) {
    switch (duplex) {
        case QPrinter::DuplexAuto:
            return PrinterQueue::Sides::Automatic;
        case QPrinter::DuplexLongSide:
            return PrinterQueue::Sides::LongEdge;
        case QPrinter::DuplexShortSide:
            return PrinterQueue::Sides::ShortEdge;
        case QPrinter::DuplexNone:
            break;
    }
    return PrinterQueue::Sides::OneSided;
}

}  // namespace

std::optional<PrinterQueue> PrinterQueue::Of(const QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty() ||
        printer.printerName().isEmpty())
        return std::nullopt;
    PrinterQueue queue;
    queue.printer = FromQt(printer.printerName());
    queue.copies = printer.copyCount();
    queue.collate = printer.collateCopies();
    queue.sides = SidesOf(printer.duplex());
    if (QPrintEngine* engine = printer.printEngine()) {
        std::vector<std::string> options;
        for (const QString& option : engine->property(kDialogOptionsKey).toStringList())
            options.push_back(FromQt(option));
        queue.dialogOptions = DialogOptions(options);
    }
    return queue;
}

PrinterQueue::Options PrinterQueue::DialogOptions(const std::vector<std::string>& namesAndValues) {
    Options options;
    // The pages the dialog chose are the ones drawn into the job: the queue prints them all.
    for (std::size_t i = 0; i + 1 < namesAndValues.size(); i += 2)
        if (namesAndValues[i] != "page-ranges")
            options.emplace_back(namesAndValues[i], namesAndValues[i + 1]);
    return options;
}

PrinterQueue::Options PrinterQueue::JobOptions(const QPageLayout& layout) const {
    const bool landscape = layout.orientation() == QPageLayout::Landscape;
    Options options{{"media", FromQt(layout.pageSize().key())}};
    if (copies > 1) {
        options.emplace_back("copies", std::to_string(copies));
        if (collate) options.emplace_back("Collate", "True");
    }
    const char* side = "one-sided";
    if (sides == Sides::LongEdge || (sides == Sides::Automatic && !landscape)) side = "two-sided-long-edge";
    if (sides == Sides::ShortEdge || (sides == Sides::Automatic && landscape)) side = "two-sided-short-edge";
    options.emplace_back("sides", side);
    if (landscape) options.emplace_back("landscape", "");
    options.insert(options.end(), dialogOptions.begin(), dialogOptions.end());
    return options;
}

bool PrinterQueue::Submit(const std::string& file, const std::string& title, const QPageLayout& layout,
                          std::string& error) const {
    const Options options = JobOptions(layout);
    std::vector<cups_option_t> given;
    given.reserve(options.size());
    for (const auto& [name, value] : options)
        given.push_back({const_cast<char*>(name.c_str()), const_cast<char*>(value.c_str())});
    // The queue is the printer's own; its instance only chose the settings the dialog showed.
    const std::string destination = printer.substr(0, printer.find('/'));
    const int job = cupsPrintFile(destination.c_str(), file.c_str(), title.c_str(),
                                  static_cast<int>(given.size()), given.data());
    if (job == 0) {
        error = cupsLastErrorString();
        MLOG(LOG_ERROR, "The print job for printer %s was refused: %s", destination.c_str(), error.c_str());
        return false;
    }
    MLOG(LOG_INFO, "Print job %d sent to printer %s", job, destination.c_str());
    return true;
}
