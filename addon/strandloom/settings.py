# SPDX-License-Identifier: GPL-2.0-or-later
# strandloom: hair cards from particle hair. Copyright (C) the strandloom developers.
#
# This program is free software; you can redistribute it and/or modify it under the terms of the
# GNU General Public License as published by the Free Software Foundation; either version 2 of
# the License, or (at your option) any later version. It is distributed WITHOUT ANY WARRANTY;
# see the GNU General Public License for more details.
"""The hair object's settings group "pp毛发o": every setting the library reads, under the
library's own names, and which changed flags each one raises."""
import bpy
from bpy.props import (BoolProperty, FloatProperty, IntProperty, PointerProperty,
                       StringProperty)

GROUP = "pp毛发o"

# The changed flags: each step of a rebuild redoes only what its flags ask for.
COUNT = "bp毛数变了"        # strand count or thinning: thin and plan again
LAYOUT = "bp面点数变了"     # faces or points: plan again, new faces and UVs
SEGMENTS = "bp毛seg数变了"  # segment count: check the smoothing
SHAPE = "bptwisted"         # positions only: written into the existing mesh
WEIGHTS = "bp更新权"        # vertex-group weights sampled again
MATERIAL = "bp更新mat"
UV = "bpUV变了"
SCALP = "bp换了头皮"
CHILDREN = "bp切换子级"
ACTIVE = "bp不同激活毛发"
FLAGS = (COUNT, LAYOUT, SEGMENTS, SHAPE, WEIGHTS, MATERIAL, UV, SCALP, CHILDREN, ACTIVE)
# The flags that ask for a new mesh layout: the mesh is grown and filled again.
REGROW = (COUNT, LAYOUT, SEGMENTS, MATERIAL, CHILDREN, SCALP, ACTIVE)

_counts = (COUNT, LAYOUT)
_segments = (SEGMENTS, LAYOUT)
_columns = (LAYOUT,)
_weights = (WEIGHTS, LAYOUT)
_shape = (SHAPE,)
_children = (CHILDREN, COUNT, LAYOUT, SEGMENTS)
_none = ()

# name: (kind, default, flags raised on change, label, tooltip, extra options)
SETTINGS = {
    "ip毛发数": ("int", 100000, _counts, "Strands", "How many strands become cards (at most the "
                "system's strands)", dict(min=1, soft_max=100000)),
    "ip毛点数Max": ("int", 0, _none, "Most Keys", "Largest key count of the strands (kept up "
                   "to date by the build)", dict(min=0)),
    "ip面毛段fac": ("int", 8, _segments, "Segments", "Segments along the longest strand; "
                   "shorter strands get fewer", dict(min=1, soft_max=64)),
    "ip曲点分段数": ("int", 4, _segments, "Curve Samples", "Samples per key span when strands "
                    "with few keys are smoothed", dict(min=1, max=100, soft_max=16)),
    "ip分段增加": ("int", 0, _segments, "Extra Segments", "Segments added to every strand",
                  dict(min=-100, max=100, soft_min=-8, soft_max=16)),
    "ip栋数": ("int", 2, _columns, "Columns", "Faces across each card (when no column weight "
              "group is picked)", dict(min=1, max=4)),
    "ip减栋数": ("int", 0, _columns, "Column Offset", "Added to the columns picked from the "
                "column weight group", dict(min=-3, max=3)),
    "ip夹角精减fac": ("int", 0, _none, "Angle Reduction", "Kept for the library; has no "
                     "effect on the cards", dict(min=0, max=1000)),
    "bp子级": ("bool", False, _children, "Child Strands", "Build cards from the child "
              "strands instead of the parents", {}),
    "bp三角形": ("bool", False, _columns, "Tube", "Close cards of two or more columns into "
                "tubes", {}),
    "bp夹角精减": ("bool", False, _none, "Angle Reduction", "Kept for the library; has no "
                 "effect on the cards", {}),
    "bp毛段小于分段": ("bool", False, _segments, "Smooth Strands", "Smooth the strands before "
                     "sampling (set by the build when strands have fewer keys than segments)",
                     {}),
    "bp删除相近毛": ("bool", False, _counts, "Thinning", "Leave out strands that run too "
                   "close to a kept strand", {}),
    "bp随机方向": ("bool", False, _shape, "Random Direction", "Turn each card to a random "
                 "side instead of along the scalp", {}),
    "bp修正与隔点线Λ": ("bool", False, _none, "Line Correction", "Kept for the library; has "
                      "no effect on the cards", {}),
    "bp平滑Λ": ("bool", False, _none, "Smooth Lines", "Kept for the library; has no effect "
               "on the cards", {}),
    "bp自动弓方向": ("bool", True, _shape, "Automatic Bow", "Bow each card towards the side "
                   "its strand sags to", {}),
    "fp最长毛": ("float", -1.0, _none, "Longest Strand", "Length of the longest strand "
               "(measured by the build)", dict(min=-1.0)),
    "fp节偏移": ("float", 0.0, _none, "Key Offset", "Kept for the library; has no effect on "
               "the cards", {}),
    "fp删除距离fac": ("float", 0.002, _counts, "Thinning Distance", "Strands closer than "
                   "this to a kept strand are left out", dict(min=0.0, soft_max=0.1,
                                                           precision=4)),
    "fp根宽": ("float", 0.01, _shape, "Root Width", "Half width of the card at the root",
              dict(min=0.0, soft_max=0.2, precision=4)),
    "fp中宽": ("float", 0.015, _shape, "Middle Width", "Half width of the card in the middle",
              dict(min=0.0, soft_max=0.2, precision=4)),
    "fp尾宽": ("float", 0.003, _shape, "Tip Width", "Half width of the card at the tip",
              dict(min=0.0, soft_max=0.2, precision=4)),
    "fp宽指数": ("float", 1.5, _shape, "Width Exponent", "Shape of the width profile: 0 "
               "straight, larger keeps the middle width longer", dict(min=0.0, soft_max=8.0)),
    "fp宽因子": ("float", 1.0, _shape, "Width Factor", "Multiplies every width",
               dict(min=0.0, soft_max=10.0)),
    "fp自动宽因子": ("float", 0.1, _shape, "Width per Column", "Extra width per column when "
                  "a column weight group is picked", dict(min=0.0, soft_max=2.0)),
    "fp根延长": ("float", 0.005, _shape, "Root Pull-back", "How far the root is pulled back "
               "into the scalp", dict(soft_min=0.0, soft_max=0.1, precision=4)),
    "fp弓因子": ("float", 0.3, _shape, "Bow", "How far the middle of a card of two or more "
               "columns is lifted, relative to its half width", dict(soft_min=-2.0,
                                                                   soft_max=2.0)),
    "fp扭曲距离阈值": ("float", 0.0, _none, "Twist Threshold", "Kept for the library; has no "
                    "effect on the cards", {}),
    "fpUV缩放因子": ("float", 1.0, (UV,), "UV Warp", "Bunches the texture's v coordinate "
                  "towards the root (above 1) or the tip (below 1)", dict(min=0.01,
                                                                      soft_max=4.0)),
    "sp权seg": ("string", "", _weights, "Segment Weights", "Scalp vertex group that scales "
               "each strand's segments", {}),
    "sp权栋": ("string", "", _weights, "Column Weights", "Scalp vertex group that picks each "
              "card's columns (1-4)", {}),
    "sp权三角形": ("string", "", (WEIGHTS,), "Tube Weights", "Scalp vertex group sampled as "
                 "the third weight", {}),
    "sp权remove": ("string", "", _counts, "Protect Group", "Scalp vertex group whose strands "
                  "thinning keeps", {}),
    "sp权mat": ("string", "", (MATERIAL,), "Material Group", "Kept for the library", {}),
}
# The changed flags start raised: a new hair object is built from scratch.
_FLAG_LABELS = ("Strands Changed", "Layout Changed", "Segments Changed", "Shape Changed",
                "Weights Changed", "Material Changed", "UVs Changed", "Scalp Changed",
                "Children Switched", "Other Hair System")
