// The engine under the virtual display, driven by the test client that loads libVextrel.so by name.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Runs the client in a fresh folder (the engine writes its log into the working folder).
struct ClientRun {
  orvtest::TempDir dir;
  orvtest::RunResult result;
  std::map<std::string, std::string> values;  // key=value pairs the client printed
  std::string log;

  // The time-out only ends a run that hangs: a busy machine may need long to start one.
  explicit ClientRun(std::vector<std::string> args, std::chrono::milliseconds timeout = 90s,
                     std::function<bool(const fs::path&)> until = {},
                     std::function<void(orvtest::TempDir&)> prepare = {}) {
    if (prepare) prepare(dir);
    orvtest::RunOptions o;
    o.program = VX_TEST_CLIENT;
    o.args = {"--lib", (orvtest::DistDir() / "libVextrel.so").string()};
    o.args.insert(o.args.end(), args.begin(), args.end());
    o.workdir = dir.Path();
    o.timeout = timeout;
    const fs::path where = dir.Path();
    if (until) o.until = [until, where] { return until(where); };
    o.terminate = static_cast<bool>(until);
    result = orvtest::RunProgram(o);
    std::istringstream in(result.out);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string w;
      // "key=value" pairs, several per line, except captions, which take the rest of their line.
      if (line.rfind("paused_caption=", 0) == 0 || line.rfind("resumed_caption=", 0) == 0 ||
          line.rfind("typed=", 0) == 0) {
        auto eq = line.find('=');
        values[line.substr(0, eq)] = line.substr(eq + 1);
        continue;
      }
      while (words >> w) {
        auto eq = w.find('=');
        if (eq != std::string::npos) values[w.substr(0, eq)] = w.substr(eq + 1);
      }
    }
    log = orvtest::ReadFileBytes(dir / "Vextrel_Log.txt");
  }
  long Num(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? -1 : std::stol(it->second);
  }
  bool LogHas(const std::string& line) const { return log.find(line) != std::string::npos; }
};

void ExpectCleanShutdownLog(const ClientRun& r) {
  EXPECT_NE(r.log.find("] Vextrel Version 1.1 RC2 Started...\r\n"), std::string::npos) << r.log;
  EXPECT_TRUE(r.LogHas("\r\nBuild: v1.1 RC2,30.04.2008,21:12\r\n"));
  EXPECT_TRUE(r.LogHas("\r\n--System Information--\r\n"));
  EXPECT_TRUE(r.LogHas("\r\nEngine created.\r\n"));
  EXPECT_TRUE(r.LogHas("\r\nAvarage FPS:"));
  ASSERT_GE(r.log.size(), 16u);
  EXPECT_EQ(r.log.substr(r.log.size() - 16), "Engine Closed.\r\n") << r.log;
}

}  // namespace

// What the loop guarantees, and no more: a tick at once, then one per whole interval, however the
// machine schedules the process (after a stall the due ticks all run before the next frame).
TEST(EngineGl, RunsTicksAtTheIntervalAndCatchesUpAfterAStall) {
  ClientRun r({"--interval", "20", "--run-ms", "1500", "--timer-ms", "100", "--stall", "5:300"});
  ASSERT_TRUE(r.result.exited) << r.result.err;
  EXPECT_EQ(r.result.exitCode, 0) << r.result.err;
  // The frame's own 59 exports at least; the other engine modules add theirs.
  EXPECT_GE(r.Num("bound"), 59);
  EXPECT_LE(r.Num("bound"), 230);
  EXPECT_EQ(r.Num("inits"), 1);
  EXPECT_EQ(r.Num("frees"), 1);
  EXPECT_EQ(r.Num("start_result"), 0);
  const long ticks = r.Num("ticks"), elapsed = r.Num("elapsed_ms");
  EXPECT_GE(elapsed, 1500);
  EXPECT_NEAR(ticks, elapsed / 20 + 1, 3 + elapsed / 200) << r.result.out;
  // The 300 ms stall in the fifth frame's draw owes 15 ticks, run in one pass before the next frame.
  EXPECT_GE(r.Num("max_ticks_per_pass"), 14) << r.result.out;
  // The 100 ms timer fires on every fifth tick.
  EXPECT_NEAR(r.Num("timer"), ticks / 5, 1);
  ExpectCleanShutdownLog(r);
  EXPECT_TRUE(r.LogHas("\r\nWindowed Mode.\r\n"));
}

