#pragma once
// Kestrun with one locomotive on the demo world, seen as the driver sees it: the engine's own
// screenshot (Print) from the cab, then the view switched to the orbit around the locomotive
// (Num /) and a second screenshot from outside. The check is GoogleTest's: the two views differ
// over much of the screen (when the display gives frames back at all), and errors.log names none
// of the given files. Needs xdotool and an X display.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace orvtest {

void ExpectCabAndOutsideViews(const std::vector<std::pair<std::string, std::string>>& settings,
                              const std::string& keepName, const std::vector<std::string>& filesNotMissing);

// One picture of a Kestrun run: the keys sent first (xdotool words: "key ctrl+F6",
// "keydown shift keydown y sleep 0.4 keyup y keyup shift"; empty: none), then the time the
// frames get to show their effect before the window is taken.
struct KestrunShot {
  std::string Name;  // of the kept pictures: <Name>.png and <Name>.rgba
  std::string Keys;
  int SettleMs = 1000;
};
// Runs Kestrun on the demo world with the settings; five seconds after the engine's start it
// takes the shots in order, each the engine's window as the X server shows it, and keeps them in
// <keepName>_<pid> under the test's temporary folder. Returns the paths of their .png pictures
// (empty after a failure, which is a GoogleTest failure). The run's errors.log, lower case, goes
// to `errorsLog`.
std::vector<std::string> TakeKestrunShots(const std::vector<std::pair<std::string, std::string>>& settings,
                                          const std::string& keepName, const std::vector<KestrunShot>& shots,
                                          std::string& errorsLog);

// The share of pixels that differ clearly between two such shots (by their .png paths), within
// the part of the window given in fractions of its width and height from the top left (-1 when
// they cannot be compared), and whether the first holds anything but black there.
struct ScreenshotComparison {
  double Share = -1;
  bool Drawn = false;
};
ScreenshotComparison CompareShots(const std::string& a, const std::string& b, double x0 = 0, double y0 = 0,
                                  double x1 = 1, double y1 = 1);

// The share of pixels of a shot (by its .png path), within the same kind of part of the window,
// whose colour is that of `rgb` (0xRRGGBB) under any lighting: the shares of red, green and blue
// in the pixel's sum each within `tolerance` of the colour's, black and near-black left out of
// the match (-1 when the shot cannot be read).
double ShareNearColour(const std::string& shot, std::uint32_t rgb, double tolerance = 0.03, double x0 = 0,
                       double y0 = 0, double x1 = 1, double y1 = 1);

}  // namespace orvtest
