// The frame's fixed order and its per-locomotive dispatch, against the recording engine. A test
// unit on type code 812 (a unit whose sections are drawn without alpha testing) leaves a marker
// line in the call list from each of its drawing roles.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "sim/core/loco_units.h"
#include "sim/core/resources.h"
#include "sim/main/callbacks.h"
#include "sim/main/loco_dispatch.h"
#include "tests/frame/frame_fixture.h"

namespace {

// The text goes through an engine call that the fake engine records, so a marker lands in the same
// ordered list as the drawing calls and its place among them can be checked.
void Mark(const std::string& text) {
  Vx.AddStringToConsole(text.c_str());
}

// Put in type 812's row for each test in place of registering it: the ChS8's own registration
// holds that row in the program.
const TLocoUnit kTestUnit{
    .TypeCode = 812,
    .RenderDisplay = {[] { Mark("display"); }, nullptr},
    .DrawCars = [] { Mark("cars"); },
    .DrawSection = [](std::int32_t s) { Mark("section " + std::to_string(s)); },
    .SectionWithoutAlphaTest = true,
    .DrawCab = [] { Mark("cab"); },
    .DrawOverlay = [] { Mark("overlay"); },
};

// Puts the test unit into the shared locomotive table and keeps the row it displaced, because the
// table outlives a single test. A test sets its state, calls EngineDrawProc and reads the recorded
// calls back through Sequence.
class Frame : public frametest::FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    for (TLocoUnit& row : LocoUnits()) {
      if (row.TypeCode != kTestUnit.TypeCode) continue;
      replaced_ = row;
      TLocoUnit unit = kTestUnit;
      // The row keeps its own folder, since the test unit names none; the rest comes from
      // kTestUnit.
      unit.Folder = row.Folder;
      row = unit;
    }
    // Selected after the row is swapped, so that code 812 leads to the test unit.
    SelectLocoUnit(812);
    LocoSectionCount = 1;
    ResetResourceLists();
    // Texture number minus 100 is the place in the list: the 121 expected for rain is entry 21.
    // The count is a separate variable and has to grow with each append.
    for (int i = 1; i <= 30; ++i) {
      CommonTextures.Append() = static_cast<std::uint16_t>(100 + i);
      ++CommonTextureCount;
    }
    SchemeSettled.store(1);
  }
  void TearDown() override {
    // The selection is dropped before the table row is put back, so the test unit is not the
    // selected one while its row changes.
    SelectLocoUnit(0);
    for (TLocoUnit& row : LocoUnits())
      if (row.TypeCode == replaced_.TypeCode) row = replaced_;
    ResetResourceLists();
    FrameTest::TearDown();
  }
  // The frame's structure: blocks, GL state, camera, lights, markers and 2D passes.
  std::vector<std::string> Sequence() const {
    static const std::set<std::string> kKept = {
        "SetFog",        "BeginObj3D",        "EndObj3D",  "RotateX",
        "RotateZ",       "Position3D",        "gl.LookAt", "gl.AlphaFuncGreater",
        "gl.AlphaTest",  "gl.Blend",          "CullFace",  "SetLight",
        "DeactiveLight", "Begin2D",           "End2D",     "DrawConsole",
        "DrawTexture2D", "AddStringToConsole"};
    std::vector<std::string> v;
    for (const auto& c : engine_.Calls()) {
      // Other recorded calls are dropped, so a drawing call outside this set can be added to the
      // frame without upsetting the expected lists.
      if (!kKept.count(c.name)) continue;
      std::string s = c.name;
      // The first argument is added where the tests tell calls apart by it, giving "gl.Blend 1" or
      // "RotateZ 60". RotateX, Position3D and gl.LookAt stay bare names, so their values are not
      // compared.
      if (c.name == "AddStringToConsole" || (c.name.rfind("gl.", 0) == 0 && c.name != "gl.LookAt") ||
          c.name == "RotateZ" || c.name == "CullFace" || c.name == "DeactiveLight")
        s += " " + c.args.at(0);
      if (c.name == "SetLight") s += " " + c.args.at(0);
      v.push_back(s);
    }
    return v;
  }
  // Every block opened is closed, never more closes than opens.
  void ExpectBalancedBlocks() const {
    int depth = 0;
    for (const auto& name : engine_.CallNames()) {
      if (name == "BeginObj3D") ++depth;
      if (name == "EndObj3D") {
        // Checked at each close and not just at the end: a close before its open would still leave
        // equal totals.
        ASSERT_GT(depth, 0);
        --depth;
      }
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(engine_.Count("Begin2D"), engine_.Count("End2D"));
  }

  TLocoUnit replaced_{};
};

// The sky dome's own block at the eye, turned with the clock (noon here).
const std::vector<std::string> kSky = {"BeginObj3D", "DeactiveLight -1", "Position3D", "RotateZ 0", "EndObj3D"};

