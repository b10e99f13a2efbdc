// The console's command table, typed line, key handling and slide, driven without a window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Console.h"
#include "engine/EngineHooks.h"
#include "engine/Variables.h"
#include "engine/include/vextrel.h"

using namespace vx;

namespace {

// Registered by address in SetUp, so an accepted "fov" command writes straight into this variable.
int Fov = 60;
int QuitCalls = 0, QualityCalls = 0;
void Quit() {
  ++QuitCalls;
}
void Quality() {
  ++QualityCalls;
}

// Engine state lives in globals that outlast a test, so each test starts from a fresh console with
// three commands registered and its counters at zero.
class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Console = ConsoleState{};
    // The slide limits follow from this height: half is 300 and a third is 200, the numbers the
    // tests below rely on.
    Settings.ResY = 600;
    for (auto& k : Input.KeyTable) k = 0;
    CreateConsole(0, 1.0, 0);
    // The upper bound comes before the lower one: the accepted range is 30 to 90.
    RegisterCommandValue("fov", &Fov, 90, 30);
    RegisterCommandProcedure("quit", Quit);
    RegisterCommandProcedure("quality", Quality);
    Fov = 60;
    QuitCalls = QualityCalls = 0;
  }
  void TearDown() override {
    for (auto& k : Input.KeyTable) k = 0;
  }
  // The cast keeps character codes above 127 positive where char is signed.
  static void Type(const std::string& s) {
    for (char c : s) ConsoleCharInput(static_cast<uint8_t>(c));
  }
  // Sets the line directly instead of typing it, so it works while the console is closed. Only the
  // last history line added is returned, even when a command adds several.
  static std::string Run(const std::string& line) {
    Console.ConsoleLine = line;
    const size_t before = Console.History.size();
    ConsoleExecute();
    return Console.History.size() > before ? Console.History.back() : std::string("<none>");
  }
  // Holds a key for as many process ticks as given, then lets it go.
  static void Hold(uint8_t vk, int ticks) {
    Input.KeyTable[vk] = 1;
    for (int i = 0; i < ticks; ++i) ProcessConsole();
    Input.KeyTable[vk] = 0;
  }
};

TEST_F(ConsoleTest, CreationAddsBannerAndCommandList) {
  ASSERT_EQ(Console.History.size(), 1u);
  EXPECT_EQ(Console.History[0], "Vextrel Version 1.1 RC2");
  EXPECT_EQ(Console.Height, -1);
  // The list follows registration order after the built-in cmndlist, so the last command
  // registered is the line returned.
  EXPECT_EQ(Run("cmndlist"), "  >quality");
  const std::vector<std::string> tail(Console.History.end() - 4, Console.History.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"  >cmndlist", "  >fov", "  >quit", "  >quality"}));
  ClearConsole();
  EXPECT_EQ(Console.History, std::vector<std::string>{"v1.1 RC2,30.04.2008,21:12"});
}

// Both bounds are inclusive, and a refused value leaves the variable alone. Names match in any
// case, and the echo keeps the case typed. A number too big for 32 bits is reported as not an
// integer, not as out of range.
TEST_F(ConsoleTest, ValueCommandTable) {
  struct Case {
    const char* line;
    const char* added;  // "<none>" when nothing is added
    int fovAfter;
  };
  const Case cases[] = {
      {"fov 100", "Value may vary from 30 up to 90.", 60},
      {"fov 29", "Value may vary from 30 up to 90.", 60},
      {"fov 45", "fov 45", 45},
      {"FOV 30", "FOV 30", 30},
      {"fov 90", "fov 90", 90},
      {"fov", "FOV current value is 60 value may vary from 30 up to 90.", 60},
      {"fov x", "Error, \"x\" is not a valid integer value!", 60},
      {"fov 4 5", "Error, \"4 5\" is not a valid integer value!", 60},
      {"fov 99999999999", "Error, \"99999999999\" is not a valid integer value!", 60},
      {"fov -", "Error, \"-\" is not a valid integer value!", 60},
      {"abc def", "Unknown command \"abc def\"", 60},
  };
  for (const auto& c : cases) {
    Fov = 60;
    EXPECT_EQ(Run(c.line), c.added) << c.line;
    EXPECT_EQ(Fov, c.fovAfter) << c.line;
    EXPECT_EQ(Console.LastLine, c.line);
    EXPECT_TRUE(Console.ConsoleLine.empty());
  }
}

TEST_F(ConsoleTest, ProcedureCommandsTakeTheirParameterAndAreNotEchoed) {
  EXPECT_EQ(Run("QUIT now please"), "<none>");
  EXPECT_EQ(QuitCalls, 1);
  EXPECT_STREQ(GetLastComParam(), "now please");
  // A call without a parameter must clear the one left by the previous call.
  Run("quit");
  EXPECT_EQ(QuitCalls, 2);
  EXPECT_STREQ(GetLastComParam(), "");
}

