// Shape keys: finding a key block of a mesh or curve object.
#pragma once
#include "host/blender/BL_DNA.h"

// The key block of ob: index -2 asks for the basis block (Key.refkey), other indices count the
// blocks of Key.block from 0 (a negative one is reported and taken as 0). Null when ob is null
// (reported), has no key, or the list ends first.
KeyBlock* getKeyBlock(Object* ob, int index);

// The Key of ob's data for mesh and curve objects, or null (never reports).
Key* ObjectKey(const Object* ob);

// Block number index of key (0 = first), or null when the list ends first (never reports).
KeyBlock* KeyBlockAt(const Key* key, int index);

// The block an object's active shape key names (Object.shapenr - 1, a negative number taken as
// the first block), without any report; null when there is none.
KeyBlock* ActiveKeyBlock(const Object* ob);
