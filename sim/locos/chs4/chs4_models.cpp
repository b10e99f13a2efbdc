// The ChS4's cab and body models, cab textures and sounds, and their release at exit.
#include <string>
#include <string_view>

#include "sim/core/resources.h"
#include "sim/core/resources_engine.h"
#include "sim/core/settings.h"
#include "sim/core/sound.h"
#include "sim/locos/chs4/chs4.h"
#include "sim/locos/shared/diesel_unit.h"

namespace {

constexpr std::size_t kFolderLength = 60;

// The cut to 60 characters touches the folder only; the file name is added afterwards and stays
// whole. The folder has no closing backslash, which is why the names passed in begin with one.
std::string ModelFolderFile(std::string_view file) {
  return Chs4NumberedFolder("Data\\chs4\\") + std::string(file);
}

}  // namespace

std::string Chs4NumberedFolder(std::string_view prefix) {
  std::string folder = std::string(prefix) + PlainLocNumber();
  // Resizing only when too long matters, because resize would otherwise pad a short folder with
  // zero characters. The prefix "Data\chs4\" takes 10 characters, leaving 50 for the number.
  if (folder.size() > kFolderLength) folder.resize(kFolderLength);
  return folder;
}

void Chs4LoadCabModels() {
  struct Model {
    std::uint32_t* handle;
    std::string_view file;
  };
  // Pairs each handle variable with its file, so a new model needs a row here and also a place in
  // Chs4ResetVariables, or it would keep its old handle into the next load.
  const Model models[] = {
      {&Chs4CabWallsModel, "\\cab_chs4_stenki.dmd"},
      {&Chs4CabDeskModel, "\\cab_chs4_pult.dmd"},
      {&Chs4ControllerModel, "\\cab_chs_kontroller.dmd"},
      {&Chs4ManometerNeedleModel, "\\cab_strelka_man.dmd"},
      {&Chs4PacketSwitchModel, "\\Cab_chs_paketnik.dmd"},
      {&Chs4MainSwitchDialModel, "\\Cab_chs_limb_gv.dmd"},
      {&Chs4ReverserModel, "\\Cab_chs_reversivka.dmd"},
      {&Chs4PsIndicatorModel, "\\ukaz_ps.dmd"},
      {&Chs4AmmeterNeedleModel, "\\Cab_chs_strelka_amp.dmd"},
      {&Chs4LampModel, "\\lamp.dmd"},
      {&Chs4BodyModel, "\\chs4.dmd"},
      {&Chs4RsModel, "\\rs.dmd"},
      {&Chs4RsBacklightModel, "\\podsvetka_rs.dmd"},
  };
  for (const Model& m : models) *m.handle = EngineLoadModel(ModelFolderFile(m.file));
  LoadLocoModel(ModelFolderFile("\\Cab_chs_pss.dmd"));

  Chs4BodyTexture = EngineLoadTextureFromFile(ModelFolderFile("\\chs4.bmp"), 0, NoColorKey);
  // A failed TGA load leaves the handle 0, which is all the drawing needs to know.
  EngineLoadTgaTexture(ModelFolderFile("\\cab_pult.tga"), Chs4DeskTexture);
  Chs4CabInsideTexture = EngineLoadTextureFromFile(ModelFolderFile("\\cab_chs4_inside.bmp"), 0, NoColorKey);
  // The position in this list is the texture number used by the lamp tables in the cab drawing:
  // index 6 is the picture for element 8890, and 11 to 13 are the electro-pneumatic brake lamps.
  // Reordering the files would swap pictures between lamps.
  static constexpr std::string_view kLamps[Chs4LampTextureCount] = {
      "\\lamp_mv_td.bmp", "\\lamp_mv_vu.bmp",   "\\lamp_mv_reak.bmp", "\\lamp_nasos.bmp", "\\lamp_0ps.bmp",
      "\\lamp_ps.bmp",    "\\lamp_850.bmp",     "\\lamp_buh.bmp",     "\\lamp_bb.bmp",    "\\lamp_pesok.bmp",
      "\\lamp_vspom.bmp", "\\\\lamp_ept_t.bmp", "\\lamp_ept_p.bmp",   "\\lamp_ept_s.bmp", "\\lamp_zemlya.bmp"};
  for (int i = 0; i < Chs4LampTextureCount; ++i)
    Chs4LampTextures[static_cast<std::size_t>(i)] =
        EngineLoadTextureFromFile(ModelFolderFile(kLamps[i]), 0, NoColorKey);
  // Loaded with the blue colour key, unlike the other bitmaps here, which use none.
  Chs4RsBacklightTexture = EngineLoadTextureFromFile(ModelFolderFile("\\podsvetka_rs.bmp"), 0, BlueColorKey);
}

