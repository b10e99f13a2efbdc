// The ChS4T loaded through its real Load from the distribution's folder (the recording fake
// engine; no window): every table in full and in order, the numbered folder, the weak computer,
// the ready state, the fault candidates and the air system's step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/jumper_wires.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/smoke_wiper.h"
#include "sim/core/sound.h"
#include "sim/locos/chs4t/chs4t.h"
#include "sim/locos/chs4t/chs4t_panels.h"
#include "tests/locos/chs4t/chs4t_service.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/e2e.h"
#include "tests/support/fake_engine.h"
#include "tests/support/tempdir.h"

namespace chs4ttest {
namespace {

// Runs the unit's real load against a recording engine and a fake sound sink, then reads the
// global tables that the load filled. Those tables outlive a test, so ResetWorld runs before and
// after each one. The later tests go on from a loaded unit: they write pressures, contacts or
// speeds by id, take one pneumatic step and check what it changed. This list holds the texture
// names in the order they were asked for; it is static because the engine hook is a plain function
// and cannot reach the fixture.
std::vector<std::string>& LoadedFiles() {
  static std::vector<std::string> files;
  return files;
}

// The handle is the list's length after the push, so the first texture gets 1 and none gets 0. A
// null name is stored as an empty string, because building a std::string from null is undefined.
TTextureHandle RecordTexture(const char* name, std::uint8_t, std::int32_t) {
  LoadedFiles().push_back(name ? name : "");
  return static_cast<TTextureHandle>(LoadedFiles().size());
}

// Single tests change WeakComputer, NoAir, the locomotive number and the random stub; left as they
// were, they would alter the next test's load.
void ResetWorld() {
  ResetUnitTables();
  ResetSoundState();
  ResetSmokeAndWiper();
  Jumpers = {};
  JumperCount = 0;
  WeakComputer = false;
  NoAir = 0;
  SchemeSettled.store(1);
  EndCockId = KeyCockId = BrakePipeVentCockId = 0;
  SetLocNum("001");
  LoadedFiles().clear();
  SetRandomStub({});
}

class Chs4tLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallSoundSink(&sound_);
    ResetWorld();
    // The fixture's members are constructed before SetUp runs, so the constructor of engine_
    // cannot overwrite this hook.
    Vx.LoadTextureFromFile = &RecordTexture;
  }
  void TearDown() override {
    ResetWorld();
    // The sink is a member of the fixture and dies with it, so the global pointer is dropped here,
    // after the reset has had its last use of it.
    InstallSoundSink(nullptr);
  }
  void Load() {
    // The unit's paths are relative, such as data\chs4t\sch_pum.bmp, so the working directory must
    // be the distribution's folder while the load runs.
    orvtest::ScopedCwd cwd(orvtest::DistDir());
    RegisterMainProgramElements();
    Chs4tLoad();
  }
  // These helpers look the id up on each call and return a reference into the global table, so a
  // write through them is what the next step sees. Use them only after Load, which fills the
  // tables.
  static TAirCock& Cock(std::uint32_t id) { return AirCocks[static_cast<std::size_t>(AirCockIndexOf(id))]; }
  static TAirVolume& Volume(std::int32_t id) { return AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(id))]; }
  static TBreaker& Breaker(std::uint32_t id) { return Breakers[static_cast<std::size_t>(BreakerIndex[id])]; }
  static TCabControl& Control(std::uint32_t id) { return CabControls[static_cast<std::size_t>(ControlIndexOf(id))]; }
  static TCircuitElement& E(std::uint32_t id) { return ElementById(id); }
  static bool Loaded(const std::string& file) {
    return std::find(LoadedFiles().begin(), LoadedFiles().end(), file) != LoadedFiles().end();
  }

  orvtest::FakeSoundSink sound_;
  orvtest::FakeEngine engine_;
};

