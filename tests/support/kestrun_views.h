#pragma once
// Kestrun with one locomotive on the demo world, seen as the driver sees it: the engine's own
// screenshot (Print) from the cab, then the view switched to the orbit around the locomotive
// (Num /) and a second screenshot from outside. The check is GoogleTest's: the two views differ
// over much of the screen (when the display gives frames back at all), and errors.log names none
// of the given files. Needs xdotool and an X display.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/window_input.h"

namespace orvtest {

// The engine's window as the X server shows it, kept in `dir` as `name`.png and as raw RGBA
// (`name`.rgba) for the comparisons below: some virtual displays hand the engine's own screenshot
// (the front buffer) back black while the window itself shows the frames. False when it could
// not be taken (no window yet).
bool CaptureWindow(const std::filesystem::path& dir, const std::string& name);

// Sends to the engine's window and takes its picture as `name` in `dir` until `shows` (given the
// picture's .png path) says the picture shows the effect; see SendUntil.
bool SendUntilWindowShows(const std::filesystem::path& dir, const std::string& name, const SendUntilOptions& send,
                          const std::function<bool(const std::string& png)>& shows);

void ExpectCabAndOutsideViews(const std::vector<std::pair<std::string, std::string>>& settings,
                              const std::string& keepName, const std::vector<std::string>& filesNotMissing);

// One picture of a Kestrun run: the keys sent first (xdotool words: "keydown ctrl keydown F6";
// empty: none), then pictures of the window taken until `Shows` says one shows their effect (a
// busy machine may draw three frames a second, so no fixed time is trusted); the keys are sent
// again every `ResendMs` while it does not (0: never, for keys held until then), and `Release` is
// sent once it does. Without `Shows` the picture is taken once the frames had `SettleMs`.
struct KestrunShot {
  std::string Name{};  // of the kept pictures: <Name>.png and <Name>.rgba
  std::string Keys{};
  int SettleMs = 1000;
  std::string Release{};
  // The picture taken (.png path) and those of the shots before it, in order.
  std::function<bool(const std::string& png, const std::vector<std::string>& earlier)> Shows{};
  int ResendMs = 0;
};
// The shot of the view with the cab hidden, after a shot of the cab as the first: Ctrl+F6 held
// until the lower third of the view (where every unit's desk stands) differs from the first
// shot's over a quarter of it (F6 alone would show the cab again, so F6 goes up first).
KestrunShot CabHiddenShot(const std::string& name);

// Runs Kestrun on the demo world with the settings; once its window shows drawn frames it takes
// the shots in order, each the engine's window as the X server shows it, and keeps them in
// <keepName>_<pid> under the test's temporary folder. Returns the paths of their .png pictures
// (empty after a failure, which is a GoogleTest failure; a shot whose effect did not show within
// a minute is a failure too, its last picture kept). The run's errors.log, lower case, goes to
// `errorsLog`.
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
