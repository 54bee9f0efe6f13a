/*
 * Adds scenes and parented objects to a ContextBuilder's file and deletes objects from it again.
 * AddFamilyABCD makes its objects through AddChild, parents before children, since each call needs
 * the parent's pointer. DeleteObject undoes the links in order: bases first, then the object list,
 * then the children's parent pointers, and it frees the object last.
 */
#include "builders/scene_builders.h"

void SetParent(Object* child, Object* parent) { child->parent = parent; }

// Works on any block that begins with next and prev in that order. The link must be in this list,
// because a null neighbour is taken to mean the list's own end.
void ListRemove(ListBase& list, void* link) {
  struct Link {
    Link* next;
    Link* prev;
  };
  auto* l = static_cast<Link*>(link);
  if (l->next)
    l->next->prev = l->prev;
  else
    list.last = l->prev;
  if (l->prev)
    l->prev->next = l->next;
  else
    list.first = l->next;
}

Scene* AddSceneWithLayer(ContextBuilder& b, const char* name, const char* layerName) {
  Scene* scene = b.AddScene(name);
  b.AddLayer(layerName, scene);
  return scene;
}

Object* AddChild(ContextBuilder& b, const char* name, Object* parent, ViewLayer* layer) {
  Object* ob = b.AddObject(name, OB_MESH, layer);
  ob->id.us = 1;
  SetParent(ob, parent);
  return ob;
}

namespace {
void DropBasesOf(HostArena& arena, ListBase& list, const Object* ob) {
  for (auto* base = static_cast<Base*>(list.first); base;) {
    // Read before the base is freed, since its next pointer is gone afterwards.
    Base* next = base->next;
    if (base->object == ob) {
      ListRemove(list, base);
      arena.Free(base);
    }
    base = next;
  }
}
}  // namespace

void DeleteObject(ContextBuilder& b, Object* ob) {
  for (auto* scene = static_cast<Scene*>(b.main->scenes.first); scene;
       scene = static_cast<Scene*>(scene->id.next)) {
    DropBasesOf(b.arena, scene->base, ob);
    for (auto* layer = static_cast<ViewLayer*>(scene->view_layers.first); layer;
         layer = layer->next)
      DropBasesOf(b.arena, layer->object_bases, ob);
  }
  // The object leaves the list before the walk below, which therefore visits only the survivors.
  // Deleting B from the ABCD family leaves D without a parent, not attached to A.
  ListRemove(b.main->objects, ob);
  // Blender clears the parent of the children of a deleted object.
  for (auto* o = static_cast<Object*>(b.main->objects.first); o;
       o = static_cast<Object*>(o->id.next))
    if (o->parent == ob) o->parent = nullptr;
  b.arena.Free(ob);
}

FamilyABCD AddFamilyABCD(ContextBuilder& b, ViewLayer* layer) {
  FamilyABCD f{};
  f.A = AddChild(b, "A", nullptr, layer);
  f.B = AddChild(b, "B", f.A, layer);
  f.C = AddChild(b, "C", f.A, layer);
  f.D = AddChild(b, "D", f.B, layer);
  return f;
}
