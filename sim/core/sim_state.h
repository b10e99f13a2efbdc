#pragma once
// Running state of the simulation that the core formulas, the locomotive units and the main
// program share: speeds, rates, the line voltage, the hand-over between the window thread and the
// simulation thread, and the per-tick values that the drawings read. One definition each.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "sim/core/shared_text.h"

inline double TicksPerSecond = 40.0;  // process ticks per second; per-tick rates are divided by it
inline double SpeedKmh = 0;           // train speed, km/h
inline double CatenaryVoltage = 0;    // line voltage seen by the locomotive, kV
inline float ImpactShock = 0;         // 0..1: 1 after a hard coupling or collision
inline float AmbientTemperature = 0;  // outside air, degrees Celsius

// ---- Hand-over between the window thread and the simulation thread ----
// Request bytes of steps A (every second), B (equipment, ten a second) and C (outputs, every
// tick): 0 requested, 1 running (or stopped at shutdown), 2 done. The simulation thread claims a
// step 0 -> 1 by compare-exchange and publishes 2 with release; the process tick re-arms 2 -> 0.
inline std::atomic<std::uint8_t> EverySecondStepState{0};
inline std::atomic<std::uint8_t> TickStepState{0};
inline std::atomic<std::uint8_t> OutputStepState{0};
// 0 while the equipment step rewrites the circuit states; circuit states are read only while 1.
inline std::atomic<std::uint8_t> SchemeSettled{1};
// 0 while the dynamics step rewrites the wheelsets, 1 after it.
inline std::atomic<std::uint8_t> DynamicsIdle{0};
// 0 running, 1 pause menu shown, 2 quit requested. Written by the window thread, read by both.
inline std::atomic<std::uint8_t> MenuState{0};

// Overheated elements counted in the current second, the overlay's target (100 or 0) set by
// step C, and the overlay level (0..100) that follows it once a second.
inline std::int16_t OverheatCount = 0;
inline std::int32_t OverheatTarget = 0;
inline std::int32_t OverheatLevel = 0;

// ---- Counters of the process tick that the drawings read ----
inline std::int32_t TickCounter = 0;  // 0..TicksPerSecond, one step per tick
inline float BlinkPhase = 0;          // 0..TicksPerSecond in quarter steps; lamps blink by it
inline std::int32_t FrameCycle = 1;   // 0..8, one step per tenth of a second
// Per-frame scale of the cab drawings' smoothing: 850 / (frames per second + 1), refreshed
// every five seconds while the 3D cab is shown.
inline float FrameScale = 100.0f;
inline std::int32_t Fps = 0;  // frames per second, from the engine once a second

// ---- Clock of the day (SimClock, Hour and Minute are settings globals; ClockSecond below) ----
inline std::string HourText = "00", MinuteText = "00", SecondText = "00";  // two digits each
// Clock of the ten-per-second block and of a restored run: SimClock -> Hour, Minute, ClockSecond
// and their texts; after 24:00:00 the clock restarts at one second past midnight.
void UpdateClockRecord();

// ---- View and cab values smoothed by the process tick ----
inline std::int8_t ActiveCab = 0;              // 0 driving from cab 1, 1 from cab 2
inline double ViewHeading = 0;                 // degrees, follows section 1's heading
inline double ViewPitch = 0;                   // pitch of the cab view, radians
inline float IndependentValvePosition = 4.0f;  // independent brake handle position, -1..4
inline double IndependentValveHandle = 0;      // the handle as drawn
inline std::int32_t BrakeValvePosition = 0;    // driver's brake valve handle index 0..6
inline double BrakeValveHandle = 0;            // the handle as drawn
inline double HeadlightSwitch = 0;             // 0 off .. 1 full
inline double HeadlightBrightness = 0;         // follows HeadlightSwitch
inline double HeadTiltTarget = 0;              // written by the view pitch of the frame
inline double HeadTilt = 0;                    // follows HeadTiltTarget

