"""The add-on inside Debian's Blender 3.4, run in the background from the installed zip:
registration, the settings group, the rebuild through the operators on a scalp with
Blender-generated hair, changed flags, and every operator on bad ground."""
import ctypes
import faulthandler
import os
import re
import sys

import bpy

faulthandler.enable()  # a crash inside Blender shows the Python line that led to it

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from addon_common import (activate, add_hair, check, clear_scene, finish, install,  # noqa: E402
                          make_scalp)

# The checks of the filled mesh (validate, UVs, material slots, moved positions) need a mesh
# writer that writes Blender 3.4's layers; off, the add-on's empty-again mesh is checked instead.
WRITER_WRITES_LAYERS = True

# Every setting the library reads from "pp毛发o", by the kind its name gives.
LIBRARY_SETTINGS = (
    "ip毛发数 ip毛点数Max ip面毛段fac ip曲点分段数 ip栋数 ip减栋数 ip分段增加 ip夹角精减fac "
    "bp子级 bp三角形 bp夹角精减 bp毛段小于分段 bp删除相近毛 bp随机方向 bp修正与隔点线Λ bp平滑Λ "
    "bp自动弓方向 bp毛数变了 bp面点数变了 bp毛seg数变了 bptwisted bp更新权 bp更新mat bpUV变了 "
    "bp换了头皮 bp切换子级 bp不同激活毛发 fp最长毛 fp节偏移 fp删除距离fac fp根宽 fp中宽 fp尾宽 "
    "fp宽因子 fp宽指数 fp自动宽因子 fp根延长 fp弓因子 fp扭曲距离阈值 fpUV缩放因子 sp权seg sp权栋 "
    "sp权三角形 sp权remove sp权mat").split()
KINDS = {"ip": "INT", "bp": "BOOLEAN", "fp": "FLOAT", "sp": "STRING"}
SUMMARY = re.compile(r"^Hair cards: \d+ strands kept, \d+ faces, \d+\.\d\d s$")


def refused(op, words):
    """op() must be refused with an error report naming words, and no Python error."""
    try:
        result = op()
    except RuntimeError as e:
        text = str(e)
        check("Traceback" not in text and words in text, f"report {text!r} (wanted {words!r})")
        return
    check(False, f"{op} gave {result} on bad ground instead of a report")


def test_settings(addon):
    group = bpy.types.Object.bl_rna.properties.get("pp毛发o")
    check(group is not None and group.type == "POINTER", "pp毛发o is a group on the object")
    props = group.fixed_type.properties
    for name in LIBRARY_SETTINGS:
        p = props.get(name)
        if p is None:
            check(False, f"setting {name} missing")
            continue
        check(p.type == KINDS[name[:2]], f"{name} is {p.type}")
        check(p.name.isascii() and p.name and p.description.isascii() and p.description,
              f"{name}: English label and tooltip ({p.name!r})")
        if p.type in ("INT", "FLOAT"):
            check(p.hard_min <= p.soft_min <= p.default <= p.soft_max <= p.hard_max,
                  f"{name}: default {p.default} within {p.soft_min}..{p.soft_max}")
    # A first click gives cards: several columns, a visible width, a bow, the flags raised.
    defaults = {name: props[name].default for name in ("ip栋数", "fp中宽", "fp弓因子", "bp毛数变了")}
    check(defaults["ip栋数"] >= 1 and defaults["fp中宽"] > 0 and defaults["bp毛数变了"],
          f"first-click defaults {defaults}")
    # Each setting raises exactly the changed flags the library redoes its step for.
    expected = {"fp根宽": {"bptwisted"}, "ip栋数": {"bp面点数变了"}, "fpUV缩放因子": {"bpUV变了"},
                "ip毛发数": {"bp毛数变了", "bp面点数变了"},
                "ip面毛段fac": {"bp毛seg数变了", "bp面点数变了"},
                "sp权栋": {"bp更新权", "bp面点数变了"}, "bp删除相近毛": {"bp毛数变了", "bp面点数变了"},
                "bp子级": {"bp切换子级", "bp毛数变了", "bp面点数变了", "bp毛seg数变了"},
                "fp节偏移": set()}
    bpy.ops.mesh.primitive_cube_add()
    probe = bpy.context.active_object
    s = getattr(probe, "pp毛发o")
    for name, flags in expected.items():
        addon.settings.clear_flags(s)
        value = getattr(s, name)
        setattr(s, name, "roots" if isinstance(value, str) else
                (not value) if isinstance(value, bool) else value + 1)
        got = set(addon.settings.raised(s))
        check(got == flags, f"{name} raises {sorted(got)}, wanted {sorted(flags)}")
    bpy.data.objects.remove(probe)


def mesh_counts(me):
    return len(me.vertices), len(me.edges), len(me.loops), len(me.polygons)


