#include "foundation/string/KTR_string.h"
#include "host/blender/BL_DNA.h"
