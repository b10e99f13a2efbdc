#pragma once
// Kestrun with one locomotive on the demo world, seen as the driver sees it: the engine's own
// screenshot (Print) from the cab, then the view switched to the orbit around the locomotive
// (Num /) and a second screenshot from outside. The check is GoogleTest's: the two views differ
// over much of the screen (when the display gives frames back at all), and errors.log names none
// of the given files. Needs xdotool and an X display.
#include <string>
#include <utility>
#include <vector>

namespace orvtest {

void ExpectCabAndOutsideViews(const std::vector<std::pair<std::string, std::string>>& settings,
                              const std::string& keepName, const std::vector<std::string>& filesNotMissing);

}  // namespace orvtest
