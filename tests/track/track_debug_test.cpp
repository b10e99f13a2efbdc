// The debug track view, drawn through a recording fake engine.
#include <gtest/gtest.h>

#include "tests/support/fake_engine.h"
#include "tests/track/track_fixture.h"

using TrackDebugView = TrackFixture;

TEST_F(TrackDebugView, DrawsNearSegmentsAndNumbersAroundTheTrain) {
  // Track 1: three segments, the second a side-track segment, the third a crossover; a fourth
  // segment 1.5 km away is left out. Track 2 loops back to its start: the view still ends.
  Write("route1.trk", Line(0, 0, 0, 100, 0, 0, -1, 2) + Line(100, 0, 0, 200, 0, 0, 1, 3, "b") +
                          Line(200, 0, 0, 300, 0, 0, 2, 4, "1+2") + Line(1500, 0, 0, 1600, 0, 0, 3, -2));
  Write("route2.trk", Line(0, 4, 0, 100, 4, 0, 4, 2) + Line(100, 4, 0, 200, 4, 0, 1, 3) +
                          Line(200, 4, 0, 300, 4, 0, 2, 4) + Line(300, 4, 0, 400, 4, 0, 3, 1));
  Load();
  Font3D = 3;
  CurrentSegment = 52;  // numbers only for segments 2..4 (within 50)
  orvtest::FakeEngine engine;
  DrawTrackDebug(50, 0);

  ASSERT_EQ(engine.Count("DrawLine"), 3 + 4);
  const auto lines = engine.Calls("DrawLine");
  EXPECT_EQ(lines[0].args, (std::vector<std::string>{"0", "0", "0.5", "100", "0", "0.5", "1", "0"}));
  EXPECT_EQ(engine.Count("DrawCube"), 7);
  EXPECT_EQ(engine.Calls("DrawCube")[0].args, (std::vector<std::string>{"0.2", "0.2", "0.2"}));

  std::vector<std::string> numbers;
  for (const auto& c : engine.Calls("Write3D")) {
    EXPECT_EQ(c.args[0], "3");
    numbers.push_back(c.args[1]);
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"2", "3", "2", "3", "4"}));

  // Line colours: red for the side track, yellow otherwise; numbers yellow on crossovers.
  std::vector<std::string> colours;
  for (const auto& c : engine.Calls("Color3D")) colours.push_back(c.args[0]);
  const std::string red = std::to_string(0x0000FF), yellow = std::to_string(0x00FFFF), white = std::to_string(0xFFFFFF);
  // Segment 1: line + cube; segment 2: line + cube + number; segment 3: line + cube + number.
  EXPECT_EQ(std::vector<std::string>(colours.begin(), colours.begin() + 8),
            (std::vector<std::string>{yellow, yellow, red, red, white, yellow, yellow, yellow}));
  EXPECT_EQ(engine.Count("BeginObj3D"), engine.Count("EndObj3D"));
}
