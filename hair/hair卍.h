// Grooms and strands: the hair core's working copy of one hair particle system.
//
// A groom (卍头发) ties a hair particle system to its scalp object (with the scalp's topology
// cache), the hair object that receives the generated mesh and carries the settings group
// "pp毛发o", the strands read from the particles (卍毛), the last built hair mesh and the
// changed-flags block (卍状态发). The particle-system side of a groom is 卍发.
//
// Grooms live in the registry of hair/凷.h between exported calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

#include "foundation/STL/Bool卍.h"
#include "foundation/parallel/flat_slices.h"
#include "foundation/数学/KTR_数学_v.h"
#include "foundation/数学/几何/KTR_数学线卍.h"
#include "foundation/算法/KTR算法格.h"
#include "host/blender/BL_DNA.h"
#include "host/mesh/BL_mesh.h"
#include "host/mesh/BL_mesh卍.h"

// The settings group "pp毛发o" of a hair object, looked up now; null without an object (no
// message) or without the group.
IDProperty* 毛发组(Object* hair);

// One changed flag: a bool property of the hair object's settings group "pp毛发o".
//
// The flag is bound once, when its groom is created, and then reads and writes the property's
// current value. It keeps the hair object and the property name, not an address inside the
// property: the property is found again by name at every use, so a settings group that the
// script layer has removed or rebuilt is never read or written through a stale address. An
// unbound flag, and a bound one whose property has gone, reads 0 and ignores writes. A read walks
// the settings group, so a loop over strands should read its flags once before the loop.
class 卍状态引用 {
 public:
  // Current value of the property; 0 when unbound or when the property no longer exists.
  operator int32_t() const;
  // Writes v into the property (only when it differs); nothing when unbound or gone.
  void Set(int32_t v) const;
  // The property was bound (it existed when the groom was created, or is bound unconditionally).
  bool bound() const { return name_ != nullptr; }

  void Bind(Object* hair, const char16_t* name) {
    hair_ = hair;
    name_ = name;
  }
  void Unbind() {
    hair_ = nullptr;
    name_ = nullptr;
  }

 private:
  // The property's value cell as the host holds it now, or null.
  int32_t* Find() const;
  Object* hair_ = nullptr;
  const char16_t* name_ = nullptr;
};

// The changed-flags block of a groom.
class 卍状态发 {
 public:
  bool ready = false;         // bound to the settings (once per groom)
  卍状态引用 bp毛数变了;      // the hair count changed
  卍状态引用 bp面点数变了;    // the face or point layout changed
  卍状态引用 bp毛seg数变了;   // the segment count changed
  卍状态引用 bp毛段小于分段;  // strands are smoothed before sampling
  卍状态引用 bptwisted;       // twist setting changed
  卍状态引用 bp更新权;        // weights must be refreshed
  卍状态引用 bp更新mat;       // material must be refreshed
  卍状态引用 bpUV变了;        // UV setting changed
  卍状态引用 bp换了头皮;      // the scalp object was exchanged
  卍状态引用 bp切换子级;      // the child-strand switch was toggled (bound unconditionally)
  卍状态引用 bp不同激活毛发;  // a different hair system became active
  bool b子 = false;           // the child strands are the active strands

  // Binds every flag whose property the hair object's settings group holds now; once per
  // block. A null hair object (or one without the group) leaves the flags unbound.
  void Init(Object* hair);
  // Back to the unbound state (ready and b子 cleared).
  void Clear();
};

// A run of consecutive indices first, first + 1, …, first + count − 1 (empty when count is 0).
struct 卍序段 {
  int32_t first = 0;
  int32_t count = 0;

  struct iterator {
    using iterator_category = std::forward_iterator_tag;
    using value_type = int32_t;
    using difference_type = std::ptrdiff_t;
    using pointer = const int32_t*;
    using reference = int32_t;
    int32_t i = 0;
    int32_t operator*() const { return i; }
    iterator& operator++() {
      ++i;
      return *this;
    }
    iterator operator++(int) { return {i++}; }
    bool operator==(const iterator&) const = default;
  };
  iterator begin() const { return {first}; }
  iterator end() const { return {first + count}; }
  bool empty() const { return count <= 0; }
  size_t size() const { return count > 0 ? static_cast<size_t>(count) : 0; }
  int32_t operator[](size_t i) const { return first + static_cast<int32_t>(i); }
  int32_t front() const { return first; }
  int32_t back() const { return first + count - 1; }
  void clear() { first = count = 0; }
};

