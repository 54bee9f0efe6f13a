"""Blender's own hair cards for the strands of a benchmark case, timed.

Run inside Blender 3.4:

    blender -b --factory-startup --python bench/blender_cards.py -- \
        OUT.json FILE...

Each FILE holds strands as the rebuild benchmark writes them (a text line
"strandloom-strands 1 <strands> <points>", then the int32 key count of every
strand, then the float32 x, y, z of every key). For each file the script makes
a hair Curves object of those strands (Blender 3.4's curves data-block, the
one its hair tools make and Geometry Nodes reads without conversion), gives it
a Geometry Nodes modifier "Curve to Mesh" with a two-point "Curve Line"
profile (one-face cards), and times the modifier's evaluation through the
depsgraph with time.perf_counter, best of three. OUT.json receives, per file,
the seconds of every round, the best and the evaluated mesh's counts.
"""

import array
import json
import sys
import time

import bpy

ROUNDS = 3
CARD_HALF_WIDTH = 0.002


def read_strands(path):
    """Returns (key counts, flat coordinates) of a strands file."""
    with open(path, "rb") as f:
        header = f.readline().split()
        if header[:2] != [b"strandloom-strands", b"1"]:
            raise ValueError(path + ": not a strands file")
        strands, points = int(header[2]), int(header[3])
        counts = array.array("i")
        counts.frombytes(f.read(4 * strands))
        co = array.array("f")
        co.frombytes(f.read(12 * points))
    if sys.byteorder != "little":
        counts.byteswap()
        co.byteswap()
    if len(counts) != strands or len(co) != 3 * points:
        raise ValueError(path + ": truncated")
    return counts, co


def clear_scene():
    for ob in list(bpy.data.objects):
        bpy.data.objects.remove(ob)
    for data in (bpy.data.curves, bpy.data.hair_curves, bpy.data.meshes):
        for block in list(data):
            data.remove(block)


def make_curves_object(counts, co):
    """A Curves object with one curve per strand (built as a poly curve and
    converted, since Blender 3.4's Python API cannot size a Curves block)."""
    curve = bpy.data.curves.new("strands", "CURVE")
    curve.dimensions = "3D"
    for n in counts:
        spline = curve.splines.new("POLY")
        spline.points.add(n - 1)
    ob = bpy.data.objects.new("strands", curve)
    bpy.context.scene.collection.objects.link(ob)
    for other in bpy.context.scene.objects:
        other.select_set(other is ob)
    bpy.context.view_layer.objects.active = ob
    bpy.ops.object.convert(target="CURVES")
    ob = bpy.context.view_layer.objects.active
    if ob.type != "CURVES" or len(ob.data.points) * 3 != len(co):
        raise RuntimeError("conversion to Curves failed")
    ob.data.position_data.foreach_set("vector", co)
    ob.data.update_tag()
    return ob


def add_cards_modifier(ob):
    """Geometry Nodes: Curve to Mesh of the input curves with a two-point line
    across the card as the profile."""
    tree = bpy.data.node_groups.new("cards", "GeometryNodeTree")
    tree.inputs.new("NodeSocketGeometry", "Geometry")
    tree.outputs.new("NodeSocketGeometry", "Geometry")
    nodes = tree.nodes
    group_in = nodes.new("NodeGroupInput")
    group_out = nodes.new("NodeGroupOutput")
    line = nodes.new("GeometryNodeCurvePrimitiveLine")
    line.inputs["Start"].default_value = (-CARD_HALF_WIDTH, 0.0, 0.0)
    line.inputs["End"].default_value = (CARD_HALF_WIDTH, 0.0, 0.0)
    to_mesh = nodes.new("GeometryNodeCurveToMesh")
    links = tree.links
    links.new(group_in.outputs["Geometry"], to_mesh.inputs["Curve"])
    links.new(line.outputs["Curve"], to_mesh.inputs["Profile Curve"])
    links.new(to_mesh.outputs["Mesh"], group_out.inputs["Geometry"])
    modifier = ob.modifiers.new("cards", "NODES")
    modifier.node_group = tree


def evaluated_mesh_counts(depsgraph):
    """Vertex and face counts of the mesh the modifier made: the depsgraph
    shows a Curves object's evaluated mesh as an instance of its own."""
    for instance in depsgraph.object_instances:
        if instance.object.type == "MESH":
            mesh = instance.object.data
            return len(mesh.vertices), len(mesh.polygons)
    raise RuntimeError("the modifier made no mesh")


def time_cards(path):
    counts, co = read_strands(path)
    clear_scene()
    ob = make_curves_object(counts, co)
    add_cards_modifier(ob)
    depsgraph = bpy.context.evaluated_depsgraph_get()
    depsgraph.update()
    rounds = []
    for _ in range(ROUNDS):
        ob.data.update_tag()
        start = time.perf_counter()
        depsgraph.update()
        ob.evaluated_get(depsgraph)
        rounds.append(time.perf_counter() - start)
    vertices, faces = evaluated_mesh_counts(depsgraph)
    return {
        "strands": len(counts),
        "points": len(co) // 3,
        "rounds_s": rounds,
        "best_s": min(rounds),
        "vertices": vertices,
        "faces": faces,
    }


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if len(argv) < 2:
        print("usage: blender -b --python blender_cards.py -- OUT.json "
              "FILE...")
        sys.exit(2)
    out, files = argv[0], argv[1:]
    results = {}
    for path in files:
        results[path] = time_cards(path)
        print("blender cards", path, results[path])
    with open(out, "w") as f:
        json.dump(results, f, indent=1)


main()
