#pragma once
// The large working memory of the program's long steps (a copy's text, an export's lines, a sort's
// keys and rows), kept when a step is done for the next one: a step repeated over a million rows
// then writes into memory it has used before rather than into fresh pages that the system must
// find, zero and map one fault at a time. What no step has taken back for IdleTime (ten seconds)
// is given back to the system by a thread of its own, which sleeps while nothing is kept.
//
// Two kinds are kept: texts (std::string, kept with their capacity) and blocks (bare memory, for
// std::vector through ReusedAllocator). Only those of kFrom bytes or more are kept, at most
// kKeptTexts texts and kKeptBlocks blocks (the ones kept longest go first); what is smaller goes to
// and comes from the heap as usual. A block is mapped from the system on its own, so that giving
// it back returns its memory; a text goes back to the heap, which returns a large one's at once.
// Under AddressSanitizer a block's bytes are poisoned but for those taken. Any thread may take and
// keep; a lock guards what is kept.
#include <chrono>
#include <cstddef>
#include <string>

class ReusedMemory {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::size_t kFrom = std::size_t(1) << 20;
    static constexpr std::size_t kKeptTexts = 4;
    static constexpr std::size_t kKeptBlocks = 8;

    // An empty text for about `wanted` bytes: the kept one of the least capacity that holds them
    // and is no more than twice as large, else a new one.
    static std::string TakeText(std::size_t wanted);
    // Keeps the text's memory (its contents dropped) for the next TakeText.
    static void KeepText(std::string&& text);

    // A block of at least `bytes` bytes: the kept block of the least size that holds them, else
    // one newly mapped. Throws std::bad_alloc when the system has no memory.
    static void* TakeBlock(std::size_t bytes);
    // Keeps a block that TakeBlock gave, for the next TakeBlock.
    static void KeepBlock(void* block);

    // The bytes kept: the texts' capacities and the blocks' sizes.
    static std::size_t KeptBytes();
    // Gives back to the system what was kept before now - IdleTime(); what the trimming thread does.
    static void TrimIdle(Clock::time_point now);
    // Gives back everything kept.
    static void TrimAll();
    static Clock::duration IdleTime();
    static void SetIdleTime(Clock::duration idle);
};
