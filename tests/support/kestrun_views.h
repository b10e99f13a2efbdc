#pragma once
// Kestrun with one locomotive on the demo world, seen as the driver sees it: a screenshot from the
// cab, then the view switched to the orbit around the locomotive (Num /) and a second screenshot
// from outside. The check is GoogleTest's: the screen is not black, the two views differ over
// much of it, and errors.log names none of the given files. Needs xdotool, ImageMagick's import
// and an X display.
#include <string>
#include <utility>
#include <vector>

namespace orvtest {

void ExpectCabAndOutsideViews(const std::vector<std::pair<std::string, std::string>>& settings,
                              const std::string& keepName, const std::vector<std::string>& filesNotMissing);

// One screenshot of a Kestrun run: the keys sent first (xdotool words: "key ctrl+F6",
// "keydown shift keydown y sleep 0.4 keyup y keyup shift"; empty: none), then the time the
// frames get to show their effect.
struct KestrunShot {
  std::string Name;  // of the kept file: <Name>.ppm
  std::string Keys;
  int SettleMs = 1000;
};
// Runs Kestrun on the demo world with the settings; five seconds after the engine's start it
// takes the shots in order (screenshots of the X screen, binary PPM) and keeps them as
// <keepName>_<pid>/<Name>.ppm under the test's temporary folder. Returns their paths (empty after a failure, which
// is a GoogleTest failure). The run's errors.log, lower case, goes to `errorsLog`.
std::vector<std::string> TakeKestrunShots(const std::vector<std::pair<std::string, std::string>>& settings,
                                          const std::string& keepName, const std::vector<KestrunShot>& shots,
                                          std::string& errorsLog);

// The share of pixels that differ clearly between two such screenshots of one size,
// within the part of the frame given in fractions of its width and height from the top left (-1
// when they cannot be compared), and whether the first holds anything but black there.
struct ScreenshotComparison {
  double Share = -1;
  bool Drawn = false;
};
ScreenshotComparison CompareScreenshots(const std::string& a, const std::string& b, double x0 = 0, double y0 = 0,
                                        double x1 = 1, double y1 = 1);

}  // namespace orvtest
