# SPDX-License-Identifier: GPL-2.0-or-later
# strandloom: hair cards from particle hair. Copyright (C) the strandloom developers.
#
# This program is free software; you can redistribute it and/or modify it under the terms of the
# GNU General Public License as published by the Free Software Foundation; either version 2 of
# the License, or (at your option) any later version. It is distributed WITHOUT ANY WARRANTY;
# see the GNU General Public License for more details.
"""Blender's particle edit data as the selection operators read and write it. A hair key's
selection is kept twice: in the hair key itself (HairKey.editflag, saved with the file) and in the
edit key that Particle Edit mode draws and acts on (PTCacheEditKey.flag). Blender copies the first
into the second only when it makes its edit data afresh or takes the hair keys of the evaluated
particle system back into the original one (as its operators may do), and the second into the
first after each of its own selection changes. Neither is in RNA: the layouts below are the same
in Blender 2.93 and 3.4."""
import ctypes

SELECTED = 1  # PEK_SELECT, on hair keys and edit keys
HIDDEN = 8  # PEP_HIDDEN, on edit points


class _HairKey(ctypes.Structure):
    _fields_ = [("co", ctypes.c_float * 3), ("time", ctypes.c_float),
                ("weight", ctypes.c_float), ("editflag", ctypes.c_int16),
                ("world_co", ctypes.c_float * 3)]


class _Particle(ctypes.Structure):  # ParticleData: only the hair keys
    _fields_ = [("_head", ctypes.c_ubyte * 112), ("hair", ctypes.POINTER(_HairKey)),
                ("_middle", ctypes.c_ubyte * 16), ("totkey", ctypes.c_int32),
                ("_tail", ctypes.c_ubyte * 60)]


class _EditKey(ctypes.Structure):
    _fields_ = [("co", ctypes.c_void_p), ("vel", ctypes.c_void_p), ("rot", ctypes.c_void_p),
                ("time", ctypes.c_void_p), ("world_co", ctypes.c_float * 3),
                ("ftime", ctypes.c_float), ("length", ctypes.c_float),
                ("flag", ctypes.c_int16)]


class _EditPoint(ctypes.Structure):
    _fields_ = [("keys", ctypes.POINTER(_EditKey)), ("totkey", ctypes.c_int32),
                ("flag", ctypes.c_int16)]


class _Edit(ctypes.Structure):  # PTCacheEdit: the points and the particle system they edit
    _fields_ = [("flags", ctypes.c_int32), ("points", ctypes.POINTER(_EditPoint)),
                ("_pid", ctypes.c_ubyte * 200), ("psys", ctypes.c_void_p),
                ("_middle", ctypes.c_ubyte * 72), ("totpoint", ctypes.c_int32)]


class _System(ctypes.Structure):  # ParticleSystem: the particles and their edit data
    _fields_ = [("_head", ctypes.c_ubyte * 24), ("particles", ctypes.POINTER(_Particle)),
                ("_child", ctypes.c_void_p), ("edit", ctypes.POINTER(_Edit)),
                ("_middle", ctypes.c_ubyte * 272), ("totpart", ctypes.c_int32)]


assert (ctypes.sizeof(_HairKey), ctypes.sizeof(_Particle), ctypes.sizeof(_EditKey),
        ctypes.sizeof(_EditPoint), _Edit.totpoint.offset, _System.totpart.offset) == \
    (36, 200, 56, 16, 296, 320)


class EditData:
    """The edit data of psys in Particle Edit mode, checked to be whole before any access: it
    edits psys, has a point per particle and an edit key per hair key. None when it is not."""

    def __init__(self, psys):
        self.points, self.particles, self.count = None, None, 0
        address = psys.as_pointer()
        if not address:
            return
        system = _System.from_address(address)
        edit = system.edit
        if not edit or edit.contents.psys != address or not system.particles:
            return
        n = edit.contents.totpoint
        if n != system.totpart or n != len(psys.particles) or not edit.contents.points:
            return
        points, particles = edit.contents.points, system.particles
        for i in range(n):
            if not points[i].keys or not particles[i].hair or \
                    points[i].totkey != particles[i].totkey or points[i].totkey < 1:
                return
        self.points, self.particles, self.count = points, particles, n

    def __bool__(self):
        return self.points is not None

    def root_marked(self, i):
        """The hair key selection of particle i's root (where the library marks its choice)."""
        return bool(self.particles[i].hair[0].editflag & SELECTED)

    def store_world_positions(self):
        """Gives every hair key its edit key's world position. Particle Edit mode keeps the
        edit keys' current, not the hair keys': a strand Blender has rekeyed or subdivided has
        hair keys at the origin there."""
        for i in range(self.count):
            point, hair = self.points[i], self.particles[i].hair
            for k in range(point.totkey):
                hair[k].world_co = point.keys[k].world_co

    def carry(self):
        """Makes the two selections one: each shown strand's root edit key takes its hair key's
        selection (the library marks roots there), then every hair key takes its edit key's (the
        library marks other keys there), as Blender's own selection changes store it. A hidden
        strand has nothing selected: Blender never selects what it hides."""
        for i in range(self.count):
            point, hair = self.points[i], self.particles[i].hair
            if point.flag & HIDDEN:
                for k in range(point.totkey):
                    point.keys[k].flag &= ~SELECTED
            elif self.root_marked(i):
                point.keys[0].flag |= SELECTED
            else:
                point.keys[0].flag &= ~SELECTED
            for k in range(point.totkey):
                hair[k].editflag = (hair[k].editflag & ~SELECTED) | (point.keys[k].flag & SELECTED)

    def selected(self):
        """(selected edit keys, strands with their root selected)."""
        keys = roots = 0
        for i in range(self.count):
            point = self.points[i]
            keys += sum(1 for k in range(point.totkey) if point.keys[k].flag & SELECTED)
            roots += point.keys[0].flag & SELECTED
        return keys, roots