// Frames are not capped to the tick rate: with ticks 200 ms apart the loop draws many frames in
// between, given time (the client ends the run once frames lead by 30, or after a minute).
TEST(EngineGl, FramesAreNotCappedToTheTickRate) {
  ClientRun r({"--interval", "200", "--run-ms", "60000", "--frames-over-ticks", "30"});
  ASSERT_TRUE(r.result.exited) << r.result.err;
  EXPECT_GE(r.Num("frames"), r.Num("ticks") + 30) << r.result.out;
  EXPECT_GE(r.Num("ticks"), 1);
}

TEST(EngineGl, FocusLossPausesTicksAndRefocusRunsNoBurst) {
  ClientRun r({"--interval", "20", "--focus-test"});
  ASSERT_TRUE(r.result.exited) << r.result.err;
  ASSERT_EQ(r.Num("focus_failed"), 0) << r.result.out << r.result.err;
  EXPECT_NE(r.values["paused_caption"].find("Vextrel Version 1.1 RC2 [Paused]"), std::string::npos)
      << r.result.out;
  EXPECT_EQ(r.values["resumed_caption"], "Vextrel Version 1.1 RC2");
  // 600 ms in the pause: no ticks at all.
  EXPECT_EQ(r.Num("ticks_at_pause_end"), r.Num("ticks_at_pause")) << r.result.out;
  // After refocus one tick per 20 ms of the time measured (300 ms, more on a busy machine), not
  // the 30 more that the 600 ms of the pause would have owed.
  const long after = r.Num("ticks_after_refocus") - r.Num("ticks_at_refocus");
  const long ms = r.Num("ms_after_refocus");
  EXPECT_GE(ms, 300);
  EXPECT_LE(after, ms / 20 + 6) << r.result.out;
  EXPECT_GE(after, 5) << r.result.out;
  ExpectCleanShutdownLog(r);
}

TEST(EngineGl, WithoutAutoPauseFocusLossChangesNothing) {
  ClientRun r({"--interval", "20", "--focus-test", "--no-autopause", "--focus-wait-ms", "5000"});
  ASSERT_TRUE(r.result.exited);
  // The caption never shows the pause, so the client's wait for it times out.
  EXPECT_EQ(r.Num("focus_failed"), 1) << r.result.out;
  EXPECT_GT(r.Num("ticks"), 100) << "ticks went on for the whole wait";
}

TEST(EngineGl, SigtermEndsTheLoopLikeClosingTheWindow) {
  ClientRun r({"--run-ms", "0"}, 90s, [](const fs::path& d) {
    return orvtest::ReadFileBytes(d / "Vextrel_Log.txt").find("Engine created.") != std::string::npos;
  });
  ASSERT_TRUE(r.result.conditionMet) << r.result.err;
  ASSERT_TRUE(r.result.exited) << r.result.err;
  EXPECT_EQ(r.result.exitCode, 0) << r.result.err;
  EXPECT_EQ(r.Num("frees"), 1);
  ExpectCleanShutdownLog(r);
}

TEST(EngineGl, QuitInsideATickEndsAfterThatPass) {
  ClientRun r({"--quit-in-process", "3", "--run-ms", "0"});
  ASSERT_TRUE(r.result.exited);
  // The pass that asked to quit still runs all of its due ticks (after a stall on a loaded
  // machine that can be many), so only the lower bound is fixed.
  EXPECT_GE(r.Num("ticks"), 3);
  EXPECT_EQ(r.Num("frees"), 1);
}

