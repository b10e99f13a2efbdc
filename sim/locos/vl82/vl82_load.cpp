// The VL82M's load: the equipment variant of the locomotive number, the circuits, breakers,
// terminal pins, air system and fault candidates, and everything the cab and the panel pages
// show; and its row of the unit table.
#include <array>
#include <cctype>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "common/cp1251.h"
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
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/shared/section_load.h"
#include "sim/locos/shared/sound_slots.h"
#include "sim/locos/vl82/vl82.h"

namespace {

// A draw of 0..19 that gives the working state except for one value in twenty.
std::int8_t MostlyOn() {
  // Each call takes one number from the shared generator, so adding, dropping or reordering calls
  // shifts every later draw. A draw of 0 gives 0 (off) and any other value, say 13, gives 1 (on).
  return Random(20) == 0 ? 0 : 1;
}

// ---- Sounds, models, textures ----

void LoadVl82Sounds() {
  // The number in each row is the slot that players of the sound use. Slot 27 is the one
  // Vl82HandleInput plays as kSlotClick, so the two must change together.
  static constexpr UnitSoundSlot kSlots[] = {
      {"Data\\sound\\vl82\\ezda.wav", 7, true},      {"Data\\sound\\perestuk.wav", 10, false},
      {"Data\\sound\\brake_scr.wav", 13, true},      {"Data\\sound\\vl82\\compr.wav", 18, true},
      {"Data\\sound\\vl82\\vent.wav", 19, true},     {"Data\\sound\\vl82\\vspom.wav", 20, true},
      {"Data\\sound\\vl82\\svistok.wav", 21, true},  {"Data\\sound\\vl82\\tifon.wav", 22, true},
      {"Data\\sound\\vl82\\trans.wav", 23, true},    {"Data\\sound\\vl82\\motor.wav", 24, true},
      {"Data\\sound\\vl82\\gvoff.wav", 25, false},   {"Data\\sound\\vl82\\gvon.wav", 26, false},
      {"Data\\sound\\vl82\\tumbler.wav", 27, false},
  };
  LoadUnitSoundSlots(kSlots);
}

// The cab models (LocoModels 1..15) and textures (LocoTextures 1..3) of the numbered folder.
void LoadVl82CabModels(const std::string& folder) {
  // The order of the names is the numbering: cab.dmd becomes model 1 and strelka_amp2.dmd model
  // 15. A name inserted in the middle moves every index after it; the three textures below follow
  // the same rule.
  static constexpr const char* kModels[] = {
      "cab.dmd",     "kontroller.dmd",  "reversivka.dmd",  "pult.dmd",     "meters_light.dmd",
      "ept.dmd",     "strelka_man.dmd", "tumbler.dmd",     "kontr_op.dmd", "strelka_amp.dmd",
      "_395ept.dmd", "lamp.dmd",        "lights_proj.dmd", "tumbler2.dmd", "strelka_amp2.dmd",
  };
  for (const char* m : kModels) LoadLocoModel(folder + m);
  for (const char* t : {"cab.tga", "pult.bmp", "ept.bmp"}) LoadLocoTexture(folder + t, NoColorKey);
}

// ---- Sections and running gear ----

void RegisterVl82Sections(const std::string& folder) {
  // Some ids here recur in other tables and must stay in step with them: 24501 and 24502 are the
  // coil elements of the solenoid valves in Vl82BuildPneumatics, and 142101 and 142102 are
  // elements that RegisterVl82Lamps shows.
  static constexpr UnitSectionRow kSections[] = {{15011, 142101, "vl82a.dmd", 11, 24501, 237, 99},
                                                 {15012, 142102, "vl82b.dmd", 12, 24502, 716, 483}};
  RegisterUnitSections(kSections, folder, "kuzov.tga", 1.75f);
  // The equipment step recomputes it from the starting resistance.
  LocoSections[1].ControllerPosition = 20.0f;
  LocoSections[2].ControllerPosition = 20.0f;
}

// The bogies are registered first because each wheelset row names its bogie by number, which is
// the position in kBogies counted from 1. Swapping two bogie rows would attach wheelsets to the
// wrong bogie.
void RegisterVl82RunningGear() {
  struct Bogie {
    std::uint16_t x, y;
    std::uint8_t section;
  };
  static constexpr Bogie kBogies[] = {{174, 283, 1}, {584, 283, 1}, {191, 667, 2}, {601, 667, 2}};
  bool first = true;
  for (const Bogie& b : kBogies) {
    RegisterBogie(b.x, b.y, 2, b.section, first ? "data\\vl82\\bogie.bmp" : "", 1.0f);
    first = false;
  }

  // The motor element is the wheelset's id; the relay opens while the motor current exceeds 700 A.
  struct Wheelset {
    std::uint16_t x, y;
    std::uint32_t motor;
    std::int32_t relay;
    std::uint8_t bogie;
  };
  // The two wheelsets of a bogie share one relay, so either motor's current can act on it; bogie
  // 3, for example, has 1817221 in both rows. The ids are written negative here, while the same
  // numbers stand positive among the fault candidates. Row order matters too: the ammeter gauges
  // read Wheelsets[1] and Wheelsets[8], the first and last rows, which are motors 14101 and 14102.
  static constexpr Wheelset kWheelsets[] = {
      {218, 319, 14101, -1817111, 1}, {382, 319, 14201, -1817111, 1}, {628, 319, 14301, -1817211, 2},
      {792, 319, 14401, -1817211, 2}, {233, 703, 14402, -1817221, 3}, {397, 703, 14302, -1817221, 3},
      {643, 703, 14202, -1817121, 4}, {806, 703, 14102, -1817121, 4},
  };
  first = true;
  for (const Wheelset& w : kWheelsets) {
    // Only the first wheelset names a picture file; the other seven pass an empty name. The flag
    // was set back to true after the bogie loop for this purpose.
    RegisterWheelset(w.x, w.y, Vl82TypeCode, 700, w.motor, w.relay, 17, w.bogie, first ? "data\\chs8\\koleso.bmp" : "",
                     1.75);
    first = false;
  }
}

void RegisterVl82Handbrakes() {
  struct Handbrake {
    std::uint8_t id;
    std::uint16_t x, y;
    const char* released;
    const char* applied;
  };
  static constexpr Handbrake kHandbrakes[] = {
      {1, 170, 206, "data\\vl82\\handbrake1_0.bmp", "data\\vl82\\handbrake1_1.bmp"},
      {8, 829, 591, "data\\vl82\\handbrake2_0.bmp", "data\\vl82\\handbrake2_1.bmp"},
  };
  for (const Handbrake& h : kHandbrakes) {
    RegisterHandbrake(0, h.id, h.x, h.y, 1.0f, 1);  // applied
    // The tables count from 1, so after a registration the count is also the index of the new
    // entry. The reference therefore has to be taken after RegisterHandbrake and before the next
    // one. The cab controls, panel switches and air volumes below are completed in the same way.
    THandbrake& t = Handbrakes[static_cast<std::size_t>(HandbrakeCount)];
    t.TextureOff = static_cast<std::uint16_t>(LoadTextureByExt(h.released, 0, NoColorKey));
    t.TextureOn = static_cast<std::uint16_t>(LoadTextureByExt(h.applied, 0, NoColorKey));
  }
}

// ---- Panel pages, diagram sheets, lamps ----

void RegisterVl82Pages() {
  struct Page {
    const char* picture;
    const char* caption;  // UTF-8
    std::uint16_t x1, y1, x2, y2;
  };
  // Row order fixes the page numbers that the other tables use. The machine room registered below
  // is page 1, so these rows become 2 to 13, in pairs for section 1 and section 2: cabins 2 and 3,
  // tambours 4 and 5, vvk1 6 and 7, pneumo1 8 and 9, pneumo2 10 and 11, vvk2 12 and 13. Inserting
  // a row means renumbering the breakers, cocks, gauges, controls and panel switches.
  static constexpr Page kPages[] = {
      {"data\\vl82\\kabina.bmp", "cabin №1, АЗВ", 97, 181, 172, 248},
      {"data\\vl82\\kabina.bmp", "cabin №2, АЗВ", 852, 566, 927, 633},
      {"data\\vl82\\tambur.bmp", "tambour, panel 216", 222, 129, 274, 247},
      {"data\\vl82\\tambur.bmp", "tambour, panel 216", 748, 517, 825, 634},
      {"data\\vl82\\vvk1.bmp", "The high-voltage", 345, 126, 483, 273},
      {"data\\vl82\\vvk1.bmp", "The high-voltage", 539, 508, 677, 655},
      {"data\\vl82\\pneumo1.bmp", "", 634, 127, 795, 260},
      {"data\\vl82\\pneumo1.bmp", "", 228, 511, 388, 644},
      {"data\\vl82\\pneumo2.bmp", "pneumatic panel", 797, 127, 921, 260},
      {"data\\vl82\\pneumo2.bmp", "pneumatic panel", 102, 511, 226, 644},
      {"data\\vl82\\vvk2.bmp", "The high-voltage", 485, 126, 633, 273},
      {"data\\vl82\\vvk2.bmp", "The high-voltage", 390, 508, 537, 655},
  };
  RegisterCabPage(0, 0, 0, 0, 0, "data\\vl82\\machinnoe.bmp", "");
  // The captions are kept as UTF-8 in the table and converted to CP1251 on registration, so a
  // caption must use only characters that CP1251 has.
  for (const Page& p : kPages) RegisterCabPage(1, p.x1, p.y1, p.x2, p.y2, p.picture, orv::Utf8ToCp1251(p.caption));
}

void RegisterVl82Sheets() {
  // On a weak computer no sheet is registered at all, so code that shows sheets can't count on
  // there being four.
  if (WeakComputer) return;
  const std::string section1 = ORV_CP1251("1 секция");
  const std::string section2 = ORV_CP1251("2 секция");
  RegisterSchemeSheet(Vl82PowerSheetPicture, section1);
  RegisterSchemeSheet("", section2);
  RegisterSchemeSheet(Vl82ControlSheetPicture, section1);
  RegisterSchemeSheet("", section2);
}

// The cast converts no value: the lamp sees the byte of Potential as it is stored. The pointer
// leads into the element itself, so the circuit must be loaded before this is called and the
// element must stay where it is.
std::uint8_t* PotentialByte(std::uint32_t id) {
  return reinterpret_cast<std::uint8_t*>(&ElementById(id).Potential);
}

void RegisterVl82Lamps() {
  struct Lamp {
    std::uint32_t element;
    bool current;  // shows the element's current, not its potential
    const char* picture;
    std::uint16_t x, y;
    float scale;
  };
  static constexpr Lamp kLamps[] = {
      {142101, false, "data\\vl82\\vent", 393, 125, 0.8f},   {142201, false, "data\\vl82\\vent", 541, 125, 0.8f},
      {142102, false, "data\\vl82\\vent", 581, 508, 0.8f},   {142202, false, "data\\vl82\\vent", 433, 508, 0.8f},
      {1412101, false, "data\\vl82\\compr", 276, 158, 1.0f}, {1412102, false, "data\\vl82\\compr", 679, 545, 1.0f},
      {1412201, true, "data\\vl82\\vent", 247, 129, 0.44f},  {1412202, true, "data\\vl82\\vent", 749, 513, 0.44f},
  };
  for (const Lamp& l : kLamps) {
    // The last two rows read Flow and the first six read Potential. Either way the lamp gets an
    // address and not a copy, which is why Vl82BuildScheme has to run before the lamps are
    // registered.
    std::uint8_t* state = l.current ? &ElementById(l.element).Flow : PotentialByte(l.element);
    RegisterIndicatorLamp(state, l.x, l.y, 1, l.picture, l.scale, 255);
  }
}

// ---- Cab controls ----

void RegisterVl82KeyControls() {
  struct Control {
    std::uint32_t id;
    std::int16_t key;
    std::int8_t max, initial;
    bool click;
  };
  // The key column holds virtual-key codes, for example 85 for U and 32 for the space bar. The
  // last two rows have key 0 because Reverser and FieldHandle in vl82_input.cpp move them. Their
  // upper limits, 2 and 4, repeat the limits tested there, and the reverser starts in 1, so that W
  // can take it to 2 and S to 0.
  static constexpr Control kControls[] = {
      {22314, 85, 1, 0, true},  {22312, 73, 1, 0, true},  {22310, 79, 1, 0, true},  {1505, 78, 1, 0, false},
      {22316, 75, 0, 0, true},  {22318, 80, 1, 0, true},  {22414, 67, 1, 0, true},  {22412, 70, 1, 0, true},
      {22410, 82, 1, 0, true},  {22418, 84, 1, 0, true},  {22416, 89, 0, 0, true},  {2238, 74, 1, 0, true},
      {2248, 71, 1, 0, true},   {2244, 53, 1, 0, true},   {22517, 220, 2, 0, true}, {2282, 88, 0, 0, false},
      {2284, 66, 0, 0, false},  {2286, 32, 0, 0, false},  {12158, 49, 1, 0, true},  {12159, 50, 1, 0, true},
      {121511, 51, 1, 0, true}, {121510, 52, 1, 0, true}, {2234, 72, 2, 0, true},   {8192, 86, 2, 0, true},
      {340, 0, 2, 1, false},    {341, 0, 4, 0, false},
  };
  for (const Control& c : kControls) {
    // Leaving this row out moves the table index of 340 and 341 down by one, so those controls
    // have to be found by id, as the input code does through CabControlById.
    if (c.id == 8192 && EptEquipped != 1) continue;  // the EPT switch exists only with the equipment
    RegisterCabControl(c.id, c.initial, c.key, c.max, 0, 0, 0, 1.0f);
    if (c.click) CabControls[static_cast<std::size_t>(CabControlCount)].ClickSound = 1;
  }
}

// Controls on the panel pages, each with a picture for position 0 and for position 1.
void RegisterVl82PictureControls() {
  // Random starts in position 1 nineteen times out of twenty, OppositeOfRandom starts in 0 just as
  // often, and Zero always starts in 0 and takes no draw from the generator.
  enum class Start { Random, Zero, OppositeOfRandom };
  struct Control {
    std::uint32_t id;
    std::uint8_t page;
    std::uint16_t x, y;
    Start start;
    const char* off;  // position-0 picture, only on the first control of a pair
    const char* on;
    bool click;
  };
  static constexpr const char* kTumb0 = "data\\vl82\\tumb0.bmp";
  static constexpr const char* kTumb1 = "data\\vl82\\tumb1.bmp";
  // A row without pictures takes those of the nearest row above that has them, so the two controls
  // of a pair must stay next to each other, with the one that names the files first. For instance,
  // 22722 on page 5 shows the textures loaded for 22712 on page 4.
  static constexpr Control kControls[] = {
      {22712, 4, 1082, 705, Start::Random, kTumb0, kTumb1, true},
      {22722, 5, 1082, 705, Start::Random, nullptr, nullptr, true},
      {22714, 4, 1082, 758, Start::Random, kTumb0, kTumb1, true},
      {22724, 5, 1082, 758, Start::Random, nullptr, nullptr, true},
      {22716, 4, 1082, 813, Start::Random, kTumb0, kTumb1, true},
      {22726, 5, 1082, 813, Start::Random, nullptr, nullptr, true},
      {22718, 4, 1082, 868, Start::Zero, kTumb0, kTumb1, true},
      {22728, 5, 1082, 868, Start::Zero, nullptr, nullptr, true},
      {227110, 4, 1082, 924, Start::Random, kTumb0, kTumb1, true},
      {227210, 5, 1082, 924, Start::Random, nullptr, nullptr, true},
      {17181, 4, 723, 78, Start::Random, "data\\vl82\\pr_otkl.bmp", "data\\vl82\\pr_norm.bmp", false},
      {17182, 5, 723, 78, Start::Random, nullptr, nullptr, false},
      {461, 12, 818, 605, Start::OppositeOfRandom, "data\\vl82\\rubilnik46_0.bmp", "data\\vl82\\rubilnik46_1.bmp",
       false},
      {462, 13, 818, 605, Start::OppositeOfRandom, nullptr, nullptr, false},
      {1101, 1, 275, 127, Start::Random, "data\\vl82\\blok_shtor0.bmp", "data\\vl82\\blok_shtor1.bmp", false},
      {1102, 1, 679, 512, Start::Random, nullptr, nullptr, false},
      {1512, 8, 569, 81, Start::Random, "data\\vl82\\raz_sec_otkl.bmp", "data\\vl82\\raz_sec_vkl.bmp", false},
      {21, 6, 797, 108, Start::Random, "data\\vl82\\otkl_tp_0.bmp", "data\\vl82\\otkl_tp_1.bmp", false},
      {22, 7, 797, 108, Start::Random, nullptr, nullptr, false},
      {15011, 6, 787, 886, Start::Random, "data\\vl82\\rub_ab_0.bmp", "data\\vl82\\rub_ab_1.bmp", false},
      {15012, 7, 787, 886, Start::Random, nullptr, nullptr, false},
  };
  // These are declared outside the loop so that the texture numbers live on from the first control
  // of a pair to the second.
  std::uint16_t off = 0, on = 0;
  for (const Control& c : kControls) {
    // A draw of 0..19 clamped to the maximum 1: position 1, except 0 one time in twenty.
    std::int8_t position = 0;
    if (c.start == Start::Random) position = static_cast<std::int8_t>(Random(20) >= 1 ? 1 : 0);
    // A draw of 0 gives position 1, and a draw of 13 gives position 0. At most one of the two
    // tests applies to a row, so a row uses one draw or none.
    if (c.start == Start::OppositeOfRandom) position = static_cast<std::int8_t>(Random(20) >= 1 ? 0 : 1);
    RegisterCabControl(c.id, position, 0, 1, c.page, c.x, c.y, 1.0f);
    TCabControl& control = CabControls[static_cast<std::size_t>(CabControlCount)];
    if (c.off) {
      off = LoadTableTexture(c.off, NoColorKey);
      on = LoadTableTexture(c.on, NoColorKey);
    }
    // The texture index is the position plus 2. Both entries are written for every control,
    // including those that reuse the pair's textures.
    control.PositionTextures[2] = off;  // position 0
    control.PositionTextures[3] = on;   // position 1
    if (c.click) control.ClickSound = 1;
  }
}

// ---- Panel switches ----

// Picture slots of a panel switch: contact closed, contact open, held in position 1, in position 2.
struct SwitchPictures {
  const char* closed;
  const char* open;
  const char* position1;
  const char* position2;
};

// Holds texture numbers instead of file names, so that one load can serve many switches. A number
// of 0 stands for no picture.
struct SwitchPictureSet {
  std::uint16_t closed = 0, open = 0, position1 = 0, position2 = 0;
  // All four numbers are overwritten on each call and a null name gives 0, so nothing from the
  // previously loaded set can remain.
  void Load(const SwitchPictures& p, std::int32_t key) {
    const auto load = [key](const char* f) { return f ? LoadTableTexture(f, key) : std::uint16_t{0}; };
    closed = load(p.closed);
    open = load(p.open);
    position1 = load(p.position1);
    position2 = load(p.position2);
  }
  // Works on the switch registered last, so it must follow its RegisterPanelSwitch call directly;
  // after another registration it would dress the wrong switch. Textures[0] is left alone.
  void ApplyToLast() const {
    TPanelSwitch& s = PanelSwitches[static_cast<std::size_t>(PanelSwitchCount)];
    s.Textures[1] = closed;
    s.Textures[2] = open;
    s.Textures[3] = position1;
    s.Textures[4] = position2;
  }
};

void RegisterVl82PanelSwitches() {
  // The power-system selector's indicators: a picture while the contact is closed, none while open.
  struct Indicator {
    std::uint32_t id;
    std::uint8_t page;
    const char* picture;  // only on the first of a pair
  };
  // The second row of each pair has no picture name and so keeps the set loaded for the first.
  // Reordering the rows would give a selector position the indicator of another.
  static constexpr Indicator kIndicators[] = {
      {7112, 12, "data\\vl82\\prt_perem.bmp"}, {7212, 13, nullptr},
      {7113, 12, "data\\vl82\\prt_post.bmp"},  {7213, 13, nullptr},
      {70112, 12, "data\\vl82\\prt_0.bmp"},    {70212, 13, nullptr},
  };
  SwitchPictureSet set;
  for (const Indicator& i : kIndicators) {
    RegisterPanelSwitch(static_cast<std::int32_t>(i.id), i.page, 0, 0, 0, 1048, 321, 1.0f);
    if (i.picture) set.Load({i.picture, nullptr, nullptr, nullptr}, NoColorKey);
    set.ApplyToLast();
  }

  // The relays on the tambour panels: a click steps them 0, 1 (held closed), 2 (held open), 0.
  struct Relay {
    std::uint32_t page4, page5;  // 0: none on page 5
    std::uint16_t x, y;
    float scale;
    bool setB;
  };
  // Rows at the same place are contacts drawn over one another: 1832112, 1832134 and 1832156 all
  // lie at 468, 1104 on page 4. Rows of set A must all stand before those of set B, because both
  // sets are loaded into the same variable and each only once; an A row placed after a B row would
  // get the B pictures.
  static constexpr Relay kRelays[] = {
      {205112, 205212, 1720, 453, 1.1f, false},   {267112, 0, 1882, 782, 1.1f, false},
      {271112, 0, 1602, 1113, 1.0f, false},       {268112, 268212, 1606, 1404, 1.0f, false},
      {1831112, 1831212, 318, 1104, 1.0f, false}, {1832112, 1832212, 468, 1104, 1.0f, false},
      {1833112, 1833212, 616, 1104, 1.0f, false}, {1833156, 1833256, 616, 1104, 1.0f, false},
      {1834112, 1834212, 762, 1104, 1.0f, false}, {272112, 0, 1729, 790, 1.1f, true},
      {271134, 0, 1602, 1113, 1.0f, true},        {208112, 208212, 1448, 1427, 1.0f, true},
      {208134, 208234, 1448, 1427, 1.0f, true},   {268134, 268234, 1606, 1404, 1.0f, true},
      {1831134, 1831234, 318, 1104, 1.0f, true},  {1831156, 1831256, 318, 1104, 1.0f, true},
      {1832134, 1832234, 468, 1104, 1.0f, true},  {1832156, 1832256, 468, 1104, 1.0f, true},
      {1833134, 1833234, 616, 1104, 1.0f, true},  {1834134, 1834234, 762, 1104, 1.0f, true},
      {1834156, 1834256, 762, 1104, 1.0f, true},
  };
  static constexpr SwitchPictures kSetA = {"data\\vl82\\relay1_0.bmp", "data\\vl82\\relay1_-1.bmp",
                                           "data\\vl82\\relay1_2.bmp", "data\\vl82\\relay1_1.bmp"};
  // The same four pictures as set A with the roles exchanged, so that contacts of opposite sense
  // agree on one picture. With 268112 (set A) closed and 268134 (set B) open, both show relay1_0.
  // Held by hand, a closed A contact and an open B contact both show relay1_2.
  static constexpr SwitchPictures kSetB = {"data\\vl82\\relay1_-1.bmp", "data\\vl82\\relay1_0.bmp",
                                           "data\\vl82\\relay1_1.bmp", "data\\vl82\\relay1_2.bmp"};
  bool loadedA = false, loadedB = false;
  for (const Relay& r : kRelays) {
    for (const auto& [id, page] : {std::pair{r.page4, std::uint8_t{4}}, std::pair{r.page5, std::uint8_t{5}}}) {
      // An id of 0 means that the relay has no contact on the page 5 panel, as with 267112, so
      // nothing is registered for it there.
      if (id == 0) continue;
      RegisterPanelSwitch(static_cast<std::int32_t>(id), page, 1, 1, 0, r.x, r.y, r.scale);
      bool& loaded = r.setB ? loadedB : loadedA;
      if (!loaded) set.Load(r.setB ? kSetB : kSetA, NoColorKey);
      loaded = true;
      set.ApplyToLast();
    }
  }

  // The compressor governor on the cab panel: a click closes its contact.
  RegisterPanelSwitch(23012, 2, 0, 0, 1, 1388, 875, 1.0f);
  // This replaces the relay pictures in the set, so it has to come after the relay loop. These
  // files use blue as the transparent colour, unlike the other switch pictures.
  set.Load({"data\\loc\\ak11b_1.bmp", "data\\loc\\ak11b_0.bmp", nullptr, nullptr}, BlueColorKey);
  set.ApplyToLast();
}

}  // namespace

