// The scene tools (object utilities and the parent tables) and the hair plan with its root
// weights, fed what the script layer or an artist can hand them: null host and output pointers,
// contexts without window, screen, scene or file, objects of the wrong type or without data,
// particle systems without particles or keys, settings that are missing or of another kind,
// strand counts past the strand list, and host blocks freed between calls.
//
// One table per family. Each row builds its host data in a fresh world (every block at Blender's
// size, so the sanitizer build catches a read past one or into a freed one), calls the exports
// with console and message boxes captured, and compares what came back, or what the host data
// and outputs hold afterwards, with the neutral result the row names. No row may let an
// exception reach the export's guard.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "boundary/boundary_table.h"
#include "builders/capture.h"
#include "builders/mesh_builders.h"
#include "builders/particle_builders.h"
#include "builders/property_builders.h"
#include "builders/scene_builders.h"
#include "exports.h"
#include "foundation/win/win_shell.h"
#include "hair/凷.h"
#include "hair/数量.h"
#include "host/global/BL_global.h"
#include "host/object/BL_object_parent.h"
#include "host/属性/BL_属性0.h"

namespace {

using namespace boundary;

// The host world of one row: a full default context, a hair object in the file with its
// settings group, a scalp and room for more.
struct World : ContextWorld {
  // Made without a base in the layer, so rows that walk the bases never meet it. Live gives it the
  // user count that a real host object has. It is declared before the scalp and is therefore built
  // first.
  Object* hair = Live(ctx.AddObject("Hair", OB_MESH, nullptr, false));
  // QuadScalp runs while the World is still being constructed. That works because it touches only
  // arena and ctx, which belong to the ContextWorld base and exist before any member here.
  MeshObject scalp = QuadScalp();
  // System does not fill this; a row assigns it, directly or through the groom helper of the
  // StrandPlan table, and replan then reads it.
  ParticleSystem* psys = nullptr;  // the row's hair system, when it keeps one

  // A new object from the builder has zero users, which 凸无效 reports as invalid (see its row
  // "object without users"). One user makes the object count as live; a row that wants the invalid
  // case skips this call.
  static Object* Live(Object* ob) {
    ob->id.us = 1;
    return ob;
  }

  // --- scene tools --------------------------------------------------------------------------
  // A live object with a base in the default layer (and a parent when given).
  Object* Child(const char* name, Object* parent = nullptr) { return AddChild(ctx, name, parent); }
  // Deletes an object as Blender does: its children lose their parent (the host remaps every use
  // of a freed ID to null), then the object and its bases leave the file and are freed.
  void Delete(Object* ob) {
    // Runs before the block is freed, so no child holds a dangling parent even for a moment. Only
    // direct children are cleared: deleting B of the family leaves D without a parent and C still
    // under A. The export tables and grooms are deliberately not updated, so they go on naming the
    // freed object, which is the state the deletion rows need.
    for (auto* other = static_cast<Object*>(ctx.main->objects.first); other;
         other = static_cast<Object*>(other->id.next))
      if (other->parent == ob) other->parent = nullptr;
    DeleteObject(ctx, ob);
  }
  // The worked family (A parents B and C, B parents D) with its tables built.
  FamilyABCD Family() {
    const FamilyABCD f = AddFamilyABCD(ctx);
    // Building the tables here means that a row which deletes a member afterwards works on tables
    // that still name the freed object.
    凷o(ctx.C);
    return f;
  }
  // Searches the default layer only. Null means no base there, and callers dereference the result
  // at once, so use it for objects that were given a base, as Child does.
  Base* BaseOf(const Object* ob) {
    for (auto* base = static_cast<Base*>(ctx.layer->object_bases.first); base; base = base->next)
      if (base->object == ob) return base;
    return nullptr;
  }

