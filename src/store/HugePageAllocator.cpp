#include "store/HugePageAllocator.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>

namespace {

std::atomic<std::size_t> mappedBytes{0};

}  // namespace

namespace huge_pages {

std::byte* Map(std::size_t size) {
    std::byte* bytes = MapAhead(size);
    CountHandedOut(size);
    return bytes;
}

void Unmap(std::byte* bytes, std::size_t size) noexcept {
    UnmapAhead(bytes, size);
    mappedBytes.fetch_sub(size, std::memory_order_relaxed);
}

std::byte* MapAhead(std::size_t size) {
    // A mapping of a huge page more, its ends cut off.
    const std::size_t span = size + kBytes;
    void* mapping = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapping);
    const std::uintptr_t aligned = (start + kBytes - 1) & ~(kBytes - 1);
    if (aligned > start) ::munmap(mapping, aligned - start);
    if (start + span > aligned + size)
        ::munmap(reinterpret_cast<void*>(aligned + size), start + span - aligned - size);
    void* bytes = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    // Advice only: where the system has no huge pages to give, the block is backed as any memory.
    ::madvise(bytes, size, MADV_HUGEPAGE);
#endif
    return static_cast<std::byte*>(bytes);
}

void CountHandedOut(std::size_t size) noexcept {
    mappedBytes.fetch_add(size, std::memory_order_relaxed);
}

void UnmapAhead(std::byte* bytes, std::size_t size) noexcept {
    ::munmap(bytes, size);
}

std::size_t MappedBytes() noexcept {
    return mappedBytes.load(std::memory_order_relaxed);
}

}  // namespace huge_pages
