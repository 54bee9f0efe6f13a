"""Runs the demo the way a newcomer does and checks what it leaves: exit codes and messages for
bad options, the preview OBJ, and the hair OBJ against the printed summary, built through a
stand-in library and (once the library carries the hair build) through the library itself."""
import os
import re
import subprocess
import sys

HAIR_EXPORTS = ["SetMain", "凸凷L发0", "f凸创建粒子毛发1", "凸集最近头皮面ξlast3", "凸毛发权seg", "凸毛发权栋数",
                "凸毛发权三角形", "i凸毛点数Max", "凸毛发点数面数2", "凸凸毛发构建点面4",
                "凸重属性网hair", "凸SetUVhair"]


def pending_names(header):
    with open(header, encoding="utf-8") as f:
        return {m.group(1) for m in re.finditer(r"^SL_PENDING SL_API [^(]*?[ *]([^ *(]+)\(", f.read(), re.M)}


def run(demo, *args):
    p = subprocess.run([demo, *args], capture_output=True, text=True, timeout=120)
    return p.returncode, p.stdout, p.stderr


def read_obj(path):
    """{object: {"v": n, "vt": n, "faces": [[(v, vt or None), ...], ...]}} in file order."""
    objects, cur = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if not parts or parts[0] == "#":
                continue
            if parts[0] == "o":
                cur = objects.setdefault(parts[1], {"v": 0, "vt": 0, "faces": []})
            elif parts[0] in ("v", "vt"):
                cur[parts[0]] += 1
            elif parts[0] == "f":
                corners = []
                for c in parts[1:]:
                    idx = c.split("/")
                    corners.append((int(idx[0]), int(idx[1]) if len(idx) > 1 and idx[1] else None))
                cur["faces"].append(corners)
    return objects


def check_indices(objects, problems):
    """Every face names a vertex (and texture coordinate) of its own object."""
    v_base = vt_base = 0
    for name, o in objects.items():
        for face in o["faces"]:
            if len(face) < 3:
                problems.append(f"{name}: a face with {len(face)} corners")
            for v, vt in face:
                if not v_base < v <= v_base + o["v"]:
                    problems.append(f"{name}: face names vertex {v} outside {v_base + 1}..{v_base + o['v']}")
                    return
                if o["vt"] and not (vt is not None and vt_base < vt <= vt_base + o["vt"]):
                    problems.append(f"{name}: face names texture coordinate {vt}")
                    return
        v_base += o["v"]
        vt_base += o["vt"]


def check_bad_options(demo, workdir, problems):
    a_file = os.path.join(workdir, "a_file")
    open(a_file, "w").close()
    cases = [["--strands", "0"], ["--strands", "12x"], ["--strands"], ["--columns", "5"],
             ["--tube", "maybe"], ["--thinning=1"], ["--seed", "-1"], ["--size", "10"],
             ["--bogus"], ["--preview=yes"], ["--out", a_file]]
    for args in cases:
        code, _out, err = run(demo, *args)
        if code != 2 or "strandloom_demo:" not in err:
            problems.append(f"{args}: exit {code}, stderr {err!r}")
    code, _out, err = run(demo, "--library", os.path.join(workdir, "missing.so"), "--out", workdir)
    if code != 3 or "cannot load the library" not in err:
        problems.append(f"missing library: exit {code}, stderr {err!r}")


def check_preview(demo, workdir, problems):
    code, out, err = run(demo, "--preview", "--strands", "40", "--size", "64", "--out", workdir)
    if code != 0:
        problems.append(f"preview: exit {code}: {err}")
        return
    objects = read_obj(os.path.join(workdir, "groom.obj"))
    if list(objects) != ["strands", "scalp"] or len(objects["strands"]["faces"]) != 40 * 9:
        problems.append(f"preview OBJ: objects {list(objects)}")
    check_indices(objects, problems)
    with open(os.path.join(workdir, "groom.png"), "rb") as f:
        if f.read(8) != b"\x89PNG\r\n\x1a\n":
            problems.append("groom.png is not a PNG")


def number(pattern, text):
    m = re.search(pattern, text)
    return int(m.group(1)) if m else None


CONFIGS = (["--columns", "2"], ["--columns", "3", "--tube", "on", "--thinning", "off"])


def check_hair(demo, workdir, pending, problems):
    missing = [n for n in HAIR_EXPORTS if n in pending]
    if missing:
        # Until the library carries the hair build the demo names what it lacks and stops.
        code, _out, err = run(demo, "--strands", "300", "--out", workdir)
        if code != 4 or any(n not in err for n in missing):
            problems.append(f"with {missing[0]} pending: exit {code}, stderr {err!r}")
        return
    for options in CONFIGS:
        check_hair_run(demo, workdir, options, problems)


def check_hair_run(demo, workdir, options, problems):
    code, out, err = run(demo, "--strands", "300", "--size", "96", "--out", workdir, *options)
    if code != 0:
        log = os.path.join(workdir, "library.log")
        tail = open(log, encoding="utf-8", errors="replace").readlines()[-15:] if os.path.exists(log) else []
        problems.append(f"demo run {options}: exit {code}: {err}\nlibrary log ends:\n{''.join(tail)}")
        return
    verts = number(r"hair mesh\s+(\d+) vertices", out)
    loops = number(r"(\d+) loops", out)
    faces = number(r"(\d+) faces\n", out)
    kept = number(r"kept\s+(\d+)", out)
    objects = read_obj(os.path.join(workdir, "hair.obj"))
    if list(objects) != ["hair", "scalp"]:
        problems.append(f"{options}: hair OBJ objects: {list(objects)}")
        return
    hair = objects["hair"]
    corners = sum(len(f) for f in hair["faces"])
    if (hair["v"], len(hair["faces"]), hair["vt"], corners) != (verts, faces, loops, loops):
        problems.append(f"{options}: hair OBJ has {hair['v']} v, {len(hair['faces'])} f, "
                        f"{hair['vt']} vt, {corners} corners; summary says {verts}, {faces}, {loops}")
    columns = int(options[options.index("--columns") + 1])
    if not faces or not kept or kept > 300 or verts % (columns + 1):
        problems.append(f"{options}: kept {kept}, vertices {verts}, faces {faces}")
    if "off" in options and kept != 300:
        problems.append(f"{options}: {kept} strands kept with thinning off")
    check_indices(objects, problems)
    if not os.path.getsize(os.path.join(workdir, "hair.png")):
        problems.append(f"{options}: hair.png is empty")


def main():
    demo, header, workdir, stand_in = sys.argv[1:5]
    os.makedirs(workdir, exist_ok=True)
    problems = []
    check_bad_options(demo, workdir, problems)
    check_preview(demo, workdir, problems)
    for options in CONFIGS:
        check_hair_run(demo, workdir, ["--library", stand_in, *options], problems)
    check_hair(demo, workdir, pending_names(header), problems)
    for p in problems:
        print(p)
    print(f"{len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
