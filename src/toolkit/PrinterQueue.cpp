/*
 * Takes the settings of a printer's queue from a QPrinter, turns them into CUPS options and makes
 * a job that receives its PDF in parts. Of reads the settings, JobOptions words them for one page
 * layout, and Start opens a connection, creates the job and starts its document. The CupsJob that
 * Start returns owns the connection: Write is called for each part, then Finish or Cancel ends it.
 * A null connection_ marks a job that has ended, after which Write and Finish fail and Cancel does
 * nothing.
 */
#include "toolkit/PrinterQueue.h"

#include <cups/cups.h>
#include <sys/socket.h>

#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>
#include <QStringList>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "core/MError.h"
#include "toolkit/QtText.h"
#include "toolkit/QueueJob.h"

namespace {

// The print engine's key under which Qt's printers on Linux keep the options of the print dialog's
// printer properties, as name, value, name, value...
constexpr auto kDialogOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// A value outside the listed ones falls through to one-sided as well.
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

// A queue needs the native format, no output file name and a printer name; failing one of these,
// there is none.
std::optional<PrinterQueue> PrinterQueue::Of(const QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty() ||
        printer.printerName().isEmpty())
        return std::nullopt;
    PrinterQueue queue;
    queue.printer = FromQt(printer.printerName());
    queue.copies = printer.copyCount();
    queue.collate = printer.collateCopies();
    queue.sides = SidesOf(printer.duplex());
    // The engine may be null, and a property it does not know gives an empty list; either way
    // dialogOptions stays empty.
    if (QPrintEngine* engine = printer.printEngine()) {
        std::vector<std::string> options;
        for (const QString& option : engine->property(kDialogOptionsKey).toStringList())
            options.push_back(FromQt(option));
        queue.dialogOptions = DialogOptions(options);
    }
    return queue;
}

// Walks the list in pairs. From "page-ranges", "2-3", "Resolution", "600dpi" only the Resolution
// pair is kept. A last name without a value is left out, since i + 1 must still be inside the
// list.
PrinterQueue::Options PrinterQueue::DialogOptions(const std::vector<std::string>& namesAndValues) {
    Options options;
    // The pages the dialog chose are the ones drawn into the job: the queue prints them all.
    for (std::size_t i = 0; i + 1 < namesAndValues.size(); i += 2)
        if (namesAndValues[i] != "page-ranges")
            options.emplace_back(namesAndValues[i], namesAndValues[i + 1]);
    return options;
}

// For two collated copies on A4 in landscape with automatic sides, the list is media=A4, copies=2,
// Collate=True, sides=two-sided-short-edge and landscape with an empty value, followed by the
// dialog's own options.
PrinterQueue::Options PrinterQueue::JobOptions(const QPageLayout& layout) const {
    const bool landscape = layout.orientation() == QPageLayout::Landscape;
    Options options{{"media", FromQt(layout.pageSize().key())}};
    if (copies > 1) {
        options.emplace_back("copies", std::to_string(copies));
        if (collate) options.emplace_back("Collate", "True");
    }
    // One-sided stands unless one of the two tests below replaces it. They cannot both hold, as
    // Automatic passes the first in portrait and the second in landscape.
    const char* side = "one-sided";
    if (sides == Sides::LongEdge || (sides == Sides::Automatic && !landscape)) side = "two-sided-long-edge";
    if (sides == Sides::ShortEdge || (sides == Sides::Automatic && landscape)) side = "two-sided-short-edge";
    options.emplace_back("sides", side);
    if (landscape) options.emplace_back("landscape", "");
    // The dialog's pairs are added as they are, so a name already set above then stands in the
    // list twice.
    options.insert(options.end(), dialogOptions.begin(), dialogOptions.end());
    return options;
}

namespace {

// A job at the print server, its document sent over a connection of the job's own: a Cancel closes
// that connection, which drops the part of the document the server got, then cancels the job.
class CupsJob : public QueueJob {
public:
    // Takes over the connection, which no one else may close from here on.
    CupsJob(http_t* connection, std::string destination, int job)
        : connection_(connection), destination_(std::move(destination)), job_(job) {}
    CupsJob(const CupsJob&) = delete;
    CupsJob& operator=(const CupsJob&) = delete;
    // A job that goes without a successful Finish is cancelled, so an early return in the caller
    // leaves no half-sent job at the server.
    ~CupsJob() override {
        if (connection_) Cancel();
    }

