/*
 * Reads one vertex group's weights from the host into the mesh cache and, separately, passes a
 * global weight table on for the window manager's ID properties. A group name is resolved to its
 * position in the object's list, and that position identifies one GroupWeights table, which
 * GroupWeight finds by linear search. Reading a group again refills its table instead of adding a
 * second one.
 */
#include "host/mesh/BL_mesh属性.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "foundation/KTR_define.h"
#include "foundation/string/KTR_string.h"
#include "host/blender/BL_access.h"

namespace {

constexpr float kNoWeight = -100000.0f;

// A group or vertex-group name held in a fixed 64-byte host field.
std::string_view FieldName(const char (&name)[64]) {
  return std::string_view(name, strnlen(name, sizeof name));
}

// The vertex groups of ob in list order (the position is the group index).
std::vector<const bDeformGroup*> DeformGroups(const Object* ob) {
  std::vector<const bDeformGroup*> groups;
  const ListBase* names = VertexGroupNames(ob);
  if (!names) return groups;
  for (auto* dg = static_cast<const bDeformGroup*>(names->first); dg; dg = dg->next)
    groups.push_back(dg);
  return groups;
}

}  // namespace

int16_t 卍Mesh::i集1组点权(const char* groupName) {
  if (!groupName || !*groupName) {
    print("!!! 权 wc组名=ψ0\n");
    return -1;
  }
  if (!object) {
    ReportAssertion("", "◆", "o 二二 ψ0", 1020, "卍Mesh::i集1组点权", "BL_mesh.cpp", true);
    return -1;
  }
  if (object->type != OB_MESH) {
    ReportAssertion("", "◆", "o->type !=OB_MESH", 1020, "卍Mesh::i集1组点权", "BL_mesh.cpp", true);
    return -1;
  }
  std::string_view wanted(groupName);
  std::vector<const bDeformGroup*> groups = DeformGroups(object);
  int g = -1;
  for (size_t i = 0; i < groups.size(); ++i) {
    std::string_view have = FieldName(groups[i]->name);
    print("s组名= %s○dg->name= %.*s \n", groupName, static_cast<int>(have.size()), have.data());
    // The first match ends the search, so of two groups with the same name the lower index is
    // returned.
    if (have == wanted) {
      g = static_cast<int>(i);
      break;
    }
  }
  if (g < 0) {
    print("!! dg找=%d \n", 0);
    return -1;
  }
  int totvert = Arrays().totvert;
  // Brings points to totvert entries, so the table sized from points below has a row for every j
  // of the weight loop.
  if (static_cast<int>(points.size()) != totvert) BuildPoints();
  // The group's table, read afresh: a vertex without an entry (or a mesh without weights) has
  // none.
  auto table = std::find_if(groupWeights.begin(), groupWeights.end(),
                            [g](const GroupWeights& t) { return t.g == g; });
  if (table == groupWeights.end()) table = groupWeights.insert(groupWeights.end(), {g, {}});
  table->w.assign(points.size(), kNoWeight);
  const MDeformVert* dvert = MeshDeformVerts(mesh);
  if (!dvert) return static_cast<int16_t>(g);
  for (int j = 0; j < totvert; ++j) {
    const MDeformVert& dv = dvert[j];
    if (!dv.dw) continue;
    for (int e = 0; e < dv.totweight; ++e) {
      const MDeformWeight& dw = dv.dw[e];
      // The range test comes first, so a group number beyond the object's list never indexes
      // groups.
      if (dw.def_nr >= groups.size() || FieldName(groups[dw.def_nr]->name) != wanted) continue;
      // A weight of 0.0001 or less counts as absent: 0.00005 leaves -100000 in the row. The break
      // then ends the search either way, so only the first matching entry is considered.
      if (dw.weight > 1e-4) table->w[static_cast<size_t>(j)] = dw.weight;
      break;
    }
  }
  return static_cast<int16_t>(g);
}

float 卍Mesh::GroupWeight(int g, size_t v) const {
  for (const GroupWeights& t : groupWeights)
    if (t.g == g) return v < t.w.size() ? t.w[v] : kNoWeight;
  return kNoWeight;
}

namespace {
MLL gWeightTable;
}  // namespace

MLL& CMs组名ωL序ωL2ξf权G() { return gWeightTable; }

SL_API int32_t 凸写权wm(struct bContext* C) {
  return SafeCall(__func__, int32_t{0}, [&]() -> int32_t {
    const MLL& table = CMs组名ωL序ωL2ξf权G();
    // An empty table counts as success, so 1 is returned even when the context is null.
    if (table.empty()) return 1;
    if (!C || !C->wm.manager) {
      ReportAssertion("", "◆", "wm 二二 ψ0", __LINE__, "凸写权wm", __FILE__, true);
      return 0;
    }
    return 写MLLProp(属性名::CMs组名ωL序ωL2ξf权, table, &C->wm.manager->id.properties);
  });
}