void Chs4LoadSounds() {
  struct Slot {
    std::string_view file;
    std::int32_t slot;
    bool loop;
  };
  // The slot number is how a sound is addressed after loading, so it must not change on its own.
  // The flag marks sounds that repeat, such as the fans and compressors; one-shot sounds such as
  // the toggle switch click have false.
  static constexpr Slot kSlots[] = {
      {"Data\\sound\\chs4\\ezda.wav", 7, true},       {"Data\\sound\\chs4\\perestuk.wav", 10, false},
      {"Data\\sound\\chs4\\brake_scr.wav", 13, true}, {"Data\\sound\\ventTD.wav", 18, true},
      {"Data\\sound\\ventVU.wav", 19, true},          {"Data\\sound\\gvon.wav", 20, false},
      {"Data\\sound\\gvoff.wav", 21, false},          {"Data\\sound\\chs4\\svistok.wav", 22, true},
      {"Data\\sound\\PSpshik.wav", 23, false},        {"Data\\sound\\VspomKompr.wav", 24, true},
      {"Data\\sound\\trans.wav", 25, true},           {"Data\\sound\\chs4\\kompressor.wav", 26, true},
      {"Data\\sound\\chs4\\tifon.wav", 27, true},     {"Data\\sound\\chs4\\ted.wav", 28, true},
      {"Data\\sound\\chs4\\tumbler.wav", 29, false},
  };
  for (const Slot& s : kSlots) LoadSoundSlot(s.file, s.slot, s.loop);
  // The main switch's off sound counts as playing, so that the first request to play it (the
  // switch found open at start) stays silent.
  SlotStates[21] = 1.0f;
}

// Hands the handles back to the engine but leaves the variables holding their old numbers, so
// nothing may be drawn with them afterwards.
void Chs4Free() {
  for (std::uint32_t model :
       {Chs4CabWallsModel, Chs4CabDeskModel, Chs4ControllerModel, Chs4ManometerNeedleModel, Chs4PacketSwitchModel,
        Chs4MainSwitchDialModel, Chs4ReverserModel, Chs4PsIndicatorModel, Chs4AmmeterNeedleModel, Chs4LampModel})
    EngineFreeModel(model);
  EngineFreeTexture(Chs4DeskTexture);
  EngineFreeTexture(Chs4CabInsideTexture);
  EngineFreeModel(Chs4BodyModel);
  EngineFreeTexture(Chs4BodyTexture);
}

// Only forgets the handles and releases nothing: a Chs4Free called after this finds zeros.
// Chs4Load therefore runs it before the builders fill the handles in, never after.
void Chs4ResetVariables() {
  for (std::uint32_t* h : {&Chs4CabWallsModel, &Chs4CabDeskModel, &Chs4ControllerModel, &Chs4ManometerNeedleModel,
                           &Chs4PacketSwitchModel, &Chs4MainSwitchDialModel, &Chs4ReverserModel, &Chs4PsIndicatorModel,
                           &Chs4AmmeterNeedleModel, &Chs4LampModel, &Chs4BodyModel, &Chs4RsModel, &Chs4RsBacklightModel,
                           &Chs4BodyTexture, &Chs4DeskTexture, &Chs4CabInsideTexture, &Chs4RsBacklightTexture})
    *h = 0;
  Chs4LampTextures = {};
  Chs4LineVoltmeter = 0.0f;
  // The indicator begins each load at 0, and the cab drawing then eases it to the controller
  // position or to its rest at 4.
  Chs4PositionIndicator = 0;
}
