// The ED9M's cab (the ED4M's second layout with the ED9M's places and fourteen models), the
// pantographs on its motor cars, and the (empty) overlay. Window thread, every frame.
#include "sim/locos/ed9m/ed9m.h"

void Ed9mDrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                     double rx, double ry, double rz, double scale, std::uint8_t alpha, std::uint32_t colour) {
  EmuDrawCabPart(model, texture, frame, x, y, z, rx, ry, rz, scale, alpha, colour);
}

void Ed9mDrawCab() {
  EmuDrawCab(Ed9mUnit());
}

void Ed9mDrawCars() {
  EmuDrawCars(Ed9mUnit());
}

void Ed9mDrawOverlay() {}
