/*
 * Runs the cab-signal and vigilance devices and the automatic-stop valve they control. A device
 * call takes the received code through AcceptCode, handles power, acknowledgements and timers,
 * settles whether the valve stays armed, and passes that to UpdateEpkValve, which drains the
 * valve's chamber when disarmed and vents the brake pipe once the chamber is low. The device
 * variants share the same globals for arming, timers and the accepted code, so they are
 * alternatives and not meant to run side by side. Timers count calls, not seconds. CheckKonTrip
 * acts on the same valve by draining its chamber.
 */
#include "sim/core/Pneumatic_safety.h"

#include <cmath>
#include <cstdlib>

#include "common/cp1251.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/klub_state.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/signal_table.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"

namespace {

// Counted down by 0.1 per call, so a changed code needs about 50 calls to be accepted.
constexpr double kAcceptedDelay = 5.0;
// Calls between the start of an unacknowledged alarm and the release of the valve.
constexpr std::int32_t kWarningCalls = 80;

// What the window thread shows of the device (the cab displays, the lamps, the tape, the hints, and
// the units' alarm, repeat, lamp and start outputs) is stored whole: the simulation thread alone
// writes it, the window thread reads it with Shared.
template <class T, class V>
void Publish(T& value, V v) {
  // The cast to the field's own type lets callers pass plain integers and doubles for narrower
  // outputs.
  orv::SetShared(value, static_cast<T>(v));
}

// The driven track's segment i, or nullptr outside 1..TrackSegmentCount.
const TTrackSegment* DrivenSegment(std::int32_t i) {
  if (Route < 1 || Route > 2) return nullptr;
  const auto& track = TrackSegments[static_cast<std::size_t>(Route)];
  if (i < 1 || i > TrackSegmentCount || static_cast<std::size_t>(i) >= track.size()) return nullptr;
  return &track[static_cast<std::size_t>(i)];
}

std::int32_t SegmentLimit(std::int32_t i) {
  const TTrackSegment* s = DrivenSegment(i);
  // 0 stands for no limit, which LowerToLimit ignores.
  return s ? s->SpeedLimit : 0;
}

// Takes the received code through the change delay. Returns true in the call that accepts a
// new code (the lamp is dark in that call). The integrated device clears the vigilance timer
// near the end of the delay instead of releasing the valve, and arms and releases by its own
// rules on acceptance.
bool AcceptCode(std::int32_t code, bool integrated) {
  const std::int32_t accepted = AcceptedCabSignalCode;
  if (code == accepted) {
    // A return to the accepted code restores the full delay, so short dropouts have no effect. A
    // switch from one new code to another does not: if 3 is accepted and 2 gives way to 1 during
    // the countdown, 1 is accepted when the remaining time ends.
    CodeChangeDelay = kAcceptedDelay;
    return false;
  }
  if (CodeChangeDelay <= 0.5) {
    if (integrated)
      VigilanceTimer = 0;
    else
      Publish(EpkArmed, 0);
  }
  if (CodeChangeDelay > 0) {
    CodeChangeDelay -= 0.1;
    return false;
  }
  if (code == 3) Publish(EpkArmed, 1);
  CodeChangeDelay = kAcceptedDelay;
  // The latch records what came before code 0. After code 1 it is cleared and LampFromCode gives
  // lamp 2; after 2 or 3 it stays set and the lamp is 1.
  if (code == 0 && accepted == 1)
    Publish(CabSignalWhiteLatch, 0);
  else if (code >= 1 && code <= 3)
    Publish(CabSignalWhiteLatch, 1);
  if (integrated) {
    VigilanceTimer = 900;
    Publish(VigilanceAlarm, 0);
    // Tested before the block below can disarm the valve, so the warning count is reloaded
    // according to the state on entry.
    if (EpkArmed == 1) EpkWarningTimer = kWarningCalls;
    // A change to a lower code, or to code 1, releases the valve until it is acknowledged; a
    // change from 3 to 2 with valid track data keeps it armed.
    if (code < accepted || code == 1) {
      Publish(EpkArmed, 0);
      if (orv::Shared(KlubTrackDataValid) == 1 && code == 2) Publish(EpkArmed, 1);
    }
  }
  Publish(AcceptedCabSignalCode, code);
  return true;
}

// The lamp shown for the accepted code; dark during the last part of a change and in the call
// that accepts it.
std::uint16_t LampFromCode(bool accepting) {
  // AcceptCode has already reloaded the delay when it accepts, so the delay alone would light the
  // lamp in that call; the flag keeps it dark.
  if (accepting || CodeChangeDelay < 1.0) return 0;
  switch (AcceptedCabSignalCode) {
    case 3:
      return 5;
    case 2:
      return 4;
    case 1:
      return 3;
    case 0:
      return CabSignalWhiteLatch != 0 ? 1 : 2;
    default:
      return 1;
  }
}

// Vigilance period after an acknowledgement, by code; other codes leave the timer alone.
void SetVigilanceByCode(std::int32_t code) {
  if (code == 3 || code == 0)
    VigilanceTimer = 900;
  else if (code == 2)
    VigilanceTimer = 400;
  else if (code == 1)
    VigilanceTimer = 200;
}

void CountWarningDown() {
  if (EpkWarningTimer > 0) --EpkWarningTimer;
}

// The valve works on the device's armed state and may release it.
void RunEpkValve(std::uint8_t Power, TAirVolume& BrakePipe, TAirVolume& Supply, std::uint8_t ChargeEnabled,
                 std::uint8_t VentEnabled) {
  // The valve may clear the flag through its reference, so it works on a local copy and the result
  // is stored once for the other thread.
  std::uint8_t armed = EpkArmed;
  UpdateEpkValve(Power, armed, BrakePipe, Supply, ChargeEnabled, VentEnabled);
  Publish(EpkArmed, armed);
}

}  // namespace

