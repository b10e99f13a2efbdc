/*
 * Builds a PCM WAV file in memory: a 44-byte header, then a square wave that is the same in all
 * channels, with numbers written low byte first whatever the host's byte order.
 */
#include <cstdint>
#include <string>

#include "tests/sound/fake_sound_sink.h"

namespace orvtest {

namespace {
void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xffff);
  Put16(s, v >> 16);
}
}  // namespace

std::string MakeTestWav(int frames, int channels, int bits, int rate) {
  std::string data;
  for (int i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      // Ten frames high, ten low: at a rate of 8000 the tone is 8000 / 20 = 400 Hz.
      const bool high = (i / 10) % 2 == 0;
      if (bits == 16)
        Put16(data, high ? 0x2000 : 0xE000);
      else
        data += static_cast<char>(high ? 0xC0 : 0x40);
    }
  }
  std::string w = "RIFF";
  // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36.
  Put32(w, static_cast<std::uint32_t>(36 + data.size()));
  w += "WAVEfmt ";
  Put32(w, 16);
  Put16(w, 1);
  Put16(w, static_cast<unsigned>(channels));
  Put32(w, static_cast<std::uint32_t>(rate));
  Put32(w, static_cast<std::uint32_t>(rate * channels * bits / 8));
  Put16(w, static_cast<unsigned>(channels * bits / 8));
  Put16(w, static_cast<unsigned>(bits));
  w += "data";
  Put32(w, static_cast<std::uint32_t>(data.size()));
  return w + data;
}

}  // namespace orvtest
