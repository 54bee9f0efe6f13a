# SPDX-License-Identifier: GPL-2.0-or-later
# strandloom: hair cards from particle hair. Copyright (C) the strandloom developers.
#
# This program is free software; you can redistribute it and/or modify it under the terms of the
# GNU General Public License as published by the Free Software Foundation; either version 2 of
# the License, or (at your option) any later version. It is distributed WITHOUT ANY WARRANTY;
# see the GNU General Public License for more details.
"""The rebuild sequence and the operators: build, update positions, selection helpers,
remove."""
import ctypes
import time
import traceback

import bpy

from . import edit_data, library
from . import settings as S

MATERIAL_NAME = "Strandloom Hair"


class _Steps(list):
    """The steps run so far; each one moves Blender's progress indicator on."""

    def __init__(self, progress):
        super().__init__()
        self.progress = progress

    def append(self, step):
        super().append(step)
        self.progress(len(self))


class CannotBuild(Exception):
    """A reason to stop, shown to the artist as an operator report."""


# -- Finding the hair setup --------------------------------------------------------------------

def hair_object_of(scalp, psys):
    """The hair object built from psys of scalp, or None."""
    for ob in bpy.data.objects:
        s = S.settings_of(ob)
        if (ob.type == "MESH" and ob.users and s.scalp == scalp and
                s.particle_system == psys.name):
            return ob
    return None


def find_setup(ob):
    """(scalp, psys, hair or None) for ob, the scalp or its hair object; CannotBuild else."""
    if ob is None:
        raise CannotBuild("No active object")
    s = S.settings_of(ob)
    if ob.type == "MESH" and s.particle_system:
        if s.scalp is None:
            raise CannotBuild(f"The scalp of {ob.name} has been deleted")
        psys = s.scalp.particle_systems.get(s.particle_system)
        if psys is None:
            raise CannotBuild(f"{s.scalp.name} has no hair system {s.particle_system!r} any more")
        return s.scalp, psys, ob
    if ob.type != "MESH":
        raise CannotBuild(f"{ob.name} is no mesh: hair cards grow on a mesh scalp")
    psys = ob.particle_systems.active
    if psys is None or psys.settings.type != "HAIR":
        raise CannotBuild(f"{ob.name} has no hair particle system")
    return ob, psys, hair_object_of(ob, psys)


def ensure_keys(context, scalp, psys):
    """Blender keeps generated hair on the original data only once it has been edited: store it
    (as entering particle edit mode once does) so that the library can read the keys."""
    if not psys.particles and psys.settings.count > 0 and context.mode == "OBJECT":
        layer = context.view_layer
        active, index = layer.objects.active, scalp.particle_systems.active_index
        layer.objects.active = scalp
        scalp.particle_systems.active_index = list(scalp.particle_systems).index(psys)
        try:
            bpy.ops.particle.particle_edit_toggle()
            bpy.ops.particle.particle_edit_toggle()
        except RuntimeError:
            pass
        finally:
            layer.objects.active = active
            scalp.particle_systems.active_index = index
    if not psys.particles or len(psys.particles[0].hair_keys) < 2:
        raise CannotBuild(f"The hair system {psys.name} of {scalp.name} has no hair keys")


def ensure_material(me):
    material = bpy.data.materials.get(MATERIAL_NAME) or bpy.data.materials.new(MATERIAL_NAME)
    material.diffuse_color = (0.25, 0.15, 0.08, 1.0)
    if not me.materials:
        me.materials.append(material)


def create_hair_object(context, scalp, psys):
    me = bpy.data.meshes.new(f"{scalp.name} Hair Cards")
    hair = bpy.data.objects.new(f"{scalp.name} Hair Cards", me)
    for collection in scalp.users_collection or (context.scene.collection,):
        collection.objects.link(hair)
    s = S.settings_of(hair)
    s.scalp = scalp
    S.store(s, "particle_system", psys.name)
    S.store_every_member(s)
    ensure_material(me)
    return hair


# -- The rebuild sequence ----------------------------------------------------------------------

def strands_kept(roots, count):
    """Strands in the root list: each strand's root indices run consecutively."""
    kept, previous = 0, None
    for i in range(count):
        if roots[i] < 0:
            break
        if previous is None or roots[i] != previous + 1:
            kept += 1
        previous = roots[i]
    return kept


def grow(me, verts, edges, loops, faces):
    """Grows the mesh through Blender to exactly the counts the library will fill."""
    me.clear_geometry()
    me.vertices.add(verts)
    me.edges.add(edges)
    me.loops.add(loops)
    me.polygons.add(faces)
    me.uv_layers.new(name="UVMap")
    if bpy.app.version >= (3, 0, 0) and "material_index" not in me.attributes:
        me.attributes.new("material_index", "INT", "FACE")


