#pragma once
// The instructor's keypad: event codes typed with Ctrl held switch instructor-event rows on and
// off, element ids typed with PageUp, Home, End or PageDown held schedule a fault; then the
// immediate effects of a group of events (side track at the next switch, catenary voltage steps,
// the car at a level crossing, brake-pipe leaks, fog, rain, worn pantographs), the fog's
// approach and colour, and Ctrl+Delete / Delete. Window thread.
#include <array>
#include <cstdint>
#include <string>

// Digits typed so far (shown by the diagnostic lines).
inline std::string EventCodeText;
inline std::string FaultCodeText;
// 0 none; 1 PageUp, 2 End, 3 PageDown (an air volume), 10 Home.
inline std::uint8_t FaultCodeKind = 0;
// Per keypad digit: 10 after the digit was taken, counted down by one per tick.
inline std::array<std::uint8_t, 10> DigitKeyLatch{};

// The "code being typed" lamp. The keyboard's own Caps Lock lamp cannot be driven portably
// without changing the real Caps Lock state, so the lamp is kept here for the screen to show:
// each press of the virtual key toggles it, as the keyboard lamp would.
inline std::uint8_t CodeLampLit = 0;
inline std::uint8_t CodeLampKeyDown = 0;

// Highest ids a typed fault may name: circuit elements, and air volumes for PageDown.
inline constexpr std::int64_t MaxTypedElementId = 9'900'000;
inline constexpr std::int64_t MaxTypedAirVolumeId = 200'000;

// Every process tick while the pause menu is closed.
void KeypadCodeEntry();

// Turns segments first+1..last of the driven track (route 1; first-1 down to last on route 2)
// into a side track shifted by `shift` metres to the side, marks the ends "b" when the shift is
// more than a metre, and places the side track's exit signal at `last`. The event "strelka" and
// the console's "bstrack"/"betrack"/"bshift" use it. A range outside 1..TrackSegmentCount is
// refused with a console line.
void ShiftTrackSegments(std::int32_t first, std::int32_t last, float shift);

// Empties the typing state and the lamp (a fresh run; tests).
void ResetKeypadCodes();
