// The VL80T's load: the equipment variant of the locomotive number, the circuits, breakers,
// terminal pins, air system and fault candidates, and everything the cab, the panel pages and the
// machine-room plan show; the ready state; and its row of the unit table.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/cp1251.h"
#include "common/paths.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuit_file.h"
#include "sim/core/circuits.h"
#include "sim/core/loco_units.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/resources_engine.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/shared/panel_load.h"
#include "sim/locos/shared/section_load.h"
#include "sim/locos/shared/sound_slots.h"
#include "sim/locos/vl80t/vl80t.h"

using orv::SetShared;

namespace {

// The longest locomotive number the folder name takes.
constexpr std::size_t kLocNumMaxLength = 50;

// ---- Sounds, models, textures ----

void LoadVl80tSounds() {
  // The middle number is the slot the rest of the unit plays by: StepSounds drives 18, 19 and 22
  // to 26, StepMachines starts 21, StepBreaker 27 and 28, Vl80tHandleInput 29. A slot renumbered
  // here must change in those constants too. The flag is false for the slots started with PlaySlot
  // and true for those held with SetSlotState.
  static constexpr UnitSoundSlot kSlots[] = {
      {"Data\\sound\\vl80t\\ezda.wav", 7, true},       {"Data\\sound\\perestuk.wav", 10, false},
      {"Data\\sound\\vl80t\\brake_scr.wav", 13, true}, {"Data\\sound\\vl80t\\compr.wav", 18, true},
      {"Data\\sound\\vl80t\\vent.wav", 19, true},      {"Data\\sound\\vl80t\\trans.wav", 20, true},
      {"Data\\sound\\vl80t\\start.wav", 21, false},    {"Data\\sound\\vl80t\\svistok.wav", 22, true},
      {"Data\\sound\\vl80t\\tifon.wav", 23, true},     {"Data\\sound\\vl80t\\fasan.wav", 24, true},
      {"Data\\sound\\vl80t\\motor.wav", 25, true},     {"Data\\sound\\vl80t\\serv.wav", 26, true},
      {"Data\\sound\\vl80t\\gvoff.wav", 27, false},    {"Data\\sound\\vl80t\\gvon.wav", 28, false},
      {"Data\\sound\\vl80t\\tumbler.wav", 29, false},
  };
  LoadUnitSoundSlots(kSlots);
}

// The cab models (LocoModels 1..15) and textures (LocoTextures 1..3) of the numbered folder.
void LoadVl80tCabModels(const std::string& folder) {
  // The order is the numbering, so _395ept.dmd is model 13; a file inserted in the middle would
  // shift every model after it. The names begin with a backslash because the folder from
  // Vl80tLocoFolder carries none at its end for a plain number.
  static constexpr const char* kModels[] = {
      "\\kab.dmd",         "\\pult.dmd",        "\\kontroller.dmd", "\\reversivka.dmd",   "\\tumbler.dmd",
      "\\strelka_amp.dmd", "\\strelka_man.dmd", "\\lamp.dmd",       "\\strelka_up.dmd",   "\\lights.dmd",
      "\\tumbler2.dmd",    "\\ept.dmd",         "\\_395ept.dmd",    "\\strelka_amp2.dmd", "\\lights_proj.dmd",
  };
  for (const char* m : kModels) LoadLocoModel(folder + m);
  // kab.tga goes to the TGA loader by its name; the others to the picture loader.
  for (const char* t : {"\\kab.tga", "\\pult.bmp", "\\ept.bmp"}) LoadLocoTexture(folder + t, NoColorKey);
}

// ---- Sections and running gear ----

void RegisterVl80tSections(const std::string& folder) {
  // Elements 11 and 12 are the pair whose open contacts make the hint line ask for Shift+U and
  // Shift+O. 24501 and 24502 are the pantograph valve coils, which Vl80tBuildPneumatics registers
  // under the same ids.
  static constexpr UnitSectionRow kSections[] = {{151131, 181111, "\\vl80t_a.dmd", 11, 24501, 167, 138},
                                                 {151132, 181112, "\\vl80t_b.dmd", 12, 24502, 1734, 138}};
  RegisterUnitSections(kSections, folder, "\\kuzov.tga", 1.4f);
}

void RegisterVl80tRunningGear() {
  static constexpr std::uint16_t kBogieX[] = {151, 587, 1090, 1526};
  // The bogies run along the plan from left to right, the first two given 1 and the last two 2.
  // Only the first names the picture. Vl80tHandleInput later writes the reverser position to
  // entries 1 to 4 of the table.
  for (int b = 0; b < 4; ++b)
    RegisterBogie(kBogieX[b], 319, 2, static_cast<std::uint8_t>(b < 2 ? 1 : 2), b == 0 ? "data\\vl80t\\bogie.bmp" : "",
                  1.0f);

  // The motor element is the wheelset's id; the train dynamics opens the overcurrent relay's
  // contact (the id without its sign) while the motor current exceeds the limit.
  struct Wheelset {
    std::uint16_t x;
    std::uint32_t motor;
    std::int32_t relay;
    std::uint8_t bogie;
  };
  // Rows follow the position along the locomotive, so section 2 is mirrored: its motors run 14402,
  // 14302, 14202, 14102 while x grows. The order counts elsewhere: the current gauges read entries
  // 1 and 8, the two outermost wheelsets, the motor sound sums entries 1 to 3, and the hint line
  // watches entry 1.
  static constexpr Wheelset kWheelsets[] = {
      {203, 14101, -1871112, 1},  {379, 14201, -1872112, 1},  {639, 14301, -1873112, 2},  {816, 14401, -1874112, 2},
      {1141, 14402, -1874212, 3}, {1318, 14302, -1873212, 3}, {1578, 14202, -1872212, 4}, {1755, 14102, -1871212, 4},
  };
  bool first = true;
  for (const Wheelset& w : kWheelsets) {
    // Each wheelset draws its own limit, from 1400 upward, so the relays need not open at the same
    // current.
    const auto limit = static_cast<std::uint16_t>(1400 + Random(100));
    RegisterWheelset(w.x, 367, Vl80tTypeCode, limit, w.motor, w.relay, 17, w.bogie,
                     first ? "data\\vl80t\\koleso.bmp" : "", 0.6);
    // Only the first wheelset names the picture; the other seven pass an empty string.
    first = false;
  }
}

void RegisterVl80tHandbrakes() {
  struct Handbrake {
    std::uint8_t id;
    std::uint16_t x;
    const char* released;
    const char* applied;
  };
  static constexpr Handbrake kHandbrakes[] = {
      {1, 155, "data\\vl82\\handbrake1_0.bmp", "data\\vl82\\handbrake1_1.bmp"},
      {8, 1770, "data\\vl82\\handbrake2_0.bmp", "data\\vl82\\handbrake2_1.bmp"},
  };
  for (const Handbrake& h : kHandbrakes) {
    // Applied one run in three.
    RegisterHandbrake(static_cast<std::int8_t>(-Random(3)), h.id, h.x, 264, 1.0f, 1);
    // The table counts from 1, so HandbrakeCount is the index of the handbrake just registered.
    // Its two pictures are filled in here, before the next registration moves the count on.
    THandbrake& t = Handbrakes[static_cast<std::size_t>(HandbrakeCount)];
    t.TextureOff = static_cast<std::uint16_t>(LoadTextureByExt(h.released, 0, NoColorKey));
    t.TextureOn = static_cast<std::uint16_t>(LoadTextureByExt(h.applied, 0, NoColorKey));
  }
}

// ---- Panel pages, diagram sheets, lamps ----

void RegisterVl80tPages() {
  struct Page {
    const char* picture;
    const char* caption;  // UTF-8
    std::uint16_t x1, y1, x2, y2;
  };
  // The order fixes the page numbers. The plan registered below is page 1, so these rows become
  // pages 2 to 17, with section 1 on the even page and section 2 on the odd one: panel 215 is 2
  // and 3, korridor1 8 and 9, korridor2 12 and 13. Breakers, lamps and panel switches name their
  // pages by these numbers, so a new row belongs at the end.
  static constexpr Page kPages[] = {
      {"data\\vl80t\\azv215.bmp", "automatic control units panel 215", 106, 204, 181, 264},
      {"data\\vl80t\\azv215.bmp", "automatic control units panel 215", 1771, 204, 1846, 264},
      {"data\\vl80t\\tambur.bmp", "", 208, 179, 292, 298},
      {"data\\vl80t\\tambur.bmp", "", 1661, 179, 1744, 298},
      {"data\\vl80t\\revers1.bmp", "", 292, 209, 406, 298},
      {"data\\vl80t\\revers1.bmp", "", 1547, 209, 1661, 298},
      {"data\\vl80t\\korridor1.bmp", "", 408, 179, 493, 298},
      {"data\\vl80t\\korridor1.bmp", "", 1460, 179, 1545, 298},
      {"data\\vl80t\\vvk.bmp", "", 494, 179, 652, 298},
      {"data\\vl80t\\vvk.bmp", "", 1301, 179, 1459, 298},
      {"data\\vl80t\\korridor2.bmp", "", 653, 179, 758, 298},
      {"data\\vl80t\\korridor2.bmp", "", 1195, 179, 1300, 298},
      {"data\\vl80t\\revers2.bmp", "", 759, 179, 900, 298},
      {"data\\vl80t\\revers2.bmp", "", 1052, 179, 1193, 298},
      {"data\\vl80t\\pneumo.bmp", "", 901, 179, 950, 298},
      {"data\\vl80t\\pneumo.bmp", "", 1006, 179, 1051, 298},
  };
  // Page 1 is the machine-room plan, which no hot spot opens.
  RegisterCabPage(0, 0, 0, 0, 0, "data\\vl80t\\machinnoe.bmp", "");
  // The table keeps the captions as UTF-8; they are converted to code page 1251 as they are handed
  // over.
  for (const Page& p : kPages) RegisterCabPage(1, p.x1, p.y1, p.x2, p.y2, p.picture, orv::Utf8ToCp1251(p.caption));
}

void RegisterVl80tSheets() {
  // With this setting on, the locomotive registers no diagram sheets at all.
  if (WeakComputer) return;
  const std::string section1 = ORV_CP1251("1 секция");
  const std::string section2 = ORV_CP1251("2 секция");
  // The sheets go in pairs, section 1 before section 2, and only the first of a pair names the
  // picture. Swapping the two calls would put the empty name in front of the picture it belongs
  // to.
  RegisterSchemeSheet(Vl80tPowerSheetPicture, section1);
  RegisterSchemeSheet("", section2);
  RegisterSchemeSheet(Vl80tControlSheetPicture, section1);
  RegisterSchemeSheet("", section2);
}

void RegisterVl80tLamps() {
  // Every lamp shows an element's current: a fan or compressor motor carrying current turns.
  struct Lamp {
    std::uint32_t element;
    std::uint8_t page;
    std::uint16_t x, y;
    float scale;
    std::uint8_t alpha;
    const char* pictures;  // nullptr: the lamp before's
  };
  // A row with nullptr depends on the nearest row above that names pictures, so rows can't be
  // reordered freely. After the two compressor lamps, 231801 has to name the fan pictures again.
  // Elements 231801 and 231802 appear twice, once on the plan and once on their section's tambour
  // page.
  static constexpr Lamp kLamps[] = {
      {143101, 1, 333, 241, 1.0f, 128, "data\\vl80t\\vent"},
      {143102, 1, 1560, 241, 1.0f, 128, nullptr},
      {143301, 1, 348, 150, 1.0f, 128, nullptr},
      {143302, 1, 1549, 150, 1.0f, 128, nullptr},
      {143401, 1, 609, 150, 1.0f, 128, nullptr},
      {143402, 1, 1287, 150, 1.0f, 128, nullptr},
      {143201, 1, 653, 241, 1.0f, 128, nullptr},
      {143202, 1, 1240, 241, 1.0f, 128, nullptr},
      {141201, 1, 760, 221, 0.85f, 255, "data\\vl80t\\compr"},
      {141202, 1, 1136, 221, 0.85f, 255, nullptr},
      {231801, 1, 261, 200, 0.5f, 160, "data\\vl80t\\vent"},
      {231802, 1, 1661, 200, 0.5f, 160, nullptr},
      {231801, 4, 1558, 502, 1.0f, 255, "data\\vl80t\\fr"},
      {231802, 5, 1558, 502, 1.0f, 255, nullptr},
  };
  // The lamp gets the address of the element's Flow and so follows the circuit without further
  // calls. The circuits must therefore be loaded before the lamps, as Vl80tLoad does.
  for (const Lamp& l : kLamps)
    RegisterIndicatorLamp(&ElementById(l.element).Flow, l.x, l.y, l.page, l.pictures ? l.pictures : "", l.scale,
                          l.alpha);
}

// ---- Cab controls ----

// The keyboard switches, push buttons and handles of the 3D cab (rows 1 to 21).
void RegisterVl80tKeyControls() {
  struct Control {
    std::uint32_t id;
    std::int16_t key;
    std::int8_t max;
    bool click;
  };
  // The key is a Windows virtual key code, which for letters and digits equals the character: 78
  // is N, the Shift+N that the hint line shows for control 1505, and 54 is the 6 of control 2249.
  // A changed key needs its hint text changed as well. The reverser 1212 and the controller 1214
  // have key 0 and maximum 0 because ControllerKeys and ReverserKeys move them, beyond that
  // maximum.
  static constexpr Control kControls[] = {
      {1505, 78, 1, true},  {2235, 85, 1, true},  {2237, 73, 1, true},  {2239, 79, 1, true},  {2231, 80, 1, true},
      {2233, 75, 0, true},  {22311, 74, 1, true}, {22315, 72, 2, true}, {2241, 84, 1, true},  {2243, 67, 1, true},
      {2245, 70, 1, true},  {2247, 82, 1, true},  {2249, 54, 1, true},  {22411, 89, 1, true}, {22413, 53, 1, true},
      {2259, 220, 2, true}, {2281, 32, 0, true},  {2283, 66, 0, true},  {2285, 88, 0, true},  {1212, 0, 0, false},
      {1214, 0, 0, false},
  };
  for (const Control& c : kControls) {
    RegisterCabControl(c.id, 0, c.key, c.max, 0, 0, 0, 1.0f);
    // The two handles are left out: their own key code calls RequestClick when it steps or jumps
    // them.
    if (c.click) CabControls[static_cast<std::size_t>(CabControlCount)].ClickSound = 1;
  }
}

// The switches of the panel pages (rows 22 to 46), each with its pictures and for some a random
// start: Random(20), which the registration clamps to the maximum 1.
void RegisterVl80tPanelControls() {
  enum class Start { Zero, One, Random };
  // Where a switch gets its pictures: Own loads the two files of its row, Previous copies the
  // pictures of positions 0 and 1 from the row before, AllOfPrevious copies the whole picture
  // array.
  enum class Pictures { Own, Previous, AllOfPrevious };
  struct Control {
    std::uint32_t id;
    Start start;
    std::int16_t key;
    std::int8_t max;
    std::uint8_t page;
    std::uint16_t x, y;
    float scale;
    Pictures pictures;
    const char* off;  // position 0 (own pictures only)
    const char* on;   // position 1
    bool keyBlue;
    bool variantOnly;
  };
  static constexpr const char* kTumb0 = "data\\vl80t\\tumb0.bmp";
  static constexpr const char* kTumb1 = "data\\vl80t\\tumb1.bmp";
  using P = Pictures;
  using S = Start;
  // The order matters twice: it sets the rows in the control table, and Previous and AllOfPrevious
  // take their pictures from the row directly above. A row inserted between a switch and its heir
  // changes the heir's pictures.
  static constexpr Control kControls[] = {
      {1101, S::Random, 0, 1, 1, 316, 178, 1.0f, P::Own, "data\\vl80t\\blok_shtor0.bmp", "data\\vl80t\\blok_shtor1.bmp",
       false, false},
      {1102, S::Random, 0, 1, 1, 1572, 178, 1.0f, P::Previous, nullptr, nullptr, false, false},
      {22711, S::Zero, 0, 1, 8, 1609, 1696, 1.0f, P::Own, kTumb0, kTumb1, false, false},
      {22721, S::Zero, 0, 1, 9, 1609, 1696, 1.0f, P::Previous, nullptr, nullptr, false, false},
      {22713, S::Zero, 0, 1, 8, 1502, 1696, 1.0f, P::Previous, nullptr, nullptr, false, false},
      {22723, S::Zero, 0, 1, 9, 1502, 1696, 1.0f, P::Previous, nullptr, nullptr, false, false},
      {22715, S::Random, 0, 1, 8, 1389, 1696, 1.0f, P::Previous, nullptr, nullptr, false, false},
      {22725, S::Random, 0, 1, 9, 1389, 1696, 1.0f, P::Previous, nullptr, nullptr, false, false},
      {22717, S::Random, 0, 1, 8, 1292, 1696, 1.0f, P::Previous, nullptr, nullptr, false, false},
      {22727, S::Random, 0, 1, 9, 1292, 1696, 1.0f, P::Previous, nullptr, nullptr, false, false},
      {22719, S::Random, 0, 1, 8, 1188, 1696, 1.0f, P::Previous, nullptr, nullptr, false, false},
      {22729, S::Random, 0, 1, 9, 1188, 1696, 1.0f, P::Previous, nullptr, nullptr, false, false},
      {22611, S::Random, 0, 1, 12, 1141, 533, 0.85f, P::Own, "data\\vl80t\\tumb0a.bmp", "data\\vl80t\\tumb1a.bmp",
       false, false},
      {22621, S::Random, 0, 1, 13, 1141, 533, 0.85f, P::Previous, nullptr, nullptr, false, false},
      {22613, S::Random, 0, 1, 12, 1141, 627, 0.85f, P::Previous, nullptr, nullptr, false, false},
      {22623, S::Random, 0, 1, 13, 1141, 627, 0.85f, P::Previous, nullptr, nullptr, false, false},
      {22615, S::Random, 0, 1, 12, 1141, 717, 0.85f, P::Previous, nullptr, nullptr, false, false},
      {22625, S::Random, 0, 1, 13, 1141, 717, 0.85f, P::Previous, nullptr, nullptr, false, false},
      {2161, S::One, 0, 1, 8, 1132, 833, 1.0f, P::Own, "data\\vl80t\\rub_ab_0.bmp", "data\\vl80t\\rub_ab_1.bmp", false,
       false},
      {2162, S::One, 0, 1, 9, 1132, 833, 1.0f, P::AllOfPrevious, nullptr, nullptr, false, false},
      {3161, S::Zero, 0, 1, 8, 1538, 855, 1.0f, P::Own, "data\\vl80t\\rub_3p_1.bmp", "data\\vl80t\\rub_3p_2.bmp", false,
       false},
      {3162, S::Zero, 0, 1, 9, 1538, 855, 1.0f, P::AllOfPrevious, nullptr, nullptr, false, false},
      {8192, S::Zero, 86, 2, 0, 0, 0, 1.0f, P::Own, nullptr, nullptr, false, true},
      {1111, S::One, 0, 1, 12, 298, 410, 1.0f, P::Own, "data\\vl80t\\rubilnik2.bmp", "data\\vl80t\\rubilnik1.bmp", true,
       false},
      {1261, S::Zero, 0, 1, 12, 527, 502, 1.0f, P::AllOfPrevious, nullptr, nullptr, false, false},
  };
  // Starts out as zeros, so the first row that is registered has to bring its own pictures.
  std::array<std::uint16_t, 12> previous{};
  for (const Control& c : kControls) {
    // Without the variant, control 8192 is missing and the rows after it move up by one: 1111 sits
    // in row 44 instead of 45. Look controls up by id, not by row. The skipped row leaves the
    // remembered pictures alone, and 1111 brings its own anyway.
    if (c.variantOnly && EquipmentVariant != 1) continue;
    // With the clamp to 1, only a drawn 0 leaves the switch off; a drawn 7, for example, becomes
    // 1. Such a switch therefore starts on far more often than off.
    const std::int8_t start = c.start == S::Random ? static_cast<std::int8_t>(Random(20)) : c.start == S::One ? 1 : 0;
    RegisterCabControl(c.id, start, c.key, c.max, c.page, c.x, c.y, c.scale);
    TCabControl& control = CabControls[static_cast<std::size_t>(CabControlCount)];
    // Control 8192 is marked Own but names no file, so it enters none of these branches and keeps
    // the textures its registration left.
    if (c.pictures == P::Own && c.off) {
      const std::int32_t key = c.keyBlue ? BlueColorKey : NoColorKey;
      control.PositionTextures[2] = LoadTableTexture(c.off, key);  // position 0
      control.PositionTextures[3] = LoadTableTexture(c.on, key);   // position 1
    } else if (c.pictures == P::Previous) {
      control.PositionTextures[2] = previous[2];
      control.PositionTextures[3] = previous[3];
    } else if (c.pictures == P::AllOfPrevious) {
      control.PositionTextures = previous;
    }
    // Remembered after inherited rows too, so pictures pass down a chain: 22711 loads them, 22721
    // copies them, and 22713 copies them from 22721.
    previous = control.PositionTextures;
  }
}

// The compressor governor on panel 215: a picture that follows the contact, a click closes it.
void RegisterVl80tPanelSwitch() {
  using namespace panelrows;
  // The closed contact is state -1 and uses picture entry 1, the open one is state 0 and uses
  // entry 2, so the entry is the state plus 2. Both switch flags are 0, which leaves
  // ClickClosesContact as the effect of a click.
  static constexpr PanelSwitchRow kGovernor{
      .Id = 230112,
      .Page = 2,
      .CanSwitchOn = 0,
      .CanSwitchOff = 0,
      .ClickClosesContact = 1,
      .X = 1299,
      .Y = 189,
      .Scale = 0.75f,
      .Keyed = true,
      // Contact closed (state -1), contact open (state 0).
      .Pictures = {kNone, File("data\\loc\\ak11b_1.bmp"), File("data\\loc\\ak11b_0.bmp"), kNone, kNone},
  };
  RegisterPanelSwitchRow(kGovernor);
}

}  // namespace

