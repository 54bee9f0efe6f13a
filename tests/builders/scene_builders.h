// Host-data builders for files with several scenes, view layers, bases, parent chains and the
// legacy base lists, on top of the context builders.
#pragma once
#include "builders/context_builders.h"

// Sets Object.parent.
void SetParent(Object* child, Object* parent);
// Removes a link from a ListBase as Blender does (the link itself is left as it is).
void ListRemove(ListBase& list, void* link);
// A scene in b's file with one view layer of that name.
Scene* AddSceneWithLayer(ContextBuilder& b, const char* name, const char* layerName);
// An object with a base at the end of `layer` (b's default layer when null) and a parent.
Object* AddChild(ContextBuilder& b, const char* name, Object* parent, ViewLayer* layer = nullptr);
// Deletes an object as the user does in Blender: its bases leave every view layer and legacy
// base list of the file, the object leaves Main.objects, and all of them are freed.
void DeleteObject(ContextBuilder& b, Object* ob);

// The worked hierarchy: A parents B and C, B parents D; bases in the order A, B, C, D in b's
// default view layer.
struct FamilyABCD {
  Object* A;
  Object* B;
  Object* C;
  Object* D;
};
FamilyABCD AddFamilyABCD(ContextBuilder& b, ViewLayer* layer = nullptr);
