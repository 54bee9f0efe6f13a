/*
 * Keeps byte flags in one heap buffer that grows but does not shrink until it is freed. The sizing
 * methods go through Reserve, which takes memory from Grow, and they change the counts after it
 * succeeds, so a failed allocation leaves the counts matching the old buffer. isize and size一 move
 * together: an empty array has size一 −1, which makes every index fail the bound check.
 */
#include "foundation/STL/Bool卍.h"

#include <cstdlib>
#include <cstring>

#include "foundation/string/KTR_string.h"

// The constexpr constructor makes this constant-initialised, so other static initialisers can
// already use it.
卍Bool LB面序b忽略G("LB面序b忽略G");

namespace {
BoolReallocFn gRealloc = nullptr;
// Shared by all arrays and threads; a value written here through a bad index means nothing.
uint8_t gScratch = 0;

// A replacement allocator gets a null block for a first allocation, and Release passes its blocks
// to std::free, so it must return memory that std::free accepts.
void* Grow(void* block, int32_t bytes) {
  std::size_t n = static_cast<std::size_t>(bytes);
  if (gRealloc) return gRealloc(block, n);
  return block ? std::realloc(block, n) : std::malloc(n);
}

const char* NameOf(const char* name) { return name ? name : "(null)"; }

int32_t NotNegative(int32_t count) { return count < 0 ? 0 : count; }
}  // namespace

void SetBoolRealloc(BoolReallocFn fn) { gRealloc = fn; }

bool 卍Bool::Reserve(int32_t count, const char* function) {
  // A count of 0 on a fresh array succeeds with ψb still null, which is why callers test the count
  // before memset or memcpy.
  if (count <= capacity) return true;
  void* grown = Grow(ψb, count);
  // The old block stays valid when realloc fails, so ψb is overwritten only after this test.
  if (!grown) {
    ReportAssertion("", "◆", "ψb 二二 nullptr", __LINE__, function, __FILE__, true);
    return false;
  }
  ψb = static_cast<uint8_t*>(grown);
  capacity = count;
  return true;
}

卍Bool::卍Bool(const char* debugName, int32_t count, uint8_t fill) : name(debugName) {
  count = NotNegative(count);
  if (count > 0 && !Reserve(count, "卍Bool::卍Bool")) return;
  isize = count;
  size一 = count - 1;
  if (count > 0) std::memset(ψb, fill, static_cast<std::size_t>(count));
  bInit = 1;
}

卍Bool::卍Bool(const 卍Bool& other) : bInit(other.bInit) {
  if (other.isize <= 0) return;
  if (!Reserve(other.isize, "卍Bool::卍Bool")) return;
  isize = other.isize;
  size一 = other.size一;
  std::memcpy(ψb, other.ψb, static_cast<std::size_t>(isize));
}

卍Bool::卍Bool(卍Bool&& other) noexcept
    : ψb(other.ψb),
      bInit(other.bInit),
      isize(other.isize),
      size一(other.size一),
      capacity(other.capacity),
      name(other.name) {
  // With capacity 0 the source's destructor returns early from Release, so the buffer is freed
  // once.
  other.ψb = nullptr;
  other.bInit = 0;
  other.isize = 0;
  other.size一 = -1;
  other.capacity = 0;
  other.name = nullptr;
}

卍Bool& 卍Bool::operator=(const 卍Bool& other) {
  if (this == &other) return *this;
  if (isize != other.isize) {
    if (!Reserve(other.isize, "卍Bool::operator =")) return *this;
    isize = other.isize;
    size一 = other.size一;
  }
  if (isize > 0) std::memcpy(ψb, other.ψb, static_cast<std::size_t>(isize));
  return *this;
}

卍Bool::~卍Bool() { Release(); }

void 卍Bool::Release() {
  if (capacity <= 0) return;
  std::free(ψb);
  ψb = nullptr;
  bInit = 0;
  isize = 0;
  size一 = -1;
  capacity = 0;
  name = nullptr;
}

void 卍Bool::Init(int32_t count, bool clear) {
  count = NotNegative(count);
  if (count != isize) {
    if (!Reserve(count, "卍Bool::Init")) return;
    isize = count;
    size一 = count - 1;
  }
  if (count > 0) std::memset(ψb, clear ? 0 : 1, static_cast<std::size_t>(count));
  bInit = 1;
}

void 卍Bool::Resize(int32_t count) {
  count = NotNegative(count);
  if (!Reserve(count, "卍Bool::Resize")) return;
  // Shrinking from 5 to 2 and growing back to 5 zeroes bytes 2 to 4, so flags from before the
  // shrink don't reappear.
  if (count > isize) std::memset(ψb + isize, 0, static_cast<std::size_t>(count - isize));
  isize = count;
  size一 = count - 1;
}

void 卍Bool::巜(const std::vector<int32_t>& Lξ) {
  for (std::size_t i = 0; i < Lξ.size(); ++i) {
    int32_t ξ = Lξ[i];
    // With 4 elements, index 4 is reported, −1 is skipped silently and 3 is set.
    if (size一 < ξ) {
      ReportAssertion("", "◆", "size一 ＜ Lξ[i]", __LINE__, "卍Bool::巜", __FILE__, true);
      continue;
    }
    if (ξ < 0) continue;
    ψb[ξ] = 1;
  }
}

void 卍Bool::Clear() {
  for (int32_t i = 0; i < isize; ++i)
    if (ψb[i] == 1) ψb[i] = 0;
}

void 卍Bool::ClearResize(int32_t count) {
  // Clear resets the surviving flags, Resize zeroes the added ones.
  Clear();
  Resize(count);
  bInit = 1;
}

void 卍Bool::Empty() {
  isize = 0;
  size一 = -1;
  bInit = 0;
}

uint8_t& 卍Bool::OutOfBounds(int32_t ξ) const {
  if (ξ < 0)
    print("★★★卍Bool越界:ξ ＜ 0 ,ξ = %d · name=%s\n", ξ, NameOf(name));
  else
    print("★★★卍Bool越界:size一 ＜ ξ,ξ = %d\t ·isize= %d·size一= %d· name=%s\n", ξ, isize, size一,
          NameOf(name));
  // Reset on each bad access, so an earlier stray write isn't read back.
  gScratch = 0;
  return gScratch;
}
