// A scalp, a hair object with its settings group "pp毛发o" and hair particle systems on the
// scalp, for the weight and planning tests. The groom registry is emptied around every test.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builders/mesh_builders.h"
#include "builders/particle_builders.h"
#include "builders/property_builders.h"
#include "exports.h"
#include "foundation/string/KTR_string.h"
#include "hair/hair_fixture.h"
#include "hair/凷.h"
#include "host/属性/BL_属性0.h"

class PlanTest : public HairTest {
 protected:
  void SetUp() override {
    HairTest::SetUp();
    hair = NewObject(arena, "Hair", OB_MESH, NewMesh(arena, "Hair", {}, {}));
    hair->id.us = 1;
  }

  // The settings group of the hair object; flags must be in it before the groom is made.
  PropGroup& Settings() { return props.Group(hair->id, 属性名::pp毛发o); }
  // Current value of an integer setting.
  int32_t IntSetting(const char16_t* name) {
    return Settings().Find(Utf16ToUtf8(name).c_str())->data.val;
  }
  // The scalp mesh object; vertices may stand without polygons.
  void Scalp(const std::vector<Vert3>& verts, const PolyList& polys = {}) {
    MeshObject m = NewMeshObject(arena, "Scalp", verts, polys);
    scalp = m.ob;
    scalpMesh = m.me;
    scalp->id.us = 1;
  }
  // A dome of 6 x 5 quads as the scalp mesh object.
  void DomeScalp() {
    MeshObject m = DomeObject(arena, "Scalp", 6, 5, 1.0f, 1.2f);
    scalp = m.ob;
    scalpMesh = m.me;
    scalp->id.us = 1;
  }
  // A vertex group on the scalp painted with (vertex, weight) pairs.
  void Paint(const char* group, const std::vector<std::pair<int, float>>& weights) {
    const int g = AddVertexGroup(arena, scalp, group);
    if (!weights.empty()) PaintVertexGroup(arena, scalpMesh, g, weights);
  }

  Mesh* scalpMesh = nullptr;
};

// A straight strand along +z from (x, y, 0) with keys at the given heights.
inline StrandKeys Rising(float x, float y, const std::vector<float>& heights) {
  StrandKeys keys;
  for (float z : heights) keys.push_back({x, y, z});
  return keys;
}