// An acknowledgement loads the vigilance timer; when that runs out the alarm starts and the
// warning count runs down to the release. With code 2 acknowledged in call 1 the timer goes from
// 400 to 0 by call 400, the alarm starts in call 401, and the valve is disarmed in call 480. Armed
// is the master gate: 0 forces the valve disarmed and the lamp dark at the end.
void UpdateAlsnDevice(std::uint8_t Power, std::uint8_t Armed, std::int8_t Code, float Speed, std::uint8_t Check,
                      std::uint8_t Acknowledge1, std::uint8_t Acknowledge2, std::uint16_t& Alarm, std::uint16_t& Lamp,
                      TAirVolume& BrakePipe, TAirVolume& Supply, std::uint8_t EpkVentEnabled,
                      std::uint8_t EpkChargeEnabled) {
  const bool accepting = AcceptCode(Code, false);
  // Lamp still holds the previous call's value here. Pressing both buttons on lamp 2 sets the
  // latch, which turns the lamp to 1.
  if (Acknowledge2 == 1 && Acknowledge1 == 1 && Lamp == 2) Publish(CabSignalWhiteLatch, 1);
  if (Power != 1) {
    Publish(EpkArmed, 0);
    Publish(Alarm, 0);
    // Reloaded while unpowered, so that switching on starts with a full warning period.
    EpkWarningTimer = kWarningCalls;
    Publish(Lamp, 0);
  } else {
    if (Check == 1) {
      // The check position arms the valve and quiets the alarm only below speed 3; used faster, it
      // releases the valve.
      if (Speed >= 3) {
        Publish(EpkArmed, 0);
      } else {
        Publish(EpkArmed, Armed);
        VigilanceTimer = 600;
        Publish(Alarm, 0);
      }
    }
    Publish(Lamp, LampFromCode(accepting));
    if (Acknowledge1 == 1 || Acknowledge2 == 1) {
      Publish(EpkArmed, 1);
      // With warning time left, either button restarts the count. Once it has expired, code 1
      // allows no recovery, and otherwise Acknowledge2 is needed: with Acknowledge1 alone the
      // count stays 0 and the test further down disarms the valve again.
      if (EpkWarningTimer > 0) {
        EpkWarningTimer = kWarningCalls;
      } else if (Code == 1) {
        Publish(EpkArmed, 0);
      } else if (Acknowledge2 == 1) {
        VigilanceTimer = 400;
        EpkWarningTimer = kWarningCalls;
      }
      // Overrides the 400 set above for codes 0 to 3, so that value remains only for other codes.
      SetVigilanceByCode(Code);
      Publish(Alarm, 0);
    }
    if (VigilanceTimer < 1) {
      Publish(Alarm, 1);
      CountWarningDown();
    } else if (Code != 3 || std::fabs(Speed) <= 20) {
      --VigilanceTimer;
    }
    if ((Lamp == 3 && Speed > 60) || (Lamp == 2 && Speed > 20)) Publish(EpkArmed, 0);
    if (EpkWarningTimer < 1) Publish(EpkArmed, 0);
  }
  // Has to precede the valve step, which acts on EpkArmed in this same call.
  Publish(EpkArmed, static_cast<std::uint8_t>(Armed * EpkArmed));
  // RunEpkValve takes the charge flag before the vent flag, the reverse of this function's
  // parameters; both have the same type, so a swap would compile.
  RunEpkValve(Power, BrakePipe, Supply, EpkChargeEnabled, EpkVentEnabled);
  // Done last, because the speed tests above need the lamp before it is darkened.
  Publish(Lamp, static_cast<std::uint16_t>(Lamp * Armed));
}

