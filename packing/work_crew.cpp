// The crew's threads sleep between batches and take a batch's tasks one index
// at a time from a shared counter.
#include "packing/work_crew.h"

#include <algorithm>
#include <system_error>
#include <utility>

// Where the system gives fewer threads than asked, the crew is smaller.
WorkCrew::WorkCrew(unsigned members) {
  for (unsigned member = 1; member < members; ++member) {
    try {
      threads_.emplace_back([this, member] { Serve(member); });
    } catch (const std::system_error&) {
      break;
    }
  }
}

WorkCrew::~WorkCrew() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkCrew::Run(size_t count, const std::function<void(size_t, unsigned)>& task) {
  if (count == 0) return;
  if (threads_.empty() || count == 1) {
    for (size_t index = 0; index < count; ++index) task(index, 0);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    count_ = count;
    task_ = &task;
    next_.store(0);
    busy_ = static_cast<unsigned>(threads_.size());
    ++batch_;
  }
  wake_.notify_all();
  TakeTasks(0);
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [this] { return busy_ == 0; });
  task_ = nullptr;
  // A task that failed (out of memory, say) fails the batch, on the caller's
  // thread, where it can be handled.
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

void WorkCrew::TakeTasks(unsigned member) {
  try {
    for (size_t index = next_.fetch_add(1); index < count_; index = next_.fetch_add(1)) {
      (*task_)(index, member);
    }
  } catch (...) {
    next_.store(count_);  // the others take no more tasks
    std::lock_guard<std::mutex> lock(mutex_);
    if (!failure_) failure_ = std::current_exception();
  }
}

void WorkCrew::Serve(unsigned member) {
  unsigned long done = 0;
  while (true) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || batch_ != done; });
      if (stopping_) return;
      done = batch_;
    }
    TakeTasks(member);
    std::lock_guard<std::mutex> lock(mutex_);
    if (--busy_ == 0) finished_.notify_one();
  }
}

unsigned CoresUpTo(unsigned most) {
  return std::clamp(std::thread::hardware_concurrency(), 1u, std::max(most, 1u));
}
