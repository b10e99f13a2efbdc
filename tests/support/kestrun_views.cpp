#include "tests/support/kestrun_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "common/cp1251.h"
#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"
#include "tests/support/window_input.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace orvtest {
namespace {

// The share of pixels that differ clearly between two pictures of one size with four bytes a
// pixel after a header (the engine's 32-bit BMPs, or raw RGBA without one), and whether the first
// holds anything but black; share -1 when they cannot be compared.
struct Comparison {
  double share = -1;
  bool drawn = false;
};

// Whether the pixel at byte i differs clearly between the two pictures; `drawn` is set when the
// first's is not black.
bool PixelDiffers(const std::string& x, const std::string& y, std::size_t i, bool& drawn) {
  int d = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    const int p = static_cast<unsigned char>(x[i + k]), q = static_cast<unsigned char>(y[i + k]);
    d += std::abs(p - q);
    drawn = drawn || p > 8;
  }
  return d > 60;
}

Comparison Compare(const fs::path& a, const fs::path& b, std::size_t header = 54) {
  const std::string x = ReadFileBytes(a), y = ReadFileBytes(b);
  Comparison c;
  if (x.size() != y.size() || x.size() <= header || (x.size() - header) % 4 != 0) return c;
  std::size_t differing = 0, pixels = (x.size() - header) / 4;
  for (std::size_t i = header; i + 3 < x.size(); i += 4) differing += PixelDiffers(x, y, i, c.drawn) ? 1 : 0;
  c.share = static_cast<double>(differing) / static_cast<double>(pixels);
  return c;
}

}  // namespace