TEST_F(ConsoleTest, IntegerParsing) {
  int32_t v = 0;
  EXPECT_TRUE(ParseConsoleInteger("-2147483648", v));
  EXPECT_EQ(v, INT32_MIN);
  EXPECT_TRUE(ParseConsoleInteger("+7", v));
  EXPECT_EQ(v, 7);
  // 2147483648 is one above the largest int32_t; surrounding spaces are refused, not trimmed.
  for (const char* bad : {"", "2147483648", " 5", "5 ", "0x10", "1.5"})
    EXPECT_FALSE(ParseConsoleInteger(bad, v)) << bad;
}

TEST_F(ConsoleTest, TypingTogglingAndTheThirdOfTheScreen) {
  Type("abc");  // closed: nothing is typed
  EXPECT_TRUE(Console.ConsoleLine.empty());
  ConsoleCharInput(96);
  EXPECT_TRUE(Console.Open);
  Type("qui");
  ConsoleCharInput(8);
  EXPECT_EQ(Console.ConsoleLine, "qu");
  // Not yet a third of the screen down: the toggle does not close it.
  Console.Height = 200;
  ConsoleCharInput(184);
  EXPECT_FALSE(Console.Closing);
  Console.Height = 201;
  ConsoleCharInput(168);
  EXPECT_TRUE(Console.Closing);
  Type("x");  // closing: typing is ignored
  EXPECT_EQ(Console.ConsoleLine, "qu");
  // The cap of 40 ticks makes a console that never closes fail the test instead of hanging it.
  for (int i = 0; i < 40 && Console.Open; ++i) ProcessConsole();
  EXPECT_FALSE(Console.Open);
  EXPECT_FALSE(Console.Closing);
  EXPECT_TRUE(Console.ConsoleLine.empty());
  EXPECT_LT(Console.Height, -2);
}

TEST_F(ConsoleTest, SlideStopsAtHalfTheScreen) {
  ConsoleCharInput(126);
  // One tick runs the whole slide: 34 steps give -1 + 34 * 9 = 305, while 33 would stop short at
  // 296.
  ProcessConsole();
  // From -1 in steps of 9: the first value at or above 300.
  EXPECT_EQ(Console.Height, 305);
  ProcessConsole();
  EXPECT_EQ(Console.Height, 305);
  EXPECT_EQ(Console.KeyGuard, 2);
}

// The guard rises by one per tick and a key acts once it exceeds 10, which sets it back to 0.
// Eleven ticks are therefore the shortest hold that works from a fresh guard.
TEST_F(ConsoleTest, EnterTabAndUpWithTheKeyGuard) {
  ConsoleCharInput(96);
  Type("fov 45");
  Hold(13, 10);  // the guard has not passed 10 yet
  EXPECT_EQ(Fov, 60);
  Hold(13, 1);
  EXPECT_EQ(Fov, 45);
  EXPECT_EQ(Console.KeyGuard, 0);
  // Held on, Enter acts again only after 11 more ticks; the line is empty now, so nothing runs.
  Hold(38, 10);
  EXPECT_TRUE(Console.ConsoleLine.empty());
  Hold(38, 1);
  EXPECT_EQ(Console.ConsoleLine, "fov 45");

  // Two commands start with "q", so Tab lists both; "QUI" fits only one and is replaced by its
  // registered spelling plus a space, ready for a parameter.
  Console.ConsoleLine = "q";
  Hold(9, 11);
  const std::vector<std::string> tail(Console.History.end() - 2, Console.History.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"  >quit", "  >quality"}));
  Console.ConsoleLine = "QUI";
  Hold(9, 11);
  EXPECT_EQ(Console.ConsoleLine, "quit ");
  Console.ConsoleLine = "";
  const size_t n = Console.History.size();
  Hold(9, 11);  // an empty line completes to nothing
  EXPECT_EQ(Console.History.size(), n);
}

TEST_F(ConsoleTest, KeyGuardWrapsAndClosedConsoleIgnoresTicks) {
  ProcessConsole();
  EXPECT_EQ(Console.KeyGuard, 0);  // closed: nothing happens
  ConsoleCharInput(96);
  // The guard wraps to 14, not 0, so it stays above 10 and a key pressed after a long idle time is
  // not held back.
  Console.KeyGuard = 1000;
  ProcessConsole();
  EXPECT_EQ(Console.KeyGuard, 14);
}

TEST_F(ConsoleTest, ShutdownEmptiesBothLists) {
  ConsoleClearAll();
  EXPECT_TRUE(Console.History.empty());
  EXPECT_TRUE(Console.Commands.empty());
  // The command table is gone too, so a name that worked before is now unknown.
  EXPECT_EQ(Run("fov 40"), "Unknown command \"fov 40\"");
}

}  // namespace