// Reads as much of the text as forms a number and ignores the rest, without reporting an error:
// "42a" gives 42, "$2A" and "0x2A" give 42, "-5" gives -5, and empty text or text that starts with
// a letter other than x gives 0. Leading spaces and tabs are skipped.
std::int64_t Vl82LocoNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  // The sign is consumed whether it is plus or minus; only the minus is remembered and applied at
  // the end.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // The value read so far is kept; digits past the range of a number are not read.
  constexpr std::int64_t kLimit = std::numeric_limits<std::int32_t>::max();
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    // std::isdigit and its relatives are defined only for values of an unsigned char, and a plain
    // char above 127 could be negative, so the conversion has to come first.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    int digit = -1;
    if (std::isdigit(c)) digit = c - '0';
    if (base == 16 && std::isxdigit(c) && !std::isdigit(c)) digit = std::tolower(c) - 'a' + 10;
    // The range is tested before the digit is taken in. For "2147483648" the last 8 would pass the
    // limit, so the result is 214748364. The product can't overflow, because value is at most the
    // 32-bit limit and is held in 64 bits.
    if (digit < 0 || value * base + digit > kLimit) break;
    value = value * base + digit;
  }
  return negative ? -value : value;
}

void Vl82BuildScheme() {
  // EptEquipped decides how the circuit file is read, so Vl82Load must set it before this call.
  LoadCircuitDescription(Vl82CircuitFile, EptEquipped == 1);
}