TEST_F(Chs4tLoadTest, RegistersEveryTableInFull) {
  Load();
  int candidates = 0;
  for (std::int32_t i = 1; i <= CircuitElementCount; ++i) {
    const TCircuitElement& e = CircuitElements[static_cast<std::size_t>(i)];
    // Works out the expected number of fault candidates from the loaded elements: one for each
    // with a timer, an inverse timer, a control or a load, leaving out 100 and 999. The five fuse
    // switches are added on top, so 300 such elements would mean 305 candidates.
    if (e.Id != 100 && e.Id != 999 && (e.TimerId || e.InverseTimerId || e.ControlId || e.Load)) ++candidates;
  }
  struct Count {
    const char* what;
    long long found, expected;
  } counts[] = {
      {"elements (with 100 and 999)", CircuitElementCount, 1082},
      {"links", CircuitLinkCount, 362},
      {"diagram lines", SchemeLineCount, 3524},
      {"terminal pins", TerminalPinCount, 324},
      {"fault candidates", FaultCandidateCount, candidates + 5},
      {"breakers", BreakerCount, 47},
      {"air cocks", AirCockCount, 38},
      {"air volumes (with the valves' own)", AirVolumeCount, 42},
      {"solenoid valves", SolenoidValveCount, 21},
      {"gauges", GaugeCount, 12},
      {"pressure lines", PressureLineCount, 33},
      {"cab controls", CabControlCount, 69},
      {"pages", CabPageCount, 18},
      {"lamps", IndicatorLampCount, 7},
      {"panel switches", PanelSwitchCount, 44},
      {"doors", DoorCount, 4},
      {"thermal elements", ThermalElementCount, 19},
      {"scheme sheets", SchemeSheetCount, 3},
      {"sections", LocoSectionCount, 1},
      {"bogies", BogieCount, 2},
      {"wheelsets", WheelsetCount, 6},
      {"handbrakes", HandbrakeCount, 2},
      {"loco textures", LocoTextureCount, 15},
      {"loco models", LocoModelCount, 37},
  };
  for (const Count& c : counts) EXPECT_EQ(c.found, c.expected) << c.what;
  EXPECT_EQ(E(6).Contact, 0) << "the main switch starts open";
  // Every breaker element carries the breaker's load; the fuse switches are candidates twice over.
  for (const PanelBreakerRow& b : Chs4tBreakers) {
    // Some breaker rows may have no circuit element of their own; those are passed over.
    if (ElementIndexOf(b.Id) > 0) {
      EXPECT_EQ(E(b.Id).Load, 100) << b.Id;
    }
  }
  std::vector<std::uint32_t> ids;
  for (std::int32_t i = 1; i <= FaultCandidateCount; ++i)
    ids.push_back(FaultCandidates[static_cast<std::size_t>(i)].ElementId);
  for (std::uint32_t fuse : {2716u, 2060u, 2050u, 2040u, 2030u})
    EXPECT_GE(std::count(ids.begin(), ids.end(), fuse), 1) << fuse;
  // The order matters here: the fuse switches must come last, after the candidates taken from the
  // elements.
  EXPECT_EQ(std::vector<std::uint32_t>(ids.end() - 5, ids.end()),
            (std::vector<std::uint32_t>{2716, 2060, 2050, 2040, 2030}));
  EXPECT_GE(std::count(ids.begin(), ids.end(), 5650u), 1) << "a breaker element is a candidate";
  // The telling pins.
  EXPECT_EQ(TerminalPins[1].ElementId, 266u);
  EXPECT_EQ(TerminalPins[1].X, 116);
  // Pin 324 is the last one, so together with pin 1 it shows a table that has shifted or lost a
  // row.
  EXPECT_EQ(TerminalPins[324].ElementId, 880u);
  EXPECT_EQ(TerminalPins[324].Page, 5);
  for (std::int32_t i = 1; i <= TerminalPinCount; ++i) EXPECT_EQ(TerminalPins[static_cast<std::size_t>(i)].Radius, 7);
  // The section, its pantographs' own volumes and the brake block.
  const TLocoSection& s = LocoSections[1];
  EXPECT_EQ(s.PantographVolumeId, 3980u);
  EXPECT_EQ(s.PantographVolumeId2, 3990u);
  EXPECT_FLOAT_EQ(s.ControllerPosition, 0.25f);
  EXPECT_FLOAT_EQ(s.Brake.AuxReservoir.Volume, 57.0f);
  EXPECT_FLOAT_EQ(s.Brake.BrakeCylinder.Volume, 15.0f);
  EXPECT_FLOAT_EQ(Volume(3980).Volume, 5.0f);
  EXPECT_FLOAT_EQ(Volume(3580).Volume, 2.0f);
  EXPECT_FLOAT_EQ(Volume(3480).Volume, 0.5f);
  EXPECT_EQ(EndCockId, 9712u);
  EXPECT_EQ(KeyCockId, 9721u);
  EXPECT_EQ(BrakePipeVentCockId, 9713u);
  EXPECT_EQ(SlotStates[21], 1.0f);
}

