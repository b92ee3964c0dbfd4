/*
 * Turns a filter string into name filters for a dialog and tests paths against it. Both uses start
 * from Pairs, which splits the string into descriptions and their patterns.
 */
#include "toolkit/FileDialogSpec.h"

#include <fnmatch.h>

#include <algorithm>

namespace {

// Empty parts are kept: "a||b" gives three parts, and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

std::string Cased(std::string text, bool upper) {
    for (char& c : text)
        if (upper ? (c >= 'a' && c <= 'z') : (c >= 'A' && c <= 'Z')) c = char(c ^ 0x20);
    return text;
}

// Patterns of each description, in filter order.
std::vector<std::pair<std::string, std::vector<std::string>>> Pairs(const std::string& filter) {
    std::vector<std::pair<std::string, std::vector<std::string>>> pairs;
    if (filter.empty()) return pairs;
    std::vector<std::string> parts = Split(filter, '|');
    // Parts are taken in twos, so a last description without patterns is dropped.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], Split(parts[i + 1], ';'));
    return pairs;
}

// Whether the description ends with the patterns in brackets, in any case and order.
bool NamesItsPatterns(const std::string& description, const std::vector<std::string>& patterns) {
    const size_t open = description.rfind('(');
    if (open == std::string::npos || description.size() < 2 || description.back() != ')') return false;
    std::vector<std::string> named;
    // The length leaves out both brackets: in "X (*.a)", size 7 with the bracket at 2, three
    // characters remain. It cannot go below zero, since the closing bracket comes after the
    // opening one.
    for (const std::string& p : Split(description.substr(open + 1, description.size() - open - 2), ' '))
        if (!p.empty()) named.push_back(Cased(p, false));
    std::vector<std::string> given;
    for (const std::string& p : patterns) given.push_back(Cased(p, false));
    // Sorting and removing duplicates makes this a comparison of sets, so "(*.b *.a *.a)" names
    // the patterns *.A and *.B.
    std::sort(named.begin(), named.end());
    std::sort(given.begin(), given.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());
    given.erase(std::unique(given.begin(), given.end()), given.end());
    return !named.empty() && named == given;
}

}  // namespace

std::vector<std::string> FileDialogSpec::NameFilters() const {
    std::vector<std::string> filters;
    for (const auto& [description, patterns] : Pairs(filter)) {
        if (NamesItsPatterns(description, patterns)) {
            filters.push_back(description);
            continue;
        }
        // The pattern's own form comes first and repeats are skipped: *.TXT gives "*.TXT *.txt",
        // while *.Txt gives all three forms.
        std::vector<std::string> offered;
        for (const std::string& p : patterns)
            for (const std::string& v : {p, Cased(p, false), Cased(p, true)})
                if (!v.empty() && std::find(offered.begin(), offered.end(), v) == offered.end())
                    offered.push_back(v);
        std::string text = description + " (";
        for (size_t i = 0; i < offered.size(); ++i) text += (i ? " " : "") + offered[i];
        filters.push_back(text + ")");
    }
    return filters;
}

bool FileDialogSpec::Matches(const std::string& path) const {
    auto pairs = Pairs(filter);
    if (pairs.empty()) return true;
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    std::string name = path.substr(path.find_last_of('/') + 1);
    for (const auto& pair : pairs)
        for (const std::string& p : pair.second)
            if (fnmatch(p.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
    return false;
}
