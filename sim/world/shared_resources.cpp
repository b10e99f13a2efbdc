/*
 * Fills the numbered model and texture slots that the cab and world drawing share, then hands
 * their handles out by number. Each loader makes one call per slot, and an empty name still uses
 * up its place, so a resource's number is simply its position in the sequence of calls.
 * LoadSharedCabResources needs the settings, locomotive type, folder and safety-device flags set
 * beforehand. AssignTrainCarModels and the drawing helpers depend on the slots being filled, and
 * they read them through one range-checked lookup that gives 0 for a slot outside the table.
 */
#include "sim/world/shared_resources.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/engine_binding.h"
#include "sim/core/klub_state.h"
#include "sim/core/random.h"
#include "sim/core/resources.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/world/vehicles.h"

namespace {

// Transparent colours of the shared pictures (0x00BBGGRR); TGA files take none.
constexpr std::int32_t kNone = NoColorKey;
constexpr std::int32_t kBlack = 0;
// Red is the low byte of 0x00BBGGRR, so 255 is pure red.
constexpr std::int32_t kRed = 255;
constexpr std::int32_t kBlue = BlueColorKey;

bool TypeIn(std::initializer_list<int> types) {
  return std::find(types.begin(), types.end(), static_cast<int>(LocomotiveType)) != types.end();
}

// A file in the locomotive number's folder; none for a run without a locomotive unit, which has
// no folder (its slot stays empty and is not reported missing).
std::string LocoFile(std::string_view name) {
  if (LocoFolder.empty()) return {};
  // With LocoFolder "chs4\001" the name "_epk.dmd" becomes "Data\chs4\001\_epk.dmd".
  return "Data\\" + LocoFolder + "\\" + std::string(name);
}

// Has no trailing backslash, so callers begin their own part with one.
std::string RouteFolder() {
  return "routes\\" + RoutePath;
}

// The winter variant of a sky picture when the route has it, the summer one otherwise; each sky
// picture falls back on its own.
std::string SkyPicture(std::string_view stem) {
  // For "sky_day" in winter this tries "sky_day_snow.bmp" first. The summer name is returned
  // untested, so a missing summer picture comes to light when the loader tries to open it.
  const std::string base = RouteFolder() + "\\textures\\" + std::string(stem);
  if (Winter == 1 && CanOpenFile(base + "_snow.bmp")) return base + "_snow.bmp";
  return base + ".bmp";
}

// The name when the file can be opened, else empty (optional files cost no error line).
std::string IfPresent(const std::string& name) {
  // An empty name comes back empty whichever way the test goes, so LocoFile's result can be passed
  // straight in for a run without a locomotive folder.
  return CanOpenFile(name) ? name : std::string();
}

// The wagon set: a folder under "Data\pass_wags" or "Data\freight_wags".
std::string WagsName() {
  return GetSetting("WagsName").Value;
}

// Decides both model slot 45 and texture slot 53, so the pair is requested together or left empty
// together.
bool SecondHousing() {
  return KlubInstalled == 1 && TypeIn({23152, 3154, 3159, 31714});
}

// Each engine entry is tested before the call because it may be unbound; the font handle then
// keeps its earlier value.
void LoadFonts() {
  if (Vx.LoadFontFromFile) Font2D = Vx.LoadFontFromFile("data\\font.dft");
  if (Vx.CreateFont3D) Font3D = Vx.CreateFont3D("Arial");
}

// A call added, dropped or moved here renumbers the slots after it, and other code asks for them
// by plain number. A model that does not apply must therefore be passed as "" and not skipped.
void LoadModelSlots() {
  const bool klub = KlubInstalled == 1;
  // The first variant wins when both flags are set. With the second alone, slots 2, 3 and 9-14
  // stay empty.
  const bool klub2 = !klub && Klub2Installed == 1;
  const bool freight = Freight == 1;
  const std::string wags = WagsName();

  LoadCommonModel(RouteFolder() + "\\models\\sky.dmd");                                      // 1
  LoadCommonModel(klub ? "Data\\loc\\klub_bil_v.dmd" : klub2 ? "" : LocoFile("_skor.dmd"));  // 2
  LoadCommonModel(klub ? "Data\\loc\\klub_bil_v_pss.dmd" : klub2 ? "" : "Data\\loc\\strelka_skor.dmd");
  LoadCommonModel("Data\\loc\\strelka_skor_time.dmd");
  LoadCommonModel("Data\\loc\\pisec1.dmd");  // 5
  LoadCommonModel("Data\\loc\\pisec2.dmd");
  LoadCommonModel("Data\\loc\\skor_privod1.dmd");
  LoadCommonModel("Data\\loc\\skor_privod2.dmd");
  // The first suffix is empty, so slot 9 takes the bare "klub_ls.dmd" or "ls.dmd" and slot 14 the
  // "_z" file.
  for (std::string_view lamp : {"", "_b", "_k", "_kzh", "_zh", "_z"}) {  // 9-14: the cab-signal lamps
    const std::string name(lamp);
    LoadCommonModel(klub ? "Data\\loc\\klub_ls" + name + ".dmd" : klub2 ? "" : "Data\\loc\\ls" + name + ".dmd");
  }
  LoadCommonModel("Data\\loc\\raz_kran.dmd");  // 15
  // Picks the pair for slots 16 and 17. Texture slot 48 tests the same two types, so the lists
  // have to change together.
  const bool valve013 = TypeIn({23152, 31714});
  LoadCommonModel(LocoFile(valve013 ? "_013pod.dmd" : "_254pod.dmd"));  // 16
  LoadCommonModel(LocoFile(valve013 ? "_013ruk.dmd" : "_254ruk.dmd"));
  LoadCommonModel(LocoFile("_395pod.dmd"));
  LoadCommonModel(LocoFile("_epk.dmd"));
  for (std::string_view part : {"podstavka", "ski", "lever1bot", "lever1top", "lever2bot", "lever2top"})
    LoadCommonModel("Data\\loc\\tp_" + std::string(part) + ".dmd");  // 20-25
  LoadCommonModel(TypeIn({1462, 21014, 3154, 3159}) ? "Data\\loc\\kolpara_tepl.dmd" : "Data\\loc\\kolpara_el.dmd");
  LoadCommonModel("Data\\loc\\kolodka.dmd");
  for (std::string_view part : {"podstavka", "ski", "lever1bot", "lever1top", "lever2bot", "lever2top"})
    LoadCommonModel("Data\\loc\\l13u_" + std::string(part) + ".dmd");  // 28-33
  LoadCommonModel(LocoFile("_395ruk.dmd"));                            // 34
  LoadCommonModel("Data\\loc\\rb.dmd");
  // Slots 36 and 37 are the wagon pair AssignTrainCarModels reads; a freight run uses 36 for its
  // one model and leaves 37 empty.
  LoadCommonModel(freight ? "Data\\freight_wags\\" + wags + "\\wag.dmd"
                          : "Data\\pass_wags\\" + wags + "\\plac_wagon.dmd");  // 36
  LoadCommonModel(freight ? "" : "Data\\pass_wags\\" + wags + "\\cup_wagon.dmd");
  // Texture slot 41 repeats this type list; a type added to one needs adding to the other.
  LoadCommonModel(TypeIn({880, 882, 2070, 21014, 811}) ? LocoFile("_367.dmd") : "");
  // DrawSignalLamp fetches this model as slot 39 for both the lens and its glow.
  LoadCommonModel("Data\\global\\siglight\\siglight.dmd");  // 39
  LoadCommonModel("Data\\global\\dvornik.dmd");
  LoadCommonModel("Data\\global\\drop_on_glass.dmd");
  LoadCommonModel("Data\\global\\car0.dmd");
  LoadCommonModel("Data\\loc\\mirror.dmd");
  LoadCommonModel("Data\\loc\\mirror_korp.dmd");
  LoadCommonModel(SecondHousing() ? "data\\loc\\klub_bil_v2.dmd" : "");  // 45
  LoadCommonModel(IfPresent(LocoFile("_kon.dmd")));
  LoadCommonModel("Data\\global\\flashing.dmd");  // 47
}

// Numbered by call position like the models, but as a separate list: texture 36 and model 36 are
// unrelated entries that happen to serve the same wagon.
void LoadTextureSlots() {
  const bool freight = Freight == 1;
  const std::string wags = WagsName();
  const std::string passWags = "Data\\pass_wags\\" + wags + "\\";

  LoadCommonTexture(SkyPicture("sky_night"), kNone);  // 1
  LoadCommonTexture("data\\loc\\kran.jpg", kBlack);
  LoadCommonTexture("Data\\loc\\azv1a.bmp", kNone);
  LoadCommonTexture("Data\\loc\\azv1b.bmp", kNone);
  LoadCommonTexture("Data\\loc\\add_jumper.bmp", kRed);  // 5
  LoadCommonTexture("Data\\loc\\del_jumper.bmp", kRed);
  LoadCommonTexture("Data\\loc\\smoke.bmp", kNone);
  LoadCommonTexture("Data\\loc\\dark.tga", kNone);
  LoadCommonTexture("Data\\loc\\ventil0.bmp", kBlue);
  LoadCommonTexture("Data\\loc\\ventil1.bmp", kBlue);  // 10
  LoadCommonTexture("Data\\loc\\manometr.bmp", kBlue);
  LoadCommonTexture("Data\\loc\\manometr_str.bmp", kBlue);
  LoadCommonTexture("Data\\loc\\ognegas.bmp", kNone);
  LoadCommonTexture("Data\\loc\\kolodka.bmp", kBlue);
  LoadCommonTexture("Data\\loc\\azv2a.bmp", kNone);  // 15
  LoadCommonTexture("Data\\loc\\azv2b.bmp", kNone);
  LoadCommonTexture("Data\\loc\\azv2c.bmp", kNone);
  LoadCommonTexture("Data\\loc\\fire1.tga", kNone);
  LoadCommonTexture("Data\\loc\\fire2.tga", kNone);
  LoadCommonTexture("Data\\loc\\fire3.tga", kNone);  // 20
  LoadCommonTexture(Winter == 1 ? "Data\\snow.tga" : "Data\\rain.tga", kNone);
  // Holds slot 22 empty. Without this call slots 23-57 would each move down by one.
  LoadCommonTexture("", kNone);
  LoadCommonTexture("Data\\loc\\azv3a.bmp", kNone);
  LoadCommonTexture("Data\\loc\\azv3b.bmp", kNone);
  // Either safety-device variant empties this slot, whereas model slot 2 still gets a model under
  // the first variant.
  LoadCommonTexture(KlubInstalled == 1 || Klub2Installed == 1 ? "" : LocoFile("_skor.bmp"), kNone);  // 25
  LoadCommonTexture("Data\\loc\\klub_bil.bmp", kNone);
  LoadCommonTexture("Data\\loc\\ls.bmp", kNone);
  LoadCommonTexture(LocoFile("_254_395.bmp"), kNone);
  LoadCommonTexture(LocoFile("_epk.bmp"), kNone);
  LoadCommonTexture("Data\\loc\\2sls1.bmp", kNone);  // 30
  LoadCommonTexture(
      TypeIn({2070, 1462, 21014, 3154, 3159}) ? "Data\\loc\\kolpara_tepl.bmp" : "Data\\loc\\kolpara_el.bmp", kNone);
  LoadCommonTexture(SkyPicture("sky_sunrise"), kNone);
  LoadCommonTexture(SkyPicture("sky_day"), kNone);
  LoadCommonTexture(SkyPicture("sky_sunset"), kNone);
  LoadCommonTexture("Data\\loc\\rb.bmp", kNone);  // 35
  // A freight run fills 36 and leaves 37-39 empty, so its wagons end up with 0 as their night
  // texture.
  LoadCommonTexture(freight ? "Data\\freight_wags\\" + wags + "\\wag.tga" : passWags + "plac_wagon.bmp", kNone);
  LoadCommonTexture(freight ? "" : passWags + "cup_wagon.bmp", kNone);
  LoadCommonTexture(freight ? "" : passWags + "plac_wagon_night.bmp", kNone);
  LoadCommonTexture(freight ? "" : passWags + "cup_wagon_night.bmp", kNone);
  LoadCommonTexture("Data\\loc\\ventil2.bmp", kBlue);  // 40
  LoadCommonTexture(TypeIn({880, 882, 2070, 21014, 811}) ? LocoFile("_367.bmp") : "", kNone);
  // The order is fixed by the lens table in DrawSignalLamp, where colour 1 reads slot 42 and
  // colour 5 reads slot 46.
  for (std::string_view light : {"red", "yellow", "green", "white", "blue"})  // 42-46
    LoadCommonTexture("data\\global\\siglight\\" + std::string(light) + "light.bmp", kNone);
  LoadCommonTexture("data\\global\\drop_on_glass.tga", kNone);
  LoadCommonTexture(TypeIn({23152, 31714}) ? LocoFile("_013.bmp") : "", kNone);
  LoadCommonTexture("data\\global\\car0.tga", kNone);
  LoadCommonTexture("data\\paper.bmp", kNone);  // 50
  LoadCommonTexture("data\\global\\loc_light.tga", kNone);
  // Slot 52, the glow sprite DrawSignalLamp asks for by number.
  LoadCommonTexture("data\\global\\siglight\\flare.tga", kNone);
  LoadCommonTexture(SecondHousing() ? "data\\loc\\klub_bil2.bmp" : "", kNone);
  LoadCommonTexture("data\\global\\siglight\\flare2.tga", kNone);
  LoadCommonTexture(IfPresent(LocoFile("_kon.bmp")), kNone);  // 55
  LoadCommonTexture("data\\change_cab.bmp", kNone);
  LoadCommonTexture(TypeIn({2070, 1462, 21014}) ? "Data\\global\\smoke.tga" : "", kNone);  // 57
}

struct KeyRect {
  std::uint16_t X, Y, Width, Height;
};

// Keys 1..20 on the keypad picture, in the order the keypad logic numbers them.
constexpr KeyRect kKlubKeys[KlubKeyCount] = {
    {21, 109, 31, 23}, {61, 109, 31, 23}, {102, 109, 31, 23}, {95, 37, 25, 25},  {64, 6, 25, 25},
    {64, 67, 25, 25},  {33, 37, 25, 25},  {146, 6, 25, 25},   {146, 36, 25, 25}, {187, 67, 25, 25},
    {228, 67, 25, 25}, {268, 66, 25, 25}, {309, 66, 25, 25},  {228, 36, 25, 25}, {268, 36, 25, 25},
    {309, 36, 25, 25}, {227, 5, 25, 25},  {268, 5, 25, 25},   {309, 5, 25, 25},  {146, 67, 25, 25},
};

void AddKlubKeypad() {
  // The panel's top at three quarters of the screen height; it slides in from the right edge.
  AddScreenPanel(static_cast<std::uint16_t>(ScreenHeight / 4 * 3), 1, "data\\loc\\klub_buttons.bmp");
  // Taken directly after the panel is added, while the count still equals its index. Another panel
  // added in between would receive the keys instead.
  const auto panel = static_cast<std::uint8_t>(ScreenPanelCount);
  // Keys count from 1 and the table from 0, so key 20 reads entry 19. The display mode is drawn
  // once, right after key 2 is added, and a novice run makes no draw.
  for (int key = 1; key <= KlubKeyCount; ++key) {
    const KeyRect& r = kKlubKeys[key - 1];
    AddKlubButton(panel, r.X, r.Y, r.Width, r.Height);
    // A professional finds the display in whatever mode it was left in.
    if (key == 2 && Professional) KlubDisplayMode = static_cast<std::int8_t>(Random(5));
  }
  // A novice starts with valid track data.
  if (!Professional) {
    // Both presets are set together; for a professional they keep whatever values they had.
    KlubTrackNumber = 1;
    KlubEntryState = 1;
  }
}

// Slot 0 and negative numbers are refused because the tables are 1-based. The slot is checked
// against the count and also against the real size, so a count larger than the table cannot lead
// to a read past its end.
std::uint32_t SlotOf(const RegTable<std::uint16_t>& list, std::int64_t count, int slot) {
  if (slot < 1 || slot > count || static_cast<std::size_t>(slot) >= list.size()) return 0;
  return list[static_cast<std::size_t>(slot)];
}

}  // namespace

