// Fuzz target: viewport projection, the 2D editors, the draw lists and every bone export, with
// random, singular and non-finite matrices and regions of any size.
//
// World: a default context (file, scene, window, screen with a 3D viewport) whose region, view
// matrices and cursor are random, further 3D viewports, image and node editors, armatures with
// pose channels and Bones, edit bones, and objects with random world matrices. Then a sequence
// of exports; between calls the host moves the cursor, resizes the region and changes matrices
// and bones.
#include <memory>
#include <string>
#include <vector>

#include "builders/armature_builders.h"
#include "builders/context_builders.h"
#include "builders/view_builders.h"
#include "fuzz/fuzz_common.h"

namespace {

// A 3x3 or 4x4 matrix: the identity, zero, collinear rows, a known view's rotation, or random.
void FillMatrix(FuzzInput& in, float* m, int n) {
  // Kinds 4 and 5 both land in the default branch, so fully random floats come up about twice as
  // often as any other kind. Kinds 0 to 2 read no further input, which leaves more bytes for the
  // calls that follow.
  const int kind = in.Byte() % 6;
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      // Elements are stored row after row, so with n = 3 the element at r = 1, c = 2 is m[5].
      float& v = m[r * n + c];
      switch (kind) {
        case 0:
          v = r == c ? 1.0f : 0.0f;
          break;
        case 1:
          v = 0.0f;
          break;
        case 2:
          // Rows 0 to 2 are all (0, 1, 0, ...), and a 4x4 matrix gets (0, 0, 0, 1) as its last
          // row. The result is finite but has determinant zero, so code that inverts it meets a
          // singular matrix without any NaN being involved.
          v = r < 3 ? (c == 1 ? 1.0f : 0.0f) : (c == 3 ? 1.0f : 0.0f);
          break;  // rows alike
        case 3:
          v = in.Coordinate();
          break;
        default:
          v = in.Float();
          break;
      }
    }
}

// A caller's float array of exactly n floats, or null.
float* FloatArray(FuzzInput& in, std::vector<std::unique_ptr<float[]>>& keep, int n) {
  // A null result uses up this one byte and no floats. Callers that touch the array themselves
  // have to test for null first.
  if (in.Byte() % 8 == 0) return nullptr;
  // Each array is its own heap block of exactly n floats, so a memory checker can notice an export
  // that touches element n. The pointer stays valid when keep grows, because only the owning
  // unique_ptrs move. n may be 0, which gives a non-null pointer that must not be read.
  keep.emplace_back(new float[size_t(n)]);
  in.Floats(keep.back().get(), n);
  return keep.back().get();
}
int32_t* IntArray(std::vector<std::unique_ptr<int32_t[]>>& keep, int n) {
  // The trailing parentheses zero the elements. Unlike FloatArray this returns no null, and a size
  // of zero or less is raised to one element.
  keep.emplace_back(new int32_t[size_t(n > 0 ? n : 1)]());
  return keep.back().get();
}

// The vectors are pools that Play draws its arguments from. All but regions and views also hold a
// null entry, so exports are handed null too. Those two must stay free of null, because
// ChangeRegion and ChangeView use their argument without a test.
struct ViewWorld {
  ContextBuilder b;
  // Has to be declared after b, since members are initialised in declaration order and this one
  // refers into b.
  HostArena& arena = b.arena;
  std::vector<bContext*> contexts;
  std::vector<ARegion*> regions;
  std::vector<RegionView3D*> views;
  std::vector<Object*> objects;
  std::vector<Scene*> scenes;
  std::vector<Bone*> bones;
  std::vector<bPoseChannel*> channels;
  std::vector<EditBone*> ebones;

