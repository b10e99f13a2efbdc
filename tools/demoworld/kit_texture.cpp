// The kit texture of a unit: 512 × 512, paint swatches along the top, dial faces below them and
// label plates from the bottom up.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "tools/demoworld/picture_text.h"
#include "tools/demoworld/unit_kit.h"

namespace demoworld::kit {
namespace {

// The two growing areas share the height between y = 96 and y = 512: dial rows are added
// downwards, label rows upwards. A cell's place follows from its index alone, so the UVs handed
// out earlier stay right as more are added.
constexpr int kSize = 512;
constexpr int kSwatch = 32, kSwatchInset = 8, kSwatchesPerRow = kSize / kSwatch;
constexpr int kDialTop = 3 * kSwatch, kDial = 96, kDialsPerRow = 5;
constexpr int kLabelW = 128, kLabelH = 32, kLabelsPerRow = kSize / kLabelW;

// Three rows of 16 give 48 swatches. A fourth row would start at y = 96, where the first row of
// dials is drawn.
static_assert(static_cast<int>(Paint::Count) <= 3 * kSwatchesPerRow, "the swatch rows are full");

// Picture rows count down from the top but v counts up from the bottom, so the cell's lower edge
// comes first. The 16 × 16 cell at (8, 8) gives u 8/512 to 24/512 and v 1 - 24/512 to 1 - 8/512.
Uv CellUv(int x, int y, int w, int h) {
  const auto s = static_cast<float>(kSize);
  return {static_cast<float>(x) / s, 1 - static_cast<float>(y + h) / s, static_cast<float>(x + w) / s,
          1 - static_cast<float>(y) / s};
}

// Rounds up to whole rows: 5 dials take (5 + 4) / 5 = 1 row, 6 take 2, and none take 0.
int DialRows(std::size_t dials) {
  return static_cast<int>((dials + kDialsPerRow - 1) / kDialsPerRow);
}
int LabelRows(std::size_t labels) {
  return static_cast<int>((labels + kLabelsPerRow - 1) / kLabelsPerRow);
}

// Takes the counts as they would be after an addition. Areas that just touch still pass: 20 dials
// end at 96 + 4 * 96 = 480, and one row of labels starts at 512 - 32 = 480.
void CheckRoom(std::size_t dials, std::size_t labels) {
  if (kDialTop + DialRows(dials) * kDial > kSize - LabelRows(labels) * kLabelH)
    throw std::length_error("the kit texture is full: " + std::to_string(dials) + " dials and " +
                            std::to_string(labels) +
                            " labels do not fit (at most 20 dials and 4 labels, or 15 dials and 16 labels)");
}

// Scales each channel by k, dropping the fraction. Factors above 1 brighten and stop at 255, so a
// bright colour can shift in hue as its channels reach the limit one by one.
std::uint32_t Shade(std::uint32_t c, double k) {
  auto ch = [&](int s) { return static_cast<std::uint32_t>(std::clamp(((c >> s) & 0xFF) * k, 0.0, 255.0)); };
  return (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// A little grain so large faces do not look flat; a fixed pattern, the same on every build.
std::uint32_t Grain(std::uint32_t c, int x, int y, int depth) {
  // g runs from -4 to 4. The division by 4 below is in whole numbers, so depth 3 shifts a channel
  // by at most 3, depth 1 changes it only where g is -4 or 4, and depth 0 leaves the colour flat.
  const int g = ((x * 7 + y * 13 + (x * y) % 5) % 9) - 4;
  auto ch = [&](int s) {
    // The sum is unsigned and wraps when it drops below zero. Clamping as int makes it negative
    // again, so a dark channel ends at 0 and not at 255.
    return static_cast<std::uint32_t>(std::clamp<int>(((c >> s) & 0xFF) + g * depth / 4, 0, 255));
  };
  return (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// Look() fills this by position, so the order of the fields matters, and a pattern can be given
// only after a grain depth and an alpha.
struct SwatchLook {
  std::uint32_t Colour;
  int GrainDepth = 3;
  std::uint8_t Alpha = 255;
  enum Pattern { Plain, Ribs, Slats, Weave, Shine } Kind = Plain;
};

SwatchLook Look(Paint p, const Palette& c) {
  switch (p) {
    case Paint::Desk:
      return {c.Desk};
    case Paint::DeskTop:
      return {Shade(c.Desk, 0.8), 2};
    case Paint::Panel:
      return {c.Panel, 2};
    case Paint::Wall:
      return {c.Wall, 3};
    case Paint::Ceiling:
      return {0xd8dcd2, 2};
    case Paint::Floor:
      return {0x3c3832, 3, 255, SwatchLook::Ribs};
    case Paint::Seat:
      return {c.Seat, 6, 255, SwatchLook::Weave};
    case Paint::Trim:
      return {0x30343a};
    case Paint::Steel:
      return {0xa8acb0, 5};
    case Paint::DarkSteel:
      return {0x4a4e54, 4};
    case Paint::Black:
      return {0x161616, 1};
    case Paint::White:
      return {0xf0f0ea, 1};
    case Paint::Brass:
      return {0xb89a50, 4};
    case Paint::KnobBlack:
      return {0x222222, 1, 255, SwatchLook::Shine};
    case Paint::KnobRed:
      return {0xb02020, 1, 255, SwatchLook::Shine};
    case Paint::KnobYellow:
      return {0xd8b020, 1, 255, SwatchLook::Shine};
    case Paint::KnobGreen:
      return {0x2a8a3a, 1, 255, SwatchLook::Shine};
    case Paint::KnobBlue:
      return {0x2a4aa0, 1, 255, SwatchLook::Shine};
    case Paint::LampOff:
      return {0x3a3a36, 1};
    case Paint::LampRed:
      return {0xff3a2a, 0};
    case Paint::LampGreen:
      return {0x40ff60, 0};
    case Paint::LampYellow:
      return {0xffd040, 0};
    case Paint::LampWhite:
      return {0xfffff0, 0};
    case Paint::LampBlue:
      return {0x50a0ff, 0};
    case Paint::Glass:
      return {0xb8d0dc, 0, 70};
    case Paint::Body:
      return {c.Body, 2};
    case Paint::Stripe:
      return {c.Stripe, 2};
    case Paint::Skirt:
      return {Shade(c.Body, 0.6), 2};
    case Paint::Roof:
      return {c.Roof, 4};
    case Paint::Frame:
      return {0x2c2c2c, 3};
    case Paint::Bogie:
      return {0x303234, 4};
    case Paint::Grille:
      return {0x5a5e62, 2, 255, SwatchLook::Slats};
    case Paint::DarkGlass:
      return {0x1c2a34, 1, 255, SwatchLook::Shine};
    case Paint::Headlight:
      return {0xfff8e0, 0};
    case Paint::TailLight:
      return {0xd02020, 0};
    case Paint::Buffer:
      return {0x262626, 2};
    case Paint::Insulator:
      return {0xdcd8cc, 1};
    case Paint::Rubber:
      return {0x1a1a1a, 2};
    case Paint::Count:
      break;
  }
  // Reached by Count and by a Paint that has no case above; the loud magenta makes a forgotten one
  // easy to spot.
  return {0xff00ff};
}

void DrawSwatch(Picture& pic, int index, const SwatchLook& look) {
  const int x0 = (index % kSwatchesPerRow) * kSwatch, y0 = (index / kSwatchesPerRow) * kSwatch;
  for (int y = 0; y < kSwatch; ++y)
    for (int x = 0; x < kSwatch; ++x) {
      std::uint32_t c = Grain(look.Colour, x0 + x, y0 + y, look.GrainDepth);
      switch (look.Kind) {
        case SwatchLook::Ribs:
          if (y % 4 == 0) c = Shade(c, 1.35);
          break;
        case SwatchLook::Slats:
          if (y % 3 == 0) c = Shade(c, 0.35);
          break;
        case SwatchLook::Weave:
          if ((x + y) % 2 == 0) c = Shade(c, 0.85);
          break;
        case SwatchLook::Shine:
          // Falls from 1.3 at the top row to about 0.82 at the bottom. PaintUv shows only rows 8
          // to 23, so a face sees about 1.18 down to 0.94.
          c = Shade(c, 0.8 + 0.5 * (kSwatch - y) / kSwatch);
          break;
        case SwatchLook::Plain:
          break;
      }
      pic.Set(x0 + x, y0 + y, c, look.Alpha);
    }
}

std::string Number(float v) {
  const float r = std::round(v);
  if (std::fabs(v - r) < 1e-3f) return std::to_string(static_cast<long>(r));
  // The sign is written apart because whole-number division loses it: -0.5 gives tenths = -5, and
  // -5 / 10 is 0. A value of 2.25 becomes "2.3".
  const long tenths = std::lround(v * 10);
  return (tenths < 0 ? "-" : "") + std::to_string(std::labs(tenths) / 10) + "." +
         std::to_string(std::labs(tenths) % 10);
}

// The picture direction (right, down) in which the needle points at `value`.
void Direction(const Dial& d, float value, double& dx, double& dy) {
  const double v = value;
  // The angle is in degrees, counter-clockwise from straight up, and ZeroAngle belongs to the
  // value 0, not to Min. With ZeroAngle 135 and -2.7 degrees per unit, 0 points down left, 50
  // straight up and 100 down right.
  const double a = (d.ZeroAngle + d.DegreesPerUnit * v + d.DegreesPerUnitSquared * v * v) * std::numbers::pi / 180;
  dx = -std::sin(a);
  dy = -std::cos(a);
}

// Later steps paint over earlier ones: red zone, minor marks, major marks with their numbers,
// caption, then the dark fields.
void DrawDial(Picture& pic, int x0, int y0, const Dial& d) {
  const int c = kDial / 2;
  pic.Disc(x0 + c, y0 + c, c - 1, d.Face);
  pic.Ring(x0 + c, y0 + c, c - 1, 2, Shade(d.Face, 0.55));
  auto mark = [&](float v, double r0, double r1, int width, std::uint32_t colour) {
    double dx, dy;
    Direction(d, v, dx, dy);
    pic.Line(x0 + c + static_cast<int>(std::lround(r0 * dx)), y0 + c + static_cast<int>(std::lround(r0 * dy)),
             x0 + c + static_cast<int>(std::lround(r1 * dx)), y0 + c + static_cast<int>(std::lround(r1 * dy)), colour,
             width);
  };
  const float span = d.Max - d.Min;
  // Written with negations so that NaN fails too. A Major of zero or less would keep the loop over
  // the marks from ending.
  if (!(span > 0) || !(d.Major > 0) || span / d.Major > 40)
    throw std::invalid_argument("a dial needs Max above Min and at most 40 numbered marks");
  // NaN in RedFrom means no red zone. The 200 steps over the span lie close enough for the short
  // strokes to join into a band: on a 270 degree scale they are about one pixel apart at the rim.
  if (!std::isnan(d.RedFrom))
    for (float v = d.RedFrom; v <= d.Max; v += span / 200) mark(v, c - 11, c - 5, 2, 0xd02020);
  if (d.Minor > 0 && span / d.Minor <= 200)
    for (float v = d.Min; v <= d.Max + d.Minor / 100; v += d.Minor) mark(v, c - 10, c - 5, 1, d.Marks);
  // The extra hundredth of a step absorbs rounding in the running sum. Adding 0.1f ten times gives
  // slightly more than 1, which would otherwise lose the mark at Max.
  for (float v = d.Min; v <= d.Max + d.Major / 100; v += d.Major) {
    mark(v, c - 14, c - 5, 2, d.Marks);
    // LabelScale changes only the printed number; the mark stays at the unscaled v. With a scale
    // of 0.1 the mark at 50 reads "5".
    const std::string n = Number(v * d.LabelScale);
    double dx, dy;
    Direction(d, v, dx, dy);
    const int px = 11, w = TextWidth(n, px);
    DrawText(pic, x0 + c + static_cast<int>(std::lround((c - 24) * dx)) - w / 2,
             y0 + c + static_cast<int>(std::lround((c - 24) * dy)) - px / 2 - 1, n, px, d.Marks);
  }
  if (!d.Caption.empty()) {
    const int px = 9, w = TextWidth(d.Caption, px);
    DrawText(pic, x0 + c - w / 2, y0 + c + 14, d.Caption, px, d.Marks);
  }
  // Each field is left, bottom, right, top as fractions of the 47 pixel radius, measured from the
  // centre with y upwards. Hence f[3] gives the upper edge: 0.4 lies 19 pixels above the centre.
  for (const auto& f : d.DarkFields) {
    const auto at = [&](float v) { return static_cast<int>(std::lround(v * static_cast<float>(c - 1))); };
    const int fx0 = x0 + c + at(f[0]), fx1 = x0 + c + at(f[2]);
    const int fy0 = y0 + c - at(f[3]), fy1 = y0 + c - at(f[1]);
    pic.Fill(fx0, fy0, fx1 - fx0, fy1 - fy0, 0x0a0e0a);
    pic.Frame(fx0 - 1, fy0 - 1, fx1 - fx0 + 2, fy1 - fy0 + 2, Shade(d.Face, 0.5));
  }
}

void DrawLabel(Picture& pic, int x0, int y0, std::string_view text, std::uint32_t plate, std::uint32_t ink) {
  pic.Fill(x0, y0, kLabelW, kLabelH, plate);
  // The OR keeps each channel of the border at 0x20 or more, so it shows even on a black plate,
  // which scaling alone would leave black.
  pic.Frame(x0 + 1, y0 + 1, kLabelW - 2, kLabelH - 2, Shade(plate, 1.6) | 0x202020);
  // The text shrinks a pixel at a time until it leaves 5 pixels free on each side. It stops at 7,
  // and text still too wide is drawn at that size.
  int px = 20;
  while (px > 7 && TextWidth(text, px) > kLabelW - 10) --px;
  DrawText(pic, x0 + (kLabelW - TextWidth(text, px)) / 2, y0 + (kLabelH - px) / 2 - 2, text, px, ink);
}

}  // namespace

// Needs no Texture, since the place depends only on the enum's value, which Draw uses as the index
// too. The inset keeps texture filtering at a face's edge from mixing in the neighbouring swatch.
Uv PaintUv(Paint paint) {
  const int i = static_cast<int>(paint);
  const int x = (i % kSwatchesPerRow) * kSwatch + kSwatchInset, y = (i / kSwatchesPerRow) * kSwatch + kSwatchInset;
  return CellUv(x, y, kSwatch - 2 * kSwatchInset, kSwatch - 2 * kSwatchInset);
}

Texture::Texture(const Palette& palette) : palette_(palette) {}

// The room is checked before the dial is stored, so a throw leaves the texture as it was. The
// dial's scale is not checked until Draw, which throws if it is unusable.
Uv Texture::AddDial(const Dial& dial) {
  CheckRoom(dials_.size() + 1, labels_.size());
  const auto i = static_cast<int>(dials_.size());
  dials_.push_back(dial);
  return CellUv((i % kDialsPerRow) * kDial, kDialTop + (i / kDialsPerRow) * kDial, kDial, kDial);
}

Uv Texture::AddLabel(std::string_view utf8, std::uint32_t plate, std::uint32_t ink) {
  CheckRoom(dials_.size(), labels_.size() + 1);
  const auto i = static_cast<int>(labels_.size());
  labels_.push_back({std::string(utf8), plate, ink});
  // Rows count from the bottom, hence the + 1: label 0 has its top at y = 480, and label 5 is at x
  // = 128, y = 448.
  return CellUv((i % kLabelsPerRow) * kLabelW, kSize - (i / kLabelsPerRow + 1) * kLabelH, kLabelW, kLabelH);
}

// The cell positions here must match those returned by PaintUv, AddDial and AddLabel, or faces
// would show the wrong part of the picture.
Picture Texture::Draw() const {
  Picture pic(kSize, kSize, 0x808080);
  for (int i = 0; i < static_cast<int>(Paint::Count); ++i) DrawSwatch(pic, i, Look(static_cast<Paint>(i), palette_));
  for (std::size_t i = 0; i < dials_.size(); ++i) {
    const int k = static_cast<int>(i);
    DrawDial(pic, (k % kDialsPerRow) * kDial, kDialTop + (k / kDialsPerRow) * kDial, dials_[i]);
  }
  for (std::size_t i = 0; i < labels_.size(); ++i) {
    const int k = static_cast<int>(i);
    DrawLabel(pic, (k % kLabelsPerRow) * kLabelW, kSize - (k / kLabelsPerRow + 1) * kLabelH, labels_[i].Text,
              labels_[i].Plate, labels_[i].Ink);
  }
  return pic;
}

}  // namespace demoworld::kit
