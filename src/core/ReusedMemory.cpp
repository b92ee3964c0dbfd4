#include "core/ReusedMemory.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Clock = ReusedMemory::Clock;

constexpr std::size_t kPage = 4096;

struct KeptText {
    std::string text;
    Clock::time_point kept;
};

struct InUse {
    void* block;
    std::size_t size;
};

struct KeptBlock {
    void* block;
    std::size_t size;
    Clock::time_point kept;
};

// What is kept, and the thread that gives it back once idle: made at the first use and never
// destroyed, so that a step that ends as the process ends still finds it.
class Kept {
public:
    static Kept& Get() {
        static Kept* const kept = new Kept;
        return *kept;
    }

    std::string TakeText(std::size_t wanted) {
        const std::lock_guard lock(mutex_);
        auto best = texts_.end();
        for (auto at = texts_.begin(); at != texts_.end(); ++at) {
            const std::size_t capacity = at->text.capacity();
            if (capacity >= wanted && capacity / 2 <= wanted &&
                (best == texts_.end() || capacity < best->text.capacity()))
                best = at;
        }
        if (best == texts_.end()) return {};
        std::string text = std::move(best->text);
        texts_.erase(best);
        return text;
    }

    void KeepText(std::string&& text) {
        text.clear();
        std::string dropped;
        {
            const std::lock_guard lock(mutex_);
            if (texts_.size() == ReusedMemory::kKeptTexts) {
                dropped = std::move(texts_.front().text);
                texts_.erase(texts_.begin());
            }
            texts_.push_back({std::move(text), Clock::now()});
            Started();
        }
    }

    void* TakeBlock(std::size_t bytes) {
        const std::lock_guard lock(mutex_);
        auto best = blocks_.end();
        for (auto at = blocks_.begin(); at != blocks_.end(); ++at) {
            if (at->size >= bytes && (best == blocks_.end() || at->size < best->size)) best = at;
        }
        InUse taken{nullptr, 0};
        if (best != blocks_.end()) {
            taken = {best->block, best->size};
            blocks_.erase(best);
        } else {
            const std::size_t size = (std::max(bytes, ReusedMemory::kFrom) + kPage - 1) / kPage * kPage;
            void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (block == MAP_FAILED) throw std::bad_alloc();
            taken = {block, size};
        }
        try {
            inUse_.push_back(taken);
        } catch (...) {
            ::munmap(taken.block, taken.size);
            throw;
        }
        // Under AddressSanitizer the bytes beyond those asked for stay poisoned, as a kept block is
        // whole: a use past the array's end or after its return is reported.
        ASAN_POISON_MEMORY_REGION(taken.block, taken.size);
        ASAN_UNPOISON_MEMORY_REGION(taken.block, bytes);
        return taken.block;
    }

    void KeepBlock(void* block) {
        KeptBlock dropped{nullptr, 0, {}};
        {
            const std::lock_guard lock(mutex_);
            const auto at = std::find_if(inUse_.begin(), inUse_.end(),
                                         [&](const InUse& entry) { return entry.block == block; });
            const std::size_t size = at->size;
            inUse_.erase(at);
            ASAN_POISON_MEMORY_REGION(block, size);
            if (blocks_.size() == ReusedMemory::kKeptBlocks) {
                dropped = blocks_.front();
                blocks_.erase(blocks_.begin());
            }
            blocks_.push_back({block, size, Clock::now()});
            Started();
        }
        if (dropped.block) Unmap(dropped);
    }

    std::size_t KeptBytes() {
        const std::lock_guard lock(mutex_);
        std::size_t bytes = 0;
        for (const KeptText& text : texts_) bytes += text.text.capacity();
        for (const KeptBlock& block : blocks_) bytes += block.size;
        return bytes;
    }

