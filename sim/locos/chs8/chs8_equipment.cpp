// The ChS8's fixed equipment: models and textures, breakers, fault candidates, the air system and
// the sounds, as tables in registration order.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/paths.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/chs8/chs8.h"
#include "sim/locos/shared/unit_tables.h"

namespace {}  // namespace

// Returns the LocNum setting cut down to a usable folder name, or an empty string.
// Chs8LoadCabModels calls it again for each path it joins, so nothing is cached and every call
// reads the setting afresh.
std::string Chs8NumberFolder() {
  // Only a plain folder name: the setting must not lead the unit's files out of its series' folder.
  std::string number = GetSetting("LocNum").Value;
  // A rejected name becomes empty rather than stopping the load. The caller then joins
  // "data\chs8\" directly to "\kuzov_a.dmd", which names a file in the series' own folder with a
  // doubled backslash.
  if (!orv::IsPlainName(number)) number.clear();
  // The cut comes after the name check and is silent: a 70-character number selects the folder
  // named by its first 60 characters, and no message says so.
  if (number.size() > 60) number.resize(60);
  return number;
}

namespace {

// ---------------------------------------------------------------- models and textures

constexpr const char* kModels[] = {"\\kuzov_a.dmd",
                                   "\\kuzov_b.dmd",
                                   "\\cab.dmd",
                                   "\\pult.dmd",
                                   "\\lights.dmd",
                                   "\\roof.dmd",
                                   "\\okna.dmd",
                                   "\\pss_lamps.dmd",
                                   "\\pss.dmd",
                                   "\\kontroller.dmd",
                                   "\\reversivka.dmd",
                                   "\\lamp_ept_s.dmd",
                                   "\\limb.dmd",
                                   "\\paketnik.dmd",
                                   "\\strelka_man.dmd",
                                   "\\lamp_ept_p.dmd",
                                   "\\lamp_ept_t.dmd",
                                   "\\strelka_amp.dmd",
                                   "\\pss.dmd",
                                   "\\propusk.dmd",
                                   "\\podsvetka.dmd",
                                   "\\reostat_kontr.dmd",
                                   "\\lamp_sign.dmd",
                                   "\\lamp_otpusk.dmd",
                                   "\\lamp_vspom.dmd",
                                   "\\lamp_blok850.dmd",
                                   "\\lamp_nasos.dmd",
                                   "\\lamp_compr.dmd",
                                   "\\lamp_vent_tr.dmd",
                                   "\\lamp_vent_2.dmd",
                                   "\\lamp_vent_1.dmd",
                                   "\\lamp_zem_sil.dmd",
                                   "\\lamp_zem_vspom.dmd",
                                   "\\lamp_380.dmd",
                                   "\\raz_kran.dmd",
                                   "\\pit_kran.dmd",
                                   "\\bil_pom_krep.dmd",
                                   "\\gv.dmd",
                                   "\\roof_b.dmd",
                                   "\\kontroller_shad.dmd",
                                   "\\reversivka_shad.dmd"};
// The loader is given no index, so a model's place is simply its row here. "\\pss.dmd" stands in
// the ninth and the nineteenth row; dropping the second as a duplicate would move each later model
// up by one. The assert catches a lost or added row but not two swapped ones.
static_assert(std::size(kModels) == 41);

// Per-number textures by their place in the list; the places left out hold no texture.
struct NumberedTexture {
  // Counted from 1, unlike the zero-based index of kModels, because Chs8LoadCabModels compares it
  // with a loop that runs from 1 to kNumberedTextureSlots. A row with place 0 or 11 would be
  // ignored.
  int place;
  // Starts with a backslash because the number folder is returned without a trailing one; the same
  // holds for the names in kModels.
  const char* file;
};
constexpr NumberedTexture kNumberedTextures[] = {
    {1, "\\kuzov.bmp"}, {3, "\\cab.bmp"}, {4, "\\pult.bmp"}, {6, "\\roof.bmp"}, {7, "\\okna.tga"}};
// Ten loads are made although five files are listed: places 2, 5, 8, 9 and 10 are loaded with an
// empty name. These calls keep the drum pictures at the eleventh to eighteenth load, so phase p
// comes at 11 + (p - 10) / 5: phase 10 at 11 and phase 45 at 18. Changing this number shifts them
// all.
constexpr int kNumberedTextureSlots = 10;
// One picture per drum phase 10, 15, … 45, after the per-number slots.
constexpr const char* kDrumPictures[] = {
    "data\\chs8\\p157_10.bmp", "data\\chs8\\p157_15.bmp", "data\\chs8\\p157_20.bmp", "data\\chs8\\p157_25.bmp",
    "data\\chs8\\p157_30.bmp", "data\\chs8\\p157_35.bmp", "data\\chs8\\p157_40.bmp", "data\\chs8\\p157_45.bmp"};

// ---------------------------------------------------------------- breakers

struct BreakerRow {
  // In most rows the ids come in pairs that share x, y and scale and differ in page, such as 31401
  // on page 7 and 31402 on page 8. A change of position normally has to be made in both rows.
  std::uint32_t id;
  std::uint16_t x, y;
  std::uint8_t page;
  float scale;
};
// Off at every load, kind 1; the generator is reseeded after them.
constexpr BreakerRow kBatteryBreakers[] = {{80101, 825, 120, 5, 0.36f}, {80102, 825, 120, 6, 0.36f}};
// On except in one load of twenty, kind 2 (they trip through their armed flag).
constexpr BreakerRow kBreakers[] = {
    {31401, 632, 30, 7, 0.5f},    {31402, 632, 30, 8, 0.5f},    {34901, 664, 30, 7, 0.5f},
    {34902, 664, 30, 8, 0.5f},    {35501, 695, 30, 7, 0.5f},    {35502, 695, 30, 8, 0.5f},
    {53501, 949, 177, 7, 0.5f},   {53502, 949, 177, 8, 0.5f},   {60010, 917, 30, 7, 0.5f},
    {60020, 917, 30, 8, 0.5f},    {60101, 949, 30, 7, 0.5f},    {60102, 949, 30, 8, 0.5f},
    {60201, 981, 30, 7, 0.5f},    {60202, 981, 30, 8, 0.5f},    {60301, 602, 177, 7, 0.5f},
    {60302, 602, 177, 8, 0.5f},   {60401, 634, 177, 7, 0.5f},   {60402, 634, 177, 8, 0.5f},
    {81301, 760, 177, 7, 0.5f},   {81302, 760, 177, 8, 0.5f},   {81801, 854, 177, 7, 0.5f},
    {81802, 854, 177, 8, 0.5f},   {81701, 823, 177, 7, 0.5f},   {81702, 823, 177, 8, 0.5f},
    {81401, 791, 177, 7, 0.5f},   {81402, 791, 177, 8, 0.5f},   {40501, 759, 30, 7, 0.5f},
    {40502, 759, 30, 8, 0.5f},    {40701, 790, 30, 7, 0.5f},    {40702, 790, 30, 8, 0.5f},
    {41101, 854, 30, 7, 0.5f},    {41102, 854, 30, 8, 0.5f},    {40901, 822, 30, 7, 0.5f},
    {40902, 822, 30, 8, 0.5f},    {35901, 727, 30, 7, 0.5f},    {35902, 727, 30, 8, 0.5f},
    {45501, 885, 30, 7, 0.5f},    {45502, 885, 30, 8, 0.5f},    {82401, 433, 310, 5, 0.35f},
    {82301, 456, 310, 5, 0.35f},  {15010, 497, 310, 5, 0.35f},  {15020, 520, 310, 5, 0.35f},
    {20801, 882, 705, 15, 0.39f}, {20802, 882, 705, 16, 0.39f}, {20901, 906, 705, 15, 0.39f},
    {20902, 906, 705, 16, 0.39f}};
// Checks the sum of both tables, 2 + 46. A row moved from one table to the other still passes, yet
// it changes its kind and whether it starts off or by a draw.
static_assert(std::size(kBatteryBreakers) + std::size(kBreakers) == 48);

// ---------------------------------------------------------------- fault candidates

struct FaultRow {
  // Which sort of object the id names depends on the kind: 9061 and 9062, of kind 3, are air
  // volumes from kVolumes, while 34901 and 34902, of kind 0, are also breakers in kBreakers.
  std::uint32_t id;
  std::uint8_t kind;  // 0 held open, 1 held closed, 2 forced current, 3 air volume leaking
};
// In the order the random draw numbers them; 5601910 is listed twice and so is drawn twice as often.
constexpr FaultRow kFaultCandidates[] = {
    {22201, 0},   {22301, 0},   {22401, 0},   {22501, 0},   {22202, 0},   {22302, 0},   {22402, 0},   {22502, 0},
    {43701, 0},   {43801, 0},   {43901, 0},   {42001, 0},   {43702, 0},   {43802, 0},   {43902, 0},   {42002, 0},
    {20301, 0},   {20302, 0},   {20401, 0},   {20402, 0},   {406178, 0},  {406278, 0},  {1851, 2},    {1852, 2},
    {221111, 2},  {221211, 2},  {2181, 2},    {2182, 2},    {550, 2},     {510, 2},     {562, 2},     {563, 2},
    {569, 2},     {570, 2},     {573, 2},     {574, 2},     {575, 2},     {576, 2},     {456112, 0},  {456156, 0},
    {808112, 0},  {808212, 0},  {81101, 0},   {81102, 0},   {2111, 0},    {2112, 0},    {3811, 0},    {38021, 0},
    {3741, 0},    {3742, 0},    {38101, 0},   {38102, 0},   {37301, 0},   {3732, 0},    {3812, 0},    {38022, 0},
    {3721, 0},    {3722, 0},    {320112, 0},  {320212, 0},  {5601910, 0}, {368115, 0},  {368117, 0},  {368119, 0},
    {368129, 0},  {375156, 0},  {375178, 0},  {375256, 0},  {375278, 0},  {2521112, 0}, {2522112, 0}, {2521212, 0},
    {2522212, 0}, {790156, 0},  {790256, 0},  {4521, 0},    {4522, 0},    {15161, 0},   {15162, 0},   {371112, 0},
    {371212, 0},  {366234, 0},  {366134, 0},  {366112, 0},  {366212, 0},  {37501, 0},   {37502, 0},   {822, 2},
    {864, 2},     {5601910, 0}, {396134, 0},  {31137, 0},   {39801, 0},   {397134, 0},  {31237, 0},   {39802, 0},
    {1511112, 0}, {1511212, 0}, {1511115, 0}, {1511215, 0}, {27101, 0},   {27102, 0},   {3403112, 0}, {3403123, 0},
    {313112, 0},  {313212, 0},  {1313112, 0}, {1313212, 0}, {326112, 0},  {326212, 0},  {328112, 0},  {328212, 0},
    {329134, 0},  {329156, 0},  {329234, 0},  {329256, 0},  {364112, 1},  {364212, 1},  {3001, 2},    {3002, 2},
    {301, 2},     {302, 2},     {34901, 0},   {34902, 0},   {368111, 0},  {368112, 0},  {368134, 0},  {4001, 2},
    {405, 2},     {4311, 2},    {4321, 2},    {4312, 2},    {4322, 2},    {81901, 0},   {819112, 2},  {9061, 3},
    {9062, 3}};
// The 137 counts both rows of 5601910, so removing one of them as a duplicate fails the build as
// well as changing the odds.
static_assert(std::size(kFaultCandidates) == 137);

// ---------------------------------------------------------------- air system

// How a cock starts: open, closed, open but closed in one load of twenty, or the reverse.
enum class CockStart { Open, Closed, MostlyOpen, MostlyClosed };
// One row holds the arguments of one RegisterAirCock call, except that the start is first turned
// into a state byte by CockState, and the flag into 1 or 0.
struct CockRow {
  std::uint32_t id;
  std::uint8_t page;
  std::int16_t x, y;
  CockStart start;
  bool turned;
  double scale;
};
// Rows of two are the section-1 cock and its section-2 partner at the same icon place.
constexpr CockRow kCocks[] = {{9854, 1, 1016, 707, CockStart::Closed, false, 0.15},
                              {9851, 1, 7, 326, CockStart::MostlyClosed, false, 0.15},
                              {9921, 2, 812, 86, CockStart::MostlyOpen, true, 0.25},
                              {9922, 2, 561, 304, CockStart::Open, false, 0.5},
                              {9841, 2, 780, 295, CockStart::Closed, true, 0.5},
                              {9881, 2, 646, 360, CockStart::Open, false, 0.5},
                              {9901, 3, 466, 657, CockStart::MostlyOpen, false, 0.33},
                              {9902, 4, 466, 657, CockStart::MostlyOpen, false, 0.33},
                              {10021, 3, 324, 689, CockStart::Closed, false, 0.33},
                              {10022, 4, 324, 689, CockStart::Closed, false, 0.33},
                              {9991, 3, 108, 720, CockStart::MostlyOpen, true, 0.33},
                              {9992, 4, 108, 720, CockStart::MostlyOpen, true, 0.33},
                              {9962, 3, 143, 425, CockStart::MostlyOpen, true, 0.25},
                              {9963, 4, 143, 425, CockStart::MostlyOpen, true, 0.25},
                              {9971, 3, 186, 440, CockStart::MostlyOpen, true, 0.25},
                              {9972, 4, 186, 440, CockStart::MostlyOpen, true, 0.25},
                              {9931, 3, 235, 492, CockStart::MostlyOpen, false, 0.33},
                              {9932, 4, 235, 492, CockStart::MostlyOpen, false, 0.33},
                              {9951, 3, 414, 487, CockStart::MostlyOpen, false, 0.33},
                              {9952, 4, 414, 487, CockStart::MostlyOpen, false, 0.33},
                              {9961, 3, 502, 494, CockStart::MostlyOpen, true, 0.33},
                              {9964, 4, 502, 494, CockStart::MostlyOpen, true, 0.33},
                              {10191, 3, 368, 371, CockStart::MostlyOpen, true, 0.15},
                              {10192, 4, 368, 371, CockStart::MostlyOpen, true, 0.15},
                              {10221, 3, 58, 723, CockStart::MostlyOpen, true, 0.33},
                              {10222, 4, 58, 723, CockStart::MostlyOpen, true, 0.33},
                              {10141, 3, 232, 251, CockStart::MostlyOpen, true, 0.15},
                              {10142, 4, 232, 251, CockStart::MostlyOpen, true, 0.15},
                              {10131, 3, 354, 262, CockStart::Open, true, 0.15},
                              {10132, 4, 354, 262, CockStart::Open, true, 0.15},
                              {10231, 3, 357, 157, CockStart::MostlyOpen, true, 0.33},
                              {10232, 4, 357, 157, CockStart::MostlyOpen, true, 0.33},
                              {9911, 3, 37, 355, CockStart::MostlyOpen, true, 0.33},
                              {9912, 4, 37, 355, CockStart::MostlyOpen, true, 0.33},
                              {1005, 3, 164, 290, CockStart::MostlyOpen, false, 0.15},
                              {9891, 2, 890, 358, CockStart::Open, true, 0.5},
                              {10091, 2, 988, 306, CockStart::Open, true, 0.25},
                              {9981, 5, 1011, 693, CockStart::MostlyOpen, true, 0.2},
                              {9982, 6, 1011, 693, CockStart::MostlyOpen, true, 0.2},
                              {10038, 15, 586, 181, CockStart::MostlyClosed, true, 0.2},
                              {100319, 16, 586, 181, CockStart::MostlyClosed, true, 0.2},
                              {9993, 15, 980, 148, CockStart::MostlyClosed, true, 0.2},
                              {9994, 16, 980, 148, CockStart::MostlyClosed, true, 0.2},
                              {10041, 15, 99, 134, CockStart::MostlyOpen, true, 0.25},
                              {10042, 16, 99, 134, CockStart::MostlyOpen, true, 0.25},
                              {10036, 1, 611, 260, CockStart::MostlyClosed, true, 0.15},
                              {100317, 1, 413, 640, CockStart::MostlyClosed, true, 0.15},
                              {10032, 3, 323, 173, CockStart::MostlyClosed, true, 0.25},
                              {100314, 4, 323, 173, CockStart::MostlyClosed, true, 0.25},
                              {10033, 3, 248, 51, CockStart::MostlyClosed, true, 0.25},
                              {100313, 4, 248, 51, CockStart::MostlyClosed, true, 0.25},
                              {100310, 3, 152, 167, CockStart::MostlyClosed, true, 0.25},
                              {100321, 4, 152, 167, CockStart::MostlyClosed, true, 0.25},
                              {10039, 3, 442, 162, CockStart::MostlyClosed, true, 0.25},
                              {100320, 4, 442, 162, CockStart::MostlyClosed, true, 0.25},
                              {10103, 3, 480, 748, CockStart::Closed, false, 0.2},
                              {10104, 4, 480, 748, CockStart::Closed, false, 0.2}};
// Valve rows refer to cocks by id, and Chs8BuildPneumatics picks out 9854, 9851 and 9841 by id as
// well, so an id changed here has to be changed there too. The assert sees only the number of
// rows.
static_assert(std::size(kCocks) == 57);

// The register call's state byte: Random(20) reads any value but 0 as open, and its negation
// reads only -1 as open.
std::uint8_t CockState(CockStart start) {
  // A random number is drawn only for the two Mostly cases; Open and Closed rows take none. Adding
  // or removing a Mostly row therefore shifts the draws used by the rows below it.
  switch (start) {
    case CockStart::Open:
      return 1;
    case CockStart::Closed:
      return 0;
    case CockStart::MostlyOpen:
      // Random(20) gives 0 to 19, which fits the byte unchanged. Only a draw of 0 leaves the cock
      // closed, which is the one load in twenty.
      return static_cast<std::uint8_t>(Random(20));
    case CockStart::MostlyClosed:
      // The negated draw wraps in the unsigned byte: 0 stays 0, 1 becomes 255 and 19 becomes 237.
      // Only 255, which is -1 when read as signed, counts as open, so again one draw in twenty
      // differs. Testing this byte for non-zero would turn the odds round.
      return static_cast<std::uint8_t>(-Random(20));
  }
  // Reached only by a value outside the four enumerators, which then counts as closed. It also
  // gives the function a return on every path.
  return 0;
}

// The first three fields go into the RegisterAirVolume call; the last three are written to the
// volume afterwards, and only when switchElement is not 0.
struct VolumeRow {
  std::int32_t id;
  float volume, pressure;
  // An element id, not a volume id, even where the two numbers agree: in the row of volume 60001
  // the same number appears once as the volume and once as its switch element.
  std::uint32_t switchElement;  // 0: no pressure switch
  // Rows with a switch set one of the two pressures and leave the other at 0. 3771 has 3.5 as its
  // switch pressure, while 950 has 0 there and 0.6 as its switch-off pressure. Swapping the
  // columns still compiles.
  float switchPressure, switchOffPressure;
};
constexpr VolumeRow kVolumes[] = {
    {3991, 5.0f, 0.0f, 0, 0, 0},         {3992, 5.0f, 0.0f, 0, 0, 0},          {9091, 20.0f, 5.0f, 0, 0, 0},
    {3771, 5.0f, 0.0f, 377112, 3.5f, 0}, {3772, 5.0f, 0.0f, 377212, 3.5f, 0},  {902, 1000.0f, 9.0f, 0, 0, 0},
    {950, 40.0f, 4.0f, 360112, 0, 0.6f}, {90412, 240.0f, 9.0f, 0, 0, 0},       {90434, 240.0f, 9.0f, 0, 0, 0},
    {9381, 30.0f, 0.0f, 0, 0, 0},        {9382, 30.0f, 0.0f, 0, 0, 0},         {9082, 5.0f, 0.0f, 0, 0, 0},
    {9084, 5.0f, 0.0f, 0, 0, 0},         {9501, 5.0f, 0.0f, 0, 0, 0},          {9502, 5.0f, 0.0f, 0, 0, 0},
    {9503, 5.0f, 0.0f, 0, 0, 0},         {9504, 5.0f, 0.0f, 0, 0, 0},          {91212, 20.0f, 4.0f, 0, 0, 0},
    {91234, 20.0f, 4.0f, 0, 0, 0},       {91256, 20.0f, 4.0f, 0, 0, 0},        {91278, 20.0f, 4.0f, 0, 0, 0},
    {8081, 5.0f, 0.0f, 0, 0, 0},         {8082, 5.0f, 0.0f, 0, 0, 0},          {9161, 50.0f, 9.0f, 0, 0, 0},
    {9164, 50.0f, 9.0f, 0, 0, 0},        {9061, 120.0f, 9.0f, 60031, 7.0f, 0}, {9062, 120.0f, 9.0f, 60032, 7.0f, 0},
    {9031, 50.0f, 5.0f, 0, 0, 0},        {9032, 50.0f, 5.0f, 0, 0, 0},         {60001, 3.0f, 0.0f, 60001, 2.0f, 0},
    {60002, 3.0f, 0.0f, 60002, 2.0f, 0}, {3641, 5.0f, 0.0f, 364112, 0.6f, 0},  {3642, 5.0f, 0.0f, 364212, 0.6f, 0}};
// Each non-zero feed in kValves is the id of a row in this table, so removing or renumbering a
// volume means going through the valve rows too.
static_assert(std::size(kVolumes) == 33);

// What the load sets on a valve's own air volume right after registering the valve.
struct ValveRow {
  // The sign is kept for RegisterSolenoidValve but has to be dropped to find the valve's own
  // volume: valve -3481 owns volume 3481.
  std::int32_t id;  // negative: an inverse valve
  // Feed is an air volume from kVolumes and cock is a cock from kCocks; both are registered before
  // the first valve. Many rows have no cock and hold 0, and 36501 and 36502 hold 0 for the feed as
  // well.
  std::uint32_t feed, cock;
  std::uint8_t page;
  std::uint16_t x, y;
  // Signed because the drum valves are drawn in mirrored pairs: 15801 at 45 and 15901 at -45.
  std::int16_t angle;
  double scale;
  float ownVolume;              // 0: kept at 1.0
  std::uint32_t switchElement;  // 0: none; else closed from 2.0 in the own volume
};
constexpr ValveRow kValves[] = {{-3481, 9381, 0, 3, 427, 297, 0, 0.72, 0, 0},
                                {-3482, 9382, 0, 4, 427, 297, 0, 0.72, 0, 0},
                                {39801, 9161, 10141, 3, 202, 196, 0, 0.7, 5.0f, 0},
                                {39802, 9164, 10142, 4, 202, 196, 0, 0.7, 5.0f, 0},
                                {31211, 9031, 0, 23, 48, 523, 0, 0.75, 0, 0},
                                {31221, 9031, 0, 23, 48, 463, 0, 0.75, 0, 0},
                                {131221, 9031, 0, 24, 48, 463, 0, 0.75, 0, 0},
                                {131211, 9031, 0, 24, 48, 523, 0, 0.75, 0, 0},
                                {31212, 9032, 0, 26, 48, 523, 0, 0.75, 0, 0},
                                {31222, 9032, 0, 26, 48, 463, 0, 0.75, 0, 0},
                                {131222, 9032, 0, 25, 48, 463, 0, 0.75, 0, 0},
                                {131212, 9032, 0, 25, 48, 523, 0, 0.75, 0, 0},
                                {71211, 9031, 0, 19, 255, 150, 0, 0.75, 0, 0},
                                {71221, 9031, 0, 19, 255, 90, 0, 0.75, 0, 0},
                                {171211, 9031, 0, 20, 255, 150, 0, 0.75, 0, 0},
                                {171221, 9031, 0, 20, 255, 90, 0, 0.75, 0, 0},
                                {71212, 9032, 0, 21, 255, 150, 0, 0.75, 0, 0},
                                {71222, 9032, 0, 21, 255, 90, 0, 0.75, 0, 0},
                                {171212, 9032, 0, 22, 255, 150, 0, 0.75, 0, 0},
                                {171222, 9032, 0, 22, 255, 90, 0, 0.75, 0, 0},
                                {2821, 9031, 0, 0, 0, 0, 0, 1.0, 0, 28011},
                                {2921, 9031, 0, 0, 0, 0, 0, 1.0, 0, 29011},
                                {12821, 9031, 0, 0, 0, 0, 0, 1.0, 0, 29021},
                                {12921, 9031, 0, 0, 0, 0, 0, 1.0, 0, 28021},
                                {12922, 9032, 0, 0, 0, 0, 0, 1.0, 0, 28022},
                                {12822, 9032, 0, 0, 0, 0, 0, 1.0, 0, 29022},
                                {2922, 9032, 0, 0, 0, 0, 0, 1.0, 0, 29012},
                                {2822, 9032, 0, 0, 0, 0, 0, 1.0, 0, 28012},
                                {15801, 9031, 10041, 15, 191, 350, 45, 0.65, 0.5f, 0},
                                {15901, 9031, 10041, 15, 131, 350, -45, 0.65, 0.5f, 0},
                                {15802, 9032, 10042, 16, 191, 350, 45, 0.65, 0.5f, 0},
                                {15902, 9032, 10042, 16, 131, 350, -45, 0.65, 0.5f, 0},
                                {54101, 902, 9981, 5, 960, 587, 0, 1.0, 0, 0},
                                {54301, 902, 9981, 5, 993, 587, 0, 1.0, 0, 0},
                                {36501, 0, 0, 3, 579, 325, 0, 0.75, 0, 0},
                                {36502, 0, 0, 4, 579, 325, 0, 0.75, 0, 0},
                                {35801, 9381, 10191, 3, 321, 296, 0, 0.75, 0, 0},
                                {35802, 9382, 10192, 4, 321, 296, 0, 0.75, 0, 0},
                                {37201, 9031, 0, 0, 0, 0, 0, 1.0, 0, 37112},
                                {37202, 9032, 0, 0, 0, 0, 0, 1.0, 0, 37212},
                                {46001, 902, 0, 0, 0, 0, 0, 1.0, 0, 0},
                                {36101, 9031, 10103, 3, 494, 688, 0, 1.0, 0, 0},
                                {36102, 9032, 10104, 4, 494, 688, 0, 1.0, 0, 0}};
// The order of rows matters in one place: the row named by kLastDrumValve has to follow every
// valve in kSlowDrumValves, since the slower volume is set when that row is reached.
static_assert(std::size(kValves) == 43);
// The last of the drum servo valves: after it the section-2 drum may get slower valves.
constexpr std::int32_t kLastDrumValve = 15902;
// Both are fed from volume 9032 through cock 10042. Their section-1 counterparts, 15801 and 15901,
// are left out and keep 0.5 in every load.
constexpr std::int32_t kSlowDrumValves[] = {15802, 15902};

// The gauge at place k of the list (kinds: 2 a manometer, 1 another instrument; page 0 the 3D cab).
struct GaugeRow {
  enum Source { Pressure, BogieSetpoint, WheelsetCurrent, Voltmeter } source;
  // How this number is read depends on source: an air volume id for Pressure, a direct array index
  // for BogieSetpoint and WheelsetCurrent, and unused for Voltmeter, whose row holds 0. A volume
  // id may also be a valve's own volume, as 35801 is.
  std::int32_t of;  // air volume, bogie or wheelset
  std::uint8_t kind, page;
  std::uint16_t x, y;
  float scale, rate;
};
constexpr GaugeRow kGauges[] = {{GaugeRow::Pressure, 902, 2, 0, 0, 0, 0.5f, 15.0f},
                                {GaugeRow::Pressure, 3771, 2, 0, 0, 0, 0.5f, 15.0f},
                                {GaugeRow::Pressure, 9091, 2, 0, 0, 0, 0.5f, 15.0f},
                                {GaugeRow::Pressure, 91212, 2, 0, 0, 0, 0.5f, 15.0f},
                                {GaugeRow::Pressure, 35801, 2, 0, 0, 0, 0.5f, 15.0f},
                                {GaugeRow::Pressure, 9061, 2, 15, 974, 0, 0.4f, 15.0f},
                                {GaugeRow::Pressure, 9062, 2, 16, 974, 0, 0.4f, 15.0f},
                                {GaugeRow::BogieSetpoint, 1, 1, 0, 0, 0, 0, 3.0f},
                                {GaugeRow::WheelsetCurrent, 5, 1, 0, 0, 0, 0, 3.0f},
                                {GaugeRow::WheelsetCurrent, 4, 1, 0, 0, 0, 0, 3.0f},
                                {GaugeRow::WheelsetCurrent, 8, 1, 0, 0, 0, 0, 3.0f},
                                {GaugeRow::WheelsetCurrent, 1, 1, 0, 0, 0, 0, 3.0f},
                                {GaugeRow::Pressure, 902, 2, 3, 123, 485, 0.33f, 15.0f},
                                {GaugeRow::Pressure, 902, 2, 4, 123, 485, 0.33f, 15.0f},
                                {GaugeRow::Pressure, 9031, 2, 3, 123, 0, 0.33f, 15.0f},
                                {GaugeRow::Pressure, 9032, 2, 4, 123, 0, 0.33f, 15.0f},
                                {GaugeRow::Voltmeter, 0, 1, 0, 0, 0, 0, 5.0f}};
// Gauges are known by their place in the list, so a row inserted in the middle renumbers each one
// after it. The assert notices the new count, not a changed order.
static_assert(std::size(kGauges) == 17);

// Gives the address of the field a gauge shows, not a copy of its number, so the result follows
// later changes to that field. The volume, or the valve that owns it, has to be registered before
// this is called.
float* GaugeValue(const GaugeRow& g) {
  switch (g.source) {
    case GaugeRow::Pressure:
      return &AirVolumeById(g.of).Pressure;
    case GaugeRow::BogieSetpoint:
      // The number indexes the array as it stands, with no lookup by id: bogie 1 is Bogies[1], not
      // Bogies[0].
      return &Bogies[static_cast<std::size_t>(g.of)].Setpoint;
    case GaugeRow::WheelsetCurrent:
      return &Wheelsets[static_cast<std::size_t>(g.of)].MotorCurrent;
    case GaugeRow::Voltmeter:
      return &::Chs8VoltmeterValue;
  }
  // Not reached by any row of kGauges, since each of the four sources returns above. A new source
  // without its own case would end here and hand a null pointer to RegisterGauge.
  return nullptr;
}

// ---------------------------------------------------------------- sounds

struct SoundRow {
  // The slot is passed to the loader explicitly, so the order of rows doesn't decide it, and the
  // numbers may have gaps, as between 13 and 18.
  std::int32_t slot;
  // Null only in the kConverterSlot row, where Chs8LoadSounds picks the file itself. A null in any
  // other row would be passed on to LoadSoundSlot.
  const char* file;
  bool loop;
};
// The converter hum (slot 23) is one of two files, drawn at the load.
constexpr std::int32_t kConverterSlot = 23;
constexpr SoundRow kSounds[] = {{7, "Data\\sound\\chs4\\ezda.wav", true},
                                {10, "Data\\sound\\chs4\\perestuk.wav", false},
                                {13, "Data\\sound\\chs4\\brake_scr.wav", true},
                                {18, "Data\\sound\\chs8\\vent_pusk.wav", false},
                                {19, "Data\\sound\\chs8\\vent.wav", true},
                                {20, "Data\\sound\\chs8\\gvon.wav", false},
                                {21, "Data\\sound\\chs8\\gvoff.wav", false},
                                {22, "Data\\sound\\chs8\\tumbler.wav", false},
                                {kConverterSlot, nullptr, true},
                                {24, "Data\\sound\\chs8\\VspomKompr.wav", true},
                                {25, "Data\\sound\\chs8\\trans.wav", true},
                                {26, "Data\\sound\\chs8\\PSpshik.wav", false},
                                {27, "Data\\sound\\chs8\\compressor.wav", true},
                                {28, "Data\\sound\\chs8\\ted.wav", true},
                                {29, "Data\\sound\\chs8\\svistok.wav", true},
                                {30, "Data\\sound\\chs8\\tifon.wav", true}};
static_assert(std::size(kSounds) == 16);

}  // namespace

