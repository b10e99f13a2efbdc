#pragma once
// The circuit-description file of a locomotive unit: one TAB-separated record per line, replayed
// in file order through the circuit registration procedures.
//
//   element  Id ParentId Load Contact TimerId InverseTimerId ClickGain ControlId [closed positions]
//   line     Sheet X1 Y1 X2 Y2 Kind [Owner]        (no owner: the element of the last element record)
//   link     IdA IdB Flag
//   timer    CoilId Limit LinkedId
//   block    Slot FirstId LastId                     (element indexes of the two ids, slot 1..10)
//   variant  1 [Flag] | 2 | 0                        (start, else, end: records between the start and
//                                                     the else (or the end) are replayed only when the
//                                                     flag is set, those between the else and the end
//                                                     only when it is not)
//   label    Sheet X1 Y1 X2 Y2 Name                  (a named zone of a sheet)
//
// Closed positions are comma-separated control positions -2..9. Empty lines are skipped, CR LF and
// LF line ends are both read, and an empty last field may be left out. Names are Windows-1251.
//
// The terminal-pin file of a unit, replayed in file order through AddTerminalPin:
//
//   pin      Page X Y Radius Node [CrossedNode]      (a crossed node only inside a random group)
//   pingroup Group Range Pick                        (one draw 0..Range-1 here; a draw of Pick takes the
//                                                     crossed nodes of the group's pins that follow)
//   pindead  Page X Y Radius Node Range Pick         (one draw here; a draw of Pick registers node 0)
#include <functional>
#include <string>
#include <string_view>

// Which variant blocks a unit takes: called with the flag named by each block's start (empty when
// the start names none).
struct CircuitVariantChoice {
  std::function<bool(std::string_view flag)> Taken;
};

// Replays the file. withVariant says whether the records of every variant block's start branch
// are replayed (and not those of its else branch). The whole file is checked before anything is
// registered: a malformed record gives a message naming the file and the line, and the file
// registers nothing. Returns true when the file was replayed; otherwise the message is in *error
// (when given) and was shown to the user.
bool LoadCircuitDescription(std::string_view fileName, bool withVariant, std::string* error = nullptr);
// The same with each variant block decided by its flag.
bool LoadCircuitDescription(std::string_view fileName, const CircuitVariantChoice& choice,
                            std::string* error = nullptr);

// The random draws of a pin file: group is the group's number, or 0 for a dead terminal.
struct TerminalPinDraws {
  std::function<int(int group, int range)> Draw;  // empty: the program's generator, Random(range)
};

// Replays a terminal-pin file, checked whole first like a description.
bool LoadTerminalPins(std::string_view fileName, const TerminalPinDraws& draws = {}, std::string* error = nullptr);
