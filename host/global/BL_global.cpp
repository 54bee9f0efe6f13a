/*
 * Owns the single cache instance; callers share it by mutable reference.
 */
#include "host/global/BL_global.h"

namespace {
卍ContextCache gContextCache;
}  // namespace

卍ContextCache& ContextCacheG() { return gContextCache; }

void ResetContextCache() { gContextCache = {}; }
