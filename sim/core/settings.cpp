/*
 * Reads Settings.ini into a 1-based list of key and value items, copies the known keys into global
 * variables and then loads the language file that the settings name. Both files go through
 * ReadTextFileOrThrow and ForEachLine, so an unreadable file ends the load with SettingsFileError.
 * The text helpers below them use 1-based positions, and NextField moves the caller's index
 * forward so that repeated calls walk through a line. LoadSettings has to run before GetSetting
 * can find anything.
 */
#include "sim/core/settings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>

#include "common/numtext.h"
#include "common/paths.h"

// Starts with a placeholder at index 0; GetSetting relies on the list never being empty when it
// computes size() - 1.
std::vector<TSettingsItem> SettingsItems(1);
std::uint16_t SettingsItemCount = 0;
std::array<std::string, LangTextMax + 1> LangText;
std::int16_t LangTextCount = 0;

std::int32_t WagonsAmount = 0;
std::int32_t WagonsWithCondition = 0;
std::int32_t BrakePressureOn100 = 0;
double Adhesion = 0.0;
double CompoundPercent = 0.0;
double CastIronShoeShare = 1.0;
std::int32_t WheelDiametr = 1200;
double WheelFactor = 1.0;
std::int32_t SpeedometerWearFactor = 1;
std::int32_t Hour = 0;
std::int32_t Minute = 0;
double SimClock = 0.0;
std::uint16_t ScreenWidth = 0;
std::uint16_t ScreenHeight = 0;
std::uint16_t ScreenFrequency = 0;
std::uint16_t ScreenDepth = 16;
std::int32_t StartMeter = 0;
float ChargingPressure = 0.0f;
std::uint16_t LocomotiveType = 0;
std::int32_t Route = 0;
std::string RoutePath;
bool WeakComputer = false;
float TMdensity = 0.0f;
std::uint8_t scenery = 0;
std::string student;
std::uint8_t FullScreen = 0;
std::uint8_t NoAir = 0;
std::string SceneryName;
bool MultiPlayer = false;
bool Professional = false;
bool CullFaceEnabled = false;
std::uint8_t Winter = 0;
std::uint8_t IsWriteStrip = 0;
std::uint8_t Freight = 0;
std::int32_t TrainMass = 0;

SettingsFileError::SettingsFileError(const std::string& fileName, const std::string& reason)
    : std::runtime_error("File \"" + fileName + "\" cannot be read: " + reason), fileName_(fileName) {}

namespace {

// The whole file, or SettingsFileError naming it.
std::string ReadTextFileOrThrow(std::string_view name) {
  std::optional<std::string> data = orv::ReadWholeFile(name);
  if (!data) {
    // Checked only after the read has failed, to tell an absent file from an unreadable one in the
    // message.
    const bool exists = orv::ResolvePath(name).has_value();
    throw SettingsFileError(std::string(name), exists ? "read error" : "file not found");
  }
  // Moves the text out of the optional, which a plain return of *data would copy.
  return std::move(*data);
}

// Calls fn for each line; LF and CR LF both end a line, and a last line without an end counts.
template <class Fn>
void ForEachLine(std::string_view text, Fn&& fn) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The next start is taken before end is clamped to the text size. For "a\r\nb" the first line
    // ends at 2 and the next starts at 3; the carriage return is then trimmed, giving "a" and "b".
    const size_t next = end == std::string_view::npos ? text.size() : end + 1;
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!fn(line)) return;
    start = next;
  }
}

std::string CutTo(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

TSettingsItem ParseSettingsLine(std::string_view line) {
  TSettingsItem item;
  std::int32_t index = 1;
  // For "Hour=12 note" the first call returns "Hour" and leaves index at 6, and the second returns
  // "12". A value therefore ends at its first space, and a space before the equals sign becomes
  // part of the key. A line without an equals sign gives a key with an empty value.
  item.Key = CutTo(NextField(line, '=', index), SettingsKeyMaxLength);
  item.Value = CutTo(NextField(line, ' ', index), SettingsValueMaxLength);
  item.IntValue = StrToIntVal(item.Value);
  item.FloatValue = orv::FloatOrZero(item.Value);
  return item;
}

}  // namespace

TSettingsItem GetSetting(std::string_view name) {
  const size_t last = std::min<size_t>(SettingsItemCount, SettingsItems.size() - 1);
  // Searches from the end, so the last of several lines with the same key wins. The loop stops
  // before the placeholder at 0. The match is exact, including letter case.
  for (size_t i = last; i >= 1; --i) {
    if (SettingsItems[i].Key == name) return SettingsItems[i];
  }
  return TSettingsItem{};
}

