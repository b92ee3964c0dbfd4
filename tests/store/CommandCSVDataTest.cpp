#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "TradeRecord.h"
#include "core/MException.h"
#include "fields/MCSVWriter.h"
#include "store/AccountImport.h"
#include "store/PositionImport.h"
#include "store/TCommandCSVData.h"
#include "support/LogRecorder.h"
#include "support/TestTempDir.h"

namespace {

// Trade lines; a line starting with "bad" raises the framework's exception, "std" a standard one.
class TradeBatch : public TCommandCSVData<Trade> {
public:
    void ReadRecord() override {
        if (ReadText.rfind("bad", 0) == 0) throw MException(1, ("Bad line " + ReadText).c_str());
        if (ReadText.rfind("std", 0) == 0) throw std::runtime_error("Standard failure");
        TCommandCSVData<Trade>::ReadRecord();
    }
    int32_t Lines() const { return LineCounter; }
};

std::vector<int> BatchIds(const TradeBatch& batch) {
    std::vector<int> ids;
    for (const Trade& trade : batch.Records) ids.push_back(trade.Id.GetValue());
    return ids;
}

// The text that the line writer gives the column-th field (from 0) of the record.
template <class T>
std::string WrittenColumn(T record, int column) {
    std::string line;
    MCSVWriter writer(&line, ";");
    record.FormatObject(writer);
    std::size_t start = 0;
    for (int i = 0; i < column; ++i) start = line.find(';', start) + 1;
    return line.substr(start, line.find(';', start) - start);
}

// The texts of the level-3 lines logged.
std::vector<std::string> LoggedErrors(const LogRecorder& log) {
    std::vector<std::string> texts;
    for (const LoggedMessage& message : log.messages)
        if (message.level == 3) texts.push_back(message.text);
    return texts;
}

class ImportFile : public ::testing::Test {
protected:
    std::string Write(const std::string& bytes) {
        const std::string path = dir_.File("import.csv");
        TestTempDir::Write(path, bytes);
        return path;
    }
    std::string Summary(const CommandCSVData& data, int imported, bool header) {
        const std::string path = dir_.File("import.log");
        std::FILE* log = std::fopen(path.c_str(), "w");
        data.WriteImportSummary(log, imported, header);
        std::fclose(log);
        return TestTempDir::Read(path);
    }

