#include "core/SupportContactText.h"

#include <cctype>

std::string SupportContactText::Apply(std::string_view text, std::string_view contact) {
    const size_t first = contact.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::string(text);
    contact = contact.substr(first, contact.find_last_not_of(" \t") - first + 1);
    constexpr std::string_view kArticle = "the ";
    std::string result;
    size_t start = 0;
    for (size_t found; (found = text.find(kPlaceholder, start)) != std::string_view::npos;) {
        size_t end = found;
        // The contact brings its own article, if any.
        if (end >= start + kArticle.size() && text.substr(end - kArticle.size(), kArticle.size()) == kArticle)
            end -= kArticle.size();
        result.append(text.substr(start, end - start)).append(contact);
        start = found + kPlaceholder.size();
        // A contact that holds a comma is closed by one before the words that go on after it.
        const bool wordFollows = start + 1 < text.size() && text[start] == ' ' &&
                                 std::isalpha(static_cast<unsigned char>(text[start + 1]));
        if (wordFollows && contact.find(',') != std::string_view::npos) result += ',';
    }
    result.append(text.substr(start));
    return result;
}