void Vl82RegisterBreakers() {
  // The cab panels of both sections, one pair per column: on, except off one time in twenty.
  struct Pair {
    std::uint32_t section1, section2;
    std::uint16_t x;
  };
  static constexpr Pair kCab[] = {
      {2111, 2112, 13},    {2121, 2122, 59},    {2131, 2132, 106},   {2141, 2142, 154},
      {2151, 2152, 201},   {2171, 2172, 297},   {2181, 2182, 344},   {2191, 2192, 394},
      {21101, 21102, 442}, {21111, 21112, 490}, {21121, 21122, 538}, {21131, 21132, 585},
      {21141, 21142, 634}, {21161, 21162, 731}, {21171, 21172, 780}, {21181, 21182, 828},
  };
  for (const Pair& p : kCab) {
    // Each section's breaker makes its own draw, so one of a pair can start off while the other is
    // on. Both stand in the same column, section 1 on page 2 and section 2 on page 3.
    RegisterBreaker(p.section1, p.x, 169, MostlyOn(), 2, 3, 0.69f);
    RegisterBreaker(p.section2, p.x, 169, MostlyOn(), 3, 3, 0.69f);
  }
  // The tambour panels: all off.
  static constexpr Pair kTambour[] = {{21321, 21322, 1798}, {21311, 21312, 1838}, {21301, 21302, 1878},
                                      {21291, 21292, 1916}, {21281, 21282, 1954}, {21271, 21272, 1992}};
  for (const Pair& p : kTambour) {
    RegisterBreaker(p.section1, p.x, 86, 0, 4, 3, 0.6f);
    RegisterBreaker(p.section2, p.x, 86, 0, 5, 3, 0.6f);
  }
}

