#pragma once
// The 2ES5K two-section AC electric locomotive (type code 23152), a circuit unit: the control
// circuits of both sections are a generated circuit description (es5k.topo) that the load
// replays; its logic sets contacts and reads potentials and currents by element id.
//
// The variables are zero at process start and live for the whole process; nothing resets them
// at load.
#include <cstdint>
#include <string_view>

inline constexpr std::uint16_t Es5kTypeCode = 23152;

// The generated files the load replays, and the diagram picture both sheets show.
inline constexpr std::string_view Es5kCircuitFile = "data\\2es5k\\es5k.tab";
inline constexpr std::string_view Es5kPinFile = "data\\2es5k\\es5k_pins.tab";
inline constexpr std::string_view Es5kSheetPicture = "data\\2es5k\\2es5k_cu.bmp";

// The render target of the MSUD cab display (518 x 389), created by the load whatever the
// weak-computer setting says.
inline std::uint32_t Es5kDisplayTexture = 0;

// The values of the two panel dials of each section's vestibule page (gauges 8 to 11), written by
// the equipment step.
inline float Es5kGaugeValue1 = 0;
inline float Es5kGaugeValue2 = 0;
inline float Es5kGaugeValue3 = 0;
inline float Es5kGaugeValue4 = 0;

// Ids of the air system.
inline constexpr std::int32_t Es5kEqualisingReservoir = 1;
inline constexpr std::int32_t Es5kBrakePipeGauge = 2;
inline constexpr std::int32_t Es5kMainReservoir = 8;
inline constexpr std::int32_t Es5kBrakeCylinder = 17;
inline constexpr std::int32_t Es5kBrakeCylinder1 = 91;
inline constexpr std::int32_t Es5kBrakeCylinder2 = 92;
inline constexpr std::uint32_t Es5kEndCock = 3;
inline constexpr std::uint32_t Es5kBrakeValveCock = 1;
inline constexpr std::uint32_t Es5kBrakePipeVentCock = 2;

// The cab controls, by the names the logic uses.
inline constexpr std::uint32_t Es5kSwitchP = 19201;
inline constexpr std::uint32_t Es5kButtonK = 19203;
inline constexpr std::uint32_t Es5kSwitchI = 19205;
inline constexpr std::uint32_t Es5kSwitchO = 19207;
inline constexpr std::uint32_t Es5kSwitchJ = 19208;
inline constexpr std::uint32_t Es5kSwitchC = 192015;
inline constexpr std::uint32_t Es5kSwitchF = 192012;
inline constexpr std::uint32_t Es5kSwitchR = 192014;
inline constexpr std::uint32_t Es5kSwitchY = 192017;
inline constexpr std::uint32_t Es5kFansSwitch = 195612;
inline constexpr std::uint32_t Es5kButtonU = 192019;
inline constexpr std::uint32_t Es5kButtonSpace = 195912;
inline constexpr std::uint32_t Es5kButtonB = 195812;
inline constexpr std::uint32_t Es5kSandButton = 192912;
inline constexpr std::uint32_t Es5kButtonSlash = 192312;
inline constexpr std::uint32_t Es5kCabLightSwitch = 5;
inline constexpr std::uint32_t Es5kSafetyDeviceSwitch = 1505;
inline constexpr std::uint32_t Es5kSwitch8 = 195412;
inline constexpr std::uint32_t Es5kHeadlightSwitch = 192021;
inline constexpr std::uint32_t Es5kSwitchG = 193112;
inline constexpr std::uint32_t Es5kSwitch9 = 31112;
inline constexpr std::uint32_t Es5kSwitch0 = 32112;
inline constexpr std::uint32_t Es5kSelectorSwitch11 = 19111;
inline constexpr std::uint32_t Es5kSelectorSwitch12 = 19112;
inline constexpr std::uint32_t Es5kSelectorSwitch21 = 19121;
inline constexpr std::uint32_t Es5kSelectorSwitch22 = 19122;
inline constexpr std::uint32_t Es5kSelectorSwitch31 = 19131;
inline constexpr std::uint32_t Es5kSelectorSwitch32 = 19132;

// Load, the air system and the ready state (es5k_load.cpp), the circuits and pins the load
// replays first (es5k_scheme.cpp).
void Es5kLoad();
void Es5kBuildPneumatics();
void Es5kMakeReady();
void Es5kFree();
void Es5kBuildScheme();
void Es5kAddTerminalPins();
// What the load registers after the handbrakes: the plan zones, the seven cab pages, the two
// diagram sheets (not on a weak computer), the 40 breakers, the 28 cab controls and the 62 relay
// pictures.
void Es5kRegisterPanels();