// Works on a copy and puts the sky block right after the first camera call. A list without a
// camera call comes back unchanged.
std::vector<std::string> WithSkyAfterCamera(std::vector<std::string> v) {
  const auto camera = std::find(v.begin(), v.end(), "gl.LookAt");
  if (camera != v.end()) v.insert(camera + 1, kSky.begin(), kSky.end());
  return v;
}

// The whole list is compared, so an extra kept call fails as surely as a missing one. The track is
// empty and culling is off in the reset state, which is why nothing stands between switching
// blending on and the end of the world's block.
TEST_F(Frame, CabViewFrameDrawsNoExteriorAndTheCabLast) {
  TickCounter = 1;  // no cab display this tick
  EngineDrawProc();
  const std::vector<std::string> expected = {
      "SetFog",
      "BeginObj3D",  // A
      "RotateX",     // head tilt
      "gl.LookAt",
      "BeginObj3D",  // B
      "gl.AlphaFuncGreater 0.5",
      "gl.AlphaTest 1",
      "gl.Blend 1",
      "gl.AlphaTest 0",  // the eye is in the cab: no exterior
      "EndObj3D",
      "gl.AlphaTest 0",
      "BeginObj3D",
      "AddStringToConsole cab",
      "EndObj3D",
      "EndObj3D",  // A
      "Begin2D",
      "AddStringToConsole overlay",
      "DrawConsole",
      "End2D",
  };
  EXPECT_EQ(Sequence(), WithSkyAfterCamera(expected));
  ExpectBalancedBlocks();
}

TEST_F(Frame, OrbitFrameDrawsEverySectionInItsOwnLitBlock) {
  CameraMode = 1;
  TickCounter = 1;
  LocoSectionCount = 2;
  ViewHeading = 30;
  // Differs from the view heading on purpose. The expected turn of section 1 is 90 - 30 = 60; had
  // its own heading been used, it would be 90 - 50 = 40.
  LocoSections[1].Heading = 50;
  LocoSections[2].Heading = 0;  // where the placement keeps it on this empty track
  EngineDrawProc();
  auto seq = Sequence();
  // The train drawing's own blocks (section 2's body, the cars) come first, each closed again.
  const auto blend = std::find(seq.begin(), seq.end(), "gl.Blend 1");
  const auto cars = std::find(seq.begin(), seq.end(), "AddStringToConsole cars");
  ASSERT_LT(blend, cars);
  // The stretch between blending and the cars marker is only checked for balance and then cut out,
  // so the exact comparison below does not depend on how the train drawing builds its blocks.
  EXPECT_EQ(std::count(blend + 1, cars, "BeginObj3D"), std::count(blend + 1, cars, "EndObj3D"));
  seq.erase(blend + 1, cars);
  // Just the three sun lights: it is noon and the headlight brightness is zero, so neither the
  // headlight nor the route lamps add a call.
  const std::vector<std::string> section = {"BeginObj3D", "SetLight 5", "SetLight 6", "SetLight 7", "Position3D"};
  std::vector<std::string> expected = {"SetFog",         "BeginObj3D", "RotateX",
                                       "gl.LookAt",      "BeginObj3D", "gl.AlphaFuncGreater 0.5",
                                       "gl.AlphaTest 1", "gl.Blend 1", "AddStringToConsole cars"};
  for (int s = 1; s <= 2; ++s) {
    expected.insert(expected.end(), section.begin(), section.end());
    expected.push_back(s == 1 ? "RotateZ 60" : "RotateZ 90");  // section 1 turns with the view heading
    expected.push_back("RotateX");
    // Comes from the unit's SectionWithoutAlphaTest flag, and is expected again for section 2.
    expected.push_back("gl.AlphaTest 0");
    expected.push_back("AddStringToConsole section " + std::to_string(s));
    // The lights are put out before the section's block closes, and the next section sets them
    // anew.
    expected.push_back("DeactiveLight -1");
    expected.push_back("EndObj3D");
  }
  // From here the frame ends as in the cab view: the world's block closes, the cab gets a block of
  // its own, then the 2D pass follows.
  for (const char* tail : {"EndObj3D", "", "BeginObj3D", "AddStringToConsole cab", "EndObj3D", "EndObj3D", "Begin2D",
                           "AddStringToConsole overlay", "DrawConsole", "End2D"})
    expected.push_back(*tail ? tail : "gl.AlphaTest 0");
  EXPECT_EQ(seq, WithSkyAfterCamera(expected));
  ExpectBalancedBlocks();
}

TEST_F(Frame, HiddenCabStaysHiddenOnlyNearItsRestPlace) {
  CabShown = 0;
  struct Case {
    std::uint8_t mode;
    double cabViewX;
    bool cab, exterior;
  };
  // The two limits differ. At 2.4 the eye is far enough out for the exterior to appear while the
  // cab is still hidden; at 2.5 the cab appears too. To the other side -1.3 is already enough for
  // both, and the outside camera shows both even at 0.
  const Case cases[] = {
      {0, 0.0, false, false}, {0, 2.4, false, true}, {0, 2.5, true, true}, {0, -1.3, true, true}, {1, 0.0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.cabViewX);
    engine_.ClearCalls();
    CameraMode = c.mode;
    CabViewX = c.cabViewX;
    EngineDrawProc();
    const auto seq = Sequence();
    // Counts just the two markers of interest: the tick counter stays at 0 here, so the cab
    // display leaves a marker as well.
    EXPECT_EQ(std::count(seq.begin(), seq.end(), "AddStringToConsole cab"), c.cab ? 1 : 0);
    EXPECT_EQ(std::count(seq.begin(), seq.end(), "AddStringToConsole section 1"), c.exterior ? 1 : 0);
    ExpectBalancedBlocks();
  }
}

