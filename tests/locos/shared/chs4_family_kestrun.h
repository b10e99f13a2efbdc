#pragma once
// Kestrun with a unit of the ChS4 family (number 001) on the demo world: the engine's own
// screenshot (Print) from the cab shows the desk (pixels of its paint, 0x4a6878 in the demo's cab
// texture, in the lower half of the screen); then a right click opens the machine-room plan, a
// click on the high-voltage chamber's spot opens page 9, and a second screenshot shows the drum
// picture of the drum's position at (50, 578). errors.log and the engine log name no file of the
// unit's folder. Needs xdotool and a display (the gl label's Xvfb).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "common/cp1251.h"
#include "tests/support/e2e.h"
#include "tests/support/kestrun_views.h"
#include "tests/support/screenshot.h"
#include "tests/support/tempdir.h"
#include "tests/support/window_input.h"

namespace orvtest::chs4family {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The engine's screenshot: a 32-bit BMP, bottom row first.
struct KestrunShot {
  int w = 0, h = 0;
  std::string data;
  bool Load(const fs::path& file) {
    data = orvtest::ReadFileBytes(file);
    if (data.size() < 54) return false;
    const auto u32 = [&](std::size_t at) {
      return static_cast<int>(static_cast<unsigned char>(data[at]) | static_cast<unsigned char>(data[at + 1]) << 8 |
                              static_cast<unsigned char>(data[at + 2]) << 16 |
                              static_cast<unsigned char>(data[at + 3]) << 24);
    };
    w = u32(18);
    h = u32(22);
    return w > 0 && h > 0 && data.size() >= 54 + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  }
  orvtest::BmpPicture::Rgb At(int x, int y) const {
    const std::size_t i = 54 + (static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + x) * 4;
    return {static_cast<unsigned char>(data[i + 2]), static_cast<unsigned char>(data[i + 1]),
            static_cast<unsigned char>(data[i])};
  }
};

// The desk's paint (0x4a6878 in the demo's cab texture, a steel blue) under any light: blue
// above green above red, neither black nor white.
inline bool DeskLike(const orvtest::BmpPicture::Rgb& p) {
  return p.b > p.r + 14 && p.g > p.r + 4 && p.b >= p.g && p.b > 35 && p.r < 200;
}

// `typeCode` as Settings.ini has it ("523"), `series` the unit's data folder ("chs4").
inline void CabViewShowsTheDeskAndPage9TheDrum(const std::string& typeCode, const std::string& series) {
  ASSERT_EQ(std::system("command -v xdotool >/dev/null 2>&1 && command -v import >/dev/null 2>&1"), 0)
      << "xdotool or ImageMagick's import is missing (scripts/setup)";
  orvtest::TempDir dir;
  orvtest::LinkDemoWorld(dir.Path(), {{"LocomotiveType", typeCode}, {"LocNum", "001"}, {"MultiPlayer", "0"}});
  const fs::path log = dir.Path() / "Vextrel_Log.txt";
  const fs::path cab = dir.Path() / "ScreenShot0.bmp";
  const fs::path page = dir.Path() / "ScreenShot1.bmp";
  // Each action is sent until the window shows its effect (a busy machine may draw three frames a
  // second, and a click shorter than a frame is not seen); a right click steps between views and
  // acts when the button comes up, so it is held a second and sent again only after ten.
  const auto picture = [&](const char* name) { return (dir.Path() / (std::string(name) + ".png")).string(); };
  const auto differsFrom = [&](const char* name) {
    return [&, name](const std::string& png) { return orvtest::CompareShots(picture(name), png).Share > 0.05; };
  };
  std::string failedStep;
  const auto step = [&](bool ok, const char* name) {
    if (!ok && failedStep.empty()) failedStep = name;
    return ok;
  };

  orvtest::RunOptions o;
  o.program = orvtest::DistDir() / "Kestrun";
  o.workdir = dir.Path();
  o.timeout = 200s;
  o.until = [&] {
    if (orvtest::ReadFileBytes(log).find("Engine created.") == std::string::npos) return false;
    const fs::path d = dir.Path();
    // The cab, once drawn and standing still; a right click without a drag opens the plan; the
    // chamber's spot, held until it shows, opens page 9; the pointer moves off the page.
    step(orvtest::WaitUntil(
             [&] {
               return orvtest::CaptureWindow(d, "cab") && orvtest::CompareShots(picture("cab"), picture("cab")).Drawn &&
                      orvtest::CaptureWindow(d, "settled") &&
                      orvtest::CompareShots(picture("cab"), picture("settled")).Share < 0.02;
             },
             150s),
         "the cab drawn") &&
        step(orvtest::SendUntil({.press = "key Print"}, [&] { return fs::exists(cab); }), "the cab's screenshot") &&
        step(
            orvtest::SendUntilWindowShows(
                d, "plan", {.press = "mousemove --window %1 640 500 mousedown 3 sleep 1 mouseup 3", .resendEvery = 10s},
                differsFrom("cab")),
            "the plan") &&
        step(orvtest::SendUntilWindowShows(
                 d, "page9", {.press = "mousemove --window %1 435 306 mousedown 1", .release = "mouseup 1"},
                 differsFrom("plan")),
             "page 9") &&
        step(
            orvtest::SendUntil({.press = "mousemove --window %1 1000 100 key Print"}, [&] { return fs::exists(page); }),
            "page 9's screenshot");
    return true;
  };
  const auto r = orvtest::RunProgram(o);
  const std::string engineLog = orvtest::ReadFileBytes(log);
  ASSERT_TRUE(fs::exists(page)) << "failed step: " << failedStep << "\nengine log:\n"
                                << engineLog << "\nstderr:\n"
                                << r.err;
  const fs::path keep = fs::path(::testing::TempDir()) / (series + "_kestrun_" + std::to_string(::getpid()));
  fs::create_directories(keep);
  fs::copy_file(cab, keep / "cab.bmp", fs::copy_options::overwrite_existing);
  fs::copy_file(page, keep / "page9.bmp", fs::copy_options::overwrite_existing);
  // The window as the X server showed it, for a display whose screenshots read black.
  for (const char* name : {"cab", "page9"})
    fs::copy_file(picture(name), keep / (std::string(name) + "_window.png"), fs::copy_options::overwrite_existing);

  KestrunShot c, p;
  ASSERT_TRUE(c.Load(cab));
  ASSERT_TRUE(p.Load(page));
  bool drawn = false;
  long desk = 0, lower = 0;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const auto px = c.At(x, y);
      drawn = drawn || px.r > 8 || px.g > 8 || px.b > 8;
      if (y < c.h / 2) continue;
      ++lower;
      desk += DeskLike(px) ? 1 : 0;
    }
  if (!drawn) {
    // A display that hands the engine no frame back reads black: nothing to compare.
    std::printf("the display gave black screenshots: not compared (%s)\n", keep.string().c_str());
  } else {
    EXPECT_GT(static_cast<double>(desk) / static_cast<double>(lower), 0.05)
        << "no desk in the cab view (" << keep << ")";
    // The drum picture of position 10 (the drum settles at zero at the start), pixel for pixel.
    orvtest::BmpPicture drum;
    ASSERT_TRUE(drum.Load(orvtest::DistDir() / "data" / series / "p157_10.bmp"));
    int same = 0, tried = 0;
    for (int y = 2; y < drum.h - 2; y += 7)
      for (int x = 2; x < drum.w - 2; x += 7) {
        const auto a = drum.At(x, y), b = p.At(50 + x, 578 + y);
        ++tried;
        same += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 40 ? 1 : 0;
      }
    EXPECT_GT(same, tried * 3 / 4) << same << " of " << tried << " pixels of the drum picture (" << keep << ")";
  }

  const std::string errors = orv::Cp1251ToLower(orvtest::ReadFileBytes(dir.Path() / "errors.log"));
  EXPECT_EQ(errors.find(series), std::string::npos) << errors;
  const std::string lowerLog = orv::Cp1251ToLower(engineLog);
  for (const char* missing : {"cannot", "not found", "failed"}) {
    const std::size_t at = lowerLog.find(missing);
    if (at == std::string::npos) continue;
    const std::size_t begin = lowerLog.rfind('\n', at), end = lowerLog.find('\n', at);
    const std::string line = lowerLog.substr(begin == std::string::npos ? 0 : begin, end - begin);
    EXPECT_EQ(line.find(series), std::string::npos) << line;
  }
}

}  // namespace orvtest::chs4family