  // --- hair ---------------------------------------------------------------------------------
  // A unit quad scalp with the vertex group "G" painted 1 on every vertex.
  MeshObject QuadScalp() {
    // One polygon over four vertices in loop order 0, 1, 2, 3. The RootWeights rows count on these
    // numbers: four loops, four vertices.
    MeshObject m =
        NewMeshObject(arena, "Scalp", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
    // NewMeshObject gets only the arena, so the object joins the file through the append below.
    // Without that it would be missing from the object list that Delete and the exports walk.
    m.ob->id.us = 1;
    ListAppend(ctx.main->objects, m.ob);
    const int g = AddVertexGroup(arena, m.ob, "G");
    // With the same weight on all corners, a root anywhere on the quad should read 1, so the rows
    // can expect "1 1" without working out an interpolation.
    PaintVertexGroup(arena, m.me, g, {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}, {3, 1.0f}});
    return m;
  }
  // The group comes into being on the first call, and later calls return the same one. A row that
  // wants the hair object without settings must therefore avoid Settings, PlanSettings and Setting
  // until its export has run. None of them may be called after hair is deleted, since they read
  // its ID.
  PropGroup& Settings() { return props.Group(hair->id, 属性名::pp毛发o); }
  // The settings a rebuild runs with: every changed flag set, 10 segments for the longest
  // strand (length 3), two columns, 4 strands to plan.
  PropGroup& PlanSettings() {
    PropGroup& s = Settings();
    // These flags are what makes a plan happen: the row "without changed flags" skips this
    // function and expects no samples at all.
    for (const char* flag : {"bp毛数变了", "bp面点数变了", "bp毛seg数变了", "bp不同激活毛发"})
      s.Flag(flag, 1);
    s.Flag("bp毛段小于分段", 0);
    s.Flag("bp子级", 0);
    s.Flag("bp三角形", 0);
    s.Int("ip面毛段fac", 10);
    s.Int("ip曲点分段数", 4);
    // A default only. The groom helper overwrites it with the count the row asks for, which may be
    // larger than the number of strands or negative.
    s.Int("ip毛发数", 4);
    s.Int("ip分段增加", 0);
    s.Int("ip栋数", 2);
    s.Int("ip减栋数", 0);
    // Matches the strands System builds: four keys one unit apart span a length of 3.
    s.Float("fp最长毛", 3.0f);
    return s;
  }
  // n strands of four keys along +z (length 3) rooted on the scalp.
  ParticleSystem* System(int n, short childtype = 0) {
    // With n = 0 the list stays empty and the system has no particles, which one row relies on.
    std::vector<StrandKeys> strands;
    for (int i = 0; i < n; ++i) {
      // Roots run through x = 0.2, 0.4, 0.6, 0.8 and then repeat, so strand 4 starts at 0.2 again.
      // With y = 0.5 each root lies inside the unit quad.
      const float x = 0.2f + 0.2f * static_cast<float>(i % 4);
      strands.push_back({{x, 0.5f, 0}, {x, 0.5f, 1}, {x, 0.5f, 2}, {x, 0.5f, 3}});
    }
    // This local hides the member of the same name, so World::psys stays as it was until a row
    // assigns the returned pointer to it.
    ParticleSystem* psys = NewHairSystem(arena, NewHairSettings(arena, "Hair", childtype), strands);
    // Attaches to whatever scalp.ob is at this moment, so a row that swaps the scalp must do so
    // before calling System.
    AddParticleSystem(scalp.ob, psys);
    return psys;
  }
  // The groom of psys on this world's scalp and hair object, made as the script layer does
  // (file cached first, then the groom, then the lengths).
  卍头发* Groom(ParticleSystem* psys, bool children = false) {
    // Particles and settings have to be in their final state before this point if the row wants
    // the groom to be built from them; rows that blank particles or remove settings first do it
    // for that reason.
    SetMain(ctx.C);
    凸凷L发0(psys, scalp.ob, hair, children);
    f凸创建粒子毛发1(psys, scalp.ob, hair);
    // Finds the groom by its particle system, since a row may have several systems. The pointer
    // leads into the global list, which owns the groom, so it must not be used after a call that
    // drops grooms. Null means none was made for psys.
    for (auto& g : L卍头发G)
      if (g.psys == psys) return &g;
    return nullptr;
  }
  // Reads the integer slot directly, without a type check, so the setting must exist and be an
  // int.
  int32_t Setting(const char* name) { return Settings().Find(name)->data.val; }
};

// An object list record as the script layer receives it, as names.
std::string Names(const 卍Lo& list) {
  // A record is a half-open range of object pointers: last points one past the final entry. A
  // zeroed record and a range with first == last both read as "empty".
  if (!list.first) return "empty";
  std::string text;
  // Blender puts a two-letter type code before each ID name, so + 2 skips it: "OBHair" becomes
  // "Hair".
  for (Object** p = list.first; p != list.last; ++p)
    text += (text.empty() ? "" : ",") + std::string((*p)->id.name + 2);
  return text.empty() ? "empty" : text;
}

// Sample counts of the first n strands of a groom, and its tube flags.
std::string Plan(const 卍头发& g) {
  // Two strands of four samples with two cleared flags give "4 4 | 0 0". A groom that was never
  // planned gives "0 0 |": the strands are there with no samples, and the flag array is empty.
  std::string text;
  const std::vector<卍毛>* strands = g.activeStrands();
  for (size_t j = 0; strands && j < strands->size(); ++j)
    text += (j ? " " : "") + N(static_cast<long long>((*strands)[j].samples.size()));
  text += " |";
  // Uses the flag array's own length, not the strand count, so a missing or short array shows up
  // in the text.
  for (int32_t j = 0; j < g.triangleFlags.isize; ++j) text += " " + N(g.triangleFlags[j]);
  return text;
}

// Marks a slot no export has written. It must stay different from any result a row expects (0, 1
// or a length of 3); because it is stored and read back unchanged, the exact float comparison
// below is reliable.
constexpr float kUnset = 12345.0f;
// The segment weights of every strand, after they were set to kUnset.
void UnsetWeights(卍头发* g) {
  // Fills all three weight slots, whichever one the row reads later. The groom must have an active
  // strand list, as it is dereferenced unchecked.
  for (卍毛& s : *g->activeStrands()) s.weightSeg = s.weightStrip = s.weightTriangle = kUnset;
}
// The member pointer picks the weight to print. Slots still holding kUnset print as "unset", which
// keeps "left alone" apart from "written as 0".
std::string Weights(const 卍头发* g, float 卍毛::*slot) {
  std::string text;
  for (const 卍毛& s : *g->activeStrands())
    text += (text.empty() ? "" : " ") + (s.*slot == kUnset ? std::string("unset") : F(s.*slot));
  return text;
}

using Row = TableRow<World>;
// A row holds its name, the expected text, the callback whose return value is compared with that
// text and, for some rows, a fourth field with text expected in the captured output.
void RunTable(const std::vector<Row>& rows) { RunRows(rows); }

// ShellExecute reports success with values above 32 (HINSTANCE_ERROR), so 2 is a refusal. The hook
// ignores its argument and starts nothing.
intptr_t RefusingShell(const char*) { return 2; }

}  // namespace

// ---------------------------------------------------------------------------------------------

