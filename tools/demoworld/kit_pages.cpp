// The 2D pages of a unit: machine-room plans and panel pages with terminal strips drawn at the
// places of the unit's terminal pins, each pin's wire number written beside it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <numeric>
#include <stdexcept>
#include <string>

#include "common/numtext.h"
#include "common/paths.h"
#include "tools/demoworld/picture_text.h"
#include "tools/demoworld/unit_kit.h"

namespace demoworld::kit {
namespace {

// Draws small pictures of switches, lamps and running gear, and whole pages of equipment with
// numbered terminals. ReadPinFile turns tab-separated records into pins; Page::TerminalStrips
// picks those of one page, joins near neighbours into strips, draws a screw at each pin and asks
// PinLabelPlaces where the numbers can go. A Page keeps one picture that its methods paint over in
// call order, so outlines and equipment have to be drawn before the strips and texts that lie on
// them. The free picture functions share no state and return a new picture per call.
constexpr int kLabelPixels = 10;
constexpr std::uint32_t kKeyBlue = 0x0000FF;  // the engine's colour key 0xff0000

// Rectangles are half open, so ones that merely touch don't overlap: X 0 with W 10 ends at pixel
// 9, and a neighbour at X 10 is clear of it.
bool Overlap(const Rect& a, const Rect& b) {
  return a.X < b.X + b.W && b.X < a.X + a.W && a.Y < b.Y + b.H && b.Y < a.Y + a.H;
}

// The extra 1 counts the centre pixel: radius 5 at X 20 covers pixels 15 to 25, which is 11 wide.
Rect HitSquare(const PagePin& p) {
  return {p.X - p.Radius, p.Y - p.Radius, 2 * p.Radius + 1, 2 * p.Radius + 1};
}

// Scales each colour channel by k and cuts off the fraction, so 0xFF at 0.25 gives 63. The clamp
// keeps a k above 1 from spilling into the next channel.
std::uint32_t Shade(std::uint32_t c, double k) {
  auto ch = [&](int s) { return static_cast<std::uint32_t>(std::clamp(((c >> s) & 0xFF) * k, 0.0, 255.0)); };
  return (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// Moves each channel half the way to white: 64 becomes 64 + 191 / 2 = 159, and 255 stays.
std::uint32_t Lighter(std::uint32_t c) {
  auto ch = [&](int s) { return std::min<std::uint32_t>(255, ((c >> s) & 0xFF) + (255 - ((c >> s) & 0xFF)) / 2); };
  return (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// Writes a name inside a box, on one line or two, as large as fits.
void Caption(Picture& pic, const Rect& r, std::string_view utf8, std::uint32_t ink) {
  std::vector<std::string> lines{std::string(utf8)};
  // The cut is the first space from the middle on, or else the last one before it. Positions are
  // bytes, but a space is a single byte in UTF-8, so no letter is split.
  const auto space = utf8.find(' ', utf8.size() / 2);
  const auto space2 = utf8.rfind(' ', utf8.size() / 2);
  const auto cut = space != std::string_view::npos ? space : space2;
  // Sizes run from large to small, with one line tried before two at each size, so two larger
  // lines win over one smaller line. In a box 30 high, 26 pixels are usable: one line fits at 16
  // (18 pixels), two fit from 11 down (2 * 13 = 26).
  for (int px = 16; px >= 8; --px) {
    auto fits = [&](const std::vector<std::string>& ls) {
      int w = 0;
      for (const auto& l : ls) w = std::max(w, TextWidth(l, px));
      return w <= r.W - 6 && static_cast<int>(ls.size()) * (px + 2) <= r.H - 4;
    };
    std::vector<std::string> use;
    if (fits(lines)) {
      use = lines;
    } else if (cut != std::string_view::npos) {
      std::vector<std::string> two{std::string(utf8.substr(0, cut)), std::string(utf8.substr(cut + 1))};
      if (fits(two)) use = two;
    }
    if (use.empty() && px > 8) continue;
    // At 8 pixels the size can't drop further, so the name is written on one line even if it runs
    // out of the box.
    if (use.empty()) use = lines;
    const int h = static_cast<int>(use.size()) * (px + 2);
    int y = r.Y + (r.H - h) / 2;
    for (const auto& l : use) {
      DrawText(pic, r.X + (r.W - TextWidth(l, px)) / 2, y, l, px, ink);
      y += px + 2;
    }
    return;
  }
}

void Screw(Picture& pic, int x, int y, int r) {
  pic.Disc(x, y, r, 0xc8a850);
  pic.Ring(x, y, r, 1, 0x6a5420);
  pic.Line(x - r + 2, y + r - 2, x + r - 2, y - r + 2, 0x5a4418, 2);
}

}  // namespace

std::vector<PagePin> ReadPinFile(const Out& out, std::string_view rel) {
  const auto path = out.Path(rel);
  const auto bytes = orv::ReadWholeFile(path.string());
  if (!bytes)
    throw std::runtime_error("pin file " + std::string(rel) +
                             " not found: the circuit generator writes it into dist/ before the demo world");
  std::vector<PagePin> pins;
  std::size_t start = 0;
  int line = 0;
  while (start < bytes->size()) {
    std::size_t end = bytes->find('\n', start);
    // A last line without a line end is still read; start then moves past the end and stops the
    // loop.
    if (end == std::string::npos) end = bytes->size();
    std::string text = bytes->substr(start, end - start);
    start = end + 1;
    ++line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    std::vector<std::string> fields;
    // The loop stores a field before it looks for the end, so even an empty line has fields[0],
    // which the record test below relies on.
    for (std::size_t a = 0;;) {
      const std::size_t tab = text.find('\t', a);
      fields.push_back(text.substr(a, tab == std::string::npos ? std::string::npos : tab - a));
      if (tab == std::string::npos) break;
      a = tab + 1;
    }
    // pin Page X Y Radius Node [Crossed]; pindead Page X Y Radius Node Range Pick. Both are places
    // of a terminal; other records draw nothing.
    if (fields[0] != "pin" && fields[0] != "pindead") continue;
    long v[5] = {};
    // Six fields are the name and five numbers; what follows them, such as Range and Pick, is not
    // looked at.
    bool ok = fields.size() >= 6;
    for (int k = 0; ok && k < 5; ++k) {
      const auto n = orv::ParseInt(fields[static_cast<std::size_t>(k + 1)]);
      // By position: page and radius up to 255, X and Y up to 65535, the node up to 32 bits. Where
      // long has 32 bits, a large node turns negative in v, and the cast to uint32_t below brings
      // its value back.
      ok = n.has_value() && *n >= 0 && *n <= (k == 4 ? 0xFFFFFFFFLL : k == 0 || k == 3 ? 0xFFLL : 0xFFFFLL);
      if (ok) v[k] = static_cast<long>(*n);
    }
    if (!ok)
      throw std::runtime_error(std::string(rel) + " line " + std::to_string(line) + ": a " + fields[0] +
                               " record needs page, X, Y, radius and node as whole numbers");
    // The record's order is page, X, Y, radius, node, while the pin is filled as X, Y, node, page,
    // radius.
    pins.push_back({static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<std::uint32_t>(v[4]),
                    static_cast<int>(v[0]), static_cast<int>(v[3])});
  }
  return pins;
}

std::vector<Rect> PinLabelPlaces(const std::vector<PagePin>& pins, int width, int height,
                                 const std::vector<Rect>& avoid) {
  // One place per pin in the order of pins, which TerminalStrips relies on to match labels[i] with
  // pins[i]. Places are given out greedily: a label already placed stays, and later pins have to
  // go round it.
  std::vector<Rect> placed;
  placed.reserve(pins.size());
  auto clearOfPins = [&](const Rect& r) {
    return std::none_of(pins.begin(), pins.end(), [&](const PagePin& p) { return Overlap(r, HitSquare(p)); });
  };
  auto clearOfLabels = [&](const Rect& r) {
    return std::none_of(placed.begin(), placed.end(), [&](const Rect& q) { return Overlap(r, q); });
  };
  auto clearOfOthers = [&](const Rect& r) {
    return std::none_of(avoid.begin(), avoid.end(), [&](const Rect& q) { return Overlap(r, q); });
  };
  auto inside = [&](const Rect& r) { return r.X >= 0 && r.Y >= 0 && r.X + r.W <= width && r.Y + r.H <= height; };
  for (const PagePin& p : pins) {
    // The box is 4 pixels wider than the text, which TerminalStrips draws 2 pixels from the left
    // edge.
    const int w = TextWidth(std::to_string(p.Element), kLabelPixels) + 4, h = kLabelPixels + 3;
    // Leaves two clear rows on either side of the hit square. With radius 5 at Y 100 the square
    // takes rows 95 to 105, the label above takes 80 to 92, and the label below starts at 108.
    const int gap = p.Radius + 2;
    // Above, below, right, left first; then the corners and a step further out, for pins
    // crowded in a strip along a page's edge.
    const Rect candidates[] = {{p.X - w / 2, p.Y - gap - h, w, h},     {p.X - w / 2, p.Y + gap + 1, w, h},
                               {p.X + gap + 1, p.Y - h / 2, w, h},     {p.X - gap - w, p.Y - h / 2, w, h},
                               {p.X + gap + 1, p.Y + gap + 1, w, h},   {p.X - gap - w, p.Y + gap + 1, w, h},
                               {p.X + gap + 1, p.Y - gap - h, w, h},   {p.X - gap - w, p.Y - gap - h, w, h},
                               {p.X - w / 2, p.Y + gap + h + 2, w, h}, {p.X - w / 2, p.Y - gap - 2 * h - 2, w, h}};
    const Rect* best = nullptr;
    // Other devices are kept clear in every pass but the last; a crowded strip's numbers may
    // then lie over the next pins or labels.
    for (int pass = 0; pass < 4 && !best; ++pass)
      for (const Rect& c : candidates) {
        // Each pass drops one demand: pass 0 wants everything clear, pass 1 allows other labels
        // underneath, pass 2 also pins, and pass 3 also the avoided areas. Being inside the page
        // is demanded in all four.
        const bool good = inside(c) && (pass == 3 || clearOfOthers(c)) && (pass >= 2 || clearOfPins(c)) &&
                          (pass >= 1 || clearOfLabels(c));
        if (good) {
          best = &c;
          break;
        }
      }
    // No candidate lies inside when the label is larger than the page or the pin is outside it.
    // The first one is then pushed to the nearest edge; the inner max keeps the upper bound from
    // falling below 0, which std::clamp doesn't allow.
    Rect r = best ? *best : candidates[0];
    r.X = std::clamp(r.X, 0, std::max(0, width - r.W));
    r.Y = std::clamp(r.Y, 0, std::max(0, height - r.H));
    placed.push_back(r);
  }
  return placed;
}

Picture HandbrakePicture(bool applied, int size) {
  Picture p(size, size, 0x5a5e58);
  p.Bevel(0, 0, size, size, 0x6a6e68);
  const int c = size / 2, r = size / 2 - 5;
  p.Ring(c, c, r, 3, applied ? 0xc02a20 : 0x303030);
  for (int k = 0; k < 3; ++k) {  // spokes
    const double a = k * std::numbers::pi / 3;
    const int dx = static_cast<int>(std::lround(r * std::cos(a))), dy = static_cast<int>(std::lround(r * std::sin(a)));
    p.Line(c - dx, c - dy, c + dx, c + dy, 0x303030, 2);
  }
  p.Disc(c, c, std::max(2, r / 4), 0x909090);
  if (applied) p.Line(c, c + r, c, size - 2, 0xc02a20, 2);  // the chain, drawn tight
  return p;
}

std::array<Picture, 3> IndicatorLampPictures(std::uint32_t lit, int size) {
  std::array<Picture, 3> out{Picture(size, size, kKeyBlue), Picture(size, size, kKeyBlue),
                             Picture(size, size, kKeyBlue)};
  const int c = size / 2, r = size / 2 - 2;
  for (int k = 0; k < 3; ++k) {
    Picture& p = out[static_cast<std::size_t>(k)];
    p.Disc(c, c, r, 0x202020);
    // The three states in order: off at a quarter of the colour, lit at the colour itself, and
    // brighter at half the way to white. The off lamp gets no shine.
    const std::uint32_t lens = k == 0 ? Shade(lit, 0.25) : k == 1 ? lit : Lighter(lit);
    p.Disc(c, c, r - 2, lens);
    if (k > 0) p.Disc(c - r / 3, c - r / 3, std::max(1, r / 4), Lighter(lens));  // the bulb's shine
  }
  return out;
}

Picture BogiePicture(int width, int height, int axles) {
  Picture p(width, height, kKeyBlue);
  // At least one axle, since the count divides the width below.
  axles = std::max(1, axles);
  // The wheel size is limited by both height and width. For 200 by 60 and two axles it is min(24,
  // 40) = 24, giving axleY 34, frameY 4 and axle centres at x 50 and 150.
  const int wheel = std::min(height * 2 / 5, width / (2 * axles + 1));
  const int axleY = height - wheel - 2, frameY = std::max(2, axleY - wheel - 6);
  p.Fill(4, frameY, width - 8, wheel / 2 + 8, 0x34383a);  // frame
  for (int k = 0; k < axles; ++k) {
    const int x = width * (2 * k + 1) / (2 * axles);
    p.Fill(x - wheel / 3, axleY - wheel / 3, 2 * wheel / 3, 2 * wheel / 3, 0x4a4e52);  // axle box
    for (int dx : {-wheel / 2, wheel / 2}) {                                           // springs
      for (int y = frameY + wheel / 2 + 8; y < axleY - wheel / 3; y += 4) p.Fill(x + dx - 5, y, 10, 2, 0x8a8e90);
    }
  }
  return p;
}

Picture BlindsPicture(int width, int height) {
  Picture p(width, height, 0x2a2e30);
  // A slat takes six rows: three light, one in shadow and two of background. The last slat may run
  // into the bottom edge, where the frame, drawn afterwards, covers it.
  for (int y = 2; y < height - 2; y += 6) {
    p.Fill(2, y, width - 4, 3, 0x8a9296);
    p.Fill(2, y + 3, width - 4, 1, 0x50585c);
  }
  p.Frame(0, 0, width, height, 0x1a1a1a, 2);
  return p;
}

Picture KnifeSwitchPicture(bool in, int w, int h, std::uint32_t plate) {
  Picture p(w, h, plate);
  p.Bevel(0, 0, w, h, plate);
  p.Fill(w / 2 - 6, 6, 12, 10, 0x806040);
  p.Fill(w / 2 - 6, h - 16, 12, 10, 0x806040);
  // The blade turns about its lower end at h - 12: upright into the upper contact when in, swung
  // out to the right when not.
  if (in)
    p.Line(w / 2, 12, w / 2, h - 12, 0xd0c8b0, 6);
  else
    p.Line(w / 2, h - 12, w - 8, 14, 0xd0c8b0, 6);
  p.Disc(w / 2, h - 12, 5, 0x303030);
  return p;
}

Picture WheelPicture() {
  Picture p(64, 64, kKeyBlue);
  p.Disc(32, 32, 30, 0x2a2a2a);
  p.Disc(32, 32, 24, 0x5a5a5a);
  p.Ring(32, 32, 24, 2, 0x1a1a1a);
  for (int k = 0; k < 6; ++k) {
    const double a = k * std::numbers::pi / 3;
    p.Line(32, 32, 32 + static_cast<int>(22 * std::cos(a)), 32 + static_cast<int>(22 * std::sin(a)), 0x303030, 3);
  }
  p.Disc(32, 32, 6, 0xa0a0a0);
  return p;
}

Page::Page(int width, int height, std::uint32_t background) : picture_(width, height, background) {}

Picture PacketSwitchPicture(int position, int size) {
  Picture p(size, size, kKeyBlue);
  const int c = size / 2, r = size / 2 - 1;
  p.Disc(c, c, r, 0x2a2a2a);
  p.Ring(c, c, r, 2, 0x8a8a84);
  for (int k = 0; k < 8; ++k) {  // the position marks round the base
    const double a = k * std::numbers::pi / 4;
    p.Disc(c - static_cast<int>(std::lround((r - 3) * std::sin(a))),
           c + static_cast<int>(std::lround((r - 3) * std::cos(a))), 1, 0xd0d0c8);
  }
  // Position 0 points straight down and the pointer goes clockwise by 45 degrees a step, so 2
  // points left and 4 up. The marks use the same angles, so the pointer faces one of them; 8 is
  // the same as 0.
  const double a = (position % 8) * std::numbers::pi / 4;
  const int dx = static_cast<int>(std::lround((r - 6) * std::sin(a))),
            dy = static_cast<int>(std::lround((r - 6) * std::cos(a)));
  p.Line(c + dx, c - dy, c - dx, c + dy, 0x101010, std::max(3, size / 8));  // the grip across the boss
  p.Disc(c - dx, c + dy, std::max(2, size / 14), 0xe8e0c0);                 // its pointer end
  return p;
}

Picture PushButtonPicture(bool pressed, int size) {
  Picture p(size, size, kKeyBlue);
  const int c = size / 2, r = size / 2 - 1;
  p.Disc(c, c, r, 0x303030);
  p.Disc(c, c, r - 3, pressed ? 0x801a14 : 0xd0281e);
  // The pressed button is darker and loses its shine, which is what tells the two pictures apart.
  if (!pressed) p.Disc(c - r / 3, c - r / 3, std::max(1, r / 4), 0xf07060);
  return p;
}

Picture TumblerPicture(bool up, bool dark, int width, int height) {
  Picture p(width, height, kKeyBlue);
  p.Bevel(0, 0, width, height, dark ? 0x2a2a2a : 0xc8c8c0);
  const int cx = width / 2, cy = height / 2;
  p.Disc(cx, cy, width / 4, 0x707070);
  p.Line(cx, cy, cx, up ? 3 : height - 4, 0xd8d8d0, std::max(3, width / 6));
  p.Disc(cx, up ? 4 : height - 5, std::max(2, width / 7), 0x101010);
  return p;
}

void Page::BodyOutline(const Rect& r) {
  picture_.Fill(r.X, r.Y, r.W, r.H, 0xb0b6ae);
  picture_.Frame(r.X, r.Y, r.W, r.H, 0x202020, 4);
}

void Page::CabArea(const Rect& r, std::string_view utf8) {
  picture_.Fill(r.X, r.Y, r.W, r.H, 0xd4dcc8);
  picture_.Frame(r.X, r.Y, r.W, r.H, 0x303030, 2);
  Caption(picture_, r, utf8, 0x202020);
}

void Page::Equipment(const Rect& r, std::string_view utf8, std::uint32_t colour) {
  picture_.Bevel(r.X, r.Y, r.W, r.H, colour);
  Caption(picture_, r, utf8, Shade(colour, 0.2));
}

void Page::BogieOutline(const Rect& r) {
  // Dashes of 7 pixels in every 12, the last cut at the edge: for a width of 40 they start at 0,
  // 12, 24 and 36, and the last is 4 long.
  for (int x = r.X; x < r.X + r.W; x += 12) {
    picture_.Fill(x, r.Y, std::min(7, r.X + r.W - x), 2, 0x303030);
    picture_.Fill(x, r.Y + r.H - 2, std::min(7, r.X + r.W - x), 2, 0x303030);
  }
  for (int y = r.Y; y < r.Y + r.H; y += 12) {
    picture_.Fill(r.X, y, 2, std::min(7, r.Y + r.H - y), 0x303030);
    picture_.Fill(r.X + r.W - 2, y, 2, std::min(7, r.Y + r.H - y), 0x303030);
  }
}

void Page::PanelBoard(const Rect& r, std::uint32_t colour) {
  picture_.Bevel(r.X, r.Y, r.W, r.H, colour);
  // The last column is X + W - 1, so 9 back from X + W puts the right screws 8 pixels in, like the
  // left ones.
  for (int x : {r.X + 8, r.X + r.W - 9})
    for (int y : {r.Y + 8, r.Y + r.H - 9}) Screw(picture_, x, y, 4);
}

void Page::TerminalStrips(const std::vector<PagePin>& all, int page, const std::vector<Rect>& avoid) {
  // Page 0 takes the pins of every page.
  std::vector<PagePin> pins;
  for (const PagePin& p : all)
    if (page == 0 || p.Page == page) pins.push_back(p);
  // Neighbours in a row or a column share a strip.
  std::vector<std::size_t> group(pins.size());
  // Union-find: each pin starts as its own group, and root follows the links to the pin that
  // stands for the group, shortening the path on the way.
  std::iota(group.begin(), group.end(), 0);
  auto root = [&](std::size_t i) {
    while (group[i] != i) i = group[i] = group[group[i]];
    return i;
  };
  for (std::size_t i = 0; i < pins.size(); ++i)
    for (std::size_t j = i + 1; j < pins.size(); ++j) {
      const int dx = std::abs(pins[i].X - pins[j].X), dy = std::abs(pins[i].Y - pins[j].Y);
      // Joining carries on from pin to pin: pins at X 100, 148 and 196 in one row make a single
      // strip, although the outer two are 96 apart.
      if ((dy <= 4 && dx <= 48) || (dx <= 4 && dy <= 48)) group[root(i)] = root(j);
    }
  for (std::size_t g = 0; g < pins.size(); ++g) {
    if (root(g) != g) continue;
    // The bounds start inside out, so the group's pins pull them into place. A row and a column
    // that meet share one rectangle, which also fills the corner between them.
    int x0 = picture_.Width(), y0 = picture_.Height(), x1 = 0, y1 = 0;
    for (std::size_t i = 0; i < pins.size(); ++i)
      if (root(i) == g) {
        x0 = std::min(x0, pins[i].X - pins[i].Radius - 4);
        y0 = std::min(y0, pins[i].Y - pins[i].Radius - 4);
        x1 = std::max(x1, pins[i].X + pins[i].Radius + 4);
        y1 = std::max(y1, pins[i].Y + pins[i].Radius + 4);
      }
    picture_.Fill(x0, y0, x1 - x0 + 1, y1 - y0 + 1, 0x3a2c22);
    picture_.Fill(x0, y0, x1 - x0 + 1, 2, 0x5a4a3e);
  }
  // Screws go on after all strips and labels after all screws, so a strip that overlaps another
  // can't hide a pin or a number.
  for (const PagePin& p : pins) Screw(picture_, p.X, p.Y, std::max(3, p.Radius - 1));
  const auto labels = PinLabelPlaces(pins, picture_.Width(), picture_.Height(), avoid);
  for (std::size_t i = 0; i < pins.size(); ++i) {
    const Rect& r = labels[i];
    picture_.Fill(r.X, r.Y, r.W, r.H, 0xeae6d2);
    DrawText(picture_, r.X + 2, r.Y, std::to_string(pins[i].Element), kLabelPixels, 0x101010);
  }
}

void Page::Text(int x, int y, std::string_view utf8, int pixels, std::uint32_t rgb) {
  DrawText(picture_, x, y, utf8, pixels, rgb);
}

}  // namespace demoworld::kit
