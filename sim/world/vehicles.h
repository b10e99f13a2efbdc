#pragma once
// Drawn rail vehicles: the own train's cars and the two computer-driven trains (the traffic train
// ahead on the driven track and the oncoming second train, or the other player's train).
#include <array>
#include <cstdint>
#include <mutex>

#include "sim/core/sim_state.h"  // RouteDirection, which the placing of the trains reads
#include "sim/world/world_object.h"

struct TVehiclePantograph {
  float Y = 0, Z = 0;  // mounting point in the vehicle's frame, metres
  float Raise = 0;     // raised fraction; 0 or less: no pantograph drawn here
};

struct TVehicle {
  double PlaceX = 0, PlaceY = 0;                    // placement point of an own-train car, metres
  double Length = 0;                                // metres
  TWorldObject Object;                              // AngleX pitch (radians), AngleZ heading (degrees)
  std::array<TVehiclePantograph, 3> Pantographs{};  // 1..2; element 0 unused
};

inline constexpr int MaxTrainCars = 100;
inline constexpr int MaxConsistVehicles = 50;

// The own train's cars, 1..WagonsAmount in use (car 1 next to the locomotive); element 0 unused.
inline std::array<TVehicle, MaxTrainCars + 1> TrainCars{};

struct TTrainConsist {
  std::uint16_t TrainNumber = 0;  // multiplayer: the other player's train it was built for, 0 none
  std::array<TVehicle, MaxConsistVehicles + 1> Vehicles{};  // 1..50; element 0 unused
  std::uint8_t VehicleCount = 0;                            // at most 50
  std::int32_t Segment = 0;                                 // segment of the first vehicle
  double Speed = 0;                                         // m/s, never negative
  double StepDistance = 0;                                  // Speed / TicksPerSecond
  float WhistleState = 0;  // 1.0 once the whistle has sounded for the passing second train
};

inline TTrainConsist TrafficTrain;
inline TTrainConsist SecondTrain;
// The consists carry names and are written from both threads (the simulation thread's event step
// starts oncoming traffic; the process tick moves and resets the trains; the frame draws them):
// hold this lock while writing or reading either of them.
inline std::mutex TrafficTrainsMutex;

// Sets the consist's segment and puts its lead vehicle at that segment's start point on track
// copy `track` (the point only where the segment exists). The caller holds TrafficTrainsMutex
// for the two shared consists.
void PutLeadAtSegmentStart(TTrainConsist& t, std::int32_t segment, int track);

// Default make-up of both computer-driven trains: the traffic train one "plac_wagon" 1000 m
// ahead of the driven train at the speed of the chosen service, the second train five "er9"
// cars at 22 m/s. Run at start-up in single play and by the "reset_traffic" event. Takes
// TrafficTrainsMutex itself.
void SetupTrafficTrains();

// TrainCars holds 100 cars: a wagon count outside 0..100 (from Settings.ini or a scenario header)
// is brought within it, with one line in the error list. Returns true when it had to.
bool LimitWagonsAmount();
