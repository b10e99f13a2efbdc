/*
 * Turns a unit's panel rows into live records and later puts those records into their ready state.
 * The registering functions add an entry to a shared table, and several then complete the entry
 * that the table's count now points to, so nothing else may be registered between the two steps.
 * Rows can borrow pictures from earlier rows, and random starts draw from one generator, so the
 * order of rows matters. The ready-state functions reach entries by index from 1 or by id and
 * write through SetShared, since these values are shared across threads.
 */
#include "sim/locos/shared/panel_load.h"

#include <algorithm>
#include <cstddef>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/locos/shared/unit_tables.h"

namespace {

// The index goes straight into the table, so the id must belong to a control that is already
// registered when another row borrows from it.
TCabControl& ControlById(std::uint32_t id) {
  return CabControls[static_cast<std::size_t>(ControlIndexOf(id))];
}

void SetControlPictures(const PanelControlRow& row) {
  TCabControl& c = CabControls[static_cast<std::size_t>(CabControlCount)];
  if (row.PicturesOf != 0) {
    c.PositionTextures = ControlById(row.PicturesOf).PositionTextures;
    return;
  }
  // A slot is the position plus 2, so picture 0 serves position 0, and slots 0 and 1 belong to
  // positions -2 and -1. An entry with neither file nor control ends the list, and the later slots
  // stay as registered.
  for (std::size_t p = 0; p < row.Pictures.size(); ++p) {
    const PanelControlPicture& picture = row.Pictures[p];
    std::uint16_t texture = 0;
    if (!picture.File.empty())
      texture = LoadTableTexture(picture.File, PanelColorKey(row.Keyed));
    else if (picture.Control != 0)
      texture = ControlById(picture.Control).PositionTextures[static_cast<std::size_t>(picture.Position + 2)];
    else
      break;
    c.PositionTextures[p + 2] = texture;
  }
}

void SetSwitchPictures(const PanelSwitchRow& row) {
  TPanelSwitch& s = PanelSwitches[static_cast<std::size_t>(PanelSwitchCount)];
  // For the first switch this is entry 0, as registered switches start at 1.
  const TPanelSwitch& previous = PanelSwitches[static_cast<std::size_t>(PanelSwitchCount - 1)];
  auto slot = [](std::int8_t state) { return static_cast<std::size_t>(state + 2); };
  // Files are loaded first, then copies from the previous switch, then copies within this one. A
  // FromSelf slot can therefore use a picture from either earlier pass, wherever it stands in the
  // row. State -1 means slot 1.
  for (std::size_t k = 0; k < row.Pictures.size(); ++k)
    if (!row.Pictures[k].File.empty()) s.Textures[k] = LoadTableTexture(row.Pictures[k].File, PanelColorKey(row.Keyed));
  for (std::size_t k = 0; k < row.Pictures.size(); ++k)
    if (row.Pictures[k].FromPrevious != PanelNoSlot)
      s.Textures[k] = previous.Textures[slot(row.Pictures[k].FromPrevious)];
  for (std::size_t k = 0; k < row.Pictures.size(); ++k)
    if (row.Pictures[k].FromSelf != PanelNoSlot) s.Textures[k] = s.Textures[slot(row.Pictures[k].FromSelf)];
}

// Index 0 changes nothing, and a negative index cast to size_t becomes huge and fails the size
// test.
void SetCockOpen(std::size_t index, std::uint8_t open) {
  if (index > 0 && index < AirCocks.size()) orv::SetShared(AirCocks[index].Open, open);
}

}  // namespace

std::int32_t PanelColorKey(bool keyed) {
  return keyed ? BlueColorKey : NoColorKey;
}

// Both types are one byte wide, so a potential of -1 reads as 255 through this pointer. It points
// into the element itself, which must outlive it.
std::uint8_t* ElementStateByte(std::int8_t& potential) {
  return reinterpret_cast<std::uint8_t*>(&potential);
}

void RegisterPanelPages(std::span<const PanelPageRow> pages, const std::string& numberedFolder) {
  for (const PanelPageRow& p : pages) {
    const std::string file = p.PlanPage == 255 ? numberedFolder + std::string(p.File) : std::string(p.File);
    RegisterCabPage(p.PlanPage, static_cast<std::uint16_t>(p.HotX1), static_cast<std::uint16_t>(p.HotY1),
                    static_cast<std::uint16_t>(p.HotX2), static_cast<std::uint16_t>(p.HotY2), file, p.Caption);
  }
}

