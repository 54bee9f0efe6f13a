#include "tools/demo/host_scene.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "builders/particle_builders.h"

namespace {
IDProperty* NewProperty(HostArena& arena, IDProperty* group, const char* name, char type) {
  auto* p = arena.New<IDProperty>();
  p->type = type;
  SetName(p->name, name);
  if (group) {
    ListAppend(group->data.group, p);
    group->len += 1;
  }
  return p;
}

void IdentityMatrix(float m[4][4]) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
}
}  // namespace

IDProperty* NewGroupProperty(HostArena& arena, const char* name) {
  return NewProperty(arena, nullptr, name, IDP_GROUP);
}

IDProperty* AddIntProperty(HostArena& arena, IDProperty* group, const char* name, int value) {
  IDProperty* p = NewProperty(arena, group, name, IDP_INT);
  p->data.val = value;
  return p;
}

IDProperty* AddFloatProperty(HostArena& arena, IDProperty* group, const char* name, float value) {
  IDProperty* p = NewProperty(arena, group, name, IDP_FLOAT);
  SetFloatValue(p, value);
  return p;
}

IDProperty* AddStringProperty(HostArena& arena, IDProperty* group, const char* name,
                              const char* text) {
  IDProperty* p = NewProperty(arena, group, name, IDP_STRING);
  p->subtype = IDP_STRING_SUB_UTF8;
  p->data.pointer = arena.Text(text);
  p->len = p->totallen = static_cast<int>(std::strlen(text) + 1);
  return p;
}

IDProperty* FindProperty(IDProperty* group, const char* name) {
  if (!group) return nullptr;
  for (auto* p = static_cast<IDProperty*>(group->data.group.first); p; p = p->next)
    if (std::strcmp(p->name, name) == 0) return p;
  return nullptr;
}

Object* NewMeshObject(HostArena& arena, const char* name) {
  auto* ob = arena.New<Object>(kObjectAllocSize);
  auto* me = arena.New<Mesh>(kMeshAllocSize);
  SetIdName(ob->id, "OB", name);
  SetIdName(me->id, "ME", name);
  ob->id.us = 1;
  me->id.us = 1;
  ob->type = OB_MESH;
  ob->data = me;
  IdentityMatrix(ob->obmat);
  return ob;
}

void FillScalp(HostArena& arena, Object* ob, const ScalpGeometry& scalp, const char* group) {
  auto* me = static_cast<Mesh*>(ob->data);
  std::map<std::pair<int, int>, int> edgeIndex;
  std::vector<std::pair<int, int>> edges;
  int loops = 0;
  for (const auto& f : scalp.faces) {
    loops += static_cast<int>(f.size());
    for (size_t k = 0; k < f.size(); ++k) {
      int a = f[k], b = f[(k + 1) % f.size()];
      auto key = std::minmax(a, b);
      if (edgeIndex.emplace(key, static_cast<int>(edges.size())).second) edges.push_back({a, b});
    }
  }
  int verts = static_cast<int>(scalp.vertices.size());
  int polys = static_cast<int>(scalp.faces.size());
  SizeMesh(arena, me, verts, static_cast<int>(edges.size()), loops, polys);
  for (int i = 0; i < verts; ++i) {
    me->mvert[i].co[0] = scalp.vertices[i].x;
    me->mvert[i].co[1] = scalp.vertices[i].y;
    me->mvert[i].co[2] = scalp.vertices[i].z;
  }
  for (size_t i = 0; i < edges.size(); ++i) {
    me->medge[i].v1 = static_cast<unsigned>(edges[i].first);
    me->medge[i].v2 = static_cast<unsigned>(edges[i].second);
  }
  int loop = 0;
  for (int j = 0; j < polys; ++j) {
    const auto& f = scalp.faces[j];
    me->mpoly[j].loopstart = loop;
    me->mpoly[j].totloop = static_cast<int>(f.size());
    me->mpoly[j].flag = ME_SMOOTH;
    for (size_t k = 0; k < f.size(); ++k, ++loop) {
      me->mloop[loop].v = static_cast<unsigned>(f[k]);
      me->mloop[loop].e =
          static_cast<unsigned>(edgeIndex.at(std::minmax(f[k], f[(k + 1) % f.size()])));
    }
  }

  // The vertex group, and one deform entry for every vertex painted in it.
  auto* dg = arena.New<bDeformGroup>();
  SetName(dg->name, group);
  ListAppend(ob->defbase, dg);
  me->dvert = arena.Array<MDeformVert>(verts);
  for (int i = 0; i < verts; ++i) {
    if (scalp.hairline[i] <= 0) continue;
    me->dvert[i].dw = arena.Array<MDeformWeight>(1);
    me->dvert[i].totweight = 1;
    me->dvert[i].dw[0].def_nr = 0;
    me->dvert[i].dw[0].weight = scalp.hairline[i];
  }
}

ParticleSystem* AddHairSystem(HostArena& arena, Object* scalp, const std::vector<Strand>& strands) {
  std::vector<StrandKeys> keys(strands.size());
  for (size_t i = 0; i < strands.size(); ++i)
    for (V3 k : strands[i].keys) keys[i].push_back({k.x, k.y, k.z});
  ParticleSystem* psys = NewHairSystem(arena, NewHairSettings(arena, "Hair"), keys);
  AddParticleSystem(scalp, psys);
  return psys;
}

void SizeMesh(HostArena& arena, Mesh* me, int verts, int edges, int loops, int polys) {
  me->mvert = arena.Array<MVert>(verts);
  me->medge = arena.Array<MEdge>(edges);
  me->mloop = arena.Array<MLoop>(loops);
  me->mloopuv = arena.Array<MLoopUV>(loops);
  me->mpoly = arena.Array<MPoly>(polys);
  me->totvert = verts;
  me->totedge = edges;
  me->totloop = loops;
  me->totpoly = polys;
}
