// Programs on the pseudo-terminal in either process layout: where the program
// stands in its session, the status it ends with, the peak memory reported
// for it (its own, not a session leader's), and the output a measurement
// counts from a moment on.
#include "harness/pty_program.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

PtyProgram Shell(const std::string& script, PtyOptions options = {}) {
  return PtyProgram({"/bin/sh", "-c", script}, options);
}

// The shell's own line of /proc/PID/stat: $6 is its session, $8 the
// terminal's foreground process group.
constexpr const char* kWhereAmI =
    "set -- $(cat /proc/$$/stat); "
    "if [ \"$6\" = \"$$\" ]; then echo leads-session; else echo led; fi; "
    "if [ \"$8\" = \"$$\" ]; then echo in-foreground; fi; ";

class ProcessLayout : public testing::TestWithParam<bool> {
 protected:
  PtyOptions Options() const { return {.jobControl = GetParam()}; }
};

TEST_P(ProcessLayout, ProgramIsInTheForegroundAndLeadsTheSessionOnlyWithoutJobControl) {
  PtyProgram program = Shell(std::string(kWhereAmI) + "exit 3", Options());
  EXPECT_EQ(program.WaitForExit(), 3);
  EXPECT_EQ(program.screen().Contains("leads-session"), !GetParam()) << program.output();
  EXPECT_TRUE(program.screen().Contains("in-foreground")) << program.output();
}

TEST_P(ProcessLayout, SignalEndsTheProgramWithItsNumber) {
  PtyProgram program = Shell("echo started; sleep 60", Options());
  ASSERT_TRUE(program.WaitForText("started"));
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(), 128 + SIGTERM);
}

// The shell holds 20 MB of output of a command: the peak must be at least
// that, which no copy of this small test program comes near.
TEST_P(ProcessLayout, PeakMemoryIsTheProgramsOwn) {
  PtyProgram program = Shell("x=$(head -c 20000000 /dev/zero | tr '\\0' a); exit 0", Options());
  EXPECT_EQ(program.PeakMemoryKiB(), -1);
  ASSERT_EQ(program.WaitForExit(), 0);
  EXPECT_GE(program.PeakMemoryKiB(), 20000000 / 1024);
  EXPECT_LT(program.PeakMemoryKiB(), 200000);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ProcessLayout, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& test) {
                           return test.param ? "JobControl" : "ProgramLeadsSession";
                         });

TEST(PtyProgram, SettleCountsWhatCameFromTheMomentOn) {
  PtyProgram program =
      Shell("stty -echo; printf ready; read line; printf answer; sleep 60", {.timeOutput = true});
  ASSERT_TRUE(program.WaitForText("ready"));
  const SteadyClock::time_point sent = SteadyClock::now();
  program.Type("\r");
  const Burst burst = program.Settle(
      sent, [](const VtermScreen& s) { return s.Contains("answer"); }, 50, kGenerousTimeoutMs);
  EXPECT_TRUE(burst.settled);
  EXPECT_EQ(burst.bytes, 6u) << program.output();
  EXPECT_GE(burst.milliseconds, 0);
}

TEST(PtyProgram, SettleNeedsTheOutputTimed) {
  PtyProgram program = Shell("true");
  EXPECT_THROW(program.Settle(
                   SteadyClock::now(), [](const VtermScreen&) { return true; }, 1, 1),
               std::logic_error);
}

}  // namespace
