// Watched writes to FIFOs: one that takes nothing is waited for without
// blocking, the stop check ends the wait, the stall limit fails it, and a
// FIFO that is read slowly gets every byte in order.
#include "output/watched_write.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "output/output_state.h"
#include "tests/output/output_fixture.h"
#include "tests/support/stalled_fifo.h"

namespace {

using namespace std::chrono_literals;

// Both stop checks count their calls here. The tests set it to 0 before writing, because it keeps
// its value from one test to the next.
unsigned stopAsks = 0;

bool StopAtTheThirdAsk() {
  return ++stopAsks == 3;
}

bool NeverStop() {
  ++stopAsks;
  return false;
}

struct StallCase {
  const char* name;
  // May be null, and the write then waits without asking anything.
  StopCheck stop;
  std::chrono::milliseconds limit;
  WriteOutcome outcome;
  unsigned asks;
};

class WriteToAStalledFifo : public OutputTest, public testing::WithParamInterface<StallCase> {};

TEST_P(WriteToAStalledFifo, WaitsWithoutBlockingUntilStoppedOrTheLimit) {
  const StallCase& c = GetParam();
  StalledFifo fifo("lp.fifo");
  ASSERT_TRUE(fifo.ok());
  // This non-blocking open for writing succeeds because the stalled FIFO already has a reader.
  const int fd = open("lp.fifo", O_WRONLY | O_NONBLOCK);
  ASSERT_GE(fd, 0);
  TheOutput().stallLimit = c.limit;
  stopAsks = 0;

  EXPECT_EQ(WriteWatched(fd, "one line\r\n", c.stop), c.outcome);

  EXPECT_EQ(stopAsks, c.asks);
  EXPECT_EQ(fifo.Drain(), "");
  close(fd);
}

// With a limit of zero the stop check is still asked once before the write fails, so a stop
// request has its chance first.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteToAStalledFifo,
    testing::Values(
        StallCase{"StoppedWhileWaiting", StopAtTheThirdAsk, kStallLimit, WriteOutcome::kStopped, 3},
        StallCase{"LimitReached", NeverStop, 0ms, WriteOutcome::kFailed, 1},
        StallCase{"LimitReachedWithoutAStopCheck", nullptr, 0ms, WriteOutcome::kFailed, 0}),
    [](const testing::TestParamInfo<StallCase>& param_info) { return param_info.param.name; });

// Reads the FIFO a little at a time until its writer closes it.
std::string ReadSlowly(int fd) {
  std::string all;
  char buffer[1000];
  for (;;) {
    pollfd readable{fd, POLLIN, 0};
    if (poll(&readable, 1, 1000) <= 0) continue;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) return all;
    if (n > 0) all.append(buffer, static_cast<size_t>(n));
    // Small reads with a pause between them keep the reader behind the writer, so that the FIFO
    // fills up.
    std::this_thread::sleep_for(100us);
  }
}

TEST_F(OutputTest, AFifoReadSlowlyGetsEveryByteInOrder) {
  ASSERT_EQ(mkfifo("slow.fifo", 0600), 0);
  // The read end must be opened first: a non-blocking open for writing fails while there is no
  // reader.
  const int readEnd = open("slow.fifo", O_RDONLY | O_NONBLOCK);
  const int writeEnd = open("slow.fifo", O_WRONLY | O_NONBLOCK);
  ASSERT_GE(readEnd, 0);
  ASSERT_GE(writeEnd, 0);
  std::string bytes;
  // 300,000 bytes are far more than a FIFO holds by default on Linux (64 KB), and the numbered
  // lines would reveal a lost or swapped piece.
  for (int n = 0; bytes.size() < 300'000; ++n) bytes += "line " + std::to_string(n) + "\r\n";
  std::string received;
  std::thread consumer([&] { received = ReadSlowly(readEnd); });
  stopAsks = 0;

  const WriteOutcome outcome = WriteWatched(writeEnd, bytes, NeverStop);
  // Closing comes before the join, because the reader stops when the last writer is gone.
  close(writeEnd);
  consumer.join();

  EXPECT_EQ(outcome, WriteOutcome::kWritten);
  // The check is asked while the write waits, so a count above 0 proves that the FIFO did fill.
  EXPECT_GT(stopAsks, 0u) << "the FIFO never filled";
  EXPECT_EQ(received.size(), bytes.size());
  EXPECT_TRUE(received == bytes);
  close(readEnd);
}

}  // namespace