// Loads the models first, then the numbered textures, then the drum pictures, each in table order.
// With the number "012" the first model is data\chs8\012\kuzov_a.dmd.
void Chs8LoadCabModels() {
  for (std::size_t k = 0; k < std::size(kModels); ++k) {
    // The two spellings differ only in the case of the first letter, which Windows ignores in file
    // names. They do make different strings, so the two "\\pss.dmd" rows, at k 8 and 18, are asked
    // for under different names.
    const char* folder = k < 9 ? "data\\chs8\\" : "Data\\chs8\\";
    LoadLocoModel(folder + Chs8NumberFolder() + kModels[k]);
  }
  for (int place = 1; place <= kNumberedTextureSlots; ++place) {
    std::string file;
    for (const NumberedTexture& t : kNumberedTextures)
      if (t.place == place) file = "data\\chs8\\" + Chs8NumberFolder() + t.file;
    LoadLocoTexture(file, NoColorKey);  // an empty name keeps the place with no texture
  }
  // These are full paths that skip the number folder, so units of every number share the same drum
  // pictures.
  for (const char* picture : kDrumPictures) LoadLocoTexture(picture, NoColorKey);
}

// The state argument is a fixed 0 for the battery breakers and a draw for the rest. Each row of
// kBreakers takes one draw of its own, so one breaker being off says nothing about its partner in
// the other section.
void Chs8RegisterBreakers() {
  for (const BreakerRow& b : kBatteryBreakers) RegisterBreaker(b.id, b.x, b.y, 0, b.page, 1, b.scale);
  Randomize();
  // The draw of 0 to 19 fits the signed byte, and only 0 means off. With 46 rows, a load starts on
  // average with two or three of these breakers off.
  for (const BreakerRow& b : kBreakers)
    RegisterBreaker(b.id, b.x, b.y, static_cast<std::int8_t>(Random(20)), b.page, 2, b.scale);
}

