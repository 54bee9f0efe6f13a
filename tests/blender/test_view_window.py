"""Runs inside Debian's Blender 3.4 in a window (xvfb-run blender --factory-startup
--enable-event-simulate --python ...): the library's viewport projection on the real window,
screen, area, region and RegionView3D against bpy_extras.view3d_utils."""
import ctypes
import os
import sys

import bpy
from bpy_extras import view3d_utils
from mathutils import Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from blender_check import binding, check, finish, problems  # noqa: E402

strandloom = binding()


def view3d():
    for area in bpy.context.window.screen.areas:
        if area.type == "VIEW_3D":
            for region in area.regions:
                if region.type == "WINDOW":
                    return area, region, area.spaces.active.region_3d
    return None, None, None


def close(a, b, tol=1e-3):
    return (Vector(a) - Vector(b)).length <= tol * max(1.0, Vector(b).length)


def run_checks():
    lib = strandloom.load(os.environ.get("STRANDLOOM_LIBRARY") or strandloom.find_library())
    area, region, rv3d = view3d()
    check(region is not None, "the window shows a 3D viewport")
    if region is None:
        return
    C = bpy.context.as_pointer()
    check(lib.SetMain(C) == 1, "SetMain caches the window's 3D viewport")
    for persp in ("PERSP", "ORTHO"):
        rv3d.view_perspective = persp
        area.tag_redraw()
        bpy.ops.wm.redraw_timer(type="DRAW_WIN", iterations=1)
        for coord in ((10, 20), (region.width // 2, region.height // 3), (region.width - 1, 5)):
            for clamp in (0.0, 5.0, -2.0):
                mouse = (ctypes.c_int32 * 2)(*coord)
                origin = (ctypes.c_float * 3)()
                viewinv = (ctypes.c_float * 16)()
                lib.Δ鼠镜位(C, mouse, origin, viewinv, clamp)
                want = view3d_utils.region_2d_to_origin_3d(region, rv3d, coord, clamp=clamp)
                check(close(origin, want),
                      f"{persp} origin at {coord}, clamp {clamp}: {tuple(origin)} vs {tuple(want)}")
            inv = rv3d.view_matrix.inverted()
            got = [viewinv[4 * c + r] for c in range(4) for r in range(4)]
            check(all(abs(got[4 * c + r] - inv[r][c]) < 1e-4 for c in range(4) for r in range(4)),
                  f"{persp} inverse view matrix differs")
        # The cursor from the window's event state, relative to the cached region.
        depth = (ctypes.c_float * 3)(0.5, -0.25, 0.0)
        location = (ctypes.c_float * 3)()
        up = (ctypes.c_float * 3)()
        mouse = (ctypes.c_int32 * 2)(-99999, -99999)
        at = (region.x + 123, region.y + 45)
        bpy.context.window.event_simulate(type="MOUSEMOVE", value="NOTHING", x=at[0], y=at[1])
        lib.region_2d_to_location_3d(C, depth, location, up, mouse)
        check(tuple(mouse) == (123, 45),
              f"{persp}: cursor {tuple(mouse)} vs the simulated (123, 45)")
        want = view3d_utils.region_2d_to_location_3d(region, rv3d, tuple(mouse), Vector(depth))
        check(close(location, want),
              f"{persp} location at {tuple(mouse)}: {tuple(location)} vs {tuple(want)}")
        view_up = rv3d.view_matrix.inverted().col[1].xyz
        check(close(up, view_up, 1e-5), f"{persp} up {tuple(up)} vs {tuple(view_up)}")


def run():
    try:
        run_checks()
    except Exception as e:  # reported as a failure, never a hang
        import traceback
        traceback.print_exc()
        problems.append(repr(e))
    finish("viewport tests")


# After the window has drawn once, so the view matrices are current.
bpy.app.timers.register(run, first_interval=1.0)