def check_mesh(result, hair):
    me = hair.data
    # Grown through Blender to exactly the counts the library returned (and then filled, or
    # emptied again when the library cannot fill it in this Blender).
    grown = mesh_counts(me) if WRITER_WRITES_LAYERS else result["grown"] or mesh_counts(me)
    want = (result["verts"], result["edges"], result["loops"], result["faces"])
    check(grown == want, f"hair mesh {grown} vs the library's counts {want}")
    check(SUMMARY.match(result["line"]), f"report line {result['line']!r}")
    check(not addon_flags(hair), f"flags cleared after the build: {addon_flags(hair)}")
    check(len(hair.material_slots) >= 1, "the cards have a material slot")
    if not WRITER_WRITES_LAYERS:
        print("skipped: validate, UVs and material indices (mesh writer, Blender 3.4 layers)")
        return
    check(not me.validate(verbose=True), "mesh.validate() finds nothing to correct")
    uv = me.uv_layers.active.data
    check(all(0.0 <= d.uv[0] <= 1.0 and 0.0 <= d.uv[1] <= 1.0 for d in uv), "UVs in [0, 1]")
    check(all(p.material_index < len(hair.material_slots) for p in me.polygons),
          "material indices within the slots")


def addon_flags(hair):
    return sys.modules["strandloom"].settings.raised(getattr(hair, "pp毛发o"))


def test_build(addon, scalp, psys):
    ops, last = bpy.ops.strandloom, addon.operators.last_result
    activate(scalp)
    check(not psys.particles, "the hair has never been edited: no keys stored yet")
    check(ops.build() == {"FINISHED"}, "Build hair cards on the scalp")
    hair = addon.operators.hair_object_of(scalp, psys)
    check(hair is not None and hair.name in bpy.context.scene.objects, "a hair object beside it")
    if hair is None:
        return
    check_mesh(last, hair)
    check(last["kept"] == len(psys.particles) == 40, f"{last['kept']} strands kept of 40")
    check({"grow", "plan", "nearest faces"} <= set(last["steps"]), f"steps {last['steps']}")
    s = getattr(hair, "pp毛发o")
    check(s.fp最长毛 > 0 and s.ip毛点数Max == 5 and s.ip毛发数 == 40,
          f"measured {s.fp最长毛}, {s.ip毛点数Max} keys, {s.ip毛发数} strands")
    before = (last["verts"], last["edges"], last["loops"], last["faces"])
    positions = [v.co.copy() for v in hair.data.vertices]

    # A width changes positions only: the mesh keeps its faces.
    activate(hair)
    s.fp根宽 *= 2
    check(addon_flags(hair) == ["bptwisted"], f"root width raises {addon_flags(hair)}")
    check(ops.build() == {"FINISHED"}, "rebuild after the root width")
    check("plan" not in last["steps"] and "nearest faces" not in last["steps"],
          f"root width rebuild ran {last['steps']}")
    check((last["verts"], last["faces"]) == (before[0], before[3]), "same counts after a width")
    if WRITER_WRITES_LAYERS:
        check("positions" in last["steps"] and "grow" not in last["steps"],
              f"root width rebuild ran {last['steps']}")
        check([v.co for v in hair.data.vertices] != positions, "the root width moved vertices")

    # One more column: a new layout with a third more vertices per cross-section.
    s.ip栋数 = 3
    check(addon_flags(hair) == ["bp面点数变了"], f"columns raise {addon_flags(hair)}")
    check(ops.build() == {"FINISHED"}, "rebuild after the columns")
    check({"plan", "grow"} <= set(last["steps"]), f"columns rebuild ran {last['steps']}")
    check(last["verts"] * 3 == before[0] * 4, f"vertices {before[0]} -> {last['verts']}")
    check_mesh(last, hair)

    # Live update rebuilds on the change itself.
    s.live_update = True
    s.fp尾宽 = 0.001
    check(not addon_flags(hair), f"live update rebuilt and cleared {addon_flags(hair)}")
    s.live_update = False

    # Undo, redo and file loads drop the library's grooms: the next rebuild starts afresh.
    addon.operators.forget_grooms()
    s.fp尾宽 = 0.002
    check(ops.build() == {"FINISHED"} and {"nearest faces", "plan"} <= set(last["steps"]),
          f"rebuild after the grooms were dropped ran {last['steps']}")
    check(ops.update_positions() == {"FINISHED"}, "Update positions only")
    if WRITER_WRITES_LAYERS:
        check("positions" in last["steps"] and "grow" not in last["steps"],
              f"update positions ran {last['steps']}")
    check_mesh(last, hair)
    # A copy of the hair object claims the same system: its build makes its own groom.
    twin = hair.copy()
    twin.data = hair.data.copy()
    bpy.context.scene.collection.objects.link(twin)
    activate(twin)
    getattr(twin, "pp毛发o").fp弓因子 = 0.5
    check(ops.build() == {"FINISHED"} and "nearest faces" in last["steps"],
          f"build on a copy of the hair object ran {last['steps']}")
    bpy.data.objects.remove(twin)
    # From the scalp's side, nothing changed: the cards are built afresh from the hair.
    activate(scalp)
    check(ops.build() == {"FINISHED"} and "grow" in last["steps"], "Build again from the scalp")


