// Every built export, fed what the script layer or an artist can hand it: null host and output
// pointers, zero and negative counts and indices, and minimal host blocks (a context without a
// window, an object of the wrong type, a particle system without particles, an empty mesh).
//
// One table per family. Each row makes its host data in a fresh world (every block at Blender's
// size, so the sanitizer build catches a read past one), calls the export with console and
// message boxes captured, and compares what came back, or what the outputs hold afterwards, with
// the neutral result the row names. No row may let an exception reach the export's guard.
//
// The diagnostics exports (iΔ打印次数, 丌仌, 卩泄漏) take no host data and have no row.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "boundary/boundary_table.h"
#include "builders/armature_builders.h"
#include "builders/capture.h"
#include "builders/context_builders.h"
#include "builders/mesh_builders.h"
#include "builders/particle_builders.h"
#include "builders/property_builders.h"
#include "exports.h"
#include "foundation/画画/画画.h"
#include "hair/凷.h"
#include "host/global/BL_global.h"
#include "host/mesh/BL_mesh_shape卍.h"
#include "host/mesh/BL_mesh卍.h"
#include "host/mesh/BL_mesh属性.h"
#include "host/view/view3d.h"

namespace {

using namespace boundary;

// The host world of one row: a full default context and room for more blocks.
struct World : ContextWorld {
  // The hair object of the rows' grooms (a groom without a usable hair object is dropped by the
  // next lookup).
  Object* hair = EmptyMeshObject("Hair");

  // A hair system of n particles of two keys each (n may be 0), children per childtype.
  ParticleSystem* System(int n, short childtype = 0) {
    // Strand i stands upright at x = i, from z 0 to z 1, so no two strands coincide. With n 0 the
    // loop adds nothing and the system is built from an empty list.
    std::vector<StrandKeys> strands;
    for (int i = 0; i < n; ++i)
      strands.push_back({{static_cast<float>(i), 0, 0}, {static_cast<float>(i), 0, 1}});
    return NewHairSystem(arena, NewHairSettings(arena, "Hair", childtype), strands);
  }
  // A live mesh object with an empty mesh, listed in the file: once SetMain has cached the file,
  // the hair exports read only the objects it lists.
  Object* EmptyMeshObject(const char* name) {
    // This also runs as the initializer of hair. That works because arena and ctx belong to the
    // base ContextWorld, which is constructed before the members of World. Of the builder's result
    // only the object is kept; its mesh stays reachable through ob->data.
    Object* ob = NewMeshObject(arena, name, {}, {}).ob;
    ob->id.us = 1;
    ListAppend(ctx.main->objects, ob);
    return ob;
  }
  // A bone from (0,0,0) to (0,0,1) and its pose channel.
  bPoseChannel* Channel(Bone* bone) {
    // bone may be null: several armature rows want a channel that has no bone.
    auto* pchan = arena.New<bPoseChannel>();
    pchan->bone = bone;
    return pchan;
  }
  // Each call makes a new bone, so a row that needs the same bone in two channels has to keep the
  // pointer.
  Bone* UpBone() { return NewBone(arena, "Bone", {0, 0, 0}, {0, 0, 1}); }
};

// Which pointer a call gave back.
std::string P(const void* got, const void* given) {
  // Null is tested first, so a null answer reads "null" even when the given pointer is null too.
  // Rows that expect null can therefore pass nullptr as given.
  return got == nullptr ? "null" : got == given ? "given" : "other";
}

// Caller output arrays, filled with a sentinel so that any write shows.
constexpr float kSentinel = 12345.0f;
constexpr int32_t kSentinelInt = 0x5A5A5A5A;
struct Outputs {
  // Every row has room for a 4x4 matrix, and a call gets a different row for each output where it
  // can. The rows lie next to each other, so a write running off the end of one lands in the next
  // and still shows.
  float f[4][16];
  int32_t i[4][16];
  Outputs() {
    for (auto& row : f)
      for (float& x : row) x = kSentinel;
    for (auto& row : i)
      for (int32_t& x : row) x = kSentinelInt;
  }
  // The comparison is exact on purpose: 12345 has an exact float value, so an unwritten element
  // compares equal. A NaN differs from everything and so counts as a write. One changed element
  // anywhere in the eight rows is enough.
  bool Untouched() const {
    for (const auto& row : f)
      for (float x : row)
        if (x != kSentinel) return false;
    for (const auto& row : i)
      for (int32_t x : row)
        if (x != kSentinelInt) return false;
    return true;
  }
  std::string State() const { return Untouched() ? "untouched" : "written"; }
};

// 凸毛点数 into an array of exactly the size i凸多少毛卩 gives, as the script layer sizes it.
std::string Counts(World& w, ParticleSystem* psys, sl_byte children) {
  // The same children flag decides the size that 凸毛点数 then has to respect, because that call is
  // given no length. The text is the size followed by one count per strand: "3: 3 0 0" means three
  // strands, the first with three points. A size of 0 gives just "0:".
  const int32_t n = i凸多少毛卩(psys, children);
  int32_t* counts = w.arena.Array<int32_t>(n);
  凸毛点数(psys, counts);
  std::string text = N(n) + ":";
  for (int32_t i = 0; i < n; ++i) text += " " + N(counts[i]);
  return text;
}

// Whether the context cache is as at load.
std::string Cache() {
  // All seven pointers have to be null. A single one left behind by a refused call turns the
  // answer into "cache filled".
  const bool empty = !ContextCacheG().C && !ContextCacheG().main && !ContextCacheG().scene &&
                     !ContextCacheG().window && !ContextCacheG().viewLayer &&
                     !ContextCacheG().region && !ContextCacheG().view3D;
  return empty ? "cache empty" : "cache filled";
}

using Row = TableRow<World, Outputs>;
// The named parameter type lets each test pass a bare braced list; a template parameter could not
// be deduced from one.
void RunTable(const std::vector<Row>& rows) { RunRows(rows); }

}  // namespace

// ---------------------------------------------------------------------------------------------

