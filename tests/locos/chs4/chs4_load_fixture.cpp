#include "tests/locos/chs4/chs4_load_fixture.h"

#include <algorithm>

namespace orvtest::chs4 {

Chs4Textures& Textures() {
  static Chs4Textures t;
  return t;
}

// A width of 0 means that the name belongs to no listed family; 64 x 64 keeps such a picture
// clickable.
std::pair<int, int> PictureSizeOf(const std::string& fileName) {
  const Chs4Size s = Chs4PictureSizeOf(fileName);
  if (s.Width == 0) return {64, 64};
  return {s.Width, s.Height};
}

namespace {

// Each call gets a new handle, even for a name already loaded, so equal handles in a table prove a
// copy and not a second load.
TTextureHandle LoadTexture(const char* name, std::uint8_t, std::int32_t) {
  Chs4Textures& t = Textures();
  const std::string file = name ? name : "";
  t.Names.push_back(file);
  const std::uint32_t handle = t.Next++;
  t.Sizes[handle] = PictureSizeOf(file);
  return handle;
}

// An unknown handle, 0 included, gives a record of zeros.
TTextureInfo TextureInfo(TTextureHandle tex) {
  TTextureInfo info{};
  const auto it = Textures().Sizes.find(tex);
  if (it == Textures().Sizes.end()) return info;
  info.Index = tex;
  info.Width = it->second.first;
  info.Height = it->second.second;
  return info;
}

}  // namespace

void ResetChs4World() {
  ResetCircuitTables();
  ResetCabTables();
  ResetRunningGear();
  ResetPneumatics();
  ResetResourceLists();
  ResetCabState();
  ResetSoundState();
  ResetSmokeAndWiper();
  Chs4ResetVariables();
  Jumpers = {};
  JumperCount = 0;
  Professional = false;
  WeakComputer = false;
  NoAir = 0;
  CurrentPage = 0;
  KeyRepeatDelay = 0;
  SchemeSettled.store(1);
  ControlVoltmeterValue = 0;
  DriverEyeX = DriverEyeY = DriverEyeZ = 0;
  LocoBrakeForceFactor = 0;
  PlanCabZone1 = PlanCabZone2 = {};
  EndCockId = KeyCockId = BrakePipeVentCockId = 0;
  // Records count from 1, so an empty one fills place 0; "001" selects the number folder.
  SettingsItems = {TSettingsItem{}, TSettingsItem{"LocNum", "001", 1, 1.0}};
  SettingsItemCount = 1;
  Textures() = {};
  SetRandomStub({});
}

// Page 0 accepts the first switch with this id on whatever page. A missing id fails the test but
// still returns record 0, so the caller has a valid reference.
TPanelSwitch& Chs4LoadTest::Switch(std::int32_t id, std::uint8_t page) {
  for (std::int32_t i = 1; i <= PanelSwitchCount; ++i) {
    TPanelSwitch& s = PanelSwitches[static_cast<std::size_t>(i)];
    if (s.Id == static_cast<std::uint32_t>(id < 0 ? -id : id) && (page == 0 || s.Page == page)) return s;
  }
  ADD_FAILURE() << "no panel switch " << id;
  return PanelSwitches[0];
}

void Chs4LoadTest::SetUp() {
  InstallSoundSink(&sound_);
  ResetChs4World();
  RepeatableDraws();  // the load's random start states repeat, alone or after other cases
  Vx.LoadTextureFromFile = &LoadTexture;
  Vx.GetTextureInfo = &TextureInfo;
  engine_.SetResult("LoadModel", TModelHandle{1});
  // The fake returns a fixed result, so each call raises it for the next: models get 1, 2, 3 and
  // so on.
  engine_.OnCall("LoadModel", [this] { engine_.SetResult("LoadModel", static_cast<TModelHandle>(++nextModel_)); });
}

void Chs4LoadTest::TearDown() {
  SetRandomStub({});
  ResetChs4World();
  InstallSoundSink(nullptr);
}

void Chs4LoadTest::Load() {
  ScopedCwd cwd(DistDir());
  RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
  RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
  Chs4Load();
}

void Chs4LoadTest::StubRandom(std::function<int(int)> draw) {
  draws_.clear();
  // Logs the bound before answering, so the log shows what was asked and not what came out.
  SetRandomStub({[this, draw](std::int32_t n) {
                   draws_.push_back(std::to_string(n));
                   return draw(n);
                 },
                 [this] { draws_.push_back("R"); }});
}

std::string Chs4LoadTest::DrawLog() const {
  std::string log;
  for (const std::string& d : draws_) log += (log.empty() ? "" : " ") + d;
  return log;
}

}  // namespace orvtest::chs4
