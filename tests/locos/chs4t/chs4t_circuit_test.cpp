// The ChS4T circuits through the real equipment step, with a stand-in for what the unit's logic
// and air system write around each pass (drum, controller and main-switch contacts, pressure
// switches, reversers and modes, pantographs, line voltage): from the dark locomotive to the main
// switch closed without line voltage, the pantograph, auxiliary machines, reverser and notching.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/jumper_wires.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/locos/chs4t/chs4t.h"
#include "sim/main/equipment_step.h"
#include "tests/support/tempdir.h"

namespace chs4ttest {
namespace {

// ORV_DIST names the directory when it is set. Otherwise the path is relative, so it resolves
// against whatever directory is current when it is used.
std::filesystem::path DistDir() {
  const char* dist = std::getenv("ORV_DIST");
  return dist ? std::filesystem::path(dist) : std::filesystem::path("../dist");
}

// The same list serves twice: SetUp registers a breaker for each of these elements, and Passes
// checks after every pass that none of them has Flow 1.
const std::vector<std::uint32_t> kBreakerElements = {2760, 3550, 8010, 15010, 15020, 8140, 8110, 5650,
                                                     8130, 4050, 4110, 4070,  5350,  3150, 3490, 3590,
                                                     4550, 8240, 6000, 6040,  6030,  8300};

// SetUp hands both numbers to RegisterCabControl. Max is signed because a control may run below
// zero, as 331 does with -3.
struct ControlStart {
  std::uint32_t Id;
  std::int8_t Position, Max;
};
// Every control that drives a contact, at the position a driver finds after the ready state
// (414 held at 1 by the input's spring).
const std::vector<ControlStart> kControls = {
    {368, 0, 2},   {396, 0, 1},   {402, 0, 1},   {418, 1, 3},   {420, 1, 3},   {414, 1, 2},   {536, 0, 0},
    {538, 0, 0},   {3401, 1, 2},  {34021, 0, 1}, {807, 2, 2},   {330, 0, 2},   {331, 0, -3},  {458, 0, 0},
    {8191, 1, 2},  {608, 0, 2},   {456, 1, 3},   {610, 1, 2},   {609, 1, 2},   {201, 1, 1},   {35, 1, 1},
    {36, 1, 1},    {8192, 0, 1},  {1503, 0, 1},  {606, 2, 2},   {635, 1, 2},   {1505, 1, 1},  {850, 0, 0},
    {271, 0, 0},   {344, 0, 1},   {346, 0, 1},   {611, 2, 4},   {426, 0, 2},   {324, 0, 2},   {832, 0, 0},
    {318, 0, 0},   {560, 0, 7},   {5611, 0, 1},  {5612, 0, 1},  {5613, 0, 1},  {5614, 0, 1},  {5615, 0, 1},
    {5616, 0, 1},  {5617, 0, 1},  {564, 0, 0},   {5661, 0, 1},  {5662, 0, 1},  {5663, 0, 1},  {5664, 0, 1},
    {5665, 0, 1},  {5666, 0, 1},  {5667, 0, 1},  {5668, 0, 1},  {5669, 0, 1},  {56610, 0, 1}, {56611, 0, 1},
    {56612, 0, 1}, {56613, 0, 1}, {56614, 0, 1}, {56615, 0, 1}, {56616, 0, 1}, {56617, 0, 1}, {366, 0, 0},
    {31, 1, 1},    {32, 1, 1}};

TCircuitElement& E(std::uint32_t id) {
  return ElementById(id);
}
void Set(std::uint32_t id, bool closed) {
  E(id).Contact = closed ? 1 : 0;
}
// Accepts Flow 1 and Flow 2 alike, so checks that care which of the two it is compare Flow
// directly.
bool Fed(std::uint32_t id) {
  return E(id).Flow >= 1;
}

// What the unit's logic and air system do, reduced to what the circuits see. Before each pass
// the equipment logic's writes (its drum rule on last pass's cylinder air, controller and drum
// contacts, main-switch contacts); after it, the air the valves let in or out, the pressure
// switches, and the output step's drum cams and line voltage (which the next pass sees).
struct LogicStandIn {
  // Drum and P must start as a matching pair. From 15 and 0.25 with both cylinders empty, the
  // first pass takes the row {15, 0, 0, 10, -0.25} and leaves the drum at 10 with P exactly 0.
  int Drum = 15;
  double P = 0.25;
  double Cylinder1 = 0, Cylinder2 = 0, MainSwitchAir = 0;
  // Index 0 is the first bogie, index 1 the second. The values are 1 or -1 as the last coil fed
  // left them; Traction stays 0 until one of its coils is fed.
  int Direction[2] = {1, 1}, Traction[2] = {0, 0};
  double LineVoltage = 0;

