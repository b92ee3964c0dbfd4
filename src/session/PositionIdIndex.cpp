/*
 * Keeps each account part's ids as a chain through earlier_, entered at the latest id, which lies
 * in window_ or, for a part outside it, in latest_. A lookup walks at most kRecent links with
 * Recent and turns to older_ only when the chain goes on. An insertion appends the id first, then
 * makes it the latest, then moves the id pushed out of the recent ones into older_. Id 0 ends
 * every chain and means none.
 */
#include "session/PositionIdIndex.h"

#include <algorithm>
#include <climits>
#include <cstring>

PositionIdIndex::PositionIdIndex() {
    // Puts in the entry for id 0, without which size() would wrap around and the first id would be
    // 0.
    Clear();
}

FixedTextKey<4> PositionIdIndex::AccountKey(int32_t account) {
    FixedTextKey<4> key;
    std::memcpy(key.data(), &account, 4);
    return key;
}

FixedTextKey<10> PositionIdIndex::PairKey(int32_t account, const Instrument& instrument) {
    FixedTextKey<10> key;
    std::memcpy(key.data(), &account, 4);
    std::memcpy(key.data() + 4, instrument.data(), 6);
    return key;
}

int32_t PositionIdIndex::Latest(int32_t account) const {
    const uint32_t at = WindowPlace(account);
    if (at < window_.size()) return window_[at].latest;
    return latest_.empty() ? 0 : latest_.Find(AccountKey(account));
}

void PositionIdIndex::SetLatest(int32_t account, int32_t id, bool newPart, const Instrument& instrument) {
    // Counted before Widen, whose limit of 4 entries per part includes the new one.
    if (newPart) ++parts_;
    uint32_t at = WindowPlace(account);
    // The place is taken again after widening, since windowFrom_ may have moved.
    if (at >= window_.size() && newPart && Widen(account)) at = WindowPlace(account);
    if (at < window_.size()) {
        window_[at].Add(id, InstrumentBit(instrument));
    } else {
        latest_.Set(AccountKey(account), id);
    }
}

bool PositionIdIndex::Widen(int32_t account) {
    const auto size = static_cast<int64_t>(window_.size());
    const int64_t from = window_.empty() ? account : std::min<int64_t>(windowFrom_, account);
    const int64_t to =
        window_.empty() ? int64_t(account) + 1 : std::max<int64_t>(windowFrom_ + size, int64_t(account) + 1);
    // With a window of 1024 from 1,000,000, part 1,001,024 needs 1025 entries but asks for 2048,
    // granted once parts_ is at least 512.
    const int64_t wanted = std::max({to - from, 2 * size, kWindowFloor});
    constexpr int64_t kLowest = INT32_MIN, kEnd = int64_t(INT32_MAX) + 1;
    if (wanted > std::max(kWindowFloor, 4 * static_cast<int64_t>(parts_)) || wanted > kEnd - kLowest)
        return false;
    // Widened on the side of the new part, within the range of the parts.
    int64_t newFrom = account < windowFrom_ && !window_.empty() ? to - wanted : from;
    // Near either end of the int32_t range the window slides inward, so a part above it can also
    // move its start down.
    newFrom = std::clamp(newFrom, kLowest, kEnd - wanted);
    const int64_t shift = window_.empty() ? 0 : windowFrom_ - newFrom;
    window_.resize(static_cast<std::size_t>(wanted));
    if (shift > 0) {
        // Entries move up within the same array, last first, so that none is overwritten before it
        // is copied.
        std::copy_backward(window_.begin(), window_.begin() + size, window_.begin() + shift + size);
        // Clears the old entries left here, which would otherwise give other parts' ids.
        std::fill(window_.begin(), window_.begin() + shift, Part{});
    }
    windowFrom_ = static_cast<int32_t>(newFrom);
    if (!latest_.empty()) {
        std::vector<std::pair<int32_t, int32_t>> outside;
        latest_.ForEach([&](const FixedTextKey<4>& key, int32_t id) {
            int32_t part;
            std::memcpy(&part, key.data(), 4);
            const uint32_t at = WindowPlace(part);
            if (at < window_.size()) {
                window_[at] = Part{id, kSeenUnknown};  // its ids unknown here: walked
            } else {
                // Set aside, as the table is emptied and refilled only after ForEach is done.
                outside.emplace_back(part, id);
            }
        });
        latest_.Clear();
        for (const auto& [part, id] : outside) latest_.Insert(AccountKey(part), id);
    }
    return true;
}

PositionIdIndex::Walk PositionIdIndex::Recent(int32_t account, const Instrument& instrument) const {
    Walk walk;
    walk.Latest = Latest(account);
    // The instruments compared as words, the one looked for read once.
    const uint64_t wanted = LoadFixedTextTail(instrument.data(), instrument.size());
    int32_t id = walk.Latest;
    for (; id != 0 && walk.Depth < kRecent; ++walk.Depth) {
        const Instrument& held = instruments_[static_cast<std::size_t>(id)];
        if (LoadFixedTextTail(held.data(), held.size()) == wanted) {
            walk.Found = id;
            return walk;
        }
        walk.Deepest = id;
        id = earlier_[static_cast<std::size_t>(id)];
    }
    // An account of exactly 16 ids ends here too, so older_ is not searched for it.
    walk.Ended = id == 0;
    return walk;
}

int32_t PositionIdIndex::Find(int32_t account, const Instrument& instrument) const {
    const Walk walk = Recent(account, instrument);
    if (walk.Found != 0 || walk.Ended) return walk.Found;
    return older_.Find(PairKey(account, instrument));
}

std::pair<int32_t, bool> PositionIdIndex::InsertWalked(int32_t account, const Instrument& instrument) {
    const Walk walk = Recent(account, instrument);
    if (walk.Found != 0) return {walk.Found, false};
    if (!walk.Ended) {
        if (const int32_t id = older_.Find(PairKey(account, instrument))) return {id, false};
    }
    const int32_t id = AppendId(walk.Latest, instrument);
    // A part without a latest id is new and may widen the window.
    SetLatest(account, id, walk.Latest == 0, instrument);
    // The deepest id walked is now one beyond the latest kRecent.
    if (walk.Depth == kRecent)
        older_.Insert(PairKey(account, instruments_[static_cast<std::size_t>(walk.Deepest)]), walk.Deepest);
    return {id, true};
}

std::vector<int32_t> PositionIdIndex::IdsOf(int32_t account) const {
    std::vector<int32_t> ids;
    for (int32_t id = Latest(account); id != 0; id = earlier_[static_cast<std::size_t>(id)])
        ids.push_back(id);
    // The chain runs latest first.
    std::reverse(ids.begin(), ids.end());
    return ids;
}

void PositionIdIndex::Clear() {
    window_.clear();
    windowFrom_ = 0;
    parts_ = 0;
    latest_.Clear();
    older_.Clear();
    earlier_.assign(1, 0);
    instruments_.assign(1, Instrument{});
}
