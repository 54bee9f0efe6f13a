#include "host/blender/blenkernel/scene0.h"

#include <cstring>

#include "foundation/string/KTR_string.h"

namespace {
// Layer names are compared as Blender compares them (strcmp), bounded by the name arrays so that
// a name without terminator in host memory cannot lead the walk past its structure.
ViewLayer* FindLayerNamedByWindow(const wmWindow* window, const Scene* scene) {
  if (!window || !scene) return nullptr;
  for (auto* layer = static_cast<ViewLayer*>(scene->view_layers.first); layer; layer = layer->next)
    if (std::strncmp(layer->name, window->view_layer_name, sizeof layer->name) == 0) return layer;
  return nullptr;
}
}  // namespace

ViewLayer* view_layer巜C(const wmWindow* window, const Scene* scene) {
  print("《《《\t%s\t win\n", "view_layer巜C");
  return FindLayerNamedByWindow(window, scene);
}

ViewLayer* CTX_data_view_layer2(const wmWindow* window, const Scene* scene) {
  return FindLayerNamedByWindow(window, scene);
}

ViewLayer* BKE_view_layer_default_viewMY(const Scene* scene) {
  if (!scene) {
    ReportAssertion("", "◆", "scene 二二 ψ0", __LINE__, "BKE_view_layer_default_viewMY", __FILE__);
    return nullptr;
  }
  auto* first = static_cast<ViewLayer*>(scene->view_layers.first);
  if (!first) {
    ReportAssertion("", "◆", "scene->view_layers.first 二二 ψ0", 62,
                    "BKE_view_layer_default_viewMY", __FILE__);
    return nullptr;
  }
  for (ViewLayer* layer = first; layer; layer = layer->next)
    if (!(layer->flag & VIEW_LAYER_RENDER)) return layer;
  return first;
}
