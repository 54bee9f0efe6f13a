"""The Python binding declares the whole export table, with the header's argument lists, and
calls through it reach the library."""
import ctypes
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "python"))
import strandloom  # noqa: E402

# Header type -> the ctypes type it must be declared with; pointers of any kind are checked as
# pointer-sized address types.
SCALARS = {
    "int32_t": ctypes.c_int32,
    "int64_t": ctypes.c_int64,
    "float": ctypes.c_float,
    "sl_byte": ctypes.c_uint8,
}


def declarations(header_path):
    """(name, pending, result type, [argument types]) for every declaration, joined over lines."""
    with open(header_path, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"//[^\n]*", "", text)
    result = []
    for m in re.finditer(r"^(SL_PENDING )?SL_API ([^;]*?)\(([^)]*)\);", text, re.M):
        head, args = m.group(2), " ".join(m.group(3).split())
        hm = re.match(r"^(.*?[ *])([^ *]+)$", head.strip())
        params = [] if args in ("", "void") else [a.strip() for a in args.split(",")]
        types = [re.match(r"^(.*?[ *])[^ *]+$", p).group(1).strip() for p in params]
        result.append((hm.group(2), bool(m.group(1)), hm.group(1).strip(), types))
    return result


def kind_problem(header_type, declared):
    """None when the ctypes declaration fits the header type, else a description."""
    header_type = " ".join(header_type.replace("*", " * ").split())
    if header_type == "void":
        return None if declared is None else f"void declared as {declared}"
    if "*" in header_type:
        pointerish = declared in (ctypes.c_void_p, ctypes.c_char_p) or (
            isinstance(declared, type) and issubclass(declared, ctypes._Pointer)
        )
        return None if pointerish else f"pointer {header_type!r} declared as {declared}"
    want = SCALARS.get(header_type)
    if want is None:
        return f"unknown header type {header_type!r}"
    return None if declared is want else f"{header_type} declared as {declared}"


def check_table(decls):
    problems = []
    header_names = [d[0] for d in decls]
    for name, _pending, restype, argtypes in decls:
        if name not in strandloom.EXPORTS:
            problems.append(f"not declared in the binding: {name}")
            continue
        declared_res, declared_args = strandloom.EXPORTS[name]
        if len(declared_args) != len(argtypes):
            problems.append(f"{name}: {len(declared_args)} arguments declared, header has {len(argtypes)}")
            continue
        p = kind_problem(restype, declared_res)
        if p:
            problems.append(f"{name}: result: {p}")
        for i, (h, d) in enumerate(zip(argtypes, declared_args)):
            p = kind_problem(h, d)
            if p:
                problems.append(f"{name}: argument {i + 1}: {p}")
    for name in strandloom.EXPORTS:
        if name not in header_names:
            problems.append(f"declared in the binding but not in the header: {name}")
    if len(set(header_names)) != len(header_names):
        problems.append("the header declares a name twice")
    return problems


def check_loaded(lib, decls):
    problems = []
    for name, pending, _r, _a in decls:
        if lib.available(name) == pending:
            problems.append(("built but marked pending: " if pending else "not resolvable: ") + name)
    try:
        lib.no_such_export
        problems.append("an unknown name resolved")
    except AttributeError:
        pass
    pending = [d[0] for d in decls if d[1]]
    if pending:
        try:
            lib[pending[0]]
            problems.append(f"pending {pending[0]} resolved")
        except strandloom.MissingExport as e:
            if pending[0] not in str(e):
                problems.append("MissingExport does not name the export")
    return problems


# Where the calls below put their host data: Mesh size and totvert/totedge/totpoly/totloop,
# Object size and obmat, for the layout the library was built for.
LAYOUTS = {
    "blender-2.93": {"mesh": (1800, (1520, 1524, 1536, 1540)), "object": (1456, 716)},
    "blender-3.4": {"mesh": (1680, (224, 228, 232, 236)), "object": (1456, 732)},
}


def check_calls(lib):
    """Calls a few built exports through their declarations."""
    problems = []
    layout = LAYOUTS[os.environ.get("STRANDLOOM_HOST", "blender-2.93")]
    mesh_size, (totvert, totedge, totpoly, totloop) = layout["mesh"]
    object_size, obmat_at = layout["object"]
    if lib.iΔ打印次数() != 1:
        problems.append("iΔ打印次数 should return 1")
    lib.丌仌(1)
    lib.卩泄漏()
    if lib.available("b凸空头发G") and lib.b凸空头发G(None) != 1:
        problems.append("b凸空头发G on an empty registry should return 1")
    if lib.available("凸合并物体增加点数"):
        mesh = (ctypes.c_uint8 * mesh_size)()
        for offset, value in ((totvert, 8), (totedge, 12), (totpoly, 6), (totloop, 24)):
            ctypes.c_int32.from_buffer(mesh, offset).value = value
        holder = (ctypes.c_void_p * 6)()
        holder[4] = ctypes.addressof(mesh)
        out = [ctypes.c_int32(-1) for _ in range(4)]
        r = lib.凸合并物体增加点数(holder, 3, *[ctypes.byref(o) for o in out])
        if r != 12 or [o.value for o in out] != [16, 24, 48, 12]:
            problems.append(f"凸合并物体增加点数 gave {r}, {[o.value for o in out]}")
    if lib.available("i属性检测") and lib.i属性检测(None) != -2:
        problems.append("i属性检测 with a null context should return -2")
    if lib.available("凸无效") and lib.凸无效(None) != 1:
        problems.append("凸无效 should find a null object invalid")
    if lib.available("o_f16"):
        ob = (ctypes.c_uint8 * object_size)()
        obmat = (ctypes.c_float * 16).from_buffer(ob, obmat_at)
        for i in range(16):
            obmat[i] = i + 0.5
        m = (ctypes.c_float * 16)()
        lib.o_f16(ob, m)
        if list(m) != [i + 0.5 for i in range(16)]:
            problems.append(f"o_f16 gave {list(m)}")
    if lib.available("冖凸1毛累长"):
        keys = (ctypes.c_uint8 * (36 * 3))()
        for i, z in enumerate((0.0, 1.0, 3.0)):
            ctypes.c_float.from_buffer(keys, 36 * i + 24 + 8).value = z
        particle = (ctypes.c_uint8 * 200)()
        ctypes.c_void_p.from_buffer(particle, 112).value = ctypes.addressof(keys)
        ctypes.c_int32.from_buffer(particle, 136).value = 3
        out = (ctypes.c_float * 9)()
        length = lib.冖凸1毛累长(particle, out)
        if abs(length - 3.0) > 1e-6 or list(out)[2::3] != [0.0, 1.0, 3.0]:
            problems.append(f"冖凸1毛累长 gave {length}, {list(out)}")
    return problems


def main():
    lib_path, header_path = sys.argv[1], sys.argv[2]
    decls = declarations(header_path)
    problems = []
    if len(decls) < 100:
        problems.append(f"only {len(decls)} declarations parsed from the header")
    problems += check_table(decls)
    lib = strandloom.load(lib_path)
    problems += check_loaded(lib, decls)
    problems += check_calls(lib)
    for p in problems:
        print(p)
    print(f"{len(decls)} declarations, {len(strandloom.EXPORTS)} declared, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
