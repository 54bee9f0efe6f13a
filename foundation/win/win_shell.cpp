/*
 * Opens a target through the hook when one is set, else through the platform. Outside Windows the
 * target becomes the single argument of a child process, and results are mapped onto the Windows
 * convention. Started process ids stay in one list, which every new start first clears of children
 * that have ended.
 */
#include "foundation/win/win_shell.h"

#include <string>

#include "foundation/string/KTR_string.h"

#if defined(_WIN32)
#include <windows.h>
// shellapi.h needs the types of windows.h.
#include <shellapi.h>
#else
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

extern char** environ;
#endif

namespace {
ShellOpenHook gShellOpenHook = nullptr;

#if !defined(_WIN32)
constexpr intptr_t kStarted = 33;
std::vector<pid_t> gChildren;

// WNOHANG makes this a poll: 0 means still running, so the id is kept. For an ended child the same
// call reaps it, which keeps it from staying a zombie.
void CollectEndedChildren() {
  std::vector<pid_t> running;
  for (pid_t pid : gChildren)
    if (waitpid(pid, nullptr, WNOHANG) == 0) running.push_back(pid);
  gChildren.swap(running);
}

intptr_t ErrorCode(int error) {
  switch (error) {
    case ENOENT:
      return 2;
    case EACCES:
      return 5;
    default:
      return 0;
  }
}
#endif
}  // namespace

void SetShellOpenHook(ShellOpenHook hook) { gShellOpenHook = hook; }

#if !defined(_WIN32)
intptr_t SpawnDetached(const char* program, const char* argument) {
  CollectEndedChildren();
  if (!program || !argument) return 2;
  // argv needs mutable characters, so both strings are copied; the copies must live until the
  // spawn returns.
  std::string programCopy = program, argumentCopy = argument;
  char* argv[] = {programCopy.data(), argumentCopy.data(), nullptr};
  pid_t pid = 0;
  int error = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
  if (error != 0) return ErrorCode(error);
  gChildren.push_back(pid);
  // A small pid would read as an error code, so it is raised: 20 gives 33, 4000 stays 4000.
  return pid > kStarted ? static_cast<intptr_t>(pid) : kStarted;
}
#endif

#if !defined(_WIN32)
std::string HandlerArgument(const char* target) {
  std::string argument = target ? target : "";
  if (!argument.empty() && argument[0] == '-') argument.insert(0, "./");
  return argument;
}
#endif

intptr_t ShellOpen(const char* target) {
  if (gShellOpenHook) return gShellOpenHook(target);
  if (!target) return 2;
#if defined(_WIN32)
  std::u16string wide = Utf8ToUtf16(target);
  HINSTANCE result = ShellExecuteW(nullptr, L"open", reinterpret_cast<const wchar_t*>(wide.c_str()),
                                   nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<intptr_t>(result);
#else
  return SpawnDetached("xdg-open", HandlerArgument(target).c_str());
#endif
}
