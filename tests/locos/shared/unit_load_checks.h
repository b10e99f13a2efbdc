#pragma once
// What the units' load tests share: the files a load asked the recording engine for, the random
// draws it made, and its sound slots' looping (and, where no file exists, their names on the
// missing list).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "sim/core/engine_binding.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "tests/sound/fake_sound_sink.h"
#include "tests/support/fake_engine.h"

namespace orvtest {

// The first argument of each recorded call of `function`, with forward slashes.
inline std::vector<std::string> CallFiles(const FakeEngine& engine, const char* function) {
  std::vector<std::string> files;
  for (const auto& c : engine.Calls(function)) {
    std::string f = c.args.at(0);
    for (char& ch : f)
      if (ch == '\\') ch = '/';
    files.push_back(f);
  }
  return files;
}

// From now on the k-th model load answers 100 + k, but the `failing`-th 0, as a missing file does
// (the engine answers each call with the result set after the call before).
inline void FailModelLoad(FakeEngine& engine, int failing) {
  auto calls = std::make_shared<int>(0);
  engine.OnCall("LoadModel", [&engine, calls, failing] {
    const int next = ++*calls + 1;
    engine.SetResult("LoadModel", TModelHandle(next == failing ? 0 : 100 + next));
  });
}

// `load` run with the random draws answering `draws` in turn (0 past them): the ranges drawn in.
inline std::vector<std::int32_t> LoadWithDraws(void (*load)(), const std::vector<std::int32_t>& draws) {
  std::vector<std::int32_t> ranges;
  SetRandomStub({[&](std::int32_t n) {
                   ranges.push_back(n);
                   return ranges.size() <= draws.size() ? draws[ranges.size() - 1] : 0;
                 },
                 {}});
  load();
  SetRandomStub({{}, {}});
  return ranges;
}

// The sound slots `looping` loop and the slots `once` play once.
inline void ExpectSlotLoops(const FakeSoundSink& sound, std::initializer_list<int> looping,
                            std::initializer_list<int> once) {
  for (int slot : looping) EXPECT_TRUE(sound.Slots[static_cast<std::size_t>(slot)].Looping) << slot;
  for (int slot : once) EXPECT_FALSE(sound.Slots[static_cast<std::size_t>(slot)].Looping) << slot;
}

struct SlotFile {
  int slot;
  const char* file;
  bool loop;
};

// Each listed sound slot loops or plays once as listed, and, as no file exists in a test, the
// name the unit asked for stands on the missing list.
inline void ExpectSlotFilesMissing(const FakeSoundSink& sound, std::initializer_list<SlotFile> slots) {
  std::vector<std::string> missing(MissingFiles.begin() + 1, MissingFiles.begin() + 1 + MissingFileCount);
  for (const SlotFile& s : slots) {
    EXPECT_EQ(sound.Slots[static_cast<std::size_t>(s.slot)].Looping, s.loop) << s.slot;
    bool named = false;
    for (const std::string& m : missing) named = named || m.find(s.file) != std::string::npos;
    EXPECT_TRUE(named) << s.file;
  }
}

}  // namespace orvtest