TEST(BadInput, CustomProperties) {
  // The codes keep two failures apart: the property checks give -2 for a null context and -1 for a
  // context that lacks the scene or the property. 卩属性 has a single neutral answer, 0, for every
  // row here.
  RunTable({
      {"i属性检测(null)", "-2", [](World&, Outputs&) { return N(i属性检测(nullptr)); }},
      {"i1属性(null)", "-2", [](World&, Outputs&) { return N(i1属性(nullptr)); }},
      {"i〇属性(null)", "-2", [](World&, Outputs&) { return N(i〇属性(nullptr)); }},
      {"i属性检测(context without scene)", "-1",
       [](World& w, Outputs&) {
         w.ctx.C->data.scene = nullptr;
         return N(i属性检测(w.ctx.C));
       }},
      {"i1属性(bare context)", "-1", [](World& w, Outputs&) { return N(i1属性(w.BareContext())); }},
      {"i1属性(scene without the flag)", "-1",
       [](World& w, Outputs&) { return N(i1属性(w.ctx.C)); }},
      {"i1属性(flag retyped as a text): its text stays", "1 untouched",
       [](World& w, Outputs&) {
         // The property has the expected name but holds a string. The snapshot covers its four
         // bytes, "abc" and the terminator, so a flag value written into the text would show.
         IDProperty* p = w.props.Root(w.ctx.scene->id).String("ip属性检测s", "abc");
         Snapshot text(p->data.pointer, 4);
         // The call gets its own statement because the operands of + have no fixed order of
         // evaluation, and the snapshot must be compared after it.
         const int32_t r = i1属性(w.ctx.C);
         return N(r) + " " + text.State();
       }},
      {"卩属性(null, null)", "0", [](World&, Outputs&) { return N(卩属性(nullptr, nullptr)); }},
      {"卩属性(record, null group)", "0",
       [](World&, Outputs&) {
         // A lone name pointer is passed as the record, so there is nothing behind it for the call
         // to read.
         const char* name = "x";
         return N(卩属性(&name, nullptr));
       }},
      {"卩属性(record, holder of null)", "0",
       [](World&, Outputs&) {
         const char* name = "x";
         // The holder itself is valid and only what it points to is null, so a check of the outer
         // pointer alone would not be enough.
         IDProperty* none = nullptr;
         return N(卩属性(&name, &none));
       }},
      {"卩属性(record of a null name, group)", "0",
       [](World& w, Outputs&) {
         const char* name = nullptr;
         // The group is given a real entry so that the lookup has a name to compare with. In an
         // empty group the null name would never be looked at.
         PropGroup& g = w.props.Root(w.ctx.scene->id);
         g.Int("x", 1);
         return N(卩属性(&name, g.Address()));
       }},
      {"卩属性(record, holder that is an int)", "0",
       [](World& w, Outputs&) {
         const char* name = "x";
         // The holder leads to a real property, but an int has no child list to walk, so the type
         // has to be looked at before the data.
         IDProperty* notGroup = w.props.Root(w.ctx.scene->id).Int("n", 3);
         return N(卩属性(&name, &notGroup));
       }},
      {"卩属性(64-byte name, host name without terminator)", "0",
       [](World& w, Outputs&) {
         PropGroup& g = w.props.Root(w.ctx.scene->id);
         IDProperty* p = g.Int("x", 1);
         // The property is added under a short name first and its field is overwritten afterwards,
         // which removes the terminator. The wanted name has the same letters in every byte of the
         // field, yet the row expects no match. A plain strcmp would find no end within the host
         // field and read on into the rest of the block.
         std::memset(p->name, 'a', sizeof p->name);
         const std::string wanted(sizeof p->name, 'a');
         const char* name = wanted.c_str();
         return N(卩属性(&name, g.Address()));
       }},
  });
}

// The null rows also look at the cache, since a refused call must leave it as it was. The other
// rows change one piece of the default context each, to show which pieces a call can do without.
TEST(BadInput, ContextCache) {
  RunTable({
      {"SetMain(null)", "0 cache empty",
       [](World&, Outputs&) { return N(SetMain(nullptr)) + " " + Cache(); }},
      {"iDiffMain(null)", "0 cache empty",
       [](World&, Outputs&) { return N(iDiffMain(nullptr)) + " " + Cache(); }},
      {"iDiffScene(null)", "0 cache empty",
       [](World&, Outputs&) { return N(iDiffScene(nullptr)) + " " + Cache(); }},
      {"b凷rv3d(null, 0)", "0", [](World&, Outputs&) { return N(b凷rv3d(nullptr, 0)); }},
      {"b凷rv3d(null, 1)", "0", [](World&, Outputs&) { return N(b凷rv3d(nullptr, 1)); }},
      {"SetMain(bare context)", "0",
       [](World& w, Outputs&) { return N(SetMain(w.BareContext())); }},
      {"iDiffMain(bare context)", "1",
       [](World& w, Outputs&) { return N(iDiffMain(w.BareContext())); }},
      {"iDiffScene(bare context)", "0",
       [](World& w, Outputs&) { return N(iDiffScene(w.BareContext())); }},
      {"b凷rv3d(bare context, 1)", "0",
       [](World& w, Outputs&) { return N(b凷rv3d(w.BareContext(), 1)); }},
      {"SetMain(context without window)", "1",
       [](World& w, Outputs&) {
         // A missing window does not stop SetMain, which still gives 1, whereas a screen without
         // areas in the next row gives 0.
         w.ctx.C->wm.window = nullptr;
         return N(SetMain(w.ctx.C));
       }},
      {"SetMain(screen without areas)", "0",
       [](World& w, Outputs&) {
         // The replacement screen is empty, so there is no area in which a viewport could be
         // found.
         w.ctx.C->wm.screen = NewScreen(w.arena);
         return N(SetMain(w.ctx.C));
       }},
      {"SetMain(scene without view layers)", "1 no layer",
       [](World& w, Outputs&) {
         // Assigning an empty list takes every layer away. SetMain still succeeds, so code that
         // runs after it has to accept a null viewLayer in the cache.
         w.ctx.scene->view_layers = {};
         const int32_t r = SetMain(w.ctx.C);
         return N(r) + (ContextCacheG().viewLayer ? " layer" : " no layer");
       }},
      {"iDiffScene(window without event state, scene without layers)", "-1",
       [](World& w, Outputs&) {
         // SetMain has not run in this row, so iDiffScene meets the incomplete context with an
         // empty cache. The expected -1 differs from the 0 it gives for a bare context.
         w.ctx.window->eventstate = nullptr;
         w.ctx.scene->view_layers = {};
         return N(iDiffScene(w.ctx.C));
       }},
  });
}