// A result of 0 can mean a slot out of range, one not yet loaded or one left empty on purpose;
// callers cannot tell these apart.
std::uint32_t SharedModel(int slot) {
  return SlotOf(CommonModels, CommonModelCount, slot);
}
std::uint32_t SharedTexture(int slot) {
  return SlotOf(CommonTextures, CommonTextureCount, slot);
}

void DrawSharedModel(int slot, std::int32_t mesh, std::uint8_t smooth) {
  const std::uint32_t m = SharedModel(slot);
  if (m != 0) Vx.DrawModel(static_cast<TModelHandle>(m), mesh, smooth);
}

// An empty slot is still passed to the engine, as 0; there is no early return like the one in
// DrawSharedModel.
void BindSharedTexture(int slot) {
  Vx.SetTexture(SharedTexture(slot));
}

void LoadSharedCabResources() {
  LoadFonts();
  LoadModelSlots();
  LoadTextureSlots();
  if (KlubInstalled == 1) AddKlubKeypad();
}

// Copies the handles as they stand, so it must run after LoadSharedCabResources, and again if the
// slots are reloaded. In a passenger train of 14 cars with WagonsWithCondition 3, cars 1-3 get
// slot 37 and cars 4-14 get slot 36.
void AssignTrainCarModels() {
  // A negative amount becomes 0, which leaves all cars untouched, and the upper limit bounds the
  // index into TrainCars.
  const int cars = std::clamp<std::int32_t>(WagonsAmount, 0, MaxTrainCars);
  // Compartment cars stand next to the locomotive; a freight train has none.
  const int compartment = Freight == 1 ? 0 : std::clamp<std::int32_t>(WagonsWithCondition, 0, cars);
  const bool freight = Freight == 1;
  for (int i = 1; i <= cars; ++i) {
    TWorldObject& o = TrainCars[static_cast<std::size_t>(i)].Object;
    const bool cup = i <= compartment;
    o.Model = SharedModel(cup ? 37 : 36);
    o.Texture = SharedTexture(cup ? 37 : 36);
    // Night pictures sit two slots above the day ones: 36 pairs with 38, and 37 with 39. Freight
    // reads 38, which its run left empty.
    o.NightTexture = SharedTexture(freight ? 38 : cup ? 39 : 38);
  }
}
