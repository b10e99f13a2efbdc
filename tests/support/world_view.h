#pragma once
// The demo route loaded for drawing, and a fixed camera on track 1 a little before a block
// signal: shared by the world's screenshot test and its drawing benchmark. Call with the
// engine started (GL context current) and the working folder in dist/.
#include <array>
#include <string>

#include "sim/core/Track.h"
#include "sim/core/direct_gl.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/world/event_table.h"
#include "sim/world/shared_resources.h"
#include "sim/world/signals.h"
#include "sim/world/world_drawing.h"
#include "sim/world/world_map.h"

namespace orvtest {

inline bool LoadDemoRouteForDrawing(std::string& error) {
  LoadSharedCabResources();
  FillEventTable();
  const std::string folder = "routes\\" + RoutePath;
  return LoadTrack(folder, error) && LoadWorldMap(folder, error) && LoadSignals(folder, error);
}

// The first block signal of track 1 with some track before it; 0 when there is none.
inline int FirstBlockSignal() {
  for (int i = 1; i <= Track1SignalCount; ++i)
    if (Signals[i].Kind == "ab_line" && Signals[i].SignalSegment > 20) return i;
  return 0;
}

// Eye on track 1 six segments before the signal at a driver's height, looking at the signal
// head; the view point and the driven locomotive (the scene lights' centre) stand there too.
inline void LookAtSignal(int signal) {
  const TSvetofor& s = Signals[signal];
  const auto& seg = TrackSegments[1][static_cast<std::size_t>(s.SignalSegment - 6)];
  const std::array<double, 3> eye{seg.X1, seg.Y1, seg.Z1 + 4.0}, at{s.X, s.Y, s.Z + 4.5};
  ViewPoint = {static_cast<float>(eye[0]), static_cast<float>(eye[1])};
  LocoSections[1].DrawX = eye[0];
  LocoSections[1].DrawY = eye[1];
  LocoSections[1].Z = seg.Z1;
  // The world stands with z up.
  orv::Gl.LookAt(eye[0], eye[1], eye[2], at[0], at[1], at[2], 0, 0, 1);
}

}  // namespace orvtest
