// The sound slots and the sound logic every locomotive shares.
#include "sim/core/sound.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>

#include "common/paths.h"
#include "sim/core/Track.h"
#include "sim/core/cab_tables.h"
#include "sim/core/resources.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"

namespace {

// Instructor event rows the sounds react to.
constexpr int kEventDetonator = 47;     // "petarda"
constexpr int kEventWheelFlat = 52;     // "polzun"
constexpr int kEventSpeedDrive = 53;    // "privod_skor": speedometer drive fault, louder running
constexpr int kEventVoiceMessage = 54;  // "ugol_ogr": the Active word 65535 asks for a voice message
constexpr std::uint16_t kVoiceMessageMark = 65535;

constexpr int kSlotCoupling = 0;
constexpr int kSlotValveRelease = 1;
constexpr int kSlotValveTrain = 2;
constexpr int kSlotCurve = 4;
constexpr int kSlotValveBraking = 5;
constexpr int kSlotTicking = 6;
constexpr int kSlotRunning = 7;
constexpr int kSlotDetonator = 8;
constexpr int kSlotVoice = 9;
constexpr int kSlotRailJoint = 10;
constexpr int kSlotRelay = 11;
constexpr int kSlotBrakeSqueal = 12;
constexpr int kSlotScreech = 13;

// The spare last element of SlotStates is not a valid slot.
bool ValidSlot(std::int32_t slot) {
  return slot >= 0 && slot < SoundSlotCount;
}

std::mutex voiceMutex;
std::string pendingVoiceFile;  // guarded by voiceMutex


bool SafetyDeviceInstalled() {
  return KlubInstalled != 0 || Klub2Installed != 0;
}

// Locomotive types whose brake valve is the later model with its own air sounds.
bool HasValve367() {
  return LocomotiveType == 880 || LocomotiveType == 882 || LocomotiveType == 23152 || LocomotiveType == 31714;
}

// Reads and checks a WAV file; a file that is missing or unusable goes on the missing-file list.
std::optional<PcmSound> ReadSoundFile(std::string_view fileName) {
  const std::optional<std::string> bytes = orv::ReadWholeFile(fileName);
  if (!bytes) {
    AddMissingFile("Sound file not found " + std::string(fileName));
    return std::nullopt;
  }
  PcmSound sound;
  const std::string error = DecodeWav(*bytes, sound);
  if (!error.empty()) {
    AddMissingFile("Sound file not usable " + std::string(fileName) + " (" + error + ")");
    return std::nullopt;
  }
  return sound;
}

void FillSlotBuffer(std::string_view fileName, int slot) {
  const std::optional<PcmSound> sound = ReadSoundFile(fileName);
  ActiveSoundSink().FillBuffer(slot, sound ? &*sound : nullptr);
}

// A gain out of range becomes full volume, not the nearest bound: -0.2 gives 1.0, and so does a
// NaN, because its comparisons fail.
float ClampedGain(double gain, bool includeOne) {
  const bool inside = gain >= 0.0 && (includeOne ? gain <= 1.0 : gain < 1.0);
  return inside ? static_cast<float>(gain) : 1.0f;
}

// One ramp step; `upAtOnce` takes a target above the stored value without ramping.
void RampStep(std::int32_t slot, double target, float step, bool upAtOnce) {
  if (!ValidSlot(slot)) return;
  SoundSink& sink = ActiveSoundSink();
  // Load and store are separate operations, so a ramped slot should be driven from one thread
  // only.
  double value = SlotStates[slot].load(std::memory_order_relaxed);
  sink.SetGain(slot, static_cast<float>(value));
  if (value == 0.0) {
    if (target > 0.0)
      sink.Play(slot);
    else if (target == 0.0)
      sink.Stop(slot);
  }
  if (value < target) {
    value = upAtOnce ? target : std::min(value + step, target);
  } else if (value > target) {
    value = std::max(value - step, target);
  }
  if (value > 1.0) value = 1.0;
  SlotStates[slot].store(static_cast<float>(value), std::memory_order_relaxed);
}

// The whole text must match, so an empty code, as CurrentSegmentCode returns for a bad index, is
// never a curve.
bool IsCurveCode(std::string_view code) {
  static constexpr std::string_view kCodes[] = {"2000", "-2000", "1000", "-1000", "-750", "750",
                                                "1+22", "1-22",  "-500", "500",   "b"};
  return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes);
}

