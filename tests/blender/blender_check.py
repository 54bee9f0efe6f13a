"""Shared by the scripts that run inside Blender (tests/blender/, tests/addon/): the list of
failed checks, the ctypes binding from python/, and the way out with Blender's exit code."""
import os
import sys

import bpy

problems = []


def check(ok, what):
    if not ok:
        problems.append(what)
        print("FAIL:", what)


def binding():
    """The binding module python/strandloom.py (not imported by the add-on tests: the add-on's
    own package has the same name)."""
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                    "python"))
    import strandloom
    return strandloom


def finish(what):
    """Reports the count of problems and leaves Blender at once, failing when there are any."""
    print(f"{what} inside Blender {bpy.app.version_string}: {len(problems)} problems")
    sys.stdout.flush()
    os._exit(1 if problems else 0)