void Vl82AddTerminalPins() {
  LoadTerminalPins(Vl82PinFile);
}

void Vl82BuildPneumatics() {
  Randomize();

  // Volumes, each followed by its pressure switch: 3 and 4 open their element from 2.0 up,
  // 71 and 72 close theirs from 6.0 up.
  struct Volume {
    std::int32_t id;
    float volume, pressure;
    std::uint32_t switchElement;
    float closeAt, openAt;
  };
  // An id is not an index: 33 stands fourth and 71 ninth. Code that needs a volume has to look it
  // up with AirVolumeIndexOf, as the gauges below do. A switch element of 0 marks a volume without
  // a pressure switch.
  static constexpr Volume kVolumes[] = {
      {1, 20.0f, 5.0f, 0, 0, 0},      {2, 10.0f, 5.0f, 0, 0, 0},   {3, 10.0f, 0, 51, 0, 2.0f},
      {33, 10.0f, 0, 0, 0, 0},        {4, 10.0f, 0, 52, 0, 2.0f},  {44, 10.0f, 0, 0, 0, 0},
      {5, 55.0f, 0, 0, 0, 0},         {6, 55.0f, 0, 0, 0, 0},      {71, 20.0f, 0, 43112, 6.0f, 0},
      {72, 20.0f, 0, 43212, 6.0f, 0}, {8, 1800.0f, 7.0f, 0, 0, 0}, {17, 40.0f, 0, 0, 0, 0},
  };
  for (const Volume& v : kVolumes) {
    RegisterAirVolume(v.id, v.volume, v.pressure);
    TAirVolume& a = AirVolumes[static_cast<std::size_t>(AirVolumeCount)];
    a.SwitchElementId = v.switchElement;
    a.SwitchPressure = v.closeAt;
    a.SwitchOffPressure = v.openAt;
  }

  // Cocks in registration order. A random-closed cock opens one time in twenty (a draw of 1),
  // a random-open one closes one time in twenty (a draw of 0).
  enum class Start { Closed, Open, RandomClosed, RandomOpen };
  struct Cock {
    std::uint32_t id;
    std::int16_t x, y;
    std::uint8_t page;
    Start start;
    bool turnedWhenOpen;
    float scale;
    std::uint8_t maxState;
  };
  // Rows with page 0 and no position start open and are not placed on a panel page. Only the two
  // three-way cocks have a third state, 2, and they start in 0. Ids 21 and 22 also occur among the
  // picture controls, but those sit in a separate table.
  static constexpr Cock kCocks[] = {
      {22, 937, 682, 1, Start::RandomClosed, false, 0.15f, 1},
      {111, 547, 146, 4, Start::RandomOpen, true, 0.4f, 1},
      {112, 547, 146, 5, Start::RandomOpen, true, 0.4f, 1},
      {Vl82ThreeWayCock1, 352, 475, 10, Start::Closed, false, 0.35f, 2},
      {Vl82ThreeWayCock2, 352, 475, 11, Start::Closed, false, 0.35f, 2},
      {881, 382, 378, 10, Start::RandomClosed, true, 0.35f, 1},
      {882, 382, 378, 11, Start::RandomClosed, true, 0.35f, 1},
      {811, 121, 144, 10, Start::RandomOpen, true, 0.35f, 1},
      {812, 121, 144, 11, Start::RandomOpen, true, 0.35f, 1},
      {851, 108, 784, 10, Start::RandomOpen, false, 0.35f, 1},
      {852, 108, 784, 11, Start::RandomOpen, false, 0.35f, 1},
      {41, 0, 0, 0, Start::Open, true, 1.0f, 1},
      {51, 0, 0, 0, Start::Open, true, 1.0f, 1},
      {21, 87, 298, 1, Start::RandomClosed, false, 0.15f, 1},
      {31, 1735, 758, 2, Start::Closed, true, 1.1f, 1},
      {871, 0, 0, 0, Start::Open, true, 1.0f, 1},
      {872, 0, 0, 0, Start::Open, true, 1.0f, 1},
      {9991, 0, 0, 0, Start::Open, true, 1.0f, 1},
      {9992, 0, 0, 0, Start::Open, true, 1.0f, 1},
      {9993, 780, 778, 4, Start::RandomClosed, true, 0.5f, 1},
      {9994, 780, 778, 5, Start::RandomClosed, true, 0.5f, 1},
  };
  for (const Cock& c : kCocks) {
    std::uint8_t state = c.start == Start::Open ? 1 : 0;
    if (c.start == Start::RandomClosed) state = Random(20) == 1 ? 1 : 0;
    if (c.start == Start::RandomOpen) state = Random(20) == 0 ? 0 : 1;
    RegisterAirCock(c.id, c.x, c.y, state, c.turnedWhenOpen ? 1 : 0, c.page, c.scale, c.maxState);
    // The three ids are kept in globals so that other code can tell these cocks apart; renumbering
    // a row in kCocks means changing its test here as well.
    if (c.id == 22) EndCockId = 22;
    if (c.id == 21) BrakePipeVentCockId = 21;
    if (c.id == 31) KeyCockId = 31;
  }

  // The pantograph valves: coil element and own cylinder volume share the id.
  RegisterSolenoidValve(24501, 33, 811, 0, 0, 0, 0, 1.0);
  // 33 and 44 are volumes from kVolumes, and 811 and 812 are cocks from kCocks, so these ids must
  // change together with those tables.
  RegisterSolenoidValve(24502, 44, 812, 0, 0, 0, 0, 1.0);

  // Gauges 1..12: the cab's (page 0, drawn by the cab drawing) and those of the panel pages.
  const auto pressure = [](std::int32_t id) {
    // Gives the address of the live pressure, so a gauge follows the volume without being updated.
    // The volumes must already be registered, and the array must not move afterwards.
    return &AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(id))].Pressure;
  };
  RegisterGauge(pressure(1), 2, 0, 0, 0, 0.5f, 15.0f);
  RegisterGauge(pressure(2), 2, 0, 0, 0, 0.5f, 15.0f);
  RegisterGauge(pressure(8), 2, 0, 0, 0, 0.5f, 15.0f);
  RegisterGauge(pressure(17), 2, 0, 0, 0, 0.5f, 15.0f);
  RegisterGauge(pressure(5), 2, 10, 276, 257, 0.5f, 15.0f);
  RegisterGauge(pressure(6), 2, 11, 276, 257, 0.5f, 15.0f);
  // The address is taken before RegisterVl82RunningGear fills the wheelsets, since Vl82Load builds
  // the pneumatics first. This relies on the array staying in place.
  RegisterGauge(&Wheelsets[1].MotorCurrent, 1, 0, 0, 0, 0, 3.0f);
  RegisterGauge(&Wheelsets[8].MotorCurrent, 1, 0, 0, 0, 0, 3.0f);
  RegisterGauge(&DcVoltmeter, 1, 0, 0, 0, 0, 3.0f);
  RegisterGauge(&AcVoltmeter, 1, 0, 0, 0, 0, 3.0f);
  RegisterGauge(pressure(71), 2, 12, 621, 603, 0.65f, 15.0f);
  RegisterGauge(pressure(72), 2, 13, 621, 603, 0.65f, 15.0f);

  // This comes after all volumes are registered and overrides their starting pressures, such as
  // 7.0 in volume 8. Volumes count from 1, so the loop includes AirVolumeCount itself.
  if (NoAir) {
    for (std::int32_t i = 1; i <= AirVolumeCount; ++i) AirVolumes[static_cast<std::size_t>(i)].Pressure = 0;
  }
}