void LoadSettings() {
  DecimalSeparator = '.';
  // The list is emptied before the file is read. If reading throws, no items remain, while the
  // global variables below keep their earlier values.
  SettingsItems.assign(1, TSettingsItem{});
  SettingsItemCount = 0;
  const std::string text = ReadTextFileOrThrow("Settings.ini");
  ForEachLine(text, [](std::string_view line) {
    // The count is 16 bits wide: a file longer than that is not a settings file; keep what fits.
    if (SettingsItemCount == std::numeric_limits<std::uint16_t>::max()) return false;
    // Every line becomes an item, even a blank one, so item numbers equal line numbers.
    SettingsItems.push_back(ParseSettingsLine(line));
    ++SettingsItemCount;
    return true;
  });

  // The order matters: the wheel factor needs the locomotive type, "Professional" overrides
  // "NoAir" and the clock adds the hour and then the minute.
  WagonsAmount = GetSetting("WagonsAmount").IntValue;
  WagonsWithCondition = GetSetting("WagonsWithCondition").IntValue;
  BrakePressureOn100 = GetSetting("BrakePressureOn100").IntValue;
  Adhesion = GetSetting("Adhesion").FloatValue;
  CompoundPercent = GetSetting("CompoundPercent").FloatValue;
  // CompoundPercent is used as a fraction here: 0.25 leaves a cast-iron share of 0.75.
  CastIronShoeShare = 1.0 - CompoundPercent;
  WheelDiametr = GetSetting("WheelDiametr").IntValue;
  // Keeps the divisor of WheelFactor positive.
  if (WheelDiametr < 1) WheelDiametr = 1200;
  SpeedometerWearFactor = GetSetting("SpeedometerWearFactor").IntValue;
  if (SpeedometerWearFactor < 1) SpeedometerWearFactor = 1;
  Hour = GetSetting("Hour").IntValue;
  Minute = GetSetting("Minute").IntValue;
  // Seconds since midnight: 8:30 gives 28800 + 1800 = 30600.
  SimClock = static_cast<double>(Hour) * 3600.0;
  SimClock += static_cast<double>(Minute) * 60.0;
  ScreenWidth = static_cast<std::uint16_t>(GetSetting("ScreenWidth").IntValue);
  ScreenHeight = static_cast<std::uint16_t>(GetSetting("ScreenHeight").IntValue);
  ScreenFrequency = static_cast<std::uint16_t>(GetSetting("ScreenFrequency").IntValue);
  ScreenDepth = static_cast<std::uint16_t>(GetSetting("ScreenDepth").IntValue);
  if (ScreenDepth != 16 && ScreenDepth != 32) ScreenDepth = 16;
  StartMeter = GetSetting("StartMeter").IntValue;
  ChargingPressure = static_cast<float>(GetSetting("ChargingPressure").FloatValue);
  LocomotiveType = static_cast<std::uint16_t>(GetSetting("LocomotiveType").IntValue);
  Route = GetSetting("Route").IntValue;
  RoutePath = GetSetting("RoutePath").Value;
  WeakComputer = GetSetting("WeakComputer").IntValue != 0;
  TMdensity = static_cast<float>(GetSetting("TMdensity").FloatValue);
  // The factor is the type's nominal diameter over the actual one, so a smaller wheel gives a
  // factor above 1: 1200 / 1150 is about 1.043. Two types use 1000 as nominal and two ignore the
  // diameter. The floating-point constants prevent integer division.
  switch (LocomotiveType) {
    case 1462:
    case 21014:
      WheelFactor = 1000.0 / WheelDiametr;
      break;
    case 3154:
    case 3159:
      WheelFactor = 1.0;
      break;
    default:
      WheelFactor = 1200.0 / WheelDiametr;
  }
  scenery = static_cast<std::uint8_t>(GetSetting("scenery").IntValue);
  student = GetSetting("student").Value;
  FullScreen = static_cast<std::uint8_t>(GetSetting("FullScreen").IntValue);
  NoAir = static_cast<std::uint8_t>(GetSetting("NoAir").IntValue);
  SceneryName = GetSetting("SceneryName").Value;
  MultiPlayer = GetSetting("MultiPlayer").IntValue != 0;
  Professional = GetSetting("Professional").IntValue != 0;
  // NoAir takes effect only together with Professional; otherwise the value just read is dropped.
  if (!Professional) NoAir = 0;
  CullFaceEnabled = GetSetting("CullFace").IntValue != 0;
  const std::string langPath = CutTo("lang\\" + GetSetting("Lang").Value, LanguagePathMaxLength);
  Winter = static_cast<std::uint8_t>(GetSetting("Winter").IntValue);

  // Runs last, so if the language file cannot be read the exception leaves the settings already
  // applied.
  LoadLanguageFile(langPath);
}

