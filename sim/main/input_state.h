#pragma once
// State of the input that the frame, the head-up display and the panels read; the input step
// (sim/main/input.h) writes it. Window thread.
#include <cstdint>

inline std::int32_t InfoOverlay = 1;       // F1: the information panel, pressure lines, pin numbers
inline std::uint8_t HudCompact = 0;        // F9: 1 the diagnostic lines replace the head-up display
inline std::int32_t HudMode = 0;           // Ctrl+F9: 0..6, which tuning value Up and Down change
inline std::int32_t FunctionKeyDelay = 0;  // ticks before F1, F2 or F9 may act again
