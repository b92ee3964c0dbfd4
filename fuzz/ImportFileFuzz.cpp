// Feeds arbitrary bytes to the import file reader as the program meets them: the bytes are a
// ';'-delimited file that the account import and the position import each load, a line at a time,
// into the records of their columns (a UTF-8 byte order mark that begins the file dropped). Checks
// that every line that is no comment gives a record or an error line, that the records keep the
// numbers of their own lines in file order, and that a record written back as a line (the
// program's own writer) reads back as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzInputFile.h"
#include "RecordLine.h"
#include "fields/MCSVReader.h"
#include "store/AccountImport.h"
#include "store/PositionImport.h"
#include "store/TCommandCSVData.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

struct LineCount {
    int32_t lines = 0;  // lines that end in a line feed or hold a byte, comments included
    int32_t data = 0;   // those that are no comment
};

LineCount CountLines(std::string_view text) {
    LineCount count;
    // A UTF-8 byte order mark that begins the file is no text of its first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    while (!text.empty()) {
        const size_t feed = text.find('\n');
        ++count.lines;
        if (text.front() != '#') ++count.data;
        text = feed == std::string_view::npos ? std::string_view() : text.substr(feed + 1);
    }
    return count;
}

template <class T>
void CheckImport(const std::string& path, const LineCount& count) {
    TCommandCSVData<T> batch;
    std::string error;
    Check(batch.LoadFile(path, error));
    const int32_t records = batch.GetRecordCount();
    Check(records + static_cast<int32_t>(batch.GetErrorLines().size()) == count.data);
    int32_t previous = 0;
    for (int32_t i = 1; i <= records; ++i) {
        const int32_t line = batch.GetLineOfRecord(static_cast<uint32_t>(i));
        Check(line > previous && line <= count.lines);
        previous = line;
    }
    MCSVReader reader(';');
    for (T& record : batch.Records) {
        const std::string line = RecordLine(record);
        T again;
        reader.SetInput(line.data(), static_cast<int>(line.size()));
        again.FormatObject(reader);
        Check(RecordLine(again) == line);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FuzzInputFile file("import.csv");
    file.Write(data, size);
    const LineCount count = CountLines(std::string_view(reinterpret_cast<const char*>(data), size));
    CheckImport<AccountImport>(file.Path(), count);
    CheckImport<PositionImport>(file.Path(), count);
    return 0;
}
