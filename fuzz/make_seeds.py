#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz corpus (fuzz/corpus/<target>/seed-*).

Each seed builds the world of the bad-input tables (tests/boundary) and plays one export after
the script layer's usual preparation, once with ordinary arguments and once with null ones
(the bytes after a seed's end read as zeros: null outputs, zero counts). The byte layout
follows the interpreters in fuzz_<target>.cpp; a seed that no longer matches it still runs,
it only starts elsewhere.

Usage: make_seeds.py [CORPUS_DIR]   (default: fuzz/corpus beside this file)
"""
import os
import struct
import sys


def u16(v):
    return struct.pack('<H', v)


def hair_world(cells, strands, keys, twin):
    # SceneShape: cells, strands, keys (Range reads two bytes), twin, random parts (none).
    return u16(cells - 1) + u16(strands) + u16(keys - 2) + bytes([twin, 0])


def hair_seeds():
    worlds = {'table': hair_world(2, 4, 4, 0), 'e2e': hair_world(8, 30, 6, 1)}
    set_main = bytes([1, 0, 1])
    prepare = bytes([1, 27])  # the script layer's groom, lengths, faces, weights and plan
    build = bytes([1, 10, 1, 1, 1, 1, 1, 1, 1, 1])  # flip check, rings, mesh sized exactly
    fill = bytes([1, 11, 1, 1, 12])  # smooth fill, then the UVs
    seeds = {}
    for name, world in worlds.items():
        seeds[f'{name}-rebuild'] = world + set_main + prepare + build + fill
        seeds[f'{name}-no-file'] = world + prepare + build + fill
        for op in range(40):
            seeds[f'{name}-op{op:02d}'] = world + set_main + prepare + bytes([1, op] + [1] * 8)
            seeds[f'{name}-op{op:02d}-null'] = world + set_main + bytes([0, 1, op])
    return seeds


def scene_seeds():
    # No second layer or scene, the window's own layer, the family A-D, no more objects, the
    # scene flag "ip属性检测s" = 1, the file-less context on the first scene.
    world = bytes([0]) + u16(0) + bytes([0, 0]) + u16(0) + bytes([0, 5, 9]) + u16(0)
    step = lambda context, op, *args: u16(context) + bytes([op, *args])  # noqa: E731
    seeds = {}
    for op in range(36):
        seeds[f'family-op{op:02d}'] = world + step(0, 0) + step(0, 13) + step(0, op, *[1] * 8)
        seeds[f'family-op{op:02d}-null'] = world + step(1, op)
        seeds[f'family-op{op:02d}-nofile'] = world + step(0, 11, 1) + step(0, op)
    # Deletes between calls: D goes, then the tables are repaired and printed.
    seeds['family-delete'] = (world + step(0, 0) + step(0, 13) + step(0, 31) + u16(3) +
                              step(0, 20, 1, 1) + step(0, 16, 1) + step(0, 21) + u16(0))
    return seeds


def view_seeds():
    coordinate = lambda v: bytes([1]) + u16(int(v * 8192) + 32768)  # noqa: E731
    edit_bone = (b''.join(coordinate(0) for _ in range(3)) + coordinate(0) + coordinate(0) +
                 coordinate(1) + bytes([0, 1]) + u16(0) + bytes(5))
    # No extra areas, the known perspective view, one armature of three bones, two edit bones.
    world = (u16(0) + bytes([0]) + u16(1) + bytes([1]) + u16(3) + bytes([1, 0, 0, 0]) + u16(2) +
             edit_bone + edit_bone + u16(0))
    seeds = {}
    for op in range(40):
        seeds[f'view-op{op:02d}'] = world + u16(0) + bytes([0]) + u16(0) + bytes([op] + [1] * 12)
        seeds[f'view-op{op:02d}-null'] = world + u16(1) + bytes([op])
    return seeds


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), 'corpus')
    for target, seeds in (('hair', hair_seeds()), ('scene', scene_seeds()),
                          ('view', view_seeds())):
        folder = os.path.join(root, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in seeds.items():
            with open(os.path.join(folder, f'seed-{name}'), 'wb') as f:
                f.write(data)


if __name__ == '__main__':
    main()