def _library():
    lib, error = library.get()
    if lib is None:
        raise CannotBuild(error)
    return lib


def rebuild(context, scalp, psys, hair, reread=False, positions_only=False, progress=None):
    """Runs the library's rebuild sequence with the raised flags (reread: the strands are read
    again; positions_only: the mesh keeps its faces when the counts allow). Returns a dict
    (counts, strands kept, steps run, warnings, seconds); CannotBuild on bad ground."""
    lib = _library()
    start = time.perf_counter()
    s = S.settings_of(hair)
    S.store_every_member(s)
    steps, warnings = [], []
    if progress is not None:
        steps = _Steps(progress)
    ps, sc, ha = psys.as_pointer(), scalp.as_pointer(), hair.as_pointer()
    lib.SetMain(context.as_pointer())
    children = 1 if s.bp子级 else 0
    made_from = (sc, ha, len(psys.particles))
    if reread or _groom_of.get(ps, made_from) != made_from:
        drop_grooms(lib)  # the strands are read again from the particles (other grooms follow)
    lib.凸凷L发0(ps, sc, ha, children)
    _groom_of[ps] = made_from
    if lib.b凸L毛序L检测ξ面lastG是空0(ps):
        S.raise_flags(s, S.FLAGS if not reread else (S.COUNT, S.SHAPE, S.WEIGHTS))  # new groom
    total = lib.i凸多少毛卩(ps, children)
    if total <= 0:
        raise CannotBuild(f"The hair system {psys.name} has no strands")
    n = total if s.all_strands else min(s.ip毛发数, total)
    if s.ip毛发数 != n:
        S.store(s, "ip毛发数", n)
        S.raise_flags(s, (S.COUNT, S.LAYOUT))
    flags = set(S.raised(s))
    steps.append("groom")
    if lib.f凸创建粒子毛发1(ps, sc, ha) <= 0:
        raise CannotBuild(f"The strands of {psys.name} have no length")
    steps.append("measure")
    if flags & {S.COUNT, S.LAYOUT, S.SCALP, S.CHILDREN, S.ACTIVE} or \
            lib.b凸L毛序L检测ξ面lastG是空0(ps):
        reach = max(max(scalp.dimensions), 1e-3) * 0.1
        lib.凸集最近头皮面ξlast3(ps, sc, ha, 0, n, 0, reach, 1)
        steps.append("nearest faces")
    if flags & {S.WEIGHTS, S.CHILDREN}:
        for export, name in (("凸毛发权seg", "sp权seg"), ("凸毛发权栋数", "sp权栋"),
                             ("凸毛发权三角形", "sp权三角形")):
            group = getattr(s, name)
            if group and group not in scalp.vertex_groups:
                warnings.append(f"{scalp.name} has no vertex group {group!r}")
            elif group:
                lib[export](sc, ha, ps, 2)
                steps.append("weights")
    most = lib.i凸毛点数Max(sc, ps, 0)
    if most > 0 and most != s.ip毛点数Max:
        S.store(s, "ip毛点数Max", most)
    if s.ip毛点数Max <= 0:
        raise CannotBuild(f"The hair system {psys.name} has no hair keys")
    lib.凸毛发点数面数2(sc, ha, ps, 1 if s.sp权seg else 0)
    if flags & {S.COUNT, S.LAYOUT}:
        steps.append("plan")
    size = n * 5
    roots, tips = (ctypes.c_int32 * size)(*[-1] * size), (ctypes.c_int32 * size)()
    ring0, ring1 = (ctypes.c_int32 * size)(), (ctypes.c_int32 * size)()
    rings = (ctypes.POINTER(ctypes.c_int32) * 2)(ring0, ring1)
    counts = [ctypes.c_int32(0) for _ in range(4)]
    lib.凸凸毛发构建点面4(None, None, ps, None, None, 1 if s.flip_check else 0, roots, tips,
                        rings, *[ctypes.byref(c) for c in counts])
    verts, edges, loops, faces = (c.value for c in counts)
    steps.append("build")
    if faces <= 0:
        raise CannotBuild(f"The hair system {psys.name} gave no cards")
    me = hair.data
    same = (len(me.vertices), len(me.edges), len(me.loops), len(me.polygons)) == \
        (verts, edges, loops, faces)
    if not same or (flags & set(S.REGROW) and not positions_only):
        grow(me, verts, edges, loops, faces)
        steps.append("grow")
        grown = (len(me.vertices), len(me.edges), len(me.loops), len(me.polygons))
        lib.凸重属性网hair(ps, 1 if s.smooth else 0)
        if faces and me.polygons[0].loop_total == 0:
            # An unfilled mesh is not one Blender can evaluate: leave none behind.
            me.clear_geometry()
            warnings.append("The library could not fill the mesh in this Blender")
        else:
            steps.append("fill")
            if lib.凸SetUVhair(ps) == faces:
                steps.append("uv")
            lib.凸创建渐变材质(ps, 0, 0, n)
            ensure_material(me)
            me.update()
            if roots[0] >= 0 and roots[1] >= 0 and \
                    (me.vertices[roots[0]].co - me.vertices[roots[1]].co).length < 1e-7:
                warnings.append("The first card has no width: hair that grows along the scalp's "
                                "normals has no side on it (comb it, or use Random Direction)")
    else:
        grown = None
        steps.append("positions")
        if S.UV in flags and lib.凸SetUVhair(ps) == faces:
            steps.append("uv")
        me.update()
    S.clear_flags(s)
    hair.update_tag()
    return {"verts": verts, "edges": edges, "loops": loops, "faces": faces,
            "grown": grown, "kept": strands_kept(roots, size), "strands": n, "steps": steps,
            "warnings": warnings, "seconds": time.perf_counter() - start, "flags": flags}


