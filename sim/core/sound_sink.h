#pragma once
// The thin layer between the sound slots and the audio library: every slot is one buffer and
// one source, addressed by slot number. The sound logic talks only to this interface, so it runs
// the same against OpenAL and against a recording stand-in.
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int SoundSlotCount = 32;

// Decoded PCM samples of one WAV file, ready for a buffer: 8-bit unsigned or 16-bit signed
// little-endian, interleaved, whole frames only.
struct PcmSound {
  std::uint16_t Channels = 0;       // 1 or 2
  std::uint16_t BitsPerSample = 0;  // 8 or 16
  std::uint32_t SampleRate = 0;     // frames per second
  std::string Data;
};

class SoundSink {
 public:
  virtual ~SoundSink() = default;
  // Opens the default output device; false when there is none (the slots then stay silent).
  virtual bool OpenDevice() = 0;
  // Releases every buffer and source still held, then the device.
  virtual void CloseDevice() = 0;
  virtual void CreateBuffer(int slot) = 0;
  virtual void DeleteBuffer(int slot) = 0;
  virtual void CreateSource(int slot) = 0;  // pitch 1.0, position and velocity 0
  virtual void DeleteSource(int slot) = 0;
  // Replaces the slot buffer's samples; nullptr leaves the buffer empty (the slot is silent).
  // A buffer that the slot's source holds is taken off the source first.
  virtual void FillBuffer(int slot, const PcmSound* sound) = 0;
  // Gives the slot's source the slot's buffer.
  virtual void AttachBuffer(int slot) = 0;
  virtual void SetGain(int slot, float gain) = 0;
  virtual void SetPitch(int slot, float pitch) = 0;
  virtual void SetLooping(int slot, bool loop) = 0;
  // Starts the source from the beginning (also when it is playing).
  virtual void Play(int slot) = 0;
  virtual void Stop(int slot) = 0;
  // Whether the slot's source is sounding now.
  virtual bool IsPlaying(int slot) = 0;
};

// The sink the slots use: the OpenAL one unless a test has put in its own.
SoundSink& ActiveSoundSink();
// nullptr brings back the OpenAL sink. Only while no other thread drives the slots.
void InstallSoundSink(SoundSink* sink);

// The OpenAL sink (the one used when nothing else is installed).
SoundSink& OpenAlSoundSink();

// Checks and decodes a WAV file held in memory: RIFF/WAVE, uncompressed PCM, 1 or 2 channels,
// 8 or 16 bits, a plausible rate, a data chunk inside the file. Returns an empty text and fills
// `out`, or a short English reason and leaves `out` alone.
std::string DecodeWav(std::string_view bytes, PcmSound& out);
