// The numeric toolkit: vectors, 3×3 matrices, rotations and rolls, random directions.
#pragma once
#include "foundation/数学/KTR_数学_v.h"