std::string Vl80tLocoFolder(std::string_view locNum) {
  std::string number(locNum.substr(0, kLocNumMaxLength));
  return "data\\vl80t\\" + (orv::IsPlainName(number) ? number : std::string());
}

// Reads EquipmentVariant, so Vl80tLoad has to set the variant before calling this.
void Vl80tBuildScheme() {
  LoadCircuitDescription(Vl80tCircuitFile, EquipmentVariant == 1);
}

void Vl80tRegisterBreakers() {
  // Panel 215 of each section (pages 2 and 3), then the tambour panels (pages 4 and 5); all off,
  // all of kind 3. Each row is a pair, section 1 first.
  struct Pair {
    std::uint32_t section1;
    std::uint16_t x, y;
    std::uint8_t page;
    float scale;
  };
  static constexpr Pair kPairs[] = {
      {2111, 71, 174, 2, 0.84f},    {2121, 126, 174, 2, 0.84f},   {2131, 179, 174, 2, 0.84f},
      {3141, 232, 174, 2, 0.84f},   {3151, 285, 174, 2, 0.84f},   {3161, 338, 174, 2, 0.84f},
      {3171, 392, 174, 2, 0.84f},   {3181, 445, 174, 2, 0.84f},   {3191, 497, 174, 2, 0.84f},
      {31101, 550, 174, 2, 0.84f},  {31111, 603, 174, 2, 0.84f},  {31121, 656, 174, 2, 0.84f},
      {31211, 473, 1178, 4, 0.75f}, {31221, 520, 1178, 4, 0.75f},
  };
  // Section 2's breaker has the next id and sits at the same place on the next page: 2111 on page
  // 2 is paired with 2112 on page 3, 31211 on page 4 with 31212 on page 5. The 14 pairs make 28
  // breakers, with the sections alternating in the table.
  for (const Pair& p : kPairs) {
    RegisterBreaker(p.section1, p.x, p.y, 0, p.page, 3, p.scale);
    RegisterBreaker(p.section1 + 1, p.x, p.y, 0, static_cast<std::uint8_t>(p.page + 1), 3, p.scale);
  }
}