TEST(BadInput, ViewportProjection) {
  // Cached viewport of the default context, then f(w, out).
  auto cached = [](auto f) {
    // f is captured by value because the closure stays in the table after this helper has
    // returned. SetMain runs before f, so whatever f changes in the host blocks happens after
    // caching: those rows test a filled cache whose host data has since gone bad.
    return [f](World& w, Outputs& out) {
      SetMain(w.ctx.C);
      return f(w, out);
    };
  };
  RunTable({
      {"region_2d_to_location_3d before SetMain", "untouched",
       [](World&, Outputs& o) {
         // Every output is a real array here, so "untouched" shows that the missing viewport alone
         // stops the call.
         region_2d_to_location_3d(nullptr, o.f[0], o.f[1], o.f[2], o.i[0]);
         return o.State();
       }},
      {"region_2d_to_vector_3d before SetMain", "untouched",
       [](World& w, Outputs& o) {
         region_2d_to_vector_3d(w.ctx.C, o.f[0]);
         return o.State();
       }},
      {"Δ鼠镜位 before SetMain, mouse given", "untouched",
       [](World&, Outputs& o) {
         // The mouse passed in is itself filled with the int sentinel, 1515870810 per coordinate.
         // Without a cached viewport neither that value nor the null context may lead to a write.
         Δ鼠镜位(nullptr, o.i[0], o.f[0], o.f[1], 1.0f);
         return o.State();
       }},
      {"o_f16(null, m)", "untouched",
       [](World&, Outputs& o) {
         o_f16(nullptr, o.f[0]);
         return o.State();
       }},
      {"o_f16(ob, null)", "done",
       [](World& w, Outputs&) {
         // There is no output left to compare. "done", here and in later rows, means only that the
         // call came back.
         o_f16(w.ctx.AddObject("Ob"), nullptr);
         return std::string("done");
       }},
      {"Δ载入v2dUVLIB(null, 1)", "none kept",
       [](World&, Outputs&) {
         Δ载入v2dUVLIB(nullptr, 1);
         return std::string(ViewCacheG().region2d || ViewCacheG().v2d ? "kept" : "none kept");
       }},
      {"凸凷v2d节点LIB(null, 1)", "none kept",
       [](World&, Outputs&) {
         凸凷v2d节点LIB(nullptr, 1);
         // Besides the two pointers, the list of regions must be empty as well: an entry left
         // there would count as kept.
         return std::string(ViewCacheG().region2d || ViewCacheG().nodeTree2d ||
                                    !ViewCacheG().L区节点.empty()
                                ? "kept"
                                : "none kept");
       }},
      {"Δ载入v2dUVLIB(image editor without regions, UV mode)", "none kept",
       [](World& w, Outputs&) {
         ScrArea* area = AddArea(w.arena, w.ctx.screen, SPACE_IMAGE);
         // spacedata is an untyped list; the cast holds because the area was just made as an image
         // editor. Setting UV mode gets the editor past a test of its mode, so that the missing
         // regions are what the call has to cope with.
         reinterpret_cast<SpaceImage*>(area->spacedata.first)->mode = SI_MODE_UV;
         Δ载入v2dUVLIB(w.ctx.C, 1);
         return std::string(ViewCacheG().region2d || ViewCacheG().v2d ? "kept" : "none kept");
       }},
      {"凸凷v2d节点LIB(node editor naming the tree type, no tree)", "none kept",
       [](World& w, Outputs&) {
         ScrArea* area = AddArea(w.arena, w.ctx.screen, SPACE_NODE);
         // This editor does have a window region, and its tree name is set below, so only the
         // missing node tree remains as the reason to keep nothing.
         AddRegion(w.arena, area, RGN_TYPE_WINDOW);
         auto* space = reinterpret_cast<SpaceNode*>(area->spacedata.first);
         SetName(space->tree_idname, kQorvuNodes);
         凸凷v2d节点LIB(w.ctx.C, 1);
         return std::string(ViewCacheG().region2d || ViewCacheG().nodeTree2d ? "kept"
                                                                             : "none kept");
       }},
      {"region_2d_to_location_3d, null depth", "untouched", cached([](World& w, Outputs& o) {
         // Depth is an input here. All other arguments are good, so the row shows that one missing
         // input leaves all the outputs alone.
         region_2d_to_location_3d(w.ctx.C, nullptr, o.f[1], o.f[2], o.i[0]);
         return o.State();
       })},
      {"region_2d_to_location_3d, every output null", "done", cached([](World& w, Outputs& o) {
         region_2d_to_location_3d(w.ctx.C, o.f[0], nullptr, nullptr, nullptr);
         return std::string("done");
       })},
      {"region_2d_to_location_3d, window without event state", "untouched",
       cached([](World& w, Outputs& o) {
         w.ctx.window->eventstate = nullptr;
         region_2d_to_location_3d(w.ctx.C, o.f[0], o.f[1], o.f[2], o.i[0]);
         return o.State();
       })},
      {"region_2d_to_location_3d, region of zero size", "non-finite",
       cached([](World& w, Outputs& o) {
         w.ctx.region->winx = w.ctx.region->winy = 0;
         // Depth is a real point, not the sentinel, so the odd result can only come from the zero
         // size. The row fixes the present behaviour: the call neither refuses nor clamps, and the
         // caller receives a non-finite coordinate.
         float depth[3] = {0, 0, 0};
         region_2d_to_location_3d(w.ctx.C, depth, o.f[1], nullptr, nullptr);
         return F(o.f[1][0]);
       })},
      {"region_2d_to_location_3d, singular view matrices", "written",
       cached([](World& w, Outputs& o) {
         // A zero matrix has no inverse. The row asks only that the call finishes and writes;
         // "written" says nothing about the values.
         std::memset(w.ctx.rv3d->viewmat, 0, sizeof w.ctx.rv3d->viewmat);
         std::memset(w.ctx.rv3d->persmat, 0, sizeof w.ctx.rv3d->persmat);
         float depth[3] = {0, 0, 0};
         region_2d_to_location_3d(w.ctx.C, depth, o.f[1], o.f[2], o.i[0]);
         return o.State();
       })},
      {"region_2d_to_location_3d, viewport region without view", "untouched",
       [](World& w, Outputs& o) {
         // The view is removed before SetMain, which is why this row does without the cached
         // helper: there the viewport would be cached while it still had its view.
         w.ctx.region->regiondata = nullptr;
         SetMain(w.ctx.C);
         region_2d_to_location_3d(w.ctx.C, o.f[0], o.f[1], o.f[2], o.i[0]);
         return o.State();
       }},
      {"region_2d_to_vector_3d, context without area", "untouched",
       cached([](World& w, Outputs& o) {
         // The viewport is cached and intact, yet nothing may be written: the direction depends on
         // the area and region of the context passed in, as the next two rows show with a header
         // region and with a null context.
         w.ctx.C->wm.area = nullptr;
         region_2d_to_vector_3d(w.ctx.C, o.f[0]);
         return o.State();
       })},
      {"region_2d_to_vector_3d, context region without view", "untouched",
       cached([](World& w, Outputs& o) {
         w.ctx.C->wm.region = w.ctx.header;
         region_2d_to_vector_3d(w.ctx.C, o.f[0]);
         return o.State();
       })},
      {"region_2d_to_vector_3d, null C", "untouched", cached([](World&, Outputs& o) {
         region_2d_to_vector_3d(nullptr, o.f[0]);
         return o.State();
       })},
      {"region_2d_to_vector_3d, null direction", "done", cached([](World& w, Outputs&) {
         region_2d_to_vector_3d(w.ctx.C, nullptr);
         return std::string("done");
       })},
      {"Δ鼠镜位, null origin", "untouched", cached([](World& w, Outputs& o) {
         // The second output is valid and must still stay as it was: a missing origin cancels the
         // whole call, not just its own part.
         Δ鼠镜位(w.ctx.C, nullptr, nullptr, o.f[1], 0.0f);
         return o.State();
       })},
      {"Δ鼠镜位, null C and mouse", "written", cached([](World&, Outputs& o) {
         // With a cached viewport, a null context and a null mouse are no reason to refuse. The
         // one output given is filled and the null one is skipped.
         Δ鼠镜位(nullptr, nullptr, o.f[0], nullptr, 0.0f);
         return o.State();
       })},
  });
}

