#pragma once
// The texts a sheet picture prints (designations, link-end and wire marks, entry and
// continuation marks, zone names): where each stands, and keeping them apart.
#include <string>
#include <vector>

#include "tools/circuitgen/model.h"

namespace circuitgen {

// The pixel height the picture writes its texts at.
inline constexpr int kTextSize = 9;

// The advance of a text at kTextSize in the picture's face (DejaVu Sans, hinted), in pixels;
// a code point the table lacks counts as wide as the widest it has.
int TextAdvance(const std::string& utf8);

// Where a note's text is written: its baseline's left end and the text as printed. A note
// without text (a mark, a junction) has Text empty.
struct TextAt {
  int X = 0, Y = 0;
  std::string Text;
};
TextAt TextOf(const Note& n);

// The box of a text with its baseline's left end at (x, y): its advance wide, from the
// capitals' top to the descenders' foot.
SheetBox TextBox(int x, int y, const std::string& utf8);

// A text the picture of a sheet prints: a note's or a zone's name.
struct PrintedText {
  int Sheet = 0;
  SheetBox Box;
  std::string Text;
  int Note = -1;  // index into Model::Notes, or
  int Zone = -1;  // index into Model::Zones
};
// Every text printed on the pictures of the sheets that have their own (no copy sheet).
std::vector<PrintedText> PrintedTexts(const Model& m);

// Pairs of indexes into `texts` whose boxes meet, on one sheet.
std::vector<std::pair<int, int>> OverlappingTexts(const std::vector<PrintedText>& texts);

// Moves texts that would be written over one another apart: a text stays where the layout put
// it when that place is free; else it goes below the texts it meets (a stack), or to the left
// of its anchor, to the first place that meets no other text nor, where it can, a primitive.
void SetTextsApart(Model& m);

// An error per sheet whose picture writes texts over one another.
void CheckTexts(const Model& m, Diagnostics& diag);

}  // namespace circuitgen