// The inner vertex indices of a strip, per sample: a strip of c columns whose first
// cross-section starts at vertex first has, at sample k, the c − 1 inner vertices
// first + k · (c + 1) + 1 … first + k · (c + 1) + c − 1. Empty for a strand that took no inner
// vertices.
struct 卍中点表 {
  int32_t first = 0;
  int32_t samples = 0;
  int32_t columns = 0;

  bool empty() const { return samples <= 0; }
  size_t size() const { return samples > 0 ? static_cast<size_t>(samples) : 0; }
  卍序段 operator[](size_t k) const {
    return {first + static_cast<int32_t>(k) * (columns + 1) + 1, columns - 1};
  }
  void clear() { first = samples = columns = 0; }
};

// The hair keys of a particle: keys first[0] … first[count − 1] of its HairKey array.
struct 卍键段 {
  HairKey* first = nullptr;
  int32_t count = 0;

  bool empty() const { return count <= 0; }
  size_t size() const { return count > 0 ? static_cast<size_t>(count) : 0; }
  HairKey* operator[](size_t k) const { return first + k; }
};

// One strand: its key positions, and the per-strand working data that the planning and build
// steps fill. The point lists are slices of the arrays of the strand's list (卍毛列), which
// sizes them for all its strands at once.
class 卍毛 {
 public:
  int32_t ii点 = 0;                     // number of key points
  卍键段 keys;                          // the hair keys (parent strands only)
  sl::Slice<卍Vector> points;           // key positions
  卍点在线 smoothed;                    // smoothed copy of points, with its length tables
  卍序段 faceIds;                       // hair-mesh faces built for the strand
  int32_t columns = 0;                  // face columns across the strip, 1-4
  int32_t nearFace = -1;                // nearest scalp face of the second point
  sl::Slice<卍Vector> pointSides;       // side direction at each key point
  sl::Slice<卍Vector> keySides;         // side direction at each sample
  sl::Slice<卍Vector> keyBows;          // bow offset at each sample
  卍中点表 keyCentres;                  // inner vertex indices at each sample
  float length = 0;                     // polyline length
  sl::Slice<卍Vector> rawPoints;        // copy of the measured key positions
  sl::Slice<卍Vector> samples;          // the strip's cross-section points
  float weightSeg = 0;                  // root weight of the "sp权seg" group
  float weightStrip = 0;                // root weight of the "sp权栋" group
  float weightTriangle = 0;             // root weight of the third weight group
  float weightRemove = 0;               // root weight of the "sp权remove" group
  int32_t materialIndex = -1;           // material slot of the strand's faces, -1 none

  // Point i of points; an index outside the strand is reported and yields a shared zero point.
  卍Vector& operator[](int32_t i);
};

// The strands of one list (the parents, or the children) with their point lists: the key
// positions, measured points, point sides, samples, sample sides and bows of all strands lie in
// one array per kind, which the list owns; each strand holds its slice of each. A strand list
// is moved, never copied (a copy's slices would point into the other list's arrays).
class 卍毛列 : public std::vector<卍毛> {
 public:
  using PointList = sl::Slice<卍Vector> 卍毛::*;

  卍毛列() = default;
  卍毛列(卍毛列&&) = default;
  卍毛列& operator=(卍毛列&&) = default;
  卍毛列(const 卍毛列&) = delete;
  卍毛列& operator=(const 卍毛列&) = delete;

  // Sizes the point list M of every strand: sizeOf(i) entries for strand i, as
  // std::vector::resize sizes a list (the first entries kept, new ones zero). Every strand's
  // slice of that kind may move; run it on the calling thread, before the strands are filled.
  template <PointList M, class SizeOf>
  void Resize(SizeOf&& sizeOf) {
    Store<M>().Resize(static_cast<std::vector<卍毛>&>(*this), M, sizeOf);
  }
  // Strand i's point list M becomes a copy of values, the other strands keep theirs (a pass
  // over the whole list: for setting up single strands, not for a loop over all).
  template <PointList M>
  void Assign(size_t i, std::span<const 卍Vector> values) {
    Resize<M>([&](size_t r) { return r == i ? values.size() : ((*this)[r].*M).size(); });
    if (i < size()) std::copy(values.begin(), values.end(), ((*this)[i].*M).begin());
  }
  // No strands, and the point lists freed.
  void clear();

