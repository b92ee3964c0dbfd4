/*
 * Hands out queued entries one at a time and runs the base loop's output, input and wait steps
 * between batches. Both readers share the cursor nextEntry_: peeking reads at it, taking moves it
 * on, and -1 means that no batch is at hand. Once the loop is stopped, both return null.
 */
#include "net/MEventMediatorLegacy.h"

MEventMediatorLegacy::MEventMediatorLegacy() {
    ownSettings_.MaxEntries = 10000;
    ownSettings_.MaxBytes = 262144;
    ownSettings_.FullAnswer = 0;
    ApplySettings(ownSettings_);
    waiter_ = std::make_unique<MEventSocketSelect>(this, false, 0, 1000);
}

MEventMediatorLegacy::~MEventMediatorLegacy() {
    // The base part outlives waiter_, so its pointer is cleared before the waiter is destroyed.
    SetWaiter(nullptr);
    waiter_.reset();
}

const char* MEventMediatorLegacy::PeekNextMessage(int32_t& length, int32_t& eventId, int32_t& type) const {
    const std::vector<EventEntry>& queue = GetQueue();
    if (nextEntry_ < 0 || IsStopped() || static_cast<std::size_t>(nextEntry_) >= queue.size()) return nullptr;
    const EventEntry& entry = queue[static_cast<std::size_t>(nextEntry_)];
    length = entry.Length;
    eventId = entry.EventId;
    type = entry.Type;
    return entry.Data;
}

const char* MEventMediatorLegacy::GetNextMessage(int32_t& length, int32_t& eventId, int32_t& type) {
    const std::vector<EventEntry>& queue = GetQueue();
    // A new pass sends first what was queued since the last one.
    bool sent = false;
    if (!IsInPass() && !IsStopped()) {
        RunOutputRound();
        sent = true;
    }
    while (!IsStopped()) {
        // The cast turns a cursor of -1 into 4,294,967,295, which fails this test just as a cursor
        // past the last entry does.
        if (static_cast<uint32_t>(nextEntry_) < queue.size()) {
            const EventEntry& entry = queue[static_cast<std::size_t>(nextEntry_)];
            length = entry.Length;
            eventId = entry.EventId;
            type = entry.Type;
            ++nextEntry_;
            return entry.Data;
        }
        // The batch was handled: what its handlers queued goes out before the next read.
        if (!sent) RunOutputRound();
        // The flag spares only the output round already run at the start of this call; the next
        // turn of the loop sends again.
        sent = false;
        const bool more = RunInputRound();
        if (!queue.empty()) nextEntry_ = 0;
        if (!more) {
            WaitForInput();
            nextEntry_ = -1;
        }
    }
    return nullptr;
}
