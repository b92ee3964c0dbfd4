#pragma once
// A printer's queue that the print dialog chose, and the settings of a job that the queue carries
// out rather than the drawing: the copies and their collation, the sides, and the options of the
// dialog's own printer properties. A job's document reaches the queue a part at a time (PrintSpool).
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QPageLayout;
class QPrinter;
class QueueJob;

struct PrinterQueue {
    enum class Sides { OneSided, Automatic, LongEdge, ShortEdge };
    using Options = std::vector<std::pair<std::string, std::string>>;

    // The printer's name, with its instance after a '/' ("office/draft").
    std::string printer;
    int copies = 1;
    bool collate = false;
    Sides sides = Sides::OneSided;
    Options dialogOptions;

    // The queue of a printer that the print dialog set up to print on a printer; none for one
    // that writes a file of the user's (a PDF). The dialog's page ranges are not the queue's: the
    // job holds the pages chosen alone.
    static std::optional<PrinterQueue> Of(const QPrinter& printer);
    // The options of the dialog's printer properties, given as name, value, name, value..., that
    // the queue is to carry out.
    static Options DialogOptions(const std::vector<std::string>& namesAndValues);

    // The job's options for a document of that page layout: its paper, the copies (and their
    // collation when more than one), the sides (automatic: along the long edge in portrait, the
    // short one in landscape), landscape, then the dialog's options.
    Options JobOptions(const QPageLayout& layout) const;

    // Makes a job titled title at the print server's queue, of one PDF document that the job
    // then takes a part at a time, over a connection of its own; none, with the server's error,
    // when the server or the queue refused it.
    std::unique_ptr<QueueJob> Start(const std::string& title, const QPageLayout& layout,
                                    std::string& error) const;
};
