// View-layer lookups of a scene.
#pragma once
#include "host/blender/BL_DNA.h"

// The scene's view layer whose name equals the window's view_layer_name; null when the window or
// the scene is null or no layer matches. Prints its entry trace first.
ViewLayer* view_layer巜C(const wmWindow* window, const Scene* scene);
// The same lookup without the trace.
ViewLayer* CTX_data_view_layer2(const wmWindow* window, const Scene* scene);
// The first view layer not used for rendering (ViewLayer.flag bit 0 clear), else the first
// layer. A scene without view layers (or a null scene) is reported and gives null.
ViewLayer* BKE_view_layer_default_viewMY(const Scene* scene);