    bool Write(std::string_view part, std::string& error) override {
        if (!connection_) {
            error = "the job was ended";
            return false;
        }
        // HTTP_STATUS_CONTINUE means that the server goes on taking data. After another answer the
        // connection stays open, and the job still has to be cancelled by the caller or the
        // destructor.
        if (cupsWriteRequestData(connection_, part.data(), part.size()) == HTTP_STATUS_CONTINUE) return true;
        error = cupsLastErrorString();
        MLOG(LOG_ERROR, "Print job %d for printer %s: the document could not be sent: %s", job_,
             destination_.c_str(), error.c_str());
        return false;
    }

    bool Finish(std::string& error) override {
        if (!connection_) {
            error = "the job was ended";
            return false;
        }
        // IPP's success codes run from 0 up to IPP_STATUS_OK_CONFLICTING, so a greater value is a
        // refusal.
        if (cupsFinishDocument(connection_, destination_.c_str()) > IPP_STATUS_OK_CONFLICTING) {
            // The text is copied before Cancel, whose own request to the server replaces the last
            // error.
            error = cupsLastErrorString();
            MLOG(LOG_ERROR, "Print job %d for printer %s was refused: %s", job_, destination_.c_str(),
                 error.c_str());
            Cancel();
            return false;
        }
        // Setting connection_ to null keeps the destructor from cancelling the job that was just
        // sent.
        httpClose(std::exchange(connection_, nullptr));
        MLOG(LOG_INFO, "Print job %d sent to printer %s", job_, destination_.c_str());
        return true;
    }

    void Cancel() override {
        if (!connection_) return;
        httpClose(std::exchange(connection_, nullptr));
        // The job's own connection is closed by now, so the request goes over the default one. The
        // last argument, 1, asks the server to purge the job and not merely cancel it.
        if (cupsCancelJob2(CUPS_HTTP_DEFAULT, destination_.c_str(), job_, 1) > IPP_STATUS_OK_CONFLICTING)
            MLOG(LOG_WARNING, "Print job %d for printer %s could not be cancelled: %s", job_,
                 destination_.c_str(), cupsLastErrorString());
        else
            MLOG(LOG_INFO, "Print job %d for printer %s cancelled", job_, destination_.c_str());
    }

private:
    http_t* connection_;
    std::string destination_;
    int job_;
};

}  // namespace

// Each failure sets error, logs it and returns null. The destination is the name up to the '/', so
// "office/draft" goes to "office"; without a '/' the whole name is used.
std::unique_ptr<QueueJob> PrinterQueue::Start(const std::string& title, const QPageLayout& layout,
                                              std::string& error) const {
    const Options options = JobOptions(layout);
    std::vector<cups_option_t> given;
    given.reserve(options.size());
    // The entries of given point into the strings of options. The loop therefore binds by
    // reference, and options must stay alive and unchanged until cupsCreateJob has returned; the
    // casts only satisfy the C struct.
    for (const auto& [name, value] : options)
        given.push_back({const_cast<char*>(name.c_str()), const_cast<char*>(value.c_str())});
    // The queue is the printer's own; its instance only chose the settings the dialog showed.
    const std::string destination = printer.substr(0, printer.find('/'));
    // A blocking connection attempt that gives up after 30000 milliseconds, so an absent server
    // can hold the caller for up to 30 seconds.
    http_t* connection =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
    if (!connection) {
        error = std::string("the print server ") + cupsServer() + " could not be reached (" +
                std::strerror(errno) + ")";
        MLOG(LOG_ERROR, "The print job for printer %s was not made: %s", destination.c_str(), error.c_str());
        return nullptr;
    }
    const int job = cupsCreateJob(connection, destination.c_str(), title.c_str(),
                                  static_cast<int>(given.size()), given.data());
    if (job == 0) {
        error = cupsLastErrorString();
        // Closed by hand because no CupsJob owns the connection yet, and only after the error text
        // was copied.
        httpClose(connection);
        MLOG(LOG_ERROR, "The print job for printer %s was refused: %s", destination.c_str(), error.c_str());
        return nullptr;
    }
    // From here on made owns both the connection and the job.
    auto made = std::make_unique<CupsJob>(connection, destination, job);
    // The last argument, 1, marks this as the job's last document, so the job is whole once it is
    // finished.
    if (cupsStartDocument(connection, destination.c_str(), job, title.c_str(), CUPS_FORMAT_PDF, 1) !=
        HTTP_STATUS_CONTINUE) {
        error = cupsLastErrorString();
        MLOG(LOG_ERROR, "Print job %d for printer %s took no document: %s", job, destination.c_str(),
             error.c_str());
        return nullptr;  // the job is cancelled as it goes
    }
    return made;
}
