#include "tests/locos/chs8/chs8_stand_in_unit.h"

#include <cstdint>

#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/locos/chs8/chs8.h"

namespace orvtest::chs8 {
namespace {

// The cab controls of the load, at their start positions without the random draws.
struct ControlStart {
  std::uint32_t Id;
  std::int8_t Position, Max;
};
constexpr ControlStart kControls[] = {
    {8071, 0, 2},  {8072, 0, 2},  {3301, 0, 2},  {3302, 0, 2},   {4561, 0, 3}, {3961, 0, 1}, {3971, 0, 1}, {3681, 0, 1},
    {3691, 0, 0},  {6081, 0, 2},  {34031, 1, 2}, {340211, 0, 0}, {4181, 0, 2}, {4191, 0, 2}, {1505, 0, 1}, {3471, 1, 2},
    {6131, 0, 1},  {8192, 0, 1},  {2711, 0, 0},  {2712, 0, 0},   {8601, 0, 0}, {8602, 0, 0}, {2691, 0, 0}, {2692, 0, 0},
    {26901, 0, 0}, {26902, 0, 0}, {5361, 0, 0},  {5401, 0, 0},   {3241, 0, 2}, {2211, 2, 2}, {2212, 2, 2}, {8191, 0, 2},
    {8193, 1, 1},  {1503, 1, 1},  {8321, 0, 0},  {3191, 0, 0},   {8501, 0, 0}, {8502, 0, 0}, {4141, 1, 4}, {4151, 1, 4},
    {22011, 1, 1}, {22012, 1, 1}, {3311, 0, -3}, {2011, 1, 1},   {2012, 1, 1}, {5601, 0, 7}, {5602, 0, 7}, {4571, 0, 0},
    {3441, 0, 1},  {3461, 0, 1},  {6151, 2, 5},  {3661, 0, 0}};

void Load() {
  Chs8BuildScheme();
  Chs8RegisterBreakers();
  Chs8AddTerminalPins();
  Chs8AddFaultCandidates();
  Chs8BuildPneumatics();
  AddLocoSection(2, 8021, 8211, 5'760'000, 11, 0);
  AddLocoSection(2, 8022, 8061, 5'760'000, 12, 0);
  for (const ControlStart& c : kControls) RegisterCabControl(c.Id, c.Position, 0, c.Max, 0, 0, 0, 1.0f);
  // What the logic and the train dynamics write before the first pass of a locomotive at rest:
  // both traction set points 0, the main switches open, no motor over its current limit.
  for (std::uint32_t id : {1511191u, 1511291u, 6001910u, 6002910u}) ElementById(id).Contact = 0;
  for (std::uint32_t id : {25111u, 26111u, 26121u, 25121u, 25122u, 26122u, 26112u, 25112u}) ElementById(id).Contact = 0;
}

}  // namespace

const TLocoUnit& StandInUnit() {
  static const TLocoUnit unit = [] {
    TLocoUnit u;
    u.Folder = "chs8";
    u.Load = &Load;
    return u;
  }();
  return unit;
}

}  // namespace orvtest::chs8