void Vl82AddFaultCandidates() {
  struct Candidate {
    std::uint32_t id;
    std::uint8_t kind;
  };
  // 1222121 names no element: a fault drawn on it does nothing.
  static constexpr Candidate kCandidates[] = {
      {11, 0},      {12, 0},      {1001, 0},    {1002, 0},    {34012, 0},   {22389, 0},   {3401112, 0}, {3412728, 0},
      {66165, 0},   {64163, 0},   {3413940, 0}, {6501, 0},    {6502, 0},    {6901, 0},    {6902, 0},    {7301, 0},
      {7302, 0},    {1312101, 0}, {1312102, 0}, {1312301, 0}, {1312302, 0}, {1312601, 0}, {1312602, 0}, {133112, 0},
      {133212, 0},  {482134, 0},  {482234, 0},  {3182, 2},    {20801, 0},   {20802, 0},   {2241718, 0}, {2241516, 0},
      {84134, 0},   {84234, 0},   {82134, 0},   {82234, 0},   {11701, 0},   {11702, 0},   {23012, 0},   {151931, 2},
      {3184, 2},    {3185, 2},    {152611, 2},  {152612, 2},  {3186, 2},    {12801, 0},   {12802, 0},   {340910, 0},
      {1221121, 0}, {1222121, 0}, {2231617, 0}, {1201119, 0}, {1202119, 0}, {2231819, 0}, {26801, 0},   {26802, 0},
      {20701, 0},   {20702, 0},   {46156, 0},   {46256, 0},   {88112, 0},   {88212, 0},   {122112, 0},  {122212, 0},
      {113112, 0},  {113212, 0},  {1817111, 0}, {1817121, 0}, {1817211, 0}, {1817221, 0}, {264112, 0},  {264212, 0},
      {83112, 0},   {83212, 0},   {3175, 2},    {11, 2},      {12, 2},
  };
  for (const Candidate& c : kCandidates) AddFaultCandidate(c.id, c.kind);
}

