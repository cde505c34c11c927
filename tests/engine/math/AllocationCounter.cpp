/*
 * Replaces the global allocation operators so that allocations can be counted. The new forms go
 * through one helper that counts and calls malloc, and the delete forms call free. A test reads
 * the total before and after a stretch of code and compares the two.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// Every plain form is replaced together so each allocation is freed by the
// matching routine (the sanitizer build checks that pairing).
namespace {
// Constant-initialised, so it is ready before any static constructor allocates.
std::size_t allocations = 0;

void* Allocate(std::size_t size) noexcept {
    ++allocations;
    // malloc(0) may return null, which the throwing forms would take for a failure, so zero bytes
    // becomes one.
    return std::malloc(size == 0 ? 1 : size);
}
void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
}  // namespace

// A running total that is never reset, so only the difference between two readings is meaningful.
std::size_t wl::test::AllocationCount() { return allocations; }

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