// Works like UpdateAlsnDevice with two additions. Repeat allows a single late acknowledgement
// after the warning has expired, and StopCheckDone demands that, after the check position,
// Acknowledge2 is pressed or the train moves before lamp 3 is accepted without a release.
void UpdateAlsnDeviceStopCheck(std::uint8_t Power, std::uint8_t Armed, std::int8_t Code, float Speed,
                               std::uint8_t Check, std::uint8_t Acknowledge1, std::uint8_t Acknowledge2,
                               std::uint16_t& Alarm, std::uint16_t& Repeat, std::uint16_t& Lamp, TAirVolume& BrakePipe,
                               TAirVolume& Supply, std::uint8_t EpkVentEnabled, std::uint8_t EpkChargeEnabled) {
  const bool accepting = AcceptCode(Code, false);
  if (Acknowledge2 == 1 && Acknowledge1 == 1 && Lamp == 2) Publish(CabSignalWhiteLatch, 1);
  if (Power != 1) {
    Publish(EpkArmed, 0);
    Publish(Alarm, 0);
    Publish(Repeat, 0);
    EpkWarningTimer = kWarningCalls;
    Publish(Lamp, 0);
  } else {
    if (Check == 1) {
      if (Speed >= 3) {
        Publish(EpkArmed, 0);
      } else {
        Publish(EpkArmed, Armed);
        VigilanceTimer = 600;
        Publish(Alarm, 0);
        Publish(Repeat, 0);
        StopCheckDone = 0;
      }
    }
    if (Speed > 2 || Acknowledge2 == 1) StopCheckDone = 1;
    Publish(Lamp, LampFromCode(accepting));
    if (Acknowledge1 == 1 || Acknowledge2 == 1) {
      Publish(EpkArmed, 1);
      if (EpkWarningTimer >= 1) {
        // Has to be tested before SetVigilanceByCode reloads the timer: 0 here means an alarm was
        // due and is being acknowledged in time, which restores the late-acknowledgement
        // allowance.
        if (VigilanceTimer == 0) Publish(Repeat, 0);
        EpkWarningTimer = kWarningCalls;
      } else if (Repeat != 1 && Code != 1) {
        Publish(Repeat, 1);
        VigilanceTimer = 400;
        EpkWarningTimer = kWarningCalls;
      } else {
        Publish(EpkArmed, 0);
      }
      SetVigilanceByCode(Code);
      Publish(Alarm, 0);
    }
    if (VigilanceTimer < 1) {
      Publish(Alarm, 1);
      CountWarningDown();
    } else if (Code != 3 || std::fabs(Speed) <= 20) {
      --VigilanceTimer;
    }
    if ((Lamp == 3 && Speed > 60) || (Lamp == 2 && Speed > 20)) Publish(EpkArmed, 0);
    // Waits until Check is left, since the check position itself clears StopCheckDone.
    if (Lamp == 3 && StopCheckDone == 0 && Check != 1) Publish(EpkArmed, 0);
    if (EpkWarningTimer < 1) Publish(EpkArmed, 0);
  }
  Publish(EpkArmed, static_cast<std::uint8_t>(Armed * EpkArmed));
  RunEpkValve(Power, BrakePipe, Supply, EpkChargeEnabled, EpkVentEnabled);
  Publish(Lamp, static_cast<std::uint16_t>(Lamp * Armed));
}