namespace {
// A cached viewport, and one two-point polyline in the line and bent-line lists, both of them
// counting `count` to draw.
void DrawOneLine(World& w, int32_t count) {
  // The viewport has to be cached before the draw lists are used, because the rows hand the result
  // to a call that projects points to the screen.
  SetMain(w.ctx.C);
  卍Vector line[2] = {{0, 0, 0}, {1, 0, 0}};
  // The first two pointers are the start and the end of the points, so the size is their
  // difference, two points.
  const 卍折线 one{line, line + 2, line + 2};
  Assign画(DrawListsG().线画.polylines, &one, 1);
  Assign画(DrawListsG().乛画.polylines, &one, 1);
  // The count is stored apart from the lists, so it can disagree with them: count 3 beside a
  // single polyline is what one row below needs.
  DrawListsG().线画.head.count = DrawListsG().乛画.head.count = count;
}
}  // namespace

TEST(BadInput, DrawLists) {
  RunTable({
      {"巜画点(null)", "null", [](World&, Outputs&) { return P(巜画点(nullptr), nullptr); }},
      {"巜画线(null)", "null", [](World&, Outputs&) { return P(巜画线(nullptr), nullptr); }},
      {"巜画厶(null)", "null", [](World&, Outputs&) { return P(巜画厶(nullptr), nullptr); }},
      {"巜画囗(null)", "null", [](World&, Outputs&) { return P(巜画囗(nullptr), nullptr); }},
      {"巜画点(zero record), nothing defined", "given -1 empty",
       [](World&, Outputs&) {
         // The count starts at 0 and is expected to read -1 afterwards, which proves that the
         // record was filled in, and that "nothing defined" is told apart from a count of zero.
         卍点画 r{};
         const std::string got = P(巜画点(&r), &r);
         return got + " " + N(r.head.count) + (r.points.empty() ? " empty" : " filled");
       }},
      {"巜L段序L2一一绑彡画G(null, null)", "empty",
       [](World&, Outputs&) {
         // The stored list must exist even when nothing was passed. A null return would read as
         // "filled" here and fail the row.
         auto* stored = static_cast<卍L画<unsigned char>*>(巜L段序L2一一绑彡画G(nullptr, nullptr));
         return std::string(stored && stored->empty() ? "empty" : "filled");
       }},
      {"巜L段序L2一一绑彡画G(value, list ending before its start)", "empty",
       [](World&, Outputs&) {
         unsigned char bytes[4] = {1, 2, 3, 4};
         // The end lies three bytes before the start. Taken as a signed difference the length is
         // -3, and as an unsigned size it is enormous, so the order of the pointers has to be
         // checked before any copy.
         卍L画<unsigned char> list{bytes + 3, bytes, bytes + 4};
         int32_t value = 7;
         auto* stored = static_cast<卍L画<unsigned char>*>(巜L段序L2一一绑彡画G(&value, &list));
         return std::string(stored && stored->empty() ? "empty" : "filled");
       }},
      {"py_定义弓画数(null arrays, n -5, m -3)", "no points",
       [](World&, Outputs&) {
         // The null arrays and the negative counts come together: a count turned into an unsigned
         // size would start a huge read from address zero. Both the points and the polylines must
         // end up empty.
         py_定义弓画数(nullptr, nullptr, nullptr, -5, nullptr, nullptr, -3);
         return std::string(DrawListsG().点画.points.empty() && DrawListsG().厸画.polylines.empty()
                                ? "no points"
                                : "points");
       }},
      {"py_定义画数2d(-1), 凸定义画圆数(-1), py_定义L弓画数(-1)", "-1",
       [](World&, Outputs&) {
         // Only the third call returns something to compare; the first two just have to come back.
         py_定义画数2d(-1);
         凸定义画圆数(-1);
         return N(py_定义L弓画数(-1, nullptr, nullptr, nullptr));
       }},
      {"卩凸画〇(0, 0, 0)", "0", [](World&, Outputs&) { return N(卩凸画〇(0, 0, 0)); }},
      {"下上画1丅一乛(-1, lists to draw)", "untouched",
       [](World& w, Outputs& o) {
         // One line is ready to draw, so an untouched result comes from the index -1 and not from
         // empty lists. Two float rows are passed twice, as Outputs has only four; with no write
         // expected that does not matter.
         DrawOneLine(w, 1);
         下上画1丅一乛(-1, o.i[0], o.f[0], o.f[1], o.i[1], o.f[2], o.f[3], o.i[2], o.f[2], o.f[3]);
         return o.State();
       }},
      {"下上画1丅一乛(0, every pointer null, lists to draw)", "done",
       [](World& w, Outputs&) {
         DrawOneLine(w, 1);
         // The same lines under a valid index: now the call has results to give, and each of its
         // nine null outputs has to be skipped.
         下上画1丅一乛(0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                       nullptr);
         return std::string("done");
       }},
      {"下上画1丅一乛: count past the polylines, exact-size coordinates", "3 written",
       [](World& w, Outputs&) {
         DrawOneLine(w, 3);
         // Two points of two floats each make four floats. The row expects the count 3 to be
         // reported as it was set, but a loop over three polylines of this size would also write
         // floats 4 to 11, past the end. coords[2] is the first float of the second point and
         // shows that the real polyline was written.
         float* coords = w.arena.Array<float>(4);  // one polyline of two points
         int32_t count = 0;
         下上画1丅一乛(0, nullptr, nullptr, nullptr, &count, coords, nullptr, nullptr, nullptr,
                       nullptr);
         return N(count) + (coords[2] != 0.0f ? " written" : " zero");
       }},
      {"凸下上丷画(null, null)", "null",
       [](World&, Outputs&) { return P(凸下上丷画(nullptr, nullptr), nullptr); }},
      {"凸画毛(null, null)", "0", [](World&, Outputs&) { return N(凸画毛(nullptr, nullptr)); }},
      {"凸画毛(system without particles, null scalp)", "0",
       [](World& w, Outputs&) { return N(凸画毛(w.System(0), nullptr)); }},
      {"凸画毛(system of 2, armature as scalp)", "2",
       [](World& w, Outputs&) {
         // The armature is no mesh and gives no surface, but the strands come from the particle
         // system, so both are still counted.
         return N(凸画毛(w.System(2), AddArmature(w.arena, nullptr, "Rig", 1)));
       }},
  });
}

