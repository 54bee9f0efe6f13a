"""ctypes binding of strandloom64 for the add-on's script layer (standard library only).

    import strandloom
    sl = strandloom.load()                 # or strandloom.load("/path/to/libstrandloom64.so")
    sl.SetMain(bpy.context.as_pointer())   # before a hair rebuild: the file is checked
    sl.凸凷L发0(psys.as_pointer(), scalp.as_pointer(), hair.as_pointer(), 0)

Every export of the library's table is declared here with its argument and result types. Host
addresses (bContext*, Object*, ParticleSystem*, ...) are passed as plain integers, for instance
the `as_pointer()` of a Blender struct; flags are bytes (0 or 1); counts and indices 32-bit ints;
output arrays are ctypes arrays that the caller sizes from counts an earlier export returned.

Exports are resolved on first use, so the module loads even when the library in hand was built
without some of them; `available(name)` tells whether one is there, and calling a missing one
raises `MissingExport` naming it.
"""
import ctypes
import os
import sys

# The release this binding belongs to; the same as the library's (the DLL's file version).
__version__ = "1.0.0"

__all__ = ["Library", "MissingExport", "Lo", "EXPORTS", "library_file_name", "find_library", "load"]


class Lo(ctypes.Structure):
    """Object list record {first, one past the last, end of storage} of Object*; the storage
    belongs to the library. `objects()` gives the addresses between first and last."""

    _fields_ = [
        ("first", ctypes.POINTER(ctypes.c_void_p)),
        ("last", ctypes.POINTER(ctypes.c_void_p)),
        ("end", ctypes.POINTER(ctypes.c_void_p)),
    ]

    def objects(self):
        if not self.first or not self.last:
            return []
        size = ctypes.sizeof(ctypes.c_void_p)
        first = ctypes.cast(self.first, ctypes.c_void_p).value
        last = ctypes.cast(self.last, ctypes.c_void_p).value
        count = (last - first) // size
        return [self.first[i] for i in range(max(0, count))]


_i32 = ctypes.c_int32
_i64 = ctypes.c_int64
_f32 = ctypes.c_float
_byte = ctypes.c_uint8
_ptr = ctypes.c_void_p  # host address or opaque record
_ptrp = ctypes.POINTER(ctypes.c_void_p)  # address of a host pointer (IDProperty**, ViewLayer**, ...)
_text = ctypes.c_char_p  # zero-terminated UTF-8 bytes
_i32p = ctypes.POINTER(ctypes.c_int32)
_i32pp = ctypes.POINTER(ctypes.POINTER(ctypes.c_int32))
_f32p = ctypes.POINTER(ctypes.c_float)
_LoP = ctypes.POINTER(Lo)

