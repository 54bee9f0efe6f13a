"""The add-on in a window (xvfb-run blender --factory-startup --enable-event-simulate):
builds cards through the operator, shows the Hair Cards panel in the Properties editor and the
cards in the 3D viewport, and saves a screenshot of each (STRANDLOOM_SHOTS), checked to have
drawn without error."""
import faulthandler
import os
import sys

import bpy

faulthandler.enable()  # a crash inside Blender shows the Python line that led to it

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from addon_common import (activate, add_hair, check, clear_scene, finish, install,  # noqa: E402
                          make_scalp)

SHOTS = os.environ.get("STRANDLOOM_SHOTS", ".")
drawn = {"count": 0, "errors": []}


def watch_panel(addon):
    """Counts the panel's draws and keeps any error it raised (Blender only prints those)."""
    draw = addon.panel.draw_settings

    def watched(*args):
        try:
            draw(*args)
            drawn["count"] += 1
        except Exception as e:
            drawn["errors"].append(repr(e))
            raise
    addon.panel.draw_settings = watched


def area_of(kind):
    for area in bpy.context.window.screen.areas:
        if area.type == kind:
            return area
    return None


def shot(area, name):
    """Redraws the window with area in it and saves the window as name.png (an area alone comes
    out as one pixel under Xvfb); checks that it shows something."""
    path = os.path.join(SHOTS, name + ".png")
    with bpy.context.temp_override(window=bpy.context.window, area=area):
        bpy.ops.wm.redraw_timer(type="DRAW_WIN_SWAP", iterations=2)
        bpy.ops.screen.screenshot(filepath=path)
    check(os.path.isfile(path), f"screenshot {path}")
    if os.path.isfile(path):
        image = bpy.data.images.load(path)
        pixels = image.pixels[:]
        distinct = len({round(v, 2) for v in pixels[::97]})
        check(image.size[0] > 100 and distinct > 8,
              f"{name}: {image.size[:]} with {distinct} tones")
        bpy.data.images.remove(image)
    return path


def pixels(path):
    image = bpy.data.images.load(path)
    values = image.pixels[:]
    bpy.data.images.remove(image)
    return values


def particle_edit_selection(addon, scalp, hair, view):
    """Select near roots in Particle Edit mode of the window: the viewport shows the selection
    at once, and undo gives the previous selection back."""
    edit = addon.edit_data.EditData
    scalp_name, hair_name = scalp.name, hair.name
    hair.hide_set(True)
    activate(scalp)
    # Undo steps as the interface pushes them after each operator (a script's operators push
    # none): the scene, the deselected keys in Particle Edit mode, the selected near roots.
    bpy.ops.ed.undo_push(message="Scene")
    bpy.ops.particle.particle_edit_toggle()
    bpy.context.tool_settings.particle_edit.select_mode = "POINT"
    bpy.ops.particle.select_all(action="DESELECT")
    yield 0.5
    before = pixels(shot(view, "particle-edit"))
    getattr(hair, "pp毛发o").select_distance = 0.2
    bpy.ops.ed.undo_push(message="Deselect")
    with bpy.context.temp_override(window=bpy.context.window, area=view):
        check(bpy.ops.strandloom.select_near_roots() == {"FINISHED"}, "Select near roots")
    bpy.ops.ed.undo_push(message="Select Near Roots")
    keys, roots = edit(scalp.particle_systems.active).selected()
    check(0 < roots == keys, f"{roots} near roots selected in the window")
    yield 0.5
    after = pixels(shot(view, "particle-edit-selected"))
    changed = sum(1 for a, b in zip(before[::4], after[::4]) if abs(a - b) > 0.05)
    check(changed > 500, f"the viewport shows the selection at once ({changed} pixels changed)")
    region = next(r for r in view.regions if r.type == "WINDOW")
    with bpy.context.temp_override(window=bpy.context.window, area=view, region=region):
        bpy.ops.ed.undo()
    yield 0.5
    scalp, hair = (bpy.data.objects[name] for name in (scalp_name, hair_name))  # undo made anew
    check(bpy.context.mode == "PARTICLE" and
          edit(scalp.particle_systems.active).selected() == (0, 0),
          f"undo gives the selection before back: {bpy.context.mode}, "
          f"{edit(scalp.particle_systems.active).selected()} selected")
    bpy.ops.particle.particle_edit_toggle()
    hair.hide_set(False)
    activate(scalp)


def run_checks():
    window = bpy.context.window
    window.event_simulate(type="ESC", value="PRESS")  # the splash screen goes
    window.event_simulate(type="ESC", value="RELEASE")
    yield 0.5
    bpy.context.preferences.view.ui_scale = 0.8  # the whole panel in one picture
    addon = install()
    watch_panel(addon)
    clear_scene()
    scalp = make_scalp()
    psys = add_hair(scalp, count=400, length=0.6, steps=5)
    psys.settings.hair_length = 0.6
    activate(scalp)
    check(bpy.ops.strandloom.build() == {"FINISHED"}, "Build hair cards in the window")
    hair = addon.operators.hair_object_of(scalp, psys)
    check(hair is not None, "hair object built")
    # The viewport with the scalp and its cards.
    view = area_of("VIEW_3D")
    space = view.spaces.active
    space.region_3d.view_location = (0.0, 0.0, 0.3)
    space.region_3d.view_distance = 4.5
    space.overlay.show_overlays = True
    space.shading.type = "SOLID"
    shot(view, "viewport")
    names = scalp.name, hair.name
    yield from particle_edit_selection(addon, scalp, hair, view)
    scalp, hair = (bpy.data.objects[name] for name in names)  # undo made them anew
    # The panel on the hair object's Object tab, in a Properties editor over the viewport's
    # place (a screen switched from a timer does not survive the next event round).
    activate(hair)
    view.type = "PROPERTIES"
    yield 0.5
    props = max((a for a in bpy.context.window.screen.areas if a.type == "PROPERTIES"),
                key=lambda a: a.width * a.height)
    props.spaces.active.context = "OBJECT"
    window = bpy.context.window
    x, y = props.x + props.width // 2, props.y + props.height // 2
    window.event_simulate(type="MOUSEMOVE", value="NOTHING", x=x, y=y)
    for _ in range(14):  # the Hair Cards panel to the top: handled by the window's event loop
        window.event_simulate(type="WHEELDOWNMOUSE", value="PRESS", x=x, y=y)
    yield 0.5
    before = drawn["count"]
    shot(props, "panel")
    check(drawn["count"] > before, "the Hair Cards panel drew")
    # The scalp's Particles tab shows the same settings.
    activate(scalp)
    props.spaces.active.context = "PARTICLES"
    before = drawn["count"]
    shot(props, "particles")
    check(drawn["count"] > before, "the Hair Cards panel drew on the Particles tab")
    check(not drawn["errors"], f"panel errors {drawn['errors']}")


steps = []


def run():
    """Runs the checks a stage at a time, giving the window its events in between."""
    try:
        if not steps:
            steps.append(run_checks())
        return next(steps[0])
    except StopIteration:
        pass
    except Exception as e:  # reported as a failure, never a hang
        import traceback
        traceback.print_exc()
        check(False, repr(e))
    finish("add-on window tests")


bpy.app.timers.register(run, first_interval=1.0)
