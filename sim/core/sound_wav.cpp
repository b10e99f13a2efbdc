// WAV files of the sound slots: only what a PCM sound needs is read, and every size in the file
// is checked against the bytes really there before it is used.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/bytes.h"
#include "sim/core/sound_sink.h"

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint32_t kMinRate = 1000;
constexpr std::uint32_t kMaxRate = 192000;

}  // namespace

std::string DecodeWav(std::string_view bytes, PcmSound& out) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") return "not a RIFF/WAVE file";
  // The RIFF size field is often wrong in files from simple writers; the chunks are walked
  // within the bytes actually read instead.
  bool haveFormat = false;
  std::uint16_t formatTag = 0, channels = 0, blockAlign = 0, bits = 0;
  std::uint32_t rate = 0;
  std::string_view data;
  bool haveData = false;
  std::size_t pos = 12;
  while (bytes.size() - pos >= 8) {
    const std::string_view id = bytes.substr(pos, 4);
    const std::uint32_t size = orv::LoadLe32(bytes, pos + 4);
    pos += 8;
    if (size > bytes.size() - pos) {
      if (id == "data") return "data chunk runs past the end of the file";
      return "chunk runs past the end of the file";
    }
    if (id == "fmt ") {
      if (size < 16) return "format chunk too short";
      formatTag = orv::LoadLe16(bytes, pos);
      channels = orv::LoadLe16(bytes, pos + 2);
      rate = orv::LoadLe32(bytes, pos + 4);
      blockAlign = orv::LoadLe16(bytes, pos + 12);
      bits = orv::LoadLe16(bytes, pos + 14);
      haveFormat = true;
    } else if (id == "data" && !haveData) {
      data = bytes.substr(pos, size);
      haveData = true;
    }
    pos += size;
    if (size % 2 == 1 && pos < bytes.size()) ++pos;  // chunks start on even offsets
  }
  if (!haveFormat) return "no format chunk";
  if (formatTag != kFormatPcm) return "not uncompressed PCM (format " + std::to_string(formatTag) + ")";
  if (channels != 1 && channels != 2) return "unsupported channel count " + std::to_string(channels);
  if (bits != 8 && bits != 16) return "unsupported sample size " + std::to_string(bits) + " bits";
  if (rate < kMinRate || rate > kMaxRate) return "unsupported sample rate " + std::to_string(rate);
  const std::uint16_t frameBytes = static_cast<std::uint16_t>(channels * bits / 8);
  if (blockAlign != frameBytes) return "block size does not match the format";
  if (!haveData) return "no data chunk";
  // A trailing partial frame cannot be played; whole frames only.
  const std::size_t usable = data.size() - data.size() % frameBytes;
  if (usable == 0) return "no sound data";
  out.Channels = channels;
  out.BitsPerSample = bits;
  out.SampleRate = rate;
  out.Data.assign(data.substr(0, usable));
  return {};
}
