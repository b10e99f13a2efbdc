#pragma once
// The sheet pictures: the primitives printed in black on the viewer's paper with the viewer's own
// geometry, plus designations, wire numbers, marks and zone frames.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/circuitgen/model.h"

namespace circuitgen {

// The viewer's paper, RGB.
inline constexpr std::uint32_t kPaperRgb = 0xFFEEEE;

class Canvas {
 public:
  Canvas(int w, int h, std::uint32_t rgb);
  int Width() const { return w_; }
  int Height() const { return h_; }
  void Set(int x, int y, std::uint32_t rgb);
  void Blend(int x, int y, std::uint32_t rgb, int alpha);  // alpha 0..255
  std::uint32_t At(int x, int y) const;
  // A line with a square pen of the given width, centred on the pixels of the line.
  void Line(int x1, int y1, int x2, int y2, std::uint32_t rgb, int pen);
  void Disc(int cx, int cy, int r, std::uint32_t rgb);
  std::string Bmp() const;  // 24-bit, bottom-up rows

 private:
  int w_, h_;
  std::vector<std::uint8_t> px_;  // RGB, top row first
};

// Draws one primitive as the viewer draws it at zoom 1 with the sheet at the origin.
void PrintPrimitive(Canvas& c, const Prim& p, std::uint32_t rgb);

// Renders text (UTF-8) with FreeType; returns false (and draws nothing) when no face is found.
class TextPainter {
 public:
  TextPainter();
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;
  bool Ready() const { return face_ != nullptr; }
  // Baseline at y; returns the advance in pixels.
  int Draw(Canvas& c, int x, int y, const std::string& utf8, int pixelHeight, std::uint32_t rgb);
  int Width(const std::string& utf8, int pixelHeight);
  std::string FaceFile() const { return file_; }

 private:
  void* lib_ = nullptr;
  void* face_ = nullptr;
  std::string file_;
  int size_ = 0;
};

// The picture of a sheet (not a copy) with everything drawn on it, at least the screen's size.
// The title block stands where it covers nothing, within the screen at zoom 1 where there is
// room, clear of the place the viewer writes the sheet's name in; *title gets its box (none
// without a face to write it).
Canvas RenderSheet(const Model& m, const SheetDef& s, TextPainter& text, SheetBox* title = nullptr);

}  // namespace circuitgen
