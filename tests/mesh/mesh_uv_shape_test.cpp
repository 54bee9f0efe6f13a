// Shape key lookup and writing texture coordinates into a mesh's UV layer.
#include <gtest/gtest.h>

#include <string>

#include "builders/capture.h"
#include "builders/mesh_builders.h"
#include "host/mesh/BL_mesh_shape卍.h"
#include "host/mesh/BL_mesh_uv.h"

namespace {

// Members are initialised in declaration order, so the arena has to come before the mesh, and the
// mesh before the keys that are attached to it.
struct ShapeKeyed {
  HostArena arena;
  MeshObject m = QuadObject(arena, "Head");
  Key* key = AddShapeKeys(arena, m.ob, m.me, {"Basis", "A", "B"});
};

}  // namespace

TEST(GetKeyBlock, CountsBlocksFromZeroAndMinusTwoIsTheBasis) {
  ShapeKeyed s;
  // The curve shares the mesh's key data, so both object types must return the very same blocks.
  Object* curve = NewCurveObject(s.arena, "Path", s.key);
  // An index past the last block gives null without a message. A negative one other than -2 falls
  // back to block 0 and prints the index it was given.
  struct Case {
    int index;
    int block;  // -1: null
    const char* printed;
  } cases[] = {
      {0, 0, ""},
      {2, 2, ""},
      {3, -1, ""},
      {-1, 0, "★ ξ激活 ＜ 0 :-1\n"},
      {-7, 0, "★ ξ激活 ＜ 0 :-7\n"},
  };
  for (Object* ob : {s.m.ob, curve})
    for (const Case& c : cases) {
      StdoutCapture out;
      KeyBlock* kb = getKeyBlock(ob, c.index);
      EXPECT_EQ(out.Take(), c.printed) << c.index;
      EXPECT_EQ(kb, c.block < 0 ? nullptr : ShapeKeyBlock(s.m.me, c.block)) << c.index;
    }
  // Moving the reference key to block 1 tells the two fallbacks apart: -2 follows the reference
  // pointer, while -1 takes the first block.
  s.key->refkey = ShapeKeyBlock(s.m.me, 1);
  EXPECT_EQ(getKeyBlock(s.m.ob, -2), ShapeKeyBlock(s.m.me, 1));
  EXPECT_EQ(getKeyBlock(curve, -2), ShapeKeyBlock(s.m.me, 1));
}

TEST(GetKeyBlock, ObjectsWithoutKeysGiveNull) {
  HostArena arena;
  MeshObject plain = QuadObject(arena, "Plain");
  Object* arm = NewObject(arena, "Rig", OB_ARMATURE, nullptr);
  Object* curve = NewCurveObject(arena, "Path", nullptr);
  // What is printed depends on the index as well as the object. For -2 an armature is reported by
  // its type number, while a mesh or curve that merely has no keys gives null in silence.
  struct Case {
    Object* ob;
    int index;
    const char* printed;
  } cases[] = {
      {arm, 0, "!!! o 没有key= Rig\n"},        {arm, -2, "error type   25 \n"},
      {plain.ob, 0, "!!! o 没有key= Plain\n"}, {plain.ob, -2, ""},
      {curve, 1, "!!! o 没有key= Path\n"},     {curve, -2, ""},
  };
  for (const Case& c : cases) {
    StdoutCapture out;
    EXPECT_EQ(getKeyBlock(c.ob, c.index), nullptr);
    EXPECT_EQ(out.Take(), c.printed);
  }
}

TEST(GetKeyBlock, NullObjectIsReported) {
  BoxCapture boxes;
  EXPECT_EQ(getKeyBlock(nullptr, 0), nullptr);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.boxes()[0].text,
            "ERROR ★!!!出错:\n  名 : ◆ · 条件 : o 二二 ψ0 \n  在第: 10  行  \n  函数 : getKeyBlock "
            "\n 文件 : BL_mesh属性.cpp");
}

namespace {

// A UV entry in the layer is two floats followed by its flag. The 99 in z has no place there, and
// copying it would overwrite the flag.
卍Vector UV(float u, float v) {
  卍Vector r;
  r.x = u;
  r.y = v;
  r.z = 99;
  return r;
}

// Two quads sharing an edge, with a UV layer whose flags are all 7.
struct TwoQuads {
  HostArena arena;
  MeshObject m = NewMeshObject(arena, "Strip",
                               {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}},
                               {{0, 1, 2, 3}, {1, 4, 5, 2}});
  MLoopUV* layer = AddUVLayer(arena, m.me);
  TwoQuads() {
    for (int l = 0; l < 8; ++l) layer[l].flag = 7;
  }
  // Face i gets u = i, and its corners get v = 0, 0.1, 0.2 and 0.3, so a value found in the layer
  // tells which corner it came from. Loop 5, for example, must hold (1, 0.1).
  LL卍UV Corners() const {
    LL卍UV uvs(2);
    for (int i = 0; i < 2; ++i)
      for (int k = 0; k < 4; ++k) uvs[i].push_back(UV(static_cast<float>(i), 0.1f * k));
    return uvs;
  }
};

}  // namespace

// Loops 0 to 3 belong to the first quad and 4 to 7 to the second, so l / 4 is the face and l % 4
// the corner.
TEST(SetUV, WritesEveryCornerInLoopOrderAndKeepsFlags) {
  TwoQuads q;
  EXPECT_EQ(SetUV(q.Corners(), q.m.me), 2);
  for (int l = 0; l < 8; ++l) {
    EXPECT_FLOAT_EQ(q.layer[l].uv[0], l < 4 ? 0.0f : 1.0f) << l;
    EXPECT_FLOAT_EQ(q.layer[l].uv[1], 0.1f * (l % 4)) << l;
    EXPECT_EQ(q.layer[l].flag, 7);
  }
}

// The return value separates the outcomes: 0 when there is no mesh or no UV layer, 1 when the
// input list is empty, and 2 otherwise, even if the input covers only part of the mesh.
TEST(SetUV, EmptyShortOrMissingInputWritesNothingBeyondIt) {
  TwoQuads q;
  EXPECT_EQ(SetUV({}, q.m.me), 1);
  EXPECT_EQ(q.layer[0].uv[0], 0.0f);

  // One face with three corners is left, so loops 0 to 2 are written. Loop 3 and the whole second
  // quad keep their zeros.
  LL卍UV shortList = q.Corners();
  shortList.resize(1);
  shortList[0].resize(3);
  EXPECT_EQ(SetUV(shortList, q.m.me), 2);
  EXPECT_FLOAT_EQ(q.layer[2].uv[1], 0.2f);
  EXPECT_EQ(q.layer[3].uv[1], 0.0f);
  EXPECT_EQ(q.layer[4].uv[0], 0.0f);

  // The second polygon starts at loop 4, so a count of 9 would end at 13 in an array of 8.
  Polys(q.m.me)[1].totloop = 9;  // a polygon claiming loops past the array
  EXPECT_EQ(SetUV(q.Corners(), q.m.me), 2);

  RemoveArray(q.m.me, MeshArray::kUVs);
  StdoutCapture out;
  EXPECT_EQ(SetUV(q.Corners(), q.m.me), 0);
  EXPECT_EQ(SetUV(q.Corners(), nullptr), 0);
  EXPECT_NE(out.Take().find("mloopuv 二二 ψ0"), std::string::npos);
}
