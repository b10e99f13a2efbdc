/*
 * Draws the parts that two-section units have in common, with the models, textures and pantograph
 * routine passed in by each unit. BeginAcCab places the cab and sets the scene light before it
 * draws the shell, then returns with its object block still open, so the caller goes on in the
 * same frame. DrawAcSecondSection opens no block and sets no place, so it relies on the frame its
 * caller has set up.
 */
#include "sim/locos/shared/ac_cab_drawing.h"

#include "sim/core/cab_state.h"
#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/locos/shared/diesel_cab_drawing.h"
#include "sim/world/cab_instruments.h"
#include "sim/world/cab_parts.h"
#include "sim/world/sky_mirrors.h"
#include "sim/world/world_drawing.h"

namespace {

float Raised(const TLocoSection& s) {
  return static_cast<float>(1.35 * orv::Shared(s.PantographSymbols[0].Raised));
}

// Section 1 from outside its cab: wheelsets 1-4, the body with its texture, the pantograph.
void DrawLeadSectionOutside(PantographDrawing pantograph) {
  static constexpr float kWheelsetY[4] = {5.28f, 2.32f, -2.27f, -5.23f};
  for (int k = 1; k <= 4; ++k) DrawWheelset(k, 0, kWheelsetY[k - 1], 0.925f, 0);
  const TLocoSection& s = LocoSections[1];
  Vx.Color3D(0xFFFFFFFF, 254, 0, 0);
  Vx.SetTexture(static_cast<TTextureHandle>(s.BodyTexture));
  if (s.BodyModel != 0) Vx.DrawModel(static_cast<TModelHandle>(s.BodyModel), 0, 1);
  pantograph(0, 4.25f, 4.55f, 0, Raised(s), 1.0f);
}

}  // namespace

void BeginAcCab(std::uint32_t shellModel, std::uint32_t cabTexture, std::uint32_t deskModel, std::uint32_t deskTexture,
                PantographDrawing pantograph) {
  Vx.BeginObj3D();
  PlaceCabWithHeadTilt(0);

  DrawRearMirror(1.555f, 6.52f, 3.43f, 30);
  SetCabSceneLights();

  Vx.Color3D(0xFFFFFFFF, 254, 0, 0);
  // Alpha testing is on for the shell alone; left on, it would also apply to the outside parts,
  // the wipers and the desk.
  orv::Gl.AlphaTest(true);
  Vx.SetTexture(cabTexture);
  if (shellModel != 0) Vx.DrawModel(static_cast<TModelHandle>(shellModel), 0, 1);
  orv::Gl.AlphaTest(false);

  if (OutsideView()) DrawLeadSectionOutside(pantograph);

  DrawWiper(false, 0.7f, 7.36f, 3.2f, 1.15f, 0.7f, -14, 9);
  DrawWiper(false, -0.7f, 7.36f, 3.2f, 1.15f, 0.7f, -14, -9);

  Vx.SetTexture(deskTexture);
  if (deskModel != 0) Vx.DrawModel(static_cast<TModelHandle>(deskModel), 0, 0);
}

void DrawAcSecondSection(std::int32_t section, PantographDrawing pantograph, const float (&wheelsetY)[4]) {
  // The count is tested before LocoSections[2] and wheelsets 5 to 8 are used, so a single-section
  // locomotive draws nothing here.
  if (section != 2 || LocoSectionCount < 2) return;
  pantograph(0, -4.25f, 4.55f, 0, Raised(LocoSections[2]), 1.0f);
  for (int k = 5; k <= 8; ++k) DrawWheelset(k, 0, wheelsetY[k - 5], 0.925f, 0);
}
