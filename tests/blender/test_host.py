"""Runs inside Debian's Blender 3.4 (blender -b --factory-startup --python ...): builds a real
scene with Blender's own operators, loads the 3.4 build of the library through
python/strandloom.py and compares what it reads from Blender's memory with what Blender says."""
import ctypes
import os
import sys

import bpy
from mathutils import Matrix, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from blender_check import binding, check, finish, problems  # noqa: E402

strandloom = binding()


def load():
    path = os.environ.get("STRANDLOOM_LIBRARY") or strandloom.find_library()
    check(strandloom.running_host() == "blender-3.4", "binding picks the 3.4 build in Blender 3")
    return strandloom.load(path)


def particle_address(psys, i):
    """Address of ParticleData i: ParticleSystem.particles (offset 24), 200 bytes apart."""
    first = ctypes.cast(ctypes.c_void_p(psys.as_pointer() + 24), ctypes.POINTER(ctypes.c_void_p))
    return first[0] + 200 * i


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
F, I, B, S = (bpy.props.FloatProperty, bpy.props.IntProperty, bpy.props.BoolProperty,
              bpy.props.StringProperty)
SETTINGS = {
    "ip毛发数": (I, 40), "ip面毛段fac": (I, 4), "ip曲点分段数": (I, 4), "ip分段增加": (I, 0),
    "ip栋数": (I, 2), "ip减栋数": (I, 0), "ip毛点数Max": (I, 0),
    "sp权seg": (S, "roots"), "sp权栋": (S, "roots"),
    "fp最长毛": (F, -1.0), "fp根宽": (F, 0.004), "fp中宽": (F, 0.006), "fp尾宽": (F, 0.001),
    "fp宽指数": (F, 1.5), "fp宽因子": (F, 1.0), "fp自动宽因子": (F, 0.1), "fp根延长": (F, 0.002),
    "fp弓因子": (F, 0.3), "fpUV缩放因子": (F, 1.2), "fp删除距离fac": (F, 0.001),
    "bp删除相近毛": (B, False), "bp三角形": (B, True), "bp子级": (B, False),
    "bp自动弓方向": (B, True), "bp随机方向": (B, False), "bp毛段小于分段": (B, False),
    "bp毛数变了": (B, True), "bp面点数变了": (B, True), "bp毛seg数变了": (B, True),
    "bptwisted": (B, True), "bp更新权": (B, True), "bp更新mat": (B, True),
}
# The mesh writer fills Blender 3.4's mesh layers: the fill, UV and mesh checks of the rebuild run.
WRITER_WRITES_LAYERS = True
# The u range of each column count's band of the texture (1 ... 4 columns), ends included.
U_BANDS = ((0.005, 0.101), (0.111, 0.303), (0.313, 0.601), (0.611, 0.995))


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
    # The library reads the objects it keeps only when a cached file lists them.
    lib.SetMain(bpy.context.as_pointer())
    lib.凸凷L发0(ps, scalp.as_pointer(), hair.as_pointer(), 0)
    n = lib.i凸多少毛卩(ps, 0)
    check(n == len(psys.particles), f"strand count {n} vs {len(psys.particles)} particles")
    counts = (ctypes.c_int32 * n)()
    lib.凸毛点数(ps, counts)
    keys = [len(p.hair_keys) for p in psys.particles]
    check(list(counts) == keys,
          f"strand point counts {list(counts)[:5]}... vs hair keys {keys[:5]}...")
    # Every particle's length over its keys, read by the library from ParticleData/HairKey.
    worst = 0.0
    for i, p in enumerate(psys.particles):
        pa = particle_address(psys, i)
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
    # A settings group made of plain Python values keeps a float as a double: read and written
    # as its value.
    lib.凸灬G()
    bpy.ops.mesh.primitive_plane_add()
    plain = bpy.context.active_object
    plain["pp毛发o"] = {"fp最长毛": 0.0}
    lib.凸凷L发0(ps, scalp.as_pointer(), plain.as_pointer(), 0)
    longest = lib.f凸创建粒子毛发1(ps, scalp.as_pointer(), plain.as_pointer())
    stored = plain["pp毛发o"]["fp最长毛"]
    check(isinstance(stored, float) and abs(stored - longest) < 1e-6,
          f"plain float setting holds {stored}, the library found {longest}")
    lib.凸灬G()
    lib.凸凷L发0(ps, scalp.as_pointer(), hair.as_pointer(), 0)
    # Every strand gets its nearest scalp face, read through the scalp's polygons and loops.
    check(lib.b凸L毛序L检测ξ面lastG是空0(ps) == 1, "no nearest faces before the search")
    lib.凸集最近头皮面ξlast3(ps, scalp.as_pointer(), hair.as_pointer(), 0, n, 0, 0.2, 1)
    check(lib.b凸L毛序L检测ξ面lastG是空0(ps) == 0, "every strand has a nearest face")
    # Scalp polygons marked from the vertices weighted above 0.2 in "roots": one mark per use.
    group = scalp.vertex_groups["roots"]

    members = {v.index for v in scalp.data.vertices if group.index in (g.group for g in v.groups)}
    heavy = {i for i in members if group.weight(i) > 0.2}
    want = sum(1 for poly in scalp.data.polygons for v in poly.vertices if v in heavy)
    marks = lib.i凸权重面ξ忽略(ps, "roots".encode())
    check(marks == want and want > 0, f"weighted-face marks {marks} vs {want} from weight(i)")
    lib.凸灬G()


