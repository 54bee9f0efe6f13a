// Overlay draw lists: the point, line, bent-line, triangle and quad records that the library
// shares with the script layer, and the library-lifetime lists behind the draw exports.
//
// The records are the contract with the script layer, byte for byte, in both builds: a 16-byte
// header, then lists and colours. A list is three 8-byte pointers (first element, one past the
// last element, one past the end of the storage); a point is a 卍Vector; a polyline is a list of
// points; a colour is four floats (red, green, blue, alpha).
//
// Storage ownership. Every list storage that a record points at belongs to the library, whether
// the record is one of the library's lists or a record that the script layer keeps and hands to a
// get export. The library keeps that storage keyed by the address of the list field it wrote. When
// a field is given new contents, the new storage is built and written into the field first and the
// field's previous storage is released afterwards; so a record's lists stay readable until the next
// get export on the same record, and the library never frees a pointer it did not allocate (a
// field the script layer zeroed or pointed elsewhere is simply overwritten). Everything left is
// released when the library unloads.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "foundation/数学/KTR_数学_v.h"

// A list as the script layer reads it.
template <class T>
struct 卍L画 {
  T* first;
  T* last;
  T* end;

  std::size_t size() const {
    return first && last > first ? static_cast<std::size_t>(last - first) : 0;
  }
  bool empty() const { return size() == 0; }
  T& operator[](std::size_t i) const { return first[i]; }
};

using 卍折线 = 卍L画<卍Vector>;  // a polyline
using 卍L折线 = 卍L画<卍折线>;   // a list of polylines

// Common header of every draw list.
struct 卍画头 {
  void* name;        // always null
  int32_t capacity;  // elements defined by a define export; −1 until defined
  int32_t count;     // elements to draw; −1: nothing to draw
};

struct 卍点画 {
  卍画头 head;
  卍折线 points;
  卍折线 pointValues;  // one per point
  float colour[4];
};

// Lines and bent lines.
struct 卍线画 {
  卍画头 head;
  卍L折线 polylines;
  float colour[4];
};

struct 卍厶画 {
  卍画头 head;
  卍L折线 polylines;  // one per triangle
};

struct 卍囗画 {
  卍画头 head;
  卍L折线 polylines;  // one per quad
};

// Points with their lines: header, points at 16, polylines at 40, 64 bytes in all. This record
// never crosses the boundary (the script layer only reads its count).
struct 卍丷画 {
  卍画头 head;
  卍折线 points;
  卍L折线 polylines;
};

static_assert(sizeof(卍Vector) == 12);
static_assert(sizeof(卍折线) == 24 && sizeof(卍L折线) == 24);
static_assert(sizeof(卍画头) == 16 && offsetof(卍画头, name) == 0 &&
              offsetof(卍画头, capacity) == 8 && offsetof(卍画头, count) == 12);
static_assert(sizeof(卍点画) == 80 && offsetof(卍点画, points) == 16 &&
              offsetof(卍点画, pointValues) == 40 && offsetof(卍点画, colour) == 64);
static_assert(sizeof(卍线画) == 56 && offsetof(卍线画, polylines) == 16 &&
              offsetof(卍线画, colour) == 40);
static_assert(sizeof(卍厶画) == 40 && offsetof(卍厶画, polylines) == 16);
static_assert(sizeof(卍囗画) == 40 && offsetof(卍囗画, polylines) == 16);
static_assert(sizeof(卍丷画) == 64 && offsetof(卍丷画, points) == 16 &&
              offsetof(卍丷画, polylines) == 40);
static_assert(std::is_standard_layout_v<卍点画> && std::is_trivially_copyable_v<卍点画>);
static_assert(std::is_standard_layout_v<卍线画> && std::is_trivially_copyable_v<卍线画>);
static_assert(std::is_standard_layout_v<卍丷画> && std::is_trivially_copyable_v<卍丷画>);

// --- storage ------------------------------------------------------------------------------------

// Gives the list field `dst` a library-owned copy of n points (or of n polylines, deep), then
// releases the storage the field had before. src may be the field's own storage.
void Assign画(卍折线& dst, const 卍Vector* src, std::size_t n);
void Assign画(卍L折线& dst, const 卍折线* src, std::size_t n);
// n polylines of k zero points each.
void AssignZero画(卍L折线& dst, std::size_t n, std::size_t k);
// Releases the field's storage and empties it.
void Release画(void* field);
// Number of list fields that currently hold library storage (for tests: it must not grow when
// the same records are filled again).
std::size_t Stored画();

// --- the library-lifetime lists ------------------------------------------------------------------

// The overlay draw records: the library-lifetime lists and the drawing state beside them, one
// object that lives from load to unload (DrawListsG).
struct 卍画集 {
  卍点画 点画;
  卍线画 线画;
  卍线画 乛画;  // bent lines, four points each
  卍厶画 厶画;
  卍囗画 囗画;
  卍厶画 厸画;
  卍丷画 丷画;

  uint8_t b画3d;      // the 3D-drawing flag
  int32_t iSize线2d;  // the 2D line size

  // The value and list stored by 巜L段序L2一一绑彡画G: a byte copy of the caller's list.
  int32_t i段序;
  卍L画<unsigned char> L段序;
};

卍画集& DrawListsG();

// Returns every list and flag to its state at load, releasing the lists' storage (for tests).
void ResetDrawLists();
