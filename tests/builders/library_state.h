// Puts the library's state between calls back as it is at load: no cached context or 2D
// editors, no parent tables, no grooms, mesh caches, weight table or draw lists. Shared by the
// bad-input tables and the fuzz targets, which start every row or input from a fresh library.
#pragma once
#include "foundation/画画/画画.h"
#include "hair/凷.h"
#include "hair/数量.h"
#include "host/global/BL_global.h"
#include "host/mesh/BL_mesh属性.h"
#include "host/object/BL_object_parent.h"
#include "host/view/view3d.h"

inline void ResetLibraryState() {
  ResetContextCache();
  ResetViewCache();
  ResetDrawLists();
  ResetParentTables();
  凵头发G();
  忘子选();
  凸凵meshG();
  CMs组名ωL序ωL2ξf权G().clear();
}
