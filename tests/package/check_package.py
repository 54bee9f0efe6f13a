"""Unpacks the package into a temporary folder and loads both libraries from there.

    check_package.py ZIP VERSION WINE DLL_CHECK_EXE PREFIX

The zip must hold exactly the files an add-on ships; its binding must carry VERSION and pick the
Linux library of the running Blender's layout from its folder (outside Blender, and in a stand-in
for Blender 2.93 and 3.4); each DLL, loaded by path under Wine, must answer a call and show
VERSION in its version resource. PREFIX is a Linux install the package was made from: its binding
must find the installed library without a path.
"""
import importlib.util
import os
import subprocess
import sys
import tempfile
import types
import zipfile

HOSTS = {None: "blender-2.93", (2, 93, 0): "blender-2.93", (3, 4, 1): "blender-3.4"}
CONTENTS = {"strandloom.py", "exports.h", "README.md", "LICENSE"} | {
    f"{host}/{name}" for host in HOSTS.values() for name in ("libstrandloom64.so", "strandloom64.dll")
}
INSTALLED = [
    "lib/libstrandloom64.so",
    "lib/strandloom/strandloom.py",
    "include/strandloom/exports.h",
    "share/doc/strandloom/README.md",
    "share/doc/strandloom/LICENSE",
]


def check_zip(path, version):
    problems = []
    if os.path.basename(path) != f"strandloom-{version}.zip":
        problems.append(f"package {path} is not named after version {version}")
    with zipfile.ZipFile(path) as z:
        names = set(z.namelist())
        if names != CONTENTS:
            problems.append(f"package holds {sorted(names)}, want {sorted(CONTENTS)}")
        if z.testzip() is not None:
            problems.append("package has a corrupt member")
    return problems


def load_binding(folder, want_library, version, blender=None):
    """Imports strandloom.py from folder, inside a stand-in Blender of the version given (None:
    outside Blender); its load() must pick want_library and answer a call."""
    problems = []
    path = os.path.join(folder, "strandloom.py")
    spec = importlib.util.spec_from_file_location("strandloom", path)
    binding = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(binding)
    if blender:
        sys.modules["bpy"] = types.SimpleNamespace(app=types.SimpleNamespace(version=blender))
    else:
        sys.modules.pop("bpy", None)
    if binding.__version__ != version:
        problems.append(f"strandloom.__version__ is {binding.__version__}, want {version}")
    lib = binding.load()
    if os.path.abspath(lib.path) != os.path.abspath(want_library):
        problems.append(f"the binding in {folder} loaded {lib.path}, not {want_library}")
    elif lib.iΔ打印次数() != 1:
        problems.append(f"iΔ打印次数 of {lib.path} should return 1")
    sys.modules.pop("bpy", None)
    return problems


def check_install(prefix):
    problems = [f"not installed: {path}" for path in INSTALLED
                if not os.path.isfile(os.path.join(prefix, path))]
    return problems


def check_dll(folder, version, wine, dll_check):
    dll = "Z:" + os.path.abspath(os.path.join(folder, "strandloom64.dll")).replace("/", "\\")
    run = subprocess.run([wine, dll_check, dll], stdin=subprocess.DEVNULL, capture_output=True,
                         timeout=300)
    out = run.stdout.decode("utf-8", "replace")
    lines = {}
    for line in out.splitlines():
        key, _, value = line.strip().partition(" ")
        lines[key] = value
    want = {
        "print": "countdown 1",
        "FILEVERSION": f"{version}.0",
        "PRODUCTVERSION": f"{version}.0",
        "FileVersion": version,
        "ProductVersion": version,
        "ProductName": "strandloom",
    }
    problems = []
    if run.returncode != 0:
        problems.append(f"the DLL check exited with {run.returncode}")
    for key, value in want.items():
        if lines.get(key) != value:
            problems.append(f"DLL: {key} is {lines.get(key)!r}, want {value!r}")
    if problems:
        problems.insert(0, f"{dll}:")
        problems.append("DLL check printed:\n" + out + run.stderr.decode("utf-8", "replace"))
    return problems


def main():
    if len(sys.argv) != 6:
        print(__doc__)
        return 2
    path, version, wine, dll_check, prefix = sys.argv[1:]
    problems = check_zip(path, version)
    with tempfile.TemporaryDirectory() as folder:
        with zipfile.ZipFile(path) as z:
            z.extractall(folder)
        if not problems:
            for blender, host in HOSTS.items():
                library = os.path.join(folder, host, "libstrandloom64.so")
                problems += load_binding(folder, library, version, blender)
            for host in sorted(set(HOSTS.values())):
                problems += check_dll(os.path.join(folder, host), version, wine, dll_check)
    problems += check_install(prefix)
    if not problems:
        problems += load_binding(os.path.join(prefix, "lib", "strandloom"),
                                 os.path.join(prefix, "lib", "libstrandloom64.so"), version)
    for p in problems:
        print("FAILED:", p)
    print("package check:", "failed" if problems else f"ok ({os.path.basename(path)})")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
