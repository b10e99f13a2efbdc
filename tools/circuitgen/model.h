#pragma once
// The unit as the generator sees it: the statements of the topology source in order, the
// elements they declare, the sheets, pins and the manifest's expectations.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace circuitgen {

inline constexpr std::int64_t kMaxId = 9'900'000;
inline constexpr std::uint32_t kSupplyId = 100;
inline constexpr std::uint32_t kReturnId = 999;

enum class Symbol { None, Coil, Lamp, Rect, Motor };
enum class Blade { Default, Closed, Both, None, Bare, Box };

// A primitive as the description writes it.
struct Prim {
  int Sheet = 0;
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  int Kind = 2;
  std::uint32_t Owner = 0;  // the element that owns it
  bool ExplicitOwner = false;
  bool Literal = false;    // given by the source; never moved or split
  bool Removable = false;  // an open blade the fitting may drop
};

struct Element {
  std::uint32_t Id = 0;
  std::int64_t Parent = 0;  // > 0 feeding element, own id for a root, -C for a follower
  int Load = 0;
  int Contact = 1;
  std::uint32_t Make = 0, Break = 0;
  int Click = 0;
  std::uint32_t Control = 0;
  std::vector<int> Positions;
  bool PositionsOfNoControl = false;  // ctl=0@…: entries no control reads (closed by nothing)
  bool Ret = false;
  std::vector<std::uint32_t> Links, OneWay;
  std::vector<std::uint32_t> Marked;  // link ends drawn as marks with the far id, not as a routed wire

  int Sheet = 0;  // 0: not drawn
  std::vector<int> Also;
  bool NoDraw = false;
  bool Node = false;
  Symbol Sym = Symbol::None;
  std::vector<int> SymOn;  // symon=: the symbol on these sheets only, a plain wire on the others
  int SymCount = 1;
  Symbol SymAfter = Symbol::None;  // sym=a+b: one symbol of another kind below the row (a motor's resistor)
  Blade BladeMode = Blade::Default;
  std::string Zone;  // UTF-8
  int ZoneCluster = 0;
  // Further zones the element's drawing stands for (a field winding drawn with its weakening
  // resistors and contacts): each gets a rectangle around the element, like the first.
  std::vector<std::pair<std::string, int>> ExtraZones;
  std::string Text;
  bool ColHint = false, BusHint = false;
  bool HasLiteralLines = false;

  int SourceLine = 0;
  int Variant = -1;  // variant block, -1 none
  bool ElseBranch = false;
  int TwinOf = -1;     // element index (into Model::Elements) of its section-1 pair
  int TwinLess = 0;    // wires of the section-1 drawing the twin leaves out (its last ones)
  bool HasAt = false;  // its symbol stands at a given place (at=x1,y1,x2,y2) on its sheet
  int AtX1 = 0, AtY1 = 0, AtX2 = 0, AtY2 = 0;
  int Output = 0;
  std::string Group;

  std::vector<Prim> Prims;  // filled by layout
};

enum class StmtKind {
  Element,
  Link,
  Timer,
  BlockBegin,
  BlockEnd,
  BlockExplicit,
  VariantBegin,
  VariantElse,
  VariantEnd,
  Wires,
  Line,
  Output
};

struct Stmt {
  Stmt() = default;
  explicit Stmt(StmtKind kind) : Kind(kind) {}
  StmtKind Kind = StmtKind::Element;
  int SourceLine = 0;
  int Ref = -1;                // element index, link index, output index
  int Slot = 0;                // block slot
  std::uint32_t A = 0, B = 0;  // link ends, block ids, wires owner, timer coil
  int Flag = 0;                // link flag; wires count
  int Sheet = 0;
  std::int64_t Limit = 0;
  std::uint32_t Linked = 0;
  std::string Name;  // variant flag
  int Variant = -1;
  bool ElseBranch = false;
  std::vector<Prim> Prims;  // wires / line / link route
};

struct SheetDef {
  int Number = 0;
  std::string File;  // UTF-8, as the Load names it
  std::string Name, Title;
  int Width = 0, Height = 0;
  int AX1 = 0, AY1 = 0, AX2 = 0, AY2 = 0;
  int Grid = 8;
  int CopyOf = 0;
  int TwinDx = 0, TwinDy = 0;    // section 2 drawn on this sheet, moved by this much
  int ShiftDx = 0, ShiftDy = 0;  // the same without reserving part of the area for it
  bool Compact = false;          // contacts hinge at the top of their cell: one wire fewer each
  bool Tight = false;            // compact, and symbols hang at the top of their cell as well
  int SourceLine = 0;
};

// The smallest screen the simulator opens at: every sheet picture covers it at zoom 1.
inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;

// A rectangle of sheet pixels, bounds inclusive; X2 < X1 is none.
struct SheetBox {
  int X1 = 0, Y1 = 0, X2 = -1, Y2 = -1;
  bool Empty() const { return X2 < X1 || Y2 < Y1; }
  bool Meets(const SheetBox& o) const {
    return !Empty() && !o.Empty() && X1 <= o.X2 && o.X1 <= X2 && Y1 <= o.Y2 && o.Y1 <= Y2;
  }
};

