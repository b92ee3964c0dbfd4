#pragma once
// A print job for a printer's queue is drawn into a spool file of the program's own, and the queue
// gets it only once it is complete: a job that stops halfway (its Cancel) sends nothing to the
// printer. Made for the printer that the print set-up chose, before anything is drawn on it: when
// that is a printer's queue (UiHost::ChosenQueue), the printer is turned to write a PDF into the
// spool file, with the same page layout and resolution; a printer that writes a file of the
// user's is left as it is. The spool file is removed when the spool goes.
#include <QTemporaryDir>
#include <optional>
#include <string>

#include "toolkit/PrinterQueue.h"

class QPrinter;

class PrintSpool {
public:
    explicit PrintSpool(QPrinter& printer);
    PrintSpool(const PrintSpool&) = delete;
    PrintSpool& operator=(const PrintSpool&) = delete;

    // False when a job for a queue has no spool file: nothing is to be drawn on the printer then.
    bool Ready() const { return !queue_ || (dir_ && dir_->isValid()); }
    // Ends the job once the printer's painting has ended: a complete job is handed to its queue
    // (UiHost::SubmitToQueue) and one that stopped is dropped. False with the message for the user
    // when the queue refused the job or it had no spool file.
    bool Finish(bool complete, std::string& message);

private:
    QPrinter& printer_;
    std::optional<PrinterQueue> queue_;
    std::optional<QTemporaryDir> dir_;
};