// Acknowledge2 comes before Acknowledge1 here and in UpdateKlubDevice, the other way round from
// the two devices above. StartState is 0 at rest, 1 when the train moves above 5 with StartKey at
// 0, and 2 once the key or Acknowledge1 has answered; state 1 keeps the valve disarmed.
void UpdateAlsnDeviceStartCheck(std::uint8_t Power, std::uint8_t Armed, std::int8_t Code, float Speed,
                                std::int8_t StartKey, std::uint8_t Acknowledge2, std::uint8_t Acknowledge1,
                                std::uint16_t& Alarm, std::uint16_t& StartState, std::uint16_t& Lamp,
                                TAirVolume& BrakePipe, TAirVolume& Supply, const TAirCock& VentCock,
                                const TAirCock& ChargeCock) {
  const bool accepting = AcceptCode(Code, false);
  if (Acknowledge2 == 1 && Acknowledge1 == 1 && Lamp == 2) Publish(CabSignalWhiteLatch, 1);
  if (Power != 1) {
    Publish(EpkArmed, 0);
    Publish(Alarm, 0);
    EpkWarningTimer = kWarningCalls;
    Publish(Lamp, 0);
  } else {
    if (StartKey == 0) {
      if (StartState == 0 && Speed > 5) Publish(StartState, 1);
      if (Speed < 5) Publish(StartState, 0);
    }
    // Must come before the next line, which moves the state from 1 to 2 and would hide the
    // condition.
    if (StartKey >= 1 && StartState == 1) Publish(EpkArmed, 1);
    if (Acknowledge1 == 1 || StartKey >= 1) Publish(StartState, 2);
    Publish(Lamp, LampFromCode(accepting));
    if (Acknowledge1 == 1 || Acknowledge2 == 1) {
      Publish(EpkArmed, 1);
      // Reloaded even after the warning has expired, so either button recovers the valve here.
      EpkWarningTimer = kWarningCalls;
      VigilanceTimer = 200;
      Publish(Alarm, 0);
    }
    if (VigilanceTimer < 1) {
      Publish(Alarm, 1);
      CountWarningDown();
    } else if (Speed > 5 && (Code == 0 || Code == 1)) {
      --VigilanceTimer;
      // The lamp follows the accepted code and lags behind Code, so lamp 4 can still show while
      // code 0 or 1 is coming in. Above speed 50 the timer then runs twice as fast; it may reach
      // -1, which the test for less than 1 covers.
      if (Lamp == 4 && Speed > 50) --VigilanceTimer;
    }
    if ((Lamp == 3 && Speed > 50) || (Lamp == 2 && Speed > 20)) Publish(EpkArmed, 0);
    if (EpkWarningTimer < 1 && Speed > 5) Publish(EpkArmed, 0);
  }
  Publish(EpkArmed, static_cast<std::uint8_t>(Armed * EpkArmed));
  // Overrides every arming above, including the master gate, while the start is unanswered.
  if (StartState == 1) Publish(EpkArmed, 0);
  RunEpkValve(Power, BrakePipe, Supply, ChargeCock.Open != 0 ? 1 : 0, VentCock.Open != 0 ? 1 : 0);
  Publish(Lamp, static_cast<std::uint16_t>(Lamp * Armed));
}

