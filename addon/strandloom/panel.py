# SPDX-License-Identifier: GPL-2.0-or-later
# strandloom: hair cards from particle hair. Copyright (C) the strandloom developers.
#
# This program is free software; you can redistribute it and/or modify it under the terms of the
# GNU General Public License as published by the Free Software Foundation; either version 2 of
# the License, or (at your option) any later version. It is distributed WITHOUT ANY WARRANTY;
# see the GNU General Public License for more details.
"""The panels: on the hair object's Object tab and on the scalp's Particles tab."""
import bpy

from . import library
from . import operators
from . import settings as S


def _column(layout, s, *names):
    """An aligned column of the settings names."""
    col = layout.column(align=True)
    for name in names:
        col.prop(s, name)


def draw_settings(layout, scalp, psys, hair):
    lib, error = library.get()
    if lib is None:
        layout.label(text=error, icon="ERROR")
    if hair is None:
        layout.label(text=f"No hair cards for {psys.name} yet", icon="INFO")
        layout.operator("strandloom.build", icon="OUTLINER_OB_CURVES")
        return
    s = S.settings_of(hair)
    col = layout.column(align=True)
    col.label(text=f"{scalp.name} · {psys.name} → {hair.name}", icon="PARTICLES")
    row = col.row(align=True)
    row.prop(s, "all_strands")
    sub = row.row(align=True)
    sub.active = not s.all_strands
    sub.prop(s, "ip毛发数")
    if s.fp最长毛 > 0:
        col.label(text=f"Longest strand {s.fp最长毛:.4g}, {s.ip毛点数Max} keys at most")

    box = layout.box()
    box.label(text="Cards", icon="MESH_GRID")
    row = box.row(align=True)
    row.prop(s, "ip栋数")
    row.prop(s, "bp三角形", toggle=True)
    _column(box, s, "fp根宽", "fp中宽", "fp尾宽", "fp宽指数", "fp宽因子")
    _column(box, s, "fp弓因子", "bp自动弓方向", "bp随机方向")
    box.prop(s, "fp根延长")

    box = layout.box()
    box.label(text="Segments", icon="IPO_LINEAR")
    _column(box, s, "ip面毛段fac", "ip分段增加", "bp毛段小于分段", "ip曲点分段数")

    box = layout.box()
    box.label(text="Weight Groups", icon="GROUP_VERTEX")
    box.prop_search(s, "sp权seg", scalp, "vertex_groups")
    box.prop_search(s, "sp权栋", scalp, "vertex_groups")
    row = box.row(align=True)
    row.active = bool(s.sp权栋)
    row.prop(s, "ip减栋数")
    row.prop(s, "fp自动宽因子")
    box.prop_search(s, "sp权三角形", scalp, "vertex_groups")

    box = layout.box()
    box.label(text="Thinning", icon="MOD_DECIM")
    box.prop(s, "bp删除相近毛")
    col = box.column()
    col.active = s.bp删除相近毛
    col.prop(s, "fp删除距离fac")
    col.prop_search(s, "sp权remove", scalp, "vertex_groups")

    box = layout.box()
    box.label(text="Surface", icon="UV")
    row = box.row(align=True)
    row.prop(s, "flip_check")
    row.prop(s, "smooth")
    box.prop(s, "fpUV缩放因子")
    box.template_list("MATERIAL_UL_matslots", "", hair, "material_slots", hair,
                      "active_material_index", rows=2)
    box.prop(s, "bp子级")

    col = layout.column(align=True)
    col.prop(s, "live_update")
    col.operator("strandloom.build", icon="OUTLINER_OB_CURVES")
    col.operator("strandloom.update_positions", icon="FILE_REFRESH")
    row = col.row(align=True)
    row.operator("strandloom.select_near_roots")
    row.operator("strandloom.select_surplus_keys")
    row = col.row(align=True)
    row.prop(s, "select_distance")
    col.operator("strandloom.remove", icon="TRASH")
    if operators.last_result:
        col.label(text=operators.last_result["line"], icon="CHECKMARK")
    waiting = S.raised(s)
    if waiting:
        col.label(text=f"Changed: {len(waiting)} step(s) wait for a rebuild", icon="TIME")


class _Panel:
    bl_space_type = "PROPERTIES"
    bl_region_type = "WINDOW"
    bl_label = "Hair Cards"

    show_error = False  # say why there is nothing to show

    def draw(self, context):
        try:
            setup = operators.find_setup(context.object)
        except operators.CannotBuild as e:
            if self.show_error:
                self.layout.label(text=str(e), icon="ERROR")
            return
        draw_settings(self.layout, *setup)


class STRANDLOOM_PT_hair_object(_Panel, bpy.types.Panel):
    bl_context = "object"
    bl_idname = "STRANDLOOM_PT_hair_object"
    show_error = True

    @classmethod
    def poll(cls, context):
        ob = context.object
        return ob is not None and ob.type == "MESH" and bool(S.settings_of(ob).particle_system)


class STRANDLOOM_PT_particles(_Panel, bpy.types.Panel):
    bl_context = "particle"
    bl_idname = "STRANDLOOM_PT_particles"

    @classmethod
    def poll(cls, context):
        ob = context.object
        psys = ob.particle_systems.active if ob is not None and ob.type == "MESH" else None
        return psys is not None and psys.settings.type == "HAIR"


classes = (STRANDLOOM_PT_hair_object, STRANDLOOM_PT_particles)


def register():
    for cls in classes:
        bpy.utils.register_class(cls)


def unregister():
    for cls in reversed(classes):
        bpy.utils.unregister_class(cls)