bool CaptureWindow(const fs::path& dir, const std::string& name) {
  const std::string png = (dir / (name + ".png")).string(), raw = (dir / (name + ".rgba")).string();
  // Without a window id import would wait for a click on the screen.
  const std::string command =
      "command -v import >/dev/null 2>&1 && w=$(xdotool search --onlyvisible --name Vextrel | head -n 1) && "
      "[ -n \"$w\" ] && timeout 20 import -window \"$w\" '" +
      png + "' >/dev/null 2>&1 && timeout 20 convert '" + png + "' -depth 8 'RGBA:" + raw + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

bool SendUntilWindowShows(const fs::path& dir, const std::string& name, const SendUntilOptions& send,
                          const std::function<bool(const std::string& png)>& shows) {
  const std::string png = (dir / (name + ".png")).string();
  return SendUntil(send, [&] { return CaptureWindow(dir, name) && shows(png); });
}

namespace {

// dist/'s Kestrun in `dir`, which holds the demo world with the settings.
RunOptions KestrunIn(const TempDir& dir, const std::vector<std::pair<std::string, std::string>>& settings) {
  LinkDemoWorld(dir.Path(), settings);
  RunOptions o;
  o.program = DistDir() / "Kestrun";
  o.workdir = dir.Path();
  o.timeout = 150s;
  return o;
}

}  // namespace

void ExpectCabAndOutsideViews(const std::vector<std::pair<std::string, std::string>>& settings,
                              const std::string& keepName, const std::vector<std::string>& filesNotMissing) {
  ASSERT_EQ(std::system("command -v xdotool >/dev/null 2>&1 && command -v import >/dev/null 2>&1"), 0)
      << "xdotool or ImageMagick's import is missing (scripts/setup)";
  TempDir dir;
  RunOptions o = KestrunIn(dir, settings);
  o.timeout = 240s;
  const fs::path log = dir.Path() / "Vextrel_Log.txt";
  // The engine numbers its screenshots in the working folder.
  const fs::path cab = dir.Path() / "ScreenShot0.bmp";
  const fs::path outside = dir.Path() / "ScreenShot1.bmp";

  // Each step waits for the effect of the one before: the cab drawn, its screenshot written, the
  // window showing the outside view (any of the outside views will do, so Num / is sent again
  // when a busy machine seems to have lost it), and the second screenshot.
  std::chrono::steady_clock::time_point created{}, sent{};
  int stage = 0;
  bool captured = false;
  o.until = [&] {
    const auto now = std::chrono::steady_clock::now();
    if (created == std::chrono::steady_clock::time_point{}) {
      if (ReadFileBytes(log).find("Engine created.") == std::string::npos) return false;
      created = now;
    }
    if (stage == 0 && now - created > 5s) {
      captured = CaptureWindow(dir.Path(), "cab_window");
      if (!captured || !Compare(dir.Path() / "cab_window.rgba", dir.Path() / "cab_window.rgba", 0).drawn) return false;
      SendToWindow("key Print");
      stage = 1;
    } else if (stage == 1 && fs::exists(cab)) {
      SendToWindow("key KP_Divide");
      stage = 2;
      created = sent = now;
    } else if (stage == 2) {
      const bool outsideShown =
          CaptureWindow(dir.Path(), "outside_window") &&
          Compare(dir.Path() / "cab_window.rgba", dir.Path() / "outside_window.rgba", 0).share > 0.2;
      if (!outsideShown && now - created < 60s) {
        if (now - sent > 15s) {
          SendToWindow("key KP_Divide");
          sent = now;
        }
        return false;
      }
      SendToWindow("key Print");
      stage = 3;
    }
    return stage == 3 && fs::exists(outside);
  };
  const auto r = RunProgram(o);
  const std::string engineLog = ReadFileBytes(log);
  ASSERT_TRUE(r.conditionMet) << "engine log:\n" << engineLog << "\nstderr:\n" << r.err;
  EXPECT_TRUE(r.exited) << r.err;
  const fs::path keep = fs::path(::testing::TempDir()) / (keepName + "_" + std::to_string(::getpid()));
  fs::create_directories(keep);
  fs::copy_file(cab, keep / "cab.bmp", fs::copy_options::overwrite_existing);
  fs::copy_file(outside, keep / "outside.bmp", fs::copy_options::overwrite_existing);
  EXPECT_NE(engineLog.find("Screenshot saved to:ScreenShot1.bmp."), std::string::npos) << engineLog;
  Comparison c = Compare(cab, outside);
  ASSERT_GE(c.share, 0) << "the two screenshots differ in size";
  // A display that hands the engine no frame back (the front buffer of some virtual displays
  // reads black) leaves the window as the X server shows it to compare.
  if (!c.drawn && captured) {
    for (const char* name : {"cab_window.png", "outside_window.png"})
      fs::copy_file(dir.Path() / name, keep / name, fs::copy_options::overwrite_existing);
    c = Compare(dir.Path() / "cab_window.rgba", dir.Path() / "outside_window.rgba", 0);
    ASSERT_GE(c.share, 0) << "the two window pictures differ in size";
  }
  if (c.drawn)
    EXPECT_GT(c.share, 0.2) << "the outside view looks like the cab view (" << keep << ")";
  else
    std::printf("the display gave black screenshots: views not compared (%s)\n", keep.string().c_str());

  const std::string errors = orv::Cp1251ToLower(ReadFileBytes(dir.Path() / "errors.log"));
  for (const std::string& name : filesNotMissing)
    EXPECT_EQ(errors.find(name), std::string::npos) << name << " in errors.log:\n" << errors;
}

std::vector<std::string> TakeKestrunShots(const std::vector<std::pair<std::string, std::string>>& settings,
                                          const std::string& keepName, const std::vector<KestrunShot>& shots,
                                          std::string& errorsLog) {
  errorsLog.clear();
  if (std::system("command -v xdotool >/dev/null 2>&1 && command -v import >/dev/null 2>&1") != 0) {
    ADD_FAILURE() << "xdotool or ImageMagick's import is missing (scripts/setup)";
    return {};
  }
  TempDir dir;
  RunOptions o = KestrunIn(dir, settings);
  o.timeout = 150s + 60s * static_cast<long>(shots.size());
  const fs::path log = dir.Path() / "Vextrel_Log.txt";

  // Per shot: its keys once the one before is taken, then pictures until one shows their effect.
  constexpr auto kEffectDeadline = 60s;
  bool created = false, keysSent = false;
  std::chrono::steady_clock::time_point at{}, sentAt{}, lastSend{};
  std::size_t next = 0;
  std::vector<std::string> earlier;
  std::vector<std::size_t> missed;  // shots whose effect never showed
  o.until = [&] {
    const auto now = std::chrono::steady_clock::now();
    if (!created) {
      if (ReadFileBytes(log).find("Engine created.") == std::string::npos) return false;
      created = true;
      at = now + 5s;
    }
    if (next >= shots.size()) return true;
    if (now < at) return false;
    const KestrunShot& shot = shots[next];
    if (!keysSent) {
      if (!shot.Keys.empty()) SendToWindow(shot.Keys);
      keysSent = true;
      sentAt = lastSend = std::chrono::steady_clock::now();
      at = sentAt + (shot.Shows ? 0ms : std::chrono::milliseconds(shot.SettleMs));
      return false;
    }
    if (!CaptureWindow(dir.Path(), shot.Name)) return false;  // tried again in the next poll
    const std::string png = (dir.Path() / (shot.Name + ".png")).string();
    // A window that has not drawn yet (a busy machine's start) shows black: never a picture to keep.
    const bool shows = shot.Shows ? shot.Shows(png, earlier) : CompareShots(png, png).Drawn;
    if (!shows) {
      const auto waited = std::chrono::steady_clock::now() - sentAt;
      if (waited < kEffectDeadline) {
        if (shot.ResendMs > 0 && !shot.Keys.empty() &&
            std::chrono::steady_clock::now() - lastSend >= std::chrono::milliseconds(shot.ResendMs)) {
          SendToWindow(shot.Keys);
          lastSend = std::chrono::steady_clock::now();
        }
        return false;
      }
      missed.push_back(next);
    }
    if (!shot.Release.empty()) SendToWindow(shot.Release);
    earlier.push_back(png);
    keysSent = false;
    at = std::chrono::steady_clock::now();
    return ++next >= shots.size();
  };
  const auto r = RunProgram(o);
  errorsLog = orv::Cp1251ToLower(ReadFileBytes(dir.Path() / "errors.log"));
  if (!r.conditionMet) {
    ADD_FAILURE() << "shot " << next << " of " << shots.size() << " not taken; engine log:\n"
                  << ReadFileBytes(log) << "\nstderr:\n"
                  << r.err;
    return {};
  }
  EXPECT_TRUE(r.exited) << r.err;
  const fs::path keep = fs::path(::testing::TempDir()) / (keepName + "_" + std::to_string(::getpid()));
  fs::create_directories(keep);
  for (const std::size_t m : missed)
    ADD_FAILURE() << "shot " << shots[m].Name << ": its keys (" << shots[m].Keys << ") showed no effect within "
                  << std::chrono::duration_cast<std::chrono::seconds>(kEffectDeadline).count() << " s (" << keep << ")";
  std::vector<std::string> kept;
  for (const KestrunShot& shot : shots) {
    for (const char* kind : {".png", ".rgba"})
      fs::copy_file(dir.Path() / (shot.Name + kind), keep / (shot.Name + kind), fs::copy_options::overwrite_existing);
    kept.push_back((keep / (shot.Name + ".png")).string());
  }
  return kept;
}

KestrunShot CabHiddenShot(const std::string& name) {
  KestrunShot shot;
  shot.Name = name;
  shot.Keys = "keydown ctrl keydown F6";
  shot.Release = "keyup F6 keyup ctrl";
  shot.Shows = [](const std::string& png, const std::vector<std::string>& earlier) {
    return !earlier.empty() && CompareShots(earlier[0], png, 0, 2.0 / 3, 1, 1).Share > 0.25;
  };
  return shot;
}

namespace {

// A shot's size from its PNG's header (width and height, big-endian, at bytes 16 and 20) and its
// pixels from the raw RGBA beside it; false when they do not fit together.
bool ReadShot(const std::string& png, int& width, int& height, std::string& pixels) {
  const std::string header = ReadFileBytes(png).substr(0, 24);
  if (header.size() < 24 || header.compare(12, 4, "IHDR") != 0) return false;
  const auto field = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<unsigned char>(header[at + k]);
    return static_cast<int>(std::min<std::uint32_t>(v, 1u << 16));
  };
  width = field(16);
  height = field(20);
  pixels = ReadFileBytes(fs::path(png).replace_extension(".rgba"));
  return width > 0 && height > 0 &&
         pixels.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

}  // namespace

namespace {

// Calls at(i) with the byte offset of each pixel of a width x height picture (four bytes a pixel)
// within the part given in fractions of its width and height from the top left; returns how many.
template <class At>
std::size_t ForEachPixelIn(int width, int height, double x0, double y0, double x1, double y1, At&& at) {
  const auto column = [&](double f) { return std::clamp(static_cast<int>(f * width), 0, width); };
  const auto row = [&](double f) { return std::clamp(static_cast<int>(f * height), 0, height); };
  std::size_t pixels = 0;
  for (int r = row(y0); r < row(y1); ++r)
    for (int col = column(x0); col < column(x1); ++col, ++pixels)
      at((static_cast<std::size_t>(r) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col)) * 4);
  return pixels;
}

}  // namespace

