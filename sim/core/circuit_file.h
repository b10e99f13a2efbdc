#pragma once
// The circuit-description file of a locomotive unit: one TAB-separated record per line, replayed
// in file order through the circuit registration procedures.
//
//   element  Id ParentId Load Contact TimerId InverseTimerId ClickGain ControlId [closed positions]
//   line     Sheet X1 Y1 X2 Y2 Kind [Owner]        (no owner: the element of the last element record)
//   link     IdA IdB Flag
//   timer    CoilId Limit LinkedId
//   block    Slot FirstId LastId                     (element indexes of the two ids, slot 1..10)
//   variant  1 | 0                                   (records between are replayed only for the variant)
//
// Closed positions are comma-separated control positions -2..9. Empty lines are skipped, CR LF and
// LF line ends are both read, and an empty last field may be left out.
#include <string>
#include <string_view>

// Replays the file. withVariant says whether the records between "variant 1" and "variant 0" are
// replayed. The whole file is checked before anything is registered: a malformed record gives a
// message naming the file and the line, and the file registers nothing. Returns true when the
// file was replayed; otherwise the message is in *error (when given) and was shown to the user.
bool LoadCircuitDescription(std::string_view fileName, bool withVariant, std::string* error = nullptr);
