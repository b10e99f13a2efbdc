#include "tools/demoworld/panel_picture.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "tools/demoworld/picture_text.h"

namespace demoworld::kit {
namespace {

using pagelayout::Item;
using pagelayout::Kind;

constexpr Rect kJumperButtons{0, 0, 120, 32};
constexpr std::uint32_t kPlate = 0xf2ecd4, kPlateEdge = 0x4a4234, kInk = 0x101010;

bool Inside(const Rect& inner, const Rect& outer) {
  return inner.X >= outer.X && inner.Y >= outer.Y && inner.X + inner.W <= outer.X + outer.W &&
         inner.Y + inner.H <= outer.Y + outer.H;
}

Rect Grown(const Rect& r, int by) {
  return {r.X - by, r.Y - by, r.W + 2 * by, r.H + 2 * by};
}

// Whose name goes inside its own area when it fits there.
bool NamedInside(Kind k) {
  return k == Kind::HotSpot || k == Kind::CabZone || k == Kind::Thermal || k == Kind::Door;
}

// The pages' captions are English; the pictures name them in Russian.
const std::map<std::string, std::string, std::less<>>& CaptionNames() {
  static const std::map<std::string, std::string, std::less<>> names{
#include "tools/demoworld/panel_captions.inc"
  };
  return names;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// A switch's kind from the picture the load gives it.
std::string SwitchKind(const Item& item) {
  const std::string file = Lower(item.File);
  const auto has = [&](std::string_view w) { return file.find(w) != std::string::npos; };
  if (item.Max == 1 || has("knop") || has("button")) return "Кнопка";
  if (has("rele") || has("relay") || has("rel_")) return "Реле";
  if (has("kont") || has("kk") || has("lk")) return "Контактор";
  if (has("tumb")) return "Тумблер";
  if (has("fuse") || has("pred")) return "Предохранитель";
  if (has("rub") || has("knife") || has("221_")) return "Рубильник";
  if (has("pak") || has("paket")) return "Пакетный переключатель";
  return "Выключатель";
}

void DrawLabel(Picture& p, const PanelMark& m) {
  const Rect& r = m.Label;
  p.Fill(r.X, r.Y, r.W, r.H, kPlate);
  p.Frame(r.X, r.Y, r.W, r.H, kPlateEdge, 1);
  WriteName(p, m);
}

// The name in two lines of about the same length, split at a blank (one line: no blank).
std::vector<std::string> TwoLines(const std::string& name) {
  std::size_t best = std::string::npos;
  for (std::size_t at = name.find(' '); at != std::string::npos; at = name.find(' ', at + 1))
    if (best == std::string::npos || std::abs(static_cast<long>(2 * at) - static_cast<long>(name.size())) <
                                         std::abs(static_cast<long>(2 * best) - static_cast<long>(name.size())))
      best = at;
  if (best == std::string::npos) return {name};
  return {name.substr(0, best), name.substr(best + 1)};
}

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string> Characters(std::string_view s) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    out.emplace_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// The device under the engine's sprite, so that its place shows what it is even before the
// sprite is drawn over it (and around a small sprite).
void DrawDevice(Picture& p, const PanelMark& m) {
  const Rect& b = m.Box;
  const int cx = b.X + b.W / 2, cy = b.Y + b.H / 2, r = std::max(b.W, b.H) / 2;
  switch (m.Item.What) {
    case Kind::Breaker: {  // the slot of the breaker on its rail
      p.Fill(b.X - 4, cy - 6, b.W + 8, 12, 0x8a8e90);
      p.Fill(b.X - 2, b.Y - 2, b.W + 4, b.H + 4, 0x26292c);
      p.Fill(b.X + b.W / 4, b.Y + b.H / 3, b.W / 2, b.H / 3, 0xe0e0d8);  // the lever's window
      p.Fill(b.X + b.W / 3, b.Y + b.H / 3 + 2, b.W / 3, b.H / 6, 0x303030);
      break;
    }
    case Kind::Switch:
    case Kind::Control: {  // the plate it stands on, and its lever or knob in the middle
      p.Bevel(b.X - 3, b.Y - 3, b.W + 6, b.H + 6, 0x5c6266);
      if (m.Item.What == Kind::Control && m.Item.Max == 0) {
        p.Disc(cx, cy, std::max(3, std::min(b.W, b.H) / 2 - 2), 0xb02a20);
      } else {
        p.Disc(cx, cy, std::max(3, std::min(b.W, b.H) / 4), 0x2a2a2a);
        p.Line(cx, cy, cx, b.Y + 2, 0xd8d8d0, std::max(2, b.W / 8));
      }
      break;
    }
    case Kind::Gauge:
    case Kind::Lamp: {  // a bezel
      p.Disc(cx, cy, r + 3, 0x1e1e1e);
      p.Disc(cx, cy, std::max(2, r), m.Item.What == Kind::Gauge ? 0xe8e4d8 : 0x806020);
      break;
    }
    case Kind::Valve:
    case Kind::Cock: {  // on its pipe
      p.Fill(b.X - 8, cy - std::max(2, b.H / 6), b.W + 16, 2 * std::max(2, b.H / 6), 0x6e7478);
      p.Disc(cx, cy, std::max(3, std::min(b.W, b.H) / 2), m.Item.What == Kind::Cock ? 0xb02820 : 0x4a5a8a);
      p.Line(cx, cy, cx + std::max(3, b.W / 2), cy, 0x202020, 3);
      break;
    }
    case Kind::Door: {  // the cabinet behind it, seen when it stands open
      p.Fill(b.X, b.Y, b.W, b.H, 0x2e3430);
      p.Frame(b.X, b.Y, b.W, b.H, 0x101210, 3);
      break;
    }
    case Kind::Handbrake:
      p.Disc(cx, cy, r + 2, 0x3a3e3a);
      break;
    case Kind::HotSpot:
      p.Bevel(b.X, b.Y, b.W, b.H, 0x7a8a96);
      break;
    case Kind::CabZone:
      p.Fill(b.X, b.Y, b.W, b.H, 0xd4dcc8);
      p.Frame(b.X, b.Y, b.W, b.H, 0x303030, 2);
      break;
    case Kind::Thermal: {  // a resistor grid
      p.Fill(b.X, b.Y, b.W, b.H, 0x5a3a2a);
      for (int y = b.Y + 3; y < b.Y + b.H - 2; y += 6) p.Fill(b.X + 2, y, std::max(1, b.W - 4), 2, 0xa06a40);
      p.Frame(b.X, b.Y, b.W, b.H, 0x201008, 1);
      break;
    }
    case Kind::Pin:
      break;  // the terminal strips draw them
    case Kind::Line:
    case Kind::Gear:
    case Kind::Wheel:
    case Kind::Pantograph:
    case Kind::Overlay:
    case Kind::Tick:
      break;
  }
}

// The place of what the page draws under an overlay's live picture (names keep clear of it): a
// needle's scale plate with the readings over it, a reading's window.
Rect GroundOf(const Rect& b, std::string_view sort) {
  if (sort == "needle") return {b.X - 26, b.Y - 20, b.W + 38, b.H + 40};
  if (sort == "light-reading" || sort == "dark-reading") return Grown(b, 4);
  if (sort == "lamp") return Grown(b, 2);
  return b;
}

// Under a needle the unit's overlay sweeps: a scale plate with a mark where the needle's tip stands
// at every reading of its ticks (longer ones numbered) at both of the needle's ends, and the
// readings beyond the last numbered but one in red, where the scale is drawn out.
void DrawNeedleScale(Picture& p, const Rect& box, const std::string& name, const std::vector<Item>& items, int page) {
  std::vector<const Item*> ticks;
  for (const Item& i : items)
    if (i.What == Kind::Tick && i.Page == page &&
        Overlaps(Grown(box, 2), {std::min(i.X, i.X + i.W), i.Y, std::abs(i.W) + 1, i.H + 1}))
      ticks.push_back(&i);
  if (ticks.size() < 2) return;
  std::sort(ticks.begin(), ticks.end(), [](const Item* a, const Item* b) { return a->Id < b->Id; });
  const int top = ticks.front()->Y, bottom = ticks.front()->Y + ticks.front()->H;
  const Rect face = GroundOf(box, "needle");
  p.Fill(face.X, face.Y, face.W, face.H, 0xf0ead2);
  p.Frame(face.X, face.Y, face.W, face.H, 0x2a2a2a, 2);
  // Where the tips' steps widen (the drawn-out end of the scale), the red zone.
  const Item* last = ticks.back();
  const Item* redFrom = nullptr;
  for (std::size_t k = 1; k + 1 < ticks.size(); ++k) {
    const int before = ticks[k]->X - ticks[k - 1]->X, after = ticks[k + 1]->X - ticks[k]->X;
    if (redFrom == nullptr && after > before + 2) redFrom = ticks[k];
  }
  if (redFrom != nullptr) p.Fill(redFrom->X, top - 5, last->X - redFrom->X + 1, 3, 0xc03020);
  const std::uint32_t first = ticks.front()->Id;
  for (const Item* t : ticks) {
    const bool numbered =
        t == redFrom || t == last || t == ticks.front() || (redFrom && t->Id == (first + redFrom->Id) / 2);
    p.Line(t->X, top - (numbered ? 8 : 5), t->X, top - 1, 0x1a1a1a, 1);
    p.Line(t->X + t->W, bottom + 1, t->X + t->W, bottom + (numbered ? 6 : 4), 0x1a1a1a, 1);
    if (!numbered) continue;
    const std::string n = std::to_string(t->Id);
    DrawText(p, t->X - TextWidth(n, 9) / 2, top - 19, n, 9, 0x1a1a1a);
  }
  DrawText(p, face.X + 4, (top + bottom) / 2 - 6, "°C", 9, 0x1a1a1a);
  if (!name.empty()) DrawText(p, face.X + (face.W - TextWidth(name, 8)) / 2, bottom + 9, name, 8, 0x1a1a1a);
}

// What the unit's overlay needs under its live picture to be read.
void DrawOverlayGround(Picture& p, const Item& o, const std::vector<Item>& items) {
  const Rect b{o.X, o.Y, o.W, o.H};
  if (o.Text == "needle") {
    DrawNeedleScale(p, b, o.Name, items, o.Page);
  } else if (o.Text == "light-reading") {  // a dark counter window for light digits
    p.Fill(b.X - 3, b.Y - 1, b.W + 6, b.H + 2, 0x121612);
    p.Frame(b.X - 4, b.Y - 2, b.W + 8, b.H + 4, 0x8a9088, 1);
  } else if (o.Text == "dark-reading") {  // a light window for dark digits
    p.Fill(b.X - 3, b.Y - 1, b.W + 6, b.H + 2, 0xeae6d2);
    p.Frame(b.X - 4, b.Y - 2, b.W + 8, b.H + 4, 0x2a2a2a, 1);
  } else if (o.Text == "lamp") {  // the unlit lamp's socket
    if (b.W == b.H && b.W <= 16) {
      p.Disc(b.X + b.W / 2, b.Y + b.H / 2, b.W / 2 + 2, 0x101010);
      p.Disc(b.X + b.W / 2, b.Y + b.H / 2, b.W / 2, 0x3a2a2a);
    } else {
      p.Fill(b.X - 1, b.Y - 1, b.W + 2, b.H + 2, 0x101010);
      p.Fill(b.X + 1, b.Y + 1, b.W - 2, b.H - 2, 0x3a3a34);
    }
  }
}

}  // namespace

std::vector<std::string> ShortenedNames(const std::string& name) {
  // Words of more than five letters cut to their first four and a full stop, the last word first,
  // then the words before it, so the name's start (the device) stays whole longest.
  std::vector<std::string> words;
  for (std::size_t a = 0;;) {
    const std::size_t sp = name.find(' ', a);
    words.push_back(name.substr(a, sp == std::string::npos ? std::string::npos : sp - a));
    if (sp == std::string::npos) break;
    a = sp + 1;
  }
  std::vector<std::string> out;
  for (std::size_t k = words.size(); k-- > 0;) {
    const auto chars = Characters(words[k]);
    // Numbers stay whole: they tell one device from the next.
    if (chars.size() <= 5 || words[k].find_first_of("0123456789") != std::string::npos) continue;
    std::string cut;
    for (std::size_t c = 0; c < 4; ++c) cut += chars[c];
    words[k] = cut + ".";
    std::string joined;
    for (const std::string& w : words) joined += (joined.empty() ? "" : " ") + w;
    out.push_back(joined);
  }
  return out;
}

void WriteName(Picture& p, const PanelMark& m) {
  const Rect& r = m.Label;
  int y = r.Y + 1;
  for (const std::string& line : m.Lines.empty() ? std::vector<std::string>{m.Name} : m.Lines) {
    DrawText(p, r.X + 3, y, line, m.Pixels, kInk);
    y += m.Pixels + 2;
  }
}

bool Overlaps(const Rect& a, const Rect& b) {
  return a.X < b.X + b.W && b.X < a.X + a.W && a.Y < b.Y + b.H && b.Y < a.Y + a.H;
}

Rect OverlayGround(const Item& overlay) {
  return GroundOf({overlay.X, overlay.Y, overlay.W, overlay.H}, overlay.Text);
}

bool DrawnOverThePlan(Kind k) {
  return k == Kind::Gear || k == Kind::Wheel || k == Kind::Pantograph || k == Kind::Overlay || k == Kind::Tick;
}

bool HoldsOthers(Kind k) {
  return k == Kind::Door || k == Kind::HotSpot || k == Kind::CabZone || k == Kind::Thermal;
}

std::string PanelItemName(const Item& item) {
  if (!item.Name.empty() && item.What != Kind::HotSpot && item.What != Kind::Pin) return item.Name;
  const std::string n = std::to_string(item.Id);
  switch (item.What) {
    case Kind::Control:
      return (item.Max == 0 ? "Кнопка " : item.Max == 1 ? "Тумблер " : "Переключатель ") + n;
    case Kind::Switch:
      return SwitchKind(item) + " " + n;
    case Kind::Breaker:
      return "Автомат " + n;
    case Kind::Cock:
      return "Кран " + n;
    case Kind::Valve:
      return "Вентиль " + n;
    case Kind::Gauge:
      return "Манометр";
    case Kind::Lamp:
      return "Сигнальная лампа";
    case Kind::Door:
      return "Дверь шкафа";
    case Kind::Handbrake:
      return "Ручной тормоз " + n;
    case Kind::Thermal:
      return "Нагрев " + n;
    case Kind::Pin:
      return n;
    case Kind::CabZone:
      return item.Id == 1 ? "Кабина" : "Кабина 2";
    case Kind::HotSpot: {
      auto it = CaptionNames().find(Lower(item.Text));
      if (item.Text.empty()) it = CaptionNames().find(Lower(FileStem(item.File)));
      if (it != CaptionNames().end()) return it->second;
      return item.Text.empty() ? "Страница " + n : item.Text;
    }
    case Kind::Line:
    case Kind::Gear:
    case Kind::Wheel:
    case Kind::Pantograph:
    case Kind::Overlay:
    case Kind::Tick:
      break;
  }
  return n;
}

std::string PanelPageTitle(const pagelayout::Layout& layout, const pagelayout::Page& page) {
  for (const Item& i : layout.Items)
    if (i.What == Kind::HotSpot && static_cast<int>(i.Id) == page.Number) return PanelItemName(i);
  return page.Number == 1 ? "План машинного отделения" : "Пульт";
}

void GiveUnknownSize(Item& item) {
  if (item.What == Kind::Line || item.What == Kind::Wheel || item.What == Kind::Tick || (item.W > 0 && item.H > 0))
    return;
  item.W = item.H = std::max(1, static_cast<int>(24 * item.Scale + 0.5f));
}

std::string PictureKey(std::string_view loadName) {
  return Lower(DataRelative(loadName));
}

std::vector<PagePicture> PagePictures(std::vector<const pagelayout::Layout*> layouts) {
  std::stable_sort(layouts.begin(), layouts.end(),
                   [](const auto* a, const auto* b) { return a->TypeCode < b->TypeCode; });
  std::map<std::string, PagePicture> byKey;
  std::vector<std::string> order;
  for (const pagelayout::Layout* layout : layouts)
    for (const pagelayout::Page& p : layout->Pages) {
      if (p.File.empty()) continue;
      const std::string key = PictureKey(p.File);
      auto [it, fresh] = byKey.try_emplace(key);
      PagePicture& pic = it->second;
      if (fresh) {
        pic = {key, p, PanelPageTitle(*layout, p), {}};
        order.push_back(key);
      }
      for (const Item& i : layout->Items) {
        if (i.Page != p.Number) continue;
        const bool again = std::any_of(pic.Items.begin(), pic.Items.end(), [&](const Item& j) {
          return j.What == i.What && j.X == i.X && j.Y == i.Y && j.W == i.W && j.H == i.H;
        });
        if (!again) pic.Items.push_back(i);
      }
    }
  std::vector<PagePicture> out;
  for (const std::string& key : order) out.push_back(std::move(byKey[key]));
  return out;
}

std::vector<PanelMark> PlaceMarks(const std::vector<Item>& items, int width, int height) {
  std::vector<PanelMark> marks;
  for (const Item& i : items) {
    if (i.What == Kind::Line || DrawnOverThePlan(i.What) || i.W <= 0 || i.H <= 0) continue;
    PanelMark m;
    m.Item = i;
    m.Box = {i.X, i.Y, i.W, i.H};
    m.Name = PanelItemName(i);
    marks.push_back(std::move(m));
  }
  const Rect page{0, 0, width, height};
  // Names keep clear of what the engine draws over every page too: the wheelsets and bogies of
  // the plan and the two jumper-wire buttons in the top left corner.
  std::vector<Rect> labels, drawnOver{kJumperButtons};
  for (const Item& i : items)
    if (DrawnOverThePlan(i.What) && i.What != Kind::Tick && i.W > 0 && i.H > 0)
      drawnOver.push_back(i.What == Kind::Overlay ? OverlayGround(i) : Rect{i.X, i.Y, i.W, i.H});
  bool keepClearOfGear = true;
  auto clear = [&](const Rect& r, std::size_t self, bool overContainers) {
    if (!Inside(r, page) || Overlaps(r, kJumperButtons)) return false;
    for (const Rect& l : labels)
      if (Overlaps(r, l)) return false;
    if (keepClearOfGear)
      for (const Rect& g : drawnOver)
        if (Overlaps(r, g)) return false;
    for (std::size_t k = 0; k < marks.size(); ++k) {
      if (k == self) continue;
      if (overContainers && HoldsOthers(marks[k].Item.What) && !Overlaps(r, Grown(marks[self].Box, 0)) &&
          !Inside(marks[k].Box, r))
        continue;
      if (Overlaps(r, Grown(marks[k].Box, 1))) return false;
    }
    return true;
  };
  // Terminal pins first: their wire numbers sit close round the strips, where the strips put them.
  std::vector<PagePin> pins;
  std::vector<std::size_t> order;
  for (std::size_t k = 0; k < marks.size(); ++k) {
    const PanelMark& m = marks[k];
    if (m.Item.What == Kind::Pin)
      pins.push_back({m.Box.X + m.Box.W / 2, m.Box.Y + m.Box.H / 2, m.Item.Id, m.Item.Page, m.Box.W / 2});
    else
      order.push_back(k);
  }
  std::vector<Rect> devices;
  for (std::size_t k : order)
    if (!HoldsOthers(marks[k].Item.What)) devices.push_back(Grown(marks[k].Box, 1));
  const auto pinLabels = PinLabelPlaces(pins, width, height, devices);
  for (std::size_t k = 0, n = 0; k < marks.size(); ++k)
    if (marks[k].Item.What == Kind::Pin) {
      marks[k].Label = pinLabels[n++];
      marks[k].Pixels = 10;
      labels.push_back(marks[k].Label);
    }
  for (std::size_t k : order) {
    PanelMark& m = marks[k];
    const Rect& b = m.Box;
    bool placed = false;
    // The whole name on one line, smaller, then on two lines; only where none of these finds a
    // free place, the name shortened (ShortenedNames). Clear of the wheels first; where there is
    // no such place, over them rather than over a device.
    std::vector<std::vector<std::string>> forms{{m.Name}};
    if (const auto two = TwoLines(m.Name); two.size() == 2) forms.push_back(two);
    for (const std::string& s : ShortenedNames(m.Name)) forms.push_back({s});
    const auto nearby = [&](bool overGear) {
      for (std::size_t f = 0; f < forms.size() && !placed; ++f)
        for (int px : {11, 9, 8}) {
          if (forms[f].size() == 2 && px == 11) continue;
          if (f >= 2 && px != 8) continue;  // shortened only at the smallest size
          keepClearOfGear = !overGear;
          int w = 0;
          for (const std::string& line : forms[f]) w = std::max(w, TextWidth(line, px) + 6);
          const int h = static_cast<int>(forms[f].size()) * (px + 2) + 2;
          std::vector<Rect> tries;
          if (NamedInside(m.Item.What)) tries.push_back({b.X + (b.W - w) / 2, b.Y + (b.H - h) / 2, w, h});
          // Rows further out too, so the names of a row of narrow devices (breakers side by side)
          // stand staggered below and above them.
          for (int gap : {3, 12, 26, 44, 62, 80, 98}) {
            tries.push_back({b.X + (b.W - w) / 2, b.Y + b.H + gap, w, h});  // below
            tries.push_back({b.X + (b.W - w) / 2, b.Y - gap - h, w, h});    // above
            tries.push_back({b.X + b.W + gap, b.Y + (b.H - h) / 2, w, h});  // right
            tries.push_back({b.X - gap - w, b.Y + (b.H - h) / 2, w, h});    // left
            tries.push_back({b.X, b.Y + b.H + gap, w, h});
            tries.push_back({b.X + b.W - w, b.Y - gap - h, w, h});
          }
          for (const Rect& t : tries) {
            const bool insideOwn = Inside(t, b);
            if (insideOwn ? clear(t, k, false) : clear(t, k, true)) {
              m.Label = t;
              m.Pixels = px;
              m.Lines = forms[f];
              placed = true;
              break;
            }
          }
          if (placed) break;
        }
    };
    nearby(false);
    // A crowded place: the nearest free spot round the device, farther out ring by ring (a leader
    // ties the name to it), the whole name first.
    keepClearOfGear = true;
    for (std::size_t f = 0; f < forms.size() && !placed; f = f == 0 && forms.size() > 2 ? forms.size() - 1 : f + 1) {
      const int px = forms[f].size() == 2 ? 8 : 9;
      int w = 0;
      for (const std::string& line : forms[f]) w = std::max(w, TextWidth(line, px) + 6);
      const int h = static_cast<int>(forms[f].size()) * (px + 2) + 2;
      const int cx = b.X + b.W / 2, cy = b.Y + b.H / 2;
      for (int r = 8; r <= 480 && !placed; r += 8)
        for (int t = -r; t <= r && !placed; t += 8)
          for (const auto& [dx, dy] : {std::pair{t, r}, std::pair{t, -r}, std::pair{r, t}, std::pair{-r, t}}) {
            const Rect c{cx + dx - w / 2, cy + dy - h / 2, w, h};
            if (Overlaps(c, b) || !clear(c, k, true)) continue;
            m.Label = c;
            m.Pixels = px;
            m.Lines = forms[f];
            placed = true;
            break;
          }
    }
    if (!placed) nearby(true);  // over the wheels (the plate stays readable between the spokes)
    if (!placed) {              // no free spot on the whole page: the shortest form, below, kept on the page
      m.Lines = forms.back();
      const int w = TextWidth(m.Lines.front(), 8) + 6, h = 12;
      m.Label = {std::clamp(b.X + (b.W - w) / 2, 0, std::max(0, width - w)),
                 std::clamp(b.Y + b.H + 2, 0, std::max(0, height - h)), w, h};
      m.Pixels = 8;
    }
    labels.push_back(m.Label);
  }
  return marks;
}

Picture PanelPagePicture(const pagelayout::Page& page, bool plan, const std::vector<Item>& items,
                         std::string_view title) {
  Page canvas(page.Width, page.Height, plan ? 0xa8b4bc : 0x4e5e56);
  Picture& p = canvas.Canvas();
  const auto marks = PlaceMarks(items, page.Width, page.Height);
  if (plan) {  // the body round everything on the plan
    int x0 = page.Width, y0 = page.Height, x1 = 0, y1 = 0;
    for (const PanelMark& m : marks) {
      x0 = std::min(x0, m.Box.X);
      y0 = std::min(y0, m.Box.Y);
      x1 = std::max(x1, m.Box.X + m.Box.W);
      y1 = std::max(y1, m.Box.Y + m.Box.H);
    }
    if (x1 > x0) canvas.BodyOutline({std::max(0, x0 - 10), std::max(0, y0 - 10), x1 - x0 + 20, y1 - y0 + 20});
  } else {
    canvas.PanelBoard({2, 2, page.Width - 4, page.Height - 4});
  }
  for (const Item& i : items)
    if (i.What == Kind::Line)
      p.Line(i.X, i.Y, i.X + i.W, i.Y + i.H, 0x8a9094, std::max(3, static_cast<int>(i.Scale) + 2));
  // Containers first, the devices in them over them.
  for (int pass = 0; pass < 2; ++pass)
    for (const PanelMark& m : marks)
      if (HoldsOthers(m.Item.What) == (pass == 0)) DrawDevice(p, m);
  const auto overlayGrounds = [&] {
    for (const Item& i : items)
      if (i.What == Kind::Overlay) DrawOverlayGround(p, i, items);
  };
  overlayGrounds();
  std::vector<PagePin> pins;
  for (const PanelMark& m : marks)
    if (m.Item.What == Kind::Pin)
      pins.push_back({m.Box.X + m.Box.W / 2, m.Box.Y + m.Box.H / 2, m.Item.Id, m.Item.Page, m.Box.W / 2});
  std::vector<Rect> devices;  // as PlaceMarks keeps the pins' numbers clear of them
  for (const PanelMark& m : marks)
    if (m.Item.What != Kind::Pin && !HoldsOthers(m.Item.What)) devices.push_back(Grown(m.Box, 1));
  canvas.TerminalStrips(pins, 0, devices);
  // A name set further out than beside its device is tied to it by a thin leader.
  for (const PanelMark& m : marks) {
    if (m.Item.What == Kind::Pin || Overlaps(m.Label, Grown(m.Box, 6))) continue;
    const Rect &l = m.Label, &b = m.Box;
    const int lx = std::clamp(b.X + b.W / 2, l.X, l.X + l.W - 1), ly = std::clamp(b.Y + b.H / 2, l.Y, l.Y + l.H - 1);
    p.Line(lx, ly, std::clamp(lx, b.X, b.X + b.W - 1), std::clamp(ly, b.Y, b.Y + b.H - 1), 0xd8d0b0, 1);
  }
  for (const PanelMark& m : marks)
    if (m.Item.What != Kind::Pin) DrawLabel(p, m);  // the strips wrote the pins' numbers
  if (marks.empty() && !plan) {
    // A page the load puts nothing on to click: the equipment it stands for, rows of apparatus
    // in their cabinet, with its name, and a word that nothing here is worked by hand.
    const int cx = page.Width / 8, cy = page.Height / 6, cw = page.Width * 3 / 4, ch = page.Height * 2 / 3;
    p.Fill(cx, cy, cw, ch, 0x2e3430);
    p.Frame(cx, cy, cw, ch, 0x101210, 4);
    for (int row = 0; row < 3; ++row)
      for (int x = cx + 24; x + 56 < cx + cw - 16; x += 72) {
        const int y = cy + 60 + row * (ch - 90) / 3;
        // Where the overlay shows a reading or picture of its own, that stands in the row instead.
        const Rect block{x, y, 56, (ch - 150) / 3};
        if (std::any_of(items.begin(), items.end(), [&](const Item& i) {
              return i.What == Kind::Overlay && Overlaps(block, Grown(OverlayGround(i), 6));
            }))
          continue;
        p.Bevel(x, y, 56, (ch - 150) / 3, 0x6a7478);
        p.Fill(x + 8, y + 8, 40, 10, 0x202020);
        for (int k = 0; k < 2; ++k) p.Disc(x + 16 + 24 * k, y + (ch - 150) / 3 - 12, 4, 0xc8a850);
      }
    const std::string note = "органов управления здесь нет";
    DrawText(p, cx + (cw - TextWidth(title, 24)) / 2, cy + 16, title, 24, 0xf0ecd8);
    DrawText(p, cx + (cw - TextWidth(note, 14)) / 2, cy + ch - 26, note, 14, 0xd8d4c0);
    overlayGrounds();
    return p;
  }
  // The title in the first corner where it covers no click area and no name.
  const int tw = TextWidth(title, 16) + 12, th = 24;
  const Rect corners[] = {{12, 12, tw, th},
                          {page.Width - tw - 12, 12, tw, th},
                          {12, page.Height - th - 12, tw, th},
                          {page.Width - tw - 12, page.Height - th - 12, tw, th}};
  for (const Rect& c : corners) {
    if (c.X < 0 || c.Y < 0) continue;
    const bool free = !Overlaps(c, kJumperButtons) && std::none_of(marks.begin(), marks.end(), [&](const PanelMark& m) {
      return Overlaps(c, Grown(m.Box, 2)) || Overlaps(c, m.Label);
    }) && std::none_of(items.begin(), items.end(), [&](const Item& i) {
      return i.What == Kind::Overlay && Overlaps(c, Grown(OverlayGround(i), 2));
    });
    if (!free) continue;
    p.Fill(c.X, c.Y, c.W, c.H, 0x202622);
    DrawText(p, c.X + 6, c.Y + 3, title, 16, 0xf0ecd8);
    break;
  }
  return p;
}

}  // namespace demoworld::kit
