# SPDX-License-Identifier: GPL-2.0-or-later
# strandloom: hair cards from particle hair. Copyright (C) the strandloom developers.
#
# This program is free software; you can redistribute it and/or modify it under the terms of the
# GNU General Public License as published by the Free Software Foundation; either version 2 of
# the License, or (at your option) any later version. It is distributed WITHOUT ANY WARRANTY;
# see the GNU General Public License for more details.
"""strandloom: turns particle hair into polygon hair cards, built by a native library."""

bl_info = {
    "name": "Strandloom Hair Cards",
    "author": "The strandloom developers",
    "version": (0, 1, 0),
    "blender": (2, 93, 0),
    "location": "Properties > Particles (scalp) / Object (hair cards) > Hair Cards",
    "description": "Turns particle hair into polygon hair cards",
    "category": "Object",
}

if "bpy" in locals():
    import importlib
    for _module in (library, edit_data, settings, operators, panel):  # noqa: F821
        importlib.reload(_module)
else:
    from . import edit_data, library, operators, panel, settings

import bpy  # noqa: E402


def register():
    settings.register()
    operators.register()
    panel.register()


def unregister():
    panel.unregister()
    operators.unregister()
    settings.unregister()
    library.reset()