TEST(BadInputScenePlan, ObjectUtilities) {
  // Rows for selection, redraw, linking, hiding and opening a web page. Where the neutral result
  // is "nothing changed", the row takes a Snapshot before the call and compares it afterwards;
  // "done" means that only coming back without a crash or exception is tested.
  RunTable({
      {"selected_objects(null result)", "null",
       [](World& w) {
         return std::string(selected_objects(nullptr, w.ctx.C, nullptr) ? "given" : "null");
       }},
      {"selected_objects(bare context)", "empty",
       [](World& w) {
         // Starts zeroed, so "empty" appears both when the export leaves the record alone and when
         // it writes an empty one.
         卍Lo list{};
         selected_objects(&list, w.BareContext(), nullptr);
         return Names(list);
       }},
      {"selected_objects(window naming a layer the scene lacks, null *layer)", "empty",
       [](World& w) {
         w.Child("X");
         // Y is selected in the default layer, so an export that fell back to that layer when the
         // window's name matches nothing would return "Y" and fail the row.
         w.BaseOf(w.ctx.AddObject("Y"))->flag = BASE_SELECTED;
         SetName(w.ctx.window->view_layer_name, "Nowhere");
         // Here the pointer to the layer is valid but the layer it holds is null, unlike the other
         // rows, which pass a null pointer.
         ViewLayer* none = nullptr;
         卍Lo list{};
         selected_objects(&list, w.ctx.C, &none);
         return Names(list);
       }},
      {"selected_objects(a selected base without object)", "Y",
       [](World& w) {
         w.BaseOf(w.Child("Y"))->flag = BASE_SELECTED;
         // This base is selected too, so only a check of its object keeps it out. A null entry in
         // the record would crash Names.
         AddBase(w.arena, w.ctx.layer, nullptr, BASE_SELECTED);
         卍Lo list{};
         selected_objects(&list, w.ctx.C, nullptr);
         return Names(list);
       }},
      {"凸刷新窗口(null), (bare context), (context without screen)", "untouched",
       [](World& w) {
         // Taken once before three calls, so a write by any of them shows.
         Snapshot region(w.ctx.region);
         凸刷新窗口(nullptr);
         凸刷新窗口(w.BareContext());
         w.ctx.C->wm.screen = nullptr;
         凸刷新窗口(w.ctx.C);
         return region.State();
       }},
      {"凸刷新窗口(viewport area without regions): refresh asked", "1",
       [](World& w) {
         // Clearing the list leaves the new viewport as the only area, so there is no region to
         // tag and the request has to land on the area itself.
         w.ctx.screen->areabase = ListBase{};
         ScrArea* area = w.ctx.AddArea(SPACE_VIEW3D, false);
         凸刷新窗口(w.ctx.C);
         return N(area->do_refresh);
       }},
      {"LinkO(C, null, null): reported, no redraw", "1 box, region untouched",
       [](World& w) {
         Snapshot region(w.ctx.region);
         LinkO(w.ctx.C, nullptr, nullptr);
         return N(w.Boxes("o 二二 ψ0")) + " box, region " + region.State();
       }},
      {"LinkO(null, ob, null), LinkO(context without scene, ob, null)", "0 scenes",
       [](World& w) {
         // X is a live object, so the calls fail only for the missing context or scene. An empty
         // Mobace shows that neither went on to build tables.
         Object* ob = w.Child("X");
         LinkO(nullptr, ob, nullptr);
         w.ctx.C->data.scene = nullptr;
         LinkO(w.ctx.C, ob, nullptr);
         return N(static_cast<long long>(ObjectTablesG().Mobace.size())) + " scenes";
       }},
      {"UnlinkO(null), (context without scene), (empty legacy list)", "done",
       [](World& w) {
         UnlinkO(nullptr, nullptr);
         UnlinkO(w.ctx.C, nullptr);
         w.ctx.C->data.scene = nullptr;
         UnlinkO(w.ctx.C, nullptr);
         return std::string("done");
       }},
      {"UnlinkO(legacy list of one base): list empty, base kept", "empty, base untouched",
       [](World& w) {
         // Unlinking must reset both ends of the legacy list yet leave the base block unwritten,
         // so the list and the block are checked separately.
         Base* base = AddSceneBase(w.arena, w.ctx.scene, w.Child("X"));
         Snapshot kept(base);
         UnlinkO(w.ctx.C, nullptr);
         const bool empty = !w.ctx.scene->base.first && !w.ctx.scene->base.last;
         return std::string(empty ? "empty" : "listed") + ", base " + kept.State();
       }},
      {"凸无效(null)", "1", [](World&) { return N(凸无效(nullptr)); }},
      {"凸无效(object without users)", "1",
       [](World& w) {
         // Live is left out on purpose, so the user count stays 0.
         Object* ob = w.ctx.AddObject("X");
         return N(凸无效(ob));
       }},
      {"凸无效(object deleted after SetMain): not read", "1",
       [](World& w) {
         Object* ob = w.Child("X");
         // Stores the file while X is in it. After the delete the pointer can only be looked up in
         // the file's object list; reading its user count would touch a freed block, which the
         // sanitizer build reports.
         SetMain(w.ctx.C);
         w.Delete(ob);
         return N(凸无效(ob));
       }},
      {"Θ(null ob, C, tree, self, ...)", "untouched",
       [](World& w) {
         Object* x = w.Child("X");
         // The null object comes with the tree option set. Snapshotting an unrelated object's base
         // shows that the call selected nothing else instead.
         Snapshot base(w.BaseOf(x));
         Θ(nullptr, w.ctx.C, 1, 1, 0, 0, 1);
         return base.State();
       }},
      {"Θ(ob, bare context, select self)", "untouched",
       [](World& w) {
         Object* x = w.Child("X");
         // Watches both the base and the whole object allocation. If only one of them changed, the
         // row prints "mixed" and fails.
         Snapshot base(w.BaseOf(x)), object(x, kObjectAllocSize);
         Θ(x, w.BareContext(), 0, 1, 0, 0, 1);
         return base.State() == object.State() ? base.State() : "mixed";
       }},
      {"Θ(object without a base in C's scene, select self)", "untouched",
       [](World& w) {
         // The last argument keeps the object out of the layer, so it is live and valid but has no
         // base to select.
         Object* x = w.Live(w.ctx.AddObject("X", OB_MESH, nullptr, false));
         Snapshot object(x, kObjectAllocSize);
         Θ(x, w.ctx.C, 0, 1, 0, 0, 0);
         return object.State();
       }},
      {"Θ(tree) after a child was deleted: the rest selected, nothing freed written", "selected",
       [](World& w) {
         // The tables still list B under A when the tree is walked. C, the remaining child, must
         // be selected, so stopping at B is not enough to pass.
         const auto [a, b, c, d] = w.Family();
         w.Delete(b);
         Θ(a, w.ctx.C, 1, 1, 0, 0, 1);
         return std::string((w.BaseOf(c)->flag & BASE_SELECTED) ? "selected" : "not selected");
       }},
      {"Θ(tree) and the dump on tables kept from a file that has gone", "AB",
       [](World& w) {
         {
           // The inner scope ends the old file's life: its blocks are freed at the brace while the
           // tables built from it stay.
           ContextBuilder old;
           AddChild(old, "B", AddChild(old, "A", nullptr));
           凷o(old.C);
         }  // the user loads another file: the old file's blocks are freed
         Object* a = w.Child("A");
         w.Child("B", a);
         // Only the stored file is renewed; 凷o is not called again, so the tables still describe
         // the old file when Θ runs.
         SetMain(w.ctx.C);
         Θ(a, w.ctx.C, 1, 1, 0, 0, 1);
         凸PTMoLpareBaseG(Mo父LpareG巜());
         std::string selected;
         // Collected in base order, so "AB" means that A and its child B in the new file were both
         // selected.
         for (auto* base = static_cast<Base*>(w.ctx.layer->object_bases.first); base;
              base = base->next)
           if (base->flag & BASE_SELECTED) selected += base->object->id.name + 2;
         return selected;
       }},
      {"隐显o属性(null, C, ...), (ob without properties, null C, hide self)", "untouched",
       [](World& w) {
         Object* x = w.Child("X");
         Snapshot object(x, kObjectAllocSize);
         隐显o属性(nullptr, w.ctx.C, 1, 1, 1);
         隐显o属性(x, nullptr, 0, 0, 1);
         return object.State();
       }},
      {"隐显o属性(\"ip隐显o\" of the wrong kind: a group): its members kept", "1 member",
       [](World& w) {
         Object* x = w.Child("X");
         // A group takes the name under which the export keeps a number. Comparing the first
         // member's address afterwards shows whether the group's list was reset or replaced.
         PropGroup& group = w.props.Root(x->id).Group("ip隐显o");
         group.Int("inner", 3);
         隐显o属性(x, w.ctx.C, 0, 0, 1);
         const bool kept = group.prop->data.group.first == group.Find("inner");
         return std::string(kept ? "1 member" : "members lost");
       }},
      {"隐显o(null, null, 0, 0, 0)", "done",
       [](World&) {
         隐显o(nullptr, nullptr, 0, 0, 0);
         return std::string("done");
       }},
      {"开1网页(null): reported, null", "null, 1 box",
       [](World& w) {
         void* r = 开1网页(nullptr);
         return std::string(r ? "handle" : "null") + ", " +
                N(w.Boxes("hRslt > (HINSTANCE)HINSTANCE_ERROR")) + " box";
       }},
      {"开1网页(target the shell refuses): reported, null", "null, 1 box",
       [](World& w) {
         // Has to be set before the call, so that the target goes to RefusingShell and no real
         // shell sees it.
         SetShellOpenHook(&RefusingShell);
         void* r = 开1网页("https://example.invalid/\"; rm -rf ~");
         return std::string(r ? "handle" : "null") + ", " +
                N(w.Boxes("hRslt > (HINSTANCE)HINSTANCE_ERROR")) + " box";
       }},
  });
}