void RegisterPanelControl(const PanelControlRow& row, std::int8_t initial) {
  RegisterCabControl(row.Id, initial, row.Key, row.Max, row.Page, static_cast<std::uint16_t>(row.X),
                     static_cast<std::uint16_t>(row.Y), row.Scale);
  SetControlPictures(row);
  CabControls[static_cast<std::size_t>(CabControlCount)].ClickSound = row.ClickSound;
}

void RegisterPanelSwitchRow(const PanelSwitchRow& row) {
  RegisterPanelSwitch(row.Id, row.Page, row.CanSwitchOn, row.CanSwitchOff, row.ClickClosesContact,
                      static_cast<std::uint16_t>(row.X), static_cast<std::uint16_t>(row.Y), row.Scale);
  SetSwitchPictures(row);
  // The draw is made only for RandomOpen rows, so the other rows leave the generator's sequence
  // alone.
  if (row.RandomOpen && Random(20) == 0) PanelSwitches[static_cast<std::size_t>(PanelSwitchCount)].Position = 2;
}

void RegisterPanelDoors(std::span<const PanelDoorRow> doors) {
  for (const PanelDoorRow& d : doors) {
    const std::uint8_t closed = d.RandomClosed ? static_cast<std::uint8_t>(Random(20)) : std::uint8_t{1};
    // Taken before RegisterDoor raises DoorCount, after which the same index would name the new
    // door. The first door has no predecessor and falls back to 0.
    const std::uint16_t previous = DoorCount >= 1 ? Doors[static_cast<std::size_t>(DoorCount)].Texture : 0;
    RegisterDoor(closed, d.Page, static_cast<std::uint16_t>(d.X1), static_cast<std::uint16_t>(d.Y1),
                 static_cast<std::uint16_t>(d.X2), static_cast<std::uint16_t>(d.Y2), d.Interlock, d.HingeSide);
    // A .tga picture loads without a colour key whatever Keyed says, and a row with no picture
    // keeps the previous door's texture.
    std::uint16_t texture = previous;
    if (d.Picture.ends_with(".tga"))
      texture = static_cast<std::uint16_t>(LoadTextureByExt(d.Picture, 0, NoColorKey));
    else if (!d.Picture.empty())
      texture = LoadTableTexture(d.Picture, PanelColorKey(d.Keyed));
    Doors[static_cast<std::size_t>(DoorCount)].Texture = texture;
  }
}

void RegisterPanelBreakers(std::span<const PanelBreakerRow> breakers) {
  for (const PanelBreakerRow& b : breakers) {
    const std::int8_t state = b.Random ? static_cast<std::int8_t>(Random(20)) : static_cast<std::int8_t>(b.On ? 1 : 0);
    RegisterBreaker(b.Id, static_cast<std::uint16_t>(b.X), static_cast<std::uint16_t>(b.Y), state, b.Page, b.Kind,
                    b.Scale);
  }
}

// Random starts pass on the raw draw, 0..19, for RegisterAirCock to interpret. MostlyOpen stays
// closed only on 0, so 19 in 20 open. MostlyClosed is negated, and only a draw of 1, stored as
// byte 255, reads as open.
std::uint8_t PanelCockStartState(PanelCockStart start) {
  switch (start) {
    case PanelCockStart::Closed:
      return 0;
    case PanelCockStart::Open:
      return 1;
    case PanelCockStart::MostlyOpen:
      return static_cast<std::uint8_t>(Random(20));
    case PanelCockStart::MostlyClosed:
      return static_cast<std::uint8_t>(-Random(20));
  }
  return 0;
}

void RegisterPanelCocks(std::span<const PanelCockRow> cocks) {
  for (const PanelCockRow& c : cocks)
    RegisterAirCock(c.Id, c.X, c.Y, PanelCockStartState(c.Start), c.IconTurned, c.Page, c.Scale, 1);
}

void RegisterPanelValves(std::span<const PanelValveRow> valves) {
  for (const PanelValveRow& v : valves) {
    RegisterSolenoidValve(v.Id, v.Source, v.Cock, v.Page, static_cast<std::uint16_t>(v.X),
                          static_cast<std::uint16_t>(v.Y), v.Angle, v.Scale);
    // The sign of the id is dropped for the lookup, so a valve with id -12 sets volume 12. If no
    // such volume is found, OwnVolume is not applied.
    const std::int32_t own = AirVolumeIndexOf(v.Id < 0 ? -v.Id : v.Id);
    if (own > 0 && static_cast<std::size_t>(own) < AirVolumes.size())
      AirVolumes[static_cast<std::size_t>(own)].Volume = v.OwnVolume;
  }
}