// Code of the segment under the locomotive on the driven track; empty when there is none.
std::string_view CurrentSegmentCode() {
  // Route and segment both count from 1. The result is a view of the segment's own text and must
  // not outlive the track table entry.
  if (Route < 1 || Route > 2) return {};
  const auto& track = TrackSegments[static_cast<std::size_t>(Route)];
  const std::int32_t segment = orv::Shared(CurrentSegment);  // the train's move on the window thread sets it
  if (segment < 1 || static_cast<std::size_t>(segment) >= track.size()) return {};
  return track[static_cast<std::size_t>(segment)].Code;
}

void PlayVoiceMessage() {
  // A signed 16-bit word holding 65535 reads as -1; the cast turns it back so that it can match
  // the mark.
  if (static_cast<std::uint16_t>(TriggerEventActive(kEventVoiceMessage)) != kVoiceMessageMark) return;
  std::string file;
  {
    std::lock_guard lock(voiceMutex);
    // The event is left active here, so a name that arrives later is still played.
    if (pendingVoiceFile.empty()) return;
    // The swap empties the pending name, so the message plays once, and the lock is released
    // before the slow file loading starts.
    file.swap(pendingVoiceFile);
  }
  SetTriggerEventActive(kEventVoiceMessage, 0);
  SoundSink& sink = ActiveSoundSink();
  sink.Stop(kSlotVoice);
  // Each message gets a fresh source and buffer.
  sink.DeleteSource(kSlotVoice);
  // The source has to go first, because OpenAL refuses to delete a buffer that a source still
  // holds.
  sink.DeleteBuffer(kSlotVoice);
  sink.CreateBuffer(kSlotVoice);
  sink.CreateSource(kSlotVoice);
  LoadSoundSlot("routes\\" + RoutePath + "\\scenaries\\" + file, kSlotVoice, false);
  PlaySlot(kSlotVoice, 1.0f);
}

// SlotStates of this slot holds the number of the wheelset that knocked last. The first wheelset
// knocks after more than RailLength of travel; wheelset i then waits until the state is i - 1 and
// its own gap has been covered. A knock moves LastRailJointPosition to the present coordinate, so
// each gap counts from the knock before and the loop gives at most one knock per call.
void KnockRailJoints() {
  if (RailJointsOn <= 0 || BogieCount < 1) return;
  if (std::abs(PathCoordinate - LastRailJointPosition) > RailLength) {
    LastRailJointPosition = PathCoordinate;
    SlotStates[kSlotRailJoint] = 1.0f;
    PlaySlot(kSlotRailJoint, 1.0f);
    ViewPitch += 0.001;
  }
  // The knocks of the first section's wheelsets follow one by one, a wider gap between bogies.
  const int lastWheelset = LocoSectionCount > 0 ? WheelsetCount / LocoSectionCount : 0;
  // A unit may register its bogies with 0 axles; the spacing then counts every axle as a bogie.
  const int axlesPerBogie = std::max<int>(Bogies[1].AxlesPerBogie, 1);
  for (int i = 2; i <= lastWheelset; ++i) {
    // With two axles per bogie and four wheelsets, the gaps before wheelsets 2, 3 and 4 are 2.5,
    // 5.0 and 2.5.
    const double spacing = (i - 1) % axlesPerBogie == 0 ? 5.0 : 2.5;
    if (std::abs(PathCoordinate - LastRailJointPosition) > spacing &&
        SlotStates[kSlotRailJoint].load(std::memory_order_relaxed) == static_cast<float>(i - 1)) {
      LastRailJointPosition = PathCoordinate;
      SlotStates[kSlotRailJoint] = static_cast<float>(i);
      // Later wheelsets sound fainter: the second gets gain 0.75, the fourth 0.5.
      PlaySlot(kSlotRailJoint, static_cast<float>(1.0 / i + 0.25));
      ViewPitch += 0.001 / std::sqrt(static_cast<double>(i));
    }
  }
}

