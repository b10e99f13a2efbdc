// The 2ES5K's load, ready state and free, and its row of the unit table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/cp1251.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/Track.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/engine_binding.h"
#include "sim/core/loco_units.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/resources_engine.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/es5k/es5k.h"
#include "sim/locos/es5k/es5k_logic.h"
#include "sim/locos/shared/diesel_unit.h"
#include "sim/locos/shared/panel_load.h"

using orv::SetShared;

namespace {

// "data\2es5k\" + the locomotive number + name (name starts with its own backslash). A number
// that is no plain folder name names no folder of its own.
std::string NumberFile(std::string_view name) {
  return NumberedUnitFile("2es5k", name);
}

// Each sound has a fixed slot number, and code elsewhere plays it by that number. Slot 29,
// tumbler.wav, is the one Es5kHandleInput plays as its click, so renumbering it here means
// changing kSlotClick in es5k_input.cpp too.
void LoadEs5kSounds() {
  struct Slot {
    const char* file;
    std::int32_t slot;
    bool loop;
  };
  static constexpr Slot kSlots[] = {
      {"Data\\sound\\2es5k\\ezda.wav", 7, true},      {"Data\\sound\\perestuk.wav", 10, false},
      {"Data\\sound\\brake_scr.wav", 13, true},       {"Data\\sound\\2es5k\\compr.wav", 18, true},
      {"Data\\sound\\2es5k\\gvon.wav", 19, false},    {"Data\\sound\\2es5k\\gvoff.wav", 20, false},
      {"Data\\sound\\2es5k\\svistok.wav", 21, true},  {"Data\\sound\\2es5k\\tifon.wav", 22, true},
      {"Data\\sound\\2es5k\\trans.wav", 23, true},    {"Data\\sound\\2es5k\\vent.wav", 24, true},
      {"Data\\sound\\2es5k\\tumbler.wav", 29, false},
  };
  for (const Slot& s : kSlots) LoadSoundSlot(s.file, s.slot, s.loop);
}

// Models are loaded strictly in list order. Both alternatives, with KLUB and without, fill the
// same ninth place, so the list has twenty entries either way and the later models keep their
// positions.
void LoadEs5kModels() {
  const bool klub = KlubInstalled != 0;
  const std::string_view kModels[] = {
      "\\pult.dmd",
      "\\2es5k_a.dmd",
      "\\cab.dmd",
      "\\kontroller.dmd",
      "\\reversivka.dmd",
      "\\strelka_amp.dmd",
      "\\strelka_man_black.dmd",
      "\\strelka_man_red.dmd",
      klub ? "\\saut.dmd" : "\\alsmu.dmd",
      "",  // the display: a shared model
      "\\tumb1.dmd",
      "\\night_prib.dmd",
      "\\tumb2.dmd",
      "\\kontr_skor.dmd",
      "\\lights.dmd",
      "\\lamp_tm.dmd",
      "\\saut.dmd",
      "\\lamp_s1.dmd",
      "\\lamp_red.dmd",
      "\\lamp_green.dmd",
  };
  for (std::string_view model : kModels) {
    // The empty name in tenth place stands for the display's model, which lies directly in
    // data\2es5k and not in the locomotive number's folder. Handling it inside the loop keeps its
    // place in the load order.
    if (model.empty())
      LoadLocoModel("data\\2es5k\\msud.dmd");
    else
      LoadLocoModel(NumberFile(model));
  }
}

// The order matters beyond this function: RegisterEs5kSections takes entry 2 of LocoTextures as
// the body texture of section 2. A picture added near the top would change which one that is.
void LoadEs5kTextures() {
  LoadLocoTexture(NumberFile("\\pult.bmp"), NoColorKey);
  LoadLocoTexture(NumberFile("\\kuzov.tga"), NoColorKey);
  LoadLocoTexture(NumberFile("\\cab.tga"), NoColorKey);
  // Follows the same KlubInstalled choice as the ninth model in LoadEs5kModels, so that model and
  // picture belong to the same device. Change the two conditions together.
  LoadLocoTexture(NumberFile(KlubInstalled != 0 ? "\\saut.bmp" : "\\alsmu.bmp"), NoColorKey);
  // The display's pictures, page 2 last.
  for (std::string_view page : {"msud1", "msud3", "msud4", "msud5", "msud6", "msud7", "msud2"})
    LoadLocoTexture("data\\2es5k\\" + std::string(page) + ".bmp", NoColorKey);
}

void RegisterEs5kSections() {
  AddLocoSection(2, 150601, 20101, 5760000, 0, 0);
  AddLocoSection(2, 150602, 20102, 5760000, 0, 0);
  // Without a second section there is no record to give a body to, so the function stops before it
  // touches LocoSections[2].
  if (LocoSectionCount < 2) return;
  // Section 2's body, drawn by the consist drawing; its model is no entry of the unit's list.
  TLocoSection& second = LocoSections[2];
  second.BodyModel = static_cast<std::int32_t>(EngineLoadModel(NumberFile("\\2es5k_b.dmd")));
  // Needs LoadEs5kTextures to have run before. When fewer textures are listed, the section gets
  // texture number 0 and nothing is read past the end of the list.
  second.BodyTexture = LocoTextures.size() > 2 ? LocoTextures[2] : 0;
}

void RegisterEs5kRunningGear() {
  struct Bogie {
    std::uint16_t x, y;
    std::uint8_t section;
    const char* texture;
  };
  // Bogies are numbered from 1 in row order: 1 and 2 belong to section 1, 3 and 4 to section 2.
  // The wheelset table below refers to them by these numbers, so the rows must not be reordered
  // alone.
  static constexpr Bogie kBogies[] = {
      {177, 324, 1, "data\\2es5k\\tel1.bmp"}, {763, 324, 1, ""}, {188, 735, 2, ""}, {774, 735, 2, ""}};
  // Two axles a bogie.
  for (const Bogie& b : kBogies) RegisterBogie(b.x, b.y, 2, b.section, b.texture, 1.0f);
  // Only bogie 1 is given a starting direction and traction here. It is also the bogie whose
  // direction, rheostatic brake and setpoint Es5kStatusText reports to the desk.
  Bogies[1].Direction = 1;
  Bogies[1].TractionEnabled = 1;

  struct Wheelset {
    std::uint16_t x, y;
    std::uint8_t bogie;
  };
  // The last number is the bogie's row in kBogies, counted from 1. For example, {826, 370, 2} is
  // the first axle of the bogie at x 763 in section 1, and {251, 781, 3} the first axle of section
  // 2.
  static constexpr Wheelset kWheelsets[] = {{240, 370, 1}, {443, 370, 1}, {826, 370, 2}, {1030, 370, 2},
                                            {251, 781, 3}, {454, 781, 3}, {837, 781, 4}, {1040, 781, 4}};
  bool first = true;
  for (const Wheelset& w : kWheelsets) {
    // All eight wheelsets are given the same air volume, Es5kBrakeCylinder, which
    // Es5kBuildPneumatics registers earlier in the load. Only the first one names a picture file.
    RegisterWheelset(w.x, w.y, Es5kTypeCode, 0, 0, 0, Es5kBrakeCylinder, w.bogie,
                     first ? "data\\loc\\kolpara_el.bmp" : "", 0.7);
    first = false;
  }
}

void RegisterEs5kHandbrakes() {
  struct Handbrake {
    std::uint8_t id;
    std::uint16_t x, y;
    const char* released;
    const char* applied;
  };
  static constexpr Handbrake kHandbrakes[] = {
      {4, 1187, 226, "data\\2es5k\\handbrake1_0.bmp", "data\\2es5k\\handbrake1_1.bmp"},
      {5, 65, 639, "data\\2es5k\\handbrake2_0.bmp", "data\\2es5k\\handbrake2_1.bmp"},
  };
  for (const Handbrake& h : kHandbrakes) {
    // Applied with probability 1/3: a draw of 0..2, negated; 0 applies.
    const std::int8_t before = HandbrakeCount;
    RegisterHandbrake(static_cast<std::int8_t>(-Random(3)), h.id, h.x, h.y, 1.0f, 1);
    // An unchanged count means the handbrake was refused. Handbrakes[HandbrakeCount] would then be
    // the record of an earlier one, and its pictures would be overwritten.
    if (HandbrakeCount == before) continue;
    THandbrake& t = Handbrakes[static_cast<std::size_t>(HandbrakeCount)];
    t.TextureOff = static_cast<std::uint16_t>(LoadTextureByExt(h.released, 0, BlueColorKey));
    t.TextureOn = static_cast<std::uint16_t>(LoadTextureByExt(h.applied, 0, BlueColorKey));
  }
}

void RegisterEs5kPages() {
  PlanCabZone1 = {69, 164, 203, 216};
  PlanCabZone2 = {418, 170, 465, 310};
  struct Page {
    std::uint8_t plan;
    std::uint16_t x1, y1, x2, y2;
    const char* picture;  // empty: the page before's
  };
  // Row order gives the page numbers 1 to 7 used by the tables below. Pages 2 and 3 show
  // tambur.bmp, 4 and 5 cab_azv.bmp, 6 and 7 relay_panel.bmp, with section 1 first in each pair.
  // Inserting a row shifts every later page, so the breaker, control and relay tables would have
  // to follow.
  static constexpr Page kPages[] = {
      {0, 0, 0, 0, 0, "data\\2es5k\\machinnoe.bmp"},
      {1, 262, 150, 302, 288, "data\\2es5k\\tambur.bmp"},
      {1, 977, 560, 1017, 701, ""},
      {1, 97, 231, 136, 268, "data\\2es5k\\cab_azv.bmp"},
      {1, 1146, 643, 1185, 680, ""},
      {1, 941, 181, 992, 268, "data\\2es5k\\relay_panel.bmp"},
      {1, 287, 592, 338, 679, ""},
  };
  for (const Page& p : kPages) RegisterCabPage(p.plan, p.x1, p.y1, p.x2, p.y2, p.picture, "");
}

void RegisterEs5kSheets() {
  // On a weak computer neither scheme sheet is registered, so code that uses the sheets has to
  // cope with there being none.
  if (WeakComputer) return;
  RegisterSchemeSheet(Es5kSheetPicture, ORV_CP1251("1 секция"));
  RegisterSchemeSheet("", ORV_CP1251("2 секция"));
}

void RegisterEs5kBreakers() {
  struct Row {
    std::uint32_t section1;
    std::uint16_t x, y;
    std::uint8_t page;  // section 1's; section 2's is the next
    float scale;
  };
  static constexpr Row kRows[] = {
      {1962101, 54, 19, 4, 0.97f},   {1962201, 132, 19, 4, 0.97f},  {1962301, 206, 19, 4, 0.97f},
      {1962401, 278, 19, 4, 0.97f},  {1962501, 351, 19, 4, 0.97f},  {1962601, 425, 19, 4, 0.97f},
      {1962701, 496, 19, 4, 0.97f},  {1962901, 61, 496, 4, 0.97f},  {1963001, 135, 496, 4, 0.97f},
      {1963101, 207, 496, 4, 0.97f}, {1963201, 279, 496, 4, 0.97f}, {1963301, 353, 496, 4, 0.97f},
      {1963401, 426, 496, 4, 0.97f}, {1963601, 500, 496, 4, 0.97f}, {1963501, 1228, 293, 2, 0.5f},
      {1962801, 1264, 293, 2, 0.5f}, {1963901, 1335, 293, 2, 0.5f}, {1964001, 1371, 293, 2, 0.5f},
      {1964501, 1515, 293, 2, 0.5f}, {1964601, 1552, 293, 2, 0.5f},
  };
  // Each row makes two breakers at the same place on neighbouring pages. Row 1962101 on page 4
  // gives 1962101 there and 1962102 on page 5.
  for (const Row& r : kRows) {
    // Each starts on with probability 19/20: a draw of 0..19, everything above 0 is on.
    RegisterBreaker(r.section1, r.x, r.y, static_cast<std::int8_t>(Random(20)), r.page, 3, r.scale);
    // A second draw, independent of the first, so the same breaker can start on in one section and
    // off in the other. Es5kMakeReady later overrides both with 1.
    RegisterBreaker(r.section1 + 1, r.x, r.y, static_cast<std::int8_t>(Random(20)),
                    static_cast<std::uint8_t>(r.page + 1), 3, r.scale);
  }
}

void RegisterEs5kControls() {
  struct Control {
    std::uint32_t id;
    std::int8_t start;
    std::int16_t key;
    std::int8_t max;
    std::uint8_t page;
    std::uint16_t x, y;
    bool click;
  };
  // A max of 0 marks a push button; SetControl in es5k_input.cpp still lets the desk set such a
  // control to 0 or 1. Keys are Windows virtual key codes, such as 80 for P. Rows on page 0 have
  // no place on a picture, while the six selector switches have no key and are placed on pages 2
  // and 3.
  static constexpr Control kControls[] = {
      {Es5kSwitchP, 0, 80, 1, 0, 0, 0, true},
      {Es5kButtonK, 0, 75, 0, 0, 0, 0, true},
      {Es5kSwitchI, 0, 73, 1, 0, 0, 0, true},
      {Es5kSwitchO, 0, 79, 1, 0, 0, 0, true},
      {Es5kSwitchJ, 0, 74, 1, 0, 0, 0, true},
      {Es5kSwitchC, 0, 67, 1, 0, 0, 0, true},
      {Es5kSwitchF, 0, 70, 1, 0, 0, 0, true},
      {Es5kSwitchR, 0, 82, 1, 0, 0, 0, true},
      {Es5kSwitchY, 0, 89, 1, 0, 0, 0, true},
      {Es5kFansSwitch, 1, 84, 1, 0, 0, 0, true},
      {Es5kButtonU, 0, 85, 0, 0, 0, 0, true},
      {Es5kButtonSpace, 0, 32, 0, 0, 0, 0, false},
      {Es5kButtonB, 0, 66, 0, 0, 0, 0, false},
      {Es5kSandButton, 0, 88, 0, 0, 0, 0, false},
      {Es5kButtonSlash, 0, 191, 0, 0, 0, 0, false},
      {Es5kCabLightSwitch, 0, 220, 1, 0, 0, 0, true},
      {Es5kSafetyDeviceSwitch, 0, 78, 1, 0, 0, 0, true},
      {Es5kSwitch8, 0, 56, 1, 0, 0, 0, true},
      {Es5kHeadlightSwitch, 0, 72, 2, 0, 0, 0, true},
      {Es5kSwitchG, 1, 71, 1, 0, 0, 0, true},
      {Es5kSwitch9, 1, 57, 1, 0, 0, 0, true},
      {Es5kSwitch0, 1, 48, 1, 0, 0, 0, true},
      {Es5kSelectorSwitch11, 0, 0, 2, 2, 896, 637, false},
      {Es5kSelectorSwitch12, 0, 0, 2, 3, 896, 637, false},
      {Es5kSelectorSwitch21, 0, 0, 2, 2, 784, 637, false},
      {Es5kSelectorSwitch22, 0, 0, 2, 3, 784, 637, false},
      {Es5kSelectorSwitch31, 0, 0, 2, 2, 674, 637, false},
      {Es5kSelectorSwitch32, 0, 0, 2, 3, 674, 637, false},
  };
  // Holds the pictures of the control registered last, so that the selector switches can share one
  // set. Twelve entries cover positions -2 to 9, which makes the index the position plus 2.
  std::array<std::uint16_t, 12> previous{};
  for (const Control& c : kControls) {
    const std::int32_t before = CabControlCount;
    RegisterCabControl(c.id, c.start, c.key, c.max, c.page, c.x, c.y, 1.0f);
    if (CabControlCount == before) continue;  // refused: nothing to give a click or pictures
    TCabControl& control = CabControls[static_cast<std::size_t>(CabControlCount)];
    if (c.click) control.ClickSound = 1;
    // This row loads the shared pictures, so it has to stay ahead of the other selector switches.
    if (c.id == Es5kSelectorSwitch11) {
      // One picture per position 0, 1, 2 (entries 2, 3, 4 of positions -2..9).
      control.PositionTextures[2] =
          static_cast<std::uint16_t>(LoadTextureByExt("data\\2es5k\\sa1_0.bmp", 0, BlueColorKey));
      control.PositionTextures[3] =
          static_cast<std::uint16_t>(LoadTextureByExt("data\\2es5k\\sa1_1.bmp", 0, BlueColorKey));
      control.PositionTextures[4] =
          static_cast<std::uint16_t>(LoadTextureByExt("data\\2es5k\\sa1_2.bmp", 0, BlueColorKey));
    } else if (c.page != 0) {
      // Copies the three picture numbers from the control before, without loading the files again.
      // The selector rows must stay together: a page 0 row between them would pass on its own
      // entries instead.
      for (std::size_t k = 2; k <= 4; ++k) control.PositionTextures[k] = previous[k];
    }
    previous = control.PositionTextures;
  }
}

// The relay pictures of both relay panels: per place, each contact's section-1 entry on page 6,
// then its section-2 entry on page 7 (a negative id shows the contact inverted).
void RegisterEs5kRelayPictures() {
  struct Place {
    std::uint16_t x, y;
    std::array<std::int32_t, 4> contacts;  // section 1; 0 ends the list
  };
  // The hundreds digit of an id is the section, always 1 in this table. A place with four contacts
  // has no closing 0; the size of the array ends the loop there.
  static constexpr Place kPlaces[] = {
      {80, 46, {-1201134, 1201112, 0, 0}},
      {300, 46, {-1202112, 1202134, 0, 0}},
      {512, 46, {-1204134, 1204156, 1204112, 0}},
      {712, 46, {1206134, 1206156, 1206112, 0}},
      {721, 373, {1215156, 1215134, 1215112, 0}},
      {509, 683, {1219156, 0, 0, 0}},
      {716, 683, {-1221156, 1221112, 1221178, 1221134}},
      {86, 1009, {1222112, 1222156, 1222134, 0}},
      {509, 1009, {-1240134, 1240112, 0, 0}},
      {718, 1009, {-1241112, 1241134, 0, 0}},
      {89, 1317, {1243134, 1243112, 0, 0}},
      {298, 1317, {1244134, 1244112, 0, 0}},
      {85, 1631, {-1247134, 1247112, 0, 0}},
      {298, 1631, {1248112, 0, 0, 0}},
  };
  // Contacts of section 1's scheme alone: no picture on page 7.
  const auto section1Only = [](std::int32_t id) { return id == 1222112 || id == 1248112; };
  // The three pictures are loaded once, for the first contact that is accepted, and their numbers
  // are then copied to every later contact on both pages.
  std::array<std::uint16_t, 5> pictures{};
  bool first = true;
  const auto add = [&](std::int32_t id, std::uint8_t page, std::uint16_t x, std::uint16_t y) {
    const std::int32_t before = PanelSwitchCount;
    RegisterPanelSwitch(id, page, 1, 0, 0, x, y, 1.0f);
    // A refused contact leaves the count as it was, and the record at that index would belong to
    // an earlier contact. Returning here also leaves the picture loading to the next accepted one.
    if (PanelSwitchCount == before) return;
    TPanelSwitch& s = PanelSwitches[static_cast<std::size_t>(PanelSwitchCount)];
    if (first) {
      // The drawn states -1 (closed), 0 (open) and 1 (held by the click): entries 1, 2, 3 of -2..2.
      pictures[1] = static_cast<std::uint16_t>(LoadTextureByExt("data\\2es5k\\rkz-1.bmp", 0, BlueColorKey));
      pictures[2] = static_cast<std::uint16_t>(LoadTextureByExt("data\\2es5k\\rkz0.bmp", 0, BlueColorKey));
      pictures[3] = static_cast<std::uint16_t>(LoadTextureByExt("data\\2es5k\\rkz1.bmp", 0, BlueColorKey));
      first = false;
    }
    for (std::size_t k = 1; k <= 3; ++k) s.Textures[k] = pictures[k];
  };
  for (const Place& p : kPlaces) {
    for (std::int32_t c : p.contacts) {
      if (c == 0) break;
      add(c, 6, p.x, p.y);
      // The sign only says how the contact is shown, so it is removed before the id is compared
      // with the section 1 exceptions.
      if (section1Only(c < 0 ? -c : c)) continue;
      // The shift goes away from zero so that an inverted contact stays inverted: 1201112 becomes
      // 1201212, and -1201134 becomes -1201234. Adding 100 to a negative id would turn the section
      // digit to 0.
      add(c < 0 ? c - 100 : c + 100, 7, p.x, p.y);  // the section digit: 1 -> 2
    }
  }
}

}  // namespace

