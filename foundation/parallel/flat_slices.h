// Many short lists of one kind kept in one array, as Blender's curves keep the points of all
// their curves: every record of a list of records holds a slice of the array (a pointer and a
// count). Sizing the lists of many thousands of records then takes one allocation instead of one
// per record, and none at all when no size changes, which is the common case of a rebuild.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/parallel/parallel.h"
#include "foundation/parallel/uninitialized.h"

namespace sl {

template <class T>
class FlatSlices;

// A record's slice of a FlatSlices array: a view that only the array sets. It stays valid until
// the array is sized again, which gives every record of its list its new slice; a record that
// is reset (assigned a default record) holds an empty slice. Converts to std::span.
template <class T>
class Slice {
 public:
  Slice() = default;
  T* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](size_t i) const { return data_[i]; }
  T& front() const { return data_[0]; }
  T& back() const { return data_[size_ - 1]; }
  T* begin() const { return data_; }
  T* end() const { return data_ + size_; }
  // The same entries as list, in order.
  friend bool operator==(const Slice& slice, std::span<const T> list) {
    return std::equal(slice.begin(), slice.end(), list.begin(), list.end());
  }

 private:
  friend class FlatSlices<T>;
  Slice(T* data, size_t size) : data_(data), size_(size) {}
  T* data_ = nullptr;
  size_t size_ = 0;
};

template <class T>
class FlatSlices {
 public:
  // Gives record r of records (r = 0 … records.size() − 1) the slice of sizeOf(r) entries, as
  // std::vector::resize sizes a list: its first min(old, new) entries kept, the new ones
  // value-initialised. When no size changes every slice stays where it is (nothing allocated or
  // copied); otherwise the array is made anew, one allocation, and every record's slice moves.
  // Each record's member must be a slice of this array or empty. Run it on the calling thread,
  // outside a parallel loop over the same records.
  template <class Records, class Member, class SizeOf>
  void Resize(Records& records, Member member, SizeOf&& sizeOf) {
    const size_t n = records.size();
    std::vector<size_t> start(n + 1);
    bool unchanged = true;
    size_t at = 0;
    for (size_t r = 0; r < n; ++r) {
      const size_t size = sizeOf(r);
      const Slice<T>& old = records[r].*member;
      if (old.size() != size || (size != 0 && old.data() != data_.data() + at)) unchanged = false;
      start[r] = at;
      at += size;
    }
    start[n] = at;
    if (unchanged) return;
    BulkVector<T> fresh;
    fresh.resize(at);
    T* base = fresh.data();
    constexpr int64_t kGrain = 2048;
    ParallelFor(static_cast<int64_t>(n), kGrain, [&](int64_t begin, int64_t end) {
      for (auto r = static_cast<size_t>(begin); r < static_cast<size_t>(end); ++r) {
        Slice<T>& slice = records[r].*member;
        const size_t size = start[r + 1] - start[r];
        T* to = base + start[r];
        const size_t kept = std::min(size, slice.size());
        std::copy(slice.data(), slice.data() + kept, to);
        std::fill(to + kept, to + size, T{});
        slice = size != 0 ? Slice<T>(to, size) : Slice<T>();
      }
    });
    data_.swap(fresh);
  }

  // Entries of the array (the sum of the slices of the last Resize).
  size_t size() const { return data_.size(); }
  // Frees the array; every record of its list must have been dropped or reset first.
  void Release() { BulkVector<T>().swap(data_); }

 private:
  BulkVector<T> data_;
};

}  // namespace sl
