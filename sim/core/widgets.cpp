#include "sim/core/widgets.h"

// The cab widgets are not built yet: the text box draws nothing.
void DrawTextBox(std::string_view /*Text*/, std::int16_t /*X*/, std::int16_t /*Y*/, TEngineColor /*TextColor*/,
                 TEngineColor /*BoxColor*/, std::uint8_t /*TextAlpha*/, std::int32_t /*BoxAlpha*/, double /*Scale*/) {}