void Vl82Load() {
  // The unit's own variables start as a fresh process has them, whatever an earlier run in the
  // process left (the tests run many in one).
  Vl82ResetVariables();
  const TSettingsItem number = GetSetting("LocNum");
  const std::int64_t n = Vl82LocoNumber(number.Value);
  // Only numbers 42 and 49 go without the EPT equipment; unreadable text counts as 0 and so has
  // it. The value must be set here because Vl82BuildScheme and RegisterVl82KeyControls both read
  // it.
  EptEquipped = (n == 42 || n == 49) ? 0 : 1;

  Vl82BuildScheme();
  Vl82RegisterBreakers();
  Vl82AddTerminalPins();
  Vl82BuildPneumatics();
  Vl82AddFaultCandidates();

  CabLightColor = 0xddffff;
  DriverEyeX = 0.77f;
  DriverEyeY = 5.9f;
  DriverEyeZ = 3.45f;
  LocoBrakeForceFactor = 14.0f;

  // The cab models lie in the folder named by the whole text of the number.
  const std::string folder = "data\\vl82\\" + number.Value + "\\";
  LoadVl82Sounds();
  LoadVl82CabModels(folder);
  // The folder uses the raw text of the setting while the equipment uses the parsed number: with
  // "42a" the unit is built as number 42 but takes its files from data\vl82\42a.
  RegisterVl82Sections(folder);
  RegisterVl82RunningGear();
  RegisterVl82Handbrakes();
  PlanCabZone1 = {110, 144, 176, 180};
  PlanCabZone2 = {197, 147, 221, 243};
  RegisterVl82Pages();
  RegisterVl82Sheets();
  RegisterVl82Lamps();
  RegisterVl82KeyControls();
  RegisterVl82PictureControls();
  RegisterVl82PanelSwitches();
}

namespace {

// This object is built during static initialization, before main, so it must not depend on objects
// in other files being ready. It holds only a constant and function addresses. C++ requires
// designated members to follow their declaration order, so the lines can't be sorted freely.
const LocoUnitRegistrar kVl82Unit{{
    .TypeCode = Vl82TypeCode,
    .Load = &Vl82Load,
    .Free = &Vl82Free,
    .MakeReady = &Vl82MakeReady,
    .HandleInput = &Vl82HandleInput,
    .StepEverySecond = &Vl82StepEverySecond,
    .StepEquipment = &Vl82StepEquipment,
    .StepPneumatics = &Vl82StepPneumatics,
    .StepOutputs = &Vl82StepOutputs,
    .DrawSection = &Vl82DrawSection,
    .DrawCab = &Vl82DrawCab,
    .DrawOverlay = &Vl82DrawOverlay,
}};

}  // namespace
