#pragma once
// Inside the unit bench: what a run holds besides the program's globals. Not for unit tests.
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/include/vextrel_exports.h"
#include "tests/locos/bench/unit_bench.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/fake_engine.h"
#include "tests/support/tempdir.h"

namespace orvbench {

// Size of a picture the unit loaded, by its texture handle.
struct PictureDims {
  int Width = 0, Height = 0;
};

struct PendingClick {
  PageObject Kind;
  std::uint32_t Id;
  int HoldTicks;
  std::string Where;  // the drive step that asked for it, for the messages
};

struct KeyRelease {
  std::int32_t Vk;
  long AtTick;
};

struct UnitBench::Impl {
  orvtest::FakeEngine Engine;  // first made, last gone: Vx comes back after everything else
  orvtest::ScopedFakeSoundSink Sound;
  std::unique_ptr<orvtest::TempDir> Dir;
  std::unique_ptr<orvtest::ScopedCwd> Cwd;
  std::optional<TLocoUnit> ReplacedRow;  // the table's row a unit of the test's own stands in for
  // The run's random draws: the program's generator is stubbed by this one, seeded with the
  // options' Seed, for the whole run (start-up included), and the program's reseeds from the
  // clock do nothing. Not when the test had a stub of its own set before the start.
  std::mt19937 Random;
  bool OwnsRandomStub = false;

  // The driver's hands.
  std::array<bool, 256> KeysHeld{};
  std::vector<KeyRelease> Releases;
  TScreenPoint Mouse{};
  bool LeftButton = false;
  std::deque<PendingClick> Clicks;
  bool Clicking = false;
  long ClickUpAtTick = 0;
  std::int32_t PageBeforeClick = 0;
  bool ZPressedByBench = false;

  // Pictures by texture handle (index 0 unused).
  std::vector<PictureDims> Pictures{PictureDims{}};

  // Names the drive format learns from the test.
  std::map<std::string, std::function<double()>> Values;
  std::map<std::string, std::function<void(const std::vector<double>&)>> Actions;

  int Failures = 0;
  std::string Context;  // the drive step being run ("sample.drive:12: click breaker 15010")
};

// The run's folder: the demo world by links, its settings with the bench's changes, a synthetic
// line when asked for, and the test's own files. False with the reason in `error`.
bool MakeRunFolder(const BenchOptions& options, const std::filesystem::path& dir, std::string& error);

// Width and height from the header of a BMP or TGA picture (or a JPEG's frame); 0 x 0 when the
// bytes are none of these.
PictureDims PictureSizeFromHeader(std::string_view bytes);

// Puts the bench's keyboard, mouse and picture answers into the engine binding (over the fake
// engine's stubs, which still record the picture loads), and takes them out again.
void InstallBenchInput(UnitBench::Impl* impl);
void RemoveBenchInput();

// Empties the tables and running values a run fills, so that a run starts as in a fresh process
// as far as the start-up relies on it.
void ResetRunState();

}  // namespace orvbench
