#include "engine/backends/sdl/band_pool.h"

#include <sched.h>

#include <algorithm>

namespace engine {

BandPool::BandPool(int threads) {
  for (int i = 1; i < threads; ++i) workers_.emplace_back([this] { work(); });
}

BandPool::~BandPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

int BandPool::machineThreads(int cap) {
  int n = 0;
#ifdef CPU_COUNT
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) n = CPU_COUNT(&set);
#endif
  if (n <= 0) n = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(n, 1, std::max(1, cap));
}

void BandPool::takeJobs() {
  for (int i = next_.fetch_add(1); i < jobs_; i = next_.fetch_add(1)) (*job_)(i);
}

void BandPool::run(int jobs, const std::function<void(int)>& job) {
  if (jobs <= 0) return;
  if (workers_.empty() || jobs == 1) {
    for (int i = 0; i < jobs; ++i) job(i);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    job_ = &job;
    jobs_ = jobs;
    next_.store(0);
    busy_ = static_cast<int>(workers_.size());
    ++batch_;
  }
  wake_.notify_all();
  takeJobs();
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [this] { return busy_ == 0; });
  job_ = nullptr;
}

void BandPool::work() {
  unsigned seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || batch_ != seen; });
    if (stopping_) return;
    seen = batch_;
    lock.unlock();
    takeJobs();
    lock.lock();
    if (--busy_ == 0) finished_.notify_one();
  }
}

}  // namespace engine
