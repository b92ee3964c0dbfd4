#pragma once
// The session's position ids: one per account part (4 bytes) and instrument (group and instrument
// as received, 6 bytes), handed out from 1 in order of first use, never taken back (Clear starts
// again from 1). The ids of an account are chained latest first, so that its positions are found
// without a search of the store. A pair is looked for among the 16 latest ids of its account by
// their instruments, held side by side by id (ids handed out together, as a load does, are
// neighbours in memory); older ids of an account that has more are entered in a hash table as
// they fall out of the 16 latest. The latest id of an account part is kept in an array indexed by
// the part, over a window of parts that widens (at least doubling) as parts come, but never to
// more than 4 entries per part that has an id; a part outside the window has its latest id in a
// hash table. Account parts are numbers handed out in order (ids from 1,000,000, places from 1),
// so that the parts of a load mostly fall in one window. Beside its latest id, a part in the window
// keeps the count of its ids and a bit per instrument they hold, so that a pair new to a part of
// fewer than 16 ids is mostly told new without a walk of its ids: a load's case, handled inline.
// Memory: 10 bytes per id; 8 to 32 bytes per account part in the window, 16 to 32 for one in the
// hash table beyond it; and 14 bytes per slot of the hash table for the ids of large accounts only.
#include <cstdint>
#include <utility>
#include <vector>

#include "session/FixedKeyTable.h"
#include "session/FixedTextHash.h"
#include "store/HugePageAllocator.h"

class PositionIdIndex {
public:
    using Instrument = FixedTextKey<6>;

    PositionIdIndex();

    // The id of the pair, 0 when it has none.
    int32_t Find(int32_t account, const Instrument& instrument) const;
    // The id of the pair, handed out as size() + 1 when it has none; and whether it was.
    std::pair<int32_t, bool> Insert(int32_t account, const Instrument& instrument) {
        // A load's case, at once: a pair new to a part in the window whose ids say they hold none
        // of its instrument.
        const uint32_t at = WindowPlace(account);
        if (at < window_.size()) {
            Part& part = window_[at];
            const uint32_t bit = InstrumentBit(instrument);
            if (part.seen < kSeenUnknown && (part.seen & bit) == 0) {
                if (part.latest == 0) ++parts_;
                const int32_t id = AppendId(part.latest, instrument);
                part.Add(id, bit);
                return {id, true};
            }
        }
        return InsertWalked(account, instrument);
    }
    // The ids of the account part, in the order they were handed out.
    std::vector<int32_t> IdsOf(int32_t account) const;

    std::size_t size() const { return earlier_.size() - 1; }
    bool empty() const { return size() == 0; }
    // Forgets every id; the memory is kept for the ids to come.
    void Clear();

private:
    static constexpr int kRecent = 16;
    static constexpr int64_t kWindowFloor = 1024;  // the smallest window, in account parts

    // An account part in the window: its latest id (0: none), and what its ids are known to hold:
    // how many they are, up to kRecent (the bits from kInstrumentBits up), and for the instrument
    // of each a bit among the kInstrumentBits below, by the instrument's hash. A part whose ids are
    // fewer than kRecent, none with the bit of an instrument, has no id for that instrument.
    static constexpr int kInstrumentBits = 27;
    static constexpr uint32_t kOneId = uint32_t(1) << kInstrumentBits;
    static constexpr uint32_t kSeenUnknown = uint32_t(kRecent) << kInstrumentBits;  // walk its ids
    struct Part {
        int32_t latest = 0;
        uint32_t seen = 0;
        // Makes id, whose instrument has that bit, the part's latest.
        void Add(int32_t id, uint32_t bit) {
            latest = id;
            if (seen < kSeenUnknown) seen += kOneId;
            seen |= bit;
        }
    };
    static uint32_t InstrumentBit(const Instrument& instrument) {
        const uint64_t hash = LoadFixedTextTail(instrument.data(), instrument.size()) * 0x9E3779B97F4A7C15ull;
        return uint32_t(1) << ((hash >> 32) * kInstrumentBits >> 32);
    }

    // The account part's place in the window; at or beyond its size for a part outside it (one
    // below the window wraps around, unsigned).
    uint32_t WindowPlace(int32_t account) const {
        return static_cast<uint32_t>(account) - static_cast<uint32_t>(windowFrom_);
    }
    // Hands out the next id, of the instrument, after `previous` (0: none) of its account part.
    int32_t AppendId(int32_t previous, const Instrument& instrument) {
        const auto id = static_cast<int32_t>(earlier_.size());
        earlier_.push_back(previous);
        instruments_.push_back(instrument);
        return id;
    }
    // Insert, the account's latest ids walked for the pair.
    std::pair<int32_t, bool> InsertWalked(int32_t account, const Instrument& instrument);
    static FixedTextKey<4> AccountKey(int32_t account);
    static FixedTextKey<10> PairKey(int32_t account, const Instrument& instrument);
    // The id of the pair among the account's latest kRecent ids, with the latest id (0: none) and
    // the count of ids walked, and the last one walked.
    struct Walk {
        int32_t Found = 0;
        int32_t Latest = 0;
        int Depth = 0;
        int32_t Deepest = 0;
        bool Ended = true;  // the account has no other id
    };
    Walk Recent(int32_t account, const Instrument& instrument) const;
    // The latest id of the account part, 0 when it has none.
    int32_t Latest(int32_t account) const;
    // Makes id, of the instrument, the latest of the account part; newPart: the part had none.
    void SetLatest(int32_t account, int32_t id, bool newPart, const Instrument& instrument);
    // Whether the window widened to take in the account part (which has no id yet), the latest ids
    // of the hash table's parts that it now covers moved into it.
    bool Widen(int32_t account);

    int32_t windowFrom_ = 0;  // the window's first account part
    // account part - windowFrom_ -> its entry
    std::vector<Part, HugePageAllocator<Part>> window_;
    FixedKeyTable<4> latest_;  // account part outside the window -> its latest id
    std::size_t parts_ = 0;    // the account parts that have an id
    // id -> the id handed out before it for its account (0: none); id -> its group and instrument
    std::vector<int32_t, HugePageAllocator<int32_t>> earlier_;
    std::vector<Instrument, HugePageAllocator<Instrument>> instruments_;
    FixedKeyTable<10> older_;  // (account part, instrument) -> id, beyond the latest kRecent
};
