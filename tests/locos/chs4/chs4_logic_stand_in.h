#pragma once
// A stand-in for the ChS4 unit's logic, reduced to what the circuits see: before every pass it
// writes the contacts the logic writes (controller and drum contacts, main-switch auxiliary
// contacts, reverser and traction contacts, voltage relays, air-flow relays, pressure
// switches); after every pass it moves the air-driven drum, reversers, traction switches, main
// switch and pantographs from the coils the circuits fed. Used by the circuit tests and the
// pass benchmark, without the unit itself.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuit_file.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"

namespace orvtest::chs4 {

// The member of the ChS4 family whose description the circuit tests drive: the ChS4, or the
// ChS4 KVR when its tests compile them again with this set to "chs4kvr".
#ifndef ORV_CHS4_FAMILY_UNIT
#define ORV_CHS4_FAMILY_UNIT "chs4"
#endif
inline constexpr const char* kFamilyUnit = ORV_CHS4_FAMILY_UNIT;

// The generated description, as the build writes it into the distribution.
inline std::string DescriptionPath() {
  const char* dist = std::getenv("ORV_DIST");
  return std::string(dist ? dist : ".") + "/data/" + kFamilyUnit + "/" + kFamilyUnit + ".tab";
}

// The breaker elements of the ChS4 (the other 22 breakers drive no element).
inline const std::vector<std::uint32_t> kBreakerElements = {
    15010, 15020, 2660, 2670, 2680, 3360, 3370, 3480, 3550, 3590, 3950, 4050, 4070, 4080,
    4110,  4550,  5350, 6000, 6010, 6020, 6030, 6050, 8010, 8110, 8130, 8230, 8240, 8300};

// Cab controls whose positions drive contacts, with the position a driver finds after the
// ready state (handle 0, reverser neutral, switches off).
struct ControlStart {
  std::uint32_t Id;
  std::int8_t Position;
  std::int8_t Max;
};
inline const std::vector<ControlStart> kControls = {
    {368, 0, 2},  {396, 0, 1},   {402, 0, 1},  {418, 0, 2}, {420, 0, 2},  {414, 0, -7}, {536, 0, 0},  {538, 0, 0},
    {3401, 1, 2}, {34021, 0, 0}, {330, 0, 2},  {606, 1, 2}, {635, 0, 2},  {331, 0, -3}, {458, 0, 0},  {8191, 1, 2},
    {608, 0, 2},  {456, 1, 3},   {201, 1, 1},  {610, 1, 2}, {609, 1, 2},  {35, 1, 1},   {36, 1, 1},   {8193, 0, 1},
    {8192, 0, 1}, {1503, 1, 1},  {1505, 0, 1}, {850, 0, 0}, {2701, 0, 1}, {2702, 0, 1}, {2703, 0, 1}, {2704, 0, 1},
    {860, 0, 0},  {344, 0, 1},   {346, 0, 1},  {611, 2, 4}, {366, 0, 0},  {31, 1, 1},   {32, 1, 1}};

inline std::int8_t& ControlPosition(std::uint32_t id) {
  return CabControls[static_cast<std::size_t>(ControlIndexOf(id))].Position;
}

// What the ChS4 logic and the air system would do, reduced to what the circuits see.
struct LogicStandIn {
  int Drum = 15;        // 10, 15, ..., 45
  double P = 0.25;      // controller position
  bool DrumAir = true;  // cock 996 open
  double Valve1580 = 0, Valve1590 = 0;
  double MainSwitchAir = 0;   // volume 6
  int Direction[2] = {1, 1};  // bogies: 1 forward, -1 backward
  int Traction[2] = {0, 0};
  bool Pressure377 = true;  // brake pipe at or above 3.8 bar
  bool Pressure906 = true;  // main-switch air at or above 6.9 bar
  double LineVoltage = 0;   // kV
  double CatenaryKv = 27.5;
  std::uint32_t Overload = 0;  // overload contact written closed, 0 none
  bool FansRunning[8] = {};
  bool HighMotorVoltage = false;  // bogie setpoints at or above 700 V