  explicit ViewWorld(FuzzInput& in) {
    contexts = {b.C, nullptr, NewContext(arena)};
    scenes = {b.scene, nullptr};
    regions.push_back(b.region);
    views.push_back(b.rv3d);
    const int areas = in.Pick(5);
    for (int i = 0; i < areas; ++i) {
      // The string holds octal escapes, so the four possible types are 1, 6, 16 and 3.
      const char type = "\1\6\20\3"[in.Pick(4)];
      ScrArea* area = b.AddArea(type, in.Byte() % 4 != 0);
      if (type == SPACE_IMAGE)
        reinterpret_cast<SpaceImage*>(area->spacedata.first)->mode = in.Bool() ? SI_MODE_UV : 0;
      // Only about half of the node editors get a tree here. The tree's own idname and the
      // editor's tree_idname are drawn separately, so they may disagree.
      if (type == SPACE_NODE && in.Bool()) {
        auto* space = reinterpret_cast<SpaceNode*>(area->spacedata.first);
        space->nodetree = arena.New<bNodeTree>();
        SetName(space->nodetree->idname, in.Bool() ? kQorvuNodes : "ShaderNodeTree");
        SetName(space->tree_idname, in.Bool() ? kQorvuNodes : "ShaderNodeTree");
      }
      // regiondata is an untyped pointer. The cast relies on AddArea setting it only for regions
      // whose data really is a RegionView3D.
      if (auto* region = static_cast<ARegion*>(area->regionbase.first)) {
        regions.push_back(region);
        if (region->regiondata) views.push_back(static_cast<RegionView3D*>(region->regiondata));
      }
    }
    if (in.Byte() % 4 == 0) {
      // The boundary tables' view: a perspective camera looking at the origin.
      SetView(b.rv3d, PerspectiveView({0, -10, 0}, {0, 0, 0}, {0, 0, 1}, 0.5, 0.4));
      b.SetMouse(500, 400);
    } else {
      // Views and regions are changed before the context, but the order matters little to the
      // pools: they are already complete, which ChangeContext needs in order to pick a region.
      for (RegionView3D* v : views) ChangeView(in, v);
      for (ARegion* r : regions) ChangeRegion(in, r);
      ChangeContext(in);
    }

    const int armatures = in.Pick(4);
    for (int i = 0; i < armatures; ++i) {
      Object* ob = AddArmature(arena, in.Bool() ? b.layer : nullptr, "Arm", in.Pick(6));
      // An armature that loses its pose here adds no channels and no bones to the pools, but the
      // object itself is still added.
      if (in.Byte() % 8 == 0) ob->pose = nullptr;
      if (ob->pose)
        for (auto* p = static_cast<bPoseChannel*>(ob->pose->chanbase.first); p; p = p->next) {
          channels.push_back(p);
          bones.push_back(p->bone);
          ChangeBone(in, p->bone);
        }
      objects.push_back(ob);
    }
    bPoseChannel* bare = arena.New<bPoseChannel>();  // a channel without its Bone
    channels.push_back(bare);
    channels.push_back(nullptr);
    // Added before the edit bones are built, because they pick from this pool. With no armatures
    // it is the only entry, and without it there would be nothing to pick.
    bones.push_back(nullptr);
    const int edits = in.Pick(6);
    for (int i = 0; i < edits; ++i) {
      EditBone* eb = NewEditBone(arena, "Edit", {in.Coordinate(), in.Coordinate(), in.Coordinate()},
                                 {in.Coordinate(), in.Coordinate(), in.Coordinate()}, in.Float(),
                                 in.Byte() % 4 ? PickFrom(in, bones) : nullptr);
      eb->xwidth = in.Float();
      eb->zwidth = in.Float();
      eb->rad_head = in.Float();
      eb->rad_tail = in.Float();
      eb->dist = in.Float();
      ebones.push_back(eb);
    }
    ebones.push_back(nullptr);
    const int more = in.Pick(3);
    for (int i = 0; i < more; ++i) {
      Object* ob = b.AddObject("Ob", OB_MESH, nullptr, in.Bool());
      // Armature objects keep the world matrix AddArmature gave them; only these mesh objects get
      // a random one.
      FillMatrix(in, &ob->obmat[0][0], 4);
      objects.push_back(ob);
    }
    objects.push_back(nullptr);
  }

  void ChangeView(FuzzInput& in, RegionView3D* v) {
    const int kind = in.Byte() % 5;
    // Kinds 0 and 1 build all matrices from one camera, so they agree with each other. The other
    // three kinds fill each matrix separately, so viewinv need not be the inverse of viewmat, and
    // the perspective flags need not match either.
    if (kind < 2) {
      const D3 eye{in.Coordinate(), in.Coordinate(), in.Coordinate()};
      const D3 at{in.Coordinate(), in.Coordinate(), in.Coordinate()};
      const double sx = in.Coordinate(), sy = in.Coordinate();
      const KnownView view = kind == 0 ? PerspectiveView(eye, at, {0, 0, 1}, sx, sy)
                                       : OrthographicView(eye, at, {0, 0, 1}, sx, sy);
      SetView(v, view, in.Byte() % 4 == 0);
    } else {
      FillMatrix(in, &v->viewmat[0][0], 4);
      FillMatrix(in, &v->viewinv[0][0], 4);
      FillMatrix(in, &v->persmat[0][0], 4);
      FillMatrix(in, &v->persinv[0][0], 4);
      v->is_persp = char(in.Byte() % 3);
      v->persp = char(in.Byte() % 4);
    }
  }

