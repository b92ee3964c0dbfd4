#pragma once
// A print job made at a printer's queue, whose document the queue takes a part at a time
// (PrintSpool hands it over between the steps of its progress). Made by UiHost::StartQueueJob; on
// the program's own printers, the print server's job (PrinterQueue::Start). A job that goes before
// Finish has answered true is cancelled at the queue, as Cancel does: nothing of a job that was
// not handed over whole stays queued.
#include <cstddef>
#include <string>
#include <string_view>

class QueueJob {
public:
    static constexpr std::size_t kPart = 256 * 1024;

    virtual ~QueueJob() = default;
    // The size of the parts the queue takes, the last one shorter.
    virtual std::size_t PartSize() const { return kPart; }
    // Hands the next part of the document to the queue: false with the queue's error when it did
    // not take it (the job is then to be cancelled).
    virtual bool Write(std::string_view part, std::string& error) = 0;
    // The document is whole: the queue prints it. False with the queue's error.
    virtual bool Finish(std::string& error) = 0;
    // The job stops: the queue drops it and what it was given of it, and prints none of it.
    virtual void Cancel() = 0;
};