  // Before the pass: the contacts the logic of the previous steps has written.
  void BeforePass() {
    auto set = [](std::uint32_t id, bool closed) { ElementById(id).Contact = closed ? 1 : 0; };
    // Drum motor (the rules of the air-driven drum), only while its air is on.
    if (DrumAir) {
      const bool h1 = Valve1580 > 2.0, l1 = Valve1580<2.0, h2 = Valve1590> 2.0, l2 = Valve1590 < 2.0;
      struct Rule {
        int at;
        bool p1high, p1low, p2high, p2low;
        int to;
        double dp;
      };
      static const Rule rules[] = {
          {10, 1, 0, 0, 1, 15, 0.25},  {15, 1, 0, 0, 1, 20, 0.25},  {20, 1, 0, 1, 0, 25, 0.25},
          {25, 1, 0, 1, 0, 30, 0.25},  {30, 0, 1, 1, 0, 35, 0.25},  {35, 0, 1, 1, 0, 40, 0.25},
          {40, 0, 1, 0, 1, 45, 0.25},  {45, 0, 1, 0, 1, 10, 0.25},  {10, 0, 1, 1, 0, 45, -0.25},
          {45, 0, 1, 1, 0, 40, -0.25}, {40, 1, 0, 1, 0, 35, -0.25}, {35, 1, 0, 1, 0, 30, -0.25},
          {30, 1, 0, 0, 1, 25, -0.25}, {25, 1, 0, 0, 1, 20, -0.25}, {20, 0, 1, 0, 1, 15, -0.25},
          {15, 0, 1, 0, 1, 10, -0.25}};
      for (const Rule& r : rules) {
        const bool p1 = r.p1high ? h1 : l1;
        const bool p2 = r.p2high ? h2 : l2;
        if (Drum == r.at && p1 && p2) {
          Drum = r.to;
          P += r.dp;
          break;
        }
      }
    }
    // Cam contacts of the drum motor (written between passes from the drum position).
    static const std::uint32_t cams[8] = {15712, 15734, 15756, 15778, 157910, 1571112, 1571314, 1571920};
    static const char* camTable[8] = {"10100111", "10000100", "11000111", "11011010",
                                      "01011111", "01111100", "00101111", "00101010"};
    const char* row = camTable[(Drum - 10) / 5];
    for (int k = 0; k < 8; ++k) set(cams[k], row[k] == '1');
    // Controller and drum contacts.
    set(151113, P == 0);
    set(1571516, Drum == 10);
    set(1571718, Drum != 10 && Drum != 30);
    set(151111, P >= 0 && P <= 0.25);
    set(151117, P >= 26);
    set(151123, P < 32);
    set(151178, P > 0);
    set(1511910, P != 0);
    set(151112, P > 0);
    set(151121, P > 1);
    set(151134, P >= 2);
    set(151115, P <= 1);
    // Reversers and traction switches.
    static const std::uint32_t rev1[] = {310112, 310232, 310332, 310412, 310512, 310632, 310732,
                                         310812, 310912, 311032, 311132, 311212, 31312,  31334};
    static const std::uint32_t rev2[] = {1310112, 1310232, 1310332, 1310412, 1310512, 1310632, 1310732,
                                         1310812, 1310912, 1311032, 1311132, 1311212, 131312,  131334};
    static const int forward1[] = {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0};
    for (int k = 0; k < 14; ++k) {
      set(rev1[k], Direction[0] == 1 ? forward1[k] : !forward1[k]);
      set(rev2[k], Direction[1] == 1 ? !forward1[k] : forward1[k]);
    }
    for (std::uint32_t id : {710112, 710412, 710212, 710512, 710312, 710612, 7131314}) set(id, Traction[0] == 1);
    set(7131920, Traction[0] != 1);
    for (std::uint32_t id : {1710112, 1710412, 1710212, 1710512, 1710312, 1710612, 171313}) set(id, Traction[1] == 1);
    set(171319, Traction[1] != 1);
    // Main switch: its auxiliary contacts, then its air chamber from the coils of the last pass.
    const bool closed = ElementById(6).Contact == 1;
    for (std::uint32_t id : {612, 634, 678}) set(id, !closed);
    for (std::uint32_t id : {656, 6910}) set(id, closed);
    if (ElementIndexOf(61112) > 0) set(61112, closed);  // the KVR's
    if (ElementById(61).Flow == 0) MainSwitchAir = 0;
    if (ElementById(62).Flow >= 1 && Pressure906) MainSwitchAir = 8.0;
    set(853112, ElementById(8531).Flow >= 1 && LineVoltage > 24.0);
    const bool pumps1 = ElementById(2600).Potential == 1 && LineVoltage > 19;
    const bool pumps2 = ElementById(2610).Potential == 1 && LineVoltage > 19;
    set(25312, !pumps1);
    set(25412, !pumps2);
    set(8511, LineVoltage > 19);
    set(340134, ControlPosition(34021) >= 5);
    set(31156, Direction[0] == 1);
    set(31256, Direction[0] == -1);
    set(190, HighMotorVoltage);
    set(191, HighMotorVoltage);
    set(3220, true);
    // Air-flow relays of the fans: first contact closed while the fan stands, second while it runs.
    static const std::uint32_t fans[8] = {2390, 2400, 2440, 2450, 2410, 2420, 2460, 2470};
    static const std::uint32_t first[8] = {42612, 42712, 43712, 43812, 42812, 42912, 44012, 43912};
    for (int k = 0; k < 8; ++k) {
      FansRunning[k] = ElementById(fans[k]).Potential == 1 && LineVoltage > 19;
      set(first[k], !FansRunning[k]);
      set(first[k] + 1, FansRunning[k]);
    }
    if (ElementById(8602).Flow == 1) set(860212, true);
    if (ElementById(8612).Flow == 1) set(861212, true);
    for (std::uint32_t id : {250112, 260112, 270112, 270212, 260212, 250212}) set(id, id == Overload);
    set(37712, Pressure377);
    set(63, Pressure906);
    set(43012, true);
    set(80812, true);
  }