TEST(EngineGl, FailedStartUpCallsFreeWithoutInit) {
  // No visual offers a 255-bit depth buffer: start-up fails once the window is asked for.
  ClientRun r({"--zbuffer", "255"});
  ASSERT_TRUE(r.result.exited) << r.result.err;
  EXPECT_EQ(r.result.exitCode, 0) << r.result.err;
  EXPECT_EQ(r.Num("start_result"), 0) << r.result.out;
  EXPECT_EQ(r.Num("inits"), 0);
  EXPECT_EQ(r.Num("frees"), 1);
  EXPECT_EQ(r.log.substr(r.log.size() - 16), "Engine Closed.\r\n") << r.log;
}

TEST(EngineGl, StencilRequestFallsBackWithoutAccumulation) {
  ClientRun r({"--stencil", "--run-ms", "300"});
  ASSERT_TRUE(r.result.exited) << r.result.err;
  EXPECT_EQ(r.Num("inits"), 1) << r.log;
  ExpectCleanShutdownLog(r);
}

TEST(EngineGl, PanelModeDrawsIntoTheHostWindow) {
  ClientRun r({"--panel", "--run-ms", "500"});
  ASSERT_TRUE(r.result.exited) << r.result.err;
  EXPECT_EQ(r.Num("panel_started"), 1) << r.log << r.result.err;
  EXPECT_EQ(r.Num("key_after_down"), 1);
  EXPECT_GT(r.Num("panel_draws"), 0);
  EXPECT_GT(r.Num("ticks"), 0) << "ticks come from the panel timer";
  EXPECT_EQ(r.Num("frees"), 1);
  EXPECT_TRUE(r.LogHas("\r\nDraw_To_Panel Mode.\r\n"));
  ExpectCleanShutdownLog(r);
}

TEST(EngineGl, ClosingTheWindowEndsTheLoop) {
  ClientRun r({"--run-ms", "0", "--close-at-ms", "300"});
  ASSERT_TRUE(r.result.exited) << r.result.err;
  EXPECT_EQ(r.result.exitCode, 0);
  EXPECT_EQ(r.Num("close_sent"), 1);
  EXPECT_EQ(r.Num("quit_requested"), 0) << "the engine ended by itself";
  EXPECT_EQ(r.Num("frees"), 1);
  EXPECT_EQ(r.Num("start_result"), 0);
  ExpectCleanShutdownLog(r);
}

