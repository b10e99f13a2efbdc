#pragma once
// Shared set-up for the multiplayer tests: the settings and route values the client reads,
// short time-outs, and bounded waiting.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "sim/core/Track.h"
#include "sim/core/net_client.h"
#include "sim/world/signals.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"

namespace nettest {

// Train 17 on route 2 with 120 signals, a VL80T with a freight train of 40 wagons.
inline void SetUpClientWorld(std::uint16_t port) {
  SettingsItems = {TSettingsItem{}, TSettingsItem{"IP", "127.0.0.1", 127, 0.0},
                   TSettingsItem{"TrainNum", "17", 17, 17.0}};
  SettingsItemCount = 2;
  Route = 2;
  SignalCount = 120;
  LocomotiveType = 880;
  Freight = 1;
  WagonsAmount = 40;
  MultiPlayer = true;
  Hour = 0;
  Minute = 0;
  SimClock = 0.0;
  ClockSecond = 13;
  CurrentSegment = 0;
  TailSegment = 0;
  TrainSpeed = 0.0;
  TrackSegmentCount = 100;
  TrackSegments[1].assign(101, TTrackSegment{});
  TrackSegments[2].assign(101, TTrackSegment{});
  NetServerPort = port;
  NetConnectTimeoutMs = 2000;
  NetReplyTimeoutMs = 300;
  {
    std::lock_guard lock(NetLogMutex);
    NetLog.fill("");
  }
  {
    std::lock_guard lock(NetPeerMutex);
    NetPeerData.fill(0);
  }
  for (auto& s : Signals) s.Aspect = 0;
}

// The non-empty log lines, oldest first.
inline std::vector<std::string> LogLines() {
  std::vector<std::string> out;
  const auto log = GetNetLog();
  for (int i = 1; i <= NetLogLines; ++i)
    if (!log[static_cast<std::size_t>(i)].empty()) out.push_back(log[static_cast<std::size_t>(i)]);
  return out;
}

inline bool LogHas(const std::string& line) {
  for (const auto& l : LogLines())
    if (l == line) return true;
  return false;
}

// Polls the condition until it holds or timeoutMs pass.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 10000) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

inline int AspectOf(int signal) {
  return std::atomic_ref<std::int32_t>(Signals[static_cast<std::size_t>(signal)].Aspect).load();
}

}  // namespace nettest