void KnockWheelFlat() {
  if (TriggerEventActive(kEventWheelFlat) != 1 || !(TrainSpeedAbs > 0.0)) return;
  // The sum reaches 4 once the TickDistance values add up to 1: at 0.25 per tick, on the fourth
  // tick. The absolute value below lets negative distances count too.
  WheelFlatDistance += 4.0 * TickDistance;
  if (std::abs(WheelFlatDistance) >= 4.0) {
    // This borrows the rail-joint sound but leaves the slot's state alone, so the wheelset
    // sequence in KnockRailJoints is not disturbed.
    ActiveSoundSink().Play(kSlotRailJoint);
    WheelFlatDistance = 0.0;
    if (SpeedKmh < 80.0) LocoSections[1].Pitch -= 0.02;  // a jolt of the cab view
  }
}

}  // namespace

// Only the latest name is kept; one not yet taken is overwritten. The voice event must also carry
// its mark before PlayVoiceMessage takes the name.
void SetScenarioVoiceFile(std::string_view fileName) {
  std::lock_guard lock(voiceMutex);
  pendingVoiceFile.assign(fileName);
}

std::string ScenarioVoiceFile() {
  std::lock_guard lock(voiceMutex);
  return pendingVoiceFile;
}

// The order matters: buffers must exist before they are filled, and both the samples and the
// source must be there before AttachBuffer can join them. Looping, gain and pitch belong to the
// source, so they come last.
void InitSounds() {
  SoundSink& sink = ActiveSoundSink();
  if (!sink.OpenDevice()) std::fprintf(stderr, "No sound device could be opened; the run goes on without sound.\n");
  // Storing the present coupled state keeps the first UpdateRunningSounds from taking it for a
  // change and playing the coupling sound.
  SlotStates[kSlotCoupling] = static_cast<float>(TrainCoupled);
  for (int slot = 0; slot < SoundSlotCount; ++slot) sink.CreateBuffer(slot);

  FillSlotBuffer("Data\\sound\\395_1.wav", 1);
  FillSlotBuffer("Data\\sound\\395_2.wav", 2);
  FillSlotBuffer("Data\\sound\\epk.wav", 3);
  FillSlotBuffer("Data\\sound\\curve.wav", 4);
  FillSlotBuffer(HasValve367() ? "Data\\sound\\395_5_367.wav" : "Data\\sound\\395_5.wav", 5);
  FillSlotBuffer(SafetyDeviceInstalled() ? "Data\\sound\\klub_beep.wav" : "Data\\sound\\skorostemer.wav", 6);
  FillSlotBuffer("Data\\sound\\Petarda.wav", 8);
  FillSlotBuffer("Data\\sound\\radio.wav", 9);
  FillSlotBuffer("Data\\sound\\relay.wav", 11);
  FillSlotBuffer("Data\\sound\\brake_slipp.wav", 12);
  FillSlotBuffer("Data\\sound\\TCRelease.wav", 14);
  FillSlotBuffer("Data\\sound\\395_vpusk.wav", 15);
  FillSlotBuffer(HasValve367() ? "Data\\sound\\395_vypusk_367.wav" : "Data\\sound\\395_vypusk.wav", 16);

  for (int slot = 0; slot < SoundSlotCount; ++slot) {
    sink.CreateSource(slot);
    sink.AttachBuffer(slot);
  }
  // Slots not in the table keep the settings of a new source until LoadSoundSlot or a play request
  // changes them.
  struct SlotSetting {
    int slot;
    bool loop;
    float gain;  // below 0: left as it is
  };
  static constexpr SlotSetting kSettings[] = {
      {1, false, 1.0f},  {2, true, 0.5f},   {3, true, 1.0f},   {4, true, 0.75f},   {5, true, -1.0f},
      {6, true, 0.7f},   {8, false, 1.0f},  {9, false, 1.0f},  {11, false, 0.75f}, {12, true, 0.1f},
      {14, true, -1.0f}, {15, true, -1.0f}, {16, true, -1.0f},
  };
  for (const SlotSetting& s : kSettings) {
    sink.SetLooping(s.slot, s.loop);
    if (s.gain >= 0.0f) sink.SetGain(s.slot, s.gain);
  }
  sink.SetPitch(kSlotValveRelease, 1.0f);
  sink.SetPitch(kSlotBrakeSqueal, 1.0f);
}

