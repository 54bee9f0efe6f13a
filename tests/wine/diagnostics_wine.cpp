/*
 * Reads a counter export, sets a switch twice, calls a third export and expects the counter still
 * at 1.
 */
#include "exports.h"
#include "wine/wine_check.h"

WINE_CASE(DiagnosticsCountdownAndSwitch) {
  auto count = Fn<int32_t()>("iΔ打印次数");
  auto sw = Fn<void(sl_byte)>("丌仌");
  auto leak = Fn<void()>("卩泄漏");
  WINE_CHECK(count && sw && leak);
  if (!count || !sw || !leak) return;
  WINE_CHECK(count() == 1);
  sw(1);
  sw(1);
  leak();
  WINE_CHECK(count() == 1);
}
