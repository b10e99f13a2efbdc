/*
 * Writes the start and the end of a run's speed-recorder tape and owns the open file between them.
 * OpenTapeFile sets the shared TapeFile and the path kept beside it; then either CloseTapeFile
 * adds the results or DiscardTapeFile removes the file. A null TapeFile means that no tape is
 * open, and both ending functions rely on it, so a second call does nothing. The texts come from
 * the language table, the settings and the simulation state at the moment of the call.
 */
#include "sim/main/tape_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>

#include "common/paths.h"
#include "sim/core/Track.h"
#include "sim/core/circuits.h"
#include "sim/core/jumper_wires.h"
#include "sim/core/running_gear.h"
#include "sim/core/score.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/core/tape.h"

namespace {

std::string Lang(int entry) { return (entry >= 0 && entry <= LangTextMax) ? LangText[entry] : std::string(); }

// An unknown type gets a line of underscores, so the header keeps its number of lines.
std::string_view TapeLocoName(std::uint16_t type) {
  switch (type) {
    case 523: return "CHS4";
    case 524: return "CHS4 KVR";
    case 621: return "CHS4t";
    case 812: return "CHS8";
    case 822: return "CHS7";
    case 882: return "VL82m";
    case 880: return "VL80t";
    case 2070: return "TEP70";
    case 1462: return "M62";
    case 21014: return "2TE10U";
    case 3154: return "ED4m";
    case 3159: return "ED9m";
    case 23152: return "2ES5K";
    case 343: return "CHS2K";
    case 31714: return "EP1M";
    case 811: return "VL11M";
    default: return "_______";
  }
}

std::string StartCoordinate() {
  if (Route < 1 || Route > 2) return "0";
  const auto& track = TrackSegments[Route];
  const int count = static_cast<int>(track.size()) - 1;  // index 0 unused
  if (count < 1) return "0";
  // StartMeter serves as a segment number here and is limited to the loaded track. Without a track
  // the coordinate is written as 0.
  const int segment = std::clamp<int>(StartMeter, 1, count);
  return std::to_string(track[segment].Coordinate);
}

std::string SceneryText() {
  switch (scenery) {
    case 0: return Lang(52);
    case 1: return Lang(53);
    case 2: return Lang(54);
    case 3: return Lang(55);
    default: return SceneryName;
  }
}

// Where the open tape lies, for discarding it.
std::optional<std::filesystem::path> TapePath;

// A short write, as on a full disk, counts as a failure.
bool WriteRaw(std::string_view text) {
  if (!TapeFile) return false;
  return std::fwrite(text.data(), 1, text.size(), TapeFile) == text.size();
}

}  // namespace

std::string TapeDateTime(const std::tm& when) {
  char text[32];
  // tm counts months from 0 and years from 1900, so tm_mon 0 is written as 01 and tm_year 100 as
  // 2000. The remainders bound the width of each field, so the 19 characters and the end mark fit
  // the buffer.
  std::snprintf(text, sizeof text, "%02d.%02d.%04d_%02d.%02d.%02d", when.tm_mday % 100, (when.tm_mon + 1) % 100,
                (when.tm_year + 1900) % 10000, when.tm_hour % 100, when.tm_min % 100, when.tm_sec % 100);
  return text;
}

