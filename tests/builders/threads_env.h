// Sets STRANDLOOM_THREADS for a scope (null: unset) and restores the previous value at its end.
#pragma once
#include <cstdlib>
#include <string>

class ThreadsEnv {
 public:
  explicit ThreadsEnv(const char* value) {
    if (const char* old = std::getenv("STRANDLOOM_THREADS")) old_ = old, had_ = true;
    if (value)
      setenv("STRANDLOOM_THREADS", value, 1);
    else
      unsetenv("STRANDLOOM_THREADS");
  }
  ~ThreadsEnv() {
    if (had_)
      setenv("STRANDLOOM_THREADS", old_.c_str(), 1);
    else
      unsetenv("STRANDLOOM_THREADS");
  }
  ThreadsEnv(const ThreadsEnv&) = delete;
  ThreadsEnv& operator=(const ThreadsEnv&) = delete;

 private:
  std::string old_;
  bool had_ = false;
};
