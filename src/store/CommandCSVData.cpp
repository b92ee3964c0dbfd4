#include "store/CommandCSVData.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/MError.h"
#include "core/MException.h"
#include "core/PathText.h"
#include "core/RegularFile.h"
#include "store/WorkTick.h"

namespace {

// The reason of the first write that failed, of each import log that met one, until it is closed.
// GUI thread only, as the imports.
std::unordered_map<const std::FILE*, int>& FirstFailures() {
    static std::unordered_map<const std::FILE*, int> failures;
    return failures;
}

}  // namespace

CommandCSVData::CommandCSVData() = default;

CommandCSVData::~CommandCSVData() {
    if (File) std::fclose(File);
}

bool CommandCSVData::LoadFile(const std::string& fileName, std::string& errorText) {
    FileName = fileName;
    LineCounter = 0;
    DataLineCounter = 0;
    ErrorLines.clear();
    RecordLines.clear();
    if (File) std::fclose(File);
    // Only a regular file: a named pipe or a device would hang or never end the load.
    std::string reason;
    const int fd = RegularFile::Open(fileName, RegularFile::kUnbounded, RegularFile::Links::Follow, reason);
    File = fd < 0 ? nullptr : ::fdopen(fd, "r");
    if (!File) {
        if (fd >= 0) {
            reason = std::strerror(errno);
            ::close(fd);
        }
        errorText = "Unable to open the Data File: " + PathText(fileName) + ": " + reason;
        LogMessage(fileName.c_str(), 0, LOG_ERROR, "%s", errorText.c_str());
        return false;
    }
    ClearRecords();
    char* buffer = nullptr;
    std::size_t capacity = 0;
    while (!std::feof(File)) {
        const ssize_t length = ::getline(&buffer, &capacity, File);
        ++LineCounter;
        WorkTick::Row();
        if (length < 0 && std::ferror(File)) {
            // A read error does not end in end of file (a directory, a failing device): the load
            // ends here.
            errorText = "Unable to read the Data File: " + PathText(fileName) + ": " + std::strerror(errno);
            LogMessage(fileName.c_str(), static_cast<unsigned>(LineCounter), LOG_ERROR, "%s",
                       errorText.c_str());
            std::free(buffer);
            std::fclose(File);
            File = nullptr;
            return false;
        }
        const char* line = buffer;
        std::size_t size = length < 0 ? 0 : static_cast<std::size_t>(length);
        // A file saved as UTF-8 may begin with its byte order mark, which is no text of its first
        // line: a comment stays a comment, the header's first name stays whole.
        constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        if (LineCounter == 1 && std::string_view(line, size).starts_with(kByteOrderMark)) {
            line += kByteOrderMark.size();
            size -= kByteOrderMark.size();
        }
        if (size == 0 || line[0] == '#') continue;
        ReadText.assign(line, size);
        if (ReadText.back() == '\n') ReadText.pop_back();
        ++DataLineCounter;
        Reader.SetInput(ReadText.data(), static_cast<int>(ReadText.size()));
        std::string failure;
        bool failed = false;
        try {
            ReadRecord();
        } catch (const MException& exception) {
            failed = true;
            failure = exception.GetText();
        } catch (const std::exception& exception) {
            failed = true;
            failure = exception.what();
        }
        if (!failed) continue;
        ErrorLines.push_back(std::to_string(LineCounter) + ";ImportError;Invalid data file format;\n");
        errorText = failure;
        LogMessage(FileName.c_str(), static_cast<unsigned>(LineCounter), LOG_ERROR, "%s", failure.c_str());
    }
    std::free(buffer);
    std::fclose(File);
    File = nullptr;
    Modified = false;
    return true;
}

void CommandCSVData::CheckFieldCount(bool header) {
    std::string_view text(ReadText);
    if (text.ends_with('\r')) text.remove_suffix(1);
    // A carriage return before the line's end is no text of it: the file's lines end in one alone
    // (a spreadsheet's Macintosh format), which would read the whole file as its header, or a field
    // holds one, which would go out with it.
    if (text.substr(0, text.find_last_not_of('\r') + 1).find('\r') != std::string_view::npos)
        ThrowMException(1, "The line holds a carriage return before its end");
    const int32_t fields = text.empty() ? 0 : static_cast<int32_t>(std::ranges::count(text, ';')) + 1;
    if (header) {
        HeaderFields = fields;
        return;
    }
    if (fields != 0 && HeaderFields != 0 && fields != HeaderFields)
        ThrowMException(1, "The line has %d fields, the header %d", fields, HeaderFields);
}