def clustered_scalp():
    """A 6 x 6 grid of vertices 0.2 apart with a tiny triangle beside three of them, and hair
    from every vertex (root i at vertex i's place, in Blender's order). Each triangle's corners
    lie within 0.005 of their grid vertex: four roots that are near one another at 0.01."""
    verts = [(i * 0.2, j * 0.2, 0.0) for i in range(6) for j in range(6)]
    faces = [(6 * i + j, 6 * i + j + 1, 6 * i + j + 7, 6 * i + j + 6)
             for i in range(5) for j in range(5)]
    for x, y in ((0.2, 0.4), (0.8, 0.8), (0.6, 0.0)):
        faces.append((len(verts), len(verts) + 1, len(verts) + 2))
        verts += [(x + 0.002, y + 0.001, 0.0), (x + 0.004, y + 0.001, 0.0),
                  (x + 0.003, y + 0.003, 0.0)]
    me = bpy.data.meshes.new("Clustered")
    me.from_pydata(verts, [], faces)
    scalp = bpy.data.objects.new("Clustered", me)
    bpy.context.scene.collection.objects.link(scalp)
    activate(scalp)
    bpy.ops.object.particle_system_add()
    psys = scalp.particle_systems.active
    psys.settings.type = "HAIR"
    psys.settings.count = len(verts)
    psys.settings.emit_from = "VERT"
    psys.settings.use_emit_random = False
    psys.settings.hair_step = 8
    return scalp, psys


def roots(psys):
    """Blender's root of every particle (HairKey.world_co, not in RNA), rounded to 1e-4."""
    return [tuple(round(c, 4) for c in (ctypes.c_float * 3).from_address(
        p.hair_keys[0].as_pointer() + 24)) for p in psys.particles]


def grid_place(root):
    return round(root[0] / 0.2), round(root[1] / 0.2)


def test_particle_edit(addon, scalp, psys):
    ops, particle = bpy.ops.strandloom, bpy.ops.particle
    activate(scalp)
    refused(ops.select_near_roots, "Particle Edit")
    refused(ops.select_surplus_keys, "Particle Edit")
    clustered, hair_system = clustered_scalp()
    particle.particle_edit_toggle()
    check(bpy.context.mode == "PARTICLE", "particle edit mode")
    edit = addon.edit_data.EditData
    # Expected: in each group of near roots the first particle stays unselected, the rest are
    # chosen; the lone grid roots never are.
    found = roots(hair_system)
    groups = {}
    for i, root in enumerate(found):
        groups.setdefault(grid_place(root), []).append(i)
    near = sorted(i for group in groups.values() if len(group) > 1 for i in group[1:])
    check(len(found) == 45 and len(near) == 9, f"{len(found)} roots, {len(near)} near")
    kept = sorted(r for i, r in enumerate(found) if i not in near)
    # Rekeyed strands: Blender leaves their hair keys' world positions at the origin.
    particle.select_all(action="SELECT")
    particle.rekey(keys_number=9)
    check(ops.select_near_roots() == {"FINISHED"}, "Select near roots")
    check(edit(hair_system).selected() == (9, 9),
          f"edit data: {edit(hair_system).selected()} keys and roots selected, wanted 9 roots")
    # What Blender's own operators act on: the selection it shows.
    check(particle.delete(type="PARTICLE") == {"FINISHED"}, "delete the selected particles")
    check(sorted(roots(hair_system)) == kept,
          f"{len(hair_system.particles)} particles left after deleting the near roots, wanted "
          f"the {len(kept)} first of each group")
    # Hidden strands are never selected (deleting them would lose hair the artist cannot see).
    particle.select_all(action="SELECT")
    particle.hide(unselected=False)
    getattr(addon.operators.hair_object_of(scalp, psys), "pp毛发o").select_distance = 0.5
    check(ops.select_near_roots() == {"FINISHED"} and edit(hair_system).selected() == (0, 0),
          f"near roots among hidden strands: {edit(hair_system).selected()} selected")
    particle.reveal(select=False)
    particle.delete(type="PARTICLE")
    check(len(hair_system.particles) == len(kept), "nothing hidden was selected")
    # Surplus keys: some strands lose their tip (7 of the 8 segments, so the longest strand is
    # one of the others) and are rekeyed to 18 keys, 17 / 7 times as dense. Every second key
    # but the root is surplus, and the one before the tip: 9 keys a strand.
    particle.select_all(action="DESELECT")
    particle.select_random(ratio=0.4, seed=4, type="HAIR")
    particle.hide(unselected=True)
    particle.select_all(action="DESELECT")
    particle.select_tips()
    particle.delete(type="KEY")
    particle.select_all(action="SELECT")
    particle.rekey(keys_number=18)
    particle.reveal(select=True)  # replaced by the operator's choice
    dense = [i for i, p in enumerate(hair_system.particles) if len(p.hair_keys) == 18]
    check(0 < len(dense) < len(kept), f"{len(dense)} dense strands")
    check(ops.select_surplus_keys() == {"FINISHED"}, "Select surplus keys")
    check(edit(hair_system).selected() == (9 * len(dense), 0),
          f"edit data: {edit(hair_system).selected()} keys and roots selected, wanted "
          f"{9 * len(dense)} keys")
    tips = [p.hair_keys[-1].co_local.copy() for p in hair_system.particles]
    particle.delete(type="KEY")
    check(all(len(p.hair_keys) == 9 for p in hair_system.particles),
          f"keys left after deleting the surplus keys: "
          f"{sorted({len(p.hair_keys) for p in hair_system.particles})}, wanted 9 a strand")
    check([p.hair_keys[-1].co_local for p in hair_system.particles] == tips, "the tips stay")
    particle.particle_edit_toggle()
    bpy.data.objects.remove(clustered)
    # The groom's own scalp, through its hair object's distance.
    activate(scalp)
    particle.particle_edit_toggle()
    getattr(addon.operators.hair_object_of(scalp, psys), "pp毛发o").select_distance = 0.5
    hair_keys = [k.co_local.copy() for p in psys.particles for k in p.hair_keys]
    check(ops.select_near_roots() == {"FINISHED"}, "Select near roots on the groom's scalp")
    keys, chosen = edit(psys).selected()
    check(0 < chosen == keys < len(psys.particles), f"{chosen} near roots selected at 0.5")
    check([k.co_local for p in psys.particles for k in p.hair_keys] == hair_keys,
          "selecting moves no hair key")
    particle.particle_edit_toggle()


