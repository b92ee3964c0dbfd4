/*
 * Numbers enter the list only through Pad, so searches compare whole 16-byte blocks, and trailing
 * blanks are trimmed only when an entry is read back.
 */
#include "store/AccountNumberList.h"

#include <algorithm>
#include <ostream>

AccountNumberList::AccountNumberList(std::initializer_list<std::string_view> numbers) {
    entries_.reserve(numbers.size());
    for (std::string_view number : numbers) push_back(number);
}

std::string_view AccountNumberList::operator[](std::size_t index) const {
    const Padded& entry = entries_[index];
    const std::string_view padded(entry.data(), entry.size());
    const std::size_t last = padded.find_last_not_of(' ');
    // "AB" padded has its last non-blank at 1, so two characters return; an all-blank entry gives
    // npos and an empty view. The view points into entries_ and dangles once the block is
    // reallocated.
    return padded.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

AccountNumberList::Padded AccountNumberList::Pad(std::string_view number) {
    Padded padded;
    padded.fill(' ');
    std::copy_n(number.data(), std::min(number.size(), kWidth), padded.data());
    return padded;
}

void AccountNumberList::push_back(std::string_view number) {
    entries_.push_back(Pad(number));
}

void AccountNumberList::Set(std::size_t index, std::string_view number) {
    entries_[index] = Pad(number);
}

std::size_t AccountNumberList::Find(std::string_view number) const {
    // Pad would cut a 17-character number to 16, which could then match another entry.
    if (number.size() > kWidth) return size();
    const Padded padded = Pad(number);
    return std::size_t(std::find(entries_.begin(), entries_.end(), padded) - entries_.begin());
}

bool operator==(const AccountNumberList& list, const std::vector<std::string>& numbers) {
    if (list.size() != numbers.size()) return false;
    // Entries are trimmed but the strings are not, so "A " here never equals a stored "A".
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (list[i] != numbers[i]) return false;
    return true;
}

std::ostream& operator<<(std::ostream& out, const AccountNumberList& list) {
    out << "{";
    for (std::size_t i = 0; i < list.size(); ++i) out << (i ? ", \"" : " \"") << list[i] << '"';
    return out << " }";
}
