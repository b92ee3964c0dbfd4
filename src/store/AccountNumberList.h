#pragma once
// The account numbers of the session's accounts, by place: what an account with a blank id is
// keyed by. A number is a field of 16 bytes; each entry keeps its 16 bytes blank-padded, side by
// side with the others in one block (huge pages once it is large), so that a load's hundreds of
// thousands of numbers take neither an allocation each nor the page faults of a heap grown for
// them. An entry reads back cut at its last non-blank: a blank number, or one forgotten, is empty.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "store/HugePageAllocator.h"

class AccountNumberList {
public:
    static constexpr std::size_t kWidth = 16;
    using Padded = std::array<char, kWidth>;

    AccountNumberList() = default;
    AccountNumberList(std::initializer_list<std::string_view> numbers);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    // The entry at the 0-based index, without its trailing blanks.
    std::string_view operator[](std::size_t index) const;
    // The entry's 16 bytes, blank-padded.
    const Padded& PaddedAt(std::size_t index) const { return entries_[index]; }

    // A number of up to 16 bytes (a longer one is cut), appended or put in an entry's place.
    void push_back(std::string_view number);
    void Set(std::size_t index, std::string_view number);
    void clear() { entries_.clear(); }

    // The 0-based index of the first entry that holds the number, or size() when none does.
    std::size_t Find(std::string_view number) const;

    // Blank-padded to 16 bytes (cut when longer).
    static Padded Pad(std::string_view number);

    friend bool operator==(const AccountNumberList& a, const AccountNumberList& b) {
        return a.entries_ == b.entries_;
    }
    friend bool operator==(const AccountNumberList& list, const std::vector<std::string>& numbers);
    // The entries in quotes, as { "A", "B" }.
    friend std::ostream& operator<<(std::ostream& out, const AccountNumberList& list);

private:
    std::vector<Padded, HugePageAllocator<Padded>> entries_;
};
