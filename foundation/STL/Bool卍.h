// 卍Bool: the checked array of byte flags, one yes/no mark per element (done, excluded, ignored,
// selected). Storage comes from the run-time heap and is never handed to the host. Misuse is
// reported through the debug print and the assertion reporter; nothing throws.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct 卍Bool {
  uint8_t* ψb = nullptr;       // one byte per element, 0 or 1; null while nothing is allocated
  uint8_t bInit = 0;           // set by Init, ClearResize and the filling constructor
  int32_t isize = 0;           // elements in use
  int32_t size一 = -1;         // index of the last element, isize − 1
  int32_t capacity = 0;        // bytes held by ψb
  const char* name = nullptr;  // debug name of the bound messages

  constexpr 卍Bool() = default;
  constexpr explicit 卍Bool(const char* debugName) : name(debugName) {}
  // count bytes, every one set to fill; sets bInit.
  卍Bool(const char* debugName, int32_t count, uint8_t fill);
  // Copies the elements and bInit (not the name); the copy holds exactly isize bytes.
  卍Bool(const 卍Bool& other);
  // Takes the buffer and every field, name included; the source is left fresh.
  卍Bool(卍Bool&& other) noexcept;
  // Copies the elements (not bInit, not the name), growing to exactly the source's count.
  卍Bool& operator=(const 卍Bool& other);
  ~卍Bool();

  // count elements, all 0 when clear is true, all 1 when it is false; sets bInit.
  void Init(int32_t count, bool clear);
  // count elements; new ones are 0, surviving ones are kept, the buffer never shrinks.
  void Resize(int32_t count);
  // Sets the element of every index to 1; indices outside 0 … size一 are skipped (those above
  // size一 reported).
  void 巜(const std::vector<int32_t>& Lξ);
  // Every element to 0, the count kept.
  void Clear();
  // Clear, Resize(count), then bInit.
  void ClearResize(int32_t count);
  // No elements; the buffer and capacity are kept.
  void Empty();

  // The element at ξ. Outside 0 … size一 the bound message is printed and a library-owned scratch
  // byte (0 on every such return) stands in, so nothing outside the buffer is touched.
  uint8_t& operator[](int32_t ξ) {
    if (ξ < 0 || ξ > size一) [[unlikely]]
      return OutOfBounds(ξ);
    return ψb[ξ];
  }
  const uint8_t& operator[](int32_t ξ) const {
    if (ξ < 0 || ξ > size一) [[unlikely]]
      return OutOfBounds(ξ);
    return ψb[ξ];
  }

 private:
  uint8_t& OutOfBounds(int32_t ξ) const;
  // Makes the buffer hold at least count bytes (exactly count when it grows); false after a
  // reported allocation failure, with the array unchanged.
  bool Reserve(int32_t count, const char* function);
  void Release();
};

// Faces to ignore, kept by the weight code for the life of the library.
extern 卍Bool LB面序b忽略G;

// Test seam: the allocator behind every buffer (realloc semantics; null means the run-time
// heap). A test sets a failing one to reach the allocation reports.
using BoolReallocFn = void* (*)(void* block, std::size_t bytes);
void SetBoolRealloc(BoolReallocFn fn);
