/*
 * Fills the cab's tables while a locomotive loads and empties them again. A registration checks
 * its limits first, then raises the count and writes the row, so the count is also the index of
 * the newest row; for controls, breakers and handbrakes a map leads from the id back to that row.
 * Call order matters: a page or lamp without a file name, and each handbrake after the first,
 * takes its textures from the row before, and breakers and doors change circuit elements that must
 * already be registered.
 */
#include "sim/core/cab_tables.h"

#include <string>

#include "sim/core/resources.h"

std::int16_t CabControlIndex[MaxCircuitId + 1];
std::int16_t BreakerIndex[MaxCircuitId + 1];

namespace {

// Guards the fixed-size index maps: a larger id would write past their end. The refusal is
// reported and the caller leaves without adding a row.
bool IdInMap(std::uint32_t id, std::string_view what) {
  if (id <= static_cast<std::uint32_t>(MaxCircuitId)) return true;
  ReportRefusedRegistration(std::string(what) + " " + std::to_string(id) + " is beyond the highest id " +
                            std::to_string(MaxCircuitId));
  return false;
}

}  // namespace

void RegisterCabControl(std::uint32_t Id, std::int8_t Position, std::int16_t Key, std::int8_t MaxPosition,
                        std::uint8_t Page, std::uint16_t X, std::uint16_t Y, float Scale) {
  if (!IdInMap(Id, "cab control")) return;
  // The limit is INT16_MAX because the row number must fit the 16-bit entries of CabControlIndex.
  if (!RoomForOneMore(CabControlCount, INT16_MAX, "CabControls")) return;
  ++CabControlCount;
  TCabControl& c = CabControls.Append();
  c.Id = Id;
  // A negative maximum means a wrapping control: its start position is kept as given.
  c.Position = (MaxPosition > 0 && Position > MaxPosition) ? MaxPosition : Position;
  c.Key = Key;
  c.MaxPosition = MaxPosition;
  c.Page = Page;
  c.X = X;
  c.Y = Y;
  c.Scale = Scale;
  // Registering the same id twice keeps both rows, but the map then leads to the newer one.
  CabControlIndex[Id] = static_cast<std::int16_t>(CabControlCount);
}

void RegisterCabPage(std::uint8_t PlanPage, std::uint16_t HotX1, std::uint16_t HotY1, std::uint16_t HotX2,
                     std::uint16_t HotY2, std::string_view FileName, std::string_view Caption) {
  if (!RoomForOneMore(CabPageCount, INT32_MAX, "CabPages")) return;
  std::uint16_t texture = 0;
  if (!FileName.empty()) {
    texture = LoadTableTexture(FileName, NoColorKey);
  } else if (CabPageCount >= 1) {
    // The count hasn't been raised yet, so it still points at the previous page, whose texture is
    // shared. A first page without a file name keeps texture 0.
    texture = CabPages[static_cast<std::size_t>(CabPageCount)].Texture;
  }
  ++CabPageCount;
  TCabPage& p = CabPages.Append();
  p.Texture = texture;
  p.Caption = std::string(Caption.substr(0, CabPageCaptionMaxLength));
  p.PlanPage = PlanPage;
  p.HotX1 = HotX1;
  p.HotY1 = HotY1;
  p.HotX2 = HotX2;
  p.HotY2 = HotY2;
  const TextureSize size = GetTableTextureSize(texture);
  p.Width = size.Width;
  p.Height = size.Height;
}

void RegisterBreaker(std::uint32_t Id, std::uint16_t X, std::uint16_t Y, std::int8_t State, std::uint8_t Page,
                     std::uint8_t Kind, float Scale) {
  if (!IdInMap(Id, "breaker")) return;
  if (!RoomForOneMore(BreakerCount, INT16_MAX, "Breakers")) return;
  ++BreakerCount;
  TBreaker& b = Breakers.Append();
  b.Id = Id;
  b.X = X;
  b.Y = Y;
  // Any positive start state is stored as 1, so 3 becomes 1.
  b.State = State > 0 ? 1 : static_cast<std::uint8_t>(State);
  b.Armed = 1;
  b.Page = Page;
  b.Kind = Kind;
  b.Scale = Scale;
  BreakerIndex[Id] = static_cast<std::int16_t>(BreakerCount);
  // From now on the breaker drives its element's contact.
  if (const std::int32_t e = ElementIndexOf(Id); e > 0) {
    // The contact starts at 0 even when the breaker is registered as on. If no element has this id
    // yet, the step is skipped and not made up for here, so elements have to be registered first.
    CircuitElements[static_cast<std::size_t>(e)].Load = 100;
    CircuitElements[static_cast<std::size_t>(e)].Contact = 0;
  }
}