#if !defined(_WIN32)
// Built only off Windows. It checks SpawnDetached directly, whose failure value 2 is the same one
// RefusingShell returns.
TEST(BadInputScenePlan, ShellStandIn) {
  // A program that cannot be found is "not found"; a null argument too. Nothing is started.
  EXPECT_EQ(SpawnDetached("strandloom-no-such-program", "x"), 2);
  EXPECT_EQ(SpawnDetached(nullptr, "x"), 2);
  // The program name is a usual one here, so the failure has to come from the null argument and
  // not from a missing program.
  EXPECT_EQ(SpawnDetached("true", nullptr), 2);
}
#endif

// Rows for building, refilling, walking and editing the parent tables. Most read back table sizes:
// Mobace has an entry per scene, Mo父Lpare a key per parent, and objectsByName an entry per name. A
// world with A as the parent of B thus gives one key.
TEST(BadInputScenePlan, ParentTables) {
  RunTable({
      {"凷Base(null, 1), 凷o(null), 重凷o(null), Δ检查重填MobaceG(null, null)", "0 0 0",
       [](World&) {
         凷Base(nullptr, 1);
         凷o(nullptr);
         重凷o(nullptr);
         Δ检查重填MobaceG(nullptr, nullptr);
         return N(static_cast<long long>(ObjectTablesG().Mobace.size())) + " " +
                N(static_cast<long long>(ObjectTablesG().Mo父Lpare.size())) + " " +
                N(static_cast<long long>(ObjectTablesG().objectsByName.size()));
       }},
      {"凷o(bare context), 重凷o(bare context)", "0 keys",
       [](World& w) {
         凷o(w.BareContext());
         重凷o(w.BareContext());
         return N(static_cast<long long>(ObjectTablesG().Mo父Lpare.size())) + " keys";
       }},
      {"凷o(context without window and screen)", "1 keys",
       [](World& w) {
         // The inner call runs first and supplies the parent. A is the only parent, hence one key
         // even though window and screen are gone.
         w.Child("B", w.Child("A"));
         w.ctx.C->wm.window = nullptr;
         w.ctx.C->wm.screen = nullptr;
         凷o(w.ctx.C);
         return N(static_cast<long long>(ObjectTablesG().Mo父Lpare.size())) + " keys";
       }},
      {"凷o(a base without object, a scene without view layers)", "1 keys",
       [](World& w) {
         w.Child("B", w.Child("A"));
         // The entry without object and the scene without layers must be passed over without
         // cutting the build short: the key for A still has to be there.
         AddBase(w.arena, w.ctx.layer, nullptr);
         w.ctx.AddScene("Empty");
         凷o(w.ctx.C);
         return N(static_cast<long long>(ObjectTablesG().Mo父Lpare.size())) + " keys";
       }},
      {"凷Base(object whose name fills ID.name without a terminator)", "1 names",
       [](World& w) {
         Object* x = w.Child("X");
         // Overwrites the name up to the last byte, terminator included, so a reader must stop at
         // the array's size. The expected count is 1 because Hair and Scalp have no base in the
         // layer.
         std::memset(x->id.name + 2, 'x', sizeof x->id.name - 2);
         凷Base(w.ctx.C, 1);
         return N(static_cast<long long>(ObjectTablesG().objectsByName.size())) + " names";
       }},
      {"Δ检查重填MobaceG(null, context without scene)", "done",
       [](World& w) {
         w.ctx.C->data.scene = nullptr;
         Δ检查重填MobaceG(nullptr, w.ctx.C);
         return std::string("done");
       }},
      {"凸PTMoLpareBaseG(null), (another address)", "done",
       [](World& w) {
         凸PTMoLpareBaseG(nullptr);
         // A valid address that is not the table. It has to be told apart by comparing addresses,
         // since reading it as a table would misinterpret the World.
         凸PTMoLpareBaseG(&w);
         return std::string("done");
       },
       "不是 Mo父LpareG"},
      {"凸PTMoLpareBaseG(table) after a child and its base were deleted", "done",
       [](World& w) {
         const auto [a, b, c, d] = w.Family();
         // The table still lists B. The expected output shows null in its place, which means the
         // dump must not read the freed block for a name.
         w.Delete(b);
         凸PTMoLpareBaseG(Mo父LpareG巜());
         return std::string("done");
       },
       "pare第一层.oSelf= ((null))"},
      {"LoPushChild(null result), (null parent), (not a key)", "null empty empty",
       [](World& w) {
         const auto [a, b, c, d] = w.Family();
         卍Lo none{}, other{};
         const char* r = LoPushChild(nullptr, a, 1) ? "given" : "null";
         LoPushChild(&none, nullptr, 1);
         // Z is created after the tables were built and has no children, so it is a live object
         // that is no key.
         LoPushChild(&other, w.Child("Z"), 1);
         return std::string(r) + " " + Names(none) + " " + Names(other);
       }},
      {"显子数(null parent), (null C), (null counts)", "untouched, 2 boxes",
       [](World& w) {
         Object* a = w.Child("A");
         // 77 is a marker no count here should produce, so even a write of zeros would show. The
         // next row uses it the other way round: there zeros must replace it.
         int32_t counts[2] = {77, 77};
         显子数(nullptr, w.ctx.C, 0, counts);
         显子数(a, nullptr, 0, counts);
         显子数(a, w.ctx.C, 0, nullptr);
         return std::string(counts[0] == 77 && counts[1] == 77 ? "untouched" : "written") + ", " +
                N(w.Boxes("二二 ψ0")) + " boxes";
       }},
      {"显子数(context without file)", "0 0",
       [](World& w) {
         Object* a = w.Child("A");
         w.Child("B", a);
         // A has a child, but without a file the counts are expected to be written as 0 0 instead
         // of being left at the marker.
         w.ctx.C->data.main = nullptr;
         int32_t counts[2] = {77, 77};
         显子数(a, w.ctx.C, 0, counts);
         return N(counts[0]) + " " + N(counts[1]);
       }},
      {"iΔ有无效物pare(null), (deleted object, table filled)", "0 0",
       [](World& w) {
         const auto [a, b, c, d] = w.Family();
         const int32_t none = iΔ有无效物pare(nullptr);
         // The question is about the deleted object itself, expecting 0. The next row asks about
         // its live parent, whose list holds the freed child, and expects 1.
         w.Delete(b);
         return N(none) + " " + N(iΔ有无效物pare(b));
       }},
      {"iΔ有无效物pare(parent of a deleted child)", "1",
       [](World& w) {
         const auto [a, b, c, d] = w.Family();
         w.Delete(b);
         return N(iΔ有无效物pare(a));
       }},
      {"i凷空o(null, ob), (bare context, null)", "0 0",
       [](World& w) {
         Object* a = w.Child("A");
         const int32_t none = i凷空o(nullptr, a);
         return N(none) + " " + N(i凷空o(w.BareContext(), nullptr));
       }},
      {"i凷空o(C, parent of a deleted grandchild): rebuilt", "-1 then 2",
       [](World& w) {
         const auto [a, b, c, d] = w.Family();
         w.Delete(d);
         // Kept in a local because C++ does not fix the order in which operands of + are
         // evaluated, and the two calls must run in turn. The first returns -1 for the rebuild;
         // any other value from the second shows that the tables were put right.
         const int32_t first = i凷空o(w.ctx.C, a);
         return N(first) + " then " + N(i凷空o(w.ctx.C, a));
       }},
      {"i凷空1场o(null, ob), (scene without view layers, null), twice", "0 0 -1",
       [](World& w) {
         Object* a = w.Child("A");
         Scene* empty = w.ctx.AddScene("Empty");
         // Stored one by one to fix the call order: the same scene gives 0 on the first call and
         // -1 on the second, so swapping them would change the text.
         const int32_t none = i凷空1场o(nullptr, a);
         const int32_t first = i凷空1场o(empty, nullptr);
         return N(none) + " " + N(first) + " " + N(i凷空1场o(empty, nullptr));
       }},
      {"i凷空1场o(scene, deleted child of a key): not read", "-1",
       [](World& w) {
         const auto [a, b, c, d] = w.Family();
         // Brings the scene's tables up to date first, so the -1 below is due to the deletion
         // alone.
         i凷空1场o(w.ctx.scene, a);
         w.Delete(b);
         return N(i凷空1场o(w.ctx.scene, a));
       }},
      {"十十1o(null, C), 链1o(null, C), 一一1o(null, scene)", "0 keys",
       [](World& w) {
         十十1o(nullptr, w.ctx.C);
         链1o(nullptr, w.ctx.C);
         一一1o(nullptr, w.ctx.scene);
         return N(static_cast<long long>(ObjectTablesG().Mo父Lpare.size())) + " keys";
       }},
      {"十十1o(ob, null C) and 链1o(ob, null C) on empty tables: a line, nothing built",
       "0 keys, 1 boxes",
       [](World& w) {
         Object* a = w.Child("A");
         Object* b = w.Child("B", a);
         // Stores the file without building tables. A is a parent, so a build started by either
         // call would leave a key and fail the row.
         SetMain(w.ctx.C);
         十十1o(a, nullptr);
         链1o(b, nullptr);
         return N(static_cast<long long>(ObjectTablesG().Mo父Lpare.size())) + " keys, " +
                N(w.Boxes()) + " boxes";
       },
       " ,★ C 二二 ψ0"},
      {"链1o(child, context without scene) on built tables: reported", "1 box",
       [](World& w) {
         const auto [a, b, c, d] = w.Family();
         // Cleared after Family built the tables, so the export finds the child and its parent and
         // lacks only the scene.
         w.ctx.C->data.scene = nullptr;
         链1o(b, w.ctx.C);
         return N(w.Boxes("scene 二二 ψ0")) + " box";
       }},
      {"一一1o(child, null scene), then LoPushChild(parent, 1)", "C",
       [](World& w) {
         const auto [a, b, c, d] = w.Family();
         // Takes B out of the tables without changing b->parent. A's first level then holds only
         // C.
         一一1o(b, nullptr);
         卍Lo list{};
         LoPushChild(&list, a, 1);
         return Names(list);
       }},
      {"一一1o(re-parented child whose list was linked): no freed list followed", "B,C",
       [](World& w) {
         const auto [a, b, c, d] = w.Family();
         // Changes the object alone; the tables still list B under A when 一一1o runs. A's first
         // level is expected to stay "B,C".
         b->parent = c;
         一一1o(b, w.ctx.scene);
         卍Lo list{};
         LoPushChild(&list, a, 1);
         return Names(list);
       }},
  });
}

