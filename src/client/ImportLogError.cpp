#include "client/ImportLogError.h"

#include <array>
#include <fstream>
#include <string_view>

namespace {

// The log's lines that are no errors: its headings and the summary's counts.
bool IsFrame(std::string_view line) {
    constexpr std::array<std::string_view, 4> kHeadings = {
        "Start of loading data ...", "Start of processing loaded data ...", "Failure of loading data ...",
        "Import summary ..."};
    constexpr std::array<std::string_view, 4> kCounts = {
        "Numbers of lines processed: ", "Number of lines imported: ", "Number of syntax errors: ",
        "Number of business errors: "};
    if (line.empty() || line.find_first_not_of('=') == std::string_view::npos) return true;
    if (line == ImportLogError::kExecutionReportHeading) return true;
    for (std::string_view heading : kHeadings)
        if (line == heading) return true;
    for (std::string_view count : kCounts)
        if (line.starts_with(count)) return true;
    return false;
}

bool IsNumber(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string ImportLogError::Find(std::istream& log) {
    bool report = false;
    for (std::string line; std::getline(log, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == kExecutionReportHeading) report = true;
        if (IsFrame(line)) continue;
        // The fields a row's line and a command's line have: "a;b;c;".
        const std::string_view text(line);
        const std::size_t one = text.find(';');
        const std::size_t two = one == std::string_view::npos ? one : text.find(';', one + 1);
        if (two == std::string_view::npos || !text.ends_with(';')) return line;
        const std::string_view first = text.substr(0, one);
        if (report) {
            // The command's sequence number, the server's text, the command's description.
            const std::size_t last = text.rfind(';', text.size() - 2);
            const std::size_t end = last > one ? last : text.size() - 1;
            return "Command " + std::string(first) + ": " + std::string(text.substr(one + 1, end - one - 1));
        }
        // The row's line of the file (none when not known), the kind of error, the reason.
        const std::string reason(text.substr(two + 1, text.size() - two - 2));
        if (IsNumber(first)) return "Line " + std::string(first) + ": " + reason;
        if (first.empty()) return reason;
        return line;
    }
    return {};
}

std::string ImportLogError::FindInFile(const std::string& path) {
    std::ifstream log(path, std::ios::binary);
    return log ? Find(log) : std::string();
}