# name: (result type, argument types), in the order of the library's table.
EXPORTS = {
    # Diagnostics
    "iΔ打印次数": (_i32, []),
    "丌仌": (None, [_byte]),
    "卩泄漏": (None, []),
    # Custom properties
    "i属性检测": (_i32, [_ptr]),
    "i1属性": (_i32, [_ptr]),
    "i〇属性": (_i32, [_ptr]),
    "卩属性": (_i32, [_ptr, _ptrp]),
    # Context cache
    "SetMain": (_i32, [_ptr]),
    "iDiffMain": (_i32, [_ptr]),
    "iDiffScene": (_i32, [_ptr]),
    "b凷rv3d": (_i32, [_ptr, _byte]),
    # Object and scene utilities
    "selected_objects": (_LoP, [_LoP, _ptr, _ptrp]),
    "凸刷新窗口": (None, [_ptr]),
    "LinkO": (None, [_ptr, _ptr, _ptr]),
    "UnlinkO": (None, [_ptr, _ptr]),
    "凸无效": (_byte, [_ptr]),
    "Θ": (None, [_ptr, _ptr, _byte, _byte, _byte, _byte, _byte]),
    "隐显o属性": (None, [_ptr, _ptr, _i32, _byte, _byte]),
    "隐显o": (None, [_ptr, _ptr, _i32, _byte, _byte]),
    "开1网页": (_ptr, [_text]),
    # Parent hierarchy
    "凷Base": (None, [_ptr, _byte]),
    "凷o": (None, [_ptr]),
    "重凷o": (None, [_ptr]),
    "Δ检查重填MobaceG": (None, [_ptr, _ptr]),
    "ΔΔ灬父子层级SLIB": (None, []),
    "Mo父LpareG巜": (_ptr, []),
    "凸PTMoLpareBaseG": (None, [_ptr]),
    "LoPushChild": (_LoP, [_LoP, _ptr, _byte]),
    "显子数": (None, [_ptr, _ptr, _byte, _i32p]),
    "iΔ有无效物pare": (_i32, [_ptr]),
    "i凷空o": (_i32, [_ptr, _ptr]),
    "i凷空1场o": (_i32, [_ptr, _ptr]),
    "十十1o": (None, [_ptr, _ptr]),
    "链1o": (None, [_ptr, _ptr]),
    "一一1o": (None, [_ptr, _ptr]),
    # Viewport projection (call SetMain first)
    "region_2d_to_location_3d": (None, [_ptr, _f32p, _f32p, _f32p, _i32p]),
    "region_2d_to_vector_3d": (None, [_ptr, _f32p]),
    "Δ鼠镜位": (None, [_ptr, _i32p, _f32p, _f32p, _f32]),
    "o_f16": (None, [_ptr, _f32p]),
    "Δ载入v2dUVLIB": (None, [_ptr, _byte]),
    "凸凷v2d节点LIB": (None, [_ptr, _byte]),
    # Grooms and strands
    "凸凷L发0": (None, [_ptr, _ptr, _ptr, _byte]),
    "b凸空头发G": (_i32, [_ptr]),
    "凸〇G": (None, [_ptr]),
    "凸灬G": (None, []),
    "凸灬发": (None, []),
    "凸乙ψL卍毛": (None, [_ptr]),
    "凸毛点数": (None, [_ptr, _i32p]),
    "i凸多少毛卩": (_i32, [_ptr, _byte]),
    "i凸毛点数Max": (_i32, [_ptr, _ptr, _byte]),
    "凸毛发点数面数2": (None, [_ptr, _ptr, _ptr, _byte]),
    "冖凸1毛累长": (_f32, [_ptr, _f32p]),
    "凸凸毛发构建点面4": (None, [_ptr, _ptr, _ptr, _ptr, _ptr, _byte, _i32p, _i32p, _i32pp, _i32p, _i32p, _i32p, _i32p]),
    "f凸创建粒子毛发1": (_f32, [_ptr, _ptr, _ptr]),
    # Weights, UVs, material
    "凸毛发权seg": (_i64, [_ptr, _ptr, _ptr, _i32]),
    "凸毛发权栋数": (_i64, [_ptr, _ptr, _ptr, _i32]),
    "凸毛发权三角形": (_i64, [_ptr, _ptr, _ptr, _i32]),
    "i凸权重面ξ忽略": (_i32, [_ptr, _text]),
    "凸SetUVhair": (_i32, [_ptr]),
    "凸创建渐变材质": (None, [_ptr, _i64, _i64, _i32]),
    "凸写权wm": (_i32, [_ptr]),
    # Nearest scalp face and thinning
    "凸集最近头皮面ξlast3": (None, [_ptr, _ptr, _ptr, _i32, _i32, _i32, _f32, _byte]),
    "b凸L毛序L检测ξ面lastG是空0": (_i32, [_ptr]),
    "凸选择相近毛": (None, [_ptr, _ptr, _f32]),
    "凸选择相近点": (None, [_ptr, _ptr, _byte]),
    # Mesh editing
    "凸重属性网hair": (None, [_ptr, _byte]),
    "凸重属性网": (None, [_ptr, _byte, _byte, _byte, _byte]),
    "凸合并物体增加点数": (_i32, [_ptr, _i32, _i32p, _i32p, _i32p, _i32p]),
    "凸凵meshG": (None, []),
    # Overlay drawing
    "巜画点": (_ptr, [_ptr]),
    "巜画线": (_ptr, [_ptr]),
    "巜画厶": (_ptr, [_ptr]),
    "巜画囗": (_ptr, [_ptr]),
    "〇画": (_byte, [_byte]),
    "凸画3d": (None, [_byte]),
    "卩凸画〇": (_byte, [_byte, _byte, _byte]),
    "py_定义画数2d": (None, [_i32]),
    "巜L段序L2一一绑彡画G": (_ptr, [_i32p, _ptr]),
    "py_定义弓画数": (None, [_i32p, _i32p, _i32p, _i32, _ptr, _ptr, _i32]),
    "py_定义L弓画数": (_i32, [_i32, _ptr, _ptr, _ptr]),
    "凸定义画圆数": (None, [_i32]),
    "〇画艹dr": (None, []),
    "〇画dr": (None, [_byte]),
    "下上画1丅一乛": (None, [_i32, _i32p, _f32p, _f32p, _i32p, _f32p, _f32p, _i32p, _f32p, _f32p]),
    "凸下上丷画": (_i32p, [_i32p, _ptr]),
    "凸画毛": (_i32, [_ptr, _ptr]),
    "py_定义画数": (None, [_ptr, _ptr, _ptr, _i32]),
    "下上字画": (None, [_ptr, _ptr, _ptr, _i32]),
    "下上线画2d": (None, [_ptr, _ptr, _ptr]),
    "下上画bl": (None, [_ptr, _ptr, _ptr, _ptr]),
    "下上圆画": (None, [_ptr, _ptr, _ptr, _ptr]),
    "下上弓画": (None, [_ptr, _ptr, _ptr, _ptr]),
    # Armature tools
    "凸骨数": (None, [_ptr, _i32p]),
    "i凸检测骷属性": (_i32, [_ptr]),
    "凸m3_axis丶roll": (_f32p, [_f32p, _f32p, _f32p]),
    "凸m3_Φ_roll": (_f32, [_f32p, _f32p, _f32p]),
    "凸应用pb骨roll": (_ptr, [_f32p, _ptr]),
    "f凸计算pb骨roll": (_f32, [_ptr]),
    "凸得pb骨bone_mat": (None, [_ptr, _f32p]),
    "凸逆矩阵": (None, [_ptr]),
    "凸矩阵给ed骨": (None, [_f32p, _ptr]),
    "凸1pb骨对齐世界": (None, [_ptr]),
    "凸2pb骨对齐地面": (None, [_ptr, _ptr]),
    "凸3pb骨对齐": (None, [_ptr, _ptr, _ptr, _ptr, _ptr]),
    "凸2eb骨roll": (None, [_ptr, _ptr, _text, _byte]),
    "凸2eb骨roll2": (None, [_ptrp, _ptrp, _f32p, _f32p, _text]),
    "凸3eb骨对齐roll": (None, [_ptr, _ptr, _ptr, _text]),
}