int32_t CommandCSVData::GetLineOfRecord(uint32_t index) const {
    const auto at = RecordLines.find(index);
    return at == RecordLines.end() ? 0 : at->second;
}

void CommandCSVData::WriteLine() {
    if (!File) return;
    LineText += "\n";
    std::fwrite(LineText.data(), 1, LineText.size(), File);
}

void CommandCSVData::WriteImportSummary(std::FILE* log, int32_t imported, bool header) const {
    if (!log) return;
    const int32_t h = header ? 1 : 0;
    const int32_t records = GetRecordCount();
    // An empty file (not even its header) counts no line, never a wrapped number.
    WriteImportLogText(
        log,
        "\n\nImport summary ...\n\n"
        "Numbers of lines processed: " +
            std::to_string(std::max(DataLineCounter - h, 0)) +
            "\nNumber of lines imported: " + std::to_string(imported) +
            "\nNumber of syntax errors: " + std::to_string(DataLineCounter - records) +
            "\nNumber of business errors: " + std::to_string(std::max(records - imported - h, 0)) + "\n");
}

std::FILE* CommandCSVData::OpenImportLog(const std::string& fileName, bool append) {
    std::string error;
    const int fd = RegularFile::OpenToWrite(fileName, append, error);
    if (fd < 0) {
        // The callers' own lines name the file alone.
        MLOG(LOG_ERROR, "Import log '%s' cannot be written: %s", PathText(fileName).c_str(), error.c_str());
        return nullptr;
    }
    std::FILE* log = ::fdopen(fd, append ? "a" : "w");
    if (!log) {
        MLOG(LOG_ERROR, "Import log '%s' cannot be written: %s", PathText(fileName).c_str(),
             std::strerror(errno));
        ::close(fd);
    }
    return log;
}

bool CommandCSVData::CloseImportLog(std::FILE* log, const std::string& fileName) {
    if (!log) return false;
    // The reason of the write that failed first: the system's error is gone by the close.
    int reason = 0;
    if (const auto failed = FirstFailures().find(log); failed != FirstFailures().end()) {
        reason = failed->second;
        FirstFailures().erase(failed);
    }
    const bool written = std::ferror(log) == 0;
    const bool closed = std::fclose(log) == 0;
    if (!closed && reason == 0) reason = errno;
    if (written && closed) return true;
    MLOG(LOG_ERROR, "Import log '%s' not written completely (%s): the import fails",
         PathText(fileName).c_str(), std::strerror(reason != 0 ? reason : EIO));
    return false;
}

void CommandCSVData::WriteImportLogText(std::FILE* log, const std::string& text) {
    if (!log) return;
    if (std::fwrite(text.data(), 1, text.size(), log) == text.size()) return;
    const int reason = errno;
    // The first line lost is said, with its reason, which the close says again.
    if (FirstFailures().emplace(log, reason).second)
        MLOG(LOG_ERROR, "Import log line not written (%s): %s", std::strerror(reason), text.c_str());
}

void CommandCSVData::WriteImportNotSent(std::FILE* log, const std::string& reason) {
    WriteImportLogText(log, "Import not sent: " + reason + "\n");
}

void CommandCSVData::WriteImportLogLine(std::FILE* log, const std::string& kind, int32_t line,
                                        const std::string& message) {
    WriteImportLogText(
        log, (line == 0 ? std::string() : std::to_string(line)) + ";" + kind + ";" + message + ";\n");
}

std::optional<bool> CommandCSVData::RunImportSteps(std::FILE* log, const std::function<bool()>& steps) {
    try {
        return steps();
    } catch (const MException&) {
        // The framework's own exception ends the import as a standard one does.
    } catch (const std::exception&) {
    }
    WriteImportLogLine(log, "GeneralError", 0, "import failed");
    return std::nullopt;
}