void LoadSoundSlot(std::string_view FileName, std::int32_t Slot, bool Loop) {
  if (!ValidSlot(Slot)) return;
  FillSlotBuffer(FileName, Slot);
  SoundSink& sink = ActiveSoundSink();
  // Filling the buffer took it off the source, so it has to be attached again before the slot can
  // sound.
  sink.AttachBuffer(Slot);
  sink.SetGain(Slot, 1.0f);
  if (Loop) sink.SetLooping(Slot, true);
}

void SetSlotState(std::int32_t State, std::int32_t Slot, double Gain) {
  if (!ValidSlot(Slot)) return;
  SoundSink& sink = ActiveSoundSink();
  sink.SetGain(Slot, ClampedGain(Gain, true));
  const auto state = static_cast<float>(State);
  // The gain above is applied even when the state is unchanged, so volume can follow while the
  // sound runs on. The exchange stores and compares in one step, so two threads asking for the
  // same state cannot both start the sound. A one-shot sound that has ended still has state 1 and
  // needs another state before it can be started again this way.
  if (SlotStates[Slot].exchange(state, std::memory_order_relaxed) == state) return;
  if (State == 1)
    sink.Play(Slot);
  else
    sink.Stop(Slot);
}

// SlotStates is not touched, so a later SetSlotState still compares with the state stored before
// this call.
void PlaySlot(std::int32_t Slot, float Gain) {
  if (!ValidSlot(Slot)) return;
  SoundSink& sink = ActiveSoundSink();
  sink.SetGain(Slot, ClampedGain(Gain, false));
  sink.Play(Slot);
}

void RampSlotGain(std::int32_t Slot, double Target, float Step) {
  RampStep(Slot, Target, Step, false);
}

// From 0.2 with target 0.8 the stored value becomes 0.8 at once and reaches the source on the next
// call; with target 0 and step 0.1 it then falls to 0.7, 0.6 and so on.
void RampSlotGainDown(std::int32_t Slot, double Target, float Step) {
  RampStep(Slot, Target, Step, true);
}

void PlayRelaySound(double Gain) {
  SoundSink& sink = ActiveSoundSink();
  sink.SetGain(kSlotRelay, static_cast<float>(Gain));
  sink.Play(kSlotRelay);
}

// The gain is refreshed on each call, but sounds start or stop only when the position changes. The
// last position is kept in the state of the release slot, whichever sound is playing. With Gain
// 0.5, position 4 gives 0.1 and position 5 gives 0.4; positions 2 and 3 silence all three slots.
// The train-position sound keeps its gain from InitSounds.
void PlayBrakeValveSounds(std::int32_t Position, double Gain) {
  SoundSink& sink = ActiveSoundSink();
  double gain = Gain;
  if (Position == 4)
    gain = 0.2 * Gain;
  else if (Position == 5)
    gain = 0.8 * Gain;
  sink.SetGain(Position == 0 ? kSlotValveRelease : kSlotValveBraking, static_cast<float>(gain));
  const auto position = static_cast<float>(Position);
  if (SlotStates[kSlotValveRelease].exchange(position, std::memory_order_relaxed) == position) return;
  auto playIf = [&sink](int slot, bool on) { on ? sink.Play(slot) : sink.Stop(slot); };
  playIf(kSlotValveRelease, Position == 0);
  playIf(kSlotValveTrain, Position == 1);
  playIf(kSlotValveBraking, Position >= 4);
}

void UpdateBrakeSqueal(double BrakeValue, double Speed) {
  // Later tests override earlier ones. A BrakeValue of 0.5 gives mode 1 at speed 5, mode 2 at 0.5
  // and mode 0 at 0.05.
  int mode = BrakeValue > 0.25 ? 1 : 0;
  if (mode == 1 && std::abs(Speed) < 1.0) mode = 2;
  if (std::abs(Speed) <= 0.1) mode = 0;
  SoundSink& sink = ActiveSoundSink();
  sink.SetGain(kSlotBrakeSqueal, static_cast<float>(BrakeValue / 20.0));
  const auto stored = static_cast<float>(mode);
  if (SlotStates[kSlotBrakeSqueal].exchange(stored, std::memory_order_relaxed) != stored) {
    if (mode == 1)
      sink.Play(kSlotBrakeSqueal);
    else
      sink.Stop(kSlotBrakeSqueal);
  }
  // This runs on every call, not just on a mode change, because the ramp moves one step per call
  // and needs a further call at 0 to stop the source.
  RampSlotGain(kSlotScreech, mode == 2 ? 1.0 : 0.0, 0.1f);
}