  void BeforePass() {
    // A pressure of exactly 2.0 would be neither high nor low and match no row; AfterPass writes
    // only 0 or 5, so this does not arise.
    const bool h1 = Cylinder1 > 2.0, l1 = Cylinder1<2.0, h2 = Cylinder2> 2.0, l2 = Cylinder2 < 2.0;
    struct Row {
      int at;
      bool p1high, p2high;
      int to;
      double dp;
    };
    // Eight steps of 0.25 make one turn, so a turn is 2.0 positions and P is whole only at drum 10
    // or 30. The first eight rows run up, the rest down. With both cylinders empty, 10 and 30 have
    // no matching row and the drum rests there, while 15 and 20 fall back to 10, and 40 and 45 run
    // on to 10.
    static const Row rows[] = {
        {10, 1, 0, 15, 0.25},  {15, 1, 0, 20, 0.25},  {20, 1, 1, 25, 0.25},  {25, 1, 1, 30, 0.25},
        {30, 0, 1, 35, 0.25},  {35, 0, 1, 40, 0.25},  {40, 0, 0, 45, 0.25},  {45, 0, 0, 10, 0.25},
        {10, 0, 1, 45, -0.25}, {45, 0, 1, 40, -0.25}, {40, 1, 1, 35, -0.25}, {35, 1, 1, 30, -0.25},
        {30, 1, 0, 25, -0.25}, {25, 1, 0, 20, -0.25}, {20, 0, 0, 15, -0.25}, {15, 0, 0, 10, -0.25}};
    for (const Row& r : rows) {
      if (Drum == r.at && (r.p1high ? h1 : l1) && (r.p2high ? h2 : l2)) {
        Drum = r.to;
        P += r.dp;
        // One step a pass at most. Without the break, a drum just moved from 10 to 15 would match
        // the next row with the same air and go straight on to 20.
        break;
      }
    }
    Set(1521, P > 0);
    Set(1522, P > 0);
    // Exact comparison works because P changes only in quarters, which a double holds without
    // rounding.
    Set(151113, P == 0);
    Set(151124, P == 0);
    Set(1571516, Drum == 10);
    // At drum 30 both this contact and 1571516 are open; at 10 only 1571516 is closed, and in
    // between only this one.
    Set(1571718, Drum != 10 && Drum != 30);
    Set(151156, P >= 0 && P <= 0.25);
    Set(151111, P >= 0 && P <= 0.25);
    Set(151117, P >= 26);
    Set(151123, P < 32);
    Set(151178, P > 0);
    Set(1511910, P != 0);
    Set(151112, P > 0);
    Set(151134, P >= 1);
    Set(151115, P < 1);
    const bool closed = E(6).Contact == 1;
    for (std::uint32_t id : {612, 634, 678}) Set(id, !closed);
    for (std::uint32_t id : {656, 6910, 6525}) Set(id, closed);
    // LineVoltage was set at the end of the previous pass, so a pantograph that makes contact is
    // seen here one pass later.
    Set(8511, LineVoltage > 19);
    // Opens only when both 2600 and 2610 have potential and the line voltage is above 19; if any
    // of the three fails, it is closed.
    Set(25312, !(E(2600).Potential == 1 && E(2610).Potential == 1 && LineVoltage > 19));
    Set(37712, true);
    Set(37734, false);
    Set(63, true);
    Set(43012, true);
    Set(80812, true);
    Set(36012, true);
    Set(36412, false);
    Set(39012, true);
    // the once-a-second step's fan relays, reversers and modes
    const bool fan1 = E(2390).Potential == 1 && LineVoltage > 19, fan2 = E(2440).Potential == 1 && LineVoltage > 19;
    Set(319167, !fan1), Set(319189, fan1), Set(321167, !fan1), Set(321189, fan1);
    Set(319267, !fan2), Set(319289, fan2), Set(321267, !fan2), Set(321289, fan2);
    static const std::uint32_t fwd1[] = {310112, 310412, 310512, 310812, 310912, 311212};
    static const std::uint32_t bwd1[] = {310232, 310332, 310632, 310732, 311032, 311132};
    for (int k = 0; k < 6; ++k) {
      Set(fwd1[k], Direction[0] == 1), Set(bwd1[k], Direction[0] != 1);
      // The second bogie's contacts have the same numbers plus 1000000 but work the other way
      // round: direction 1 closes its bwd1 set and opens its fwd1 set.
      Set(fwd1[k] + 1000000, Direction[1] != 1), Set(bwd1[k] + 1000000, Direction[1] == 1);
    }
    for (int b = 0; b < 2; ++b) {
      const std::uint32_t base = b == 0 ? 0 : 1000000;
      for (int k = 1; k <= 19; ++k) {
        const bool traction = k <= 6 || k == 15 || k == 17 || k == 18;
        // For k = 1 this is 710112 on the first bogie and 1710112 on the second. Nine of the
        // nineteen contacts close in traction and the other ten in any other state, including the
        // initial 0.
        Set(base + 710012 + 100 * k, Traction[b] == 1 ? traction : !traction);
      }
    }
    Set(713134, Traction[0] == 1), Set(713156, Traction[0] == 1), Set(713112, Traction[0] == 1);
    Set(713234, Traction[1] == 1), Set(713256, Traction[1] == 1), Set(713212, Traction[1] == 1);
  }

