// WAV reading for the engine's sound: fixed-offset format fields and a scan for the data chunk.
#include <cstring>

#include "common/bytes.h"
#include "engine/Sound.h"

namespace vx {

namespace {

bool Fail(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}

}  // namespace

bool ParseWav(std::string_view file, WavInfo& info, std::string* why) {
  info = WavInfo{};
  // The bits field at 34 is the last fixed field read; the data chunk header cannot end before 44.
  if (file.size() < 44) return Fail(why, "file too short");
  info.Channels = orv::LoadLe16(file, 22);
  info.SampleRate = orv::LoadLe32(file, 24);
  info.Bits = orv::LoadLe16(file, 34);
  if (info.Channels != 1 && info.Channels != 2) return Fail(why, "not mono or stereo");
  if (info.Bits != 8 && info.Bits != 16) return Fail(why, "not 8 or 16 bits per sample");
  if (info.SampleRate == 0) return Fail(why, "sample rate 0");
  for (std::size_t at = 24; at + 8 <= file.size(); ++at) {
    if (std::memcmp(file.data() + at, "data", 4) != 0) continue;
    const uint64_t size = orv::LoadLe32(file, at + 4);
    const std::size_t start = at + 8;
    if (size > file.size() - start) return Fail(why, "data size beyond the end of the file");
    const uint32_t block = info.Channels * (info.Bits / 8u);
    // Players take whole sample frames only; a stray odd byte at the end is dropped.
    info.Pcm = file.substr(start, static_cast<std::size_t>(size - size % block));
    const uint64_t bytesPerSecond = static_cast<uint64_t>(info.SampleRate) * block;
    info.LengthSec = static_cast<int32_t>(info.Pcm.size() / bytesPerSecond + 1);
    return true;
  }
  return Fail(why, "no data chunk");
}

}  // namespace vx