class MissingExport(AttributeError):
    """The loaded library does not carry this export (not built into that release)."""


def library_file_name():
    return "strandloom64.dll" if sys.platform.startswith(("win", "cygwin")) else "libstrandloom64.so"


def running_host():
    """The library build that fits the Blender running this script: "blender-3.4" for Blender
    3.x, "blender-2.93" for 2.93 (and outside Blender)."""
    try:
        import bpy
    except ImportError:
        return "blender-2.93"
    return "blender-3.4" if bpy.app.version >= (3, 0, 0) else "blender-2.93"


def _candidates():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(here)
    name = library_file_name()
    host = running_host()
    build = "windows" if name.endswith(".dll") else "linux"
    if host == "blender-3.4":
        build += "-blender-3.4"
    yield os.path.join(here, host, name)  # the release package: one folder per layout
    yield os.path.join(here, name)
    yield os.path.join(root, name)
    yield os.path.join(root, "build", build, name)


def find_library():
    """The library file beside this module, or in the repository's build folder; None if absent."""
    for path in _candidates():
        if os.path.isfile(path):
            return path
    return None


class Library:
    """A loaded strandloom64 with every export declared; exports are attributes by name."""

    def __init__(self, path):
        self.path = path
        self._dll = ctypes.CDLL(path)
        self._bound = {}

    def available(self, name):
        if name not in EXPORTS:
            return False
        try:
            self._bind(name)
            return True
        except MissingExport:
            return False

    def missing(self):
        """Names of the table that this library does not carry."""
        return [name for name in EXPORTS if not self.available(name)]

    def _bind(self, name):
        fn = self._bound.get(name)
        if fn is None:
            if name not in EXPORTS:
                raise AttributeError(f"strandloom64 has no export named {name!r}")
            try:
                fn = self._dll[name]
            except AttributeError:
                raise MissingExport(f"export {name} is not built into {self.path}") from None
            restype, argtypes = EXPORTS[name]
            fn.restype = restype
            fn.argtypes = list(argtypes)
            self._bound[name] = fn
        return fn

    def __getattr__(self, name):
        if name.startswith("_"):
            raise AttributeError(name)
        return self._bind(name)

    def __getitem__(self, name):
        return self._bind(name)


def load(path=None):
    """Loads the library from path, or from beside this module / the build folder."""
    if path is None:
        path = find_library()
        if path is None:
            tried = ", ".join(_candidates())
            raise OSError(f"{library_file_name()} not found (looked in: {tried})")
    return Library(path)
