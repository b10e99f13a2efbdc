#pragma once
// The cab-signal safety devices and the automatic-stop valve (EPK). Each locomotive unit calls one
// of the four device variants once per pass of the equipment step; the variant takes the code of
// the signal ahead through a change delay, shows it as the cab lamp, demands vigilance
// acknowledgements, supervises the speed and finally drives the valve, which vents the brake
// pipe when it is released. All counts below are calls, not seconds.
//
// The device state is process-wide: the simulation thread writes it, the keypad and the displays
// of the window thread read it.
#include <cstdint>

#include "sim/core/Pneumatic.h"
#include "sim/core/running_gear.h"

inline std::int32_t AcceptedCabSignalCode = 0;  // the code accepted after the change delay
inline double CodeChangeDelay = 6.0;            // left before a changed code is accepted
inline std::uint16_t CabSignalLamp = 0;         // 0 dark, 1 white, 2 red, 3 red-yellow, 4 yellow, 5 green
inline std::uint16_t CabSignalWhiteLatch = 0;   // with no code, white (1) instead of red (2)
inline std::int32_t VigilanceTimer = 0;         // calls left until the next vigilance alarm
inline std::int32_t EpkWarningTimer = 80;       // calls left after an alarm before the valve releases
inline std::uint16_t VigilanceAlarm = 0;        // 1 while an acknowledgement is demanded
inline std::uint16_t VigilanceRepeat = 0;       // second alarm output of the stop-check variant
inline std::uint8_t StopCheckDone = 1;          // 0 after the check key at a standstill, until moving
inline std::uint8_t EpkArmed = 0;               // 1 while the valve keeps the brake pipe closed
inline double EpkChamberPressure = 8.0;         // the valve's control chamber
inline std::int16_t KonTripTimer = 120;         // calls left before "running with the device off" trips
inline std::uint16_t KlubPermittedSpeed = 0;    // integrated device: permitted speed, km/h
inline std::uint16_t KlubTargetSpeed = 0;       // the next lower speed ahead
inline std::int32_t KlubTargetCoordinate = 0;   // route coordinate of that target (0 none)
inline float KlubTargetDistance = 0;            // distance to that target, metres
inline std::uint8_t KlubOverspeed = 0;          // 1 while the permitted speed is exceeded

// The cab control that switches the safety device on (position 1) and off (0).
inline constexpr std::uint32_t SafetySwitchControlId = 1505;
// Instructor event row that forces the valve released.
inline constexpr int EventEpk = 20;
// Sound slots of the valve's venting and of the integrated device's beep.
inline constexpr int EpkSoundSlot = 3;
inline constexpr int KlubBeepSlot = 6;

// The basic device (es5k).
void UpdateAlsnDevice(std::uint8_t Power, std::uint8_t Armed, std::int8_t Code, float Speed, std::uint8_t Check,
                      std::uint8_t Acknowledge1, std::uint8_t Acknowledge2, std::uint16_t& Alarm, std::uint16_t& Lamp,
                      TAirVolume& BrakePipe, TAirVolume& Supply, std::uint8_t EpkVentEnabled,
                      std::uint8_t EpkChargeEnabled);
// The device with the check after a stop.
void UpdateAlsnDeviceStopCheck(std::uint8_t Power, std::uint8_t Armed, std::int8_t Code, float Speed,
                               std::uint8_t Check, std::uint8_t Acknowledge1, std::uint8_t Acknowledge2,
                               std::uint16_t& Alarm, std::uint16_t& Repeat, std::uint16_t& Lamp, TAirVolume& BrakePipe,
                               TAirVolume& Supply, std::uint8_t EpkVentEnabled, std::uint8_t EpkChargeEnabled);
// The device with the start key (vl82, vl80t); the cocks' Open states enable venting and charging.
void UpdateAlsnDeviceStartCheck(std::uint8_t Power, std::uint8_t Armed, std::int8_t Code, float Speed,
                                std::int8_t StartKey, std::uint8_t Acknowledge2, std::uint8_t Acknowledge1,
                                std::uint16_t& Alarm, std::uint16_t& StartState, std::uint16_t& Lamp,
                                TAirVolume& BrakePipe, TAirVolume& Supply, const TAirCock& VentCock,
                                const TAirCock& ChargeCock);
// The integrated device: reads CabSignalCode, writes CabSignalLamp and VigilanceAlarm. Direction
// is the reverser (1, 0, -1); Speed is signed, km/h.
void UpdateKlubDevice(std::uint8_t Power, std::uint8_t Armed, std::int8_t Direction, float Speed,
                      std::uint8_t Acknowledge2, std::uint8_t Acknowledge1, TAirVolume& BrakePipe, TAirVolume& Supply,
                      std::uint8_t EpkVentEnabled, std::uint8_t EpkChargeEnabled);
// The automatic-stop valve itself.
void UpdateEpkValve(std::uint8_t Power, std::uint8_t& Armed, TAirVolume& BrakePipe, TAirVolume& Supply,
                    std::uint8_t ChargeEnabled, std::uint8_t VentEnabled);
// Trips the valve after 120 calls of running faster than 2 km/h with the safety device switched
// off (SafetySwitch 0) and the brakes released (BrakeCylinderPressure below 0.7).
void CheckKonTrip(std::uint8_t SafetySwitch, std::uint8_t Enabled, float BrakeCylinderPressure, float WheelSpeedKmh);

// The device state as at process start (a fresh run; tests).
void ResetSafetyDevices();