TEST_F(Frame, CabDisplaysOnlyEveryThirdTickOnceSettledAndNotOnAWeakComputer) {
  struct Case {
    std::int32_t tick;
    std::uint8_t settled;
    bool weak, rendered;
  };
  // Ticks 3 and 0 divide by three and 4 does not. The last two cases repeat tick 3 with one other
  // condition broken each, so tick alone cannot explain the result.
  const Case cases[] = {
      {3, 1, false, true}, {0, 1, false, true}, {4, 1, false, false}, {3, 0, false, false}, {3, 1, true, false}};
  for (const Case& c : cases) {
    engine_.ClearCalls();
    TickCounter = c.tick;
    SchemeSettled.store(c.settled);
    WeakComputer = c.weak;
    EngineDrawProc();
    const auto seq = Sequence();
    ASSERT_FALSE(seq.empty());
    EXPECT_EQ(seq[0], "SetFog");
    // The display has to come straight after the fog and before the first 3D block opens. The size
    // test guards the index.
    EXPECT_EQ(seq.size() > 1 && seq[1] == "AddStringToConsole display", c.rendered) << c.tick;
  }
}

// Page 0 keeps the equipment fire out and tick 1 the cab display, so the pictures counted are
// those of rain, darkness and smoke.
TEST_F(Frame, ScreenLayersLieBetweenWorldAndCabAndSmokeAboveTheOverlay) {
  IsNight = 1;
  RainIntensity = 40;
  OverheatLevel = 50;
  CurrentPage = 0;
  TickCounter = 1;
  EngineDrawProc();
  const auto seq = Sequence();
  const auto at = [&](const std::string& s) { return std::find(seq.begin(), seq.end(), s) - seq.begin(); };
  const auto cab = at("AddStringToConsole cab");
  const auto overlay = at("AddStringToConsole overlay");
  std::vector<long> pictures;
  for (std::size_t i = 0; i < seq.size(); ++i)
    if (seq[i] == "DrawTexture2D") pictures.push_back(static_cast<long>(i));
  ASSERT_EQ(pictures.size(), 5u);  // rain twice, darkness, smoke twice
  // Positions rise through the list, so the darkness lying before the cab puts both rain pictures
  // before it too. Likewise the first smoke picture after the overlay and the second before the
  // console bound the pair.
  EXPECT_LT(pictures[2], cab);
  EXPECT_GT(pictures[3], overlay);
  EXPECT_LT(pictures[4], at("DrawConsole"));
  // Both lists keep the recorded order, so entry n here is the picture at pictures[n].
  const auto textures = engine_.Calls("DrawTexture2D");
  EXPECT_EQ(textures[0].args[0], "121");
  EXPECT_EQ(textures[2].args[0], "108");
  EXPECT_EQ(textures[3].args[0], "107");
  ExpectBalancedBlocks();
}

TEST_F(Frame, CullingIsOnlyAroundTheWorld) {
  CullFaceEnabled = true;
  CullFaceMode = 2;
  TickCounter = 1;
  EngineDrawProc();
  const auto seq = Sequence();
  const auto on = std::find(seq.begin(), seq.end(), "CullFace 2");
  const auto off = std::find(seq.begin(), seq.end(), "CullFace 0");
  ASSERT_NE(on, seq.end());
  ASSERT_NE(off, seq.end());
  EXPECT_LT(on, off);
  // Culling starts directly after the world's blending is set up, before anything of the world is
  // drawn.
  EXPECT_EQ(*(on - 1), "gl.Blend 1");
}

TEST_F(Frame, NearRouteFeatureIsClearedOnceASecond) {
  for (const std::int32_t tick : {1, 2}) {
    // Set again before each frame, so the value left after tick 2 cannot be a remnant of tick 1,
    // where the frame clears it.
    NearRouteFeature = 1;
    TickCounter = tick;
    EngineDrawProc();
    EXPECT_EQ(NearRouteFeature, tick == 1 ? 0 : 1);
  }
}

TEST_F(Frame, NoHeadTiltWhileAnImpactShakesTheView) {
  ImpactShock = 0.5f;
  TickCounter = 1;
  EngineDrawProc();
  const auto seq = Sequence();
  // In a calm frame this place holds the RotateX of the head tilt, after SetFog and BeginObj3D;
  // with the tilt left out the camera moves up into it.
  EXPECT_EQ(seq[2], "gl.LookAt");  // no head tilt before the camera
}

}  // namespace
