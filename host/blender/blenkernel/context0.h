// Readers of the bContext members the library uses, and the 3D viewport search. Each reader
// accepts a null context and then gives null, so callers can chain them without own checks.
#pragma once
#include "host/blender/BL_DNA.h"

inline wmWindowManager* CTX_wm_manager(const bContext* C) { return C ? C->wm.manager : nullptr; }
inline wmWindow* CTX_wm_window(const bContext* C) { return C ? C->wm.window : nullptr; }
inline bScreen* CTX_wm_screen(const bContext* C) { return C ? C->wm.screen : nullptr; }
inline Main* CTX_data_main(const bContext* C) { return C ? C->data.main : nullptr; }
inline Scene* CTX_data_scene(const bContext* C) { return C ? C->data.scene : nullptr; }

// The main window region (regiontype 0) of the first 3D viewport area (spacetype 1) of the
// screen that has one, walking areas and regions in list order; null when there is none or the
// screen is null. An area of type 1 without a main region is passed over.
ARegion* FindView3DMainRegion(const bScreen* screen);