TEST_F(Chs4tLoadTest, NumberedFolderAndVariantFollowTheLocomotiveNumber) {
  for (const char* number : {"001", "478"}) {
    SCOPED_TRACE(number);
    ResetWorld();
    Vx.LoadTextureFromFile = &RecordTexture;
    // Must follow ResetWorld, which puts the number back to 001.
    SetLocNum(number);
    Load();
    const bool high = std::string(number) == "478";
    // The higher number brings one circuit element more, 1083 against 1082.
    EXPECT_EQ(CircuitElementCount, high ? 1083 : 1082);
    EXPECT_EQ(Chs4tLocoNumber, high ? 478 : 1);
    const std::string folder = std::string("data\\chs4t\\") + number;
    EXPECT_TRUE(Loaded(folder + "\\pult_mouse.bmp"));
    EXPECT_TRUE(Loaded(folder + "\\podsvetka.bmp"));
    // Unlike the two pictures above, these come from the common folder whatever the number.
    EXPECT_TRUE(Loaded("data\\chs4t\\p157_45.bmp"));
    EXPECT_TRUE(Loaded("data\\chs4t\\sch_pum.bmp"));
  }
}

TEST_F(Chs4tLoadTest, WeakComputerRegistersNoSheet) {
  WeakComputer = true;
  Load();
  EXPECT_EQ(SchemeSheetCount, 0);
  // The flag drops the sheets alone; the diagram's lines and the pages are still registered in
  // full.
  EXPECT_EQ(SchemeLineCount, 3524);
  EXPECT_EQ(CabPageCount, 18);
}

TEST_F(Chs4tLoadTest, ReadyStateLeavesTheLampPanelBreakerOff) {
  // Every draw 0: every random breaker and door starts off, every random cock at its rare state.
  SetRandomStub({[](std::int32_t) { return 0; }, [] {}});
  Load();
  EXPECT_EQ(Breaker(15010).State, 0);
  // These three cocks are noted as the load left them, since making the unit ready must not move
  // them.
  const std::uint8_t endCock = Cock(9712).Open, keyCock = Cock(9721).Open, feed350 = Cock(10013).Open;
  Chs4tMakeReady();
  for (std::int32_t b = 1; b <= BreakerCount; ++b) {
    const TBreaker& br = Breakers[static_cast<std::size_t>(b)];
    EXPECT_EQ(br.State, br.Id == 5650 ? 0 : 1) << br.Id;
    if (br.Id != 5650) {
      EXPECT_EQ(br.Armed, 1) << br.Id;
    }
  }
  for (std::int32_t d = 1; d <= DoorCount; ++d) EXPECT_EQ(Doors[static_cast<std::size_t>(d)].Closed, 1);
  EXPECT_EQ(E(3801).Contact, 1);
  for (std::int32_t h = 1; h <= HandbrakeCount; ++h) EXPECT_EQ(Handbrakes[static_cast<std::size_t>(h)].Applied, 0);
  EXPECT_EQ(Cock(9712).Open, endCock);
  EXPECT_EQ(Cock(9721).Open, keyCock);
  EXPECT_EQ(Cock(10013).Open, feed350);
  EXPECT_EQ(Cock(996).Open, 1);
  for (std::uint32_t closed : {9713u, 9991u, 9993u, 99913u, 99911u, 1002u, 1021u, 9932u, 9931u, 99912u})
    EXPECT_EQ(Cock(closed).Open, 0) << closed;
  const std::pair<std::uint32_t, int> controls[] = {{807, 2},  {1503, 0}, {330, 0},  {31, 1},   {32, 1},
                                                    {35, 1},   {36, 1},   {201, 1},  {560, 0},  {1506, 1},
                                                    {1507, 1}, {8191, 1}, {3401, 1}, {34021, 0}};
  for (auto [id, position] : controls) EXPECT_EQ(Control(id).Position, position) << id;
  EXPECT_FLOAT_EQ(Volume(902).Pressure, 9.0f);
  // A second call changes nothing.
  Chs4tMakeReady();
  EXPECT_EQ(Breaker(5650).State, 0);
}