  static void ChangeRegion(FuzzInput& in, ARegion* r) {
    switch (in.Byte() % 4) {
      case 0:
        break;
      case 1:
        // The edges are inclusive, so the width is -1 - 0 + 1 = 0, and the height likewise.
        SetRegionRect(r, {0, -1, 0, -1});
        break;  // zero size
      case 2:
        // The four edges are independent, so a maximum may lie below its minimum. The largest
        // possible width, 16000 + 16000 + 1 = 32001, still fits in a signed 16-bit integer.
        SetRegionRect(r, {in.Range(-16000, 16000), in.Range(-16000, 16000), in.Range(-16000, 16000),
                          in.Range(-16000, 16000)});
        break;
      default:
        SetRegionRect(r,
                      {in.Range(-50, 50), in.Range(0, 2000), in.Range(-50, 50), in.Range(0, 2000)});
    }
  }

  void ChangeContext(FuzzInput& in) {
    // Each bit drops one pointer, and a clear bit puts it back from the builder, so a later call
    // can undo an earlier drop. A value of 5 (1 + 4) drops the window and the area and restores
    // the rest.
    const uint8_t drop = in.Byte();
    b.C->wm.window = drop & 1 ? nullptr : b.window;
    b.window->screen = drop & 2 ? nullptr : b.screen;
    b.C->wm.area = drop & 4 ? nullptr : b.area;
    // Any region of the world may be chosen, including one that belongs to another area than the
    // context's.
    b.C->wm.region = drop & 8 ? nullptr : PickFrom(in, regions);
    b.window->eventstate = drop & 16 ? nullptr : b.event;
    b.C->data.main = drop & 32 ? nullptr : b.main;
    b.C->data.scene = drop & 64 ? nullptr : b.scene;
    // Window coordinates as the host keeps them (screen-sized, far from the int limits).
    const int x = in.Range(-100000, 100000);
    // x was drawn in a statement of its own, so its bytes come before those of y whatever order
    // the compiler evaluates arguments in.
    b.SetEventPosition(x, in.Range(-100000, 100000));
    if (in.Bool()) b.SetMouse(in.Range(-100, 1100), in.Range(-100, 900));
  }

  static void ChangeBone(FuzzInput& in, Bone* bone) {
    // The bone pool contains null, and the host step in Play passes its pick straight on.
    if (!bone) return;
    switch (in.Byte() % 4) {
      case 0:
        break;
      case 1:
        FillMatrix(in, &bone->bone_mat[0][0], 3);
        break;
      case 2:
        FillMatrix(in, &bone->arm_mat[0][0], 4);
        break;
      // Only the end points and the roll change. The bone's matrices stay as they were and may now
      // contradict them.
      default:
        in.Floats(bone->arm_head, 3);
        in.Floats(bone->arm_tail, 3);
        in.Floats(bone->head, 3);
        in.Floats(bone->tail, 3);
        bone->roll = in.Float();
    }
  }
};

const char* Mode(FuzzInput& in) {
  static const char* modes[] = {"X", "Z", "", "x", nullptr};
  return modes[in.Pick(5)];
}

