// Opening a text target (a web address or a path) with the desktop's default handler.
#pragma once
#include <cstdint>
#include <string>

// Windows performs the shell's "open" verb on the target (no parameters, no working directory,
// normal window) and returns the shell's result: above 32 on success, an error code (0 … 32)
// otherwise. Elsewhere xdg-open is started directly with the target as its only argument, never
// through a shell, so the text cannot become a command line; the result is above 32 once the
// handler has started, else 2 (not found), 5 (access denied) or 0.
intptr_t ShellOpen(const char* target);

// Test seam: when set, ShellOpen hands the target to the hook and returns its result; nothing is
// started. Pass nullptr to restore the platform.
using ShellOpenHook = intptr_t (*)(const char* target);
void SetShellOpenHook(ShellOpenHook hook);

#if !defined(_WIN32)
// Starts `program` (searched on PATH) with `argument` as its only argument, without a shell and
// without waiting for it; children that have ended are collected on later calls. Result as for
// ShellOpen.
intptr_t SpawnDetached(const char* program, const char* argument);

// The argument handed to xdg-open for a target: the target itself, except that one starting with
// '-' is passed as "./<target>" so that it is read as a relative path, never as an option.
std::string HandlerArgument(const char* target);
#endif
