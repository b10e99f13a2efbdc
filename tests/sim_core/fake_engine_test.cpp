// The recording fake engine that simulator tests bind through Vx.
#include <gtest/gtest.h>

#include "tests/support/fake_engine.h"

namespace {

// Checks the recording engine by calling through the global Vx table while a FakeEngine is in
// scope, then asking that object what it saw. Results are scripted by function name with SetResult
// and side effects with OnCall, and procedures registered through Vx are read back with Procedure.
// The engine has to be constructed before the calls, because the earlier table returns once it is
// destroyed.
int g_drawCount = 0;
void CountDraw() {
  ++g_drawCount;
}

TEST(FakeEngine, RecordsCallsWithTheirArguments) {
  orvtest::FakeEngine engine;
  Vx.SetCutingPlanes(0.1f, 1500.0f);
  Vx.SetGameProcessInterval(25);
  Vx.AddToLogFile("log.txt", "text", 1, 0, 0);
  Vx.ApplicationName(nullptr);
  EXPECT_EQ(engine.CallNames(),
            (std::vector<std::string>{"SetCutingPlanes", "SetGameProcessInterval", "AddToLogFile", "ApplicationName"}));
  const auto planes = engine.Calls("SetCutingPlanes");
  ASSERT_EQ(planes.size(), 1u);
  EXPECT_EQ(planes[0].args, (std::vector<std::string>{"0.1", "1500"}));
  EXPECT_EQ(planes[0].Value<float>(0), 0.1f);
  EXPECT_EQ(engine.Calls("SetGameProcessInterval")[0].args[0], "25");
  EXPECT_EQ(engine.Calls("AddToLogFile")[0].args[1], "text");
  EXPECT_EQ(engine.Calls("ApplicationName")[0].args[0], "null");
  engine.ClearCalls();
  EXPECT_EQ(engine.Count("SetCutingPlanes"), 0);
}

TEST(FakeEngine, ResultsDefaultToZeroAndCanBeSet) {
  orvtest::FakeEngine engine;
  EXPECT_EQ(Vx.LoadTextureFromFile("a.bmp", 0, 0), 0u);
  EXPECT_STREQ(Vx.GetKeyboardText(), "");
  EXPECT_EQ(Vx.GetMousePos().X, 0);
  engine.SetResult("LoadTextureFromFile", TTextureHandle{7});
  engine.SetResult("IsKeyPressed", 1);  // an int stands for any number type
  engine.SetResult("GetMousePos", TScreenPoint{3, 4});
  EXPECT_EQ(Vx.LoadTextureFromFile("a.bmp", 0, 0), 7u);
  EXPECT_EQ(Vx.IsKeyPressed(13), 1);
  EXPECT_EQ(Vx.GetMousePos().Y, 4);
}

TEST(FakeEngine, ActionsAndRegisteredProcedures) {
  orvtest::FakeEngine engine;
  // CountDraw is registered as a plain function pointer and can capture nothing, so its counter is
  // a global that has to be zeroed here.
  g_drawCount = 0;
  // The procedure is looked up when StartEngine runs, not now, so it may be registered afterwards;
  // three passes bring the count to 3.
  engine.OnCall("StartEngine", [&] {
    for (int i = 0; i < 3; ++i) engine.Procedure(pkDraw)();
  });
  Vx.RegProcedure(pkDraw, &CountDraw);
  Vx.RegProcedure(7, &CountDraw);  // no such kind: kept out of the slots
  Vx.StartEngine();
  EXPECT_EQ(g_drawCount, 3);
  EXPECT_EQ(engine.Procedure(pkDraw), &CountDraw);
  EXPECT_EQ(engine.Procedure(pkFree), nullptr);
}

TEST(FakeEngine, AnActionSetsTheResultOfTheNextCall) {
  orvtest::FakeEngine engine;
  TTextureHandle next = 1;
  engine.SetResult("LoadTextureFromFile", next);
  // The result of a call is fixed before its action takes effect: the first load returns 1 while
  // next becomes 2, which the second load returns.
  engine.OnCall("LoadTextureFromFile", [&] { engine.SetResult("LoadTextureFromFile", ++next); });
  EXPECT_EQ(Vx.LoadTextureFromFile("a.bmp", 0, 0), 1u);
  EXPECT_EQ(Vx.LoadTextureFromFile("b.bmp", 0, 0), 2u);
}

TEST(FakeEngine, PutsBackThePreviousTable) {
  const VextrelApi before = Vx;
  {
    orvtest::FakeEngine engine;
    EXPECT_NE(Vx.StartEngine, nullptr);
  }
  EXPECT_EQ(Vx.StartEngine, before.StartEngine);
}

}  // namespace