void Vl80tAddTerminalPins() {
  LoadTerminalPins(Vl80tPinFile);
}

void Vl80tBuildPneumatics() {
  // Volume 8 feeds the whistle and the horn: StepSounds vents it while either sounds and lowers
  // their gain once its pressure falls below 5. It starts at 7 here, and Vl80tMakeReady raises it
  // to 9.
  static constexpr struct {
    std::int32_t id;
    float volume, pressure;
  } kVolumes[] = {{1, 20.0f, 5.0f}, {2, 10.0f, 5.0f}, {8, 1800.0f, 7.0f}, {17, 40.0f, 0.0f}};
  for (const auto& v : kVolumes) RegisterAirVolume(v.id, v.volume, v.pressure);

  // Cocks 22, 21 and 31 also have their ids stored in shared variables, so a renumbered cock needs
  // its variable changed with it. The hint line reads cock 31 by its number as well.
  RegisterAirCock(22, 1894, 346, 0, 0, 1, 0.15f, 1);
  EndCockId = 22;
  RegisterAirCock(41, 0, 0, 1, 1, 0, 1.0f, 1);
  RegisterAirCock(51, 0, 0, 1, 1, 0, 1.0f, 1);
  RegisterAirCock(21, 63, 346, 0, 0, 1, 0.15f, 1);
  BrakePipeVentCockId = 21;
  RegisterAirCock(31, 1144, 402, 0, 1, 2, 1.1f, 1);
  KeyCockId = 31;

  // The pantograph valves: coil element and own air volume share the id.
  RegisterSolenoidValve(24501, 8, 0, 0, 0, 0, 0, 1.0);
  RegisterSolenoidValve(24502, 8, 0, 0, 0, 0, 0, 1.0);

  // Gives the address of a volume's pressure inside the table, for a gauge to read from then on.
  // The volumes have to be registered first, or the id has no entry to find.
  const auto pressure = [](std::int32_t id) {
    return &AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(id))].Pressure;
  };
  for (std::int32_t id : {1, 2, 8, 17}) RegisterGauge(pressure(id), 2, 0, 0, 0, 0.5f, 15.0f);
  // These addresses are taken before RegisterVl80tRunningGear fills the wheelsets and bogies. That
  // relies on both tables keeping their entries in place while they are filled.
  RegisterGauge(&Wheelsets[1].MotorCurrent, 1, 0, 0, 0, 0.0f, 3.0f);
  RegisterGauge(&Wheelsets[8].MotorCurrent, 1, 0, 0, 0, 0.0f, 3.0f);
  // Vl80tStepEquipment rewrites this value on every pass from the flow of element 9701.
  RegisterGauge(&Vl80tVoltmeterValue, 1, 0, 0, 0, 0.0f, 3.0f);
  RegisterGauge(&Bogies[1].Setpoint, 1, 0, 0, 0, 0.0f, 3.0f);
}