// Input is sent once the client's loop draws, to its window given the focus first (keys sent
// before that are lost on a busy machine).
bool GiveFocusWhenLoopRuns(const fs::path& d) {
  if (!fs::exists(d / "loop.ready")) return false;
  const std::string window = std::to_string(std::stoul("0" + orvtest::ReadFileBytes(d / "loop.ready")));
  return std::system(("timeout 20 xdotool windowfocus --sync " + window + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(EngineGl, KeysAndTypedTextFromTheKeyboard) {
  int step = 0;
  ClientRun r({"--run-ms", "0", "--type-test"}, 90s, [&step](const fs::path& d) {
    if (step == 0 && GiveFocusWhenLoopRuns(d)) {
      std::system("xdotool keydown w >/dev/null 2>&1");
      step = 1;
    } else if (step == 1 && fs::exists(d / "w.seen")) {
      // W stays held until a frame of the client has seen it in the key table.
      std::system("xdotool keyup w type --delay 30 'ab end' >/dev/null 2>&1");
      step = 2;
    }
    return false;  // the client ends the run once it has the text
  });
  ASSERT_TRUE(r.result.exited) << r.result.err;
  // The held W reached the key table (the client waits for it) and, like every key, typed its letter.
  EXPECT_EQ(r.values["typed"], "wab end") << r.result.out << r.result.err;
  EXPECT_EQ(r.Num("frees"), 1);
}

// A key tapped while the frames are slow (each takes 250 ms, so its press and release reach the
// loop in one drain of the messages) still reaches a process tick.
TEST(EngineGl, AKeyTappedDuringASlowFrameReachesATick) {
  bool sent = false;
  ClientRun r({"--run-ms", "0", "--tap-test"}, 90s, [&sent](const fs::path& d) {
    if (!sent && GiveFocusWhenLoopRuns(d)) {
      std::system("xdotool key t >/dev/null 2>&1");
      sent = true;
    }
    return fs::exists(d / "tap.state");
  });
  ASSERT_TRUE(r.result.conditionMet) << "no tick saw the tap\n" << r.result.out << r.result.err;
  EXPECT_EQ(r.Num("frees"), 1);
}

TEST(EngineGl, EngineIniIsCreatedWithTheSixKeys) {
  ClientRun r({"--use-ini", "--run-ms", "200"});
  ASSERT_TRUE(r.result.exited) << r.result.err;
  EXPECT_TRUE(r.LogHas("\r\nWrite Ini File (\"Settings.ini\").\r\n")) << r.log;
  EXPECT_EQ(orvtest::ReadFileBytes(r.dir / "Settings.ini"),
            "[Screen Mode]\r\nResX=320\r\nResY=240\r\nPixelDepth=32\r\nDisplayFrequency=60\r\n"
            "Fullscreen=0\r\nVSync=0\r\n");
}

TEST(EngineGl, EngineIniBadKeysKeepTheCurrentSettings) {
  ClientRun r({"--use-ini", "--run-ms", "200", "--res", "320x240"}, 90s, {}, [](orvtest::TempDir& d) {
    d.Write("Settings.ini", "[screen mode]\r\nResX=abc\r\nResY=200\r\nFullscreen=0\r\n");
  });
  ASSERT_TRUE(r.result.exited) << r.result.err;
  EXPECT_TRUE(r.LogHas("\r\nRead Ini File (\"Settings.ini\").\r\n")) << r.log;
  EXPECT_EQ(r.values["res"], "320x200") << r.result.out;
  EXPECT_EQ(r.Num("inits"), 1);
}

TEST(EngineGl, FullScreenThatCannotSwitchRunsWindowed) {
  ClientRun r({"--fullscreen", "--res", "640x480", "--run-ms", "200"});
  ASSERT_TRUE(r.result.exited) << r.result.err;
  EXPECT_TRUE(r.LogHas("\r\nUnable to switch to fullscreen!\r\n")) << r.log;
  EXPECT_TRUE(r.LogHas("\r\nWindowed Mode.\r\n"));
  EXPECT_EQ(r.Num("inits"), 1);
}

TEST(EngineGl, PrintScreenKeySavesNumberedScreenshots) {
  int pressed = 0;
  ClientRun r({"--run-ms", "0"}, 90s, [&pressed](const fs::path& d) {
    // One press at a time: the second once the first screenshot is there.
    if (pressed == 0 && GiveFocusWhenLoopRuns(d)) {
      std::system("xdotool key Print >/dev/null 2>&1");
      pressed = 1;
    } else if (pressed == 1 && fs::exists(d / "ScreenShot0.bmp")) {
      std::system("xdotool key Print >/dev/null 2>&1");
      pressed = 2;
    }
    return fs::exists(d / "ScreenShot1.bmp");
  });
  ASSERT_TRUE(r.result.conditionMet) << r.log;
  const std::string bmp = orvtest::ReadFileBytes(r.dir / "ScreenShot0.bmp");
  ASSERT_EQ(bmp.size(), 54u + 320u * 240u * 4u);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_TRUE(r.LogHas("\r\nScreenshot saved to:ScreenShot0.bmp.\r\n"));
  EXPECT_TRUE(r.LogHas("\r\nScreenshot saved to:ScreenShot1.bmp.\r\n"));
}
