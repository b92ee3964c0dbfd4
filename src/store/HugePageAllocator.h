#pragma once
// An allocator for the large arrays of the session's lookup tables and lists, which a load fills
// and reads at random: a block of two megabytes or more is mapped from the system on a two-megabyte
// boundary, its size rounded up to whole huge pages, and the system is asked to back it with huge
// pages. Such a table then takes its memory once per two megabytes rather than once per page, and
// its lookups seldom miss the processor's cache of address translations. Smaller blocks come from
// the heap.
// Stateless: any two compare equal. The bytes mapped (for these blocks and the node pools' chunks)
// are counted in huge_pages::MappedBytes().
#include <cstddef>
#include <new>

namespace huge_pages {

inline constexpr std::size_t kBytes = std::size_t(2) << 20;

// size bytes (whole pages; a multiple of kBytes to be backed by huge pages) mapped on a kBytes
// boundary, huge pages asked for, and counted; throws std::bad_alloc when the system has no room.
// Unmap gives back a block Map made, or a part of one from page to page, and stops counting it.
std::byte* Map(std::size_t size);
void Unmap(std::byte* bytes, std::size_t size) noexcept;
// The same for a block mapped ahead of its use and handed out in parts, as a node pool hands out its
// chunks: mapped uncounted, each part counted as it is handed out (and given back by Unmap), the
// rest given back uncounted.
std::byte* MapAhead(std::size_t size);
void CountHandedOut(std::size_t size) noexcept;
void UnmapAhead(std::byte* bytes, std::size_t size) noexcept;
// The bytes counted and not given back.
std::size_t MappedBytes() noexcept;

}  // namespace huge_pages

template <class T>
class HugePageAllocator {
public:
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    HugePageAllocator() = default;
    template <class U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < huge_pages::kBytes) return static_cast<T*>(::operator new(bytes));
        return reinterpret_cast<T*>(huge_pages::Map(Rounded(bytes)));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < huge_pages::kBytes)
            ::operator delete(block);
        else
            huge_pages::Unmap(reinterpret_cast<std::byte*>(block), Rounded(bytes));
    }
    template <class U>
    bool operator==(const HugePageAllocator<U>&) const noexcept {
        return true;
    }

private:
    static std::size_t Rounded(std::size_t bytes) {
        return (bytes + huge_pages::kBytes - 1) / huge_pages::kBytes * huge_pages::kBytes;
    }
};
