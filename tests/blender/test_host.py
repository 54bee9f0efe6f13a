"""Runs inside Debian's Blender 3.4 (blender -b --factory-startup --python ...): builds a real
scene with Blender's own operators, loads the 3.4 build of the library through
python/strandloom.py and compares what it reads from Blender's memory with what Blender says."""
import ctypes
import os
import sys

import bpy
from mathutils import Matrix, Vector

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "python"))
import strandloom  # noqa: E402

problems = []


def check(ok, what):
    if not ok:
        problems.append(what)
        print("FAIL:", what)


def load():
    path = os.environ.get("STRANDLOOM_LIBRARY") or strandloom.find_library()
    check(strandloom.running_host() == "blender-3.4", "binding picks the 3.4 build in Blender 3")
    return strandloom.load(path)


def clear_scene():
    bpy.ops.object.select_all(action="SELECT")
    bpy.ops.object.delete()


def make_scalp():
    """A UV sphere with the vertex group "roots": weight z / radius on the upper half."""
    bpy.ops.mesh.primitive_uv_sphere_add(segments=16, ring_count=8, radius=1.0)
    scalp = bpy.context.active_object
    scalp.name = "Scalp"
    group = scalp.vertex_groups.new(name="roots")
    for v in scalp.data.vertices:
        if v.co.z > 0:
            group.add([v.index], round(v.co.z, 3), "REPLACE")
    return scalp


def make_hair(scalp, count=40):
    """A hair particle system that Blender generates; its particles exist on the original data
    only after particle edit mode has been entered once."""
    bpy.context.view_layer.objects.active = scalp
    bpy.ops.object.particle_system_add()
    psys = scalp.particle_systems.active
    psys.settings.type = "HAIR"
    psys.settings.count = count
    psys.settings.hair_length = 0.5
    psys.settings.hair_step = 4
    bpy.ops.particle.particle_edit_toggle()
    bpy.ops.particle.particle_edit_toggle()
    return psys


# The hair object's settings group, registered as the add-on does, with one member of each kind.
SETTINGS = {
    "fp最长毛": (bpy.props.FloatProperty, -1.0),
    "ip毛发数": (bpy.props.IntProperty, 40),
    "bp毛数变了": (bpy.props.BoolProperty, True),
    "sp权seg": (bpy.props.StringProperty, "roots"),
}


def register_settings():
    group = type("HairSettings", (bpy.types.PropertyGroup,),
                 {"__annotations__": {name: kind() for name, (kind, _) in SETTINGS.items()}})
    bpy.utils.register_class(group)
    setattr(bpy.types.Object, "pp毛发o", bpy.props.PointerProperty(type=group))


def make_hair_object():
    bpy.ops.mesh.primitive_plane_add()
    hair = bpy.context.active_object
    hair.name = "Hair"
    settings = getattr(hair, "pp毛发o")
    for name, (_, value) in SETTINGS.items():
        setattr(settings, name, value)  # stored as ID properties of the object from now on
    return hair


def test_groom(lib, scalp, psys):
    hair = make_hair_object()
    check(len(psys.particles) == 40, f"Blender made {len(psys.particles)} particles")
    ps = psys.as_pointer()
    lib.凸凷L发0(ps, scalp.as_pointer(), hair.as_pointer(), 0)
    n = lib.i凸多少毛卩(ps, 0)
    check(n == len(psys.particles), f"strand count {n} vs {len(psys.particles)} particles")
    counts = (ctypes.c_int32 * n)()
    lib.凸毛点数(ps, counts)
    keys = [len(p.hair_keys) for p in psys.particles]
    check(list(counts) == keys,
          f"strand point counts {list(counts)[:5]}... vs hair keys {keys[:5]}...")
    # Every particle's length over its keys, read by the library from ParticleData/HairKey.
    particles = ctypes.cast(ctypes.c_void_p(ps + 24), ctypes.POINTER(ctypes.c_void_p))[0]
    worst = 0.0
    for i, p in enumerate(psys.particles):
        pa = particles + 200 * i
        points = (ctypes.c_float * (3 * len(p.hair_keys)))()
        length = lib.冖凸1毛累长(pa, points)
        mine = [Vector(points[3 * k:3 * k + 3]) for k in range(len(p.hair_keys))]
        # Run in the background, Blender gives the keys in hair space only (co_local; "co" needs
        # an evaluated modifier mesh); the hair-space to world map is rigid, so lengths agree.
        local = [k.co_local for k in p.hair_keys]
        expected = sum((b - a).length for a, b in zip(local, local[1:]))
        mine_length = sum((b - a).length for a, b in zip(mine, mine[1:]))
        worst = max(worst, abs(length - expected), abs(mine_length - expected))
        # The root lies on the scalp (a UV sphere of radius 1: its faces lie just inside).
        check(0.9 < mine[0].length < 1.0 + 1e-4, f"root {tuple(mine[0])} off the scalp")
    check(worst < 1e-4, f"strand lengths / key positions differ from hair_keys by {worst}")
    # The longest strand goes into the float setting "fp最长毛" of the registered group.
    longest = lib.f凸创建粒子毛发1(ps, scalp.as_pointer(), hair.as_pointer())
    want = max(sum((b.co_local - a.co_local).length for a, b in zip(p.hair_keys, p.hair_keys[1:]))
               for p in psys.particles)
    check(abs(longest - want) < 1e-4, f"longest strand {longest} vs {want}")
    stored = getattr(hair, "pp毛发o").fp最长毛
    check(abs(stored - longest) < 1e-6, f"fp最长毛 holds {stored}, the library found {longest}")
    # Every strand gets its nearest scalp face, read through the scalp's polygons and loops.
    check(lib.b凸L毛序L检测ξ面lastG是空0(ps) == 1, "nearest faces missing before the search")
    lib.凸集最近头皮面ξlast3(ps, scalp.as_pointer(), hair.as_pointer(), 0, n, 0, 0.2, 1)
    check(lib.b凸L毛序L检测ξ面lastG是空0(ps) == 0, "every strand has its nearest scalp face")
    # Scalp polygons marked from the vertices weighted above 0.2 in "roots": one mark per use.
    group = scalp.vertex_groups["roots"]

    members = {v.index for v in scalp.data.vertices if group.index in (g.group for g in v.groups)}
    heavy = {i for i in members if group.weight(i) > 0.2}
    want = sum(1 for poly in scalp.data.polygons for v in poly.vertices if v in heavy)
    marks = lib.i凸权重面ξ忽略(ps, "roots".encode())
    check(marks == want and want > 0, f"weighted-face marks {marks} vs {want} from weight(i)")
    lib.凸灬G()


