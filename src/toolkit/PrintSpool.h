#pragma once
// A print job for a printer's queue is drawn into a spool file of the program's own, and the queue
// gets it only once it is complete: a job that stops halfway (its Cancel) sends nothing to the
// printer. Made for the printer that the print set-up chose, before anything is drawn on it: when
// that is a printer's queue (UiHost::ChosenQueue), the printer is turned to write a PDF into the
// spool file, with the same page layout and resolution; a printer that writes a file of the
// user's is left as it is. The complete file is handed to the queue a part at a time, the caller's
// progress asked between two parts, so that the windows stay painted and a Cancel still stops the
// job, at the queue too. The spool file is removed when the spool goes.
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
    PrintSpool(const PrintSpool&) = delete;
    PrintSpool& operator=(const PrintSpool&) = delete;

    // False when a job for a queue has no spool file: nothing is to be drawn on the printer then.
    bool Ready() const { return !queue_ || (dir_ && dir_->isValid()); }
    // The queue the job is for, none when the printer writes a file of the user's.
    const std::optional<PrinterQueue>& Queue() const { return queue_; }
    // Ends the job once the printer's painting has ended: a complete job is handed to its queue
    // (UiHost::StartQueueJob) a part at a time, goOn asked between two parts; one that stopped,
    // there or before, is dropped, and the queue cancels what it had of it. False with the message
    // for the user when the queue refused the job or a part of it, or it had no spool file.
    bool Finish(bool complete, const GoOn& goOn, std::string& message);

private:
    QPrinter& printer_;
    std::optional<PrinterQueue> queue_;
    std::optional<QTemporaryDir> dir_;
};