// Adds the rows from top to bottom, which gives each candidate its number in the draw; a row
// inserted in the middle renumbers those after it.
void Chs8AddFaultCandidates() {
  for (const FaultRow& f : kFaultCandidates) AddFaultCandidate(f.id, f.kind);
}

// Builds in order of dependence: cocks and volumes first, then the valves that name them, and last
// the gauges, which point into both plain volumes and valves' own volumes.
void Chs8BuildPneumatics() {
  Randomize();
  for (const CockRow& c : kCocks) {
    RegisterAirCock(c.id, c.x, c.y, CockState(c.start), c.turned ? 1 : 0, c.page, c.scale, 1);
    // These three ids are also stored in globals for their special roles. The store happens only
    // when the row is met, so without its row in kCocks a global keeps whatever it held before.
    if (c.id == 9854) EndCockId = 9854;
    if (c.id == 9851) BrakePipeVentCockId = 9851;
    if (c.id == 9841) KeyCockId = 9841;
  }

  for (const VolumeRow& v : kVolumes) {
    RegisterAirVolume(v.id, v.volume, v.pressure);
    // Volumes without a switch leave here, so their switch fields stay as registration set them
    // instead of being overwritten with zeros from the table.
    if (v.switchElement == 0) continue;
    TAirVolume& own = AirVolumeById(v.id);
    own.SwitchElementId = v.switchElement;
    own.SwitchPressure = v.switchPressure;
    own.SwitchOffPressure = v.switchOffPressure;
  }
  // Empties every volume registered so far, counting from 1 up to and including AirVolumeCount. It
  // has to follow the loop above, which would otherwise put the table's starting pressures back.
  // Volumes that come with the valves are registered later and aren't touched here.
  if (NoAir == 1)
    for (std::int32_t i = 1; i <= AirVolumeCount; ++i) AirVolumes[static_cast<std::size_t>(i)].Pressure = 0.0f;

  for (const ValveRow& v : kValves) {
    RegisterSolenoidValve(v.id, v.feed, v.cock, v.page, v.x, v.y, v.angle, v.scale);
    // The lookup works only after the valve is registered, because that call is what brings its
    // own volume into being.
    TAirVolume& own = AirVolumeById(v.id < 0 ? -v.id : v.id);
    // A zero in the table is a marker, not a size: it leaves the volume at its registered 1.0
    // instead of setting it to nothing.
    if (v.ownVolume > 0) own.Volume = v.ownVolume;
    if (v.switchElement != 0) {
      own.SwitchElementId = v.switchElement;
      own.SwitchPressure = 2.0f;
    }
    // True once per build, when both slow valves exist and have already been given their table
    // volume of 0.5. On an earlier row, the assignment above would later overwrite the larger
    // volume of 15902.
    if (v.id == kLastDrumValve) {
      // One load in five the section-2 drum's valves fill a larger volume: that drum moves slower.
      Randomize();
      // Random(5) gives 0 to 4, so testing for any single value gives one chance in five. A hit
      // raises both volumes from 0.5 to 1.5, three times the air to fill, and one draw decides for
      // both valves.
      if (Random(5) == 3)
        for (std::int32_t slow : kSlowDrumValves) AirVolumeById(slow).Volume = 1.5f;
    }
  }

  // Has to come after the valves as well as the volumes: the gauge on 35801 shows a valve's own
  // volume, which isn't in kVolumes.
  for (const GaugeRow& g : kGauges) RegisterGauge(GaugeValue(g), g.kind, g.page, g.x, g.y, g.scale, g.rate);
}

// Loads each row into its own slot, and for the converter slot ignores the row's file and chooses
// one of two, each with an even chance. The choice is made once per call, so the hum stays the
// same until the sounds are loaded again.
void Chs8LoadSounds() {
  for (const SoundRow& s : kSounds) {
    if (s.slot == kConverterSlot) {
      Randomize();
      LoadSoundSlot(Random(2) == 0 ? "Data\\sound\\chs8\\unipuls1.wav" : "Data\\sound\\chs8\\unipuls2.wav", s.slot,
                    s.loop);
    } else {
      LoadSoundSlot(s.file, s.slot, s.loop);
    }
  }
}
