/*
 * Paints one sheet of the model into an in-memory RGB raster and can encode that raster as a BMP
 * byte string. RenderSheet drives the work: zone frames, notes and zone names come first, then the
 * stroked primitives, and last the title. The order matters because later pixels replace or blend
 * over earlier ones, and the title's place is searched in the finished picture. Text goes through
 * one FreeType face whose current pixel size is remembered between drawing and measuring. Pixel
 * writes are clipped at the canvas edge, so shapes may overhang it.
 */
#include "tools/circuitgen/picture.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/DrawFunc2D.h"
#include "tools/circuitgen/labels.h"
#include "tools/circuitgen/layout.h"

namespace circuitgen {
namespace {

// Colours are packed as 0xRRGGBB, the order in which Canvas takes them apart.
constexpr std::uint32_t kInk = 0x000000;
constexpr std::uint32_t kNoteInk = 0x202020;
constexpr std::uint32_t kZoneInk = 0x6060A0;

// Rounding of the viewer: halves to even.
int RoundEven(double v) {
  // nearbyint follows the current rounding mode, so halves go to even only while the default mode
  // is in force: 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int>(std::nearbyint(v));
}

// Code points of UTF-8 text; malformed bytes become '?'.
std::vector<char32_t> CodePoints(const std::string& s) {
  std::vector<char32_t> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // n is the number of continuation bytes the lead byte announces; -1 marks a byte that cannot
    // start a character.
    const int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // A sequence cut off by the end of the string fails here, before its missing bytes would be
    // read.
    bool ok = n >= 0 && i + static_cast<std::size_t>(n) < s.size();
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for n = 1, 2 or 3. For
    // C3 A9 that gives 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    char32_t cp = n > 0 ? (b & (0x3F >> n)) : b;
    for (int k = 1; ok && k <= n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    out.push_back(ok ? cp : U'?');
    // After a bad sequence only one byte is skipped, so a valid character starting right behind it
    // is still read.
    i += ok ? static_cast<std::size_t>(n) + 1 : 1;
  }
  return out;
}

// Gives the font file of the first family in the list that is really installed, or an empty string
// when none is.
std::string FindFace() {
  if (!FcInit()) return {};
  std::string file;
  for (const char* family : {"DejaVu Sans", "Liberation Sans", "FreeSans"}) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (!pat) continue;
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    if (match) {
      FcChar8* fam = nullptr;
      FcChar8* path = nullptr;
      // Fontconfig answers with the closest font even when the family is absent, so the name it
      // returns must equal the one asked for.
      if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch &&
          FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
          std::string(reinterpret_cast<const char*>(fam)) == family)
        file = reinterpret_cast<const char*>(path);
      // The strings fetched above belong to the pattern; file holds its own copy by now.
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    if (!file.empty()) break;
  }
  FcFini();
  return file;
}

}  // namespace

Canvas::Canvas(int w, int h, std::uint32_t rgb) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h * 3)) {
  for (std::size_t i = 0; i < px_.size(); i += 3) {
    px_[i] = static_cast<std::uint8_t>(rgb >> 16);
    px_[i + 1] = static_cast<std::uint8_t>(rgb >> 8);
    px_[i + 2] = static_cast<std::uint8_t>(rgb);
  }
}

// Points outside the canvas are dropped, which lets lines, discs and pens run over the edge
// without checks of their own.
void Canvas::Set(int x, int y, std::uint32_t rgb) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  std::uint8_t* p = &px_[static_cast<std::size_t>((y * w_ + x) * 3)];
  p[0] = static_cast<std::uint8_t>(rgb >> 16);
  p[1] = static_cast<std::uint8_t>(rgb >> 8);
  p[2] = static_cast<std::uint8_t>(rgb);
}

// Mixes rgb over the present pixel with alpha from 0 to 255. The 127 rounds to nearest: black at
// alpha 128 over a channel of 255 gives (255 * 127 + 127) / 255 = 127, and alpha 255 gives exactly
// the source.
void Canvas::Blend(int x, int y, std::uint32_t rgb, int alpha) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || alpha <= 0) return;
  std::uint8_t* p = &px_[static_cast<std::size_t>((y * w_ + x) * 3)];
  for (int k = 0; k < 3; ++k) {
    const int src = static_cast<int>((rgb >> (16 - 8 * k)) & 0xFF);
    p[k] = static_cast<std::uint8_t>((src * alpha + p[k] * (255 - alpha) + 127) / 255);
  }
}