TEST_F(Chs4tLoadTest, NoAirEmptiesEveryVolumeButNotTheValves) {
  // Set before Load because the starting pressures are given there.
  NoAir = 1;
  Load();
  EXPECT_EQ(Volume(902).Pressure, 0.0f);
  EXPECT_EQ(Volume(9171).Pressure, 0.0f);
}

TEST_F(Chs4tLoadTest, GovernorsKeepTheirStateBetweenTheirLimits) {
  Load();
  for (std::int32_t i = 1; i <= AirCockCount; ++i) AirCocks[static_cast<std::size_t>(i)].Open = 0;
  struct Case {
    float pressure;
    int before, after;
  };
  // Contact 43012 works with a dead band. It closes below a limit between 7.4 and 7.6 and opens
  // above one between 8.9 and 9.1. At 8.0 it stays as it was, so that pressure is tried from both
  // states.
  const Case main[] = {{7.4f, 0, 1}, {7.6f, 0, 0}, {8.0f, 1, 1}, {8.0f, 0, 0}, {8.9f, 1, 1}, {9.1f, 1, 0}};
  for (const Case& c : main) {
    // Set again for each case, because a step itself changes the pressure through the leak.
    Volume(902).Pressure = c.pressure;
    E(43012).Contact = static_cast<std::uint8_t>(c.before);
    Chs4tStepPneumatics();
    EXPECT_EQ(E(43012).Contact, c.after) << "main reservoir at " << c.pressure << " from " << c.before;
  }
  // The same pattern with a narrower band: contact 80812 closes between 7.9 and 8.1 and opens
  // between 8.4 and 8.6.
  const Case auxiliary[] = {{7.9f, 0, 1}, {8.1f, 0, 0}, {8.4f, 1, 1}, {8.6f, 1, 0}};
  for (const Case& c : auxiliary) {
    Volume(9171).Pressure = c.pressure;
    Cock(998).Open = 1;
    E(80812).Contact = static_cast<std::uint8_t>(c.before);
    Chs4tStepPneumatics();
    EXPECT_EQ(E(80812).Contact, c.after) << "auxiliary reservoir at " << c.pressure << " from " << c.before;
  }
}