// ---- Train and track values of the process tick ----
inline std::int8_t TrainCoupled = 1;      // 1 while the wagons are coupled to the locomotive
inline std::uint8_t WagonsUncoupled = 0;  // 1 while wagons exist but are not coupled
inline std::uint8_t ImpactLatch = 0;      // set when the tail overruns a speed limit
inline std::int32_t CabSignalCode = 1;    // code received from the track: 0 none, 1 red .. 3 green
// +1 on route 1, -1 on route 2: the direction of travel along the track coordinates. Set with
// the start position.
inline std::int8_t RouteDirection = 1;
// 1 once a board, platform or level crossing is drawn close ahead; the draw callback clears it.
// Read by the driving score on the simulation thread: access it through std::atomic_ref.
inline std::uint8_t NearRouteFeature = 0;
// Rail joints under the train: set from the current segment's code by the process tick.
inline std::int32_t RailJointsOn = 0;   // above 0 while the joints clatter
inline std::int16_t RailLength = 50;    // metres between two rail joints
inline std::int16_t RainIntensity = 0;  // follows RainTarget by one a tenth of a second
inline std::int16_t RainTarget = 0;
// Opacity (255 when posted, fading) of the message in the middle of the screen. Written by both
// threads: access it through std::atomic_ref.
inline std::int16_t MessageTimer = 0;
// The message in the middle of the screen (empty for none); posted by both threads.
inline SharedText MessageText;
// The scene fog's colour (0x00BBGGRR), following day and night; FogDistance and FogTarget are
// below. FogTarget is written by both threads (the instructor events and the scenario events):
// access it through std::atomic_ref.
inline std::uint32_t FogColour = 0xffffdd;
// The two door switches of the multiple units (1 closed); 0 on every other locomotive.
inline std::uint8_t EmuDoorSwitch1 = 0;
inline std::uint8_t EmuDoorSwitch2 = 0;

// ---- View state set by the input and read by the frame and the cab drawings ----
inline std::uint8_t CameraMode = 0;  // 0 driver's cab, 1 orbit around the locomotive, 2 around the last car
inline double CabViewX = 0;          // the eye's walking offset along the cab, metres
inline double CabViewY = 0;          // the user's other two offsets of the eye in the cab, metres
inline double CabViewZ = 0;          // (a positive CabViewZ lowers the eye)

// Set by the process tick from the train speed and the path travelled; read by the sounds.
inline double TrainSpeedAbs = 0;   // train speed magnitude, m/s
inline double TickDistance = 0;    // distance moved in the last process tick, metres (signed)
inline double PathCoordinate = 0;  // metres travelled along the route

// The second variant of the integrated cab safety device (KlubInstalled is the first, in Track.h);
// set by the start-up from the locomotive type and number.
inline std::uint8_t Klub2Installed = 0;

// Read by the multiplayer client.
inline std::int32_t TailSegment = 0;  // segment under the own train's last car, driven track
inline double TrainSpeed = 0;         // signed train speed, m/s
// Seconds of the simulated clock beside Hour and Minute; the multiplayer receive thread reads
// it, so it is accessed through std::atomic_ref there.
inline std::int32_t ClockSecond = 0;

// Ticks before a click or key step of the panels may act again (10 after an action); counted
// down by the input of the window thread and read by the breaker clicks of the simulation
// thread: access it through std::atomic_ref.
inline std::int32_t KeyRepeatDelay = 0;

// ---- Masses and lengths of the train, set by the start-up per locomotive type and settings ----
inline std::int32_t LocoSectionMass = 0;  // tonnes per locomotive section
inline std::int16_t WagonMass = 60;       // tonnes per car
inline float WagonLength = 25.0f;         // metres
inline float LocoSectionLength = 0;       // metres
inline float LocoBrakeForceFactor = 0;    // the locomotive's shoe brake scale, set by its load

// ---- Forces of the locomotive, written by the dynamics step (simulation thread) and read by
// the train motion of the process tick: access them across threads through std::atomic_ref ----
inline double TotalTractionForce = 0;  // kN
inline double TotalBrakeForce = 0;     // kN
inline float LineVoltageVolts = 0;     // line voltage at the motors after the drop under load, V
inline float TotalMotorCurrent = 0;    // A
// Control values of the ES5K unit, read by its motor model.
inline float Es5kSpeedSetting = 0;
inline float Es5kCurrentLimit = 0;
inline std::uint8_t Es5kMotorMode = 0;
inline float Es5kLineCurrent = 0;

// ---- The train's motion (process tick, window thread) ----
inline double TrainSpeedKmhSigned = 0;   // 3.6 x TrainSpeed
inline double TrainAcceleration = 0;     // m/s2
inline double SmoothedAcceleration = 0;  // follows TrainAcceleration at 1.0 per second
inline double WagonsBrakeForce = 0;      // kN, all coupled wagon groups
inline double LocoGradeForce = 0;        // kN
inline double WagonsGradeForce = 0;      // kN, written by the train placement
inline double LocoResistance = 0;        // kN
inline double WagonsResistance = 0;      // kN
inline double LocoNetForce = 0;          // kN
inline double WagonsNetForce = 0;        // kN
inline float CouplerSlack = 0;           // metres, 0..CouplerSlackMax
inline float CouplerSlackMax = 0.05f;    // 0.05 x (WagonsAmount + 1), set at start-up
inline std::int32_t CollisionsOff = 0;   // console "d"
inline std::int32_t ConsoleSpeed = 0;    // console "speed", km/h; 0 = none
inline double EptLineCurrent = 0;        // electro-pneumatic brake line, A
inline double ControlVoltmeterValue = 0;
// The battery ammeter's smoothed reading: 1.15 x section 1's charging current while the charger
// runs, less what the EPT line draws.
inline double BatteryCurrent = 0;
inline std::int32_t ChargerRunning = 0;  // 1 while the battery charger runs
// An obstacle on the track ("bad_track", "prep_wagon") and a leaning catenary mast ("bad_track2"),
// placed by the instructor events' objects (0 = none).
inline double ObstacleX = 0, ObstacleY = 0;
inline double KinkX = 0, KinkY = 0;

