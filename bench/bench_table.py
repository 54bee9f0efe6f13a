"""Side-by-side table of the rebuild benchmark and Blender's Curve to Mesh.

    python3 bench/bench_table.py BLENDER.json CASE.json... > table.md

Each CASE.json is Google Benchmark's JSON output of one case
BM_HairRebuild/<strands>/<columns>/<thinning> (a fresh groom) or
BM_HairRebuildKept/... (the groom of the round before kept), run on the strands
written to strands_<strands>_<thinning>.bin (the key of BLENDER.json, which
bench/blender_cards.py wrote). Prints a Markdown table: every step of the
library's fastest round, its total, Blender's best of three, their ratio, the
heap allocations of that round and the library process's peak resident size.
"""

import json
import os
import sys

STEPS = [
    ("1_groom", "groom"),
    ("2_lengths", "lengths"),
    ("3_nearest", "nearest"),
    ("4_weights", "weights"),
    ("5_maxKeys", "max keys"),
    ("6_plan", "plan"),
    ("7_build", "build"),
    ("8_fill", "fill"),
    ("9_uv", "UVs"),
]


def seconds(value):
    return "%.3f" % value if value >= 0.01 else "%.4f" % value


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        sys.exit(2)
    with open(sys.argv[1]) as f:
        blender = {os.path.basename(k): v for k, v in json.load(f).items()}
    header = (["strands", "columns", "thinning", "groom between rounds"]
              + [label + " (s)" for _, label in STEPS]
              + ["library (s)", "Blender (s)", "library / Blender",
                 "rounds", "faces (library / Blender)", "allocations",
                 "peak RSS (MB)",
                 "scene (MB)"])
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for path in sys.argv[2:]:
        try:
            with open(path) as f:
                run = json.load(f)["benchmarks"][0]
            run["total_s"]
        except (OSError, ValueError, LookupError):
            print("| %s | failed: see its log |" % os.path.basename(path))
            continue
        name = run["name"].split("/")
        strands, columns, thinning = int(name[1]), name[2], name[3]
        key = "strands_%d_%s.bin" % (strands, thinning)
        peer = blender.get(key)
        total = run["total_s"]
        row = [str(strands), columns, "on" if thinning == "1" else "off",
               "kept" if name[0].endswith("Kept") else "fresh"]
        row += [seconds(run[step]) for step, _ in STEPS]
        row.append(seconds(total))
        if peer:
            row += [seconds(peer["best_s"]), "%.2f" % (total / peer["best_s"])]
        else:
            row += ["-", "-"]
        row.append("%d" % run["rounds"])
        row.append("%d / %s" % (run["faces"],
                                peer["faces"] if peer else "-"))
        row.append("%d" % run["allocs"] if "allocs" in run else "-")
        row.append("%.0f" % run["maxRSS_MB"])
        row.append("%.0f" % run["scene_MB"])
        print("| " + " | ".join(row) + " |")


main()
