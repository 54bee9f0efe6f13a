// A header that keeps the direction: "host/…" and "hair/…" appear only in comments and texts.
#pragma once
#include <vector>

#include "foundation/数学/KTR_数学_v.h"
// #include "host/view/view3d.h"
inline const char* kPath = "#include \"hair/凷.h\"";
