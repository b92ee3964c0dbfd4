// The first error of an import log, read from logs as the imports and the pending-operations dialog
// write them.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "client/ImportLogError.h"
#include "support/TestTempDir.h"

namespace {

// The cases join these pieces in the order a log holds them: start, reading errors, processing,
// refused rows, summary, report. Each piece ends in a line break, so a row appended after it
// starts its own line.
const std::string kStart = "Start of loading data ...\n\n";
const std::string kProcessing = "\n\nStart of processing loaded data ...\n\n";
// Its lines on syntax and business errors are counts, not errors: a log with this summary and no
// row must give an empty result.
const std::string kSummary =
    "\n\nImport summary ...\n\nNumbers of lines processed: 3\nNumber of lines imported: 1\n"
    "Number of syntax errors: 1\nNumber of business errors: 1\n";
// Rows after this heading begin with a command's number instead of a file line's, so "1003;Unknown
// account;..." must come out as "Command 1003: Unknown account".
const std::string kReport = "\n" + std::string(79, '=') + "\nExecution Report data ...\n\n";

TEST(ImportLogError, TheFirstErrorIsSaidWithTheLineOfTheFileItNames) {
    const struct {
        const char* name;
        std::string log;
        std::string error;
    } cases[] = {
        {"a row that could not be read, before a refused row",
         kStart + "3;ImportError;Invalid data file format;\n" + kProcessing +
             "2;GeneralError;Expiration Date contains an invalid date value;\n" + kSummary,
         "Line 3: Invalid data file format"},
        {"a refused row",
         kStart + kProcessing + "2;GeneralError;Expiration Date contains an invalid date value;\n" +
             kSummary + kReport + "1003;Unknown account;New position;\n",
         "Line 2: Expiration Date contains an invalid date value"},
        {"a reason holding ';'", kStart + kProcessing + "4;GeneralError;a;b;\n", "Line 4: a;b"},
        {"a refused row whose line is not known",
         kStart + kProcessing + ";GeneralError;import failed;\n" + kSummary, "import failed"},
        {"a file that could not be read",
         kStart + "Unable to open the Data File: /w/p.csv: it is not a regular file but a named pipe\n"
                  "Failure of loading data ...\n\n",
         "Unable to open the Data File: /w/p.csv: it is not a regular file but a named pipe"},
        {"an import not sent", "Import not sent: You are not logged in to the server. Please log in again.\n",
         "Import not sent: You are not logged in to the server. Please log in again."},
        {"a command refused by the server",
         kStart + kProcessing + kSummary + kReport +
             "1003;Unknown account;New position - 20210315 - AB - ACC-2;\n",
         "Command 1003: Unknown account"},
        {"a command of a lost connection",
         kStart + kReport + "1004;Failure with the connection to the server;New position;\n",
         "Command 1004: Failure with the connection to the server"},
        {"no error", kStart + kProcessing + kSummary, ""},
        {"an empty log", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream log(c.log);
        EXPECT_EQ(ImportLogError::Find(log), c.error);
    }
}

TEST(ImportLogError, AFileIsReadAsItsText) {
    TestTempDir dir;
    // The row ends in "\r\n", and neither the '\r' nor the last ';' may reach the result.
    TestTempDir::Write(dir.File("import.log"), kStart + kProcessing + "7;GeneralError;No account;\r\n");
    EXPECT_EQ(ImportLogError::FindInFile(dir.File("import.log")), "Line 7: No account");
    // A missing file gives the same empty text as a log without errors, so the result alone cannot
    // tell them apart.
    EXPECT_EQ(ImportLogError::FindInFile(dir.File("absent.log")), "");
}

}  // namespace
