#include "foundation/parallel/parallel.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace sl {

namespace {

// How long a thread of a session keeps looking for what it waits for (the next loop, or the end
// of the workers' part of this one) before it sleeps: the loops of one exported call follow each
// other closely, and waking a sleeping thread takes far longer (a few hundred microseconds on a
// virtual machine) than most chunks of a loop.
constexpr auto kSpin = std::chrono::microseconds(200);

// Spins while waiting() holds, for at most kSpin.
template <class Waiting>
void SpinWhile(Waiting&& waiting) {
  const auto until = std::chrono::steady_clock::now() + kSpin;
  for (int i = 0; waiting(); ++i) {
#if defined(__x86_64__) || defined(_M_X64)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
    if ((i & 63) == 63 && std::chrono::steady_clock::now() >= until) return;
  }
}

}  // namespace

int ThreadCount() {
  if (const char* env = std::getenv("STRANDLOOM_THREADS")) {
    char* end = nullptr;
    const long n = std::strtol(env, &end, 10);
    if (end != env && *end == '\0' && n >= 1 && n <= 256) return static_cast<int>(n);
  }
  // The core count asks the system (a file read on Linux): once per process; it does not change
  // while the library is loaded.
  static const unsigned hw = std::thread::hardware_concurrency();
  return hw == 0 ? 1 : static_cast<int>(std::min(hw, 256u));
}

// Workers that wait for the next loop of their session. A loop offers a number of places; a
// worker that wakes while places are left takes one and then chunks until none are left. Once
// the calling thread has run out of chunks itself it closes the loop (no worker joins it after
// that) and waits for the workers that took a place, so no worker touches a loop after its
// caller has moved on, and no worker that wakes late holds the caller up.
//
// The calling thread starts one worker only; that one starts the others (taking part in the
// running loop as they come) before it takes part itself, so the caller's first loop does not
// wait for a dozen thread starts.
class WorkerSession::Pool {
 public:
  ~Pool() {
    {
      std::unique_lock<std::mutex> hold(lock_);
      stop_ = true;
      spawned_.wait(hold, [&] { return !spawning_; });
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
  }

  // Runs work on the calling thread and on up to helpers workers (started as needed; fewer when
  // no more threads can be had).
  void Run(int64_t helpers, const std::function<void()>& work) {
    const size_t places = static_cast<size_t>(std::max<int64_t>(helpers, 0));
    size_t started = 0;
    bool spawn = false;
    {
      std::lock_guard<std::mutex> hold(lock_);
      job_ = &work;
      ++generation_;
      places_ = places;
      open_ = true;
      started = threads_.size();
      wanted_ = std::max(wanted_, places);
      if (!spawning_ && created_ < wanted_) {
        spawning_ = spawn = true;
        ++created_;
      }
    }
    // The waiting workers are woken; the ones started now take part from this loop on.
    for (size_t i = 0; i < std::min(places, started); ++i) wake_.notify_one();
    if (spawn) {
      try {
        std::thread first([this] {
          SpawnRest();
          Loop(0);
        });
        std::lock_guard<std::mutex> hold(lock_);
        threads_.push_back(std::move(first));
      } catch (...) {
        // No more threads to be had: the ones started and the calling thread finish the range.
        std::lock_guard<std::mutex> hold(lock_);
        --created_;
        wanted_ = created_;
        spawning_ = false;
        spawned_.notify_all();
      }
    }
    busy_ = true;
    work();
    std::unique_lock<std::mutex> hold(lock_);
    open_ = false;
    if (running_ != 0) {
      hold.unlock();
      SpinWhile([&] { return running_.load(std::memory_order_acquire) != 0; });
      hold.lock();
    }
    done_.wait(hold, [&] { return running_ == 0; });
    job_ = nullptr;
    busy_ = false;
  }

  // Whether a loop of this session is running (a loop inside its body starts its own workers).
  bool busy() const { return busy_; }

 private:
  // Starts workers until as many exist as a loop has wanted (or the session ends).
  void SpawnRest() {
    for (;;) {
      {
        std::lock_guard<std::mutex> hold(lock_);
        if (stop_ || created_ >= wanted_) {
          spawning_ = false;
          spawned_.notify_all();
          return;
        }
        ++created_;
      }
      try {
        std::thread worker([this] { Loop(0); });
        std::lock_guard<std::mutex> hold(lock_);
        threads_.push_back(std::move(worker));
      } catch (...) {
        std::lock_guard<std::mutex> hold(lock_);
        --created_;
        wanted_ = created_;  // no more threads to be had
        spawning_ = false;
        spawned_.notify_all();
        return;
      }
    }
  }

  // seen: the last loop this worker is not to take part in (0: none, it joins the running one).
  void Loop(uint64_t seen) {
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
      if (!stop_ && generation_ == seen) {
        hold.unlock();
        SpinWhile([&] {
          return !stop_.load(std::memory_order_relaxed) &&
                 generation_.load(std::memory_order_acquire) == seen;
        });
        hold.lock();
      }
      wake_.wait(hold, [&] { return stop_ || generation_ != seen; });
      if (stop_) return;
      seen = generation_;
      if (!open_ || places_ == 0) continue;
      --places_;
      ++running_;
      const std::function<void()>* job = job_;
      hold.unlock();
      (*job)();
      hold.lock();
      if (--running_ == 0 && !open_) done_.notify_all();
    }
  }

