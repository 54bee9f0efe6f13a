/*
 * Resolves an object to its shape key and then to a single key block by walking the linked list
 * from its first entry. The Key comes from the object's data according to the object type, a block
 * comes from the Key by number, and the active block combines the two steps. Nothing is cached, so
 * a lookup sees the list as it stands.
 */
#include "host/mesh/BL_mesh_shape卍.h"

#include <cstring>
#include <string>

#include "foundation/string/KTR_string.h"

Key* ObjectKey(const Object* ob) {
  if (!ob || !ob->data) return nullptr;
  if (ob->type == OB_MESH) return static_cast<const Mesh*>(ob->data)->key;
  if (ob->type == OB_CURVE) return static_cast<const Curve*>(ob->data)->key;
  return nullptr;
}

KeyBlock* KeyBlockAt(const Key* key, int index) {
  if (!key || index < 0) return nullptr;
  auto* kb = static_cast<KeyBlock*>(key->block.first);
  for (int i = 0; kb && i < index; ++i) kb = kb->next;
  return kb;
}

KeyBlock* ActiveKeyBlock(const Object* ob) {
  if (!ob) return nullptr;
  // shapenr counts from 1: 3 selects block 2, while 0 gives -1 and is taken as block 0.
  int index = ob->shapenr - 1;
  return KeyBlockAt(ObjectKey(ob), index < 0 ? 0 : index);
}

KeyBlock* getKeyBlock(Object* ob, int index) {
  if (!ob) {
    ReportAssertion("", "◆", "o 二二 ψ0", 10, "getKeyBlock", "BL_mesh属性.cpp", true);
    return nullptr;
  }
  bool holder = ob->type == OB_MESH || ob->type == OB_CURVE;
  Key* key = ObjectKey(ob);
  // Handled before the null-key check, so a mesh or curve without a key gives null here with no
  // message.
  if (index == -2) {
    if (!holder) {
      print("error type   %d \n", ob->type);
      return nullptr;
    }
    return key ? key->refkey : nullptr;
  }
  if (!key) {
    // The name is read within ID.name, whether or not the host terminated it.
    const std::string idName(ob->id.name + 2, strnlen(ob->id.name + 2, sizeof ob->id.name - 2));
    const char* name = ToAnsi(idName.c_str());
    print("!!! o 没有key= %s\n", name ? name : "★★ s二二 NULL\n");
    return nullptr;
  }
  if (index < 0) {
    print("★ ξ激活 ＜ 0 :%d\n", index);
    index = 0;
  }
  return KeyBlockAt(key, index);
}
