// Host-data builders: the base of every test fixture that stands in for Blender's memory.
//
// Every block is allocated on its own with exactly the size Blender would allocate for it and
// zero-filled, as Blender's MEM_callocN does, so that the sanitizer build catches any access past
// a host structure or array. The arena frees everything when it goes.
#pragma once
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/blender/BL_DNA.h"

class HostArena {
 public:
  HostArena() = default;
  HostArena(const HostArena&) = delete;
  HostArena& operator=(const HostArena&) = delete;
  ~HostArena() {
    for (void* p : blocks_) std::free(p);
  }

  // One zeroed structure; allocSize for structures whose Blender size exceeds the declared one
  // (Object: kObjectAllocSize, Mesh: kMeshAllocSize).
  template <class T>
  T* New(std::size_t allocSize = sizeof(T)) {
    return static_cast<T*>(Block(allocSize < sizeof(T) ? sizeof(T) : allocSize));
  }

  // A zeroed array of exactly n elements (null for n == 0, as Blender keeps empty arrays).
  template <class T>
  T* Array(int n) {
    return n > 0 ? static_cast<T*>(Block(sizeof(T) * static_cast<std::size_t>(n))) : nullptr;
  }

  // A copy of a zero-terminated text, exactly strlen + 1 bytes.
  char* Text(const char* s) {
    std::size_t n = std::strlen(s) + 1;
    char* p = static_cast<char*>(Block(n));
    std::memcpy(p, s, n);
    return p;
  }

  // A raw zeroed block of n bytes.
  void* Block(std::size_t n) {
    void* p = std::calloc(1, n ? n : 1);
    blocks_.push_back(p);
    return p;
  }

  // Frees one block early (to stand in for Blender freeing it); the arena forgets it.
  void Free(void* p) {
    for (auto& b : blocks_)
      if (b == p) {
        std::free(b);
        b = nullptr;
      }
  }

 private:
  std::vector<void*> blocks_;
};

// Appends a link whose first two members are next and prev pointers to a ListBase.
inline void ListAppend(ListBase& list, void* link) {
  struct Link {
    Link* next;
    Link* prev;
  };
  auto* l = static_cast<Link*>(link);
  l->next = nullptr;
  l->prev = static_cast<Link*>(list.last);
  if (list.last)
    static_cast<Link*>(list.last)->next = l;
  else
    list.first = l;
  list.last = l;
}

// Sets ID.name: the two-letter type code followed by the name ("OB", "ME", "SC", ...).
inline void SetIdName(ID& id, const char* code, const char* name) {
  std::snprintf(id.name, sizeof id.name, "%s%s", code, name);
}

// Copies a name into a fixed-size char array.
template <std::size_t N>
void SetName(char (&dst)[N], const char* name) {
  std::snprintf(dst, N, "%s", name);
}