void SetCabControlPosition(std::uint32_t id, std::int8_t position) {
  const std::int32_t i = ControlIndexOf(id);
  if (i > 0 && static_cast<std::size_t>(i) < CabControls.size())
    orv::SetShared(CabControls[static_cast<std::size_t>(i)].Position, position);
}

void ReadyBreakers(std::uint32_t keepId) {
  const auto count = static_cast<std::size_t>(BreakerCount);
  // Two passes, so that the first breaker is armed only after all the chosen ones are on.
  for (std::size_t b = 1; b <= count && b < Breakers.size(); ++b)
    if (keepId == 0 || Breakers[b].Id != keepId) orv::SetShared(Breakers[b].State, std::uint8_t{1});
  for (std::size_t b = 1; b <= count && b < Breakers.size(); ++b)
    if (keepId == 0 || Breakers[b].Id != keepId) orv::SetShared(Breakers[b].Armed, std::uint8_t{1});
}

void ReadyDoors() {
  for (std::size_t d = 1; d <= static_cast<std::size_t>(DoorCount) && d < Doors.size(); ++d) {
    TDoor& door = Doors[d];
    orv::SetShared(door.Closed, std::uint8_t{1});
    // A door whose interlock names no element is closed and nothing else happens.
    SetDeclaredElementContact(door.InterlockElementId, true);
  }
}

void ReleaseHandbrakes() {
  for (int h = 1; h <= HandbrakeCount && h <= MaxHandbrakes; ++h)
    orv::SetShared(Handbrakes[static_cast<std::size_t>(h)].Applied, std::uint8_t{0});
}

void ReadyVentCockAndHandbrakes() {
  const std::int32_t vent = AirCockIndexOf(static_cast<std::uint32_t>(BrakePipeVentCockId));
  if (vent > 0 && static_cast<std::size_t>(vent) < AirCocks.size())
    orv::SetShared(AirCocks[static_cast<std::size_t>(vent)].Open, std::uint8_t{0});
  ReleaseHandbrakes();
}

// The ids are also stored globally; ReadyVentCockAndHandbrakes finds the vent cock that way.
void RegisterThreeAirCocks(std::int16_t endX, std::int16_t endY, std::int16_t ventX, std::int16_t ventY,
                           double iconScale, bool ventOpensAtRandom) {
  RegisterAirCock(3, endX, endY, 0, 0, 1, iconScale, 1);
  EndCockId = 3;
  RegisterAirCock(1, 0, 0, 0, 0, 0, 1.0, 1);
  KeyCockId = 1;
  // The cock takes the draw negated, and only -1 reads as open: one load in twenty.
  const auto vent = ventOpensAtRandom ? static_cast<std::uint8_t>(-Random(20)) : std::uint8_t{0};
  RegisterAirCock(2, ventX, ventY, vent, 0, 1, iconScale, 1);
  BrakePipeVentCockId = 2;
}

// Closing runs last, so an id in both lists ends closed. With keep {3} and closed {2}, cock 1
// opens, 3 is untouched, and 2 is opened and then closed; listing 2 in keep as well avoids that
// brief opening.
void ReadyAirCocks(std::initializer_list<std::uint32_t> keep, std::initializer_list<std::uint32_t> closed) {
  for (std::size_t c = 1; c <= static_cast<std::size_t>(AirCockCount) && c < AirCocks.size(); ++c) {
    const bool kept = std::any_of(keep.begin(), keep.end(),
                                  [c](std::uint32_t id) { return static_cast<std::size_t>(AirCockIndexOf(id)) == c; });
    if (!kept) SetCockOpen(c, 1);
  }
  for (std::uint32_t id : closed) SetCockOpen(static_cast<std::size_t>(AirCockIndexOf(id)), 0);
}

// The search goes on after a match, so several switches on one element all get the position.
void SetPanelSwitchPositions(std::initializer_list<std::uint32_t> elements, std::uint8_t position) {
  for (std::uint32_t id : elements)
    for (std::size_t s = 1; s <= static_cast<std::size_t>(PanelSwitchCount) && s < PanelSwitches.size(); ++s)
      if (PanelSwitches[s].Id == id) orv::SetShared(PanelSwitches[s].Position, position);
}
