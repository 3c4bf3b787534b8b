/*
 * Replaces the global operator new and delete so that each request for heap memory through new
 * adds one to a shared counter. The forms of new go through two helpers that count and allocate,
 * and the forms of delete go straight to free.
 */
#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace kelvan::bench {

namespace {

// A local static is ready on first use, even when another file's static initializer allocates
// before main.
std::atomic<std::uint64_t>& Allocations() {
    static std::atomic<std::uint64_t> count{0};
    return count;
}

// Counts the request even if it fails. Zero bytes become one because malloc(0) may return null,
// which new would take for a failure.
void* Allocate(std::size_t size) {
    Allocations().fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

// Rounds up to whole alignments: 20 bytes at 16 become 32, and zero bytes become 16.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    Allocations().fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    return std::aligned_alloc(align, rounded == 0 ? align : rounded);
}

}  // namespace

// The count never goes down on delete, so the cost of a stretch of code is the difference between
// two readings.
std::uint64_t AllocationCounter::Count() {
    return Allocations().load(std::memory_order_relaxed);
}

}  // namespace kelvan::bench

using kelvan::bench::Allocate;
using kelvan::bench::AllocateAligned;

// The throwing forms turn a null result into bad_alloc; the nothrow forms hand it to the caller.
void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}

void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* p = AllocateAligned(size, alignment)) return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return AllocateAligned(size, alignment);
}

// Memory from both malloc and aligned_alloc is released with free, so the deletes can ignore size
// and alignment.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
