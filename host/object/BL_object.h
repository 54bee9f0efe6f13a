// Objects of the current file: the plausibility test for objects kept between calls, the
// membership of kept host addresses in the cached file, and the object and scene utilities.
#pragma once
#include <cstdint>

#include "host/blender/BL_DNA.h"

// 1 when ob looks like a live object (users above 0, type, mode and restrict flag in range),
// 0 otherwise; a failed test prints the fields and the results of their checks. Reads only
// those four fields.
uint8_t IsValidObject(const Object* ob);

// --- kept addresses ---------------------------------------------------------------------------
// The tables keep objects and bases between calls; the user may delete them meanwhile. Before
// such an address is read again it is looked up among the file's objects (Main.objects) or bases
// (every view layer's and the legacy base lists of every scene). The file is that of the context
// the current export was given, else the cached one. Without either nothing can be told: a kept
// address is then unknown and never read (the first such query of a call prints "★★ 无 Main
// (先 SetMain)"), while an address the caller passes to the current export is taken as live.

// Within a scope the file's addresses are gathered once; outside one, on every query. An export
// given a context opens its scope with it.
class HostLiveScope {
 public:
  explicit HostLiveScope(const bContext* C = nullptr);
  ~HostLiveScope();
  HostLiveScope(const HostLiveScope&) = delete;
  HostLiveScope& operator=(const HostLiveScope&) = delete;

 private:
  const Main* outerMain_;
};
// Whether a kept object or base is listed in the file (false without a file, and for null).
bool ObjectInFile(const Object* ob);
bool BaseInFile(const Base* base);
// Whether an object the caller passed to the current export may be read: without a file it is
// taken as the caller's live object; with one it must be listed, else it prints "★★ o不在
// Main.objects". False for null.
bool PassedObjectInFile(const Object* ob);
// IsValidObject for a kept object: one that is not listed, or cannot be checked without a file,
// is invalid without being read ("★★ o不在 Main.objects" when the file does not list it).
uint8_t IsKeptObjectValid(const Object* ob);

// --- utilities --------------------------------------------------------------------------------

// Asks the first editor of `spacetype` that has a region of `regiontype` to redraw that region;
// editors of that type without one are marked for refresh.
void TagViewRedraw(const bContext* C, int spacetype, int regiontype);
// Per-object operations of the selection export: select (unless not selectable), clear the
// viewport and selection restrictions, the same only for objects hidden in renders.
void SelectObject(Object* ob, Scene* scene);
void UnrestrictObject(Object* ob, Scene* scene);
void UnrestrictRendered(Object* ob, Scene* scene);
// Property-based show and hide ("ip隐显o" 0 shown, 1 hidden; "ip仌" marks a change).
void 显1o属性(Object* ob, Scene* scene);
void 隐1o属性(Object* ob, Scene* scene);