// Volumes come first, then cocks, then gauges, because a gauge keeps the address of the pressure
// it shows. A volume registered after the gauges could move the records and leave those addresses
// pointing at old memory.
void Es5kBuildPneumatics() {
  RegisterAirVolume(Es5kEqualisingReservoir, 20.0f, 5.0f);
  RegisterAirVolume(Es5kBrakePipeGauge, 10.0f, 5.0f);
  RegisterAirVolume(Es5kMainReservoir, 1800.0f, 7.0f);
  RegisterAirVolume(Es5kBrakeCylinder, 20.0f, 0.0f);
  RegisterAirVolume(Es5kBrakeCylinder1, 40.0f, 0.0f);
  RegisterAirVolume(Es5kBrakeCylinder2, 40.0f, 0.0f);

  RegisterAirCock(Es5kEndCock, 1227, 763, 0, 0, 1, 0.15, 1);
  EndCockId = static_cast<std::int32_t>(Es5kEndCock);
  RegisterAirCock(Es5kBrakeValveCock, 0, 0, 1, 0, 0, 1.0, 1);
  KeyCockId = static_cast<std::int32_t>(Es5kBrakeValveCock);
  // Open with probability 1/20: a draw of 0..19, negated; only -1 opens.
  RegisterAirCock(Es5kBrakePipeVentCock, 53, 352, static_cast<std::uint8_t>(-Random(20)), 0, 1, 0.15, 1);
  BrakePipeVentCockId = static_cast<std::int32_t>(Es5kBrakePipeVentCock);

  // The volumes are all registered: their records stay where they are from now on.
  for (std::int32_t id : {Es5kEqualisingReservoir, Es5kBrakePipeGauge, Es5kMainReservoir, Es5kBrakeCylinder}) {
    // Valid indexes start at 1, so 0 or less counts as not found. A volume that is missing simply
    // gets no gauge.
    const std::int32_t index = AirVolumeIndexOf(id);
    if (index <= 0 || static_cast<std::size_t>(index) >= AirVolumes.size()) continue;
    RegisterGauge(&AirVolumes[static_cast<std::size_t>(index)].Pressure, 2, 0, 0, 0, 0.5f, 15.0f);
  }
  RegisterGauge(&Wheelsets[1].MotorCurrent, 1, 0, 0, 0, 0.0f, 10.0f);
  RegisterGauge(&Wheelsets[1].FieldCurrent, 1, 0, 0, 0, 0.0f, 10.0f);
  RegisterGauge(&Bogies[1].Setpoint, 1, 0, 0, 0, 0.0f, 10.0f);
  for (float* value : {&Es5kGaugeValue1, &Es5kGaugeValue2, &Es5kGaugeValue3, &Es5kGaugeValue4})
    RegisterGauge(value, 1, 0, 0, 0, 0.0f, 5.0f);
}

