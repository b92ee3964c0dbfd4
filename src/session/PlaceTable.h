#pragma once
// A table from keys that are kept elsewhere, in a list at 1-based places, to their places: for the
// session's large lookups of keys that it keeps anyway (an account number per account: a hundred
// thousand entries). Open addressing with linear probing over one array of 8-byte slots, each the
// fingerprint of a key (a 32-bit hash, whose low bits give the slot a probe starts at) and its
// place (0: a free slot; -1: a removed entry, which probes pass over). The table holds no key: a
// slot of the fingerprint looked for is checked against the key at its place in the list, by the
// caller's test, so that the table's working set is 8 bytes a slot. Kept at most half full
// (removed entries counted until the table grows, which drops them), so an insertion allocates
// only when the table doubles; a large table's slots lie in huge pages (HugePageAllocator). Clear
// empties it and keeps its memory.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "store/HugePageAllocator.h"

class PlaceTable {
public:
    // The place, for which holds(place) is true, of an entry of the fingerprint; 0 when none.
    template <class Holds>
    int32_t Find(uint32_t fingerprint, const Holds& holds) const {
        if (slots_.empty()) return 0;
        for (std::size_t at = fingerprint & mask_;; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (slot.place == 0) return 0;
            if (slot.fingerprint == fingerprint && slot.place > 0 && holds(slot.place)) return slot.place;
        }
    }
    // Asks for the slot that a probe for the fingerprint starts at to be brought into the cache.
    void Prefetch(uint32_t fingerprint) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[fingerprint & mask_]);
    }
    // The place Find finds, else place (above 0) entered under the fingerprint; and whether it was
    // entered. One probe either way.
    template <class Holds>
    std::pair<int32_t, bool> Insert(uint32_t fingerprint, const Holds& holds, int32_t place) {
        if ((used_ + 1) * 2 > slots_.size()) Grow();
        for (std::size_t at = fingerprint & mask_;; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (slot.place == 0) {
                slot = Slot{fingerprint, place};
                ++used_;
                return {place, true};
            }
            if (slot.fingerprint == fingerprint && slot.place > 0 && holds(slot.place))
                return {slot.place, false};
        }
    }
    // Removes the entry Find finds, if any.
    template <class Holds>
    void Remove(uint32_t fingerprint, const Holds& holds) {
        if (slots_.empty()) return;
        for (std::size_t at = fingerprint & mask_;; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (slot.place == 0) return;
            if (slot.fingerprint == fingerprint && slot.place > 0 && holds(slot.place)) {
                slot.place = -1;
                ++removed_;
                return;
            }
        }
    }
    // Empties the table; its memory is kept for the entries to come.
    void Clear() {
        std::fill(slots_.begin(), slots_.end(), Slot{});
        used_ = removed_ = 0;
    }
    std::size_t size() const { return used_ - removed_; }
    bool empty() const { return size() == 0; }

private:
    struct Slot {
        uint32_t fingerprint = 0;
        int32_t place = 0;
    };

    // Doubles the table; the removed entries are left behind.
    void Grow() {
        Slots old = std::move(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        mask_ = slots_.size() - 1;
        for (const Slot& entry : old) {
            if (entry.place <= 0) continue;
            std::size_t at = entry.fingerprint & mask_;
            while (slots_[at].place != 0) at = (at + 1) & mask_;
            slots_[at] = entry;
        }
        used_ -= removed_;
        removed_ = 0;
    }

    using Slots = std::vector<Slot, HugePageAllocator<Slot>>;
    Slots slots_;
    std::size_t used_ = 0;  // slots that are not free, removed entries included
    std::size_t removed_ = 0;
    std::size_t mask_ = 0;
};