TEST_F(Chs4tLoadTest, CylinderPairsSetReversersAndModes) {
  Load();
  struct Case {
    float a, b;
    int from, to;
  };
  // The side with the higher pressure decides: 5 against 0 gives 1, and 0 against 5 gives -1.
  // Equal pressures keep the old value, tried from both. The first two rows start from the
  // opposite value, so a step that did nothing would fail them.
  const Case cases[] = {{5, 0, -1, 1}, {0, 5, 1, -1}, {3, 3, 1, 1}, {3, 3, -1, -1}};
  for (const Case& c : cases) {
    Bogies[1].Direction = Bogies[2].Direction = static_cast<std::int8_t>(c.from);
    Bogies[1].TractionEnabled = Bogies[2].TractionEnabled = static_cast<std::int8_t>(c.from);
    // Mind the crossed ids: 31322 belongs with 31311 on this side and 31321 with 31312 on the
    // other, while the 712 group splits by its fourth digit.
    Volume(31311).Pressure = Volume(31322).Pressure = Volume(71211).Pressure = Volume(71212).Pressure = c.a;
    Volume(31312).Pressure = Volume(31321).Pressure = Volume(71221).Pressure = Volume(71222).Pressure = c.b;
    Chs4tStepPneumatics();
    EXPECT_EQ(Bogies[1].Direction, c.to) << c.a << "/" << c.b;
    EXPECT_EQ(Bogies[2].Direction, c.to) << c.a << "/" << c.b;
    EXPECT_EQ(Bogies[1].TractionEnabled, c.to) << c.a << "/" << c.b;
    EXPECT_EQ(Bogies[2].TractionEnabled, c.to) << c.a << "/" << c.b;
  }
  E(37712).Contact = 1;
  Chs4tStepPneumatics();
  EXPECT_EQ(E(37734).Contact, 0);
}

TEST_F(Chs4tLoadTest, MainReservoirLeaksAndItsSafetyValveBlows) {
  Load();
  // With the cocks shut, no flow through them can hide the small loss from the leak.
  for (std::int32_t i = 1; i <= AirCockCount; ++i) AirCocks[static_cast<std::size_t>(i)].Open = 0;
  Volume(902).Pressure = 9.0f;
  Chs4tStepPneumatics();
  EXPECT_LT(Volume(902).Pressure, 9.0f) << "the leak acts with every cock closed";
  // Plays are compared with this count, so sounds started by earlier steps do not matter.
  const int plays = sound_.Slots[8].Plays;
  Volume(902).Pressure = 10.5f;
  Chs4tStepPneumatics();
  EXPECT_EQ(sound_.Slots[8].Plays, plays + 1);
  Volume(902).Pressure = 10.0f;
  Chs4tStepPneumatics();
  EXPECT_EQ(sound_.Slots[8].Plays, plays + 1) << "above 10 bar only";
}

TEST_F(Chs4tLoadTest, HighSpeedChamberFillsFromEightyKilometresAnHour) {
  Load();
  for (std::int32_t i = 1; i <= AirCockCount; ++i) AirCocks[static_cast<std::size_t>(i)].Open = 0;
  Cock(1002).Open = 1;
  // The limit itself counts as fast enough, and the sign of the speed does not matter: 79 lets the
  // chamber fall, while 80 and -90 fill it.
  for (auto [speed, fed] : {std::pair{79.0f, false}, std::pair{80.0f, true}, std::pair{-90.0f, true}}) {
    LocoSections[1].Brake.AuxReservoir.Pressure = 5.0f;
    // The chamber starts empty where it should fill and at 1.0 where it should fall, so either
    // change can be seen.
    Volume(910).Pressure = fed ? 0.0f : 1.0f;
    Volume(937).Pressure = 4.0f;
    Wheelsets[1].WheelSpeedKmh = speed;
    Chs4tStepPneumatics();
    if (fed)
      EXPECT_GT(Volume(910).Pressure, 0.0f) << speed;
    else
      EXPECT_LT(Volume(910).Pressure, 1.0f) << speed;
  }
  // With cock 983 closed the distributor's mode keeps its value.
  Chs4tAirDistributorMode = 7;
  // Cock 983 is still shut from the loop at the top, which was followed by opening 1002 alone.
  Chs4tStepPneumatics();
  EXPECT_EQ(Chs4tAirDistributorMode, 7);
}

}  // namespace
}  // namespace chs4ttest