    TestTempDir dir_;
    TradeBatch batch;
    std::string error;
};

TEST_F(ImportFile, RecordsAreNumberedFromOneAndMappedToTheirOwnLines) {
    ASSERT_TRUE(batch.LoadFile(Write("1;a;10;100\n# note\n2;b;20;200\n3;c;30;300\n"), error));
    EXPECT_EQ(BatchIds(batch), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(batch.Records[1].Name.ToString(), "b");
    EXPECT_EQ(batch.Records[2].Price.GetValue(), 300);
    const int32_t lines[] = {0, 1, 3, 4, 0};
    for (uint32_t record = 0; record < 5; ++record) EXPECT_EQ(batch.GetLineOfRecord(record), lines[record]);
    EXPECT_EQ(batch.Lines(), 5);  // the failed read at the end counts too
    EXPECT_TRUE(batch.GetErrorLines().empty());

    // A second file starts afresh.
    ASSERT_TRUE(batch.LoadFile(Write("9;z;1;1\r\n"), error));
    EXPECT_EQ(BatchIds(batch), std::vector<int>{9});
    EXPECT_EQ(batch.Records[0].Price.GetValue(), 1);  // the carriage return is dropped by the reader
    EXPECT_EQ(batch.GetLineOfRecord(2), 0);
}

TEST_F(ImportFile, ALineThatRaisesGivesAnErrorLineAndTheLoadGoesOn) {
    LogRecorder log;
    ASSERT_TRUE(log.installed);
    ASSERT_TRUE(batch.LoadFile(Write("1;a;1;1\nbad one\n# c\n2;b;2;2\nstd two\n3;c;3;3"), error));
    EXPECT_EQ(BatchIds(batch), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(batch.GetLineOfRecord(2), 4);
    EXPECT_EQ(batch.GetLineOfRecord(3), 6);
    EXPECT_EQ(batch.GetErrorLines(), (std::vector<std::string>{"2;ImportError;Invalid data file format;\n",
                                                               "5;ImportError;Invalid data file format;\n"}));
    EXPECT_EQ(error, "Standard failure");
    EXPECT_TRUE(log.Has(3, "Bad line bad one"));
    EXPECT_TRUE(log.Has(3, "Standard failure"));
    EXPECT_EQ(batch.Lines(), 6);
    EXPECT_EQ(Summary(batch, 2, false),
              "\n\nImport summary ...\n\n"
              "Numbers of lines processed: 5\n"
              "Number of lines imported: 2\n"
              "Number of syntax errors: 2\n"
              "Number of business errors: 1\n");
}

TEST_F(ImportFile, SummaryWithAHeaderLine) {
    std::string file = "Id;Name;Amount;Price\n";
    for (int i = 1; i <= 10; ++i) file += (i == 4 || i == 8 ? "bad" : std::to_string(i)) + ";n;1;1\n";
    LogRecorder log;
    ASSERT_TRUE(batch.LoadFile(Write(file), error));
    EXPECT_EQ(batch.GetRecordCount(), 9);  // the header is record 1
    EXPECT_EQ(Summary(batch, 5, true),
              "\n\nImport summary ...\n\n"
              "Numbers of lines processed: 10\n"
              "Number of lines imported: 5\n"
              "Number of syntax errors: 2\n"
              "Number of business errors: 3\n");
    batch.WriteImportSummary(nullptr, 5, true);  // no log: nothing
}

TEST_F(ImportFile, AnEmptyFileCountsNothingEvenWithAHeaderTakenOff) {
    ASSERT_TRUE(batch.LoadFile(Write(""), error));
    EXPECT_EQ(Summary(batch, 0, true),
              "\n\nImport summary ...\n\n"
              "Numbers of lines processed: 0\n"
              "Number of lines imported: 0\n"
              "Number of syntax errors: 0\n"
              "Number of business errors: 0\n");
}

TEST_F(ImportFile, CommentsEmptyAndLongLines) {
    ASSERT_TRUE(batch.LoadFile(Write("#a\n#b\n"), error));
    EXPECT_EQ(batch.GetRecordCount(), 0);
    EXPECT_EQ(batch.Lines(), 3);

    // An empty line is a record with empty fields; a line of any length is one line (its name is
    // the field's 8 characters and blanks, the padding a longer text may have).
    const std::string longName = std::string(8, 'x') + std::string(5000, ' ');
    ASSERT_TRUE(batch.LoadFile(Write("\n7;" + longName + ";1;2\n8;y;3;4\n"), error));
    ASSERT_EQ(BatchIds(batch), (std::vector<int>{0, 7, 8}));
    EXPECT_EQ(batch.Records[1].Name.ToString(), "xxxxxxxx");
    EXPECT_EQ(batch.Records[1].Amount.GetValue(), 1);
    EXPECT_EQ(batch.Records[1].Price.GetValue(), 2);
    EXPECT_EQ(batch.GetLineOfRecord(3), 3);
}

// A number that its field would keep as another number (digits beyond the field's, a fraction it
// drops) refuses its line, never reaching the row as that other number; a number the field holds
// whole, or a text its type refuses anyway (the validator names it), stays a row.
TEST_F(ImportFile, ANumberItsFieldWouldKeepAsAnotherNumberRefusesItsLine) {
    const struct {
        const char* strike;
        const char* longQuantity;
        const char* shortQuantity;
        const char* kept;  // the long quantity the row keeps; null when the line is refused
    } cases[] = {
        {"125", "123456789", "0", nullptr},    // nine digits for eight
        {"125", "1.5", "0", nullptr},          // the fraction would be dropped
        {"125", "0.5", "0", nullptr},          // read as no quantity at all
        {"125", "5", "12345678.25", nullptr},  // the last field as well
        {"125.0000001", "5", "0", nullptr},    // ten significant digits for nine
        {"125", "00000000012345678", "0", "12345678"},
        {"125.000", "12345678.000", "0\r", "12345678"},
        {"", "", "", ""},
        {"1x", "1x", "5", "1x"},  // refused by the validator, which names the field
    };
    std::string file =
        "ReportDate;AccountNumber;ExternalSymbol;ClassSymbol;ExpirationDate;CallPutCode;"
        "StrikePrice;LongQuantity;ShortQuantity\n";
    std::vector<std::string> refused;
    std::vector<std::string> kept;
    int line = 1;
    for (const auto& c : cases) {
        file += std::string("20261201;NW-100;;ABC;20301220;C;") + c.strike + ";" + c.longQuantity + ";" +
                c.shortQuantity + "\n";
        ++line;
        if (c.kept)
            kept.push_back(c.kept);
        else
            refused.push_back(std::to_string(line) + ";ImportError;Invalid data file format;\n");
    }
    TCommandCSVData<PositionImport> positions;
    LogRecorder log;
    ASSERT_TRUE(positions.LoadFile(Write(file), error));
    EXPECT_EQ(positions.GetErrorLines(), refused);
    EXPECT_EQ(error, "Field StrikePrice: the number does not fit the field");  // the last refused line's
    EXPECT_TRUE(log.Has(3, "Field ShortQuantity: the number does not fit the field"));
    std::vector<std::string> read;
    for (std::size_t i = 1; i < positions.Records.size(); ++i)
        read.push_back(positions.Records[i].LongQuantity.ToString());
    EXPECT_EQ(read, kept);
}

// A text with a character past its field's width, which the field would cut to its first
// characters (an account number then names the account whose number they are), refuses its line;
// a text of the field's width, a shorter one, and blanks past the width (padding) stay a row, the
// text as the field holds it. Every padded text field of both files is held to its own width.
TEST_F(ImportFile, ATextLongerThanItsFieldRefusesItsLine) {
    const auto x = [](std::size_t width) { return std::string(width, 'x'); };
    const struct {
        bool account;  // a line of the account file, else of the position file
        int column;
        std::string text;
        const char* refused;  // the field the refusal names; null when the line stays a row
        std::string kept;     // the text the row keeps
    } cases[] = {
        {false, 1, "NW-1000000000000", nullptr, "NW-1000000000000"},
        {false, 1, "NW-10000000000001", "AccountNumber", ""},  // would be the account above
        {false, 1, "NW-1000000000000      ", nullptr, "NW-1000000000000"},
        {false, 1, "NW-1000000000000     =", "AccountNumber", ""},
        {false, 1, "NW-100     ", nullptr, "NW-100"},
        {false, 2, "ABC 20301220 C 125.00 12345678", nullptr, "ABC 20301220 C 125.00 12345678"},
        {false, 2, "ABC 20301220 C 125.00 123456789", "ExternalSymbol", ""},
        {false, 3, x(20) + " ", nullptr, x(20)},
        {false, 3, x(21), "ClassSymbol", ""},
        {true, 0, x(24), nullptr, x(24)},
        {true, 0, x(25), "AffiliatedCie", ""},
        {true, 1, "IMP-100000000001", nullptr, "IMP-100000000001"},
        {true, 1, "IMP-1000000000012", "AccountNumber", ""},
        {true, 4, x(25), "OwnerId", ""},
        {true, 6, x(25) + "  ", nullptr, x(25)},
        {true, 6, x(26), "Name", ""},
        {true, 7, x(49), "Address", ""},
        {true, 8, x(25), "City", ""},
        {true, 9, x(25), "State", ""},
        {true, 10, "123456789012", nullptr, "123456789012"},
        {true, 10, "1234567890123", "ZipPostalCode", ""},
        {true, 11, x(25), "Phone", ""},
        {true, 12, x(25), "Fax", ""},
        {true, 13, x(48), nullptr, x(48)},
        {true, 13, x(49), "Email", ""},
    };
    const std::string header[] = {
        "ReportDate;AccountNumber;ExternalSymbol;ClassSymbol;ExpirationDate;CallPutCode;StrikePrice;"
        "LongQuantity;ShortQuantity\n",
        "AffiliatedCie;AccountNumber;AccountType;AccountOwnerType;OwnerId;HedgeSpec;Name;Address;City;State;"
        "ZipPostalCode;Phone;Fax;Email;CountryCode\n"};
    const std::vector<std::string> good[] = {
        {"20261201", "NW-100", "", "ABC", "20301220", "C", "125", "1", "0"},
        {"", "IMP-1", "1", "A", "OWN1", "H", "Name One", "1 Road", "Town", "ST", "12345", "", "", "", "CA"}};
    for (const bool account : {false, true}) {
        SCOPED_TRACE(account ? "account file" : "position file");
        std::string file = header[account];
        std::vector<std::string> refused;
        std::vector<std::string> messages;
        std::vector<std::pair<int, std::string>> kept;  // column, text
        int line = 1;
        for (const auto& c : cases) {
            if (c.account != account) continue;
            std::vector<std::string> fields = good[account];
            fields[static_cast<std::size_t>(c.column)] = c.text;
            for (const std::string& field : fields) file += field + ";";
            file.back() = '\n';
            ++line;
            if (c.refused) {
                refused.push_back(std::to_string(line) + ";ImportError;Invalid data file format;\n");
                messages.push_back(std::string("Field ") + c.refused + ": the text is longer than the field");
            } else {
                kept.emplace_back(c.column, c.kept);
            }
        }
        LogRecorder log;
        ASSERT_TRUE(log.installed);
        // The file's lines refused, and the texts of those kept.
        const auto load = [&](auto&& data) {
            ASSERT_TRUE(data.LoadFile(Write(file), error));
            EXPECT_EQ(data.GetErrorLines(), refused);
            ASSERT_EQ(data.Records.size(), kept.size() + 1);
            for (std::size_t i = 0; i < kept.size(); ++i)
                EXPECT_EQ(WrittenColumn(data.Records[i + 1], kept[i].first), kept[i].second);
        };
        if (account)
            load(TCommandCSVData<AccountImport>());
        else
            load(TCommandCSVData<PositionImport>());
        EXPECT_EQ(LoggedErrors(log), messages);
        EXPECT_EQ(error, messages.back());
    }
}

// A date with a character past its eight, which the field would cut to a valid date of another
// meaning (a day typed with three digits, a date with a time after it), refuses its line; blanks
// past the eight are padding, and a date of eight characters stays a row as it stands.
TEST_F(ImportFile, ADateLongerThanItsFieldRefusesItsLine) {
    const struct {
        const char* reportDate;
        const char* expirationDate;
        const char* refused;  // the field the refusal names; null when the line stays a row
        const char* kept;     // the report date the row keeps
    } cases[] = {
        {"20261201", "20301220", nullptr, "20261201"},
        {"20261201   ", "20301220  ", nullptr, "20261201"},
        {"202612011", "20301220", "ReportDate", nullptr},
        {"20261201 1200", "20301220", "ReportDate", nullptr},
        {"20261201", "203012201", "ExpirationDate", nullptr},
        {"20261201", "20301220-", "ExpirationDate", nullptr},
    };
    std::string file =
        "ReportDate;AccountNumber;ExternalSymbol;ClassSymbol;ExpirationDate;CallPutCode;"
        "StrikePrice;LongQuantity;ShortQuantity\n";
    std::vector<std::string> refused;
    std::vector<std::string> messages;
    std::vector<std::string> kept;
    int line = 1;
    for (const auto& c : cases) {
        file += std::string(c.reportDate) + ";NW-100;;ABC;" + c.expirationDate + ";C;125;1;0\n";
        ++line;
        if (c.refused) {
            refused.push_back(std::to_string(line) + ";ImportError;Invalid data file format;\n");
            messages.push_back(std::string("Field ") + c.refused + ": the text is longer than the field");
        } else {
            kept.push_back(c.kept);
        }
    }
    TCommandCSVData<PositionImport> positions;
    LogRecorder log;
    ASSERT_TRUE(log.installed);
    ASSERT_TRUE(positions.LoadFile(Write(file), error));
    EXPECT_EQ(positions.GetErrorLines(), refused);
    EXPECT_EQ(LoggedErrors(log), messages);
    std::vector<std::string> read;
    for (std::size_t i = 1; i < positions.Records.size(); ++i)
        read.push_back(positions.Records[i].ReportDate.ToString());
    EXPECT_EQ(read, kept);
}

// The header line, the file's column names, is the first record whatever their lengths: a name
// longer than its field ("ZipPostalCode" for 12 characters) neither refuses it nor lets the first
// row take its place.
TEST_F(ImportFile, TheHeaderKeepsItsPlaceThoughANameIsLongerThanItsField) {
    const std::string file =
        "AffiliatedCie;AccountNumber;AccountType;AccountOwnerType;OwnerId;HedgeSpec;Name;Address;City;State;"
        "ZipPostalCode;Phone;Fax;Email;CountryCode\n"
        ";IMP-1;1;A;OWN1;H;Name One;1 Road;Town;ST;12345;;;;CA\n";
    TCommandCSVData<AccountImport> accounts;
    LogRecorder log;
    ASSERT_TRUE(accounts.LoadFile(Write(file), error));
    EXPECT_TRUE(accounts.GetErrorLines().empty());
    EXPECT_TRUE(LoggedErrors(log).empty());
    ASSERT_EQ(accounts.Records.size(), 2u);
    EXPECT_EQ(accounts.Records[0].ZipPostalCode.ToString(), "ZipPostalCod");  // the field holds 12
    EXPECT_EQ(accounts.Records[1].AccountNumber.ToString(), "IMP-1");
    EXPECT_EQ(accounts.GetLineOfRecord(2), 2);
}

// A file that a desk's editor or spreadsheet saved as UTF-8 may begin with the byte order mark
// (EF BB BF), which is no text of its first line: a comment line after it stays a comment, and the
// header after it stays the header, its first name whole, in a file with CRLF line ends as well.
TEST_F(ImportFile, AByteOrderMarkBeforeTheFirstLineIsNoPartOfIt) {
    const std::string header =
        "AffiliatedCie;AccountNumber;AccountType;AccountOwnerType;OwnerId;HedgeSpec;Name;Address;City;State;"
        "ZipPostalCode;Phone;Fax;Email;CountryCode";
    const std::string row = ";IMP-1;1;A;OWN1;H;Name One;1 Road;Town;ST;12345;;;;CA";
    const struct {
        std::string file;
        int32_t rowLine;
    } cases[] = {
        {"\xEF\xBB\xBF# Accounts of the day\r\n" + header + "\r\n" + row + "\r\n", 3},
        {"\xEF\xBB\xBF" + header + "\n" + row + "\n", 2},
        {"\xEF\xBB\xBF#\n#\n" + header + "\n# note\n" + row, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TCommandCSVData<AccountImport> accounts;
        LogRecorder log;
        ASSERT_TRUE(accounts.LoadFile(Write(c.file), error));
        EXPECT_TRUE(accounts.GetErrorLines().empty());
        EXPECT_TRUE(LoggedErrors(log).empty());
        ASSERT_EQ(accounts.Records.size(), 2u);
        EXPECT_EQ(accounts.Records[0].AffiliatedCie.ToString(), "AffiliatedCie");
        EXPECT_EQ(accounts.Records[1].AccountNumber.ToString(), "IMP-1");
        EXPECT_FALSE(accounts.Records[1].CountryCode.Is(0u));  // the line end is no part of it
        EXPECT_EQ(accounts.GetLineOfRecord(2), c.rowLine);
    }
}

// A line whose fields are not as many as the header's would hand every field after the gap to the
// next column: a column left out moves the quantities (100 long and 50 short would go on as 50
// long), and a text the desk's spreadsheet wrote in quotes because it holds a ';' moves every
// field after it. Such a line is refused with both counts, before it becomes a row. A line with no
// text is a row of empty fields as before; a file whose every line ends with ';' (the header too,
// as the dump writes it) counts alike.
TEST_F(ImportFile, ALineWithOtherFieldsThanTheHeaderIsRefused) {
    const std::string positionHeader =
        "ReportDate;AccountNumber;ExternalSymbol;ClassSymbol;ExpirationDate;CallPutCode;StrikePrice;"
        "LongQuantity;ShortQuantity";
    const std::string accountHeader =
        "AffiliatedCie;AccountNumber;AccountType;AccountOwnerType;OwnerId;HedgeSpec;Name;Address;City;State;"
        "ZipPostalCode;Phone;Fax;Email;CountryCode";
    const struct {
        bool account;  // a file of accounts, else of positions
        std::string file;
        std::vector<std::string> refused;  // the file lines refused, with the counts logged
        std::vector<std::string> messages;
        std::size_t rows;  // the records after the header
    } cases[] = {
        {false,
         positionHeader + "\n20261201;NW-100;ABC 20301220 C 125.00;;;;100;50\n"
                          "20261201;NW-100;ABC 20301220 C 125.00;;;;;100;50\n",
         {"2;ImportError;Invalid data file format;\n"},
         {"The line has 8 fields, the header 9"},
         1},
        {false,
         positionHeader + "\r\n20261201;NW-100;ABC 20301220 C 125.00;;;;;100;50;\r\n\r\n\n"
                          "20261201;NW-100;ABC 20301220 C 125.00;;;;;100\r\n",
         {"2;ImportError;Invalid data file format;\n", "5;ImportError;Invalid data file format;\n"},
         {"The line has 10 fields, the header 9", "The line has 8 fields, the header 9"},
         2},
        {false, positionHeader + ";\n20261201;NW-100;ABC 20301220 C 125.00;;;;;100;50;\n", {}, {}, 1},
        {true,
         accountHeader + "\n;IMP-1;1;A;OWN1;H;Name One;\"1 Road; Suite 4\";Town;ST;12345;;;;CA\n"
                         ";IMP-2;1;A;OWN2;H;Name Two;2 Road;Town;ST;12345;;;;CA",
         {"2;ImportError;Invalid data file format;\n"},
         {"The line has 16 fields, the header 15"},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        LogRecorder log;
        ASSERT_TRUE(log.installed);
        const auto load = [&](auto&& data) {
            ASSERT_TRUE(data.LoadFile(Write(c.file), error));
            EXPECT_EQ(data.GetErrorLines(), c.refused);
            EXPECT_EQ(data.Records.size(), c.rows + 1);
        };
        if (c.account)
            load(TCommandCSVData<AccountImport>());
        else
            load(TCommandCSVData<PositionImport>());
        EXPECT_EQ(LoggedErrors(log), c.messages);
    }
}

TEST_F(ImportFile, AFileThatCannotBeOpened) {
    LogRecorder log;
    batch.AddRecord(Trade(5, "kept", 1));
    const std::string name = dir_.File("missing.csv");
    EXPECT_FALSE(batch.LoadFile(name, error));
    EXPECT_EQ(error, "Unable to open the Data File: " + name + ": No such file or directory");
    EXPECT_TRUE(log.Has(3, error));
    EXPECT_TRUE(batch.GetErrorLines().empty());
    EXPECT_EQ(batch.GetRecordCount(), 1);
}

// Only a regular file is read: a directory, a named pipe nobody writes (which would hang the
// open) and a device that never ends (read whole, a line without end) are refused at once with
// the reason, and the reader is free for the next file.
TEST_F(ImportFile, AFileThatIsNoRegularFileIsRefused) {
    const std::string pipe = dir_.File("pipe.csv");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::string name;
        std::string reason;
    } cases[] = {
        {dir_.Path(), "it is not a regular file but a directory"},
        {pipe, "it is not a regular file but a named pipe"},
        {"/dev/zero", "it is not a regular file but a character device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogRecorder log;
        EXPECT_FALSE(batch.LoadFile(c.name, error));
        EXPECT_EQ(error, "Unable to open the Data File: " + c.name + ": " + c.reason);
        EXPECT_TRUE(log.Has(3, error));
        EXPECT_TRUE(batch.GetErrorLines().empty());
        EXPECT_EQ(batch.GetRecordCount(), 0);
    }
    ASSERT_TRUE(batch.LoadFile(Write("1;a;10;100\n"), error));
    EXPECT_EQ(BatchIds(batch), (std::vector<int>{1}));
}

TEST(ImportBatch, KeyOperationsActOnTheFirstRecord) {
    TCommandCSVData<PositionImport> batch;
    PositionImport record;
    batch.UpdateRecord(record);  // empty: nothing
    batch.RemoveRecord(record);
    batch.RemoveRecordByKey(BaseKey());
    EXPECT_EQ(batch.GetRecordCount(), 0);
    EXPECT_FALSE(batch.IsModified());

    for (const char* symbol : {"A", "B", "C"}) {
        record.ClassSymbol.SetText(symbol);
        batch.AddRecord(record);
    }
    record.ClassSymbol.SetText("NEW");
    batch.UpdateRecord(record);
    EXPECT_EQ(batch.Records[0].ClassSymbol.ToString(), "NEW");
    EXPECT_EQ(batch.Records[1].ClassSymbol.ToString(), "B");
    batch.RemoveRecord(record);
    EXPECT_EQ(batch.Records[0].ClassSymbol.ToString(), "B");
    batch.RemoveRecordByKey(BaseKey(0, 1));
    EXPECT_EQ(batch.GetRecordCount(), 2);
    batch.RemoveRecordByKey(BaseKey());
    EXPECT_EQ(batch.Records[0].ClassSymbol.ToString(), "C");
    EXPECT_TRUE(batch.IsModified());
}

}  // namespace