// Pages are registered ahead of the breakers, controls and relay pictures, which name them by
// number.
void Es5kRegisterPanels() {
  RegisterEs5kPages();
  RegisterEs5kSheets();
  RegisterEs5kBreakers();
  RegisterEs5kControls();
  RegisterEs5kRelayPictures();
}

void Es5kResetVariables() {
  Es5kMainSwitch1 = Es5kMainSwitch2 = 0;
  Es5kLineVoltage = 0;
  Es5kPantographHeight1 = Es5kPantographHeight2 = 0;
  Es5kControllerPosition = 0;
  Es5kReverser = 0;
  Es5kFieldUpRequest = Es5kFieldDownRequest = 0;
  Es5kDisplayPage = 0;
  // The sub-page runs over 1 and 2, not from 0: key 2 raises it by one, and a result of 3 goes
  // back to 1. Page 0, in contrast, is the unpowered display, which StepDisplayKeys leaves once
  // element 151101 has potential 1.
  Es5kDisplaySubPage = 1;
  Es5kDisplayTexture = 0;
  Es5kGaugeValue1 = Es5kGaugeValue2 = Es5kGaugeValue3 = Es5kGaugeValue4 = 0;
  Es5kSpeedSetting = 0;
  Es5kCurrentLimit = 0;
  Es5kMotorMode = 0;
  Es5kLineCurrent = 0;
}