void Play(FuzzInput& in, ViewWorld& w) {
  std::vector<std::unique_ptr<float[]>> floats;
  std::vector<std::unique_ptr<int32_t[]>> ints;
  // One instance of each serves the whole sequence, so its address stays the same and a later call
  // sees whatever an earlier one left in it.
  卍点画 points{};
  卍线画 lines{};
  卍厶画 triangles{};
  卍囗画 quads{};
  // Ends after 96 steps or when the input runs out, whichever comes first.
  for (int step = 0; step < 96 && !in.Done(); ++step) {
    // Frees the arrays of the previous step. An array handed to an export is therefore valid for
    // that step only, and an export that kept its address would later be reading freed memory.
    floats.clear();
    ints.clear();
    // Drawn before the operation is known, even for exports that take no context, so every step
    // starts with the same input layout.
    bContext* C = PickFrom(in, w.contexts);
    // Values 0 to 38 call exports and 39 is the host's turn. As 256 = 6 * 40 + 16, operations 0 to
    // 15 each match seven byte values and the others six.
    const int op = in.Byte() % 40;
    Trace("view", op);
    switch (op) {
      case 0:
      case 1:
      case 2:
        // The operation number doubles as the first argument, which therefore runs from 0 to 2.
        FillContextCache(op, C);
        break;
      case 3:
        b凷rv3d(C, in.Byte());
        break;
      case 4: {
        float* depth = FloatArray(in, floats, 3);
        float* location = FloatArray(in, floats, 3);
        float* up = FloatArray(in, floats, 3);
        int32_t* mouse = in.Bool() ? IntArray(ints, 2) : nullptr;
        region_2d_to_location_3d(C, depth, location, up, mouse);
        break;
      }
      case 5:
        region_2d_to_vector_3d(C, FloatArray(in, floats, 3));
        break;
      case 6: {
        int32_t* mouse = nullptr;
        if (in.Bool()) {
          mouse = IntArray(ints, 2);
          // Takes the full int range, unlike the cursor position in ChangeContext, which is kept
          // within 100000 either way.
          mouse[0] = in.Int();
          mouse[1] = in.Int();
        }
        Δ鼠镜位(C, mouse, FloatArray(in, floats, 3), FloatArray(in, floats, 16), in.Float());
        break;
      }
      case 7:
        o_f16(PickFrom(in, w.objects), FloatArray(in, floats, 16));
        break;
      case 8:
        Δ载入v2dUVLIB(C, in.Byte());
        break;
      case 9:
        凸凷v2d节点LIB(C, in.Byte());
        break;
      case 10:
        巜画点(in.Byte() % 8 ? &points : nullptr);
        break;
      case 11:
        巜画线(in.Byte() % 8 ? &lines : nullptr);
        break;
      case 12:
        巜画厶(in.Byte() % 8 ? &triangles : nullptr);
        break;
      case 13:
        巜画囗(in.Byte() % 8 ? &quads : nullptr);
        break;
      case 14:
        〇画(in.Byte());
        break;
      case 15:
        凸画3d(in.Byte());
        break;
      case 16:
        卩凸画〇(in.Byte(), in.Byte(), in.Byte());
        break;
      case 17:
        py_定义画数2d(in.Int());
        break;
      case 18: {
        // A list of three pointers over the caller's bytes, as the script layer passes one.
        const int n = in.Pick(64);
        auto* bytes = reinterpret_cast<char*>(FloatArray(in, floats, n + 1));
        // The end lies 0 to 4 * n bytes after the start. With n = 10 the block has 44 bytes and
        // the end is at most 40 bytes in, so it stays inside the block; an offset of 0 makes an
        // empty list. If the array is null, all three pointers are null.
        void* list[3] = {bytes, bytes ? bytes + 4 * in.Pick(n + 1) : nullptr, nullptr};
        list[2] = list[1];
        int32_t value = in.Int();
        巜L段序L2一一绑彡画G(in.Bool() ? &value : nullptr, in.Bool() ? list : nullptr);
        break;
      }
      case 19: {
        int32_t a = 0, b = 0, c = 0;
        py_定义弓画数(&a, &b, &c, in.Range(-2, 300), nullptr, nullptr, in.Range(-2, 300));
        break;
      }
      case 20:
        py_定义L弓画数(in.Int(), nullptr, nullptr, nullptr);
        break;
      case 21:
        凸定义画圆数(in.Int());
        break;
      case 22:
        〇画艹dr();
        break;
      case 23:
        〇画dr(in.Byte());
        break;
      case 24: {
        // Sized as a careful script layer does: a first call with no coordinate arrays gives
        // the lists' counts, the second writes the coordinates into arrays of that size.
        const int i = in.Range(-2, 3);
        // The counts are read back at index i, so the arrays need i + 1 elements: i = 3 gives 4. A
        // negative i still gets one element.
        const int slots = i + 1 > 0 ? i + 1 : 1;
        int32_t* lineCounts = IntArray(ints, slots);
        int32_t* bentCounts = IntArray(ints, slots);
        下上画1丅一乛(i, nullptr, nullptr, nullptr, lineCounts, nullptr, nullptr, bentCounts,
                      nullptr, nullptr);
        // A negative i must not be used as an index, so it counts as no lines. This local hides
        // the draw list of the same name declared above the loop.
        const int lines = i >= 0 && lineCounts[i] > 0 ? lineCounts[i] : 0;
        const int bent = i >= 0 && bentCounts[i] > 0 ? bentCounts[i] : 0;
        // Each line takes four floats and each bent line eight, so counts of 3 and 2 need 12 and
        // 16. The sizes hold only while the lists are unchanged since the first call, so nothing
        // that alters them may be put in between.
        下上画1丅一乛(i, IntArray(ints, slots), FloatArray(in, floats, 2),
                      FloatArray(in, floats, 4), in.Bool() ? lineCounts : nullptr,
                      in.Bool() ? FloatArray(in, floats, lines * 4) : nullptr,
                      FloatArray(in, floats, 4), in.Bool() ? bentCounts : nullptr,
                      in.Bool() ? FloatArray(in, floats, bent * 8) : nullptr,
                      FloatArray(in, floats, 4));
        break;
      }
      case 25: {
        int32_t out = -5;
        凸下上丷画(in.Bool() ? &out : nullptr, nullptr);
        break;
      }
      case 26:
        py_定义画数(nullptr, nullptr, nullptr, in.Int());
        下上字画(nullptr, nullptr, nullptr, in.Int());
        下上线画2d(nullptr, nullptr, nullptr);
        // 下上圆画 and 下上弓画 are the shared library's linker aliases of this one function.
        下上画bl(nullptr, nullptr, nullptr, nullptr);
        break;
      case 27:
        凸骨数(PickFrom(in, w.scenes), in.Bool() ? IntArray(ints, 2) : nullptr);
        break;
      case 28: {
        float* m3 = FloatArray(in, floats, 9);
        // The array already holds random floats. Refilling it lets identity, zero and singular
        // matrices turn up as well.
        if (m3) FillMatrix(in, m3, 3);
        float roll = 0;
        if (in.Bool())
          凸m3_axis丶roll(m3, FloatArray(in, floats, 3), in.Bool() ? &roll : nullptr);
        else
          凸m3_Φ_roll(m3, FloatArray(in, floats, 3), in.Bool() ? &roll : nullptr);
        break;
      }
      case 29: {
        float* m3 = FloatArray(in, floats, 9);
        if (m3) FillMatrix(in, m3, 3);
        凸应用pb骨roll(m3, PickFrom(in, w.bones));
        break;
      }
      case 30:
        f凸计算pb骨roll(PickFrom(in, w.channels));
        break;
      case 31:
        凸得pb骨bone_mat(PickFrom(in, w.channels), FloatArray(in, floats, 9));
        break;
      case 32: {
        float* m4 = FloatArray(in, floats, 16);
        if (m4) FillMatrix(in, m4, 4);
        凸矩阵给ed骨(m4, PickFrom(in, w.ebones));
        break;
      }
      case 33:
        凸1pb骨对齐世界(PickFrom(in, w.channels));
        break;
      case 34:
        // The picks are independent, so both arguments may be the same channel, and either may be
        // null or the channel without a Bone.
        凸2pb骨对齐地面(PickFrom(in, w.channels), PickFrom(in, w.channels));
        break;
      case 35:
        凸3pb骨对齐(nullptr, nullptr, PickFrom(in, w.channels), PickFrom(in, w.channels),
                    PickFrom(in, w.channels));
        break;
      case 36:
        凸2eb骨roll(PickFrom(in, w.ebones), PickFrom(in, w.ebones), Mode(in), in.Byte());
        break;
      case 37: {
        EditBone* a = PickFrom(in, w.ebones);
        EditBone* b = PickFrom(in, w.ebones);
        // The export takes the address of a pointer, which gives two separate null cases: no
        // address at all, or the address of a pointer that is null.
        凸2eb骨roll2(in.Byte() % 8 ? &a : nullptr, in.Byte() % 8 ? &b : nullptr,
                     FloatArray(in, floats, 3), FloatArray(in, floats, 3), Mode(in));
        break;
      }
      case 38:
        凸3eb骨对齐roll(PickFrom(in, w.ebones), PickFrom(in, w.ebones), PickFrom(in, w.ebones),
                        Mode(in));
        break;
      // Reached by operation 39 only.
      default:
        // The host between calls: the cursor moves, regions resize, views and bones change.
        switch (in.Byte() % 4) {
          case 0:
            w.ChangeContext(in);
            break;
          case 1:
            ViewWorld::ChangeRegion(in, PickFrom(in, w.regions));
            break;
          case 2:
            w.ChangeView(in, PickFrom(in, w.views));
            break;
          default:
            ViewWorld::ChangeBone(in, PickFrom(in, w.bones));
            break;
        }
        // These two are called with null on every host step, whichever change was made above.
        i凸检测骷属性(nullptr);
        凸逆矩阵(nullptr);
    }
  }
}

}  // namespace

// libFuzzer calls this once for each input. The bytes first shape the ViewWorld and what is left
// drives Play, so changing how much the constructor reads also changes which calls a saved input
// makes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunInput<ViewWorld>(data, size, Play);
}
