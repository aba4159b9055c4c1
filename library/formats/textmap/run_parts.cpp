// A small pool for the walks of a text's parts: each thread takes the next
// part until none is left.
#include "formats/textmap/run_parts.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace brinvel {

void RunParts(size_t count, int threads, const std::function<void(size_t)>& job) {
  std::atomic<size_t> next{0};
  std::mutex failure_lock;
  std::exception_ptr failure;
  auto work = [&] {
    try {
      for (size_t k = next++; k < count; k = next++) job(k);
    } catch (...) {
      // Out of memory on a worker: the load fails as it would on one thread.
      const std::lock_guard lock(failure_lock);
      if (!failure) failure = std::current_exception();
      next = count;
    }
  };
  std::vector<std::thread> workers;
  for (int t = 1; t < threads && static_cast<size_t>(t) < count; ++t) {
    try {
      workers.emplace_back(work);
    } catch (...) {
      // No thread to be had (none left, or no memory for one): the threads
      // that run take the rest. Nothing may leave here while they run.
      break;
    }
  }
  work();
  for (std::thread& worker : workers) worker.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace brinvel
