// The frame's timing rules: process ticks with carry-over, the pause, the clock wrap, client timers, the logo.
#include <gtest/gtest.h>

#include "engine/EngineCore.h"
#include "engine/EngineCore_tick.h"
#include "engine/include/vextrel.h"

using namespace vx;

TEST(TickStep, TableOfPasses) {
  struct Case {
    uint32_t now, last;
    uint8_t interval;
    uint32_t ticks, newLast;
  } cases[] = {
      {1000, 1000, 20, 0, 1000},          // nothing elapsed
      {1019, 1000, 20, 0, 1000},          // not a whole interval: reference kept
      {1020, 1000, 20, 1, 1020},
      {1105, 1000, 20, 5, 1100},          // a 105 ms stall: 5 ticks, 5 ms carried
      {1000, 1000 - 20, 20, 1, 1000},     // first idle pass after start-up runs one tick at once
      {5, 0xFFFFFFF0u, 20, 1, 4},         // 21 ms across the 32-bit wrap: one tick, 1 ms carried
      {40, 0xFFFFFFECu, 20, 3, 40},       // exactly 60 ms across the wrap
      {1007, 1000, 0, 7, 1007},           // interval 0 counts as 1 ms instead of dividing by zero
      {1100, 1000, 25, 4, 1100},
  };
  for (const auto& c : cases) {
    TickStep s = ComputeTickStep(c.now, c.last, c.interval);
    EXPECT_EQ(s.ticks, c.ticks) << c.now << " " << c.last;
    EXPECT_EQ(s.lastTick, c.newLast) << c.now << " " << c.last;
  }
}

TEST(TickStep, PausedTimeIsDroppedWithoutBurst) {
  // The loop consumes due intervals even while it skips them for the pause.
  uint32_t last = 0, now = 0;
  int run = 0;
  bool paused = false;
  for (now = 0; now <= 3000; now += 5) {
    paused = now >= 1000 && now < 2000;
    TickStep s = ComputeTickStep(now, last, 20);
    if (!paused) run += static_cast<int>(s.ticks);
    last = s.lastTick;
    if (now == 2000) {
      EXPECT_LE(s.ticks, 1u) << "no burst on refocus";
    }
  }
  // 3000 ms minus the 1000 ms pause, at 20 ms.
  EXPECT_NEAR(run, 100, 1);
}

TEST(Timers, FireEveryNthTick) {
  struct Case {
    int32_t timerInterval;
    uint8_t processInterval;
    std::vector<int> firingTicks;  // 1-based ticks in the first 12
  } cases[] = {
      {100, 20, {5, 10}},
      {100, 25, {4, 8, 12}},
      {30, 20, {2, 4, 6, 8, 10, 12}},
      {0, 20, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
  };
  for (const auto& c : cases) {
    std::vector<EngineTimer> timers(1);
    timers[0].Interval = c.timerInterval;
    std::vector<int> fired;
    for (int tick = 1; tick <= 12; ++tick)
      AdvanceTimers(timers, c.processInterval, [&](TEngineProc) { fired.push_back(tick); });
    EXPECT_EQ(fired, c.firingTicks) << c.timerInterval << "/" << int(c.processInterval);
  }
}

TEST(Timers, DisabledTimerKeepsItsElapsedTime) {
  std::vector<EngineTimer> timers(1);
  timers[0].Interval = 100;
  int fired = 0;
  auto tick = [&] { AdvanceTimers(timers, 20, [&](TEngineProc) { ++fired; }); };
  tick();
  tick();
  timers[0].Enabled = false;
  for (int i = 0; i < 10; ++i) tick();
  EXPECT_EQ(timers[0].Elapsed, 40);
  timers[0].Enabled = true;
  tick();
  tick();
  EXPECT_EQ(fired, 0);
  tick();
  EXPECT_EQ(fired, 1);
}

TEST(Timers, AProcedureMayAddTimersWhileTheyRun) {
  static std::vector<EngineTimer>* list = nullptr;
  std::vector<EngineTimer> timers(1);
  timers[0].Interval = 20;
  list = &timers;
  for (int i = 0; i < 50; ++i)
    AdvanceTimers(timers, 20, [&](TEngineProc) { list->push_back(EngineTimer{true, 1000000, 0, nullptr}); });
  EXPECT_EQ(timers.size(), 51u);
}

TEST(Logo, CountdownAndAlpha) {
  EXPECT_EQ(LogoAlpha(360), 200);
  EXPECT_EQ(LogoAlpha(200), 200);
  EXPECT_EQ(LogoAlpha(199), 199);
  EXPECT_EQ(LogoAlpha(1), 1);
  EXPECT_EQ(LogoAlpha(0), 0);
  // Alpha stands at 200 for the first 160 ticks of the 360.
  int standing = 0;
  for (int c = 360; c > 0; --c)
    if (LogoAlpha(c - 1) == 200) ++standing;
  EXPECT_EQ(standing, 160);
}

TEST(Logo, BirthdayIsTheThirtiethOfMay) {
  std::tm d{};
  d.tm_mday = 30;
  d.tm_mon = 4;
  EXPECT_TRUE(IsLogoBirthday(d));
  d.tm_mon = 5;
  EXPECT_FALSE(IsLogoBirthday(d));
  d.tm_mon = 4;
  d.tm_mday = 3;
  EXPECT_FALSE(IsLogoBirthday(d));
}

TEST(Logo, CountdownRunsWithTheProcessTick) {
  Settings = EngineSettings{};
  Timers.clear();
  Engine.LogoCountdown = 360;
  for (int i = 0; i < 400; ++i) ProcessTick();
  EXPECT_EQ(Engine.LogoCountdown, 0);
  Engine.LogoCountdown = 360;
  PleaseNoLogo();
  ProcessTick();
  EXPECT_EQ(Engine.LogoCountdown, 360) << "no countdown without a logo";
  Settings = EngineSettings{};
}

TEST(Logo, PicturesAreKeyedBadges) {
  std::string pics[3];
  for (int i = 0; i < 3; ++i) {
    pics[i] = MakeLogoPicture(i);
    ASSERT_EQ(pics[i].size(), 128u * 128u * 3u);
    // Corners carry the cyan colour key (0xFFFF00 as 0x00BBGGRR), the centre does not.
    EXPECT_EQ(pics[i].substr(0, 3), std::string("\x00\xFF\xFF", 3));
    const size_t centre = (64 * 128 + 64) * 3;
    EXPECT_NE(pics[i].substr(centre, 3), std::string("\x00\xFF\xFF", 3));
  }
  EXPECT_NE(pics[0], pics[1]);
  EXPECT_NE(pics[1], pics[2]);
}

TEST(ProcessTickTimers, ClientTimerFiresEveryFifthTick) {
  Settings = EngineSettings{};
  Timers.clear();
  static int fired = 0;
  fired = 0;
  AddTimer([] { ++fired; }, 100);
  for (int i = 0; i < 20; ++i) ProcessTick();
  EXPECT_EQ(fired, 4);
  SetGameProcessInterval(0);  // counts as 1 ms: no division by zero, slow timers
  for (int i = 0; i < 20; ++i) ProcessTick();
  EXPECT_EQ(fired, 4);
  Timers.clear();
  Settings = EngineSettings{};
}