namespace {

// Permitted speed by the lamp (step 6 of the integrated device).
void PermittedSpeedByLamp() {
  switch (CabSignalLamp) {
    case 5:
    case 4:
      Publish(KlubPermittedSpeed, 160);
      break;
    case 3:
      Publish(KlubPermittedSpeed, 60);
      break;
    case 2:
      Publish(KlubPermittedSpeed, 20);
      break;
    case 0:
      Publish(KlubPermittedSpeed, 0);
      break;
    case 1:
      // The white speed and the display mode are set from the keypad, the path by the train's move:
      // all on the window thread.
      if (const std::uint16_t white = orv::Shared(KlubWhiteSpeed); KlubPermittedSpeed <= white) {
        Publish(KlubPermittedSpeed, white);
      } else if (const double path = orv::Shared(PathCoordinate);
                 std::fabs(path - KlubWhiteCountdownCoordinate) > 40.0) {
        Publish(KlubPermittedSpeed, KlubPermittedSpeed - 1);
        KlubWhiteCountdownCoordinate = static_cast<float>(path);
      }
      if (orv::Shared(KlubDisplayMode) == 1) Publish(KlubPermittedSpeed, 60);
      break;
    default:
      break;
  }
}

// A positive limit below the permitted speed becomes it, except on the white lamp.
void LowerToLimit(std::int32_t limit) {
  if (CabSignalLamp != 1 && limit > 0 && limit < KlubPermittedSpeed)
    Publish(KlubPermittedSpeed, static_cast<std::uint16_t>(limit));
}

// Targets ahead, the braking curve toward the nearest and the train's tail (step 7), for the train on
// `current` (the window thread moves the train and finds the next signal: taken whole).
void SuperviseWithTrackData(std::int32_t current) {
  // Starts from the limit under the locomotive, looks ahead for the next different one, lets the
  // signal replace it as target, applies the braking curve and finally checks the limit under the
  // tail. Apart from the white lamp, which LowerToLimit skips, the steps only lower the permitted
  // speed set by the lamp.
  const std::int32_t currentLimit = SegmentLimit(current);
  LowerToLimit(currentLimit);

  Publish(KlubTargetSpeed, static_cast<std::uint16_t>(currentLimit));
  Publish(KlubTargetCoordinate, 0);
  Publish(KlubTargetDistance, 0);
  bool limitTarget = false;
  const TLocoSection& loco = LocoSections[1];
  const double locoX = orv::Shared(loco.X), locoY = orv::Shared(loco.Y), locoZ = orv::Shared(loco.Z);
  const std::int32_t signalDistance = orv::Shared(NextSignalDistance);
  // The search runs only while the target equals the permitted speed, so it ends at the first
  // different limit. It does not start when the lamp already demands less: a limit of 80 with lamp
  // 3 leaves 60 permitted and no search.
  for (int k = 1; k <= 49 && KlubTargetSpeed == KlubPermittedSpeed; ++k) {
    const std::int32_t i = current + k * RouteDirection;
    if (i < 1 || i > TrackSegmentCount - 1) break;
    const TTrackSegment* s = DrivenSegment(i);
    if (!s) break;
    if (s->SpeedLimit > 0 && s->SpeedLimit != KlubTargetSpeed) {
      Publish(KlubTargetSpeed, s->SpeedLimit);
      Publish(KlubTargetCoordinate, s->Coordinate);
      const double x = Route == 2 ? s->X2 : s->X1;
      const double y = Route == 2 ? s->Y2 : s->Y1;
      Publish(KlubTargetDistance, static_cast<float>(std::hypot(x - locoX, y - locoY)));
      limitTarget = true;
    }
  }

  // A limit ahead stays the target only if it lies more than 25 before the signal; otherwise lamps
  // 4 and 3 set their own target at the signal.
  if (!(limitTarget && KlubTargetDistance < signalDistance - 25)) {
    if (CabSignalLamp == 4) {
      Publish(KlubTargetSpeed, 60);
      Publish(KlubTargetDistance, static_cast<float>(signalDistance));
    } else if (CabSignalLamp == 3) {
      Publish(KlubTargetSpeed, 1);
      Publish(KlubTargetDistance, static_cast<float>(signalDistance + 20));
    }
  }

  // The curve allows the target speed plus a tenth of the distance. From a limit of 80 toward 40
  // at distance 250, the drop of 40 needs 400, so the curve applies and gives 40 + 25 = 65.
  if (currentLimit > KlubTargetSpeed && (currentLimit - KlubTargetSpeed) * 10.0 > KlubTargetDistance) {
    double curve = KlubTargetSpeed + std::nearbyint(KlubTargetDistance / 10.0);
    if (CabSignalLamp == 3 && CabSignalWhiteLatch == 0 && curve < 20) curve = 20;
    if (curve < KlubPermittedSpeed) Publish(KlubPermittedSpeed, static_cast<std::uint16_t>(curve));
  }

  double x = locoX, y = locoY, z = locoZ, heading = 0, pitch = 0;
  std::int32_t segment = current;
  if (DrivenSegment(segment)) {
    // Moves local copies back by the train's length against the running direction, leaving the
    // locomotive where it is. The segment found there keeps its limit in force until the tail has
    // left it.
    MoveAlongTrack(x, y, z, -static_cast<double>(orv::Shared(KlubTrainLength)) * RouteDirection, heading, pitch,
                   segment, static_cast<std::int8_t>(Route));
    LowerToLimit(SegmentLimit(segment));
  }
}

}  // namespace