  std::mutex lock_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;  // every worker started (by the first of them)
  std::condition_variable spawned_;
  size_t wanted_ = 0;      // workers the loops so far have asked for
  size_t created_ = 0;     // workers started or being started
  bool spawning_ = false;  // the first worker is starting the others
  const std::function<void()>* job_ = nullptr;
  // Written under lock_ only; atomic so that a spinning thread may look without it.
  std::atomic<uint64_t> generation_{0};
  size_t places_ = 0;               // places of the current loop not yet taken
  std::atomic<size_t> running_{0};  // workers in the current loop
  bool open_ = false;               // workers may still join the current loop
  std::atomic<bool> stop_{false};
  bool busy_ = false;  // read and written by the session's own thread only
};

namespace {
// The session of the calling thread, or null.
thread_local WorkerSession::Pool* tSession = nullptr;
}  // namespace

WorkerSession::WorkerSession() {
  if (tSession) return;
  pool_ = std::make_unique<Pool>();
  tSession = pool_.get();
}

WorkerSession::~WorkerSession() {
  if (!pool_) return;
  tSession = nullptr;
  pool_.reset();
}

void ParallelFor(int64_t count, int64_t grain, const std::function<void(int64_t, int64_t)>& body) {
  if (count <= 0) return;
  if (grain < 1) grain = 1;
  const int64_t chunks = (count + grain - 1) / grain;
  const int64_t threads = std::min<int64_t>(ThreadCount(), chunks);
  if (threads <= 1) {
    body(0, count);
    return;
  }
  // More chunks than threads evens out strands of unequal cost; each chunk still holds at least
  // `grain` items.
  const int64_t parts = std::min<int64_t>(chunks, threads * 8);
  const int64_t size = (count + parts - 1) / parts;
  std::atomic<int64_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr error;
  std::mutex errorLock;
  const std::function<void()> work = [&] {
    for (;;) {
      if (failed.load(std::memory_order_relaxed)) return;
      const int64_t begin = next.fetch_add(size, std::memory_order_relaxed);
      if (begin >= count) return;
      try {
        body(begin, std::min(count, begin + size));
      } catch (...) {
        std::lock_guard<std::mutex> hold(errorLock);
        if (!error) error = std::current_exception();
        failed.store(true, std::memory_order_relaxed);
      }
    }
  };
  if (WorkerSession::Pool* session = tSession; session && !session->busy()) {
    session->Run(threads - 1, work);
  } else {
    std::vector<std::thread> workers;
    workers.reserve(static_cast<size_t>(threads - 1));
    try {
      for (int64_t i = 1; i < threads; ++i) workers.emplace_back(work);
    } catch (...) {
      // No more threads to be had: the ones started and the calling thread finish the range.
    }
    work();
    for (auto& t : workers) t.join();
  }
  if (error) std::rethrow_exception(error);
}

}  // namespace sl
