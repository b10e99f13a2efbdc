#pragma once
// The driving score: each driving fault costs points once per occurrence, sounding the whistle
// where it is required earns one. Evaluated by the simulation thread in every pass of the
// equipment step while the menu is closed; the drawing and the tape read the results.
#include <array>
#include <cstdint>

#include "sim/core/shared_text.h"

// The running score. Read by the window thread through std::atomic_ref.
inline std::int32_t Score = 0;
// "-1 ", "-2 " or "+1 " followed by the language text of the last event.
inline SharedText ScoreMessage;
// Opacity of the message on screen: 255 at an event, 5 less in every pass down to 0. Read by the
// window thread through std::atomic_ref.
inline std::int16_t ScoreAlpha = 0;
// One latch per rule (1..9): set when the rule fires, cleared when its condition has ended, so a
// fault held for a long time counts once.
inline std::array<std::uint8_t, 10> ScoreLatches{};

void UpdateDrivingScore();

// Score 0, no message, all latches clear (a fresh run; tests).
void ResetDrivingScore();
