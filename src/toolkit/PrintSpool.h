#pragma once
// A print job for a printer's queue is drawn into a spool file of the program's own, and the queue
// gets it only once it is complete: a job that stops halfway (its Cancel) sends nothing to the
// printer. Made for the printer that the print set-up chose, before anything is drawn on it: when
// that is a printer's queue (UiHost::ChosenQueue), the printer is turned to write a PDF into the
// spool file, with the same page layout and resolution; a printer that writes a file of the
// user's is left as it is. The complete file is handed to the queue a part at a time, the caller's
// progress asked between two parts, so that the windows stay painted and a Cancel still stops the
// job, at the queue too. The spool file is removed when the spool goes.
//
// A PDF file of the user's is drawn into a new file beside it, which replaces it only once the
// report is complete and on the disk: a print that stops halfway, or that a full disk cuts short,
// leaves the user's earlier file of that name as it was. Qt's PDF writer keeps the failure of its
// writes to itself; a file it ended without the PDF's end mark was cut short. A device or pipe is
// written as it is, and a folder or a read-only file is refused before anything is drawn.
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/PrinterQueue.h"

class QPrinter;

class PrintSpool {
public:
    // Asked between two parts of the hand-over with the bytes handed over and the document's;
    // false stops the job.
    using GoOn = std::function<bool(std::uint64_t sent, std::uint64_t size)>;

    explicit PrintSpool(QPrinter& printer);
    // Removes what is left of the spool or the new file, and gives the printer back its file name.
    ~PrintSpool();
    PrintSpool(const PrintSpool&) = delete;
    PrintSpool& operator=(const PrintSpool&) = delete;

    // False when a job for a queue has no spool file, or a file of the user's cannot be written:
    // nothing is to be drawn on the printer then.
    bool Ready() const { return queue_ ? dir_ && dir_->isValid() : refusal_.empty(); }
    // The queue the job is for, none when the printer writes a file of the user's.
    const std::optional<PrinterQueue>& Queue() const { return queue_; }
    // Ends the job once the printer's painting has ended: a complete job is handed to its queue
    // (UiHost::StartQueueJob) a part at a time, goOn asked between two parts; one that stopped,
    // there or before, is dropped, and the queue cancels what it had of it. False with the message
    // for the user when the queue refused the job or a part of it, or it had no spool file. A
    // complete file of the user's replaces the earlier one, a stopped one is removed; false with the
    // message, naming the file and why, when it could not be written or replace the earlier one.
    bool Finish(bool complete, const GoOn& goOn, std::string& message);

private:
    void BesideFile();
    bool FinishFile(bool complete, std::string& message);
    // Why the new file is not the complete report, or empty when it is.
    std::string Incomplete() const;

    QPrinter& printer_;
    std::optional<PrinterQueue> queue_;
    std::optional<QTemporaryDir> dir_;
    // A file of the user's: its name as the printer had it, the file it names (its links followed),
    // the new file drawn beside it and its descriptor, and why it cannot be written.
    QString named_;
    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    std::string refusal_;
};
