#pragma once
// The ChS4 electric locomotive (type code 523): an AC passenger locomotive of two bogies of three
// motors, with an air-driven tap changer (the drum), air-driven reversers and traction switches,
// and a main switch closed by air. Its circuits are data (chs4.topo, generated into
// "data\chs4\chs4.tab"); its pages and everything on them are in chs4_panels.h.
//
// The variables below are zero at process start and live for the whole process.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr std::uint16_t Chs4TypeCode = 523;

// ---- Models and textures of the cab and body (engine handles, 0 when a load failed) ----
inline std::uint32_t Chs4CabWallsModel = 0;
inline std::uint32_t Chs4CabDeskModel = 0;
inline std::uint32_t Chs4ControllerModel = 0;
inline std::uint32_t Chs4ManometerNeedleModel = 0;
inline std::uint32_t Chs4PacketSwitchModel = 0;
inline std::uint32_t Chs4MainSwitchDialModel = 0;
inline std::uint32_t Chs4ReverserModel = 0;
inline std::uint32_t Chs4PsIndicatorModel = 0;
inline std::uint32_t Chs4AmmeterNeedleModel = 0;
inline std::uint32_t Chs4LampModel = 0;
inline std::uint32_t Chs4BodyModel = 0;
inline std::uint32_t Chs4RsModel = 0;
inline std::uint32_t Chs4RsBacklightModel = 0;
inline std::uint32_t Chs4BodyTexture = 0;
inline std::uint32_t Chs4DeskTexture = 0;
inline std::uint32_t Chs4CabInsideTexture = 0;
// The desk lamps, in the order of their files: fans of the motors, rectifiers and reactors, oil
// pump, zero position, drum moving, 850, wheel slip, fast switch, sanding, auxiliary compressor,
// the three lamps of the electro-pneumatic brake, earth fault.
inline constexpr int Chs4LampTextureCount = 15;
inline std::array<std::uint32_t, Chs4LampTextureCount> Chs4LampTextures{};
inline std::uint32_t Chs4RsBacklightTexture = 0;
// Entries of LocoTextures the load fills: the drum pictures of positions 10, 15, ..., 45.
inline constexpr int Chs4FirstDrumTexture = 1;
inline constexpr int Chs4DrumTextureCount = 8;

// The line voltmeter's reading (gauge 10): the line voltage while contact 20112 is closed.
inline float Chs4LineVoltmeter = 0.0f;

// ---- Load, its builders and the release (chs4_load.cpp, chs4_models.cpp, chs4_air.cpp) ----
void Chs4Load();
void Chs4LoadCabModels();
void Chs4LoadSounds();
void Chs4Free();
// The air system: 37 cocks, 18 volumes with their pressure switches, 14 solenoid valves, 10
// gauges (their order fixes the gauge numbers the cab drawing reads).
void Chs4BuildPneumatics();
// The 50 breakers, 15010 and 15020 first.
void Chs4RegisterBreakers();

// The folder of the locomotive number's files: prefix ("Data\chs4\" or "data\chs4\") and the
// setting "LocNum", looked up anew at each call, cut together to 60 characters.
std::string Chs4NumberedFolder(std::string_view prefix);

// Back to the state of a fresh process (tests).
void Chs4ResetVariables();
