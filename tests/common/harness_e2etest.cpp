// The end-to-end helper itself: a program is run in a folder, waited for, ended and read back.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"

using namespace std::chrono_literals;

TEST(Harness, RunsWaitsAndCollects) {
  orvtest::TempDir dir;
  orvtest::RunOptions o;
  o.program = "/bin/sh";
  o.args = {"-c", "echo out; echo err >&2; echo data > written.txt; exit 3"};
  o.workdir = dir.Path();
  o.timeout = 30s;
  // The script ends by itself, so exit code 3 is its own and not the result of a signal.
  o.terminate = false;
  auto r = orvtest::RunProgram(o);
  EXPECT_TRUE(r.exited);
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.out, "out\n");
  EXPECT_EQ(r.err, "err\n");
  ASSERT_EQ(r.writtenFiles.size(), 1u);
  EXPECT_EQ(r.writtenFiles[0].filename(), "written.txt");
}

TEST(Harness, EndsALongRunningProgramWithSigterm) {
  orvtest::TempDir dir;
  orvtest::RunOptions o;
  o.program = "/bin/sh";
  // The trap is set before "ready" appears, so a SIGTERM sent once the file exists finds it in
  // place. A shell runs a trap only after its foreground command ends, hence the short sleep.
  o.args = {"-c", "trap 'echo bye; exit 0' TERM; touch ready; while :; do sleep 0.05; done"};
  o.workdir = dir.Path();
  o.timeout = 30s;
  o.until = [&] { return std::filesystem::exists(dir / "ready"); };
  auto r = orvtest::RunProgram(o);
  EXPECT_TRUE(r.conditionMet);
  EXPECT_TRUE(r.exited);
  // The 0 comes from the trap; a shell without it would be killed by the signal.
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "bye\n");
}
