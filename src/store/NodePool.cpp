#include "store/NodePool.h"

#include <sys/mman.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "store/HugePageAllocator.h"

namespace {

// A thread that faults in the chunks asked of it, one after another, in the order asked: the
// system takes their pages (zeroes them, maps them) without their bytes being touched, so that the
// pool's thread may carve them at the same time. Made at the first chunk asked for and never
// ended (nor destroyed), so that a pool destroyed as the process ends still finds it.
class Prefaulter {
public:
    // The prefaulter, or null where chunks cannot be faulted in off the pool's thread: a system
    // without the call, or a single core.
    static Prefaulter* Get() {
#ifdef MADV_POPULATE_WRITE
        static Prefaulter* const prefaulter =
            std::thread::hardware_concurrency() > 1 ? new Prefaulter : nullptr;
        return prefaulter;
#else
        return nullptr;
#endif
    }

    void Ask(std::byte* bytes, std::size_t size) {
        const std::lock_guard lock(mutex_);
        asked_.emplace_back(bytes, size);
        changed_.notify_all();
    }
    // Takes back what was asked for bytes: dropped if still waiting, waited for if at work.
    void Cancel(std::byte* bytes) {
        std::unique_lock lock(mutex_);
        std::erase_if(asked_, [&](const auto& entry) { return entry.first == bytes; });
        changed_.wait(lock, [&] { return working_ != bytes; });
    }

private:
    Prefaulter() {
        std::thread([this] { Run(); }).detach();
    }

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return !asked_.empty(); });
            const auto [bytes, size] = asked_.front();
            asked_.pop_front();
            working_ = bytes;
            lock.unlock();
#ifdef MADV_POPULATE_WRITE
            ::madvise(bytes, size, MADV_POPULATE_WRITE);  // advice: a failure leaves the faults to the pool
#endif
            lock.lock();
            working_ = nullptr;
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<std::byte*, std::size_t>> asked_;
    std::byte* working_ = nullptr;
};

}  // namespace

bool NodePool::Prefaults() {
    return Prefaulter::Get() != nullptr;
}

void NodePool::Prefault(const Chunk& chunk) {
    Prefaulter::Get()->Ask(chunk.bytes, chunk.size);
}

void NodePool::NextChunk() {
    if (chunk_ == chunks_.size()) AddChunk();
    const Chunk& chunk = chunks_[chunk_];
    next_ = chunk.bytes;
    end_ = next_ + chunk.size / stride_ * stride_;
    ++chunk_;
    // Started on the last chunk: the chunk after it is asked for now.
    if (chunk.mapped && chunk_ == chunks_.size() && Prefaults()) {
        AddChunk();
        chunks_.back().prefaulted = true;
        Prefault(chunks_.back());
    }
}

NodePool::Chunk NodePool::NewChunk(std::size_t index) {
    if (index >= sizes_.heapChunks) {
        if (aheadBytes_ == 0) {
            const std::size_t chunks = std::max<std::size_t>(1, kMappedBlockBytes / sizes_.mappedBytes);
            ahead_ = huge_pages::MapAhead(chunks * sizes_.mappedBytes);  // may throw
            aheadBytes_ = chunks * sizes_.mappedBytes;
        }
        const Chunk chunk{ahead_, sizes_.mappedBytes, true};
        ahead_ += sizes_.mappedBytes;
        aheadBytes_ -= sizes_.mappedBytes;
        huge_pages::CountHandedOut(chunk.size);
        return chunk;
    }
    void* bytes = std::malloc(sizes_.heapBytes);
    if (!bytes) throw std::bad_alloc();
    return Chunk{static_cast<std::byte*>(bytes), sizes_.heapBytes, false};
}

void NodePool::Release(const Chunk& chunk) {
    if (!chunk.mapped) {
        std::free(chunk.bytes);
        return;
    }
    if (chunk.prefaulted) Prefaulter::Get()->Cancel(chunk.bytes);
    huge_pages::Unmap(chunk.bytes, chunk.size);
}