def test_bad_ground(addon, scalp, psys):
    hair = addon.operators.hair_object_of(scalp, psys)
    ops = bpy.ops.strandloom
    every = (ops.build, ops.update_positions, ops.remove)
    bpy.ops.mesh.primitive_cube_add(location=(5, 0, 0))
    cube = bpy.context.active_object
    for op in every:
        refused(op, "has no hair particle system")
    bpy.ops.object.camera_add()
    for op in every:
        refused(op, "is no mesh")
    bare = make_scalp("Bare")
    add_hair(bare, count=0)
    refused(ops.build, "has no hair keys")
    activate(None)
    refused(ops.build, "No active object")
    # The library missing for this Blender: a report, never a traceback.
    library, path = addon.library, addon.library.library_path
    library.reset()
    library.library_path = lambda version=None: "/nonexistent/libstrandloom64.so"
    activate(scalp)
    refused(ops.build, "No strandloom library for Blender")
    library.library_path = path
    library.reset()
    check(library.library_path((4, 1)) is None and library.library_path((2, 93)) is not None,
          "a build for 2.93 and 3.4 only")
    # Remove, then every operator once the hair object is gone.
    activate(hair)
    check(ops.remove() == {"FINISHED"}, "Remove hair cards")
    check(addon.operators.hair_object_of(scalp, psys) is None, "the hair object is gone")
    activate(scalp)
    refused(ops.update_positions, "No hair cards")
    refused(ops.remove, "No hair cards")
    check(ops.build() == {"FINISHED"}, "Build again after Remove")
    hair = addon.operators.hair_object_of(scalp, psys)
    bpy.data.objects.remove(hair)  # deleted behind the add-on's back
    refused(ops.update_positions, "No hair cards")
    check(ops.build() == {"FINISHED"}, "Build after the hair object was deleted")
    hair = addon.operators.hair_object_of(scalp, psys)
    bpy.data.objects.remove(cube)
    bpy.data.objects.remove(scalp)  # the scalp deleted under its cards
    activate(hair)
    refused(ops.build, "has been deleted")
    refused(ops.update_positions, "has been deleted")


def main():
    addon = install()
    clear_scene()
    scalp = make_scalp()
    psys = add_hair(scalp)
    test_settings(addon)
    for test in (test_build, test_particle_edit, test_bad_ground):
        try:
            test(addon, scalp, psys)
        except Exception as e:  # a failed check must not hide the others
            import traceback
            traceback.print_exc()
            check(False, repr(e))
    bpy.ops.preferences.addon_disable(module="strandloom")
    check("strandloom" not in bpy.context.preferences.addons, "the add-on disables")
    finish("add-on tests")


main()