  void AfterPass() {
    // The order matters: losing 61 empties the air, then 62 can fill it in the same pass. With 61
    // fed and 62 not, the air keeps its value, so the switch closed through 62 stays closed
    // through 61 alone.
    if (E(61).Flow == 0) MainSwitchAir = 0;
    if (Fed(62)) MainSwitchAir = 8.0;
    E(6).Contact = MainSwitchAir >= 2.0 ? 1 : 0;
    Cylinder1 = Fed(1580) ? 5.0 : 0.0;
    Cylinder2 = Fed(1590) ? 5.0 : 0.0;
    // The direction changes only when exactly one of the two coils is fed; with both or neither it
    // stays as it was. The second bogie's forward coil is 31322, not 31321. Traction below follows
    // the same rule.
    if (Fed(31311) != Fed(31312)) Direction[0] = Fed(31311) ? 1 : -1;
    if (Fed(31322) != Fed(31321)) Direction[1] = Fed(31322) ? 1 : -1;
    if (Fed(71211) != Fed(71221)) Traction[0] = Fed(71211) ? 1 : -1;
    if (Fed(71212) != Fed(71222)) Traction[1] = Fed(71212) ? 1 : -1;
    E(1).Contact = Fed(3980) ? 1 : 0;
    E(2).Contact = Fed(3990) ? 1 : 0;
    static const std::uint32_t cams[8] = {15712, 15734, 15756, 15778, 157910, 1571112, 1571314, 1571920};
    // rows: cam, columns: drum 10, 15, ..., 45
    static const char* byCam[8] = {"11110000", "00111100", "10000111", "00011100",
                                   "00011111", "11101110", "10111011", "10101010"};
    // The drum position picks the column: 10 gives 0, 30 gives 4 and 45 gives 7. Any drum value
    // outside 10 to 45 would read past the string.
    for (int k = 0; k < 8; ++k) Set(cams[k], byCam[k][(Drum - 10) / 5] == '1');
    LineVoltage = E(15).Potential * 25.0;
  }
};

// Builds the real scheme in the program's global tables, then drives it through Passes with the
// logic member answering for the unit. The state of logic carries over from one Passes call to the
// next within a test.
class Chs4tCircuits : public ::testing::Test {
 protected:
  void SetUp() override {
    cwd_ = std::make_unique<orvtest::ScopedCwd>(DistDir());
    ResetAll();
    // Segments are numbered from 1, so three entries give slots 1 and 2, with slot 0 left at its
    // defaults.
    for (auto& track : TrackSegments) track.assign(3, TTrackSegment{});
    for (int s = 1; s <= 2; ++s) {
      TTrackSegment& seg = TrackSegments[1][static_cast<std::size_t>(s)];
      seg.X2 = 100.0f;
      seg.Length2D = seg.Length3D = 100.0f;
      seg.Electrification = 1;
      seg.NextLink = s < 2 ? s + 1 : -2;
      seg.PrevLink = s > 1 ? s - 1 : -1;
    }
    // Must come after the loop, since it copies the finished segments of track 1.
    TrackSegments[2] = TrackSegments[1];
    TrackSegmentCount = 2;
    CurrentSegment = 1;
    Route = 1;
    CatenaryVoltage = 25.0;
    RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
    RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
    Chs4tBuildScheme();
    E(6).Contact = 0;  // the load opens the main switch
    for (const ControlStart& c : kControls) RegisterCabControl(c.Id, c.Position, 0, c.Max, 0, 0, 0, 1.0f);
    for (std::uint32_t id : kBreakerElements) RegisterBreaker(id, 0, 0, id == 5650 ? 0 : 1, 3, 2, 1.0f);
    AddLocoSection(2, 820, 2716, 5'760'000, 1, 2);
    LocoSections[1].Charge = 0.99f * LocoSections[1].ChargeCapacity;
  }
  void TearDown() override { ResetAll(); }
  // The tables are global, so this runs before as well as after a test: nothing left by an earlier
  // one can reach the scheme.
  static void ResetAll() {
    ResetCircuitTables();
    ResetCabTables();
    ResetRunningGear();
    Jumpers = {};
    JumperCount = 0;
    ElectricalLoad = 0;
    CatenaryVoltage = 0;
    for (auto& track : TrackSegments) track.clear();
    TrackSegmentCount = 0;
    CurrentSegment = 0;
  }
  // Writes the position straight into the table without comparing it to the registered maximum.
  // The test relies on this for 34021, registered with a maximum of 1 but set to 2 and -2. The id
  // must be one of kControls.
  static void Control(std::uint32_t id, int position) {
    CabControls[static_cast<std::size_t>(ControlIndexOf(id))].Position = static_cast<std::int8_t>(position);
  }
  // A fatal assertion here ends only this call, not the test that made it, so the label in where
  // tells which phase broke first.
  void Passes(int n, const std::string& where) {
    for (int i = 0; i < n; ++i) {
      logic.BeforePass();
      RunEquipmentStep();
      logic.AfterPass();
      for (std::uint32_t id : kBreakerElements)
        ASSERT_NE(int{E(id).Flow}, 1) << where << ": breaker element " << id << " carries return current";
      for (std::uint32_t id : {15u, 20u, 22u, 823u})
        ASSERT_NE(int{E(id).Flow}, 2) << where << ": " << id << " lies on a return path";
      for (std::uint32_t id : {1517u, 1518u, 15215u, 15226u})
        ASSERT_EQ(int{E(id).Contact}, 0) << where << ": follower " << id << " closed";
      ASSERT_EQ(int{CircuitElements[0].Potential}, 0) << where;
      ASSERT_EQ(int{CircuitElements[0].Flow}, 0) << where;
    }
  }
  std::unique_ptr<orvtest::ScopedCwd> cwd_;
  LogicStandIn logic;
};

TEST_F(Chs4tCircuits, FromDarkToTheFirstNotches) {
  Passes(5, "dark");
  EXPECT_EQ(logic.Drum, 10);
  EXPECT_EQ(logic.P, 0.0);
  EXPECT_EQ(E(823).Potential, 1);
  EXPECT_EQ(E(3800).Flow, 1);
  EXPECT_EQ(E(3403).Flow, 1) << "the reverser may move before the main switch";
  EXPECT_GE(E(3561).Flow, 1);
  EXPECT_EQ(E(3810).Flow, 0);
  EXPECT_EQ(E(1580).Flow, 0);
  EXPECT_EQ(E(1590).Flow, 0);

  // Main switch without line voltage: 368 to 1, the top position, back to 1.
  Control(368, 1);
  Passes(3, "368 at 1");
  EXPECT_EQ(E(3750).Flow, 1);
  if (E(3750).Flow != 1) {
    std::string chain;
    // Climbs from 3750 through the parents to show where the feed stops. It ends at a missing
    // parent, at an element that is its own parent, or at about 4000 characters, which also ends a
    // loop of parents.
    for (std::uint32_t id = 3750; id != 0 && chain.size() < 4000;) {
      const TCircuitElement& x = E(id);
      chain += std::to_string(id) + " P" + std::to_string(x.Potential) + " F" + std::to_string(x.Flow) + " C" +
               std::to_string(x.Contact) + "\n";
      id = x.ParentId > 0 && x.ParentId != static_cast<std::int32_t>(id) ? static_cast<std::uint32_t>(x.ParentId) : 0;
    }
    ADD_FAILURE() << chain;
  }
  Control(368, 2);
  Passes(3, "368 at 2");
  EXPECT_EQ(E(6).Contact, 1);
  Control(368, 1);
  // Ten passes with 62 no longer fed show that 61 alone keeps the air, and so the main switch, in
  // place.
  Passes(10, "held");
  EXPECT_EQ(E(6).Contact, 1);
  EXPECT_EQ(E(61).Flow, 1);
  EXPECT_EQ(E(62).Flow, 0);
  EXPECT_EQ(E(3782).Flow, 1);

  // Pantograph 2 alone.
  Control(402, 1);
  Passes(5, "pantograph 2");
  EXPECT_EQ(E(3990).Flow, 1);
  EXPECT_EQ(E(3980).Flow, 0);
  EXPECT_EQ(E(15).Potential, 1);
  EXPECT_GT(logic.LineVoltage, 20);
  Passes(60, "line voltage");
  EXPECT_EQ(E(6).Contact, 1) << "the fan supervision holds with the fans running";
  EXPECT_EQ(E(2390).Flow, 1);
  EXPECT_EQ(E(2440).Flow, 1);

  // Compressors under the governor.
  Control(418, 2);
  Control(420, 2);
  Passes(3, "compressors");
  EXPECT_EQ(E(2430).Flow, 1);
  EXPECT_EQ(E(2480).Flow, 1);

  // Reverser forward: both bogies forward, traction.
  Control(3401, 0);
  Passes(3, "reverser");
  EXPECT_EQ(logic.Direction[0], 1);
  EXPECT_EQ(logic.Direction[1], 1);
  EXPECT_EQ(logic.Traction[0], 1);
  EXPECT_EQ(logic.Traction[1], 1);
  // Both directions already start at 1, so it is these coil flows that show the forward path is
  // really the one fed.
  for (std::uint32_t id : {31311u, 31322u, 71211u, 71212u}) EXPECT_EQ(E(id).Flow, 1) << id;
  for (std::uint32_t id : {31312u, 31321u, 71221u, 71222u}) EXPECT_EQ(E(id).Flow, 0) << id;

  // Q held: the drum runs; released at a controller position of 3, it comes to rest at a whole
  // position one notch on at most.
  Control(34021, 2);
  // Single passes, so the key is let go right when P reaches 3.0. A step is 0.25, so 3.0 cannot be
  // jumped over and takes at least twelve passes; the guard ends the loop if the drum sticks.
  for (int guard = 0; logic.P < 3.0 && guard < 200; ++guard) Passes(1, "Q");
  EXPECT_EQ(logic.P, 3.0);
  EXPECT_EQ(E(35667).Contact, 1);
  for (std::uint32_t id : {50u, 51u, 52u, 53u, 54u, 55u}) EXPECT_EQ(E(id).Potential, 1) << id;
  Control(34021, 0);
  Passes(30, "released");
  EXPECT_TRUE(logic.Drum == 10 || logic.Drum == 30) << logic.Drum;
  EXPECT_GE(logic.P, 3.0);
  // At 3.0 the drum stands at 30, and four more steps bring it to 10 at 4.0, the furthest it may
  // run on after release.
  EXPECT_LE(logic.P, 4.0);
  EXPECT_EQ(E(6).Contact, 1);
  EXPECT_EQ(E(35667).Contact, 1);

  // E latched: down to zero and rest there.
  Control(34021, -2);
  // From 4.0 at most, zero is sixteen steps away; the remaining passes show that the drum stays
  // there. One step too many would leave it at 45 with P at -0.25.
  Passes(120, "E");
  EXPECT_EQ(logic.P, 0.0);
  EXPECT_EQ(logic.Drum, 10);
  EXPECT_EQ(E(6).Contact, 1);
}

}  // namespace
}  // namespace chs4ttest
