// Objects of the current file: the plausibility test for objects kept between calls.
#pragma once
#include <cstdint>

#include "host/blender/BL_DNA.h"

// 1 when ob looks like a live object (users above 0, type, mode and restrict flag in range),
// 0 otherwise; a failed test prints the fields and the results of their checks. Reads only
// those four fields.
uint8_t IsValidObject(const Object* ob);
