/*
 * Turns the running state into text lines on the open tape file. Each call of WriteTapeLine
 * compares current values with those of the last data line, writes a new line if one is due, then
 * handles the score separately. Both kinds of line go through WriteTapeText, which sets TapeFile
 * to null on failure, so later calls return at once.
 */
#include "sim/core/tape.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>

#include "common/numtext.h"
#include "sim/core/Pneumatic_safety.h"
#include "sim/core/Track.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/score.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/shared_value.h"

namespace {

// Segments count from 1: a table of size 5 allows 1 to 4. Null means no valid segment, and the
// tape then shows limit 0.
const TTrackSegment* DrivenSegment() {
  if (Route < 1 || Route > 2) return nullptr;
  const auto& track = TrackSegments[static_cast<std::size_t>(Route)];
  if (CurrentSegment < 1 || static_cast<std::size_t>(CurrentSegment) >= track.size()) return nullptr;
  return &track[static_cast<std::size_t>(CurrentSegment)];
}

using orv::Shared;

}  // namespace

bool WriteTapeText(std::string_view line) {
  if (!TapeFile) return false;
  const std::string text = std::string(line) + "\r\n";
  // Flushing each line makes a write error show up here, not at some later line.
  const bool written = std::fwrite(text.data(), 1, text.size(), TapeFile) == text.size() && std::fflush(TapeFile) == 0;
  if (written) return true;
  // A full disk or a lost folder must not end the run: the tape stops, the run goes on.
  std::fclose(TapeFile);
  TapeFile = nullptr;
  AddMissingFile("Speed-recorder tape write error: the tape was closed");
  return false;
}

void WriteTapeLine() {
  if (!TapeFile) return;
  const double wheelSpeed = Shared(Wheelsets[1].WheelSpeedKmh);
  const float pressure = Shared(LocoSections[1].Brake.BrakePipe.Pressure);
  const TTrackSegment* segment = DrivenSegment();
  const std::int16_t limit = segment ? static_cast<std::int16_t>(segment->SpeedLimit) : std::int16_t{0};
  const std::uint8_t epk = Shared(EpkArmed);
  const auto lamp = static_cast<std::int8_t>(Shared(CabSignalLamp));
  const auto joints = static_cast<std::int8_t>(RailJointsOn);

  // Comparing with the last written line, not the last call, lets slow drift add up: pressure
  // 5.00, 5.03, 5.06 gives a line at 5.06. While Minute is 29, each call writes one.
  const bool due = TapeLineRequest == 1 || std::fabs(wheelSpeed - TapeLast.Speed) > WheelFactor ||
                   epk != TapeLast.Epk || lamp != TapeLast.Lamp ||
                   std::fabs(static_cast<double>(pressure) - TapeLast.Pressure) > 0.05 || joints != TapeLast.Joints ||
                   Minute == 29 || limit != TapeLast.Limit;
  if (due) {
    TapeLineRequest = 0;
    TapeLast.Path = TapePositionOffset + PathCoordinate;
    TapeLast.Speed = static_cast<std::int16_t>(std::nearbyint(wheelSpeed));
    TapeLast.Epk = epk;
    TapeLast.Lamp = lamp;
    TapeLast.Clock = static_cast<std::int32_t>(std::nearbyint(SimClock));
    TapeLast.Pressure = pressure;
    TapeLast.Joints = joints;
    TapeLast.Limit = limit;
    const std::string line = orv::FormatFixed(TapeLast.Path, 2) + ";" + std::to_string(TapeLast.Speed) + ";" +
                             std::to_string(TapeLast.Epk) + ";" + std::to_string(TapeLast.Lamp) + ";" +
                             std::to_string(TapeLast.Clock) + ";" + orv::FormatFixed(TapeLast.Pressure, 2) + ";" +
                             std::to_string(TapeLast.Joints) + ";" + std::to_string(TapeLast.Limit) + ";";
    // A failed write has closed the tape, so the score line is skipped too.
    if (!WriteTapeText(line)) return;
  }

  const std::int32_t score = Shared(Score);
  if (score != LastTapeScore) {
    const std::string message = ScoreMessage.Get();
    if (!message.empty()) {
      const std::int32_t coordinate = segment ? segment->Coordinate : 0;
      // Marked only once a message exists; with an empty one the change stays pending for the next
      // call.
      LastTapeScore = score;
      WriteTapeText("s=" + std::to_string(coordinate) + " " + message);
    }
  }
}

void ResetTape() {
  if (TapeFile) std::fclose(TapeFile);
  TapeFile = nullptr;
  TapeLineRequest = 0;
  TapePositionOffset = 0;
  TapeLast = TTapeLast{};
  LastTapeScore = 0;
}