double ShareNearColour(const std::string& shot, std::uint32_t rgb, double tolerance, double x0, double y0, double x1,
                       double y1) {
  int width = 0, height = 0;
  std::string x;
  if (!ReadShot(shot, width, height, x)) return -1;
  const double want[3] = {static_cast<double>(rgb >> 16 & 0xff), static_cast<double>(rgb >> 8 & 0xff),
                          static_cast<double>(rgb & 0xff)};
  const double wantSum = want[0] + want[1] + want[2];
  if (wantSum <= 0) return -1;
  std::size_t near = 0;
  const std::size_t pixels = ForEachPixelIn(width, height, x0, y0, x1, y1, [&](std::size_t i) {
    double have[3], sum = 0;
    for (std::size_t k = 0; k < 3; ++k) sum += have[k] = static_cast<unsigned char>(x[i + k]);
    if (sum < 30) return;  // too dark for its hue to say anything
    bool match = true;
    for (std::size_t k = 0; k < 3; ++k) match = match && std::abs(have[k] / sum - want[k] / wantSum) <= tolerance;
    near += match ? 1 : 0;
  });
  return pixels > 0 ? static_cast<double>(near) / static_cast<double>(pixels) : -1;
}

ScreenshotComparison CompareShots(const std::string& a, const std::string& b, double x0, double y0, double x1,
                                  double y1) {
  ScreenshotComparison c;
  int width = 0, height = 0;
  std::string x;
  if (!ReadShot(a, width, height, x)) return c;
  const std::string y = ReadFileBytes(fs::path(b).replace_extension(".rgba"));
  if (y.size() != x.size()) return c;
  std::size_t differing = 0;
  const std::size_t pixels = ForEachPixelIn(width, height, x0, y0, x1, y1, [&](std::size_t i) {
    bool drawn = false;
    differing += PixelDiffers(x, y, i, drawn) ? 1 : 0;
    c.Drawn = c.Drawn || drawn;
  });
  if (pixels > 0) c.Share = static_cast<double>(differing) / static_cast<double>(pixels);
  return c;
}

}  // namespace orvtest