// ---- Every-second step ----
inline std::uint8_t IsNight = 0;
inline std::uint8_t SunriseHour = 5;
inline std::uint8_t SunsetHour = 22;
inline std::uint8_t LastElectrification = 0;
inline double RouteCoordinate = 0;              // metres along the route
inline std::int32_t PendingChargingPressure = 0; // requested charging pressure in tenths of a bar; 0 none
// ---- Equipment step ----
// Sum of the working loads of the last equipment step (at most 150) plus the battery charging
// current of section 1; the units and the dynamics read it.
inline float ElectricalLoad = 0;
// Set by a unit whose load sum counts every load several times (0 = no division).
inline std::int8_t ElectricalLoadDivisor = 0;
// Segment of the driven track the train is to jump to (console value "goto", the keypad's jump);
// 0 none. Written by the window thread, taken by the equipment step: access it through
// std::atomic_ref.
inline std::int32_t GotoSegment = 0;

// ---- Train values read by the driving score, the hints and the cab widgets ----
inline double CouplingGap = 0;      // distance of the coupling logic, metres; the uncoupling spot reads it
inline std::uint8_t WhistleOn = 0;  // 1 while the whistle sounds
inline std::int32_t EndCockId = 0;  // the locomotive's brake-pipe end cock (0 none); set by each unit

// ---- Set once by the start-up, read by the frame, the drawings and the HUD ----
inline std::string VersionText;          // "52.005  " and the first letter of the language file
inline double FogDistance = 4500.0;      // metres; follows FogTarget
inline double FogTarget = 4500.0;        // metres
inline std::uint8_t BriefingMode = 0;    // 1 while the scenario briefing is shown
inline std::uint32_t MirrorTexture = 0;  // render target of the rear-view mirrors (0 none)
// The driver's eye in the cab (lateral, forward, height, metres), set by the unit's Load; a run
// without a unit gets a fixed one.
inline float DriverEyeX = 0, DriverEyeY = 0, DriverEyeZ = 0;
inline double CabViewTurn = 0, CabViewPitch = 0;  // the user's turn of the cab view
// Console tuning values beside ConX (in sim/world/world_drawing.h).
inline std::int32_t ConY = 0, ConZ = 0, ConA = 0, ConB = 0, ConC = 0;
// ---- The view, set by the input, read by the camera of the frame ----
inline std::int16_t ExternalViewDistance = 25;  // radius of the outside views, metres (20..50)

// ---- Input values that the locomotive units, the air brakes and the safety devices read; set by
// the input step of the window thread and read by the simulation thread: access them across
// threads through std::atomic_ref ----
inline std::int32_t VigilanceButton1 = 0;  // 1 while the first vigilance button is held
inline std::int32_t VigilanceButton2 = 0;  // 1 while the second one is held
inline std::uint8_t BrakeValveCode = 1;    // code of BrakeValvePosition 0..6: 1, 2, 3, 4, 50, 5, 6
inline std::uint8_t ReleaseKeyHeld = 0;    // 1 while "/" is held (the electro-pneumatic release)
// The cock between the driver's brake valve and the brake pipe, opened by Shift+L and closed by
// L (0 none); set by each unit's air system.
inline std::int32_t KeyCockId = 0;
// Ticks before a unit's own key step may act again; set by the units, counted down by the input.
inline std::int32_t ControlRepeatDelay = 0;
// Click-sound request of a cab control stepped by the panel input; the unit's input procedure
// plays its click and clears it.
inline std::uint8_t MouseOverControl = 0;
inline std::uint8_t SunShading = 1;  // pause-menu option: lever shadows in sunlight
// Cab 1 and cab 2 on the machine-room plan page (page 1 pixels X1, Y1, X2, Y2); set by every
// locomotive load. A click there returns to the 3D cab or opens the walk view.
inline std::array<std::int16_t, 4> PlanCabZone1{};
inline std::array<std::int16_t, 4> PlanCabZone2{};