namespace {
// A groom of two strands on a quad scalp, both objects listed in the file that SetMain caches.
struct ListedGroom {
  ParticleSystem* psys;
  MeshObject scalp;
};
ListedGroom GroomInFile(World& w) {
  // The order matters: the scalp is put in the file's list before SetMain caches the file, and the
  // groom is loaded last, when both its objects can be found there. The last argument 0 loads the
  // parents; 1 asks for children.
  ListedGroom g{w.System(2), QuadObject(w.arena)};
  ListAppend(w.ctx.main->objects, g.scalp.ob);
  SetMain(w.ctx.C);
  凸凷L发0(g.psys, g.scalp.ob, w.hair, 0);
  return g;
}
// The host deletes ob: it leaves the file's object list and its block is freed.
void DeleteObject(World& w, Object* ob) {
  // The list is rebuilt without ob. next is read before ListAppend, which may relink id, and the
  // block is freed only after the walk, since the walk still reads its next pointer. The object's
  // mesh is left alone; a row that wants it gone frees it itself.
  ListBase kept{};
  for (auto* id = static_cast<ID*>(w.ctx.main->objects.first); id;) {
    auto* next = static_cast<ID*>(id->next);
    if (id != &ob->id) ListAppend(kept, id);
    id = next;
  }
  w.ctx.main->objects = kept;
  w.arena.Free(ob);
}
}  // namespace