TEST(BadInputScenePlan, StrandPlan) {
  // The rebuild settings with "ip毛发数" = planned, edited by the row, and a groom of n strands.
  using Edit = std::function<void(PropGroup&)>;
  // The order matters: the planned count is set first so that edit can override it, and the
  // settings are complete before the groom is made. The system is kept in w.psys for the calls
  // that follow.
  auto groom = [](World& w, int n, int planned, const Edit& edit = {}) {
    PropGroup& s = w.PlanSettings();
    s.Find("ip毛发数")->data.val = planned;
    // The default Edit is an empty std::function, and calling one throws.
    if (edit) edit(s);
    w.psys = w.System(n);
    return w.Groom(w.psys);
  };
  // Settings edited, a groom of two strands, planned once; the plan.
  auto planned = [=](const Edit& edit, sl_byte useSegWeight = 0) {
    // Builds the row's callback. Everything is captured by copy because the callback runs later,
    // when the arguments of planned no longer exist.
    return [=](World& w) {
      卍头发* g = groom(w, 2, 2, edit);
      凸毛发点数面数2(nullptr, nullptr, w.psys, useSegWeight);
      return Plan(*g);
    };
  };
  // Plans with the settings as they are now, so a row can change one and call this again on the
  // same groom. g must still be in the groom list.
  auto replan = [](World& w, 卍头发* g, sl_byte useSegWeight = 0) {
    凸毛发点数面数2(nullptr, nullptr, w.psys, useSegWeight);
    return Plan(*g);
  };
  auto remove = [](const char* name) { return [=](PropGroup& s) { s.Remove(s.Find(name)); }; };
  auto grooms = [] { return N(static_cast<long long>(L卍头发G.size())) + " grooms"; };
  RunTable({
      {"i凸毛点数Max(null, null, 1)", "0",
       [](World&) { return N(i凸毛点数Max(nullptr, nullptr, 1)); }},
      {"i凸毛点数Max(system without groom)", "0",
       [=](World& w) {
         // Gives another system a groom, so the list is not empty and 0 can only come from
         // matching the system asked about.
         groom(w, 1, 1);
         return N(i凸毛点数Max(nullptr, w.System(2), 1));
       }},
      {"i凸毛点数Max(system without particles, writeMax): -1, setting kept", "-1 10",
       [=](World& w) {
         // No strands at all, with writeMax on. The setting must keep its 10 and not be
         // overwritten by the -1 returned.
         groom(w, 0, 0);
         return N(i凸毛点数Max(nullptr, w.psys, 1)) + " " + N(w.Setting("ip面毛段fac"));
       }},
      {"i凸毛点数Max(keyless particles, writeMax 0): -1, setting kept", "-1 10",
       [](World& w) {
         w.PlanSettings();
         ParticleSystem* psys = w.System(2);
         // Blanked before Groom runs, so the groom is built from particles with no keys and no key
         // array.
         for (int i = 0; i < 2; ++i) psys->particles[i] = ParticleData{};
         w.Groom(psys);
         return N(i凸毛点数Max(nullptr, psys, 0)) + " " + N(w.Setting("ip面毛段fac"));
       }},
      {"i凸毛点数Max(hair object without settings group): nothing counted", "0",
       [](World& w) {
         ParticleSystem* psys = w.System(2);
         // No settings helper has been called in this world, so the hair object really lacks the
         // group here.
         w.Groom(psys);
         return N(i凸毛点数Max(nullptr, psys, 1));
       }},
      {"i凸毛点数Max(\"ip面毛段fac\" missing, writeMax 0)", "4 smoothed",
       [=](World& w) {
         卍头发* g = groom(w, 2, 2, remove("ip面毛段fac"));
         const int32_t r = i凸毛点数Max(nullptr, w.psys, 0);
         return N(r) + (g->resampled ? " smoothed" : " not smoothed");
       }},
      {"i凸毛点数Max(\"ip曲点分段数\" missing): one sample per span", "4",
       [=](World& w) {
         // The setting starts at 10 and is expected to become 4: four keys make three spans, and
         // one sample for each plus the closing key gives 4.
         groom(w, 2, 2, remove("ip曲点分段数"));
         i凸毛点数Max(nullptr, w.psys, 0);
         return N(w.Setting("ip面毛段fac"));
       }},
      {"i凸毛点数Max(\"ip曲点分段数\" retyped as a text): one sample per span", "4",
       [=](World& w) {
         groom(w, 2, 2, [](PropGroup& s) {
           // Removed and added again under the same name, so a lookup by name succeeds and only a
           // type check can reject it.
           s.Remove(s.Find("ip曲点分段数"));
           s.String("ip曲点分段数", "4");
         });
         i凸毛点数Max(nullptr, w.psys, 0);
         return N(w.Setting("ip面毛段fac"));
       }},
      {"i凸毛点数Max after the groom's hair object was deleted", "0, 0 grooms",
       [=](World& w) {
         groom(w, 2, 2);
         w.Delete(w.hair);
         // The call has to finish before grooms() counts the list, because it is the call that
         // drops the groom of the deleted object.
         const int32_t r = i凸毛点数Max(nullptr, w.psys, 1);
         return N(r) + ", " + grooms();
       }},
      {"凸毛发点数面数2(null, null, null, 1)", "0 grooms",
       [=](World&) {
         凸毛发点数面数2(nullptr, nullptr, nullptr, 1);
         return grooms();
       }},
      {"凸毛发点数面数2 without changed flags: nothing planned", "0 0 0 0 |",
       [=](World& w) {
         w.psys = w.System(4);
         // PlanSettings was never called, so no changed flag exists. The four strands are there
         // but keep zero samples, and no tube flags are made.
         return replan(w, w.Groom(w.psys), 1);
       }},
      {"凸毛发点数面数2(\"ip毛发数\" past the strand list)", "4 4 | 0 0",
       [=](World& w) { return replan(w, groom(w, 2, 1000)); }},
      {"凸毛发点数面数2(\"ip毛发数\" negative, missing)", "0 0 | / 0 0 |",
       [=](World& w) {
         // The same groom is planned twice, first with -5 and then with the setting gone. Neither
         // may plan a strand.
         卍头发* g = groom(w, 2, -5);
         const std::string negative = replan(w, g);
         w.Settings().Remove(w.Settings().Find("ip毛发数"));
         return negative + " / " + replan(w, g);
       }},
      {"凸毛发点数面数2(\"fp最长毛\" 0, missing, a text)", "4 4 | 0 0, 2 2 | 0 0, 4 4 | 0 0",
       [=](World& w) {
         卍头发* g = groom(w, 2, 2);
         PropGroup& s = w.Settings();
         // Three runs on one groom, each after a change to the longest length: zero, removed, then
         // a text. The string is built step by step so that the runs keep this order.
         SetPropFloat(s.Find("fp最长毛"), 0.0f);
         std::string text = replan(w, g);
         s.Remove(s.Find("fp最长毛"));
         text += ", " + replan(w, g);
         s.String("fp最长毛", "3");
         return text + ", " + replan(w, g);
       }},
      {"凸毛发点数面数2(\"ip面毛段fac\" and \"ip分段增加\" at the int limits)", "4 4 | 0 0",
       planned(
           [](PropGroup& s) {
             // Adding anything positive to either value would overflow a signed int, which is
             // undefined in C++. The counts must still come out as 4.
             s.Find("ip面毛段fac")->data.val = INT_MAX;
             s.Find("ip分段增加")->data.val = INT_MAX;
           },
           1)},
      {"凸毛发点数面数2(\"bp三角形\" missing): strips stay open", "4 4 | 0 0",
       planned(remove("bp三角形"))},
      {"凸毛发点数面数2(weight groups retyped as ints, missing \"ip栋数\")",
       "-999 -999, weighted 1",
       [=](World& w) {
         卍头发* g = groom(w, 2, 2, [](PropGroup& s) {
           s.Remove(s.Find("ip栋数"));
           // The weight group settings keep their names but hold numbers, so they must not be read
           // as text. With the column count missing as well, -999 is the value expected in each
           // strand.
           s.Int("sp权seg", 1);
           s.Int("sp权栋", 1);
         });
         replan(w, g, 1);
         const auto& strands = *g->activeStrands();
         return N(strands[0].columns) + " " + N(strands[1].columns) + ", weighted " +
                N(g->plan.columnWeighted);
       }},
      {"凸毛发点数面数2(\"sp权栋\" naming a group the scalp lacks)", "2, weighted 1",
       [=](World& w) {
         // The name is a proper text but matches no group on the scalp. The strand is expected to
         // take its 2 columns from "ip栋数", while the plan stays marked as weighted.
         卍头发* g = groom(w, 1, 4, [](PropGroup& s) { s.String("sp权栋", "Nowhere"); });
         replan(w, g);
         return N((*g->activeStrands())[0].columns) + ", weighted " + N(g->plan.columnWeighted);
       }},
      {"凸毛发点数面数2(smoothing keyless strands): no samples, no box per strand",
       "0 0 0 | 0 0 0, 0 boxes",
       [=](World& w) {
         w.PlanSettings().Find("bp毛段小于分段")->data.val = 1;
         w.psys = w.System(3);
         for (int i = 0; i < 3; ++i) w.psys->particles[i] = ParticleData{};
         卍头发* g = w.Groom(w.psys);
         // Counted after the groom is made, so only boxes raised by the planning are compared.
         const int before = w.Boxes();
         const std::string plan = replan(w, g);
         return plan + ", " + N(w.Boxes() - before) + " boxes";
       }},
      {"凸毛发点数面数2(strands of one key, smoothed and not): one sample each",
       "1 1 | 0 0 / 1 1 | 0 0",
       [=](World& w) {
         w.PlanSettings().Find("ip毛发数")->data.val = 2;
         // One key per strand means no span and a length of zero, the case where dividing by
         // either would fail. The row plans it without smoothing and then with it.
         w.psys = NewHairSystem(w.arena, NewHairSettings(w.arena, "Hair"),
                                {{{0.2f, 0.5f, 0}}, {{0.4f, 0.5f, 0}}});
         卍头发* g = w.Groom(w.psys);
         const std::string plain = replan(w, g, 1);
         w.Settings().Find("bp毛段小于分段")->data.val = 1;
         return plain + " / " + replan(w, g, 1);
       }},
      {"凸毛发点数面数2(child mode, cache shorter than totchild)", "2 0 0 | 0 0 0",
       [=](World& w) {
         PropGroup& s = w.PlanSettings();
         s.Find("bp子级")->data.val = 1;
         s.Find("ip毛发数")->data.val = 3;
         w.psys = w.System(1, 1);
         // The cache holds a single strand of two keys while the child count is set to 3. The
         // first child gets 2 samples; the other two must get none, since nothing in the cache
         // backs them.
         SetChildCache(w.arena, w.psys, {{{0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}}}, 3);
         return replan(w, w.Groom(w.psys, true), 1);
       }},
      {"凸毛发点数面数2 after the groom's hair object was deleted", "0 grooms",
       [=](World& w) {
         groom(w, 2, 2);
         w.Delete(w.hair);
         // The scalp is still valid and only the hair object is gone, so the groom has to be
         // dropped without reading its stored pointer.
         凸毛发点数面数2(w.scalp.ob, nullptr, w.psys, 1);
         return grooms();
       }},
      {"i凸毛点数Max(object whose name fills ID.name): the trace stops at the array", "done",
       [](World& w) {
         Object* ob = w.Child("X");
         std::memset(ob->id.name + 2, 'x', sizeof ob->id.name - 2);
         // A zero flag would end the string by chance and hide a read past the name. With these
         // bytes an overrun prints extra letters, while the expected line has exactly 64, the
         // array's size less the two-letter code.
         ob->id.flag = 0x7979;  // "yy" right after the name
         i凸毛点数Max(ob, nullptr, 0);
         return std::string("done");
       },
       "o=" + std::string(64, 'x') + "\n"},
      {"冖凸1毛累长(null, out), (keys without array), (negative totkey)", "0 0 0 untouched",
       [](World&) {
         float out[12];
         for (float& x : out) x = kUnset;
         // noArray claims three keys but has a null array, and negative has a count below zero.
         // Both must give length 0, and none of the 12 floats may be written.
         ParticleData noArray{}, negative{};
         noArray.totkey = 3;
         negative.totkey = -2;
         const float a = 冖凸1毛累长(nullptr, out);
         const float b = 冖凸1毛累长(&noArray, out);
         const float c = 冖凸1毛累长(&negative, out);
         bool untouched = true;
         for (float x : out) untouched = untouched && x == kUnset;
         return F(a) + " " + F(b) + " " + F(c) + (untouched ? " untouched" : " written");
       }},
      {"冖凸1毛累长(particle, null out)", "3",
       [](World& w) { return F(冖凸1毛累长(&w.System(1)->particles[0], nullptr)); }},
  });
}

