// The numeric toolkit: vectors, 3×3 and 4×4 matrices, rotations and rolls, random directions.
#pragma once
#include "foundation/数学/KTR_数学_m.h"
#include "foundation/数学/KTR_数学_v.h"
#include "foundation/数学/数学_转.h"
