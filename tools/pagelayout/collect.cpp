#include "tools/pagelayout/collect.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "common/cp1251.h"
#include "sim/core/Pneumatic.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/sim_state.h"
#include "sim/locos/chs4/chs4.h"
#include "sim/locos/chs4kvr/chs4kvr.h"
#include "sim/locos/chs4t/chs4t.h"
#include "sim/locos/chs4t/chs4t_panels.h"
#include "sim/locos/chs8/chs8.h"
#include "sim/locos/chs8/chs8_panels.h"
#include "sim/locos/shared/chs4_family_cab.h"
#include "sim/locos/shared/chs4_family_panels.h"

namespace pagelayout {
namespace {

// The shared pictures the engine draws elements with: the valve, the manometer's dial, the air
// cock's icon and the wheelsets' brake shoe.
constexpr std::size_t kValvePicture = 9, kDialPicture = 11, kShoePicture = 14;
// A breaker is drawn and hit in a fixed box whatever its picture.
constexpr int kBreakerWidth = 64, kBreakerHeight = 159;

std::uint16_t Common(std::size_t entry) {
  return entry < CommonTextures.size() && entry <= static_cast<std::size_t>(CommonTextureCount) ? CommonTextures[entry]
                                                                                                : 0;
}

void Sized(Item& item, const PictureLookup& picture, std::uint16_t handle) {
  const Picture p = handle != 0 ? picture(handle) : Picture{};
  item.File = p.File;
  if (p.Width > 0 && p.Height > 0) {
    item.W = static_cast<int>(std::lround(p.Width * static_cast<double>(item.Scale)));
    item.H = static_cast<int>(std::lround(p.Height * static_cast<double>(item.Scale)));
  }
}

// The devices' names: each element by the zone of the unit's diagrams its circuit description
// declares it drawn in (its first), a cab control by the first element its positions switch that
// has one, a lamp by the element whose state byte it shows.
class Zones {
 public:
  explicit Zones(const DeclaredZones& declared) : declared_(declared) {}
  std::string Of(std::uint32_t element) const {
    const auto it = declared_.find(element);
    return it == declared_.end() || ElementIndexOf(element) == 0 ? std::string() : it->second;
  }
  std::string OfControl(std::uint32_t control) const {
    for (int i = 1; i <= CircuitElementCount; ++i) {
      const TCircuitElement& e = CircuitElements[static_cast<std::size_t>(i)];
      if (e.ControlId != control) continue;
      std::string zone = Of(e.Id);
      if (!zone.empty()) return zone;
    }
    return {};
  }
  std::string OfByte(const std::uint8_t* state) const {
    if (state == nullptr) return {};
    for (int i = 1; i <= CircuitElementCount; ++i) {
      const TCircuitElement& e = CircuitElements[static_cast<std::size_t>(i)];
      if (state == reinterpret_cast<const std::uint8_t*>(&e.Potential) || state == &e.Flow) return Of(e.Id);
    }
    return {};
  }