// Outside the canvas the answer is 0, which cannot be told from a black pixel.
std::uint32_t Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
  const std::uint8_t* p = &px_[static_cast<std::size_t>((y * w_ + x) * 3)];
  return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
}

void Canvas::Line(int x1, int y1, int x2, int y2, std::uint32_t rgb, int pen) {
  // The pen is a square round each point: pen 1 covers offset 0, pen 3 covers -1 to 1, and an even
  // pen puts its extra pixel to the right and below, as pen 2 covers 0 to 1.
  const int lo = -(pen - 1) / 2, hi = pen / 2;
  auto dot = [&](int x, int y) {
    for (int dy = lo; dy <= hi; ++dy)
      for (int dx = lo; dx <= hi; ++dx) Set(x + dx, y + dy, rgb);
  };
  // Bresenham's line for all directions, with dy kept negative so that one error term serves both
  // axes. From (0,0) to (3,1) it visits (0,0), (1,0), (2,1), (3,1). Equal ends give a single dot.
  int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    dot(x1, y1);
    if (x1 == x2 && y1 == y2) break;
    // Both tests need the error as it was before this step; the first branch already changes err.
    const int e2 = 2 * err;
    if (e2 >= dy) err += dy, x1 += sx;
    if (e2 <= dx) err += dx, y1 += sy;
  }
}

// The added r widens the limit so that small discs look round: for r = 2 it is 6, which takes in
// (2,1) and leaves out (2,2), a 5 × 5 square without its corners.
void Canvas::Disc(int cx, int cy, int r, std::uint32_t rgb) {
  for (int y = -r; y <= r; ++y)
    for (int x = -r; x <= r; ++x)
      if (x * x + y * y <= r * r + r) Set(cx + x, cy + y, rgb);
}

std::string Canvas::Bmp() const {
  // BMP rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and are stored in 16.
  const int row = (w_ * 3 + 3) / 4 * 4;
  const std::uint32_t size = 54 + static_cast<std::uint32_t>(row * h_);
  std::string out(size, '\0');
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out[at + static_cast<std::size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
  };
  auto put16 = [&](std::size_t at, std::uint16_t v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>(v >> 8);
  };
  out[0] = 'B', out[1] = 'M';
  // Header numbers are little-endian. Fields not written stay zero from the string's fill, among
  // them the compression field, where zero means uncompressed.
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(w_));
  put32(22, static_cast<std::uint32_t>(h_));
  put16(26, 1);
  put16(28, 24);
  put32(34, static_cast<std::uint32_t>(row * h_));
  put32(38, 2835);
  put32(42, 2835);
  for (int y = 0; y < h_; ++y) {
    // A positive height in the header means the bottom row is stored first, so y = 0 lands in the
    // last row; each pixel is stored as blue, green, red.
    const std::size_t dst = 54 + static_cast<std::size_t>((h_ - 1 - y) * row);
    for (int x = 0; x < w_; ++x) {
      const std::uint8_t* p = &px_[static_cast<std::size_t>((y * w_ + x) * 3)];
      out[dst + static_cast<std::size_t>(x) * 3] = static_cast<char>(p[2]);
      out[dst + static_cast<std::size_t>(x) * 3 + 1] = static_cast<char>(p[1]);
      out[dst + static_cast<std::size_t>(x) * 3 + 2] = static_cast<char>(p[0]);
    }
  }
  return out;
}

