#pragma once
#include "tools/demoworld/picture.h"

namespace demoworld {

// The safety-device keypad as written to "data/loc/klub_buttons.bmp".
Picture KlubKeypadPicture();

}  // namespace demoworld