def test_rebuild(lib, scalp, psys):
    """The whole rebuild sequence of the script layer on Blender's own data."""
    hair = make_hair_object()
    settings = getattr(hair, "pp毛发o")
    ps, sc, ha = psys.as_pointer(), scalp.as_pointer(), hair.as_pointer()
    lib.SetMain(bpy.context.as_pointer())
    lib.凸凷L发0(ps, sc, ha, 0)
    lib.f凸创建粒子毛发1(ps, sc, ha)
    strands = len(psys.particles)
    lib.凸集最近头皮面ξlast3(ps, sc, ha, 0, strands, 0, 0.2, 1)
    lib.凸毛发权栋数(sc, ha, ps, 2)
    max_keys = lib.i凸毛点数Max(sc, ps, 0)
    check(max_keys == max(len(p.hair_keys) for p in psys.particles),
          f"largest key count {max_keys}")
    settings.ip毛点数Max = max_keys
    lib.凸毛发点数面数2(sc, ha, ps, 0)
    n = strands * 5
    roots, tips = (ctypes.c_int32 * n)(*[-1] * n), (ctypes.c_int32 * n)(*[-1] * n)
    ring0, ring1 = (ctypes.c_int32 * n)(*[-1] * n), (ctypes.c_int32 * n)(*[-1] * n)
    rings = (ctypes.POINTER(ctypes.c_int32) * 2)(ring0, ring1)
    counts = [ctypes.c_int32(-1) for _ in range(4)]
    lib.凸凸毛发构建点面4(None, None, ps, None, None, 1, roots, tips, rings,
                        *[ctypes.byref(c) for c in counts])
    verts, edges, loops, faces = (c.value for c in counts)
    check(verts > 0 and faces > 0 and loops >= 3 * faces and edges > 0,
          f"build counts {verts} {edges} {loops} {faces}")
    # The root vertices, listed in build order up to the first unused entry.
    listed = list(roots)[:list(roots).index(-1)] if -1 in list(roots) else list(roots)
    check(len(listed) >= strands and listed == sorted(set(listed)) and
          all(0 <= r < verts for r in listed), f"root indices {listed[:8]}... of {verts}")
    # The script layer grows the hair mesh through Blender to exactly the returned counts.
    me = hair.data
    me.clear_geometry()
    me.vertices.add(verts)
    me.edges.add(edges)
    me.loops.add(loops)
    me.polygons.add(faces)
    me.uv_layers.new(name="UVMap")
    me.attributes.new("material_index", "INT", "FACE")
    check((len(me.vertices), len(me.edges), len(me.loops), len(me.polygons)) ==
          (verts, edges, loops, faces), "hair mesh grown to the returned counts")
    if not WRITER_WRITES_LAYERS:
        print("skipped: fill, UVs and mesh checks (mesh writer, Blender 3.4 layers)")
        return
    lib.凸重属性网hair(ps, 1)
    check(lib.凸SetUVhair(ps) == faces, "UVs written for every face")
    me.update()
    check(not me.validate(verbose=True), "mesh.validate() finds nothing to correct")
    # Every card vertex lies near a strand's key (the keys in world space, as the library read
    # them: Blender gives hair space only in the background).
    keys = []
    for i, p in enumerate(psys.particles):
        points = (ctypes.c_float * (3 * len(p.hair_keys)))()
        lib.冖凸1毛累长(particle_address(psys, i), points)
        keys += [Vector(points[3 * k:3 * k + 3]) for k in range(len(p.hair_keys))]
    worst = max(min((v.co - k).length for k in keys) for v in me.vertices)
    check(worst < 0.05, f"card vertices up to {worst} from the nearest strand key")
    # Every face's corners take their u from one column band.
    uv = me.uv_layers["UVMap"].data
    stray = [p.index for p in me.polygons
             if not any(all(lo - 1e-6 <= uv[i].uv[0] <= hi + 1e-6 for i in p.loop_indices)
                        for lo, hi in U_BANDS)]
    check(not stray, f"{len(stray)} faces with corners outside one column band, e.g. {stray[:5]}")
    # No strand of this groom has a slot: the slots the script layer set stay as they are.
    slots = me.attributes["material_index"].data
    for item in slots:
        item.value = 2
    lib.凸创建渐变材质(ps, 0, 0, strands)
    check(all(item.value == 2 for item in me.attributes["material_index"].data),
          "material slots left as set")
    check(not me.validate(verbose=True), "mesh.validate() after the material slots")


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
    # Unrestricting clears hide_viewport and hide_select only; the ray visibility stays, and an
    # object with some of it switched off is valid.
    kid = kids[1]
    kid.hide_viewport = kid.hide_select = True
    kid.visible_shadow = kid.visible_volume_scatter = kid.visible_glossy = False
    kid.is_shadow_catcher = True
    lib.Θ(kid.as_pointer(), C, 0, 1, 1, 0, 0)
    check(not kid.hide_viewport and not kid.hide_select, "unrestricted in viewport and selection")
    check(not kid.visible_shadow and not kid.visible_volume_scatter and not kid.visible_glossy
          and kid.is_shadow_catcher and kid.visible_camera and not kid.hide_render,
          "ray visibility, shadow catcher and render visibility left as they were")
    check(lib.凸无效(kid.as_pointer()) == 0, "an object with ray visibility switched off is valid")


def main():
    lib = load()
    register_settings()
    clear_scene()
    scalp = make_scalp()
    psys = make_hair(scalp)
    for test in (lambda: test_groom(lib, scalp, psys), lambda: test_rebuild(lib, scalp, psys),
                 lambda: test_bone_rolls(lib),
                 lambda: test_parents_and_selection(lib)):
        try:
            test()
        except Exception as e:  # a failed check must not hide the others
            import traceback
            traceback.print_exc()
            problems.append(repr(e))
    finish("tests")


main()
