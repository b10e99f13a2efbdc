// The speed-recorder tape file from fixed values.
#include "sim/main/tape_file.h"

#include <gtest/gtest.h>

#include "common/cp1251.h"
#include "common/paths.h"
#include "sim/core/Track.h"
#include "sim/core/circuits.h"
#include "sim/core/jumper_wires.h"
#include "sim/core/running_gear.h"
#include "sim/core/score.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/tape.h"
#include "tests/support/tempdir.h"

namespace {

// Fills the simulator's global state with fixed values, lets the tape writer put a file in a
// temporary folder and compares the name and the bytes with expected text. The tape goes to the
// relative folder strips, so tests that open one first make the temporary directory current. A
// tape is opened, written and closed in that order and only then read back, because the closing
// lines are added by CloseTapeFile. The globals outlive a test, so what a test changes has to be
// put back.
std::tm FixedMoment() {
  std::tm t{};
  t.tm_mday = 6;
  t.tm_mon = 11;  // December
  t.tm_year = 2026 - 1900;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  return t;
}

class TapeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int e : {9, 25, 26, 41, 42, 51, 52, 53, 85, 87, 88, 89, 90, 91, 92, 195}) LangText[e] = "L" + std::to_string(e);
    // Replaces the L26 the loop has just stored; the CP1251 bytes must reach the file unconverted.
    LangText[26] = ORV_CP1251("Машинист");
    LocomotiveType = 523;
    WagonsAmount = 10;
    LocoSectionMass = 123;
    LocoSectionCount = 1;
    // Adds to the section's 123 to give the 723 of the expected header.
    TrainMass = 600;
    WheelDiametr = 1200;
    Winter = 0;
    Route = 1;
    RoutePath = "demo";
    StartMeter = 2;
    scenery = 4;
    SceneryName = "s1.sce";
    TrackSegments[1].assign(4, TTrackSegment{});
    // Route 1 and StartMeter 2 lead to this entry, which supplies the 1500 after L25.
    TrackSegments[1][2].Coordinate = 1500;
    LocoSections[1].EnergyMeter = 12.5f;  // halves go to the even neighbour
    Score = 87;
    JumperCount = 0;
    {
      std::lock_guard lock(PendingFaultsMutex);
      PendingFaults.clear();
      PendingFaultCount = 0;
    }
    orv::ForgetResolvedFolders();
  }
  void TearDown() override {
    ResetTape();
    TrackSegments[1].clear();
    LocoSectionCount = 0;
    orv::ForgetResolvedFolders();
  }
  orvtest::TempDir dir_;
};

TEST_F(TapeFile, DateAndTimeUseDotsWhateverTheLocale) {
  EXPECT_EQ(TapeDateTime(FixedMoment()), "06.12.2026_09.05.07");
}

TEST_F(TapeFile, HeaderAndClosingLines) {
  dir_.Write("strips/.keep", "");
  orvtest::ScopedCwd cwd(dir_.Path());
  std::string error;
  ASSERT_TRUE(OpenTapeFile(FixedMoment(), error)) << error;
  ASSERT_TRUE(WriteTapeText("data"));
  CloseTapeFile();
  // The leading :: is needed because inside the test the plain name means the fixture class.
  EXPECT_EQ(::TapeFile, nullptr);
  const std::string text = orvtest::ReadFileBytes(dir_.Path() / "strips" / "06.12.2026_09.05.07.dat");
  EXPECT_EQ(text, "06.12.2026 09.05.07\r\n" + ORV_CP1251("Машинист") + " \r\n" +
                      "CHS4\r\n"
                      "10 L9 723,40 L51 d=1200mm Summer\r\n"
                      "L41,demo\r\n"
                      "L25 1500s1.sce\r\n"
                      "data\r\n"
                      "L85 12 \r\n"
                      "L195 87\r\n"
                      "L87 L92");
}

TEST_F(TapeFile, FiredFaultsAndJumpersBetweenDifferentElements) {
  Winter = 1;
  scenery = 1;
  LocomotiveType = 9999;
  {
    std::lock_guard lock(PendingFaultsMutex);
    // Entry 0 is a blank, as the count of 4 covers entries 1 to 4. The entry with 30 in its last
    // field stays off the tape. A first field of 1 gives the label L89, 0 gives L88 and 7 gives
    // none.
    PendingFaults = {{}, {1, 4711, 0}, {2, 4712, 30}, {7, 4713, 0}, {0, 4714, 0}};
    PendingFaultCount = 4;
  }
  TerminalPins.Resize(4);
  TerminalPins[1].ElementId = 10;
  TerminalPins[2].ElementId = 20;
  TerminalPins[3].ElementId = 10;
  // Pins 1 and 2 belong to elements 10 and 20, which the tape shows as 10x20.
  Jumpers[1] = {1, 2, 1};
  Jumpers[2] = {1, 3, 1};  // both ends on one element: not listed
  Jumpers[3] = {2, 0, 1};  // still being drawn
  JumperCount = 3;
  dir_.Write("strips/.keep", "");
  orvtest::ScopedCwd cwd(dir_.Path());
  std::string error;
  ASSERT_TRUE(OpenTapeFile(FixedMoment(), error)) << error;
  CloseTapeFile();
  const std::string text = orvtest::ReadFileBytes(dir_.Path() / "strips" / "06.12.2026_09.05.07.dat");
  EXPECT_NE(text.find("\r\n_______\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Winter\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("L25 1500L53\r\n"), std::string::npos) << text;
  // A fault of a kind without a name still names its element.
  EXPECT_TRUE(text.ends_with("L87L89 4711; 4713;L88 4714; L9210x20;")) << text;
  // TearDown does not touch jumpers or pins, so they are cleared here.
  JumperCount = 0;
  Jumpers = {};
  TerminalPins.Resize(1);
  {
    std::lock_guard lock(PendingFaultsMutex);
    PendingFaults.clear();
    PendingFaultCount = 0;
  }
}

TEST_F(TapeFile, MissingStripsFolderIsReportedAndNoTapeIsOpen) {
  orvtest::ScopedCwd cwd(dir_.Path());
  std::string error;
  EXPECT_FALSE(OpenTapeFile(FixedMoment(), error));
  EXPECT_NE(error.find("06.12.2026_09.05.07.dat"), std::string::npos) << error;
  EXPECT_EQ(::TapeFile, nullptr);
  CloseTapeFile();  // nothing to close
}

}  // namespace