    // Gives back what was kept before `before` (everything, when before is the time point's end).
    void Trim(Clock::time_point before) {
        std::vector<KeptText> texts;
        std::vector<KeptBlock> blocks;
        {
            const std::lock_guard lock(mutex_);
            const auto old = [&](const auto& entry) { return entry.kept < before; };
            const auto textsKept = std::stable_partition(texts_.begin(), texts_.end(), old);
            std::move(texts_.begin(), textsKept, std::back_inserter(texts));
            texts_.erase(texts_.begin(), textsKept);
            const auto blocksKept = std::stable_partition(blocks_.begin(), blocks_.end(), old);
            blocks.assign(blocks_.begin(), blocksKept);
            blocks_.erase(blocks_.begin(), blocksKept);
        }
        for (const KeptBlock& block : blocks) Unmap(block);
    }

    Clock::duration IdleTime() {
        const std::lock_guard lock(mutex_);
        return idle_;
    }
    void SetIdleTime(Clock::duration idle) {
        const std::lock_guard lock(mutex_);
        idle_ = idle;
        changed_.notify_all();
    }

private:
    static void Unmap(const KeptBlock& block) {
        ASAN_UNPOISON_MEMORY_REGION(block.block, block.size);
        ::munmap(block.block, block.size);
    }

    // Room for all that may be kept, so that keeping never allocates (a vector's memory goes back
    // from its destructor, which must not throw).
    Kept() {
        texts_.reserve(ReusedMemory::kKeptTexts);
        blocks_.reserve(ReusedMemory::kKeptBlocks);
    }

    // Called with the lock held, as something is kept: the trimming thread is made at the first
    // keeping, and woken to reckon its next trim.
    void Started() {
        if (!thread_) {
            try {
                std::thread([this] { Run(); }).detach();
                thread_ = true;
            } catch (const std::system_error&) {
                // No thread to be had now: what is kept waits for the next keeping to try again.
            }
        }
        changed_.notify_all();
    }

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (texts_.empty() && blocks_.empty()) {
                changed_.wait(lock);
                continue;
            }
            Clock::time_point oldest = Clock::time_point::max();
            for (const KeptText& text : texts_) oldest = std::min(oldest, text.kept);
            for (const KeptBlock& block : blocks_) oldest = std::min(oldest, block.kept);
            const Clock::time_point due = oldest + idle_;
            if (Clock::now() < due) {
                changed_.wait_until(lock, due);
                continue;
            }
            const Clock::time_point before = Clock::now() - idle_;
            lock.unlock();
            Trim(before);
            lock.lock();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<KeptText> texts_;  // in the order kept
    std::vector<KeptBlock> blocks_;
    std::vector<InUse> inUse_;  // the blocks taken and not yet kept again
    Clock::duration idle_ = std::chrono::seconds(10);
    bool thread_ = false;
};

}  // namespace

std::string ReusedMemory::TakeText(std::size_t wanted) {
    return Kept::Get().TakeText(wanted);
}

void ReusedMemory::KeepText(std::string&& text) {
    if (text.capacity() < kFrom) {
        std::string().swap(text);
        return;
    }
    Kept::Get().KeepText(std::move(text));
}

void* ReusedMemory::TakeBlock(std::size_t bytes) {
    return Kept::Get().TakeBlock(bytes);
}

void ReusedMemory::KeepBlock(void* block) {
    Kept::Get().KeepBlock(block);
}

std::size_t ReusedMemory::KeptBytes() {
    return Kept::Get().KeptBytes();
}

void ReusedMemory::TrimIdle(Clock::time_point now) {
    Kept& kept = Kept::Get();
    kept.Trim(now - kept.IdleTime());
}

void ReusedMemory::TrimAll() {
    Kept::Get().Trim(Clock::time_point::max());
}

ReusedMemory::Clock::duration ReusedMemory::IdleTime() {
    return Kept::Get().IdleTime();
}

void ReusedMemory::SetIdleTime(Clock::duration idle) {
    Kept::Get().SetIdleTime(idle);
}
