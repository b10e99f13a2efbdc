// The ChS2K's load: what it registers, in which order and state, the vent cock's random start,
// the ready state, and its row of the unit table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/core/loco_units.h"
#include "tests/locos/chs2k/chs2k_fixture.h"
#include "tests/locos/shared/unit_load_checks.h"

namespace chs2ktest {
namespace {

using orvtest::CallFiles;

// Both monitors are shared by the series and load from chs2k/ itself, while the other 32 models
// come from the unit's own folder 001 inside it.
TEST_F(Chs2k, ThirtyFourModelsInOrderTheMonitorsFromTheSeriesFolder) {
  const std::vector<std::string> files = CallFiles(engine_, "LoadModel");
  const char* expected[] = {
      "001/kuzov",         "001/cab",         "001/pult",       "001/kontroller", "001/reversivka", "001/strelka_skor",
      "001/strelka_black", "001/strelka_red", "001/pss",        "001/lights",     "001/okna",       "001/rb",
      "001/strelka_amp",   "001/lamp_ept_o",  "001/lamp_ept_p", "001/lamp_ept_t", "001/podsvetka",  "chs2k/monitor1",
      "chs2k/monitor2",    "001/tumbler1",    "001/KombKran",   "001/lamp_ept_k", "001/lamp_bv",    "001/lamp_ks",
      "001/lamp_vent",     "001/lamp_ps0",    "001/lamp_ps_s",  "001/lamp_ps_sp", "001/lamp_ps_p",  "001/lamp_hpos",
      "001/lamp_ps_op",    "001/pult_night",  "001/knopki",     "001/lamp_knopka"};
  // The loop indexes the expected list by the number of files, so a longer list of loads must stop
  // the test here before it reads past the array.
  ASSERT_EQ(files.size(), std::size(expected));
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Only the end of the path is compared, which keeps the test independent of the directory the
    // program runs from.
    EXPECT_TRUE(files[i].ends_with(std::string(expected[i]) + ".dmd")) << files[i];
    EXPECT_NE(files[i].find("chs2k/"), std::string::npos) << files[i];
  }
  ASSERT_EQ(LocoModelCount, 34);
  // The k-th load answers 100 + k, so finding 100 + n in slot n proves that the models are stored
  // in load order. Slots count from 1.
  for (int n = 1; n <= 34; ++n) EXPECT_EQ(LocoModels[static_cast<std::size_t>(n)], 100 + n) << n;
}

TEST_F(Chs2k, EightTexturesAndTwoMonitorTargets) {
  ASSERT_EQ(LocoTextureCount, 8);
  const std::vector<std::string> tga = CallFiles(engine_, "LoadTGATexture");
  ASSERT_EQ(tga.size(), 1u);
  EXPECT_TRUE(tga[0].ends_with("chs2k/001/okna.tga")) << tga[0];
  const auto targets = engine_.Calls("CreateTextureToRenderIn");
  ASSERT_EQ(targets.size(), 2u);
  for (const auto& c : targets) {
    EXPECT_EQ(c.args.at(0), "512");
    EXPECT_EQ(c.args.at(1), "384");
  }
  // Both targets have the same handle, so these checks show that each was stored but cannot tell
  // the two apart.
  EXPECT_EQ(Chs2kMonitor1Texture, 77u);
  EXPECT_EQ(Chs2kMonitor2Texture, 77u);
}

// Skips the load in the fixture's set-up, so that a test can first change the engine, the settings
// or the random source. Each test here must then load the unit itself.
class Chs2kUnloaded : public Chs2k {
 protected:
  bool LoadOnSetUp() const override { return false; }
};

// A failed load still uses up its slot and its place in the count. Slot 18 holds 0 and slot 19
// still gets 119, so the later models do not shift down.
TEST_F(Chs2kUnloaded, AMissingModelLeavesZeroInItsPlace) {
  // The k-th load answers 100 + k; the 18th (the first monitor) fails.
  orvtest::FailModelLoad(engine_, 18);
  LoadWithDraw(0);
  ASSERT_EQ(LocoModelCount, 34);
  EXPECT_EQ(LocoModels[17], 117);
  EXPECT_EQ(LocoModels[18], 0);
  EXPECT_EQ(LocoModels[19], 119);
  EXPECT_EQ(LocoModels[34], 134);
}

TEST_F(Chs2kUnloaded, WithoutANumberTheFilesStayInsideTheSeriesFolder) {
  // With no settings items the load finds no unit number to build the 001 folder from.
  SettingsItemCount = 0;
  LoadWithDraw(0);
  const std::vector<std::string> files = CallFiles(engine_, "LoadModel");
  ASSERT_EQ(files.size(), 34u);
  EXPECT_NE(files[0].find("chs2k/"), std::string::npos) << files[0];
  EXPECT_TRUE(files[0].ends_with("kuzov.dmd")) << files[0];
  EXPECT_TRUE(files[17].ends_with("chs2k/monitor1.dmd")) << files[17];
}

// The load draws once from a range of 20 and opens the cock on 1 alone. The draws tried are the
// two ends of the range, 0 and 19, and the neighbours of 1.
TEST_F(Chs2kUnloaded, TheVentCockStartsOpenExactlyOnADrawOfOne) {
  for (const std::int32_t draw : {0, 1, 2, 19}) {
    // Each draw starts from a fresh world, since the ready state and the switches set at the end
    // of the loop would otherwise carry over.
    ResetUnitWorld();
    std::vector<std::int32_t> ranges;
    SetRandomStub({[&](std::int32_t n) {
                     ranges.push_back(n);
                     return draw;
                   },
                   {}});
    Chs2kLoad();
    // The stub refers to this iteration's ranges and draw, so it must be removed before they go
    // out of scope.
    SetRandomStub({{}, {}});
    // Comparing the whole list checks the range and also that the load draws only once.
    EXPECT_EQ(ranges, std::vector<std::int32_t>{20}) << draw;
    EXPECT_EQ(Cock(2).Open, draw == 1 ? 1 : 0) << draw;
    EXPECT_EQ(Cock(1).Open, 0) << draw;
    EXPECT_EQ(Cock(3).Open, 0) << draw;

    // The ready state closes it and moves nothing else.
    Chs2kMainBreakerSwitch = 1;
    // Nonzero values are set on purpose: a ready state that cleared these switches, the key or the
    // reverser would show up below.
    Chs2kPantograph1Switch = 1;
    SetControl(Chs2kEpkKeyId, 1);
    Bogies[1].Direction = 1;
    Chs2kMakeReady();
    EXPECT_EQ(Cock(2).Open, 0) << draw;
    EXPECT_EQ(Cock(3).Open, 0) << draw;
    EXPECT_EQ(Cock(1).Open, 0) << draw;
    EXPECT_EQ(Chs2kMainBreakerSwitch, 1);
    EXPECT_EQ(Chs2kPantograph1Switch, 1);
    // Looked up by id, because the index of a control depends on the order of registration.
    EXPECT_EQ(CabControls[static_cast<std::size_t>(ControlIndexOf(Chs2kEpkKeyId))].Position, 1);
    EXPECT_EQ(Bogies[1].Direction, 1);
  }
}

// The reverser is the first bogie's direction and starts at 0, while the second bogie starts at 1.
// The setpoint of 400 is the same value the equipment step restores at position 0.
TEST_F(Chs2k, ColdStartAirCocksAndConstants) {
  EXPECT_EQ(Bogies[1].Direction, 0);
  EXPECT_EQ(Bogies[2].Direction, 1);
  EXPECT_EQ(Chs2kMainBreakerOn, 0);
  EXPECT_FLOAT_EQ(Chs2kCurrentSetpoint, 400.0f);
  EXPECT_FLOAT_EQ(Air(8).Pressure, 7.0f);
  EXPECT_EQ(EndCockId, 3);
  EXPECT_EQ(KeyCockId, 1);
  EXPECT_EQ(BrakePipeVentCockId, 2);
  ASSERT_EQ(AirCockCount, 3);
  // The array follows registration order, not the ids: the end cock, id 3, comes first. Code that
  // has an id must not use it as an index.
  EXPECT_EQ(AirCocks[1].Id, 3u);
  EXPECT_EQ(AirCocks[2].Id, 1u);
  EXPECT_EQ(AirCocks[3].Id, 2u);
  EXPECT_EQ(Cock(3).X, 1300);
  EXPECT_EQ(Cock(3).Y, 360);
  EXPECT_EQ(Cock(3).Page, 1);
  EXPECT_EQ(Cock(2).X, 46);
  EXPECT_EQ(Cock(2).Page, 1);
  EXPECT_EQ(Cock(1).Page, 0);
  EXPECT_FLOAT_EQ(LocoBrakeForceFactor, 12.0f);
  EXPECT_FLOAT_EQ(WiperLimit, 37.0f);
  EXPECT_DOUBLE_EQ(CabViewZ, 0.05);
  EXPECT_FLOAT_EQ(DriverEyeY, 7.4f);
  EXPECT_FLOAT_EQ(CabLightY, 9.9f);
  EXPECT_EQ(CabLightColor, 0xddffffu);
}

// Gauge numbers come from this order and other code relies on them: the steps tests set the
// needles of gauges 10 and 11 as the two pantographs. A gauge inserted earlier would shift them.
TEST_F(Chs2k, GaugesInRegistrationOrder) {
  ASSERT_EQ(GaugeCount, 12);
  TLocoSection& s1 = LocoSections[1];
  const float* bound[] = {&Air(1).Pressure,        &Air(2).Pressure,        &Air(8).Pressure,
                          &Air(17).Pressure,       &s1.LineVoltage,         &s1.LineVoltage,
                          &s1.LineVoltage,         &s1.LineVoltage,         &s1.LineVoltage,
                          &Chs2kPantograph1Target, &Chs2kPantograph2Target, &s1.Brake.BrakeCylinder.Pressure};
  const float rate[] = {15, 15, 15, 15, 3, 5, 5, 5, 5, 1, 1, 0.5f};
  for (int n = 1; n <= 12; ++n) {
    // Compares addresses, not readings. Five gauges share the line voltage and several values may
    // be equal after a cold start, so only the pointer shows what a gauge is bound to.
    EXPECT_EQ(Gauge(n).Value, bound[n - 1]) << n;
    EXPECT_FLOAT_EQ(Gauge(n).Rate, rate[n - 1]) << n;
    if (n >= 5) {
      EXPECT_EQ(Gauge(n).Page, 0) << n;
    }
  }
}

TEST_F(Chs2k, SectionRunningGearPagesAndControls) {
  ASSERT_EQ(LocoSectionCount, 1);
  ASSERT_EQ(BogieCount, 2);
  EXPECT_EQ(Bogies[1].X, 148);
  EXPECT_EQ(Bogies[2].X, 950);
  for (int b = 1; b <= 2; ++b) {
    EXPECT_EQ(Bogies[static_cast<std::size_t>(b)].Y, 347);
    EXPECT_EQ(Bogies[static_cast<std::size_t>(b)].AxlesPerBogie, 3);
    EXPECT_EQ(Bogies[static_cast<std::size_t>(b)].Section, 1);
  }
  ASSERT_EQ(WheelsetCount, 6);
  for (int k = 1; k <= 6; ++k) {
    const TWheelset& w = Wheelsets[static_cast<std::size_t>(k)];
    EXPECT_EQ(w.MotorCode, 343);
    // Two bogies of three axles give six wheelsets: 1 to 3 belong to the first bogie and 4 to 6 to
    // the second, each group with its own brake volume.
    EXPECT_EQ(w.Bogie, k <= 3 ? 1 : 2) << k;
    EXPECT_EQ(w.BrakeVolumeId, k <= 3 ? 91u : 92u) << k;
  }

  ASSERT_EQ(CabPageCount, 5);
  const std::vector<std::string> pages = CallFiles(engine_, "LoadTextureFromFile");
  // Pages are searched for in any order, since the list holds every texture loaded through this
  // call.
  for (const char* page :
       {"chs2k/machinnoe.bmp", "chs2k/ks.bmp", "chs2k/azv1.bmp", "chs2k/blok3.bmp", "chs2k/pneumo.bmp"}) {
    bool found = false;
    for (const std::string& f : pages) found = found || f.ends_with(page);
    EXPECT_TRUE(found) << page;
  }

  ASSERT_EQ(CabControlCount, 2);
  EXPECT_EQ(CabControls[1].Id, Chs2kCabLampId);
  EXPECT_EQ(CabControls[1].Key, 220);
  // The highest position, not the number of them: the lamp has 0, 1 and 2, which the steps test
  // sets in turn.
  EXPECT_EQ(CabControls[1].MaxPosition, 2);
  EXPECT_EQ(CabControls[2].Id, Chs2kEpkKeyId);
  // 78 is the key code of N, the key that the hint line names for the EPK key.
  EXPECT_EQ(CabControls[2].Key, 78);
  EXPECT_EQ(CabControls[2].MaxPosition, 1);
  EXPECT_EQ(PlanCabZone1[0], 76);
  EXPECT_EQ(PlanCabZone2[3], 324);
}

// The first list holds the looping slots, such as the fan's 19 and the compressors' 22, which the
// steps tests follow by gain. The second holds sounds played once per event, which are counted by
// plays: 20, 21 and 26.
TEST_F(Chs2k, SoundSlots) {
  orvtest::ExpectSlotLoops(sound_, {7, 13, 19, 22, 23, 24, 25}, {10, 20, 21, 26});
}

// Runs without the fixture, so the table entry must exist before any unit is loaded. 343 is also
// the motor code that the load gives the wheelsets.
TEST(Chs2kUnit, RegisteredForItsTypeCode) {
  const TLocoUnit* unit = FindLocoUnit(343);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->Load, &Chs2kLoad);
  EXPECT_EQ(unit->Free, &Chs2kFree);
  EXPECT_EQ(unit->MakeReady, &Chs2kMakeReady);
  // The two monitors render in this order, then the cab and the overlay draw.
  EXPECT_EQ(unit->RenderDisplay[0], &Chs2kRenderDisplay1);
  EXPECT_EQ(unit->RenderDisplay[1], &Chs2kRenderDisplay2);
  EXPECT_EQ(unit->DrawCab, &Chs2kDrawCab);
  EXPECT_EQ(unit->DrawOverlay, &Chs2kDrawOverlay);
  // This unit has no section drawing of its own, so whoever uses the table must accept a null
  // entry here.
  EXPECT_EQ(unit->DrawSection, nullptr);
}

}  // namespace
}  // namespace chs2ktest
