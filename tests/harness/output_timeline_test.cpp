// What a measurement reads from the output's times: the bytes from a moment
// on and the time to the last of them.
#include "harness/output_timeline.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

class OutputTimelineTest : public testing::Test {
 protected:
  void SetUp() override {
    timeline.NoteRead(t0, 100);
    timeline.NoteRead(t0 + milliseconds(2), 30);
    timeline.NoteRead(t0 + milliseconds(5), 7);
  }
  const SteadyClock::time_point t0 = SteadyClock::now();
  OutputTimeline timeline;
};

TEST_F(OutputTimelineTest, CountsTheReadsFromTheMomentOn) {
  const struct {
    int fromMs;
    size_t bytes;
    double milliseconds;
  } cases[] = {{0, 137, 5}, {1, 37, 4}, {2, 37, 3}, {3, 7, 2}, {6, 0, 0}};
  for (const auto& c : cases) {
    const Burst burst = timeline.Since(t0 + milliseconds(c.fromMs));
    EXPECT_EQ(burst.bytes, c.bytes) << "from " << c.fromMs << " ms";
    EXPECT_DOUBLE_EQ(burst.milliseconds, c.milliseconds) << "from " << c.fromMs << " ms";
  }
}

TEST_F(OutputTimelineTest, KnowsTheLastRead) {
  ASSERT_TRUE(timeline.LastRead().has_value());
  EXPECT_EQ(*timeline.LastRead(), t0 + milliseconds(5));
  EXPECT_FALSE(OutputTimeline().LastRead().has_value());
}

}  // namespace
