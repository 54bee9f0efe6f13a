/*
 * Defines a small table and includes a host header from foundation code.
 */
#include "foundation/画画/画画.h"

// The trailing backslash draws the next line into this comment.
int table[2] = {1, 2};  // \
#include "hair/凷.h"
  #  include <host/view/view3d.h>
