#pragma once
// Memory for the nodes of one store's map: nodes of one size carved one after another from chunks,
// a freed node reused first. The first chunk is of a megabyte, from the heap; past it (a store of
// more than a megabyte of nodes) chunks of two megabytes are carved from blocks mapped from the
// system on a two-megabyte boundary, which it is asked to back with huge pages, so that a large
// load takes its memory once per chunk rather than once per page, and its nodes' pages miss the
// processor's cache of address translations less (those are the default sizes; a pool may be made
// with others, each chunk large enough for a node). A block is 64 MB of address space, whose memory
// the system gives a chunk at a time as the chunks are faulted in; the chunks handed out are
// counted in huge_pages::MappedBytes(). When the last node is freed (the store emptied, as a reset
// does) the pool starts again at its first chunk, so that the next load fills the same memory in
// order without asking the system for it again; the chunks go back when the pool is destroyed. A
// chunk that cannot be had fails the allocation with std::bad_alloc, and the nodes had before it
// are counted as they were. An allocation of any other size goes to the global heap. As the pool
// starts on its last chunk, when that is a mapped one, the chunk after it is faulted in by a thread
// of its own (where the machine has more than one core), so that the pages of a large load are
// taken before the pool reaches them, off the pool's thread: it has the whole chunk's carving to do
// so (from half a chunk, it often had not, and the pool's thread took the pages itself). The cost
// is one chunk faulted in ahead of a large store; a chunk is never handed back while that thread is
// at work on it. One such thread serves every pool. Under AddressSanitizer the memory of a node not
// in use is poisoned, so that a use after its erasure is still reported.
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

#include "store/HugePageAllocator.h"

class NodePool {
public:
    struct Sizes {
        std::size_t heapBytes = std::size_t(1) << 20;  // each of the first chunks, from the heap
        std::size_t heapChunks = 1;
        std::size_t mappedBytes = huge_pages::kBytes;  // each chunk after them: whole pages, mapped
    };

    NodePool() = default;
    explicit NodePool(const Sizes& sizes) : sizes_(sizes) {}
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    ~NodePool() {
        for (const Chunk& chunk : chunks_) {
            ASAN_UNPOISON_MEMORY_REGION(chunk.bytes, chunk.size);
            Release(chunk);
        }
        if (aheadBytes_ > 0) huge_pages::UnmapAhead(ahead_, aheadBytes_);
    }

    // A node of size bytes aligned to align (a power of two no larger than the heap's).
    void* Allocate(std::size_t size, std::size_t align) {
        if (size_ == 0) {
            size_ = size;
            stride_ = (std::max(size, sizeof(void*)) + align - 1) / align * align;
        }
        if (size != size_) return ::operator new(size);
        void* node = free_;
        if (node) {
            free_ = *static_cast<void**>(node);
        } else {
            if (static_cast<std::size_t>(end_ - next_) < stride_) NextChunk();  // may throw
            node = next_;
            next_ += stride_;
            AskAhead();
        }
        ++live_;  // counted once had, so that a chunk not had leaves the count as it was
        ASAN_UNPOISON_MEMORY_REGION(node, stride_);
        return node;
    }
    void Deallocate(void* node, std::size_t size) {
        if (size != size_) {
            ::operator delete(node);
            return;
        }
        ASAN_POISON_MEMORY_REGION(static_cast<std::byte*>(node) + sizeof(void*), stride_ - sizeof(void*));
        *static_cast<void**>(node) = free_;
        free_ = node;
        if (--live_ == 0) Rewind();
    }

private:
    // The mapped chunks are carved from blocks of this many bytes (or one chunk, when larger), each
    // mapped at once: a map or unmap of the process's memory waits while a chunk is being faulted
    // in ahead, as one is most of the time during a large load.
    static constexpr std::size_t kMappedBlockBytes = std::size_t(64) << 20;

    struct Chunk {
        std::byte* bytes;
        std::size_t size;
        bool mapped;              // from the system, else from the heap
        bool prefaulted = false;  // asked to be faulted in off the pool's thread
    };
    // A new chunk for the index-th place of the pool, and the return of one.
    Chunk NewChunk(std::size_t index);
    static void Release(const Chunk& chunk);

    // Whether chunks are faulted in off the pool's thread; and the asking for one to be.
    static bool Prefaults();
    static void Prefault(const Chunk& chunk);

    void AddChunk() {
        chunks_.reserve(chunks_.size() + 1);  // so that the new chunk, once had, is kept
        chunks_.push_back(NewChunk(chunks_.size()));
        ASAN_POISON_MEMORY_REGION(chunks_.back().bytes, chunks_.back().size);
    }
    // Nodes carved one after another, as a load makes them, are each written once, into memory
    // that has mostly left the cache since it was last used: the memory of the node kAhead places
    // on in the chunk is asked for now, to be written, so that it is at hand when that node is made
    // rather than each node's write waiting for its lines in turn.
    void AskAhead() const {
        constexpr std::size_t kAhead = 8;
        constexpr std::size_t kLine = 64;
        if (static_cast<std::size_t>(end_ - next_) < (kAhead + 1) * stride_) return;
        const std::byte* ahead = next_ + kAhead * stride_;
        for (std::size_t at = 0; at < stride_; at += kLine) __builtin_prefetch(ahead + at, 1);
    }
    // Carving moves on to the next chunk (out of line: Allocate's own work stays small enough to
    // be inlined where nodes are made).
    void NextChunk();
    void Rewind() {
        for (const Chunk& chunk : chunks_) ASAN_POISON_MEMORY_REGION(chunk.bytes, chunk.size);
        free_ = nullptr;
        chunk_ = 0;
        next_ = end_ = nullptr;
    }

    Sizes sizes_;
    std::byte* ahead_ = nullptr;  // the part of the last mapped block not yet a chunk
    std::size_t aheadBytes_ = 0;  // whole chunks
    std::vector<Chunk> chunks_;
    std::size_t chunk_ = 0;  // the chunk after the one being carved
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
    void* free_ = nullptr;
    std::size_t size_ = 0;
    std::size_t stride_ = 0;
    std::size_t live_ = 0;
};
