#pragma once
// The demo line's signals: one table per main track, in the direction of travel, from which the
// signal files are written and against which the scenarios name their signals.
#include <string>
#include <vector>

namespace demoworld::signals {

struct Signal {
  int segment;        // segment the signal stands on (numbers shared by both tracks)
  const char* kind;   // "ab_line" block, "ab_entr" entry, "ab_exit"/"ab_rout" exit
  const char* title;  // shown on the cab display; "1" and "2" mark the warning signal before an entry
  const char* flag;   // route flag: "Y" diverging route shown, "I" inverted by the points, empty for none
                      // (any other text is lettered on a route indicator)
};

// Track 1 in increasing, track 2 in decreasing segment order.
std::vector<Signal> SignalTable(int track);
// svetofor1.dat / svetofor2.dat, UTF-8 with "\n" line ends.
std::string SignalFileText(int track);

}  // namespace demoworld::signals
