#pragma once
// The engine's own sound: one music track and sample slots with a volume and a 3D position each, played
// through OpenAL. Music and samples are PCM WAV (8 or 16 bits, mono or stereo).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// What a WAV file gives the player. The PCM bytes are a view into the file's bytes.
struct WavInfo {
  uint16_t Channels = 0;
  uint32_t SampleRate = 0;
  uint16_t Bits = 0;
  std::string_view Pcm;
  int32_t LengthSec = 0;  // whole seconds rounded up: trunc(bytes / bytes per second) + 1
};

// Reads the format fields at their fixed offsets and finds the PCM data by scanning for its "data" chunk
// (so chunks before it, a LIST chunk for instance, are passed over). False for anything the player cannot
// take: a short file, 0 or more than 2 channels, other than 8 or 16 bits, a rate of 0, or a data size
// beyond the end of the file. `why` then says which.
bool ParseWav(std::string_view file, WavInfo& info, std::string* why = nullptr);

// One sample slot.
struct SampleSlot {
  bool Loaded = false;
  int32_t SampleRate = 0;
  int16_t Bits = 0;
  bool Stereo = false;
  int32_t LengthSec = 0;
  int32_t Volume = 0;  // attenuation in hundredths of a decibel, 0 = full, -10000 = silence
  double X = 0, Y = 0, Z = 0;
  std::string Data;  // the PCM bytes
};

// The slot list as it stands (tests and diagnostics).
const std::vector<SampleSlot>& SampleSlots();
// How many voices (OpenAL sources) have been made.
std::size_t VoiceCount();

// OpenAL gain of a DirectSound-style attenuation in hundredths of a decibel (never above 1).
float GainOfVolume(int32_t hundredthsDb);

}  // namespace vx
