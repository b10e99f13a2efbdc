// "Settings.ini" of the demo world: every key the simulator and the launcher know, since the
// launcher only updates keys that are already in the file.
#include <stdexcept>
#include <string>
#include <string_view>

#include "tools/demoworld/demoworld.h"

namespace {

struct Setting {
  std::string_view key;
  std::string_view value;  // UTF-8 here, Windows-1251 in the file
};

// In the order the simulator reads them. Values end at the first blank when read back, so
// none holds a blank, and none has blanks around "=".
constexpr Setting kSettings[] = {
    // A short passenger train: 10 cars of 25 m stand behind the locomotive at the start.
    {"WagonsAmount", "10"},
    {"WagonsWithCondition", "2"},
    {"BrakePressureOn100", "60"},
    {"Adhesion", "0.28"},
    {"CompoundPercent", "0"},
    {"WheelDiametr", "1250"},
    {"SpeedometerWearFactor", "4"},
    // Mid-morning: daylight in summer and in winter.
    {"Hour", "10"},
    {"Minute", "30"},
    {"ScreenWidth", "1024"},
    {"ScreenHeight", "768"},
    {"ScreenFrequency", "60"},
    {"ScreenDepth", "32"},
    // Segment 20 of the forward track, 500 m in: far enough for the whole train (about
    // 270 m) to stand on the track behind the locomotive.
    {"StartMeter", "20"},
    {"ChargingPressure", "5.0"},
    // The M62 diesel: the first locomotive a newcomer drives.
    {"LocomotiveType", "1462"},
    {"Route", "1"},
    {"RoutePath", "demo"},
    {"WeakComputer", "0"},
    {"TMdensity", "0.2"},
    // 0: a free run with the station list, no scenario file.
    {"scenery", "0"},
    {"student", "Стажёр"},
    {"FullScreen", "0"},
    {"NoAir", "0"},
    // What the launcher writes for the free run: the caption of its first scenario row.
    {"SceneryName", "<Нет>"},
    {"MultiPlayer", "0"},
    // Novice mode, so the hint line guides the driver.
    {"Professional", "0"},
    {"CullFace", "0"},
    {"Lang", "Russian.lng"},
    {"Winter", "0"},
    {"IsWriteStrip", "0"},
    {"Vsync", "0"},
    {"TextureCompr", "0"},
    {"Freight", "0"},
    {"FreightWeight", "3000"},
    // Locomotive number and wagon set are folder names chosen in the launcher: the first M62,
    // the first passenger wagon set of the demo world.
    {"LocNum", "001"},
    {"WagsName", "green"},
    {"TMPressure", "5.0"},
    {"Mirrors", "0"},
    {"Shunting", "0"},
    {"IP", "127.0.0.1"},
    {"TrainNum", "1"},
    {"MipMapping", "1"},
};

}  // namespace

DEMOWORLD_STEP(10, SettingsIni) {
  std::string text;
  for (const auto& s : kSettings) {
    if (s.value.find(' ') != std::string_view::npos)
      throw std::logic_error("blank in the value of " + std::string(s.key));
    text.append(s.key).append("=").append(s.value).append("\n");
  }
  out.Text("Settings.ini", text);
}
