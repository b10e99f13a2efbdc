// Speed-recorder tape data lines and score lines.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/safety/safety_fixture.h"
#include "tests/support/tempdir.h"

namespace orvtest {
namespace {

// The tests let WriteTapeLine write through the global TapeFile to a real file in a temporary
// directory, then read it back by path. What the writer remembers of its last line carries over
// between calls, so their order matters.
class TapeTest : public SafetyTest {
 protected:
  void SetUp() override {
    SafetyTest::SetUp();
    MakeTrack(10, 100.0f);
    path_ = dir_ / "tape.dat";
    // Binary mode keeps the line ends as written, which the CR LF check in Lines relies on.
    TapeFile = std::fopen(path_.c_str(), "wb");
    // A fatal failure in SetUp skips the test body, so no test goes on without an open tape.
    ASSERT_NE(TapeFile, nullptr);
  }

  // The flush comes first because written lines may still sit in the stream's buffer. getline
  // removes the LF, so a CR must be left at the end; it is checked, then stripped so that tests
  // compare plain text.
  std::vector<std::string> Lines() const {
    std::fflush(TapeFile);
    std::vector<std::string> lines;
    std::istringstream in(ReadFileBytes(path_));
    std::string line;
    while (std::getline(in, line)) {
      EXPECT_FALSE(line.empty() || line.back() != '\r') << "line without CR LF: " << line;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }
  // Counts cover the whole tape so far, not just the lines since the last check.
  std::size_t Count() const { return Lines().size(); }

  TempDir dir_;
  std::filesystem::path path_;
};

TEST_F(TapeTest, DataLineHoldsTheEightValuesInOrder) {
  PathCoordinate = 12000;
  TapePositionOffset = 500;
  Wheelsets[1].WheelSpeedKmh = 60.4f;
  EpkArmed = 1;
  CabSignalLamp = 5;
  SimClock = 3600.4;
  LocoSections[1].Brake.BrakePipe.Pressure = 5.0f;
  RailJointsOn = 1;
  SetLimit(1, 1, 80);
  WriteTapeLine();
  const auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  // The position is 12000 + 500 with two decimals; 60.4 and 3600.4 lose their fractions.
  EXPECT_EQ(lines[0], "12500.00;60;1;5;3600;5.00;1;80;");
}

TEST_F(TapeTest, StandingTrainWritesOnlyDuringMinute29) {
  for (int i = 0; i < 5; ++i) WriteTapeLine();
  EXPECT_EQ(Count(), 0u);
  Minute = 29;
  for (int i = 0; i < 5; ++i) WriteTapeLine();
  EXPECT_EQ(Count(), 5u);
  Minute = 30;
  WriteTapeLine();
  EXPECT_EQ(Count(), 5u);
  // A request forces a line even outside minute 29, and writing it clears the request, so one
  // request gives one line.
  TapeLineRequest = 1;
  WriteTapeLine();
  EXPECT_EQ(Count(), 6u);
  EXPECT_EQ(TapeLineRequest, 0);
}

TEST_F(TapeTest, ChangesWriteOnlyBeyondTheirThresholds) {
  LocoSections[1].Brake.BrakePipe.Pressure = 2.0f;
  Wheelsets[1].WheelSpeedKmh = 60;
  // This first line sets the values that later changes are measured against.
  WriteTapeLine();
  ASSERT_EQ(Count(), 1u);
  struct Case {
    float speed, pressure;
    bool writes;
  };
  // Exactly the wheel factor (1.0) or 0.05 bar write nothing; a little more writes a line.
  const Case cases[] = {
      {61, 2.0f, false}, {59, 2.0f, false}, {61.5f, 2.0f, true}, {61.5f, 1.95f, false}, {61.5f, 1.949f, true}};
  std::size_t expected = 1;
  // Changes are measured from the last written line, not the last call: 59 is 2 away from the
  // preceding 61 but only 1 from the written 60, so it stays silent. The line at 61.5 then becomes
  // the new reference for speed.
  for (const Case& c : cases) {
    Wheelsets[1].WheelSpeedKmh = c.speed;
    LocoSections[1].Brake.BrakePipe.Pressure = c.pressure;
    WriteTapeLine();
    if (c.writes) ++expected;
    EXPECT_EQ(Count(), expected) << c.speed << " " << c.pressure;
  }
  // The lamp, the valve, the joints and the limit each write on any change.
  CabSignalLamp = 4;
  WriteTapeLine();
  EpkArmed = 1;
  WriteTapeLine();
  RailJointsOn = 1;
  WriteTapeLine();
  SetLimit(1, 1, 40);
  WriteTapeLine();
  // Speed and pressure still match the last written line, so each of the four calls owes its line
  // to the one value changed before it.
  EXPECT_EQ(Count(), expected + 4);
}

TEST_F(TapeTest, OneScoreLinePerScoreChange) {
  CurrentSegment = 3;
  WriteTapeLine();
  EXPECT_EQ(Count(), 0u);
  // The train stands and the minute is not 29, so no data lines mix with the score lines counted
  // here.
  Score = -1;
  ScoreMessage.Set("-1 L137");
  for (int i = 0; i < 4; ++i) WriteTapeLine();
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "s=1200 -1 L137");
  Score = -2;  // the same message again still gives its own line
  WriteTapeLine();
  WriteTapeLine();
  lines = Lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "s=1200 -1 L137");
}

TEST_F(TapeTest, WriteErrorClosesTheTapeAndTheRunGoesOn) {
  std::fclose(TapeFile);
  // On Linux this device opens normally but refuses written data for lack of space. A short line
  // fits in the stream's buffer, so the error shows only when the writer flushes.
  TapeFile = std::fopen("/dev/full", "wb");
  ASSERT_NE(TapeFile, nullptr);
  // Minute 29 makes the standing train write, so the failing stream is really used.
  Minute = 29;
  WriteTapeLine();
  EXPECT_EQ(TapeFile, nullptr);
  EXPECT_EQ(MissingFileCount, 1);
  // Minute 29 still asks for a line, but with a null tape the call must return without counting a
  // second failure.
  WriteTapeLine();  // nothing more happens
  EXPECT_EQ(MissingFileCount, 1);
}

}  // namespace
}  // namespace orvtest