 private:
  template <PointList M>
  sl::FlatSlices<卍Vector>& Store() {
    if constexpr (M == &卍毛::points) return points_;
    else if constexpr (M == &卍毛::rawPoints) return rawPoints_;
    else if constexpr (M == &卍毛::pointSides) return pointSides_;
    else if constexpr (M == &卍毛::samples) return samples_;
    else if constexpr (M == &卍毛::keySides) return keySides_;
    else {
      static_assert(M == &卍毛::keyBows, "a point list of the strands");
      return keyBows_;
    }
  }
  sl::FlatSlices<卍Vector> points_, rawPoints_, pointSides_, samples_, keySides_, keyBows_;
};

// Sum of the distances between consecutive points (0 for fewer than two).
float f折线长(std::span<const 卍Vector> points);

// Which strand list a groom's later steps iterate.
enum class 卍激活毛 : uint8_t { kNone, kParents, kChildren };

// The particle-system side of a groom.
class 卍发 {
 public:
  bool loaded = false;             // the strands have been read
  int32_t particleCount = 0;       // ParticleSystem.totpart at load time
  int32_t maxKeys = 0;             // largest key count of any strand
  ParticleSystem* psys = nullptr;  // the groom's key; null after a reset
  卍Mesh mesh头皮;                 // topology cache of the scalp mesh
  Object* o发 = nullptr;           // the hair object
  bool resampled = false;          // the strands carry smoothed copies
  卍毛列 L卍毛;                    // parent strands, one per particle, in particle order

  // Reads the parent strands of psys and binds the scalp cache (once: a loaded wrapper only
  // says so).
  void 乙(ParticleSystem* ps, Object* scalp, Object* hair);
  // Empties the particle-system side (with its two console lines); o发 is kept.
  void Reset卍发();
};

// What the last planning run of a groom fixed for the whole groom (the per-strand plan is in the
// strands: samples, columns; and in the groom's triangleFlags).
struct 卍计划 {
  bool columnWeighted = false;  // the settings held "sp权栋": strips widen per column
};

// The neighbour search of the last weight transfer over the whole scalp: its inputs, compared
// bit for bit before a later transfer takes its results instead of searching again (the weight
// export and the plan sample the same roots), and for every root j its found scalp points and
// their shares, entries j · k … j · k + count[j] − 1.
struct 卍根邻居 {
  std::vector<卍Vector> scalpPoints, roots;
  std::vector<uint8_t> sampled;
  int32_t k = -1, power = 0;
  float radius = 0;
  std::vector<int32_t> count, nearest;
  std::vector<float> shares;
};

// A groom.
class 卍头发 : public 卍发 {
 public:
  int32_t childCount = 0;                 // totchild when the children were read
  int32_t maxPoints = 0;                  // largest point count after resampling
  卍毛列 L卍毛子;                         // child strands, one per child particle
  卍激活毛 active = 卍激活毛::kNone;      // see activeStrands()
  卍计划 plan;                            // the groom-wide part of the last plan
  卍网列 hairMesh;                        // the last built hair mesh, with corner UVs
  卍Bool deleteMask{"deleteMask"};        // per strand: left out of the hair mesh
  卍Bool triangleFlags{"triangleFlags"};  // per strand: strip closed into a tube
  卍状态发 状态发;                        // the changed flags
  卍根邻居 rootNeighbours;                // the last whole-scalp weight search
  // The spatial index of the last nearest-face pass, with the face centres it was built over: a
  // later pass over the very same centres (bit for bit) searches it instead of building another.
  std::shared_ptr<const 算法::卍点格> faceIndex;

  // The strand list that every later step iterates: L卍毛子 when the child strands are
  // active, L卍毛 otherwise; null after a reset. Selected by 乙父或子, so it follows the groom
  // when the registry moves it.
  卍毛列* activeStrands();
  const 卍毛列* activeStrands() const;

  // Construction: load the strands, then the child strands when children is set.
  void 乙(ParticleSystem* ps, Object* scalp, Object* hair, bool children);
  // Reads the child strands from the child path cache; false when they are already current
  // (and force is not set) or there is no cache.
  bool b凷子(ParticleSystem* ps, bool force);
  // Selects the active strands from b子.
  void 乙父或子();
  // Empties the groom in place (four console lines); o发 is kept, the groom stays registered.
  void Reset();
  // Number of points of strand index: from L卍毛子 when children is set and the particle
  // settings have child particles, otherwise from the active strands; 0 past the list.
  int32_t i毛点数(int32_t index, bool children) const;
};
