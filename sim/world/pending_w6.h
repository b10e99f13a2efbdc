#pragma once
// Train and pause-menu drawing that the frame and the mirror view call, built on branch w6;
// empty stand-ins until then (pending_w6.cpp).
#include <cstdint>

// Section 2's body and the own train's cars at their drawing positions.
void DrawTrainCars();
// The traffic train and the second train.
void DrawTrafficTrains();
// The pause menu at the given opacity.
void DrawPauseMenu(std::int16_t alpha);
