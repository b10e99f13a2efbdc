#pragma once
// Writes small route folders into a temporary working folder and loads them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/numtext.h"
#include "common/paths.h"
#include "sim/core/Track.h"
#include "sim/core/settings.h"
#include "tests/support/tempdir.h"

class TrackFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    cwd_ = std::make_unique<orvtest::ScopedCwd>(dir_.Path());
    Route = 1;
    KlubInstalled = 0;
    CurrentSegment = 0;
  }
  void TearDown() override {
    cwd_.reset();
    orv::ForgetResolvedFolders();
    Route = 0;
    KlubInstalled = 0;
  }
  void Write(const std::string& rel, const std::string& text) {
    dir_.Write("routes/t/" + rel, text);
    orv::ForgetResolvedFolders();
  }
  // Loads routes\t and fails the test on an error.
  void Load() {
    std::string error;
    ASSERT_TRUE(LoadTrack("routes\\t", error)) << error;
  }
  // One track line of the file format: start, end, links, code, electrification, coordinate.
  static std::string Line(double x1, double y1, double z1, double x2, double y2, double z2, int prev, int next,
                          const std::string& code = "0", int electr = 25, const std::string& coord = "") {
    auto n = [](double v) { return orv::FormatDouble(v); };
    return n(x1) + "," + n(y1) + "," + n(z1) + "," + n(x2) + "," + n(y2) + "," + n(z2) + "," + std::to_string(prev) +
           "," + std::to_string(next) + "," + code + "," + std::to_string(electr) + "," + coord + ",;\r\n";
  }
  // A straight line along +x of `count` segments of `len` metres, linked in order.
  static std::string Straight(int count, double len = 100.0, double y = 0.0) {
    std::string s;
    for (int i = 1; i <= count; ++i) {
      s += Line((i - 1) * len, y, 0, i * len, y, 0, i == 1 ? -1 : i - 1, i == count ? -2 : i + 1);
    }
    return s;
  }

  orvtest::TempDir dir_;
  std::unique_ptr<orvtest::ScopedCwd> cwd_;
};