void UpdateEventSounds() {
  PlayVoiceMessage();
  KnockRailJoints();
  if (TriggerEventActive(kEventDetonator) == 1) {
    // Clearing the event makes the detonator go off once per activation.
    SetTriggerEventActive(kEventDetonator, 0);
    ActiveSoundSink().Play(kSlotDetonator);
  }
  KnockWheelFlat();
}

void UpdateRunningSounds() {
  SoundSink& sink = ActiveSoundSink();
  const bool safetyDevice = SafetyDeviceInstalled();
  const std::int16_t speedDriveFault = TriggerEventActive(kEventSpeedDrive);
  int level = 0;
  if (orv::Shared(TrainSpeedAbs) >= 0.5) {  // the train's speed is set on the window thread
    // Rounded to the nearest step, halves to the even one (the default rounding mode). A speed
    // gone wild (not finite) must not reach the integer conversion.
    const double kmh = orv::Shared(SpeedKmh);
    const double steps = std::isfinite(kmh) ? std::clamp(kmh / 20.0, 0.0, 1000.0) : 0.0;
    // At 50 km/h, 2.5 steps round to 2 and the level is 3, a gain of 0.25; an active drive fault
    // worth 1 raises it to 5.
    level = static_cast<int>(std::nearbyint(steps)) + 1 + 2 * speedDriveFault;
  }
  const auto storedLevel = static_cast<float>(level);
  // Playing restarts the sound, so it is done only when the level changes. A drive fault shifts
  // the level while the train moves, so its onset also gets in here and stops the ticking.
  if (SlotStates[kSlotRunning].exchange(storedLevel, std::memory_order_relaxed) != storedLevel) {
    sink.SetGain(kSlotRunning, static_cast<float>(level / 12.0));
    if (level < 1) {
      sink.Stop(kSlotRunning);
      // The slot holds the beep instead when a safety device is installed, so the ticking logic
      // must then leave it alone.
      if (!safetyDevice) sink.Stop(kSlotTicking);
    } else {
      sink.Play(kSlotRunning);
      if (!safetyDevice) sink.Play(kSlotTicking);
    }
    // A broken speedometer drive does not tick.
    if (speedDriveFault == 1 && !safetyDevice) sink.Stop(kSlotTicking);
  }

  const std::string_view code = CurrentSegmentCode();
  if (IsCurveCode(code) && orv::Shared(SpeedKmh) >= 10.0) {
    // Code "b" is louder: level 3 gives 0.75 there and 0.3 on the other curves.
    sink.SetGain(kSlotCurve, static_cast<float>(code == "b" ? level / 4.0 : level / 10.0));
    // The looping squeal is started only on entering the curve; playing it on each call would keep
    // throwing it back to its beginning.
    if (SlotStates[kSlotCurve].load(std::memory_order_relaxed) == 0.0f) sink.Play(kSlotCurve);
    SlotStates[kSlotCurve] = 1.0f;
  } else {
    if (SlotStates[kSlotCurve].load(std::memory_order_relaxed) == 1.0f) sink.Stop(kSlotCurve);
    SlotStates[kSlotCurve] = 0.0f;
  }

  const auto coupled = static_cast<float>(TrainCoupled);
  // A change in either direction plays the sound, so uncoupling is heard as well as coupling.
  if (SlotStates[kSlotCoupling].load(std::memory_order_relaxed) != coupled) {
    PlaySlot(kSlotCoupling, 1.0f);
    SlotStates[kSlotCoupling] = coupled;
  }
}

void FreeSounds() {
  SoundSink& sink = ActiveSoundSink();
  sink.DeleteSource(kSlotCoupling);
  sink.DeleteBuffer(kSlotCoupling);
  // Closing the device releases the buffers and sources of the remaining slots.
  sink.CloseDevice();
}

// Only the bookkeeping is cleared; sources that are sounding are not stopped.
void ResetSoundState() {
  for (auto& state : SlotStates) state.store(0.0f, std::memory_order_relaxed);
  LastRailJointPosition = 0.0;
  WheelFlatDistance = 0.0;
  std::lock_guard lock(voiceMutex);
  pendingVoiceFile.clear();
}