  // After the pass: pressure switches and the air the valves let in or out.
  void AfterPass() {
    auto fed = [](std::uint32_t id) { return ElementById(id).Flow >= 1; };
    ElementById(6).Contact = MainSwitchAir >= 2.0 ? 1 : 0;
    Valve1580 = DrumAir && fed(1580) ? 5.0 : 0.0;
    Valve1590 = DrumAir && fed(1590) ? 5.0 : 0.0;
    // Reversers and traction switches follow their cylinder pairs; equal pressures keep them.
    if (fed(3121) != fed(3122)) Direction[0] = fed(3121) ? 1 : -1;
    if (fed(13122) != fed(13121)) Direction[1] = fed(13122) ? 1 : -1;
    if (fed(7121) != fed(7122)) Traction[0] = fed(7121) ? 1 : 0;
    if (fed(17121) != fed(17122)) Traction[1] = fed(17121) ? 1 : 0;
    // Pantographs rise while their valve coils carry current (the travel is left out).
    ElementById(1).Contact = fed(3980) ? 1 : 0;
    ElementById(2).Contact = fed(3990) ? 1 : 0;
    LineVoltage = ElementById(15).Potential * CatenaryKv;
  }
};

// An electrified track under the train, the supply and the return node, the description, the
// controls at the ready state's positions, the breakers on and a charged battery.
inline bool RegisterChs4Circuits(double catenaryKv, std::string* error) {
  for (auto& track : TrackSegments) track.assign(3, TTrackSegment{});
  for (int s = 1; s <= 2; ++s) {
    TTrackSegment& seg = TrackSegments[1][static_cast<std::size_t>(s)];
    seg.X2 = 100.0f;
    seg.Length2D = seg.Length3D = 100.0f;
    seg.Electrification = 1;
    seg.NextLink = s < 2 ? s + 1 : -2;
    seg.PrevLink = s > 1 ? s - 1 : -1;
  }
  TrackSegments[2] = TrackSegments[1];
  TrackSegmentCount = 2;
  CurrentSegment = 1;
  Route = 1;
  CatenaryVoltage = catenaryKv;
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  if (!LoadCircuitDescription(DescriptionPath(), false, error)) return false;
  ElementById(6).Contact = 0;  // the load opens the main switch
  for (const ControlStart& c : kControls) RegisterCabControl(c.Id, c.Position, 0, c.Max, 0, 0, 0, 1.0f);
  // The KVR's heating cable starts at 1 in every load.
  if (ElementIndexOf(153) > 0) RegisterCabControl(7001, 1, 0, 1, 0, 0, 0, 1.0f);
  for (std::uint32_t id : kBreakerElements) RegisterBreaker(id, 0, 0, 1, 3, 1, 1.0f);
  AddLocoSection(2, 809, 80312, 5'760'000, 1, 2);
  LocoSections[1].Charge = 0.99f * LocoSections[1].ChargeCapacity;
  return true;
}

}  // namespace orvtest::chs4
