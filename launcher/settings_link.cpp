// Settings.ini and language files, read by the rules the simulator's reader follows.
#include "launcher/settings_link.h"

#include <array>
#include <vector>

#include "common/cp1251.h"
#include "common/numtext.h"
#include "common/paths.h"

namespace orvantis {
namespace {

struct Item {
  std::string key, value;
  std::int32_t intValue = 0;
  double floatValue = 0;
};

std::vector<Item> gItems(1);  // element 0 stays empty
std::array<std::string, 201> gLang;
int gLangCount = 0;

void Refresh(Item& it) {
  it.intValue = orv::LeadingInt(it.value);
  it.floatValue = orv::FloatOrZero(it.value);
}

// Lines as a text reader gives them: LF or CR LF ends, no extra line after the last end.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t nl = text.find('\n', pos);
    std::size_t end = nl == std::string::npos ? text.size() : nl;
    std::string line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (nl == std::string::npos) break;
    pos = nl + 1;
  }
  return lines;
}

const Item* Find(std::string_view key) {
  for (std::size_t i = gItems.size() - 1; i >= 1; --i)
    if (gItems[i].key == key) return &gItems[i];
  return nullptr;
}

}  // namespace

void ReadSettingsFile() {
  auto text = orv::ReadWholeFile("Settings.ini");
  if (!text) throw LauncherError("Cannot open file \"Settings.ini\".");
  for (const std::string& line : SplitLines(*text)) {
    Item it;
    std::size_t eq = line.find('=');
    it.key = line.substr(0, eq).substr(0, 25);
    if (eq != std::string::npos) {
      std::string rest = line.substr(eq + 1);
      it.value = rest.substr(0, rest.find(' ')).substr(0, 50);
    }
    Refresh(it);
    gItems.push_back(std::move(it));
  }
  std::string lang = ("lang\\" + SettingText("Lang")).substr(0, 55);
  ReadLanguageFile(lang);
}

void ReadLanguageFile(std::string_view cp1251Path) {
  auto text = orv::ReadWholeFile(cp1251Path);
  if (!text) throw LauncherError("Cannot open file \"" + orv::Cp1251ToUtf8(cp1251Path) + "\".");
  int count = 0;
  for (const std::string& line : SplitLines(*text)) {
    if (line.empty() || line == ";") continue;
    ++count;
    if (count > 200) continue;
    std::size_t dot = line.find('.');
    std::size_t from = dot == std::string::npos ? 0 : dot + 1;
    std::size_t tab = line.find('\t', from);
    gLang[count] = line.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
  }
  gLangCount = count > 200 ? 200 : count;
}

std::string LangEntry(int n) { return n >= 1 && n <= 200 ? gLang[n] : std::string(); }

int SettingCount() { return static_cast<int>(gItems.size()) - 1; }
std::string SettingKey(int i) { return i >= 1 && i <= SettingCount() ? gItems[i].key : std::string(); }
std::string SettingValue(int i) { return i >= 1 && i <= SettingCount() ? gItems[i].value : std::string(); }

void SetSettingValue(int i, std::string_view cp1251Value) {
  if (i < 1 || i > SettingCount()) return;
  gItems[i].value = std::string(cp1251Value.substr(0, 50));
  Refresh(gItems[i]);
}

std::string SettingText(std::string_view key) {
  const Item* it = Find(key);
  return it ? it->value : std::string();
}
std::int32_t SettingInt(std::string_view key) {
  const Item* it = Find(key);
  return it ? it->intValue : 0;
}
static double SettingFloat(std::string_view key) {
  const Item* it = Find(key);
  return it ? it->floatValue : 0.0;
}

ReaderValues CurrentReaderValues() {
  ReaderValues v;
  v.WagonsAmount = SettingInt("WagonsAmount");
  v.WagonsWithCondition = SettingInt("WagonsWithCondition");
  v.BrakePressureOn100 = SettingInt("BrakePressureOn100");
  v.Adhesion = SettingFloat("Adhesion");
  v.CompoundPercent = SettingFloat("CompoundPercent");
  v.SpeedometerWearFactor = SettingInt("SpeedometerWearFactor");
  if (v.SpeedometerWearFactor < 1) v.SpeedometerWearFactor = 1;
  v.Hour = SettingInt("Hour");
  v.Minute = SettingInt("Minute");
  v.ScreenWidth = static_cast<std::uint16_t>(SettingInt("ScreenWidth"));
  v.ScreenHeight = static_cast<std::uint16_t>(SettingInt("ScreenHeight"));
  v.ScreenFrequency = static_cast<std::uint16_t>(SettingInt("ScreenFrequency"));
  v.ScreenDepth = static_cast<std::uint16_t>(SettingInt("ScreenDepth"));
  if (v.ScreenDepth != 16 && v.ScreenDepth != 32) v.ScreenDepth = 16;
  v.StartMeter = SettingInt("StartMeter");
  v.ChargingPressure = static_cast<float>(SettingFloat("ChargingPressure"));
  v.LocomotiveType = static_cast<std::uint16_t>(SettingInt("LocomotiveType"));
  v.Route = SettingInt("Route");
  v.RoutePath = SettingText("RoutePath");
  v.WeakComputer = SettingInt("WeakComputer") != 0;
  v.TMdensity = static_cast<float>(SettingFloat("TMdensity"));
  v.student = SettingText("student");
  v.FullScreen = static_cast<std::uint8_t>(SettingInt("FullScreen"));
  v.NoAir = static_cast<std::uint8_t>(SettingInt("NoAir"));
  v.Professional = SettingInt("Professional") != 0;
  if (!v.Professional) v.NoAir = 0;
  v.CullFace = SettingInt("CullFace") != 0;
  v.Winter = static_cast<std::uint8_t>(SettingInt("Winter"));
  return v;
}

void ResetSettingsForTests() {
  gItems.assign(1, Item{});
  gLang.fill(std::string());
  gLangCount = 0;
}

}  // namespace orvantis
