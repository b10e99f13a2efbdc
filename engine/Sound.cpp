// The engine's sound exports: music and sample slots over OpenAL (one device, opened by whichever of the two
// needs it first, closed at engine shutdown).
#include "engine/Sound.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>
#include <optional>
#include <string>

#include "common/paths.h"
#include "engine/DPC_Packages.h"
#include "engine/EngineHooks.h"
#include "engine/EngineUtils.h"
#include "engine/include/vextrel.h"

namespace vx {

namespace {

// Keeps one OpenAL device and context, a list of sample slots holding PCM data, a pool of voices
// that play them, and one music track. LoadSample fills a slot, the setters change its volume and
// position, and PlaySample copies the slot's data and settings into a free voice, so a sound
// already started no longer depends on its slot. PlaySample needs a context, which DirectSoundInit
// or PlayMusic opens; loading a sample does not. Looping music relies on repeated calls to
// SoundMusicLoopCheck, and SoundClose releases sources and buffers before the context they belong
// to.
ALCdevice* g_device = nullptr;
ALCcontext* g_context = nullptr;

bool g_soundInitialized = false;  // DirectSoundInit has run
// The index is the handle callers hold, so a slot must not move while it is loaded; a slot freed
// in the middle stays as a gap until LoadSample reuses it.
std::vector<SampleSlot> g_samples;

struct Voice {
  ALuint Source = 0;
  ALuint Buffer = 0;
};
std::vector<Voice> g_voices;

struct Music {
  bool Open = false;
  ALuint Source = 0;
  ALuint Buffer = 0;
};
Music g_music;
bool g_loopMusic = false;

// Opens the output device and makes its context current. `logFailures` gives the sample player's lines.
bool EnsureAudio(bool logFailures) {
  if (g_context) return true;
  if (!g_device) g_device = alcOpenDevice(nullptr);
  if (!g_device) {
    if (logFailures) Log("Failed to create IDirectSound object!");
    return false;
  }
  // The primary format the engine asks for: 44 100 Hz. A device that refuses it still plays at its own rate.
  const ALCint attributes[] = {ALC_FREQUENCY, 44100, 0};
  g_context = alcCreateContext(g_device, attributes);
  if (!g_context) {
    if (logFailures) Log("Unable to Set Format PCM!");
    g_context = alcCreateContext(g_device, nullptr);
  }
  // A device without a usable context is closed again, so on return both globals are set or both
  // are null, and a later call can retry from the start.
  if (!g_context || !alcMakeContextCurrent(g_context)) {
    if (logFailures) Log("Unable to set Cooperative Level!");
    if (g_context) alcDestroyContext(g_context);
    g_context = nullptr;
    alcCloseDevice(g_device);
    g_device = nullptr;
    return false;
  }
  return true;
}

// Any depth other than 8 is taken as 16 bits, which holds because ParseWav accepts only those two.
ALenum AlFormat(bool stereo, int bits) {
  if (bits == 8) return stereo ? AL_FORMAT_STEREO8 : AL_FORMAT_MONO8;
  return stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

// The sign is tested before the cast, since -1, LoadSample's failure value, would otherwise become
// a huge index.
bool ValidSlot(int32_t slot) {
  return slot >= 0 && static_cast<std::size_t>(slot) < g_samples.size() && g_samples[slot].Loaded;
}

void CloseMusic() {
  if (!g_music.Open) return;
  alSourceStop(g_music.Source);
  // OpenAL refuses to delete a buffer that is still attached to a source, so it is detached first.
  alSourcei(g_music.Source, AL_BUFFER, 0);
  alDeleteSources(1, &g_music.Source);
  alDeleteBuffers(1, &g_music.Buffer);
  g_music = Music{};
}

// Reading the error here also clears it, so a failed query is not mistaken for a failure of the
// next OpenAL call in PlaySample.
bool VoiceBusy(const Voice& v) {
  ALint state = AL_STOPPED;
  alGetSourcei(v.Source, AL_SOURCE_STATE, &state);
  if (alGetError() != AL_NO_ERROR) return false;  // a status that cannot be read counts as free
  return state == AL_PLAYING;
}

}  // namespace

const std::vector<SampleSlot>& SampleSlots() {
  return g_samples;
}
std::size_t VoiceCount() {
  return g_voices.size();
}

// 2000 hundredths are 20 dB, a factor of ten in amplitude: -2000 gives 0.1 and -10000 gives
// 0.00001. Zero and positive values give full gain.
float GainOfVolume(int32_t hundredthsDb) {
  if (hundredthsDb >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

// Restarts a looping track once it has run out. The buffer stays attached to the source, so
// nothing is loaded again; the restart happens only when this is called, not at the exact end of
// the track.
void SoundMusicLoopCheck() {
  if (!g_loopMusic || !g_music.Open) return;
  ALint state = AL_STOPPED;
  alGetSourcei(g_music.Source, AL_SOURCE_STATE, &state);
  if (state == AL_STOPPED) {
    alSourceRewind(g_music.Source);
    alSourcePlay(g_music.Source);
  }
}

void SoundClose() {
  CloseMusic();
  g_loopMusic = false;
  for (auto& v : g_voices) {
    alSourceStop(v.Source);
    alSourcei(v.Source, AL_BUFFER, 0);
    alDeleteSources(1, &v.Source);
    if (v.Buffer) alDeleteBuffers(1, &v.Buffer);
  }
  g_voices.clear();
  g_samples.clear();
  if (g_soundInitialized) Log("Direct Sound has been freed and closed.");
  g_soundInitialized = false;
  // The context goes only after the music and voices, because deleting them needs it current; the
  // device closes last, once no context uses it.
  if (g_context) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(g_context);
    g_context = nullptr;
  }
  if (g_device) alcCloseDevice(g_device);
  g_device = nullptr;
}

}  // namespace vx

using namespace vx;

extern "C" {

void PlayMusic(const char* fileName, uint8_t loop) {
  const std::string name = fileName ? fileName : "";
  if (!orv::ResolvePath(name)) {
    Log("File \"" + name + "\" not found!");
    return;
  }
  const auto bytes = orv::ReadWholeFile(name);
  WavInfo wav;
  std::string why;
  // Reading, parsing and opening the device all come before CloseMusic, so a file that cannot be
  // played leaves the current track running.
  if (!bytes || !ParseWav(*bytes, wav, &why) || !EnsureAudio(false)) {
    Log("Error while openning MCI device!");
    return;
  }
  CloseMusic();  // one track at a time: a new one replaces the old
  // Clears any older error, so the single check after alSourcePlay covers exactly the calls from
  // here on.
  alGetError();
  alGenSources(1, &g_music.Source);
  alGenBuffers(1, &g_music.Buffer);
  alBufferData(g_music.Buffer, AlFormat(wav.Channels == 2, wav.Bits), wav.Pcm.data(),
               static_cast<ALsizei>(wav.Pcm.size()), static_cast<ALsizei>(wav.SampleRate));
  // Music is not placed in the world: it plays relative to the listener.
  alSourcei(g_music.Source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcei(g_music.Source, AL_BUFFER, static_cast<ALint>(g_music.Buffer));
  g_music.Open = true;
  g_loopMusic = loop != 0;
  alSourcePlay(g_music.Source);
  if (alGetError() != AL_NO_ERROR) {
    Log("Error while openning MCI device!");
    CloseMusic();
    return;
  }
  Log("MCI device opened.");
}

void StopMusic() {
  if (!g_music.Open) return;
  alGetError();
  alSourceStop(g_music.Source);
  if (alGetError() != AL_NO_ERROR) Log("Error while stoping MCI device!");
  CloseMusic();
}

uint8_t IsMusicPlaying() {
  if (!g_music.Open) return 0;
  ALint state = AL_STOPPED;
  alGetSourcei(g_music.Source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING ? 1 : 0;
}

void DirectSoundInit() {
  if (g_soundInitialized) return;
  EnsureAudio(true);  // failures are logged and the initialisation goes on, as before
  g_soundInitialized = true;
  Log("Direct Sound has been initialized.");
}

// Returns the slot number, or -1 when the file is missing or not playable. With a package, the
// file name is the package and the entry names the sound inside it. No audio device is needed, so
// samples can be loaded before DirectSoundInit.
int32_t LoadSample(const char* fileName, uint8_t fromPackage, const char* entry) {
  const std::string name = fileName ? fileName : "";
  const std::string entryName = entry ? entry : "";
  if (!orv::ResolvePath(name)) {
    Log("File not found \"" + name + "\".");
    return -1;
  }
  std::optional<std::string> bytes;
  if (!fromPackage)
    bytes = orv::ReadWholeFile(name);
  else
    bytes = LoadPackageEntry(name, entryName);
  const std::string& shownName = fromPackage ? entryName : name;
  WavInfo wav;
  // This text stays only when there are no bytes at all; ParseWav replaces it with its own reason
  // on failure.
  std::string why = "cannot be read";
  if (!bytes || !ParseWav(*bytes, wav, &why)) {
    Log("Sound \"" + shownName + "\" is not a WAV file that can be played (" + why + ").");
    return -1;
  }
  // The lowest free slot is taken: with 0, 1 and 2 loaded and 1 freed, the next sample gets 1 and
  // the others keep their numbers.
  std::size_t slot = 0;
  while (slot < g_samples.size() && g_samples[slot].Loaded) ++slot;
  if (slot == g_samples.size()) g_samples.emplace_back();
  SampleSlot& s = g_samples[slot];
  s = SampleSlot{};
  s.Loaded = true;
  s.SampleRate = static_cast<int32_t>(wav.SampleRate);
  s.Bits = static_cast<int16_t>(wav.Bits);
  s.Stereo = wav.Channels == 2;
  s.LengthSec = wav.LengthSec;
  // The PCM view points into the local file bytes, so the slot needs its own copy to outlive this
  // call.
  s.Data.assign(wav.Pcm);
  const std::string length = std::to_string(s.LengthSec);
  if (fromPackage)
    Log("Sound \"" + entryName + "\" (~" + length + " sec.) loaded successfully from package \"" + name + "\".");
  else
    Log("Sound \"" + name + "\" (~" + length + " sec.) loaded successfully.");
  return static_cast<int32_t>(slot);
}

void FreeSample(int32_t slot) {
  if (!ValidSlot(slot)) return;
  g_samples[slot] = SampleSlot{};
  // Only the last slot can be removed without renumbering others; the rest are just emptied.
  if (static_cast<std::size_t>(slot) + 1 == g_samples.size()) g_samples.pop_back();
}

void SetSampleVolume(int32_t slot, uint8_t volume) {
  if (!ValidSlot(slot)) return;
  // Maps 0 to -10000, 50 to -5000 and 100 to 0. Larger values turn positive, which GainOfVolume
  // plays at full gain. A voice already playing keeps its gain, as this is read only in
  // PlaySample.
  g_samples[slot].Volume = volume * 100 - 10000;
}

void SetSample3DPosition(int32_t slot, double x, double y, double z) {
  if (!ValidSlot(slot)) return;
  g_samples[slot].X = x;
  g_samples[slot].Y = y;
  g_samples[slot].Z = z;
}

TVector3d GetSample3DPosition(int32_t slot) {
  if (!ValidSlot(slot)) return TVector3d{0, 0, 0};
  const SampleSlot& s = g_samples[slot];
  return TVector3d{s.X, s.Y, s.Z};
}

// Each call uses a voice that is not playing, or makes a new one, so the same sample can overlap
// itself. Volume and position are taken as they stand now.
void PlaySample(int32_t slot) {
  if (!ValidSlot(slot)) return;
  if (!g_context) {
    Log("Create Sound Buffer failed!");
    return;
  }
  const SampleSlot& s = g_samples[slot];
  alGetError();
  std::size_t v = 0;
  while (v < g_voices.size() && VoiceBusy(g_voices[v])) ++v;
  if (v == g_voices.size()) {
    Voice voice;
    alGenSources(1, &voice.Source);
    if (alGetError() != AL_NO_ERROR) {
      Log("Create Sound Buffer failed!");
      return;
    }
    g_voices.push_back(voice);
  }
  Voice& voice = g_voices[v];
  alSourceStop(voice.Source);
  // The old buffer must be detached before it can be deleted, and the source is stopped because a
  // playing one does not accept a buffer change.
  alSourcei(voice.Source, AL_BUFFER, 0);
  if (voice.Buffer) alDeleteBuffers(1, &voice.Buffer);
  voice.Buffer = 0;
  alGenBuffers(1, &voice.Buffer);
  alBufferData(voice.Buffer, AlFormat(s.Stereo, s.Bits), s.Data.data(), static_cast<ALsizei>(s.Data.size()),
               s.SampleRate);
  if (alGetError() != AL_NO_ERROR) {
    Log("Create Sound Buffer failed!");
    return;
  }
  // From here on a failure is only logged: a sound whose position or volume could not be set is
  // still started.
  alSourcei(voice.Source, AL_BUFFER, static_cast<ALint>(voice.Buffer));
  alSource3f(voice.Source, AL_POSITION, static_cast<float>(s.X), static_cast<float>(s.Y), static_cast<float>(s.Z));
  if (alGetError() != AL_NO_ERROR) Log("Failed to set IDirectSound3D Position!");
  alSourcef(voice.Source, AL_GAIN, GainOfVolume(s.Volume));
  if (alGetError() != AL_NO_ERROR) Log("Couldn't set volume of sample " + std::to_string(slot) + "!");
  alSourcePlay(voice.Source);
  if (alGetError() != AL_NO_ERROR) Log("Couldn't play sample " + std::to_string(slot) + "!");
}

}  // extern "C"
