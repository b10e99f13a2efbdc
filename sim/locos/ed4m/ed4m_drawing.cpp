// The ED4M's cab (two layouts by its number), the pantographs on its motor cars and the (empty)
// overlay: the multiple unit's drawing (shared/emu_unit.h). Window thread, every frame.
#include "sim/locos/ed4m/ed4m.h"

void Ed4mDrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                     double rx, double ry, double rz, double scale, std::uint8_t alpha, std::uint32_t colour) {
  EmuDrawCabPart(model, texture, frame, x, y, z, rx, ry, rz, scale, alpha, colour);
}

void Ed4mDrawCab() {
  EmuDrawCab(Ed4mUnit());
}

void Ed4mDrawCars() {
  EmuDrawCars(Ed4mUnit());
}

void Ed4mDrawOverlay() {}