// Rows for the weights read from the scalp's vertex groups at the strand roots, and for counting
// weighted loops. Weights are judged by what lands in the strand slots, so each groom starts with
// them unset.
TEST(BadInputScenePlan, RootWeights) {
  // A groom of two strands on the world's scalp with every weight slot unset; "sp权seg" names
  // group when given.
  auto groomed = [](World& w, const char* group = nullptr) {
    // Set before the groom is made; without a name the setting is not created at all.
    if (group) w.Settings().String("sp权seg", group);
    ParticleSystem* psys = w.System(2);
    UnsetWeights(w.Groom(psys));
    return psys;
  };
  // The segment weights of the groom of psys.
  auto seg = [](ParticleSystem* psys) {
    // Looks the groom up again by its system instead of keeping a pointer, because an export may
    // have dropped or rebuilt it.
    for (const 卍头发& g : L卍头发G)
      if (g.psys == psys) return Weights(&g, &卍毛::weightSeg);
    return std::string("no groom");
  };
  // The segment weight export on the groom of psys.
  auto weigh = [=](World& w, ParticleSystem* psys, int32_t power = 1) {
    // Uses the scalp the world holds now, which a row may have replaced. The export's return value
    // is ignored; the text comes from the slots.
    凸毛发权seg(w.scalp.ob, w.hair, psys, power);
    return seg(psys);
  };
  RunTable({
      {"凸毛发权seg(null, null, null, 1), 凸毛发权栋数(...), 凸毛发权三角形(...)", "0 0 0",
       [](World&) {
         return N(凸毛发权seg(nullptr, nullptr, nullptr, 1)) + " " +
                N(凸毛发权栋数(nullptr, nullptr, nullptr, 1)) + " " +
                N(凸毛发权三角形(nullptr, nullptr, nullptr, 1));
       }},
      {"凸毛发权seg(group missing from the scalp)", "unset unset",
       [=](World& w) { return weigh(w, groomed(w, "Nowhere")); }},
      {"凸毛发权seg(\"sp权seg\" retyped as an int, settings group missing)", "unset unset",
       [=](World& w) {
         w.Settings().Int("sp权seg", 7);
         ParticleSystem* psys = groomed(w);
         // This result is not compared, but a write would still be caught: the slots are not reset
         // before the second call, so the final text would show it.
         weigh(w, psys);
         w.props.Root(w.hair->id).Remove(w.Settings().prop);
         return weigh(w, psys);
       }},
      {"凸毛发权seg(scalp of the wrong type), (mesh object without data)", "unset unset",
       [=](World& w) {
         // Keeps the original pointers while the world's scalp is swapped for an object of another
         // type, then puts them back for the second half.
         MeshObject mesh = w.scalp;
         w.scalp.ob = w.Live(NewObject(w.arena, "Empty", kEmptyType, nullptr));
         const std::string wrongType = weigh(w, groomed(w, "G"));
         w.scalp = mesh;
         // The copy and w.scalp point to the same object, so the next groom sees a mesh object
         // without data.
         mesh.ob->data = nullptr;
         const std::string noData = weigh(w, groomed(w));
         return wrongType == noData ? noData : wrongType + " / " + noData;
       }},
      {"凸毛发权seg(scalp mesh without vertices, group kept)", "0 0",
       [=](World& w) {
         w.scalp = NewMeshObject(w.arena, "Bare", {}, {});
         w.scalp.ob->id.us = 1;
         // The group exists but there is no vertex to carry a weight, so 0 is expected, unlike the
         // missing group above, which leaves the slots unset.
         AddVertexGroup(w.arena, w.scalp.ob, "G");
         return weigh(w, groomed(w, "G"));
       }},
      {"凸毛发权seg(keyless particles): untouched", "unset unset",
       [=](World& w) {
         w.Settings().String("sp权seg", "G");
         ParticleSystem* psys = w.System(2);
         // Done by hand instead of through groomed, because the particles have to be blanked
         // between making the system and making the groom.
         for (int i = 0; i < 2; ++i) psys->particles[i] = ParticleData{};
         UnsetWeights(w.Groom(psys));
         return weigh(w, psys);
       }},
      {"凸毛发权seg(power 0, -1, INT_MIN, INT_MAX): finite weights", "1 1",
       [=](World& w) {
         ParticleSystem* psys = groomed(w, "G");
         std::string text;
         for (int32_t power : {0, -1, INT_MIN, INT_MAX}) {
           // Resets the slots for each power, so a call that writes nothing cannot pass on the
           // values of the one before. The world's only groom is the first in the list.
           UnsetWeights(&L卍头发G.front());
           const std::string got = weigh(w, psys, power);
           // Keeps the first result, and after that only results other than "1 1", so one bad
           // power cannot be covered up by a good one after it.
           if (text.empty() || got != "1 1") text = got;
         }
         return text;
       }},
      {"凸毛发权seg after the scalp's vertex array shrank", "1 1",
       [=](World& w) {
         ParticleSystem* psys = groomed(w, "G");
         // Shrinks the array after the groom exists. The quad's loops still name vertices 2 and 3,
         // which are gone, so the polygon count is cleared as well.
         ReallocVerts(w.arena, w.scalp.me, 2);
         w.scalp.me->totpoly = 0;
         return weigh(w, psys);
       }},
      {"凸毛发权栋数 after the groom's hair object was deleted: a new groom, nothing read", "done",
       [=](World& w) {
         w.Settings().String("sp权栋", "G");
         ParticleSystem* psys = groomed(w);
         w.Delete(w.hair);
         // A second hair object takes the freed one's place with the same system. The old groom
         // still points at the freed block and must be replaced without reading it.
         Object* next = w.Live(w.ctx.AddObject("Hair2", OB_MESH, nullptr, false));
         凸毛发权栋数(w.scalp.ob, next, psys, 1);
         return std::string("done");
       }},
      {"i凸权重面ξ忽略(null, \"G\"), (psys, null), (psys, \"\")", "-1 -1 -1",
       [=](World& w) {
         ParticleSystem* psys = groomed(w);
         // Bad arguments give -1. The next row shows the other case: a valid system with nothing
         // to count gives 0.
         const int32_t none = i凸权重面ξ忽略(nullptr, "G");
         const int32_t unnamed = i凸权重面ξ忽略(psys, nullptr);
         return N(none) + " " + N(unnamed) + " " + N(i凸权重面ξ忽略(psys, ""));
       }},
      {"i凸权重面ξ忽略(group missing), (scalp without polygons)", "0 0",
       [=](World& w) {
         ParticleSystem* psys = groomed(w);
         const int32_t missing = i凸权重面ξ忽略(psys, "Nowhere");
         w.scalp.me->totpoly = 0;
         return N(missing) + " " + N(i凸权重面ξ忽略(psys, "G"));
       }},
      {"i凸权重面ξ忽略(a loop naming a vertex past the array)", "3",
       [=](World& w) {
         ParticleSystem* psys = groomed(w);
         // The quad has four loops over four vertices. Index 99 lies past the array, so that loop
         // is skipped and the other three painted ones count, giving 3.
         Loops(w.scalp.me)[0].v = 99;
         return N(i凸权重面ξ忽略(psys, "G"));
       }},
      {"i凸权重面ξ忽略(scalp of the wrong type)", "0",
       [=](World& w) {
         ParticleSystem* psys = w.System(1);
         Object* empty = w.Live(NewObject(w.arena, "Empty", kEmptyType, nullptr));
         SetMain(w.ctx.C);
         // Called directly because Groom would pass the world's mesh scalp. The system itself
         // hangs on that mesh, so a result of 0 shows that the count uses the groom's scalp.
         凸凷L发0(psys, empty, w.hair, 0);
         return N(i凸权重面ξ忽略(psys, "G"));
       }},
  });
}
