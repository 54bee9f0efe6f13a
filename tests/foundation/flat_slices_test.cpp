#include "foundation/parallel/flat_slices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "builders/threads_env.h"

namespace {

struct Record {
  sl::Slice<int32_t> list;
};

// Sizes every record's list to sizes[r] (−1: keeps its size).
void Size(sl::FlatSlices<int32_t>& flat, std::vector<Record>& records,
          const std::vector<int64_t>& sizes) {
  flat.Resize(records, &Record::list, [&](size_t r) {
    return sizes[r] >= 0 ? static_cast<size_t>(sizes[r]) : records[r].list.size();
  });
}

std::vector<int32_t> Of(const Record& r) { return {r.list.begin(), r.list.end()}; }

// Each list is a std::vector beside it, sized the same way: both must hold the same entries.
TEST(FlatSlices, ResizesLikeAVectorOfListsAndLaysTheListsOutInOrder) {
  for (const char* threads : {"1", "4"}) {
    ThreadsEnv env(threads);
    const size_t n = 5000;  // several chunks of the parallel copy
    sl::FlatSlices<int32_t> flat;
    std::vector<Record> records(n);
    std::vector<std::vector<int32_t>> want(n);
    uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int pass = 0; pass < 6; ++pass) {
      std::vector<int64_t> sizes(n);
      for (size_t r = 0; r < n; ++r) {
        const uint32_t x = next() >> 8;
        sizes[r] = x % 3 == 0 ? -1 : static_cast<int64_t>(x % 9);  // keep, or 0 … 8
        want[r].resize(sizes[r] < 0 ? want[r].size() : static_cast<size_t>(sizes[r]));
      }
      Size(flat, records, sizes);
      size_t at = 0;
      const int32_t* base = nullptr;  // where the array starts
      for (size_t r = 0; r < n; ++r) {
        ASSERT_EQ(Of(records[r]), want[r]) << threads << " pass " << pass << " record " << r;
        // Written after the check: the next pass must carry these values into its lists.
        for (size_t k = 0; k < want[r].size(); ++k)
          records[r].list[k] = want[r][k] = static_cast<int32_t>(next() >> 8);
        if (!records[r].list.empty()) {
          if (!base) base = records[r].list.data() - at;
          EXPECT_EQ(records[r].list.data(), base + at) << r;  // strand after strand
        }
        at += want[r].size();
      }
      EXPECT_EQ(flat.size(), at);
    }
  }
}

TEST(FlatSlices, UnchangedSizesLeaveEveryListInPlace) {
  sl::FlatSlices<int32_t> flat;
  std::vector<Record> records(4);
  Size(flat, records, {2, 0, 3, 1});
  for (Record& r : records)
    for (int32_t& v : r.list) v = 5;
  std::vector<int32_t*> where;
  for (const Record& r : records) where.push_back(r.list.data());
  Size(flat, records, {-1, 0, 3, -1});
  for (size_t r = 0; r < records.size(); ++r) EXPECT_EQ(records[r].list.data(), where[r]) << r;
  // Fewer records (a shorter list of records) keep their places as well.
  records.resize(2);
  Size(flat, records, {2, -1});
  EXPECT_EQ(records[0].list.data(), where[0]);
  EXPECT_EQ(Of(records[0]), (std::vector<int32_t>{5, 5}));
  // A reset record holds an empty list; sizing it again gives zeros.
  records[0] = Record{};
  Size(flat, records, {3, -1});
  EXPECT_EQ(Of(records[0]), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_TRUE((records[0].list == std::vector<int32_t>{0, 0, 0}));
  EXPECT_FALSE((records[0].list == std::vector<int32_t>{0, 0}));
}

}  // namespace