// The table keeps the State pointer itself, so the byte it points to must outlive the row.
void RegisterIndicatorLamp(std::uint8_t* State, std::uint16_t X, std::uint16_t Y, std::uint8_t Page,
                           std::string_view FileStem, float Scale, std::uint8_t Alpha) {
  if (!RoomForOneMore(IndicatorLampCount, MaxIndicatorLamps, "IndicatorLamps")) return;
  std::uint16_t t1 = 0, t2 = 0, t3 = 0;
  if (!FileStem.empty()) {
    const std::string stem(FileStem);
    // A stem "lamp" loads lamp1.bmp, lamp2.bmp and lamp3.bmp.
    t1 = LoadTableTexture(stem + "1.bmp", BlueColorKey);
    t2 = LoadTableTexture(stem + "2.bmp", BlueColorKey);
    t3 = LoadTableTexture(stem + "3.bmp", BlueColorKey);
  } else if (IndicatorLampCount >= 1) {
    // As with the pages, the count read here is still the previous lamp's index, so this must come
    // before the increment.
    const TIndicatorLamp& prev = IndicatorLamps[static_cast<std::size_t>(IndicatorLampCount)];
    t1 = prev.Texture1;
    t2 = prev.Texture2;
    t3 = prev.Texture3;
  }
  ++IndicatorLampCount;
  TIndicatorLamp& l = IndicatorLamps[static_cast<std::size_t>(IndicatorLampCount)];
  // The fixed array reuses its slots, so clear the row before filling it.
  l = {};
  l.State = State;
  l.X = X;
  l.Y = Y;
  l.Scale = Scale;
  l.Page = Page;
  l.Texture1 = t1;
  l.Texture2 = t2;
  l.Texture3 = t3;
  l.Phase = 10;
  l.Alpha = Alpha;
}

void RegisterGauge(float* Value, std::uint8_t Kind, std::uint8_t Page, std::uint16_t X, std::uint16_t Y, float Scale,
                   float Rate) {
  if (!RoomForOneMore(GaugeCount, INT32_MAX, "Gauges")) return;
  ++GaugeCount;
  TGauge& g = Gauges.Append();
  // The pointer is stored, not the number behind it: the gauge can follow later changes, and the
  // variable must live as long as the row.
  g.Value = Value;
  g.Needle = 0.0;
  g.Page = Page;
  g.X = X;
  g.Y = Y;
  g.Scale = Scale;
  g.Kind = Kind;
  g.Rate = Rate;
}

void RegisterDoor(std::uint8_t Closed, std::uint8_t Page, std::uint16_t X1, std::uint16_t Y1, std::uint16_t X2,
                  std::uint16_t Y2, std::uint32_t InterlockElementId, std::uint8_t HingeSide) {
  if (!RoomForOneMore(DoorCount, INT32_MAX, "Doors")) return;
  ++DoorCount;
  TDoor& d = Doors.Append();
  // Values above 1 count as closed, so Closed holds only 0 or 1.
  d.Closed = Closed > 1 ? 1 : Closed;
  d.Page = Page;
  d.X1 = X1;
  d.Y1 = Y1;
  d.X2 = X2;
  d.Y2 = Y2;
  d.InterlockElementId = InterlockElementId;
  d.HingeSide = HingeSide;
  // An open door breaks its interlock circuit (an unregistered id lands on the placeholder).
  if (d.Closed == 0 && InterlockElementId > 0) ElementById(InterlockElementId).Contact = 0;
}

void RegisterPanelSwitch(std::int32_t Id, std::uint8_t Page, std::uint8_t UsesPosition1, std::uint8_t UsesPosition2,
                         std::uint8_t PushButton, std::uint16_t X, std::uint16_t Y, float Scale) {
  if (!RoomForOneMore(PanelSwitchCount, INT32_MAX, "PanelSwitches")) return;
  ++PanelSwitchCount;
  TPanelSwitch& s = PanelSwitches.Append();
  // Widen before negating: the lowest int32 has no positive twin.
  const std::int64_t id = Id;
  s.Id = static_cast<std::uint32_t>(id < 0 ? -id : id);
  // The sign of the id carries the inversion: -45 is stored as id 45 with Inverted 1, while 45
  // keeps Inverted 0.
  s.Inverted = id < 0 ? 1 : 0;
  s.Page = Page;
  s.UsesPosition1 = UsesPosition1;
  s.UsesPosition2 = UsesPosition2;
  s.PushButton = PushButton;
  s.X = X;
  s.Y = Y;
  s.Scale = Scale;
}