void PrintPrimitive(Canvas& c, const Prim& p, std::uint32_t rgb) {
  // The viewer strokes 2 px wide; one more pixel of print keeps the live stroke on black
  // whichever side the rasteriser puts its second pixel.
  constexpr int kPen = 3;
  auto circle = [&](int cx, int cy, int r) {
    // This ring is one pixel thin, so the callers below draw radii r - 1, r and r + 1 to match the
    // three-pixel pen.
    for (const auto& pt : vx::CirclePoints(cx, cy, r, c.Width(), c.Height())) c.Set(pt.X, pt.Y, rgb);
  };
  switch (p.Kind) {
    case 0: {
      // The pen must not reach past the blade's free end, where the viewer's paper stroke ends.
      const double len = std::hypot(p.X2 - p.X1, p.Y2 - p.Y1);
      // Shortens the line at its (X2, Y2) end only. From (0,0) to (3,4) the length is 5 and k is
      // 0.7, so it ends at (2,3) and the pen reaches (3,4). Lengths up to 2 stay whole, which also
      // keeps zero out of the division.
      const double k = len > 2 ? (len - 1.5) / len : 1.0;
      c.Line(p.X1, p.Y1, RoundEven(p.X1 + (p.X2 - p.X1) * k), RoundEven(p.Y1 + (p.Y2 - p.Y1) * k), rgb, kPen);
      break;
    }
    case 1:
    case 2:
      c.Line(p.X1, p.Y1, p.X2, p.Y2, rgb, kPen);
      break;
    case 3:
    case 5:
      c.Line(p.X1, p.Y1, p.X2, p.Y1, rgb, kPen);
      c.Line(p.X2, p.Y1, p.X2, p.Y2, rgb, kPen);
      c.Line(p.X2, p.Y2, p.X1, p.Y2, rgb, kPen);
      c.Line(p.X1, p.Y2, p.X1, p.Y1, rgb, kPen);
      if (p.Kind == 3) c.Line(p.X1, p.Y2, p.X2, p.Y1, rgb, kPen);
      break;
    case 4:
    case 6: {
      const int cx = RoundEven((p.X1 + p.X2) / 2.0), cy = RoundEven((p.Y1 + p.Y2) / 2.0);
      // The radius comes from the horizontal extent alone; the Y values only place the centre.
      const int r = RoundEven(std::abs(p.X1 - p.X2) / 2.0);
      circle(cx, cy, r - 1);
      circle(cx, cy, r);
      circle(cx, cy, r + 1);
      if (p.Kind == 4) {
        // 0.707 is about 1/√2, so the ends of the cross lie on the circle: r = 10 gives offsets of
        // about 7.
        const double d = 0.707 * r;
        c.Line(RoundEven(cx - d), RoundEven(cy - d), RoundEven(cx + d), RoundEven(cy + d), rgb, kPen);
        c.Line(RoundEven(cx + d), RoundEven(cy - d), RoundEven(cx - d), RoundEven(cy + d), rgb, kPen);
      }
      break;
    }
    default:
      break;
  }
}

TextPainter::TextPainter() {
  file_ = FindFace();
  if (file_.empty()) return;
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib)) return;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, file_.c_str(), 0, &face)) {
    FT_Done_FreeType(lib);
    return;
  }
  // Both handles are stored only once the library and the face are open; with no face, Draw and
  // Width return 0.
  lib_ = lib;
  face_ = face;
}

TextPainter::~TextPainter() {
  // The face goes first, because closing the library also destroys the faces opened from it.
  if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
  if (lib_) FT_Done_FreeType(static_cast<FT_Library>(lib_));
}

// y is the baseline, not the top of the text. Returns the distance the pen moved, in pixels.
int TextPainter::Draw(Canvas& c, int x, int y, const std::string& utf8, int pixelHeight, std::uint32_t rgb) {
  if (!face_) return 0;
  auto face = static_cast<FT_Face>(face_);
  // size_ mirrors the size set on the face and is shared with Width; a size set on the face
  // without updating it would make this test skip a needed change.
  if (size_ != pixelHeight) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight));
    size_ = pixelHeight;
  }
  int pen = x;
  for (char32_t cp : CodePoints(utf8)) {
    // A non-zero result is an error: the character is left out and the pen does not move.
    if (FT_Load_Char(face, cp, FT_LOAD_RENDER)) continue;
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& b = g->bitmap;
    for (unsigned row = 0; row < b.rows; ++row)
      for (unsigned col = 0; col < b.width; ++col) {
        // Each byte is the pixel's coverage and serves directly as alpha. Rows are pitch bytes
        // apart, which can be more than the width.
        const int a = b.buffer[row * static_cast<unsigned>(std::abs(b.pitch)) + col];
        c.Blend(pen + g->bitmap_left + static_cast<int>(col), y - g->bitmap_top + static_cast<int>(row), rgb, a);
      }
    // Advances are in 1/64 pixel; the shift drops the fraction, so 455 becomes 7.
    pen += static_cast<int>(g->advance.x >> 6);
  }
  return pen - x;
}

