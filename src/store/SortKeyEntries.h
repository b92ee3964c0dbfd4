#pragma once
// Sorts rows by sort keys laid out as Words words of eight bytes (the key's bytes read most
// significant first, so that comparing the words as unsigned numbers compares the bytes as memcmp
// does), each with the row's place as the last tie-break: the order of a stable sort of the rows
// by their keys. Entries whose words differ go by their words, equal ones by their places, so the
// order is total and any correct sort gives it.
//
// Entries that already lie in at most kMergedRuns ascending runs (as rows in key order often do
// when the key follows the sorted column, a load's positions coming account by account) are merged
// run with run, in passes that stream through memory. Other entries are split in place by one byte
// of the key at a time, from the most significant (a byte that every entry of a part shares is
// skipped), and a part of at most kSmallPart entries is sorted by comparisons: a large sort's
// passes stream through memory, and the comparisons run on parts that fit in the processor's
// cache, so that the time grows with the entries and the key bytes that tell them apart rather
// than with the misses of a comparison sort over an array much larger than the cache. Merging
// takes a second array of the entries' size (ReusedAllocator); splitting takes none.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/ReusedAllocator.h"

template <std::size_t Words>
class SortKeyEntries {
public:
    struct Entry {
        std::array<uint64_t, Words> words;
        uint32_t place;
    };
    static constexpr std::size_t kSmallPart = 2048;
    static constexpr std::size_t kMergedRuns = 16;

    static bool Less(const Entry& a, const Entry& b) {
        for (std::size_t w = 0; w < Words; ++w) {
            if (a.words[w] != b.words[w]) return a.words[w] < b.words[w];
        }
        return a.place < b.place;
    }

    static void Sort(Entry* entries, std::size_t count) {
        std::vector<std::size_t> runs{0};
        for (std::size_t i = 1; i < count && runs.size() <= kMergedRuns; ++i) {
            if (Less(entries[i], entries[i - 1])) runs.push_back(i);
        }
        if (runs.size() > kMergedRuns) {
            SortFrom(entries, count, 0);
        } else if (runs.size() > 1) {
            runs.push_back(count);
            MergeRuns(entries, count, runs);
        }
    }

private:
    static constexpr std::size_t kBytes = Words * 8;

    static unsigned ByteOf(const Entry& entry, std::size_t byte) {
        return static_cast<unsigned>(entry.words[byte / 8] >> (56 - 8 * (byte % 8))) & 0xFF;
    }

    // Merges the runs that begin at runs[0] (0), runs[1]... (runs.back() is count) two by two,
    // from the entries into a second array and back, until one is left in the entries.
    static void MergeRuns(Entry* entries, std::size_t count, std::vector<std::size_t>& runs) {
        std::vector<Entry, ReusedAllocator<Entry>> other(count);
        Entry* from = entries;
        Entry* to = other.data();
        const auto less = [](const Entry& a, const Entry& b) { return Less(a, b); };
        while (runs.size() > 2) {
            std::vector<std::size_t> merged{0};
            for (std::size_t r = 0; r + 1 < runs.size(); r += 2) {
                const std::size_t end = r + 2 < runs.size() ? runs[r + 2] : runs[r + 1];
                std::merge(from + runs[r], from + runs[r + 1], from + runs[r + 1], from + end, to + runs[r],
                           less);
                merged.push_back(end);
            }
            runs.swap(merged);
            std::swap(from, to);
        }
        if (from != entries) std::copy_n(from, count, entries);
    }

    // Sorts the part whose entries share the key's bytes before byte.
    static void SortFrom(Entry* entries, std::size_t count, std::size_t byte) {
        std::array<std::size_t, 256> counts;
        for (;; ++byte) {
            if (count <= kSmallPart || byte == kBytes) {
                std::sort(entries, entries + count,
                          [](const Entry& a, const Entry& b) { return Less(a, b); });
                return;
            }
            counts.fill(0);
            for (std::size_t i = 0; i < count; ++i) ++counts[ByteOf(entries[i], byte)];
            if (std::find(counts.begin(), counts.end(), count) == counts.end()) break;
        }
        // Each entry is moved to the next free place of its byte's part, the one it displaces
        // moved on in turn, until the entry for the place in hand comes.
        std::array<std::size_t, 257> starts;
        starts[0] = 0;
        for (std::size_t b = 0; b < 256; ++b) starts[b + 1] = starts[b] + counts[b];
        std::array<std::size_t, 256> next;
        std::copy_n(starts.begin(), 256, next.begin());
        for (std::size_t b = 0; b < 256; ++b) {
            while (next[b] < starts[b + 1]) {
                Entry moving = entries[next[b]];
                for (unsigned to = ByteOf(moving, byte); to != b; to = ByteOf(moving, byte))
                    std::swap(moving, entries[next[to]++]);
                entries[next[b]++] = moving;
            }
        }
        for (std::size_t b = 0; b < 256; ++b) {
            if (counts[b] > 1) SortFrom(entries + starts[b], counts[b], byte + 1);
        }
    }
};
