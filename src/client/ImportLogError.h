#pragma once
// The first error an import log holds, as the box that ends the import says it: the row the import
// refused or could not read, by the line of the imported file the log names ("3;GeneralError;
// Expiration Date contains an invalid date value;" is "Line 3: Expiration Date contains an invalid
// date value"), the reason the file could not be read at all, the import's refusal, or, in the
// execution report, the first command that failed ("Command 1001: ..."). The log's headings,
// blank lines and summary are no errors. Qt-free; reads no more of a file than up to its first
// error.
#include <istream>
#include <string>

class ImportLogError {
public:
    // The heading of the execution report that the pending-operations dialog appends to the log.
    static constexpr char kExecutionReportHeading[] = "Execution Report data ...";

    // The first error of the log, or empty when it holds none.
    static std::string Find(std::istream& log);
    // The first error of the log file, or empty when it holds none or cannot be read.
    static std::string FindInFile(const std::string& path);
};