void Vl80tAddFaultCandidates() {
  // Every relay-driven contact and every contact of a cab control, in table order.
  for (std::int32_t i = 1; i <= CircuitElementCount; ++i) {
    const TCircuitElement& e = CircuitElements[static_cast<std::size_t>(i)];
    // An element that meets several of these conditions is still added once. The loop reads the
    // loaded table, so Vl80tBuildScheme has to run before it.
    if (e.TimerId > 0 || e.InverseTimerId > 0 || e.ControlId > 0) AddFaultCandidate(e.Id, 0);
  }
}

// Sets up the whole locomotive. The order carries dependencies: the variant comes before the
// circuits and the panel switches that read it, the circuits before the fault candidates and lamps
// that look elements up, and the plan page before the section pages, whose numbers follow from it.
void Vl80tLoad() {
  const TSettingsItem number = GetSetting("LocNum");
  // Only the numbers 1422 and 1818 get variant 1, which changes the circuit description and adds
  // control 8192.
  EquipmentVariant = (number.IntValue == 1422 || number.IntValue == 1818) ? 1 : 0;

  Vl80tBuildScheme();
  Vl80tRegisterBreakers();
  Vl80tAddTerminalPins();
  Vl80tBuildPneumatics();
  Vl80tAddFaultCandidates();

  CabLightColor = 0xddffff;
  DriverEyeX = 0.77f;
  DriverEyeY = 5.95f;
  DriverEyeZ = 3.45f;
  LocoBrakeForceFactor = 14.0f;

  const std::string folder = Vl80tLocoFolder(number.Value);
  LoadVl80tSounds();
  LoadVl80tCabModels(folder);
  RegisterVl80tSections(folder);
  RegisterVl80tRunningGear();
  RegisterVl80tHandbrakes();
  PlanCabZone1 = {36, 141, 120, 196};
  PlanCabZone2 = {190, 190, 207, 297};
  RegisterVl80tPages();
  RegisterVl80tSheets();
  RegisterVl80tLamps();
  RegisterVl80tKeyControls();
  // Seeds the generator anew just before the panel switches draw their random starts. The
  // overcurrent limits and the handbrakes have drawn theirs by then.
  Randomize();
  RegisterVl80tPanelControls();
  RegisterVl80tPanelSwitch();
}

