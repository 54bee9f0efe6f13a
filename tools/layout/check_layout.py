#!/usr/bin/env python3
"""Checks the declared Blender structures against a measured layout table.

Every row of <host>-layout.tsv (struct, field, offset, size) and of <host>-constants.tsv
(name, value) is compared with what the compiler says: a small program printing offsetof,
sizeof and the constants is generated, compiled with the host setting and run. A row whose
offset is "-" names a field the host does not have: it must not be declared.

usage: check_layout.py --host blender-3.4 --tables DIR --source ROOT [--cxx g++]
"""
import argparse
import csv
import os
import subprocess
import sys
import tempfile

# Fields that 3.x keeps under a new declaration, for the rows that still use the old name.
ALIASES = {
    "blender-3.4": {
        ("wmEvent", "x"): "xy[0]",
        ("wmEvent", "y"): "xy[1]",
        ("wmEvent", "prevx"): "prev_xy[0]",
        ("wmEvent", "prevy"): "prev_xy[1]",
    },
}
# Size rows measured on a later point release compare with the size the builders allocate.
ALLOC_SIZES = {"Object": "kObjectAllocSize", "Mesh": "kMeshAllocSize"}
DEFINES = {"blender-2.93": [], "blender-3.4": ["-DSTRANDLOOM_HOST_BLENDER_34=1"]}


def read_table(path):
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f, delimiter="\t"))


def program(host, layout, constants):
    lines = ['#include <cstdio>', '#include "host/blender/BL_DNA.h"']
    absent = []
    for i, row in enumerate(layout):
        if row["offset"] == "-":
            name = "absent_%d" % i
            lines.append("template <class T> constexpr bool %s = requires(T& t) { t.%s; };"
                         % (name, row["field"]))
            absent.append((i, name, row["struct"]))
    lines.append("int main() {")
    for i, row in enumerate(layout):
        s, f = row["struct"], row["field"]
        if row["offset"] == "-":
            continue
        if f == "<sizeof>":
            size = "sizeof(%s)" % s
            if "2.93.4" in row["source"] and s in ALLOC_SIZES:
                size = ALLOC_SIZES[s]
            lines.append('  std::printf("%d\\t0\\t%%zu\\n", (size_t)%s);' % (i, size))
        else:
            f = ALIASES.get(host, {}).get((s, f), f)
            lines.append('  std::printf("%d\\t%%zu\\t%%zu\\n", offsetof(%s, %s), '
                         'sizeof(((%s*)nullptr)->%s));' % (i, s, f, s, f))
    for i, name, s in absent:
        lines.append('  std::printf("%d\\t%%d\\t-\\n", (int)%s<%s>);' % (i, name, s))
    for row in constants:
        lines.append('  std::printf("c\\t%s\\t%%lld\\n", (long long)%s);'
                     % (row["name"], row["name"]))
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--host", required=True, choices=sorted(DEFINES))
    ap.add_argument("--tables", required=True)
    ap.add_argument("--source", required=True)
    ap.add_argument("--cxx", default="g++")
    args = ap.parse_args()
    layout = read_table(os.path.join(args.tables, args.host + "-layout.tsv"))
    constants = read_table(os.path.join(args.tables, args.host + "-constants.tsv"))
    with tempfile.TemporaryDirectory() as tmp:
        src, exe = os.path.join(tmp, "layout.cpp"), os.path.join(tmp, "layout")
        with open(src, "w", encoding="utf-8") as f:
            f.write(program(args.host, layout, constants))
        subprocess.run([args.cxx, "-std=c++20", "-I", args.source, *DEFINES[args.host], src,
                        "-o", exe], check=True)
        out = subprocess.run([exe], check=True, capture_output=True, text=True).stdout
    bad = 0
    values = {row["name"]: row["value"] for row in constants}
    for line in out.splitlines():
        key, a, b = line.split("\t")
        if key == "c":
            if values[a] != b:
                print("constant %s: declared %s, measured %s" % (a, b, values[a]))
                bad += 1
            continue
        row = layout[int(key)]
        if row["offset"] == "-":
            if a != "0":
                print("%s.%s: declared, but the host has no such field" % (row["struct"],
                                                                             row["field"]))
                bad += 1
        elif (a, b) != (row["offset"], row["size"]):
            print("%s.%s: declared at %s size %s, measured at %s size %s"
                  % (row["struct"], row["field"], a, b, row["offset"], row["size"]))
            bad += 1
    print("%s: %d layout rows and %d constants checked, %d mismatches"
          % (args.host, len(layout), len(constants), bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