def test_bone_rolls(lib):
    bpy.ops.object.armature_add()
    arm = bpy.context.active_object
    bpy.ops.object.mode_set(mode="EDIT")
    eb = arm.data.edit_bones[0]
    eb.tail = (0.3, 0.4, 1.2)
    eb.roll = 0.7
    bpy.ops.object.mode_set(mode="OBJECT")
    bone = arm.data.bones[0]
    _, expected = bpy.types.Bone.AxisRollFromMatrix(bone.matrix)
    roll = lib.f凸计算pb骨roll(arm.pose.bones[0].as_pointer())
    check(abs(roll - expected) < 1e-5, f"pose bone roll {roll} vs AxisRollFromMatrix {expected}")
    m = Matrix.Rotation(0.4, 3, "X") @ Matrix.Rotation(-1.1, 3, "Z")
    m3 = (ctypes.c_float * 9)(*[m[c][r] for r in range(3) for c in range(3)])
    axis = (ctypes.c_float * 3)()
    r = ctypes.c_float()
    got = lib.凸m3_Φ_roll(m3, axis, ctypes.byref(r))
    want_axis, want = bpy.types.Bone.AxisRollFromMatrix(m)
    check(abs(got - want) < 1e-5, f"matrix roll {got} vs AxisRollFromMatrix {want}")
    check((Vector(axis) - want_axis).length < 1e-5, f"axis {list(axis)} vs {tuple(want_axis)}")


def test_parents_and_selection(lib):
    C = bpy.context.as_pointer()
    bpy.ops.mesh.primitive_cube_add()
    parent = bpy.context.active_object
    parent.name = "Parent"
    kids = []
    for i in range(3):
        bpy.ops.mesh.primitive_cube_add(location=(i * 3, 0, 0))
        kid = bpy.context.active_object
        kid.parent = parent
        kids.append(kid)
    kids[2].hide_viewport = True
    lib.SetMain(C)
    lib.凷Base(C, 1)
    lib.凷o(C)
    counts = (ctypes.c_int32 * 2)()
    lib.显子数(parent.as_pointer(), C, 0, counts)
    shown = [k for k in parent.children if not k.hide_viewport]
    check(counts[0] == len(parent.children), f"children {counts[0]} vs {len(parent.children)}")
    check(counts[1] == len(shown), f"children shown {counts[1]} vs hide_viewport {len(shown)}")
    children = strandloom.Lo()
    lib.LoPushChild(ctypes.byref(children), parent.as_pointer(), 0)
    got = sorted(children.objects())
    check(got == sorted(k.as_pointer() for k in parent.children),
          f"LoPushChild {len(got)} objects vs children {len(parent.children)}")
    bpy.ops.object.select_all(action="DESELECT")
    kids[0].select_set(True)
    parent.select_set(True)
    lo = strandloom.Lo()
    layer = ctypes.c_void_p()
    got = lib.selected_objects(ctypes.byref(lo), C, ctypes.byref(layer))
    picked = sorted(got.contents.objects()) if got else []
    want = sorted(o.as_pointer() for o in bpy.context.view_layer.objects if o.select_get())
    check(picked == want, f"selected {len(picked)} objects vs select_get() {len(want)}")


def main():
    lib = load()
    register_settings()
    clear_scene()
    scalp = make_scalp()
    psys = make_hair(scalp)
    for test in (lambda: test_groom(lib, scalp, psys), lambda: test_bone_rolls(lib),
                 lambda: test_parents_and_selection(lib)):
        try:
            test()
        except Exception as e:  # a failed check must not hide the others
            import traceback
            traceback.print_exc()
            problems.append(repr(e))
    print(f"tests inside Blender {bpy.app.version_string}: {len(problems)} problems")
    if problems:
        sys.exit(1)


main()
