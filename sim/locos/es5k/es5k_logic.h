#pragma once
// The 2ES5K's running roles: the equipment step with the novice's hint line, the once-a-second and
// output steps, the air brakes, the cab keys and the receiver text, the MSUD display, the panel
// overlay and the cab drawing. The values are zero at process start (unless noted) and live for
// the whole process; the window thread and the simulation thread share them without a lock,
// each value written whole.
#include <cstdint>
#include <string>
#include <string_view>

// Main switches of sections 1 and 2 (1 closed), latched by the equipment step.
inline std::uint8_t Es5kMainSwitch1 = 0;
inline std::uint8_t Es5kMainSwitch2 = 0;
// The catenary voltage behind the pantographs and section 1's main switch, smoothed (kV).
inline double Es5kLineVoltage = 0;
// Pantograph heights of sections 1 and 2, 0 down .. 1 up.
inline float Es5kPantographHeight1 = 0;
inline float Es5kPantographHeight2 = 0;

// The driver's controller, -36..36: 0 neutral, the notches -4 and 4 around it, traction above 4,
// regeneration below -4.
inline float Es5kControllerPosition = 0;
// The reverser: 1 forward, 0 neutral, -1 backward.
inline std::int16_t Es5kReverser = 0;
// One step of the field weakening up or down asked for by the receiver text.
inline std::int16_t Es5kFieldUpRequest = 0;
inline std::int16_t Es5kFieldDownRequest = 0;
// The MSUD page: 0 off, 1 the main page, 3..7 further pages; sub-page 1 or 2 of pages 5 and 6.
inline std::int8_t Es5kDisplayPage = 0;
inline std::int8_t Es5kDisplaySubPage = 1;

// Every value above, the display's render target, the vestibule dials and the motor model's
// control values as at process start (the load begins with it).
void Es5kResetVariables();

// Equipment step (step B, before the circuits are evaluated) and the novice's hint line.
void Es5kStepEquipment();
void Es5kBuildHintLine();
// Once a second (step A) and every tick (step C, also in the pause menu).
void Es5kStepEverySecond();
void Es5kStepOutputs();
// The air brakes (step B, after the equipment step).
void Es5kStepPneumatics();

// The cab keys, every process tick on the window thread, and the receiver exchange it ends with.
void Es5kHandleInput();
void Es5kExchangeReceiverText();

// Reading one receiver field as an integer: blanks skipped, a sign, then decimal digits or hex
// digits after "$", "x" or "0x"; reading stops at the first other character. Values beyond the
// 32-bit range saturate.
std::int32_t Es5kReadInteger(std::string_view field);
// The status text: "zs=" and 39 values joined by "_".
std::string Es5kStatusText();
// The receiver's clock field: the hour's last digit (its two digits below 10) and the minutes.
std::string Es5kClockText();

// The MSUD page drawn into its render target (the frame calls it every third tick while the
// circuits are settled, never on a weak computer).
void Es5kRenderDisplay();

// The cab (inside its own object block), section 2's outside parts, and the 2D extras over the
// pages, every frame; one cab model in a block of its own.
void Es5kDrawCab();
void Es5kDrawSection(std::int32_t section);
void Es5kDrawOverlay();
void Es5kDrawCabPart(std::uint32_t model, std::uint32_t texture, std::int32_t frame, double x, double y, double z,
                     double angleX, double angleY, double angleZ, double scale, std::uint8_t alpha,
                     std::uint32_t colour);
// The texts of the second safety-device variant: the target speed by the cab-signal lamp, the
// speed in at least three digits; and the overlay's status line.
std::string Es5kKlub2TargetText(std::int32_t lamp);
std::string Es5kKlub2SpeedText(float speed);
std::string Es5kStatusLine();