TEST(BadInput, GroomsAndStrands) {
  RunTable({
      {"凸凷L发0(null, null, null, 1)", "0 grooms",
       [](World&, Outputs&) {
         凸凷L发0(nullptr, nullptr, nullptr, 1);
         return N(static_cast<long long>(L卍头发G.size())) + " grooms";
       }},
      {"b凸空头发G(null), no groom", "1", [](World&, Outputs&) { return N(b凸空头发G(nullptr)); }},
      {"b凸空头发G(null), a groom", "2",
       [](World& w, Outputs&) {
         凸凷L发0(w.System(1), nullptr, w.hair, 0);
         return N(b凸空头发G(nullptr));
       }},
      {"凸〇G(null), a groom kept", "1 grooms",
       [](World& w, Outputs&) {
         // A null argument must not be taken to mean every groom: the one loaded here has to
         // survive.
         凸凷L发0(w.System(1), nullptr, w.hair, 0);
         凸〇G(nullptr);
         return N(static_cast<long long>(L卍头发G.size())) + " grooms";
       }},
      {"凸毛点数(null, counts)", "untouched",
       [](World&, Outputs& o) {
         凸毛点数(nullptr, o.i[0]);
         return o.State();
       }},
      {"凸毛点数(system without groom, counts)", "untouched",
       [](World& w, Outputs& o) {
         // A groom exists, but for another system. A lookup that fell back on the first or only
         // groom would write counts here.
         凸凷L发0(w.System(1), nullptr, w.hair, 0);
         凸毛点数(w.System(3), o.i[0]);
         return o.State();
       }},
      {"凸毛点数(groomed system, null)", "done",
       [](World& w, Outputs&) {
         ParticleSystem* psys = w.System(2);
         凸凷L发0(psys, nullptr, w.hair, 0);
         凸毛点数(psys, nullptr);
         return std::string("done");
       }},
      {"i凸多少毛卩(null, 1)", "0", [](World&, Outputs&) { return N(i凸多少毛卩(nullptr, 1)); }},
      {"system without particles: count, then counts", "0 untouched",
       [](World& w, Outputs& o) {
         // The groom is valid but has no strands, so the script layer would size its array at 0.
         // Even one count written would be too many.
         ParticleSystem* psys = w.System(0);
         凸凷L发0(psys, w.EmptyMeshObject("Scalp"), w.hair, 0);
         const int32_t n = i凸多少毛卩(psys, 0);
         凸毛点数(psys, o.i[0]);
         return N(n) + " " + o.State();
       }},
      {"totpart 3 without a particle array: count", "0",
       [](World& w, Outputs&) {
         ParticleSystem* psys = w.System(0);
         // The number claims three particles while the array is missing, so the count has to
         // depend on the array as well as on totpart.
         psys->totpart = 3;
         凸凷L发0(psys, nullptr, w.hair, 0);
         return N(i凸多少毛卩(psys, 0));
       }},
      {"negative totpart and totchild: counts", "0 0",
       [](World& w, Outputs&) {
         ParticleSystem* psys = w.System(0, 1);
         // Both negative numbers must come back as 0, because the script layer uses the answer as
         // the size of an array.
         psys->totpart = -4;
         psys->totchild = -2;
         凸凷L发0(psys, nullptr, w.hair, 1);
         return N(i凸多少毛卩(psys, 0)) + " " + N(i凸多少毛卩(psys, 1));
       }},
      {"particles without hair keys: one box for the load", "2 strands, 1 box",
       [](World& w, Outputs&) {
         SetMain(w.ctx.C);
         ParticleSystem* psys = w.System(2);
         // A default particle has no hair keys. Both particles lose theirs, yet one box is
         // expected: the complaint is made once per load, not once per particle, and the strands
         // are still counted.
         for (int i = 0; i < 2; ++i) psys->particles[i] = ParticleData{};
         // The capture starts just before the load, so boxes raised while the world was built are
         // not counted.
         BoxCapture boxes;
         凸凷L发0(psys, nullptr, w.hair, 0);
         return N(i凸多少毛卩(psys, 0)) + " strands, " + N(boxes.Count("pd.hair")) + " box";
       }},
      {"child cache of 1 path, totchild 3: exact-size counts", "3: 3 0 0",
       [](World& w, Outputs&) {
         SetMain(w.ctx.C);
         ParticleSystem* psys = w.System(1, 1);
         // totchild promises three children but only one path of three points is cached. The
         // expected "3: 3 0 0" keeps the promised size and gives the two children without a path
         // zero points.
         SetChildCache(w.arena, psys, {{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}}, 3);
         凸凷L发0(psys, nullptr, w.hair, 1);
         return Counts(w, psys, 1);
       }},
      {"child cache with a missing path and a negative segment count", "2: 0 0",
       [](World& w, Outputs&) {
         SetMain(w.ctx.C);
         ParticleSystem* psys = w.System(1, 1);
         SetChildCache(w.arena, psys, {{{0, 0, 0}}, {{0, 0, 0}}}, 2);
         // One path is null and the other claims -3 segments. Both must count as 0 points: a
         // negative number passed on would spoil any total the caller makes from the counts.
         psys->childcache[0] = nullptr;
         psys->childcache[1]->segments = -3;
         凸凷L发0(psys, nullptr, w.hair, 1);
         return Counts(w, psys, 1);
       }},
      {"children asked, settings missing: parents active", "2",
       [](World& w, Outputs&) {
         SetMain(w.ctx.C);
         ParticleSystem* psys = w.System(2, 1);
         // Without settings there is nothing to say how children are made. The load falls back on
         // the parents, so even a question about children is answered with the two parent strands.
         psys->part = nullptr;
         凸凷L发0(psys, nullptr, w.hair, 1);
         return N(i凸多少毛卩(psys, 1));
       }},
      {"totpart shrinks after the load: exact-size counts", "1: 2",
       [](World& w, Outputs&) {
         SetMain(w.ctx.C);
         ParticleSystem* psys = w.System(3);
         凸凷L发0(psys, nullptr, w.hair, 0);
         // The groom was loaded with three strands, and the host now has one. Size and counts must
         // both follow the smaller number: "1: 2" is one strand of two keys, whereas three counts
         // would run two past the array.
         psys->totpart = 1;
         return Counts(w, psys, 0);
       }},
      {"scalp of the wrong type, mesh object without data, empty mesh", "1 1 1",
       [](World& w, Outputs&) {
         SetMain(w.ctx.C);
         ParticleSystem* a = w.System(1);
         ParticleSystem* b = w.System(1);
         ParticleSystem* c = w.System(1);
         Object* noData = w.EmptyMeshObject("NoData");
         // The object is still a mesh object by type; only its data is gone, so checking the type
         // alone is not enough. All three systems keep their single strand, since the scalp plays
         // no part in counting.
         noData->data = nullptr;
         凸凷L发0(a, AddArmature(w.arena, nullptr, "Rig", 1), w.hair, 0);
         凸凷L发0(b, noData, w.hair, 0);
         凸凷L发0(c, w.EmptyMeshObject("Empty"), w.hair, 0);
         return N(i凸多少毛卩(a, 0)) + " " + N(i凸多少毛卩(b, 0)) + " " + N(i凸多少毛卩(c, 0));
       }},
      {"hair object whose settings are an int: flags unbound", "1",
       [](World& w, Outputs&) {
         SetMain(w.ctx.C);
         Object* hair = w.EmptyMeshObject("Hair");
         // Where the hair object's settings should be a group there is an int, which has no
         // members to bind the flags to. The load goes on without them.
         w.props.Root(hair->id).Int("pp毛发o", 5);
         ParticleSystem* psys = w.System(1);
         凸凷L发0(psys, nullptr, hair, 0);
         return N(i凸多少毛卩(psys, 0));
       }},
      {"scalp object deleted: the next step on the groom reads nothing", "-1 0",
       [](World& w, Outputs&) {
         ListedGroom g = GroomInFile(w);
         // The groom was loaded from blocks that no longer exist. The next call has to search the
         // file's list for the scalp's address before following it; it then gives -1, drops the
         // groom and prints the console line named by the row.
         DeleteObject(w, g.scalp.ob);
         w.arena.Free(g.scalp.me);
         const int32_t marks = i凸权重面ξ忽略(g.psys, "G");
         return N(marks) + " " + N(static_cast<long long>(L卍头发G.size()));
       },
       "★★ o头皮 不在 Main"},
      {"scalp given other mesh data: the next step reads nothing", "-1 0",
       [](World& w, Outputs&) {
         ListedGroom g = GroomInFile(w);
         // Here the object is still in the file, so looking it up succeeds. Only comparing its
         // data pointer with the mesh remembered at load shows that the old mesh, freed on the
         // next line, must not be read.
         g.scalp.ob->data = QuadObject(w.arena, "Other").me;
         w.arena.Free(g.scalp.me);
         const int32_t marks = i凸权重面ξ忽略(g.psys, "G");
         return N(marks) + " " + N(static_cast<long long>(L卍头发G.size()));
       },
       "★★ o头皮->data 不是 mesh头皮"},
      {"f凸创建粒子毛发1(null, null, null)", "-1",
       [](World&, Outputs&) { return F(f凸创建粒子毛发1(nullptr, nullptr, nullptr)); }},
      {"f凸创建粒子毛发1(system without particles)", "-1",
       [](World& w, Outputs&) { return F(f凸创建粒子毛发1(w.System(0), nullptr, w.hair)); }},
      {"f凸创建粒子毛发1(settings missing)", "1",
       [](World& w, Outputs&) {
         ParticleSystem* psys = w.System(2);
         psys->part = nullptr;
         return F(f凸创建粒子毛发1(psys, nullptr, w.hair));
       }},
      {"f凸创建粒子毛发1(child mode, no child cache)", "-1",
       [](World& w, Outputs&) {
         Object* hair = w.EmptyMeshObject("Hair");
         // This export has no argument for children, so the mode comes from the flag in the hair
         // object's settings. The system claims four children without a cache to read them from,
         // hence -1.
         w.props.Group(hair->id, "pp毛发o").Flag("bp子级", 1);
         ParticleSystem* psys = w.System(2, 1);
         psys->totchild = 4;
         return F(f凸创建粒子毛发1(psys, nullptr, hair));
       }},
      {"f凸创建粒子毛发1 after totpart shrank", "1",
       [](World& w, Outputs&) {
         ParticleSystem* psys = w.System(3);
         // The groom is loaded at the old size first, so the export meets an existing groom that
         // has more strands than the host.
         凸凷L发0(psys, nullptr, w.hair, 0);
         psys->totpart = 1;
         return F(f凸创建粒子毛发1(psys, nullptr, w.hair));
       }},
  });
}

