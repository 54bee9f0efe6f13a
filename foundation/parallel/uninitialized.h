// Large arrays whose entries are all written by work spread over threads: an allocator that
// leaves plain records uninitialised when a vector grows without a value, so
// that no single thread clears (and first touches) hundreds of megabytes before the parallel
// writers fill them. Every entry must be written before it is read.
#pragma once
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace sl {

template <class T>
struct UninitializedAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() noexcept = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}

  // A plain record (trivially copyable and destructible: its bytes are all it is) is left as the
  // allocation gives it, even when its members have default values; anything else is
  // default-initialised.
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    if constexpr (!(std::is_trivially_copyable_v<U> && std::is_trivially_destructible_v<U>))
      ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

template <class T>
using BulkVector = std::vector<T, UninitializedAllocator<T>>;

}  // namespace sl