 private:
  const DeclaredZones& declared_;
};

// The places where a unit's overlay draws over its pages (the overlay reads the same tables), and
// the needle it sweeps over a needle's place: its line at a reading.
struct UnitOverlays {
  std::uint16_t TypeCode;
  std::span<const PanelOverlayPlace> Places;
  std::array<int, 4> (*Needle)(double reading) = nullptr;
};
const UnitOverlays kUnitOverlays[] = {
    {Chs4TypeCode, Chs4OverlayPlaces, &Chs4ThermometerNeedle},
    {Chs4kvrTypeCode, Chs4kvrOverlayPlaces, &Chs4ThermometerNeedle},
    {Chs4tTypeCode, Chs4tOverlayPlaces, &Chs4ThermometerNeedle},
    {Chs8TypeCode, Chs8OverlayPlaces},
};
// The readings a needle's scale marks: the transformer's temperature, 0 to 100 degrees.
constexpr int kScaleFrom = 0, kScaleTo = 100, kScaleStep = 10;

std::string_view SortName(PanelOverlay what) {
  switch (what) {
    case PanelOverlay::Picture:
      return "picture";
    case PanelOverlay::LightReading:
      return "light-reading";
    case PanelOverlay::DarkReading:
      return "dark-reading";
    case PanelOverlay::Lamp:
      return "lamp";
    case PanelOverlay::Needle:
      return "needle";
  }
  return "picture";
}

void AddOverlays(std::uint16_t typeCode, Layout& out) {
  for (const UnitOverlays& u : kUnitOverlays) {
    if (u.TypeCode != typeCode) continue;
    for (const PanelOverlayPlace& p : u.Places) {
      if (p.Page < 1 || p.Page > CabPageCount) continue;
      out.Items.push_back(MakeItem(Kind::Overlay, p.Page, p.X, p.Y, p.W, p.H, 0, 1.0f, std::string(p.File),
                                   std::string(SortName(p.What))));
      out.Items.back().Name = std::string(p.Name);
      if (p.What != PanelOverlay::Needle || u.Needle == nullptr) continue;
      for (int t = kScaleFrom; t <= kScaleTo; t += kScaleStep) {
        const std::array<int, 4> n = u.Needle(t);
        out.Items.push_back(
            MakeItem(Kind::Tick, p.Page, n[0], n[1], n[2] - n[0], n[3] - n[1], static_cast<std::uint32_t>(t)));
      }
    }
  }
}

}  // namespace

DeclaredZones ReadDeclaredZones(const std::filesystem::path& description) {
  DeclaredZones zones;
  std::ifstream in(description);
  for (std::string line; std::getline(in, line);) {
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos) continue;
    if (line.compare(at, 5, "base ") == 0) {  // the description it builds on, read first
      const std::size_t q1 = line.find('"', at), q2 = q1 == std::string::npos ? q1 : line.find('"', q1 + 1);
      if (q2 == std::string::npos) continue;
      for (auto& [id, zone] : ReadDeclaredZones(description.parent_path() / line.substr(q1 + 1, q2 - q1 - 1)))
        zones.try_emplace(id, zone);
      continue;
    }
    if (line.compare(at, 2, "e ") != 0) continue;
    std::uint32_t id = 0;
    const char* first = line.data() + line.find_first_not_of(' ', at + 2);
    const auto [end, ec] = std::from_chars(first, line.data() + line.size(), id);
    const std::size_t z = line.find("zone=\"");
    if (ec != std::errc() || end == first || z == std::string::npos) continue;
    const std::size_t close = line.find('"', z + 6);
    if (close != std::string::npos) zones[id] = line.substr(z + 6, close - z - 6);
  }
  return zones;
}

std::filesystem::path DescriptionOf(const std::filesystem::path& unitsFolder, std::string_view folder) {
  return unitsFolder / folder / (std::string(folder) + ".topo");
}

void RepeatableDraws() {
  SetRandomStub({[state = std::uint32_t{74}](std::int32_t n) mutable {
                   state = state * 1664525u + 1013904223u;
                   return static_cast<std::int32_t>((state >> 8) % static_cast<std::uint32_t>(n));
                 },
                 [] {}});
}