bool OpenTapeFile(const std::tm& when, std::string& error) {
  ResetTape();
  const std::string stamp = TapeDateTime(when);
  const std::string name = "strips\\" + stamp + ".dat";
  TapePath = orv::ResolveForWrite(name);
  // Binary mode, because the lines carry their own CR LF and text mode on Windows would add a
  // second CR. An unresolved path takes the same error branch as a failed open.
  TapeFile = TapePath ? std::fopen(TapePath->c_str(), "wb") : nullptr;
  if (!TapeFile) {
    error = "Cannot create the speed-recorder tape " + name;
    return false;
  }
  std::string header;
  std::string dateTime = stamp;
  std::replace(dateTime.begin(), dateTime.end(), '_', ' ');
  header += dateTime + "\r\n";
  header += Lang(26) + " " + GetSetting("student").Value + "\r\n";
  header += std::string(TapeLocoName(LocomotiveType)) + "\r\n";
  // Widened before multiplying, so that large settings cannot overflow. Two sections of 90 and a
  // train of 3000 give 3180.
  const long long totalMass = static_cast<long long>(LocoSectionMass) * LocoSectionCount + TrainMass;
  header += std::to_string(WagonsAmount) + " " + Lang(9) + " " + std::to_string(totalMass) + "," +
            std::to_string(4LL * WagonsAmount) + " " + Lang(51) + " d=" + std::to_string(WheelDiametr) + "mm " +
            (Winter == 1 ? "Winter" : "Summer") + "\r\n";
  header += Lang(Route == 2 ? 42 : 41) + "," + RoutePath + "\r\n";
  header += Lang(25) + " " + StartCoordinate() + SceneryText() + "\r\n";
  // The flush pushes the buffered header out now, so that a failure shows at the start and not in
  // the middle of the run.
  if (!WriteRaw(header) || std::fflush(TapeFile) != 0) {
    std::fclose(TapeFile);
    // Cleared so that the later close or discard does not touch a closed file.
    TapeFile = nullptr;
    error = "Cannot write the speed-recorder tape " + name;
    return false;
  }
  return true;
}

bool CloseTapeFile() {
  if (!TapeFile) return true;
  std::string text = Lang(85) + " ";
  // One whole number per section, rounded from its meter; the limit keeps the index within the
  // section table.
  for (int s = 1; s <= std::min<int>(LocoSectionCount, MaxLocoSections); ++s) {
    text += std::to_string(std::llrint(LocoSections[s].EnergyMeter)) + " ";
  }
  text += "\r\n" + Lang(195) + " " + std::to_string(Score) + "\r\n" + Lang(87);
  {
    // The fault list is shared, so it is read under its mutex. The block ends before the file is
    // written, and the lock is not held during disk access.
    std::lock_guard lock(PendingFaultsMutex);
    const int count = std::min<int>(PendingFaultCount, static_cast<int>(PendingFaults.size()) - 1);
    for (int i = 1; i <= count; ++i) {
      const TPendingFault& f = PendingFaults[i];
      // Faults with a delay other than 0 are left out. For the rest, kinds 0 to 3 take entries 88
      // to 91; entry 92 is already the heading of the wires below.
      if (f.Delay != 0) continue;
      // A kind of no name (a scenario may give any number) writes no text, but its element.
      if (f.Kind <= 3) text += Lang(88 + f.Kind);
      text += " " + std::to_string(f.ElementId) + ";";
    }
  }
  text += " " + Lang(92);
  const int pins = static_cast<int>(TerminalPins.size());
  for (int j = 1; j <= std::min<int>(JumperCount, MaxJumperWires); ++j) {
    const TJumperWire& w = Jumpers[j];
    // A wire with an end not on a known pin is skipped, as its pin number would index outside
    // TerminalPins.
    if (w.PinA <= 0 || w.PinB <= 0 || w.PinA >= pins || w.PinB >= pins) continue;
    const std::uint32_t a = TerminalPins[w.PinA].ElementId;
    const std::uint32_t b = TerminalPins[w.PinB].ElementId;
    // A wire between elements 120 and 345 is written as "120x345;", one between two pins of the
    // same element not at all.
    if (a != b) text += std::to_string(a) + "x" + std::to_string(b) + ";";
  }
  const bool written = WriteRaw(text);
  // Closed even when the write failed, and its result counts too, because buffered text may reach
  // the disk only here.
  const bool closed = std::fclose(TapeFile) == 0;
  TapeFile = nullptr;
  TapePath.reset();
  return written && closed;
}

void DiscardTapeFile() {
  if (!TapeFile) return;
  // Closed before the removal, since Windows does not normally delete a file that is still open.
  std::fclose(TapeFile);
  TapeFile = nullptr;
  std::error_code ec;
  // The error code overload reports a failed removal without throwing; the result is ignored, so
  // shutting down goes on.
  if (TapePath) std::filesystem::remove(*TapePath, ec);
  TapePath.reset();
}
