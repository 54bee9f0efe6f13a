/*
 * Routes the global new and delete through malloc and free, with the scalar forms of new bumping
 * one shared counter that HeapAllocations reads.
 */
#include "allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialised, so allocations from static constructors count too.
std::atomic<uint64_t> allocations{0};
}

uint64_t HeapAllocations() { return allocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like failure, so n = 0 requests 1 byte.
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
// Forwards without counting, so one array request adds 1, not 2.
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
  return ::operator new(n, t);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
