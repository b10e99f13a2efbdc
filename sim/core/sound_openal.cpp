// The sound slots on OpenAL: one buffer and one source per slot in the default device's
// context. Both simulator threads drive sources; OpenAL serialises the calls itself.
#include <AL/al.h>
#include <AL/alc.h>

#include <array>
#include <atomic>
#include <cstdio>

#include "sim/core/sound_sink.h"

namespace {

// Keeps one OpenAL buffer name and one source name per slot, with 0 for none. The public slot
// methods first check Ready, so before a successful OpenDevice and after CloseDevice they do
// nothing, and the sound logic can run unchanged without a device.
class OpenAlSink final : public SoundSink {
 public:
  bool OpenDevice() override {
    if (open_) return true;
    device_ = alcOpenDevice(nullptr);
    if (device_ == nullptr) return false;
    context_ = alcCreateContext(device_, nullptr);
    // On failure everything is undone and the pointers are cleared, so a later call can try again.
    if (context_ == nullptr || alcMakeContextCurrent(context_) != ALC_TRUE) {
      if (context_ != nullptr) alcDestroyContext(context_);
      alcCloseDevice(device_);
      context_ = nullptr;
      device_ = nullptr;
      return false;
    }
    SoundBuffers.fill(0);
    SoundSources.fill(0);
    filled_.fill(false);
    open_ = true;
    return true;
  }

  void CloseDevice() override {
    if (!open_) return;
    // Cleared first so that new calls are turned away by Ready during the teardown. A call already
    // past that check is not waited for, so other threads must have stopped using the sink.
    open_ = false;
    for (int slot = 0; slot < SoundSlotCount; ++slot) {
      DeleteSourceName(slot);
      DeleteBufferName(slot);
    }
    // A context must not be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
    context_ = nullptr;
    device_ = nullptr;
  }

  void CreateBuffer(int slot) override {
    if (!Ready(slot)) return;
    DeleteBufferName(slot);
    alGenBuffers(1, &SoundBuffers[slot]);
    filled_[slot] = false;
  }

  void DeleteBuffer(int slot) override {
    if (Ready(slot)) DeleteBufferName(slot);
  }