void UpdateKlubDevice(std::uint8_t Power, std::uint8_t Armed, std::int8_t Direction, float Speed,
                      std::uint8_t Acknowledge2, std::uint8_t Acknowledge1, TAirVolume& BrakePipe, TAirVolume& Supply,
                      std::uint8_t EpkVentEnabled, std::uint8_t EpkChargeEnabled) {
  const double v = std::fabs(Speed);
  // The window thread moves the train, finds the code of the signal ahead and takes the keypad's
  // settings: each is taken whole, and the code taken away on the wrong carrier is given back so.
  const std::int32_t current = orv::Shared(CurrentSegment);
  const std::int8_t frequency = orv::Shared(AlsnFrequency);
  const std::uint8_t trackData = orv::Shared(KlubTrackDataValid);
  if (const TTrackSegment* s = DrivenSegment(current)) {
    const bool wrongCarrier =
        (s->Electrification < 10 && frequency != 50) || (s->Electrification > 10 && frequency != 25);
    // Written before the code is read below, so AcceptCode sees the 0 in this same call. With
    // valid track data the received code is kept; an Electrification of exactly 10 matches neither
    // carrier test.
    if (wrongCarrier && trackData != 1) orv::SetShared(CabSignalCode, std::int32_t{0});
  }
  const std::int32_t code = orv::Shared(CabSignalCode);
  const bool accepting = AcceptCode(code, true);

  if (Power != 1) {
    Publish(EpkArmed, 0);
    Publish(VigilanceAlarm, 0);
    EpkWarningTimer = kWarningCalls;
    Publish(CabSignalLamp, 0);
    SetSlotState(0, KlubBeepSlot, 1.0);
    Publish(KlubPermittedSpeed, 0);
  } else {
    Publish(CabSignalLamp, LampFromCode(accepting));
    // Acknowledge2 works only while warning time is left; after it has expired Acknowledge1 is
    // needed to arm the valve again.
    if ((Acknowledge2 == 1 && EpkWarningTimer >= 1) || Acknowledge1 == 1) {
      Publish(EpkArmed, 1);
      EpkWarningTimer = kWarningCalls;
    }
    if (Acknowledge1 == 1 || Acknowledge2 == 1) {
      SetVigilanceByCode(code);
      Publish(VigilanceAlarm, 0);
    }
    if (VigilanceTimer < 1) {
      Publish(VigilanceAlarm, 1);
      CountWarningDown();
    } else if (v > 1 && code != 3) {
      --VigilanceTimer;
    }

    PermittedSpeedByLamp();
    if (trackData == 1)
      SuperviseWithTrackData(current);
    else
      Publish(KlubTargetSpeed, 0);

    std::int32_t beep = v + 2 > KlubPermittedSpeed ? 1 : 0;
    if (VigilanceAlarm == 1) {
      // The first alarm call lowers the count from 80 to 79, so the beep sounds from 79 down to
      // 71. At 70 the overspeed result above stands, and below 70 the beep is off even at
      // overspeed.
      if (EpkWarningTimer > 70)
        beep = 1;
      else if (EpkWarningTimer < 70)
        beep = 0;
    }
    SetSlotState(beep, KlubBeepSlot, 1.0);

    if (EpkWarningTimer < 1) Publish(EpkArmed, 0);

    // The valve is re-armed only by the end of an overspeed it released itself; otherwise this
    // would undo the release of an unacknowledged alarm below the permitted speed.
    if (KlubPermittedSpeed < v) {
      KlubOverspeed = 1;
      Publish(EpkArmed, 0);
    } else if (KlubPermittedSpeed > v && KlubOverspeed == 1) {
      KlubOverspeed = 0;
      Publish(EpkArmed, 1);
    }

    // Comes after the warning and overspeed tests, so standing still with Direction 0 overrides
    // their release.
    if (Direction == 0 && v < 2) {
      Publish(EpkArmed, Armed);
      VigilanceTimer = 600;
      Publish(VigilanceAlarm, 0);
      VigilanceRepeat = 0;
    } else if ((Direction == 1 && Speed < -2) || (Direction == -1 && Speed > 2) || (Direction == 0 && v >= 2)) {
      Publish(EpkArmed, 0);
    }
  }
  Publish(EpkArmed, static_cast<std::uint8_t>(Armed * EpkArmed));
  RunEpkValve(Power, BrakePipe, Supply, EpkChargeEnabled, EpkVentEnabled);
  Publish(CabSignalLamp, static_cast<std::uint16_t>(CabSignalLamp * Armed));
}

