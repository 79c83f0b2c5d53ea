// A fixed crew of threads for batches of independent tasks. The caller works
// in every batch too, so a crew of one member runs everything on the calling
// thread. Which member runs which task depends on timing; a task that keeps
// scratch per member and writes its result by index gives the same results
// whatever the crew's size.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkCrew {
 public:
  // `members` counts the caller: 1 starts no thread, 0 is taken for 1; fewer
  // where the system has no more threads to give.
  explicit WorkCrew(unsigned members);
  ~WorkCrew();
  WorkCrew(const WorkCrew&) = delete;
  WorkCrew& operator=(const WorkCrew&) = delete;

  unsigned Members() const { return static_cast<unsigned>(threads_.size()) + 1; }

  // Calls task(index, member) once for every index below count, with
  // member below Members() naming who runs it, and returns when all are done.
  // When a task throws, the tasks not yet begun are left out and the first
  // exception is thrown here.
  void Run(size_t count, const std::function<void(size_t index, unsigned member)>& task);

 private:
  void Serve(unsigned member);
  void TakeTasks(unsigned member);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  unsigned long batch_ = 0;  // the batch now running, counted from 1
  bool stopping_ = false;
  unsigned busy_ = 0;  // threads still working on the batch
  size_t count_ = 0;
  const std::function<void(size_t, unsigned)>* task_ = nullptr;
  std::atomic<size_t> next_{0};
  std::exception_ptr failure_;  // of the batch, taken under mutex_
};

// The crew size for training: the machine's cores, at most `most`.
unsigned CoresUpTo(unsigned most);