def is_built(hair):
    """The cards have been built at least once (the build measured the strands)."""
    return hair is not None and S.settings_of(hair).fp最长毛 > 0


def summary_line(result):
    return (f"Hair cards: {result['kept']} strands kept, {result['faces']} faces, "
            f"{result['seconds']:.2f} s")


# What each particle system's groom was made from: (scalp, hair, particle count). Anything else
# now (another hair object claiming the system, a regrown system, a system at a freed one's
# address) and the library's grooms are dropped before the build.
_groom_of = {}
_rebuilding = []
last_result = {}  # the last build's summary, shown in the panel


def live_rebuild(context, hair):
    """A setting changed with live update on: rebuild now, reporting on the console only."""
    if _rebuilding or not is_built(hair):
        return
    _rebuilding.append(hair)
    try:
        scalp, psys, hair = find_setup(hair)
        print("strandloom:", summary_line(rebuild(context, scalp, psys, hair)))
    except CannotBuild as e:
        print("strandloom:", e)
    finally:
        _rebuilding.clear()


# -- Operators ---------------------------------------------------------------------------------

class _HairOperator:
    bl_options = {"REGISTER", "UNDO"}

    def execute(self, context):
        try:
            return self.run(context)
        except CannotBuild as e:
            self.report({"ERROR"}, str(e))
            return {"CANCELLED"}
        except Exception as e:  # a fault of the add-on: a report, the details on the console
            traceback.print_exc()
            self.report({"ERROR"}, f"{self.bl_label} failed: {e}")
            return {"CANCELLED"}

    def finish(self, result):
        last_result.clear()
        last_result.update(result, line=summary_line(result))
        for warning in result["warnings"]:
            self.report({"WARNING"}, warning)
        self.report({"INFO"}, summary_line(result))
        return {"FINISHED"}


class STRANDLOOM_OT_build(_HairOperator, bpy.types.Operator):
    """Build hair cards from the hair system (a new hair object beside the scalp if needed)"""
    bl_idname = "strandloom.build"
    bl_label = "Build Hair Cards"

    def run(self, context):
        scalp, psys, hair = find_setup(context.object)
        ensure_keys(context, scalp, psys)
        if hair is None:
            hair = create_hair_object(context, scalp, psys)
        s = S.settings_of(hair)
        S.store_every_member(s)
        nothing = not S.raised(s)
        if nothing:  # no setting changed: build afresh from the hair as it is now
            S.raise_flags(s, S.FLAGS)
        wm = context.window_manager
        wm.progress_begin(0, 10)
        try:
            result = rebuild(context, scalp, psys, hair, reread=nothing,
                             progress=wm.progress_update)
        finally:
            wm.progress_end()
        return self.finish(result)


class STRANDLOOM_OT_update_positions(_HairOperator, bpy.types.Operator):
    """Read the hair again and move the cards' vertices, keeping their faces"""
    bl_idname = "strandloom.update_positions"
    bl_label = "Update Positions Only"

    def run(self, context):
        scalp, psys, hair = find_setup(context.object)
        if not is_built(hair):
            raise CannotBuild("No hair cards to update: build them first")
        ensure_keys(context, scalp, psys)
        S.raise_flags(S.settings_of(hair), (S.COUNT, S.SHAPE, S.WEIGHTS))
        result = rebuild(context, scalp, psys, hair, reread=True, positions_only=True)
        if "grow" in result["steps"]:
            result["warnings"].append("The cards' layout changed: they were built again")
        return self.finish(result)