void LoadLanguageFile(std::string_view path) {
  const std::string text = ReadTextFileOrThrow(path);
  // Counted wide and clamped at the end: a huge file must not wrap the 16-bit count.
  std::int32_t count = 0;
  ForEachLine(text, [&count](std::string_view line) {
    // Blank lines and a lone semicolon take no number, but a semicolon followed by text counts as
    // an entry. Numbers come from this count, not from the number printed in the line.
    if (line.empty() || line == ";") return true;
    ++count;
    if (count <= LangTextMax) {
      const size_t dot = line.find('.');
      // The text lies between the first dot and the first tab: "12.Speed\tnote" has its dot at 2
      // and its tab at 8, which gives "Speed". Without a dot it starts at the line's beginning.
      const size_t from = dot == std::string_view::npos ? 0 : dot + 1;
      const size_t tab = line.find('\t');
      const size_t to = tab == std::string_view::npos ? line.size() : tab;
      // A tab ahead of the dot makes to smaller than from; the test yields an empty text instead
      // of letting the unsigned length wrap.
      LangText[count] = to > from ? std::string(line.substr(from, to - from)) : std::string();
    }
    return true;
  });
  LangTextCount = static_cast<std::int16_t>(std::min(count, LangTextMax));
}

// Returns a 1-based position, with 0 for not found: looking for '=' in "a=b" gives 2. A start of 0
// counts as 1, and a match beyond 65535 is reported as not found because the result could not hold
// it.
std::uint16_t PosFrom(std::string_view text, char ch, std::uint16_t start) {
  const size_t from = start < 1 ? 0 : start - 1u;
  if (from >= text.size()) return 0;
  const size_t p = text.find(ch, from);
  if (p == std::string_view::npos || p + 1 > std::numeric_limits<std::uint16_t>::max()) return 0;
  return static_cast<std::uint16_t>(p + 1);
}

namespace {

// Returns the text from index up to the next separator and moves index past it. With "ab;c" and
// ';' the calls return "ab" and "c" and leave index at 4 and then 5. Further calls return empty
// fields with index still 5, so a caller detects the end by index exceeding the length, not by an
// empty field.
template <class IsSeparator>
std::string CollectField(std::string_view text, std::int32_t& index, IsSeparator isSeparator) {
  const std::int64_t len = static_cast<std::int64_t>(text.size());
  std::int64_t i = index < 1 ? 1 : index;
  const std::int64_t first = i;
  while (i <= len && !isSeparator(text[static_cast<size_t>(i - 1)])) ++i;
  std::string field = first <= len
                          ? std::string(text.substr(static_cast<size_t>(first - 1), static_cast<size_t>(i - first)))
                          : std::string();
  // One past the separator, or one past the end of the text.
  const std::int64_t next = i <= len ? i + 1 : std::max<std::int64_t>(i, len + 1);
  // Positions are computed in 64 bits and clamped here, so an index near the 32-bit maximum does
  // not overflow.
  index = static_cast<std::int32_t>(std::min<std::int64_t>(next, std::numeric_limits<std::int32_t>::max()));
  return field;
}

}  // namespace

std::string NextField(std::string_view text, char separator, std::int32_t& index) {
  return CollectField(text, index, [separator](char c) { return c == separator; });
}

std::string NextFieldEither(std::string_view text, char separator1, char separator2, std::int32_t& index) {
  return CollectField(text, index, [separator1, separator2](char c) { return c == separator1 || c == separator2; });
}

std::string FieldFrom(std::string_view text, char separator, std::uint16_t start) {
  // Works on a local copy, so the caller's position does not advance.
  std::int32_t index = start;
  return NextField(text, separator, index);
}

std::int32_t StrToIntVal(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return orv::LeadingInt(text);
}

// Takes the fraction of a day count as the time of day: 0.75 is 64800000 ms, or 1080 minutes, and
// gives "18.00". Seconds are dropped, not rounded, and the hour has no leading zero.
std::string TimeToStrDot(double dateTime) {
  if (TimeSeparator != '.') TimeSeparator = '.';  // written once: the draw thread calls this every frame
  // Infinity and NaN must leave here, because converting them to an integer below would be
  // undefined.
  if (!std::isfinite(dateTime)) return std::string("0") + TimeSeparator + "00";
  const double v = std::fabs(dateTime);
  // Milliseconds of the day, rounded as a date-time value is; a full day carries into the date.
  constexpr double kMsPerDay = 86400000.0;
  double ms = std::round((v - std::floor(v)) * kMsPerDay);
  // A fraction just under one can round up to a whole day; it then shows as "0.00" and not
  // "24.00".
  if (ms >= kMsPerDay) ms = 0;
  const long long totalMinutes = static_cast<long long>(ms) / 60000;
  const long long h = totalMinutes / 60;
  const long long m = totalMinutes % 60;
  std::string text = std::to_string(h);
  text += TimeSeparator;
  if (m < 10) text += '0';
  text += std::to_string(m);
  return text;
}

bool CanOpenFile(std::string_view fileName) {
  if (fileName.empty()) return false;
  const std::optional<std::filesystem::path> path = orv::ResolvePath(fileName);
  std::error_code ec;
  // A folder opens for reading on Linux but reads nothing, and a pipe or a device may block the open
  // or never end: only regular files count.
  if (!path || !std::filesystem::is_regular_file(*path, ec)) return false;
  // Existing is not enough, since the file may deny reading, so it is actually opened and closed
  // again.
  std::FILE* f = std::fopen(path->c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}