// The order of the steps counts. The reset comes first because it also zeroes Es5kDisplayTexture,
// which the last step fills. Air volumes exist before the wheelsets that name one, and textures
// before the sections that pick one from the list.
void Es5kLoad() {
  // The unit's own variables start as a fresh process has them, whatever an earlier run in the
  // process left (the tests run many in one).
  Es5kResetVariables();
  Es5kBuildScheme();
  Es5kBuildPneumatics();
  Es5kAddTerminalPins();

  CabLightColor = 0xddffff;
  CabLightX = 0.83f;
  CabLightY = 7.77f;
  CabLightZ = 3.13f;
  DriverEyeX = 0.58f;
  DriverEyeY = 6.62f;
  DriverEyeZ = 3.5f;
  LocoBrakeForceFactor = 16.0f;

  LoadEs5kSounds();
  LoadEs5kModels();
  LoadEs5kTextures();
  RegisterEs5kSections();
  RegisterEs5kRunningGear();
  // Has to come before the handbrakes and breakers, whose starting states are drawn at random.
  Randomize();
  RegisterEs5kHandbrakes();
  Es5kRegisterPanels();

  // The engine function is optional. Without it the texture number stays 0, so whatever draws the
  // display must accept 0 as no texture.
  Es5kDisplayTexture = Vx.CreateTextureToRenderIn ? Vx.CreateTextureToRenderIn(518, 389) : 0;
}

