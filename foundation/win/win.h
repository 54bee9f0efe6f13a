// The few platform services the library needs: a blocking notice box, a millisecond tick count.
// Windows uses its own API; elsewhere the closest equivalent.
#pragma once
#include <cstdint>

// Shows a modal notice with text and caption (UTF-8) and waits for it to be closed. Where the
// platform has no message box, the caption and text go to standard error.
void ShowMessageBox(const char* text, const char* caption);

// Test seam: when set, ShowMessageBox hands text and caption to the hook instead of the
// platform. Pass nullptr to restore the platform box.
using MessageBoxHook = void (*)(const char* text, const char* caption);
void SetMessageBoxHook(MessageBoxHook hook);

// Milliseconds since an arbitrary start (GetTickCount on Windows), wrapping at 2^32.
uint32_t TickCount();
