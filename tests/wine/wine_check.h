// A minimal check harness for the Windows test program (GoogleTest is not cross-built).
#pragma once
#include <windows.h>

extern HMODULE gLibrary;
void* Export(const char* name);
void Check(bool ok, const char* what, const char* file, int line);

#define WINE_CHECK(cond) Check((cond), #cond, __FILE__, __LINE__)

// Resolves an export by name as a typed function pointer.
template <class F>
F* Fn(const char* name) {
  return reinterpret_cast<F*>(Export(name));
}

struct WineCase {
  const char* name;
  void (*run)();
  WineCase* next;
  WineCase(const char* n, void (*r)()) : name(n), run(r), next(nullptr) {
    WineCase** tail = &Head();
    while (*tail) tail = &(*tail)->next;
    *tail = this;
  }
  static WineCase*& Head() {
    static WineCase* head = nullptr;
    return head;
  }
  static WineCase* First() { return Head(); }
};

#define WINE_CASE(id)                  \
  static void id();                    \
  static WineCase id##_case(#id, &id); \
  static void id()
