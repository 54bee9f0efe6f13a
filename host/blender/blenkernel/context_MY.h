// The exports that fill the context cache (declared in exports.h: SetMain, iDiffMain,
// iDiffScene, b凷rv3d). Other areas call them to refresh the cache before they read it.
#pragma once
#include "exports.h"
#include "host/blender/blenkernel/context0.h"
#include "host/global/BL_global.h"