// Adds up the same whole-pixel advances as Draw without rendering, so the result can be used to
// reserve room before drawing.
int TextPainter::Width(const std::string& utf8, int pixelHeight) {
  if (!face_) return 0;
  auto face = static_cast<FT_Face>(face_);
  if (size_ != pixelHeight) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight));
    size_ = pixelHeight;
  }
  int w = 0;
  for (char32_t cp : CodePoints(utf8))
    if (!FT_Load_Char(face, cp, FT_LOAD_DEFAULT)) w += static_cast<int>(face->glyph->advance.x >> 6);
  return w;
}

namespace {

// Counts of the pixels that are not paper, summed over every rectangle from the top left
// corner: any box's count in four look-ups.
class InkSums {
 public:
  // Entry (x, y) counts the ink in columns below x and rows below y. The extra first row and
  // column stay zero, so the sums need no edge cases. The counts are a snapshot: later drawing is
  // not seen.
  explicit InkSums(const Canvas& c) : w_(c.Width() + 1), h_(c.Height() + 1), sum_(static_cast<std::size_t>(w_ * h_)) {
    for (int y = 1; y < h_; ++y)
      for (int x = 1; x < w_; ++x)
        sum_[Index(x, y)] = (c.At(x - 1, y - 1) != kPaperRgb) + sum_[Index(x - 1, y)] + sum_[Index(x, y - 1)] -
                            sum_[Index(x - 1, y - 1)];
  }
  // Whether the box lies on the picture with no ink in it.
  bool Blank(const SheetBox& b) const {
    // Box corners are inclusive while w_ and h_ are one more than the canvas size, so the last
    // allowed X2 is w_ - 2.
    if (b.X1 < 0 || b.Y1 < 0 || b.X2 >= w_ - 1 || b.Y2 >= h_ - 1) return false;
    return sum_[Index(b.X2 + 1, b.Y2 + 1)] - sum_[Index(b.X1, b.Y2 + 1)] - sum_[Index(b.X2 + 1, b.Y1)] +
               sum_[Index(b.X1, b.Y1)] ==
           0;
  }

 private:
  std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y * w_ + x); }
  int w_, h_;
  std::vector<int> sum_;
};

// The first blank place, row by row from the top left, for a w × h box with `margin` blank
// pixels round it within the given bounds and clear of `keep`; none when there is no room.
SheetBox FreePlace(const InkSums& ink, int w, int h, int margin, int right, int bottom, const SheetBox& keep) {
  // Places are tried every 4 pixels, so a gap that fits only between two steps is not found. right
  // and bottom are exclusive: with h 16, margin 6 and bottom 100, the last y tried is 78, whose
  // margin ends at row 99.
  constexpr int kStep = 4;
  for (int y = margin; y + h + margin <= bottom; y += kStep)
    for (int x = margin; x + w + margin <= right; x += kStep) {
      const SheetBox around{x - margin, y - margin, x + w - 1 + margin, y + h - 1 + margin};
      if (!around.Meets(keep) && ink.Blank(around)) return {x, y, x + w - 1, y + h - 1};
    }
  return {};
}

}  // namespace