void Vl80tMakeReady() {
  // Entry 0 of the table is no breaker, so the loop starts at 1; the second test keeps the index
  // inside the array whatever the count says.
  for (std::int32_t i = 1; i <= BreakerCount && static_cast<std::size_t>(i) < Breakers.size(); ++i)
    SetShared(Breakers[static_cast<std::size_t>(i)].State, std::uint8_t{1});
  SetShared(AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(8))].Pressure, 9.0f);
  // 151 and 152 are no controls of the VL80T: their writes land on the control table's empty
  // entry 0, which every unregistered control id reads (the hint line reads one).
  static constexpr std::uint32_t kOn[] = {1101,  1102,  22715, 22725, 22717, 22727, 22719, 22729, 22611,
                                          22621, 22613, 22623, 22615, 22625, 151,   152,   1111};
  // The list covers every panel switch that may have started at random, and 1111 besides. Switches
  // outside it, such as 22711 or 2161, keep the position they have. A new switch with a random
  // start belongs in the list too, or the ready state leaves it to chance.
  for (std::uint32_t id : kOn)
    SetShared(CabControls[static_cast<std::size_t>(ControlIndexOf(id))].Position, std::int8_t{1});
  // Control 1261 is registered at 0, but it may have been switched on since.
  SetShared(CabControls[static_cast<std::size_t>(ControlIndexOf(1261))].Position, std::int8_t{0});
  // Undoes the random handbrake positions that RegisterVl80tHandbrakes drew.
  ReleaseHandbrakes();
}

// Does nothing, but the unit's row below takes its address.
void Vl80tFree() {}

namespace {

// Constructing this object at program start enters the unit's functions under its type code, the
// same code the wheelsets are registered with. Nothing else here needs to name the object.
const LocoUnitRegistrar kVl80tUnit{{
    .TypeCode = Vl80tTypeCode,
    .Load = &Vl80tLoad,
    .Free = &Vl80tFree,
    .MakeReady = &Vl80tMakeReady,
    .HandleInput = &Vl80tHandleInput,
    .StepEverySecond = &Vl80tStepEverySecond,
    .StepEquipment = &Vl80tStepEquipment,
    .StepPneumatics = &Vl80tStepPneumatics,
    .StepOutputs = &Vl80tStepOutputs,
    .DrawSection = &Vl80tDrawSection,
    .DrawCab = &Vl80tDrawCab,
    .DrawOverlay = &Vl80tDrawOverlay,
}};

}  // namespace