TEST(BadInput, WeightTable) {
  // A filled table, as a later step will leave it.
  auto filled = [](auto f) {
    return [f](World& w, Outputs& o) {
      // The table is global, so it is filled inside the row's call, after the row's world has been
      // made. It holds one group with the two weights 1 and 2, which the last row sets against a
      // shorter record.
      CMs组名ωL序ωL2ξf权G()["Group"] = {{1.0f, 2.0f}};
      return f(w, o);
    };
  };
  // An empty table gives 1 even for a null context: with nothing to write the job counts as done.
  // Once there are weights, each obstacle below gives 0.
  RunTable({
      {"凸写权wm(null), empty table", "1", [](World&, Outputs&) { return N(凸写权wm(nullptr)); }},
      {"凸写权wm(null), filled table", "0",
       filled([](World&, Outputs&) { return N(凸写权wm(nullptr)); })},
      {"凸写权wm(bare context), filled table", "0",
       filled([](World& w, Outputs&) { return N(凸写权wm(w.BareContext())); })},
      {"凸写权wm(window manager without the group), filled table", "0",
       filled([](World& w, Outputs&) { return N(凸写权wm(w.ctx.C)); })},
      {"凸写权wm(the group retyped as an int), filled table", "0", filled([](World& w, Outputs&) {
         w.props.Root(w.ctx.wm->id).Int("CMs组名ωL序ωL2ξf权", 1);
         return N(凸写权wm(w.ctx.C));
       })},
      {"凸写权wm(records shorter than the lists), filled table", "0 untouched",
       filled([](World& w, Outputs&) {
         // The record has room for one float and the table holds two weights, so a full write
         // would go four bytes past the storage. The row expects all or nothing: even the first
         // weight, which would fit, is not written.
         IDProperty* key =
             w.props.Group(w.ctx.wm->id, "CMs组名ωL序ωL2ξf权").RecordArray("Group", {1});
         auto* record = static_cast<IDProperty*>(key->data.pointer);
         Snapshot storage(record->data.pointer, sizeof(float));
         const int32_t r = 凸写权wm(w.ctx.C);
         return N(r) + " " + storage.State();
       })},
  });
}

TEST(BadInput, ArmatureTools) {
  RunTable({
      {"凸骨数(null, counts)", "untouched",
       [](World&, Outputs& o) {
         凸骨数(nullptr, o.i[0]);
         return o.State();
       }},
      {"凸骨数(scene, null)", "done",
       [](World& w, Outputs&) {
         凸骨数(w.ctx.scene, nullptr);
         return std::string("done");
       }},
      {"凸骨数(scene without view layers)", "1 9",
       [](World& w, Outputs& o) {
         w.ctx.scene->view_layers = {};
         // The base values are 1 and 9, not 0, even when there is no layer to walk, so a caller
         // must not take zero as the sign of an empty scene.
         凸骨数(w.ctx.scene, o.i[0]);
         return N(o.i[0][0]) + " " + N(o.i[0][1]);
       }},
      {"凸骨数(armature without pose, base without object, a mesh)", "2 10",
       [](World& w, Outputs& o) {
         Object* rig = AddArmature(w.arena, w.ctx.layer, "Rig", 0);
         // Both numbers are one above the 1 and 9 of the scene without layers, although the
         // armature has no bones and no pose. The base without an object must be stepped over, not
         // end the walk.
         rig->pose = nullptr;
         AddBase(w.arena, w.ctx.layer, nullptr);
         w.ctx.AddObject("Mesh");
         凸骨数(w.ctx.scene, o.i[0]);
         return N(o.i[0][0]) + " " + N(o.i[0][1]);
       }},
      {"i凸检测骷属性(null)", "0", [](World&, Outputs&) { return N(i凸检测骷属性(nullptr)); }},
      {"凸m3_axis丶roll(null, axis, roll)", "given untouched",
       [](World&, Outputs& o) {
         // The returned pointer is the roll array itself, even when the matrix is missing, so the
         // pointer does not tell the caller whether anything was computed.
         const std::string got = P(凸m3_axis丶roll(nullptr, o.f[0], o.f[1]), o.f[1]);
         return got + " " + o.State();
       }},
      {"凸m3_axis丶roll(m3, null, null)", "null",
       [](World&, Outputs& o) { return P(凸m3_axis丶roll(o.f[0], nullptr, nullptr), nullptr); }},
      {"凸m3_axis丶roll(zero matrix, axis, roll)", "given",
       [](World&, Outputs& o) {
         // A zero matrix has no direction to take an axis from. Only the returned pointer is
         // compared, not the values written.
         float zero[9] = {};
         return P(凸m3_axis丶roll(zero, o.f[0], o.f[1]), o.f[1]);
       }},
      {"凸m3_Φ_roll(null, null, null)", "0",
       [](World&, Outputs&) { return F(凸m3_Φ_roll(nullptr, nullptr, nullptr)); }},
      {"凸应用pb骨roll(null, bone)", "given untouched",
       [](World& w, Outputs&) {
         Bone* bone = w.UpBone();
         // The snapshot covers the whole bone, so a change to any of its fields counts, not only
         // to the roll.
         Snapshot before(bone);
         return P(凸应用pb骨roll(nullptr, bone), bone) + " " + before.State();
       }},
      {"凸应用pb骨roll(m3, null)", "null",
       [](World&, Outputs& o) { return P(凸应用pb骨roll(o.f[0], nullptr), nullptr); }},
      {"f凸计算pb骨roll(null), (channel without bone)", "0 0",
       [](World& w, Outputs&) {
         return F(f凸计算pb骨roll(nullptr)) + " " + F(f凸计算pb骨roll(w.Channel(nullptr)));
       }},
      {"凸得pb骨bone_mat(null / channel without bone, m9)", "untouched",
       [](World& w, Outputs& o) {
         // Both calls get the same output row, so one check at the end covers them both.
         凸得pb骨bone_mat(nullptr, o.f[0]);
         凸得pb骨bone_mat(w.Channel(nullptr), o.f[0]);
         return o.State();
       }},
      {"凸得pb骨bone_mat(channel, null)", "done",
       [](World& w, Outputs&) {
         凸得pb骨bone_mat(w.Channel(w.UpBone()), nullptr);
         凸逆矩阵(nullptr);
         return std::string("done");
       }},
      {"凸矩阵给ed骨(null, edit bone)", "untouched",
       [](World& w, Outputs&) {
         EditBone* eb = NewEditBone(w.arena, "E", {0, 0, 0}, {0, 0, 1});
         Snapshot before(eb);
         凸矩阵给ed骨(nullptr, eb);
         return before.State();
       }},
      {"凸矩阵给ed骨(m4, null)", "done",
       [](World&, Outputs& o) {
         凸矩阵给ed骨(o.f[0], nullptr);
         return std::string("done");
       }},
      {"凸矩阵给ed骨(zero matrix, zero-length edit bone)", "done",
       [](World& w, Outputs&) {
         // Neither argument has a direction: the matrix is zero, and head and tail are the same
         // point. No result is checked, only that the division by a zero length does no harm to
         // the run.
         float zero[16] = {};
         凸矩阵给ed骨(zero, NewEditBone(w.arena, "E", {1, 1, 1}, {1, 1, 1}));
         return std::string("done");
       }},
      {"凸1pb骨对齐世界(null / channel without bone)", "done",
       [](World& w, Outputs&) {
         凸1pb骨对齐世界(nullptr);
         凸1pb骨对齐世界(w.Channel(nullptr));
         return std::string("done");
       }},
      {"凸1pb骨对齐世界(zero-length bone)", "done",
       [](World& w, Outputs&) {
         凸1pb骨对齐世界(w.Channel(NewBone(w.arena, "B", {1, 1, 1}, {1, 1, 1})));
         return std::string("done");
       }},
      {"凸2pb骨对齐地面(channel, null / channel without bone)", "untouched",
       [](World& w, Outputs&) {
         // The same bone sits once behind the first channel and once behind the second, so one
         // snapshot shows that neither half of an incomplete pair is changed.
         Bone* bone = w.UpBone();
         Snapshot before(bone);
         凸2pb骨对齐地面(w.Channel(bone), nullptr);
         凸2pb骨对齐地面(w.Channel(nullptr), w.Channel(bone));
         return before.State();
       }},
      {"凸3pb骨对齐(a, b, null)", "untouched",
       [](World& w, Outputs&) {
         Bone* a = w.UpBone();
         // b starts at the tail of a and leans 45 degrees away from it, so the two are not aligned
         // already. A call that went ahead without the third bone would have something to change.
         Bone* b = NewBone(w.arena, "B", {0, 0, 1}, {0, 1, 2});
         Snapshot sa(a), sb(b);
         凸3pb骨对齐(nullptr, nullptr, w.Channel(a), w.Channel(b), nullptr);
         // The + binds tighter than ==, and == tighter than ?:, so the joined text of both
         // snapshots is compared as a whole. The same form is used in the rows below.
         return sa.State() + " " + sb.State() == "untouched untouched" ? "untouched" : "changed";
       }},
      {"凸3pb骨对齐(three coincident bones)", "done",
       [](World& w, Outputs&) {
         // Three channels share one bone of zero length, so the points span neither a line nor a
         // plane.
         Bone* p = NewBone(w.arena, "P", {1, 1, 1}, {1, 1, 1});
         凸3pb骨对齐(nullptr, nullptr, w.Channel(p), w.Channel(p), w.Channel(p));
         return std::string("done");
       }},
      {"凸2eb骨roll(null / edit bone without its Bone, b)", "untouched",
       [](World& w, Outputs&) {
         // The rolls start at 0.3 and 0.4 so that a reset to zero would show. a has no Bone behind
         // it, and b has one, so b is the complete partner in both calls.
         EditBone* a = NewEditBone(w.arena, "A", {0, 0, 0}, {0, 0, 1}, 0.3f);
         EditBone* b = NewEditBone(w.arena, "B", {0, 0, 1}, {0, 1, 2}, 0.4f, w.UpBone());
         Snapshot sa(a), sb(b);
         凸2eb骨roll(nullptr, b, "X", 0);
         凸2eb骨roll(a, b, nullptr, 0);
         return sa.State() + " " + sb.State() == "untouched untouched" ? "untouched" : "changed";
       }},
      {"凸2eb骨roll2(null holders, null bones, null vectors)", "untouched",
       [](World& w, Outputs& o) {
         EditBone* a = NewEditBone(w.arena, "A", {0, 0, 0}, {0, 0, 1}, 0.3f);
         // A holder is the address of an edit bone pointer. Each of the four calls lacks something
         // different: the first holder, the bone in the second holder, the first vector, the
         // second vector. a is complete in all of them and must come through unchanged.
         EditBone* none = nullptr;
         Snapshot sa(a);
         凸2eb骨roll2(nullptr, &a, o.f[0], o.f[1], "X");
         凸2eb骨roll2(&a, &none, o.f[0], o.f[1], "X");
         凸2eb骨roll2(&a, &a, nullptr, o.f[1], nullptr);
         凸2eb骨roll2(&a, &a, o.f[0], nullptr, "");
         return sa.State();
       }},
      {"凸3eb骨对齐roll(a, b, null)", "untouched",
       [](World& w, Outputs&) {
         EditBone* a = NewEditBone(w.arena, "A", {0, 0, 0}, {0, 0, 1}, 0.3f);
         EditBone* b = NewEditBone(w.arena, "B", {0, 0, 1}, {0, 1, 2}, 0.4f);
         Snapshot sa(a), sb(b);
         // The two complete edit bones must stay as they are: the missing third one has to be
         // noticed before the first roll is written.
         凸3eb骨对齐roll(a, b, nullptr, "X");
         return sa.State() + " " + sb.State() == "untouched untouched" ? "untouched" : "changed";
       }},
      {"凸3eb骨对齐roll(three coincident edit bones)", "done",
       [](World& w, Outputs&) {
         EditBone* e = NewEditBone(w.arena, "E", {1, 1, 1}, {1, 1, 1});
         凸3eb骨对齐roll(e, e, e, nullptr);
         return std::string("done");
       }},
  });
}

