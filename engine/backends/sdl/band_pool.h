// A small pool of threads that draws a frame in horizontal bands. The caller's thread takes
// bands too, so a pool of one thread is plain sequential drawing with no thread at all.
#pragma once
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class BandPool {
 public:
  // `threads` counts the caller's own; 1 or less starts none.
  explicit BandPool(int threads);
  ~BandPool();
  BandPool(const BandPool&) = delete;
  BandPool& operator=(const BandPool&) = delete;

  int threads() const { return static_cast<int>(workers_.size()) + 1; }
  // Calls job(0) .. job(jobs - 1), each once, spread over the threads; returns when all are done.
  void run(int jobs, const std::function<void(int)>& job);

  // The threads the machine offers this process (its CPU affinity), at most `cap`.
  static int machineThreads(int cap);

 private:
  void work();
  void takeJobs();

  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  const std::function<void(int)>* job_ = nullptr;
  int jobs_ = 0;
  std::atomic<int> next_{0};
  int busy_ = 0;          // workers still inside the current batch
  unsigned batch_ = 0;    // counts batches, so a worker never runs one twice
  bool stopping_ = false;
};

}  // namespace engine