for _flag, _label in zip(FLAGS, _FLAG_LABELS):
    SETTINGS[_flag] = ("bool", True, _none, _label, "Changed flag: the next rebuild redoes "
                       "this step (set by the add-on)", {})


# Settings of the add-on's own (English names; the library does not read them).
ADDON = {
    "all_strands": ("bool", True, (COUNT, LAYOUT), "All Strands", "Build a card for every "
                    "strand of the system", {}),
    "flip_check": ("bool", True, _columns, "Flip Check", "Turn cards that face into the scalp "
                   "round", {}),
    "smooth": ("bool", True, (MATERIAL,), "Smooth Shading", "Shade the cards smooth", {}),
    "live_update": ("bool", False, _none, "Live Update", "Rebuild the cards whenever a setting "
                    "changes", {}),
    "select_distance": ("float", 0.01, _none, "Select Distance", "Roots closer than this are "
                        "selected by Select Near Roots", dict(min=0.0, soft_max=0.2,
                                                              precision=4)),
    "particle_system": ("string", "", _none, "Particle System", "Hair system the cards are "
                        "built from", {}),
}


def settings_of(ob):
    """The hair settings of ob (None for no object)."""
    return getattr(ob, GROUP, None) if ob is not None else None


def raise_flags(settings, flags):
    for flag in flags:
        if not getattr(settings, flag):
            setattr(settings, flag, True)


def clear_flags(settings):
    for flag in FLAGS:
        if getattr(settings, flag):
            setattr(settings, flag, False)


def raised(settings):
    return [flag for flag in FLAGS if getattr(settings, flag)]


def store(settings, name, value):
    """Writes a member as Blender stores it (bool as int) without running its update."""
    kind = {**SETTINGS, **ADDON}[name][0]
    settings[name] = {"int": int, "float": float, "bool": int, "string": str}[kind](value)


def store_every_member(settings):
    """Blender keeps a member only once it has been set: write each missing one, so that the
    library reads the value the panel shows, never a fallback."""
    for name in list(SETTINGS) + list(ADDON):
        if name not in settings:
            store(settings, name, getattr(settings, name))


def _on_change(flags):
    def update(settings, context):
        raise_flags(settings, flags)
        if settings.live_update and flags:
            from . import operators
            operators.live_rebuild(context, settings.id_data)
    return update


_KINDS = {"int": IntProperty, "float": FloatProperty, "bool": BoolProperty,
          "string": StringProperty}


def _property(kind, default, flags, label, tip, extra):
    return _KINDS[kind](name=label, description=tip, default=default,
                        update=_on_change(flags) if flags else None, **extra)


annotations = {name: _property(*entry) for name, entry in {**SETTINGS, **ADDON}.items()}
annotations["scalp"] = PointerProperty(name="Scalp", type=bpy.types.Object,
                                       description="Object whose particle hair the cards follow")
HairSettings = type("StrandloomHairSettings", (bpy.types.PropertyGroup,),
                    {"__annotations__": annotations})


def register():
    bpy.utils.register_class(HairSettings)
    setattr(bpy.types.Object, GROUP, PointerProperty(type=HairSettings))


def unregister():
    delattr(bpy.types.Object, GROUP)
    bpy.utils.unregister_class(HairSettings)