// Disarmed and powered, the chamber loses 0.18 per call: from 8.0 it reaches 1.5 in about 37
// calls, or about 60 while it is also being charged. Below 1.5 the valve cannot stay armed, and
// with Power 1 the drain then outweighs the charge of 0.07, so the chamber refills while Power is
// not 1.
void UpdateEpkValve(std::uint8_t Power, std::uint8_t& Armed, TAirVolume& BrakePipe, TAirVolume& Supply,
                    std::uint8_t ChargeEnabled, std::uint8_t VentEnabled) {
  Publish(EpkSoundGain, 0);
  if (TriggerEventActive(EventEpk) > 0 || EpkChamberPressure < 1.5) Armed = 0;
  if (ChargeEnabled == 1) {
    if (EpkChamberPressure < Supply.Pressure)
      Publish(EpkChamberPressure, EpkChamberPressure + 0.07);
    else
      Publish(EpkChamberPressure, EpkChamberPressure - 0.07);
  }
  bool venting = false;
  double gain = 0;
  if (Power == 1 && Armed == 0) {
    if (EpkChamberPressure > 0) Publish(EpkChamberPressure, EpkChamberPressure - 0.18);
    gain = EpkChamberPressure / 5.0;
    // The last drain step can pass 0: from 0.1 it leaves -0.08, which would give a negative gain.
    if (gain < 0) gain = 0;
    venting = true;
  }
  // Depends on neither Power nor Armed: a low chamber is enough to vent the pipe, which stops at
  // 2.0.
  if (EpkChamberPressure <= 1.5 && VentEnabled == 1 && BrakePipe.Pressure > 2.0) {
    VentAirVolume(BrakePipe, 12);
    Publish(EpkSoundGain, BrakePipe.Pressure / 5.0f);
  }
  SetSlotState(venting ? 1 : 0, EpkSoundSlot, gain);
}

// The trip needs 120 calls in a row with a nearly empty cylinder, SafetySwitch at 0 and the wheels
// turning above 2; one call outside that reloads the count. While Enabled is not 1 the count is
// frozen, not reloaded.
void CheckKonTrip(std::uint8_t SafetySwitch, std::uint8_t Enabled, float BrakeCylinderPressure, float WheelSpeedKmh) {
  if (Enabled != 1) return;
  if (BrakeCylinderPressure < 0.7f && SafetySwitch == 0 && WheelSpeedKmh > 2.0f) {
    if (KonTripTimer > 0) --KonTripTimer;
  } else {
    KonTripTimer = 120;
  }
  // Repeats in each call while the condition lasts. From 8.0 the seventh call leaves 1.0, below
  // the 1.5 at which UpdateEpkValve disarms.
  if (KonTripTimer == 0 && EpkChamberPressure > 0) {
    Publish(EpkChamberPressure, EpkChamberPressure - 1.0);
    KlubMessage.Set(ORV_CP1251("Срыв КОН"));
  }
}

void ResetSafetyDevices() {
  // Differs from the accepted code on purpose of the delay below: the first device calls treat it
  // as a change and accept it after about 60 calls, counting down from 6.0.
  CabSignalCode = 1;
  AcceptedCabSignalCode = 0;
  CodeChangeDelay = 6.0;
  CabSignalLamp = 0;
  CabSignalWhiteLatch = 0;
  VigilanceTimer = 0;
  EpkWarningTimer = kWarningCalls;
  VigilanceAlarm = 0;
  VigilanceRepeat = 0;
  StopCheckDone = 1;
  EpkArmed = 0;
  // Above the 1.5 threshold, so the valve can be armed without charging first.
  EpkChamberPressure = 8.0;
  EpkSoundGain = 0;
  KonTripTimer = 120;  // a full delay: from 0 the first pass running with the device off would trip
  KlubPermittedSpeed = 0;
  KlubTargetSpeed = 0;
  KlubTargetCoordinate = 0;
  KlubTargetDistance = 0;
  KlubWhiteCountdownCoordinate = 0;
  KlubOverspeed = 0;
  KlubMessage.Clear();
}