void RegisterHandbrake(std::int8_t State, std::uint8_t Id, std::uint16_t X, std::uint16_t Y, float Scale,
                       std::uint8_t Page) {
  // HandbrakeIndex has entries only up to MaxHandbrakeId, far fewer than the circuit maps, so
  // IdInMap can't be used here.
  if (Id > MaxHandbrakeId) {
    ReportRefusedRegistration("handbrake " + std::to_string(Id) + " is beyond the highest id " +
                              std::to_string(MaxHandbrakeId));
    return;
  }
  if (!RoomForOneMore(HandbrakeCount, MaxHandbrakes, "Handbrakes")) return;
  ++HandbrakeCount;
  THandbrake& h = Handbrakes[static_cast<std::size_t>(HandbrakeCount)];
  h = {};
  // Zero counts as applied; only a negative state starts the handbrake released.
  h.Applied = State >= 0 ? 1 : 0;
  h.Page = Page;
  h.X = X;
  h.Y = Y;
  h.Scale = Scale;
  // Textures are handed on from row to row. The first row's are not set in this function, so they
  // must be in place before the second handbrake is registered to be passed on.
  if (HandbrakeCount >= 2) {
    const THandbrake& prev = Handbrakes[static_cast<std::size_t>(HandbrakeCount - 1)];
    h.TextureOff = prev.TextureOff;
    h.TextureOn = prev.TextureOn;
  }
  HandbrakeIndex[Id] = static_cast<std::uint8_t>(HandbrakeCount);
}

void AddScreenPanel(std::uint16_t X, std::uint8_t Mode, std::string_view FileName) {
  // The count is an 8-bit signed number, hence the low limit.
  if (!RoomForOneMore(ScreenPanelCount, INT8_MAX, "ScreenPanels")) return;
  ++ScreenPanelCount;
  TScreenPanel& p = ScreenPanels.Append();
  p.Texture = LoadTableTexture(FileName, NoColorKey);
  p.Mode = Mode;
  p.X = X;
  const TextureSize size = GetTableTextureSize(p.Texture);
  p.Width = size.Width;
  p.Height = size.Height;
  p.Slide = 20.0;
}

void AddKlubButton(std::uint8_t Code, std::uint16_t X, std::uint16_t Y, std::uint16_t Width, std::uint16_t Height) {
  if (!RoomForOneMore(KlubButtonCount, INT16_MAX, "KlubButtons")) return;
  ++KlubButtonCount;
  TKlubButton& b = KlubButtons.Append();
  b.Pressed = 0;
  b.Code = Code;
  b.X = X;
  b.Y = Y;
  b.Width = Width;
  b.Height = Height;
}

// FullScale stands between X1 and Y1. Numbers convert silently between these types, so swapped
// arguments would still compile.
void AddPressureLine(float* Pressure, TEngineColor Color, std::uint16_t X1, float FullScale, std::uint16_t Y1,
                     std::uint16_t X2, std::uint16_t Y2, std::int16_t Width, std::uint16_t Page) {
  if (!RoomForOneMore(PressureLineCount, INT32_MAX, "PressureLines")) return;
  ++PressureLineCount;
  TPressureLine& l = PressureLines.Append();
  l.Pressure = Pressure;
  l.FullScale = FullScale;
  l.X1 = X1;
  l.Y1 = Y1;
  l.X2 = X2;
  l.Y2 = Y2;
  l.Color = Color;
  l.Width = Width;
  l.Page = Page;
}

void AddTriggerEvent(std::string_view Name, std::uint8_t Key1, std::uint8_t Key2) {
  if (!RoomForOneMore(TriggerEventCount, INT32_MAX, "TriggerEvents")) return;
  // The count goes up before the row exists; HasTriggerEventRow therefore checks the table's size
  // as well as the count.
  ++TriggerEventCount;
  TTriggerEvent& e = TriggerEvents.Append();
  e.Key1 = Key1;
  e.Key2 = Key2;
  e.Active = 0;
  // Names longer than the limit are cut without a report.
  e.Name = std::string(Name.substr(0, TriggerEventNameMaxLength));
}

// Resets the tables and maps only: element loads and contacts changed by RegisterBreaker and
// RegisterDoor stay as they are.
void ResetCabTables() {
  // The map entries are found through the ids in the rows, so both loops must run before the
  // tables are cleared; otherwise old ids would lead to rows that no longer exist. Starting at 1
  // skips the kept element 0.
  for (std::size_t i = 1; i < CabControls.size(); ++i) CabControlIndex[CabControls[i].Id] = 0;
  for (std::size_t i = 1; i < Breakers.size(); ++i) BreakerIndex[Breakers[i].Id] = 0;
  CabControls.Clear();
  CabControlCount = 0;
  CabPages.Clear();
  CabPageCount = 0;
  // Page numbers are row indices and mean nothing once the pages are gone, so the view returns to
  // the 3D cab.
  CurrentPage = 0;
  Breakers.Clear();
  BreakerCount = 0;
  IndicatorLamps = {};
  IndicatorLampCount = 0;
  Gauges.Clear();
  GaugeCount = 0;
  Doors.Clear();
  DoorCount = 0;
  PanelSwitches.Clear();
  PanelSwitchCount = 0;
  Handbrakes = {};
  HandbrakeCount = 0;
  // The handbrake map is small enough to clear whole, with no walk over the rows.
  HandbrakeIndex = {};
  ScreenPanels.Clear();
  ScreenPanelCount = 0;
  KlubButtons.Clear();
  KlubButtonCount = 0;
  PressureLines.Clear();
  PressureLineCount = 0;
  TriggerEvents.Clear();
  TriggerEventCount = 0;
}