// titleBox may be null; otherwise it receives the title's box without its margin, or an empty box
// when no title was drawn. An empty s.Title is replaced by the unit and the sheet's name, or by
// its number when the name is empty too.
Canvas RenderSheet(const Model& m, const SheetDef& s, TextPainter& text, SheetBox* titleBox) {
  Canvas c(std::max(s.Width, kScreenWidth), std::max(s.Height, kScreenHeight), kPaperRgb);
  // Zone frames first, thin and light, so nothing of the circuit is covered.
  for (const Zone& z : m.Zones) {
    if (z.Sheet != s.Number) continue;
    // Dashes of three pixels on and three off, counted from the sheet's origin rather than the
    // zone's corner, so frames that share a line dash in step.
    for (int x = z.X1; x <= z.X2; ++x)
      if ((x / 3) % 2 == 0) c.Set(x, z.Y1, kZoneInk), c.Set(x, z.Y2, kZoneInk);
    for (int y = z.Y1; y <= z.Y2; ++y)
      if ((y / 3) % 2 == 0) c.Set(z.X1, y, kZoneInk), c.Set(z.X2, y, kZoneInk);
  }
  // Marks and texts.
  for (const Note& n : m.Notes) {
    if (n.Sheet != s.Number) continue;
    switch (n.Kind) {
      case NoteKind::Designation:
      case NoteKind::WireNumber:
      case NoteKind::Entry:
      case NoteKind::Continuation:
      case NoteKind::ZoneName: {
        const TextAt t = TextOf(n);
        text.Draw(c, t.X, t.Y, t.Text, kTextSize, n.Kind == NoteKind::ZoneName ? kZoneInk : kNoteInk);
        break;
      }
      case NoteKind::Return:
        // Three bars, 11, 7 and 3 pixels wide, shrinking downwards below the note's point.
        c.Line(n.X - 5, n.Y + 2, n.X + 5, n.Y + 2, kInk, 1);
        c.Line(n.X - 3, n.Y + 4, n.X + 3, n.Y + 4, kInk, 1);
        c.Line(n.X - 1, n.Y + 6, n.X + 1, n.Y + 6, kInk, 1);
        break;
      case NoteKind::Arrow:
        for (int k = 0; k <= 4; ++k) {
          // A small filled head pointing along (Dx, Dy).
          const int bx = n.X - n.Dx * k, by = n.Y - n.Dy * k;
          // The bar lies across the direction and grows by one pixel to each side per step back:
          // for (1, 0) the tip is one pixel at n.X and the base, at n.X - 4, is 9 pixels high.
          c.Line(bx - n.Dy * k, by - n.Dx * k, bx + n.Dy * k, by + n.Dx * k, kInk, 1);
        }
        break;
      case NoteKind::Junction:
        c.Disc(n.X, n.Y, 2, kInk);
        break;
    }
  }
  for (const Zone& z : m.Zones)
    if (z.Sheet == s.Number && z.Cluster == 0 && z.NameShown)
      text.Draw(c, z.NameX, z.NameY, z.Name, kTextSize, kZoneInk);
  // Every primitive of this sheet, both blade positions: no text is written over the print.
  auto print = [&](const std::vector<Prim>& prims) {
    // The sheet is tested on each primitive rather than on its owner, so one owner may have
    // primitives on several sheets.
    for (const Prim& p : prims)
      if (p.Sheet == s.Number) PrintPrimitive(c, p, kInk);
  };
  for (const Element& e : m.Elements) print(e.Prims);
  for (const LinkRec& l : m.Links) print(l.Prims);
  for (const Stmt& st : m.Stmts) print(st.Prims);
  // The title block last, on blank paper: where the sheet opens (the screen at zoom 1) when
  // there is room, else anywhere on the sheet, never where the viewer writes the name.
  const std::string title =
      s.Title.empty() ? m.Unit + "  " + (s.Name.empty() ? "sheet " + std::to_string(s.Number) : s.Name) : s.Title;
  // The baseline is put 12 pixels below the top of a box 16 high, which leaves room under it for
  // descenders.
  constexpr int kTitleSize = 12, kTitleHeight = 16, kTitleMargin = 6;
  const int tw = text.Width(title, kTitleSize);
  SheetBox place;
  // A width of 0, from a missing face or an empty title, skips the search and leaves place empty.
  if (tw > 0) {
    const SheetBox names = NamesBoxOf(m, s.Number);
    // Must be built after all other drawing, or the title could be put over ink that was not
    // counted.
    const InkSums ink(c);
    place = FreePlace(ink, tw, kTitleHeight, kTitleMargin, kScreenWidth, kScreenHeight, names);
    if (place.Empty()) place = FreePlace(ink, tw, kTitleHeight, kTitleMargin, c.Width(), c.Height(), names);
    // The face's ascent above the baseline: capitals and accents stay in the box.
    if (!place.Empty()) text.Draw(c, place.X1, place.Y1 + kTitleSize, title, kTitleSize, kInk);
  }
  if (titleBox) *titleBox = place;
  return c;
}

}  // namespace circuitgen