// Readers of host names that later hair steps reach: a name that fills its fixed field without a
// terminator is read within the field.
TEST(BadInput, HostNames) {
  RunTable({
      {"getKeyBlock(object without key, ID.name without terminator)", "null",
       [](World& w, Outputs&) {
         Object* ob = w.EmptyMeshObject("Scalp");
         // The expected console line has two letters fewer than the field, because the two-letter
         // type code at the start of an ID name is not printed. It has to end there although no
         // terminator marks the end.
         std::memset(ob->id.name, 'n', sizeof ob->id.name);
         ob->id.flag = 0x4646;  // the bytes after the name are not zero
         return P(getKeyBlock(ob, 0), nullptr);
       },
       "没有key= " + std::string(sizeof(ID::name) - 2, 'n') + "\n"},
      {"卍Mesh::乙(mesh whose ID.name has no terminator)", "66",
       [](World& w, Outputs&) {
         Object* ob = w.EmptyMeshObject("Scalp");
         auto* me = static_cast<Mesh*>(ob->data);
         // All 66 bytes are expected in the cached name: the type code is kept, and the copy stops
         // at the field's size. One byte more would be taken from the flag set below, which is not
         // zero.
         std::memset(me->id.name, 'm', sizeof me->id.name);
         me->id.flag = 0x4646;
         卍Mesh cache;
         cache.乙(ob, false);
         return N(static_cast<long long>(cache.name.size()));
       }},
      {"i集1组点权(vertex group name without terminator)", "0",
       [](World& w, Outputs&) {
         MeshObject m = QuadObject(w.arena);
         const int g = AddVertexGroup(w.arena, m.ob, "G");
         PaintVertexGroup(w.arena, m.me, g, {{0, 0.5f}});
         auto* group = static_cast<bDeformGroup*>(VertexGroupList(m.ob).first);
         // The name is overwritten after the weight was painted through the group's index, and
         // before the mesh is cached, so whatever the cache takes over already has the full-length
         // name. The wanted name repeats the same letter over the whole field and adds the
         // terminator the field lacks.
         std::memset(group->name, 'g', sizeof group->name);
         卍Mesh cache;
         cache.乙(m.ob, false);
         const std::string name(sizeof group->name, 'g');
         return N(cache.i集1组点权(name.c_str()));
       }},
  });
}
