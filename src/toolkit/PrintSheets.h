#pragma once
// The size of a print job while its print dialog is up: the sheets it will have, counted a part at
// a time between the dialog's events (an estimate until the count is whole), in words the dialog
// shows ("54,056 pages", "about 54,056 pages" while counted). Counted for the printer as it was
// when the dialog opened; GUI thread. The job's maker implements it (the grid window's report).
#include <string>

class PrintSheets {
public:
    virtual ~PrintSheets() = default;
    // Counts a part more, a few milliseconds' work; false once there is no more to count (the
    // count is whole, or it cannot be made).
    virtual bool CountMore() = 0;
    // Whether the count is whole; the sheets counted, or the estimate so far (0 before any).
    virtual bool Counted() const = 0;
    virtual int Sheets() const = 0;
    // The count in the dialog's words, empty before any.
    virtual std::string Text() const = 0;
};