Layout Collect(std::uint16_t typeCode, const PictureLookup& picture, const DeclaredZones& declared) {
  const Zones zones(declared);
  Layout out;
  out.TypeCode = typeCode;
  for (int n = 1; n <= CabPageCount; ++n) {
    const TCabPage& p = CabPages[static_cast<std::size_t>(n)];
    out.Pages.push_back({n, p.PlanPage, picture(p.Texture).File, p.Width, p.Height});
    if (p.PlanPage >= 1 && p.PlanPage != 255 && p.HotX2 > p.HotX1 && p.HotY2 > p.HotY1)
      out.Items.push_back(MakeItem(Kind::HotSpot, p.PlanPage, p.HotX1, p.HotY1, p.HotX2 - p.HotX1, p.HotY2 - p.HotY1,
                                   static_cast<std::uint32_t>(n), 1.0f, picture(p.Texture).File,
                                   orv::Cp1251ToUtf8(p.Caption)));
  }
  if (CabPageCount >= 1) {
    int zone = 1;
    for (const auto& z : {PlanCabZone1, PlanCabZone2}) {
      if (z[2] > z[0] && z[3] > z[1])
        out.Items.push_back(MakeItem(Kind::CabZone, 1, z[0], z[1], z[2] - z[0], z[3] - z[1],
                                     static_cast<std::uint32_t>(zone), 1.0f, "", std::to_string(zone)));
      ++zone;
    }
  }
  for (int i = 1; i <= CabControlCount; ++i) {
    const TCabControl& c = CabControls[static_cast<std::size_t>(i)];
    if (c.Page == 0) continue;
    Item item = MakeItem(Kind::Control, c.Page, c.X, c.Y, 0, 0, c.Id, c.Scale);
    item.Max = std::abs(c.MaxPosition);
    item.Name = zones.OfControl(c.Id);
    // The picture of position 0 (or the first the control has), as it stands at rest.
    std::uint16_t h = c.PositionTextures[2];
    for (std::size_t k = 0; h == 0 && k < c.PositionTextures.size(); ++k) h = c.PositionTextures[k];
    Sized(item, picture, h);
    out.Items.push_back(item);
  }
  for (int i = 1; i <= PanelSwitchCount; ++i) {
    const TPanelSwitch& s = PanelSwitches[static_cast<std::size_t>(i)];
    if (s.Page == 0) continue;
    Item item = MakeItem(Kind::Switch, s.Page, s.X, s.Y, 0, 0, s.Id, s.Scale);
    item.Max = s.PushButton;
    item.Name = zones.Of(s.Id);
    std::uint16_t h = s.Textures[2];  // open
    for (std::size_t k = 0; h == 0 && k < s.Textures.size(); ++k) h = s.Textures[k];
    Sized(item, picture, h);
    out.Items.push_back(item);
  }
  for (int i = 1; i <= BreakerCount; ++i) {
    const TBreaker& b = Breakers[static_cast<std::size_t>(i)];
    if (b.Page == 0) continue;
    out.Items.push_back(MakeItem(Kind::Breaker, b.Page, b.X, b.Y,
                                 static_cast<int>(std::lround(kBreakerWidth * b.Scale)),
                                 static_cast<int>(std::lround(kBreakerHeight * b.Scale)), b.Id, b.Scale));
    out.Items.back().Name = zones.Of(b.Id);
  }
  for (int i = 1; i <= AirCockCount; ++i) {
    const TAirCock& c = AirCocks[static_cast<std::size_t>(i)];
    if (c.Page == 0) continue;
    Item item = MakeItem(Kind::Cock, c.Page, c.X, c.Y, 0, 0, c.Id, c.IconScale);
    Sized(item, picture, Common(AirCockIconTexture));
    out.Items.push_back(item);
  }
  for (int i = 1; i <= SolenoidValveCount; ++i) {
    const TSolenoidValve& v = SolenoidValves[static_cast<std::size_t>(i)];
    if (v.Page == 0) continue;
    Item item = MakeItem(Kind::Valve, v.Page, v.X, v.Y, 0, 0, static_cast<std::uint32_t>(std::abs(v.Id)), v.Scale);
    Sized(item, picture, Common(kValvePicture));
    item.Name = zones.Of(item.Id);
    out.Items.push_back(item);
  }
  for (int i = 1; i <= GaugeCount; ++i) {
    const TGauge& g = Gauges[static_cast<std::size_t>(i)];
    if (g.Page == 0 || g.Kind != 2) continue;
    Item item = MakeItem(Kind::Gauge, g.Page, g.X, g.Y, 0, 0, static_cast<std::uint32_t>(i), g.Scale);
    Sized(item, picture, Common(kDialPicture));
    out.Items.push_back(item);
  }
  for (int i = 1; i <= IndicatorLampCount; ++i) {
    const TIndicatorLamp& l = IndicatorLamps[static_cast<std::size_t>(i)];
    if (l.Page == 0) continue;
    Item item = MakeItem(Kind::Lamp, l.Page, l.X, l.Y, 0, 0, static_cast<std::uint32_t>(i), l.Scale);
    Sized(item, picture, l.Texture1);
    item.Name = zones.OfByte(l.State);
    out.Items.push_back(item);
  }
  for (int i = 1; i <= DoorCount; ++i) {
    const TDoor& d = Doors[static_cast<std::size_t>(i)];
    if (d.Page == 0 || d.X2 <= d.X1 || d.Y2 <= d.Y1) continue;
    out.Items.push_back(MakeItem(Kind::Door, d.Page, d.X1, d.Y1, d.X2 - d.X1, d.Y2 - d.Y1, d.InterlockElementId, 1.0f,
                                 picture(d.Texture).File));
    if (d.InterlockElementId > 0) out.Items.back().Name = zones.Of(d.InterlockElementId);
  }
  for (int i = 1; i <= HandbrakeCount; ++i) {
    const THandbrake& h = Handbrakes[static_cast<std::size_t>(i)];
    if (h.Page == 0) continue;
    Item item = MakeItem(Kind::Handbrake, h.Page, h.X, h.Y, 0, 0, static_cast<std::uint32_t>(i), h.Scale);
    Sized(item, picture, h.TextureOff);
    out.Items.push_back(item);
  }
  for (int i = 1; i <= ThermalElementCount; ++i) {
    const TThermalElement& t = ThermalElements[static_cast<std::size_t>(i)];
    if (t.Page == 0 || t.X2 <= t.X1 || t.Y2 <= t.Y1) continue;
    out.Items.push_back(MakeItem(Kind::Thermal, t.Page, t.X1, t.Y1, t.X2 - t.X1, t.Y2 - t.Y1, t.ElementId, 1.0f));
    out.Items.back().Name = zones.Of(t.ElementId);
  }
  for (int i = 1; i <= TerminalPinCount; ++i) {
    const TTerminalPin& p = TerminalPins[static_cast<std::size_t>(i)];
    if (p.Page == 0) continue;
    out.Items.push_back(MakeItem(Kind::Pin, p.Page, p.X - p.Radius, p.Y - p.Radius, 2 * p.Radius + 1, 2 * p.Radius + 1,
                                 p.ElementId, 1.0f));
  }
  // The bogies and wheelsets are drawn over page 1 whatever the page shown. A wheel is drawn
  // 2R × 2R round its centre, R half its picture's width × scale, a brake shoe beside it on
  // either side; where the picture's size is unknown here (the layout tool's silent engine) the
  // item keeps the centre and the reader sizes it (kit::SizePanelItems).
  if (CabPageCount >= 1) {
    const Picture shoe = picture(Common(kShoePicture));
    for (int i = 1; i <= WheelsetCount; ++i) {
      const TWheelset& w = Wheelsets[static_cast<std::size_t>(i)];
      Item item = MakeItem(Kind::Wheel, 1, w.X, w.Y, 0, 0, w.Id, w.Scale, picture(w.Texture).File, shoe.File);
      if (w.Radius > 0 && shoe.Width > 0) {
        item.X = w.X - w.Radius - shoe.Width;
        item.Y = w.Y - std::max<int>(w.Radius, shoe.Height / 2);
        item.W = 2 * (w.Radius + shoe.Width);
        item.H = std::max<int>(2 * w.Radius, shoe.Height);
      }
      out.Items.push_back(item);
    }
    for (int i = 1; i <= BogieCount; ++i) {
      const TBogie& b = Bogies[static_cast<std::size_t>(i)];
      Item item = MakeItem(Kind::Gear, 1, b.X, b.Y, 0, 0, 0, 1.0f);
      Sized(item, picture, b.Texture);
      out.Items.push_back(item);
    }
  }
  // A section's pantograph symbols over the plan, wherever the section has one placed (whether
  // it draws it depends on the section's pantographs fitted): the symbol spans 100 × 65 pixels ×
  // its scale, from 30 left of its point and 60 above it, raised.
  for (int k = 1; CabPageCount >= 1 && k <= std::min<int>(LocoSectionCount, MaxLocoSections); ++k)
    for (const TPantographSymbol& p : LocoSections[static_cast<std::size_t>(k)].PantographSymbols) {
      if (p.X <= 0) continue;
      const double s = p.Scale;
      out.Items.push_back(MakeItem(Kind::Pantograph, 1, static_cast<int>(std::floor(p.X - 30 * s)),
                                   static_cast<int>(std::floor(p.Y - 60 * s)), static_cast<int>(std::ceil(100 * s)) + 1,
                                   static_cast<int>(std::ceil(65 * s)) + 1, static_cast<std::uint32_t>(k), p.Scale));
    }
  for (int i = 1; i <= PressureLineCount; ++i) {
    const TPressureLine& l = PressureLines[static_cast<std::size_t>(i)];
    if (l.Page == 0) continue;
    // A line keeps its two ends in X, Y and X + W, Y + H (W, H may be negative).
    out.Items.push_back(MakeItem(Kind::Line, l.Page, l.X1, l.Y1, l.X2 - l.X1, l.Y2 - l.Y1, 0,
                                 static_cast<float>(std::max(1, l.Width))));
  }
  AddOverlays(typeCode, out);
  return out;
}

}  // namespace pagelayout