  void CreateSource(int slot) override {
    if (!Ready(slot)) return;
    DeleteSourceName(slot);
    ALuint source = 0;
    alGenSources(1, &source);
    // If no source could be made, the slot keeps name 0 and later source calls skip it.
    if (alGetError() != AL_NO_ERROR) return;
    SoundSources[slot] = source;
    alSourcef(source, AL_PITCH, 1.0f);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSource3f(source, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
  }

  void DeleteSource(int slot) override {
    if (Ready(slot)) DeleteSourceName(slot);
  }

  void FillBuffer(int slot, const PcmSound* sound) override {
    if (!Ready(slot) || SoundBuffers[slot] == 0) return;
    // OpenAL refuses new samples for a buffer that a source holds.
    if (SoundSources[slot] != 0) {
      // OpenAL does not let the buffer of a playing source be changed, so it is stopped first. The
      // caller must use AttachBuffer again afterwards.
      alSourceStop(SoundSources[slot]);
      alSourcei(SoundSources[slot], AL_BUFFER, 0);
    }
    if (sound == nullptr) {
      // A fresh buffer is the only way to drop samples already given.
      DeleteBufferName(slot);
      alGenBuffers(1, &SoundBuffers[slot]);
      filled_[slot] = false;
      return;
    }
    const ALenum format = sound->Channels == 2 ? (sound->BitsPerSample == 16 ? AL_FORMAT_STEREO16 : AL_FORMAT_STEREO8)
                                               : (sound->BitsPerSample == 16 ? AL_FORMAT_MONO16 : AL_FORMAT_MONO8);
    // Drops any older error, so the check after the upload speaks for the upload alone.
    alGetError();
    alBufferData(SoundBuffers[slot], format, sound->Data.data(), static_cast<ALsizei>(sound->Data.size()),
                 static_cast<ALsizei>(sound->SampleRate));
    filled_[slot] = alGetError() == AL_NO_ERROR;
  }

  void AttachBuffer(int slot) override {
    if (!Ready(slot) || SoundSources[slot] == 0) return;
    // An empty buffer is not attached: the source then plays nothing.
    const ALuint buffer = filled_[slot] ? SoundBuffers[slot] : 0;
    // The source must not be playing here; in LoadSoundSlot, FillBuffer has just stopped it.
    alSourcei(SoundSources[slot], AL_BUFFER, static_cast<ALint>(buffer));
  }

  void SetGain(int slot, float gain) override {
    // OpenAL rejects negative gains, so they become 0; values above 1 are passed on.
    if (Ready(slot) && SoundSources[slot] != 0) alSourcef(SoundSources[slot], AL_GAIN, gain < 0.0f ? 0.0f : gain);
  }

  void SetPitch(int slot, float pitch) override {
    // A pitch of zero or less is ignored and the source keeps its old one.
    if (Ready(slot) && SoundSources[slot] != 0 && pitch > 0.0f) alSourcef(SoundSources[slot], AL_PITCH, pitch);
  }

  void SetLooping(int slot, bool loop) override {
    if (Ready(slot) && SoundSources[slot] != 0) alSourcei(SoundSources[slot], AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }

  void Play(int slot) override {
    if (Ready(slot) && SoundSources[slot] != 0) alSourcePlay(SoundSources[slot]);
  }

  void Stop(int slot) override {
    if (Ready(slot) && SoundSources[slot] != 0) alSourceStop(SoundSources[slot]);
  }

  bool IsPlaying(int slot) override {
    if (!Ready(slot) || SoundSources[slot] == 0) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(SoundSources[slot], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }

 private:
  bool Ready(int slot) const { return open_ && slot >= 0 && slot < SoundSlotCount; }

  // Does not check Ready, because CloseDevice needs it after open_ is cleared; the caller must
  // pass a slot in range.
  void DeleteSourceName(int slot) {
    if (SoundSources[slot] == 0) return;
    alSourceStop(SoundSources[slot]);
    alDeleteSources(1, &SoundSources[slot]);
    SoundSources[slot] = 0;
  }

  // The buffer must be off its source by now, or OpenAL refuses the deletion; FillBuffer detaches
  // it and CloseDevice deletes the source first.
  void DeleteBufferName(int slot) {
    if (SoundBuffers[slot] == 0) return;
    alDeleteBuffers(1, &SoundBuffers[slot]);
    SoundBuffers[slot] = 0;
    filled_[slot] = false;
  }

  ALCdevice* device_ = nullptr;
  ALCcontext* context_ = nullptr;
  // Atomic because both simulator threads read it through Ready.
  std::atomic<bool> open_{false};
  std::array<ALuint, SoundSlotCount> SoundBuffers{};  // OpenAL buffer name of each slot
  std::array<ALuint, SoundSlotCount> SoundSources{};  // OpenAL source name of each slot
  std::array<bool, SoundSlotCount> filled_{};
};

std::atomic<SoundSink*> installedSink{nullptr};

}  // namespace

SoundSink& OpenAlSoundSink() {
  // Built on first use; the language makes this initialisation happen once even when two threads
  // arrive together.
  static OpenAlSink sink;
  return sink;
}

SoundSink& ActiveSoundSink() {
  // Pairs with the release store in InstallSoundSink, so a thread that sees the new pointer also
  // sees the finished object behind it.
  SoundSink* sink = installedSink.load(std::memory_order_acquire);
  return sink != nullptr ? *sink : OpenAlSoundSink();
}

// Only the pointer is kept: the caller still owns the sink and must keep it alive while it is
// installed.
void InstallSoundSink(SoundSink* sink) {
  installedSink.store(sink, std::memory_order_release);
}