def _particle_edit(context):
    """(scalp, psys, hair or None) of the hair system in Particle Edit mode, whose edit data is
    whole; CannotBuild else."""
    ob = context.object
    if ob is None or context.mode != "PARTICLE":
        raise CannotBuild("Select in Particle Edit mode of the scalp")
    scalp, psys, hair = find_setup(ob)
    if not edit_data.EditData(psys):
        raise CannotBuild(f"Blender has no particle edit data for {psys.name} to select in")
    return scalp, psys, hair


def _show_selection(context, scalp, psys):
    """Carries the library's choice into Blender's edit data: what Particle Edit mode draws and
    what its operators act on. Returns (selected keys, selected roots)."""
    data = edit_data.EditData(psys)
    if not data:
        raise CannotBuild(f"Blender's particle edit data for {psys.name} changed")
    data.carry()
    # Blender's operators may first take the hair keys back from the evaluated particle system
    # (the selection with them): evaluate it again from the keys as they are now, which also
    # redraws the selection.
    scalp.update_tag(refresh={"DATA"})
    context.view_layer.update()
    return edit_data.EditData(psys).selected()


class _SelectOperator(_HairOperator):
    """Replaces the selection in Particle Edit mode with the keys the library picks."""

    def run(self, context):
        scalp, psys, hair = _particle_edit(context)
        lib = _library()
        bpy.ops.particle.select_all(action="DESELECT")
        edit_data.EditData(psys).store_world_positions()  # where the library measures
        self.pick(context, lib, scalp, psys, hair)
        keys, roots = _show_selection(context, scalp, psys)
        self.report({"INFO"}, self.summary.format(keys=keys, roots=roots))
        return {"FINISHED"}


class STRANDLOOM_OT_select_near_roots(_SelectOperator, bpy.types.Operator):
    """Select the roots of strands that grow close to an earlier one"""
    bl_idname = "strandloom.select_near_roots"
    bl_label = "Select Near Roots"
    summary = "{roots} near roots selected"

    def pick(self, context, lib, scalp, psys, hair):
        distance = S.settings_of(hair).select_distance if hair else 0.01
        lib.凸选择相近毛(psys.as_pointer(), None, distance)  # marks the hair keys' roots


class STRANDLOOM_OT_select_surplus_keys(_SelectOperator, bpy.types.Operator):
    """Select the keys of strands that lie much closer together than the longest strand's"""
    bl_idname = "strandloom.select_surplus_keys"
    bl_label = "Select Surplus Keys"
    summary = "{keys} surplus keys selected"

    def pick(self, context, lib, scalp, psys, hair):
        lib.SetMain(context.as_pointer())
        lib.凸选择相近点(psys.as_pointer(), scalp.as_pointer(), 0)  # marks the edit keys


class STRANDLOOM_OT_remove(_HairOperator, bpy.types.Operator):
    """Delete the hair cards object of this hair system"""
    bl_idname = "strandloom.remove"
    bl_label = "Remove Hair Cards"

    def run(self, context):
        scalp, psys, hair = find_setup(context.object)
        if hair is None:
            raise CannotBuild("No hair cards to remove")
        lib, _ = library.get()
        if lib is not None:
            drop_grooms(lib)  # no groom may keep the hair object that goes now
        name, me = hair.name, hair.data
        bpy.data.objects.remove(hair)
        if not me.users:
            bpy.data.meshes.remove(me)
        self.report({"INFO"}, f"Removed {name}")
        return {"FINISHED"}


classes = (STRANDLOOM_OT_build, STRANDLOOM_OT_update_positions, STRANDLOOM_OT_select_near_roots,
           STRANDLOOM_OT_select_surplus_keys, STRANDLOOM_OT_remove)


@bpy.app.handlers.persistent
def forget_grooms(*_):
    """Undo, redo and opening a file give Blender new data at addresses the library may have
    kept (objects, and the settings' flag values it refers to): drop every groom, so that the
    next build starts afresh from the new data."""
    lib, _ = library.get() if library.loaded() else (None, None)
    if lib is not None:
        drop_grooms(lib)


def drop_grooms(lib):
    lib.凸灬G()
    _groom_of.clear()


_HANDLERS = (bpy.app.handlers.undo_post, bpy.app.handlers.redo_post,
             bpy.app.handlers.load_post)


def register():
    for cls in classes:
        bpy.utils.register_class(cls)
    for handlers in _HANDLERS:
        handlers.append(forget_grooms)


def unregister():
    for handlers in _HANDLERS:
        if forget_grooms in handlers:
            handlers.remove(forget_grooms)
    forget_grooms()
    for cls in reversed(classes):
        bpy.utils.unregister_class(cls)
