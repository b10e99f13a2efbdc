#include "tests/support/kestrun_views.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "common/cp1251.h"
#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace orvtest {
namespace {

// A screenshot as import writes it in the binary PPM form: "P6", width, height, 255, then the
// rows from the top, three bytes a pixel.
struct Ppm {
  int Width = 0, Height = 0;
  std::string Pixels;
};
Ppm ReadPpm(const std::string& file) {
  Ppm p;
  p.Pixels = ReadFileBytes(file);
  std::size_t at = 0;
  const auto field = [&]() -> long {
    while (at < p.Pixels.size() && std::isspace(static_cast<unsigned char>(p.Pixels[at]))) ++at;
    std::size_t end = at;
    while (end < p.Pixels.size() && std::isdigit(static_cast<unsigned char>(p.Pixels[end]))) ++end;
    if (end == at || end - at > 6) return -1;
    const long v = std::stol(p.Pixels.substr(at, end - at));
    at = end;
    return v;
  };
  if (p.Pixels.compare(0, 2, "P6") != 0) return {};
  at = 2;
  const long width = field(), height = field(), top = field();
  ++at;  // the one blank after the header
  if (width <= 0 || height <= 0 || top != 255 ||
      p.Pixels.size() < at + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3)
    return {};
  p.Pixels.erase(0, at);
  p.Width = static_cast<int>(width);
  p.Height = static_cast<int>(height);
  return p;
}

}  // namespace

ScreenshotComparison CompareScreenshots(const std::string& a, const std::string& b, double x0, double y0, double x1,
                                        double y1) {
  const Ppm x = ReadPpm(a), y = ReadPpm(b);
  ScreenshotComparison c;
  if (x.Width == 0 || x.Width != y.Width || x.Height != y.Height) return c;
  const auto column = [&](double f) { return std::clamp(static_cast<int>(f * x.Width), 0, x.Width); };
  const auto row = [&](double f) { return std::clamp(static_cast<int>(f * x.Height), 0, x.Height); };
  std::size_t differing = 0, pixels = 0;
  for (int r = row(y0); r < row(y1); ++r)
    for (int col = column(x0); col < column(x1); ++col) {
      const std::size_t i =
          (static_cast<std::size_t>(r) * static_cast<std::size_t>(x.Width) + static_cast<std::size_t>(col)) * 3;
      int d = 0;
      for (std::size_t k = 0; k < 3; ++k) {
        const int p = static_cast<unsigned char>(x.Pixels[i + k]), q = static_cast<unsigned char>(y.Pixels[i + k]);
        d += std::abs(p - q);
        c.Drawn = c.Drawn || p > 8;
      }
      differing += d > 60 ? 1 : 0;
      ++pixels;
    }
  if (pixels > 0) c.Share = static_cast<double>(differing) / static_cast<double>(pixels);
  return c;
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
  LinkDemoWorld(dir.Path(), settings);
  const fs::path log = dir.Path() / "Vextrel_Log.txt";
  // The screen as it shows (the engine's own screenshot reads the front buffer, which some virtual
  // displays give back black).
  const auto screenshot = [&](std::size_t n) { return dir.Path() / ("shot" + std::to_string(n) + ".ppm"); };
  const auto keys = [](const std::string& what) {
    // A focused window runs its process ticks, which read the keys.
    std::system(
        ("xdotool search --onlyvisible --name Vextrel windowfocus --sync " + what + " >/dev/null 2>&1").c_str());
  };

  RunOptions o;
  o.program = DistDir() / "Kestrun";
  o.workdir = dir.Path();
  o.timeout = 150s;
  // Per shot: its keys once the one before is taken, then the screenshot after the settling time.
  enum class Stage { Keys, Settle };
  Stage stage = Stage::Keys;
  std::chrono::steady_clock::time_point at{};
  bool created = false;
  std::size_t next = 0;
  o.until = [&] {
    const auto now = std::chrono::steady_clock::now();
    if (!created) {
      if (ReadFileBytes(log).find("Engine created.") == std::string::npos) return false;
      created = true;
      at = now + 5s;
    }
    if (next >= shots.size()) return true;
    switch (stage) {
      case Stage::Keys:
        if (now < at) return false;
        if (!shots[next].Keys.empty()) keys(shots[next].Keys);
        at = std::chrono::steady_clock::now() + std::chrono::milliseconds(shots[next].SettleMs);
        stage = Stage::Settle;
        return false;
      case Stage::Settle:
        if (now < at) return false;
        if (std::system(
                ("import -window root -depth 8 ppm:'" + screenshot(next).string() + "' >/dev/null 2>&1").c_str()) !=
                0 ||
            !fs::exists(screenshot(next)))
          return false;  // tried again in the next poll
        stage = Stage::Keys;
        at = std::chrono::steady_clock::now();
        return ++next >= shots.size();
    }
    return false;
  };
  const auto r = RunProgram(o);
  const std::string engineLog = ReadFileBytes(log);
  errorsLog = orv::Cp1251ToLower(ReadFileBytes(dir.Path() / "errors.log"));
  if (!r.conditionMet) {
    ADD_FAILURE() << "shot " << next << " of " << shots.size() << " not taken; engine log:\n"
                  << engineLog << "\nstderr:\n"
                  << r.err;
    return {};
  }
  EXPECT_TRUE(r.exited) << r.err;
  const fs::path keep = fs::path(::testing::TempDir()) / (keepName + "_" + std::to_string(::getpid()));
  fs::create_directories(keep);
  std::vector<std::string> kept;
  for (std::size_t n = 0; n < shots.size(); ++n) {
    const fs::path to = keep / (shots[n].Name + ".ppm");
    fs::copy_file(screenshot(n), to, fs::copy_options::overwrite_existing);
    kept.push_back(to.string());
  }
  return kept;
}

void ExpectCabAndOutsideViews(const std::vector<std::pair<std::string, std::string>>& settings,
                              const std::string& keepName, const std::vector<std::string>& filesNotMissing) {
  std::string errors;
  const std::vector<std::string> kept = TakeKestrunShots(
      settings, keepName, {{"cab", "", 0}, {"outside", "keydown KP_Divide sleep 0.3 keyup KP_Divide", 3000}}, errors);
  ASSERT_EQ(kept.size(), 2u);
  const ScreenshotComparison c = CompareScreenshots(kept[0], kept[1]);
  ASSERT_GE(c.Share, 0) << "the two screenshots differ in size";
  EXPECT_TRUE(c.Drawn) << "a black screen (" << kept[0] << ")";
  EXPECT_GT(c.Share, 0.2) << "the outside view looks like the cab view (" << kept[0] << ")";

  for (const std::string& name : filesNotMissing)
    EXPECT_EQ(errors.find(name), std::string::npos) << name << " in errors.log:\n" << errors;
}

}  // namespace orvtest
