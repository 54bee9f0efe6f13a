// Heap allocations of the benchmark process: the executable replaces the global operator new
// with one that counts, so a case can report how many allocations a step makes.
#pragma once
#include <cstdint>

// Calls of operator new (all forms but the aligned ones) since the process started.
uint64_t HeapAllocations();