// Where the viewer writes a sheet's name at zoom 1: from (10, 10) in the screen font at full
// size, whose ink stays within rows 5 to 23 of its 28-row cell and 9 pixels a character, with a
// pixel or two round it. None for an empty name.
inline SheetBox ViewerNameBox(const std::string& utf8Name) {
  int chars = 0;
  for (const char c : utf8Name) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  if (chars == 0) return {};
  return {8, 13, 10 + 9 * chars + 1, 10 + 23};
}

struct PageDef {
  int Number = 0;
  bool HasBounds = false;
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  int Radius = 9;
};

struct Pin {
  int Page = 0;
  int X = 0, Y = 0, Radius = 9;
  std::uint32_t Node = 0;
  bool Placed = false;  // at= given or laid out
  bool Given = false;   // at a place the Parts give: not checked against other given pins
  int Group = 0;        // random group number, 0 none
  std::uint32_t Crossed = 0;
  int DeadRange = 0, DeadPick = 0;
  bool Dead = false;
  int SourceLine = 0;
  int Board = -1;  // board or grid the pin is laid out on
};

struct PinGroup {
  int Number = 0, Range = 0, Pick = 0;
  int FirstPin = 0;  // index into Pins
};

struct PinBoard {
  bool Grid = false;
  int Page = 0;
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  int Radius = 9;
  int Pair = 30, Dx = 60, Dy = 24;
  int Stagger = 0;  // the second pin of each pair stands this far lower (negative: higher)
  std::vector<int> Xs, Ys;
  bool ByColumns = false;
  bool Given = false;
  int SourceLine = 0;
};

struct Zone {
  std::string Name;  // UTF-8
  int Cluster = 0;
  int Sheet = 0;
  int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
  int FirstSeen = 0;         // order of first appearance
  int NameX = 0, NameY = 0;  // where the picture writes the name (its baseline's left end)
  bool NameShown = true;     // false: no room for it on the picture (the viewer still names the zone)
};

struct Expectation {  // one manifest line (or an "expect index" of the source)
  std::string Text;   // the line as written, for messages
  int SourceLine = 0;
  std::string File;
  std::string Flag;  // "" unconditional
  bool FlagValue = true;
  std::vector<std::string> Words;  // tokens after the qualifier is removed
};

struct LinkRec {
  std::uint32_t A = 0, B = 0;
  int Flag = 0;             // 1 one-way (B = 999 is always written as a return)
  int Stmt = 0;             // its statement
  bool Standalone = false;  // declared by a statement of its own: the wire names its owner
  int Variant = -1;
  bool ElseBranch = false;
  int SourceLine = 0;
  std::string Group;        // the group at its place in the source
  bool Marked = false;      // drawn as the far id at both ends instead of a routed wire
  std::vector<Prim> Prims;  // the routed wire
};

// What the picture adds to the primitives: designations, wire numbers, marks.
enum class NoteKind { Designation, WireNumber, Entry, Continuation, Return, Arrow, Junction, ZoneName };
struct Note {
  NoteKind Kind;
  int Sheet = 0;
  int X = 0, Y = 0;
  std::string Text;    // UTF-8
  int Dx = 0, Dy = 0;  // direction of an arrow
};

// What keeping a sheet's texts apart did, for the report.
struct SheetTextCounts {
  int Printed = 0;  // texts the picture writes
  int Moved = 0;    // of them, moved from where the layout put them
  int Summed = 0;   // marks of continued children summed up in a parent's last mark
  int Unnamed = 0;  // zone names and parents' marks with no room (the viewer names a zone)
};

struct Model {
  std::string Unit;
  bool ZonesInManifestOrder = false;  // "zones manifest" in the source
  std::vector<Note> Notes;
  std::map<int, SheetTextCounts> TextCounts;  // by sheet, filled when the texts are set apart
  std::vector<LinkRec> Links;
  std::string TopoFile, BindFile;
  std::vector<std::string> Outputs{""};  // file names; "" becomes <unit>.tab
  std::vector<Element> Elements;
  std::vector<Stmt> Stmts;
  std::map<int, SheetDef> Sheets;
  std::map<int, PageDef> Pages;
  std::vector<Pin> Pins;
  std::vector<PinGroup> PinGroups;
  std::vector<PinBoard> PinBoards;
  std::vector<std::string> VariantFlags;   // distinct flag names
  std::vector<std::string> VariantBlocks;  // the flag of each variant block, by its number
  // Symbols of consumers without sym=: coils (named by a contact or a timer) and the others.
  Symbol CoilSymbol = Symbol::Coil, LoadSymbol = Symbol::Rect;
  std::vector<Expectation> Expects;  // source "expect" and manifest lines
  std::vector<Zone> Zones;           // filled by layout
  struct GroupRange {
    std::string Name;
    int First = -1, Last = -1;  // element indexes into Elements
    int PosFirst = 0, PosLast = 0;
    int SourceLine = 0;
  };
  std::vector<GroupRange> Groups;
};

// Problems found while reading or checking, with where they come from.
struct Diagnostics {
  std::vector<std::string> Errors;
  std::vector<std::string> Warnings;
  void Error(const std::string& where, const std::string& what) { Errors.push_back(where + ": " + what); }
  void Warn(const std::string& where, const std::string& what) { Warnings.push_back(where + ": " + what); }
};

}  // namespace circuitgen
