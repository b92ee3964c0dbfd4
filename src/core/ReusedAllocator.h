#pragma once
// An allocator for the large working arrays of long steps (a sort's keys and rows, a filter's
// rows): an array of ReusedMemory::kFrom bytes or more takes a block that ReusedMemory keeps
// between steps, and goes back to it when freed; a smaller one comes from the heap. Reserve the
// array's size first where it is known, so that it does not grow through blocks of every size.
// Stateless: any two compare equal.
#include <cstddef>
#include <new>

#include "core/ReusedMemory.h"

template <class T>
class ReusedAllocator {
public:
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

    ReusedAllocator() = default;
    template <class U>
    ReusedAllocator(const ReusedAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < ReusedMemory::kFrom) return static_cast<T*>(::operator new(bytes));
        return static_cast<T*>(ReusedMemory::TakeBlock(bytes));
    }
    void deallocate(T* array, std::size_t count) noexcept {
        const std::size_t bytes = count * sizeof(T);
        if (bytes < ReusedMemory::kFrom) {
            ::operator delete(array);
            return;
        }
        ReusedMemory::KeepBlock(array);
    }
    template <class U>
    bool operator==(const ReusedAllocator<U>&) const noexcept {
        return true;
    }
};
