"""The script layer's side of the boundary: ctypes loads the library and resolves the table."""
import ctypes
import re
import sys


def export_names(header_path):
    names = []
    with open(header_path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^(SL_PENDING )?SL_API [^(]*[ *]([^ *(]+)\(", line)
            if m:
                names.append((m.group(2), bool(m.group(1))))
    return names


def main():
    lib_path, header_path = sys.argv[1], sys.argv[2]
    lib = ctypes.CDLL(lib_path)
    names = export_names(header_path)
    failed = 0
    for name, pending in names:
        try:
            getattr(lib, name)
            found = True
        except AttributeError:
            found = False
        if found == pending:
            print(("built but pending: " if found else "missing: ") + name)
            failed += 1
    count = lib["iΔ打印次数"]
    count.restype = ctypes.c_int32
    count.argtypes = []
    if count() != 1 or count() != 1:
        print("iΔ打印次数 should return 1")
        failed += 1
    built = sum(1 for _, pending in names if not pending)
    print(f"{len(names)} names checked, {built} built, {failed} problems")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
