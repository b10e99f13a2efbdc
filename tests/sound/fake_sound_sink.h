#pragma once
// A sound sink that keeps what the slots were told: per slot its gain, looping, samples and
// whether it plays, and a count of every call.
#include <array>
#include <string>
#include <vector>

#include "sim/core/sound.h"

namespace orvtest {

class FakeSoundSink final : public SoundSink {
 public:
  struct Slot {
    bool HasBuffer = false;
    bool HasSource = false;
    bool Attached = false;  // the source holds a buffer with samples
    std::string Samples;    // empty: silent
    float Gain = 1.0f;
    float Pitch = 1.0f;
    bool Looping = false;
    bool Playing = false;
    int Plays = 0;
    int Stops = 0;
    int GainSets = 0;
  };

  bool DeviceAvailable = true;
  bool Open = false;
  std::array<Slot, SoundSlotCount> Slots{};

  bool OpenDevice() override {
    Open = DeviceAvailable;
    return Open;
  }
  void CloseDevice() override {
    Open = false;
    for (Slot& s : Slots) s.HasBuffer = s.HasSource = s.Attached = s.Playing = false;
  }
  void CreateBuffer(int slot) override {
    Slots[slot].HasBuffer = true;
    Slots[slot].Samples.clear();
  }
  void DeleteBuffer(int slot) override {
    Slots[slot].HasBuffer = false;
    Slots[slot].Samples.clear();
    Slots[slot].Attached = false;
  }
  void CreateSource(int slot) override {
    Slots[slot].HasSource = true;
    Slots[slot].Attached = false;
    Slots[slot].Gain = 1.0f;
    Slots[slot].Looping = false;
  }
  void DeleteSource(int slot) override { Slots[slot].HasSource = Slots[slot].Attached = Slots[slot].Playing = false; }
  void FillBuffer(int slot, const PcmSound* sound) override {
    Slots[slot].Attached = false;
    Slots[slot].Playing = false;
    Slots[slot].Samples = sound != nullptr ? sound->Data : std::string();
    ++Fills;
  }
  void AttachBuffer(int slot) override {
    Slots[slot].Attached = Slots[slot].HasSource && Slots[slot].HasBuffer && !Slots[slot].Samples.empty();
  }
  void SetGain(int slot, float gain) override {
    Slots[slot].Gain = gain;
    ++Slots[slot].GainSets;
  }
  void SetPitch(int slot, float pitch) override { Slots[slot].Pitch = pitch; }
  void SetLooping(int slot, bool loop) override { Slots[slot].Looping = loop; }
  void Play(int slot) override {
    ++Slots[slot].Plays;
    Slots[slot].Playing = true;
  }
  void Stop(int slot) override {
    ++Slots[slot].Stops;
    Slots[slot].Playing = false;
  }

  bool IsPlaying(int slot) override { return Slots[slot].Playing && Slots[slot].Attached; }

  // Play and stop calls over all slots.
  int PlayStopCalls() const {
    int n = 0;
    for (const Slot& s : Slots) n += s.Plays + s.Stops;
    return n;
  }
  void ClearCounts() {
    for (Slot& s : Slots) s.Plays = s.Stops = s.GainSets = 0;
  }

  int Fills = 0;
};

// Installs a fresh fake sink and clears the sound state for each test; restores OpenAL after.
class ScopedFakeSoundSink {
 public:
  ScopedFakeSoundSink() {
    ResetSoundState();
    InstallSoundSink(&sink_);
  }
  ~ScopedFakeSoundSink() {
    InstallSoundSink(nullptr);
    ResetSoundState();
  }
  FakeSoundSink& operator*() { return sink_; }
  FakeSoundSink* operator->() { return &sink_; }

 private:
  FakeSoundSink sink_;
};

// A small valid WAV file: 16-bit mono at 8000 Hz, `frames` frames of a square wave.
std::string MakeTestWav(int frames = 400, int channels = 1, int bits = 16, int rate = 8000);

}  // namespace orvtest
