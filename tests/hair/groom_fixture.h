// A small hair setup for the hair tests: a scalp object with a mesh, a hair object carrying
// the settings group "pp毛发o", and helpers to give a particle system its groom. The groom
// registry is emptied before and after every test.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builders/context_builders.h"
#include "builders/mesh_builders.h"
#include "builders/particle_builders.h"
#include "builders/property_builders.h"
#include "builders/scene_builders.h"
#include "exports.h"
#include "hair/hair_fixture.h"
#include "hair/凷.h"
#include "host/属性/BL_属性.h"

class GroomTest : public HairTest {
 protected:
  void SetUp() override {
    HairTest::SetUp();
    scalp = NewMeshObject("Scalp");
    hair = NewMeshObject("Hair");
    settings = &AddSettings(hair);
  }

  // A live mesh object (one user) with an empty mesh.
  Object* NewMeshObject(const char* name) {
    Object* ob = ::NewMeshObject(arena, name, {}, {}).ob;
    ob->id.us = 1;
    return ob;
  }

  // The settings group "pp毛发o" on ob, empty.
  PropGroup& AddSettings(Object* ob) { return props.Group(ob->id, "pp毛发o"); }

  // The script layer drops the settings group of ob; Blender frees its blocks.
  void DropSettings(Object* ob) {
    PropGroup& root = props.Root(ob->id);
    IDProperty* group = root.Find("pp毛发o");
    if (!group) return;
    root.Remove(group);
    for (auto* m = static_cast<IDProperty*>(group->data.group.first); m;) {
      auto* next = m->next;
      arena.Free(m);
      m = next;
    }
    arena.Free(group);
  }

  PropGroup* settings = nullptr;
};

// Points of a strand's polyline.
inline std::vector<卍Vector> Points(const 卍毛& s) { return {s.points.begin(), s.points.end()}; }

inline 卍Vector V(const Key3& k) { return {k[0], k[1], k[2]}; }
