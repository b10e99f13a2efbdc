/*
 * Turns a station list file into the table Stations, ordered along the direction of travel, and
 * finds the next station. Route selects the position column and the order, and CurrentSegment
 * decides which stations count as passed, so both must be set before the call.
 */
#include "sim/core/Stations.h"

#include <algorithm>
#include <optional>

#include "common/paths.h"
#include "sim/core/Track.h"
#include "sim/core/settings.h"

std::vector<TStation> Stations(1);
std::int32_t StationCount = 0;
std::int32_t NextStationIndex = 0;

void LoadStationList(std::string_view path) {
  if (!CanOpenFile(path)) return;
  const std::optional<std::string> data = orv::ReadWholeFile(path);
  if (!data) return;

  // Names come from field 1 in Russian and from field 4 in any other language.
  const bool russian = GetSetting("Lang").Value == "Russian.lng";
  Stations.assign(1, TStation{});
  StationCount = 0;
  const std::string_view text = *data;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Lines are cut at the line feed, so a CRLF file would otherwise leave the carriage return on
    // its last field.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.front() == '[') continue;

    std::int32_t index = 1;
    const std::string name = NextField(line, ' ', index);
    const std::string seg1 = NextField(line, ' ', index);
    const std::string seg2 = NextField(line, ' ', index);
    const std::string other = NextField(line, ' ', index);
    TStation st;
    st.Name = (russian ? name : other).substr(0, StationNameMaxLength);
    st.Position = StrToIntVal(Route == 2 ? seg2 : seg1);
    Stations.push_back(std::move(st));
    ++StationCount;
  }
  // Route 2 runs toward lower segment numbers: the table follows the direction of travel.
  if (Route == 2) std::reverse(Stations.begin() + 1, Stations.end());

  NextStationIndex = 0;
  for (std::int32_t i = 1; i <= StationCount; ++i) {
    const std::int32_t pos = Stations[static_cast<std::size_t>(i)].Position;
    // Keeps the last station passed; one exactly at CurrentSegment still counts as ahead. On route
    // 1, positions 10, 50, 90 and segment 60 give 2, then 3 below.
    if ((Route == 2) ? pos > CurrentSegment : pos < CurrentSegment) NextStationIndex = i;
  }
  if (NextStationIndex < StationCount) {
    ++NextStationIndex;
  } else {
    // An empty list leaves 0, the blank element.
    NextStationIndex = StationCount;
  }
}
