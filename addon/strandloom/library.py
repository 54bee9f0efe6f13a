# SPDX-License-Identifier: GPL-2.0-or-later
# strandloom: hair cards from particle hair. Copyright (C) the strandloom developers.
#
# This program is free software; you can redistribute it and/or modify it under the terms of the
# GNU General Public License as published by the Free Software Foundation; either version 2 of
# the License, or (at your option) any later version. It is distributed WITHOUT ANY WARRANTY;
# see the GNU General Public License for more details.
"""Finds and loads the native library built for the running Blender, once per session."""
import os
import sys

import bpy

# Blender version -> memory layout the library was built for. Any other Blender has no build:
# a library of another layout would read the wrong bytes.
LAYOUTS = {(2, 93): "2.93", (3, 4): "3.4"}

_state = {"lib": None, "error": None, "tried": False}


def platform_name():
    return "windows" if sys.platform.startswith(("win", "cygwin")) else "linux"


def library_path(version=None):
    """Path of the build for this platform and Blender, or None when the version has none."""
    layout = LAYOUTS.get(tuple((version or bpy.app.version)[:2]))
    if layout is None:
        return None
    name = "strandloom64.dll" if platform_name() == "windows" else "libstrandloom64.so"
    folder = f"{platform_name()}-blender-{layout}"
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib", folder, name)


def _load():
    version = ".".join(str(v) for v in bpy.app.version[:2])
    path = library_path()
    if path is None:
        supported = ", ".join(LAYOUTS.values())
        return None, f"Blender {version} is not supported (builds for Blender {supported})"
    if not os.path.isfile(path):
        return None, f"No strandloom library for Blender {version} ({os.path.basename(path)})"
    try:
        from . import strandloom
        lib = strandloom.load(path)
        lib.SetMain  # the table is there
    except (OSError, AttributeError, ImportError) as e:
        return None, f"The strandloom library failed to load: {e}"
    return lib, None


def get():
    """(library, None) or (None, a message for the interface). Loads on first use."""
    if not _state["tried"]:
        _state["tried"] = True
        _state["lib"], _state["error"] = _load()
    return _state["lib"], _state["error"]


def loaded():
    return _state["lib"] is not None


def reset():
    """Forgets the loaded library (the process keeps it mapped: ctypes never unloads)."""
    _state.update(lib=None, error=None, tried=False)