// Replaces the random starting states of the load with a fixed ready state, so it has to run after
// Es5kLoad has registered the breakers and controls.
void Es5kMakeReady() {
  ReadyVentCockAndHandbrakes();  // BrakePipeVentCockId is Es5kBrakePipeVentCock
  // Breakers are counted from 1, hence the inclusive end; the second test keeps the index inside
  // the container even if the count is larger.
  for (std::int32_t i = 1; i <= BreakerCount && static_cast<std::size_t>(i) < Breakers.size(); ++i)
    SetShared(Breakers[static_cast<std::size_t>(i)].State, std::uint8_t{1});
  // The selector switches are loaded in position 0 and are put in the middle one of their three
  // positions here.
  for (std::uint32_t id : {Es5kSelectorSwitch11, Es5kSelectorSwitch12, Es5kSelectorSwitch21, Es5kSelectorSwitch22,
                           Es5kSelectorSwitch31, Es5kSelectorSwitch32})
    SetCabControlPosition(id, 1);
}

// Nothing is cleared here, since Es5kLoad resets the unit's variables itself before each run.
void Es5kFree() {}

namespace {
// A static object, so the row is handed over during program start-up without any call from here.
// The named initialisers must keep the order in which the row's members are declared, or the code
// does not compile.
const LocoUnitRegistrar kEs5k{{.TypeCode = Es5kTypeCode,
                               .Load = &Es5kLoad,
                               .Free = &Es5kFree,
                               .MakeReady = &Es5kMakeReady,
                               .HandleInput = &Es5kHandleInput,
                               .StepEverySecond = &Es5kStepEverySecond,
                               .StepEquipment = &Es5kStepEquipment,
                               .StepPneumatics = &Es5kStepPneumatics,
                               .StepOutputs = &Es5kStepOutputs,
                               .RenderDisplay = {&Es5kRenderDisplay},
                               .DrawSection = &Es5kDrawSection,
                               .DrawCab = &Es5kDrawCab,
                               .DrawOverlay = &Es5kDrawOverlay}};
}  // namespace
