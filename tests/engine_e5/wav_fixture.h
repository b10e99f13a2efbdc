#pragma once
// Builders of small WAV files for the sound tests.
#include <cstdint>
#include <string>

namespace e5test {

inline void PutU16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>(v >> 8));
}
inline void PutU32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

struct WavSpec {
  uint16_t Channels = 1;
  uint32_t Rate = 8000;
  uint16_t Bits = 16;
  uint32_t DataBytes = 1600;  // the PCM bytes actually written
  int64_t DeclaredSize = -1;  // the data chunk's size field; -1: DataBytes
  std::string ExtraChunk;     // a whole chunk placed between "fmt " and "data"
};

// A canonical RIFF/WAVE file: "fmt " chunk at 12, then ExtraChunk, then "data" with a ramp of samples.
inline std::string MakeWav(const WavSpec& w) {
  std::string s = "RIFF";
  PutU32(s, 0);
  s += "WAVEfmt ";
  PutU32(s, 16);
  PutU16(s, 1);
  PutU16(s, w.Channels);
  PutU32(s, w.Rate);
  PutU32(s, w.Rate * w.Channels * (w.Bits / 8u));
  PutU16(s, static_cast<uint16_t>(w.Channels * (w.Bits / 8u)));
  PutU16(s, w.Bits);
  s += w.ExtraChunk;
  s += "data";
  PutU32(s, static_cast<uint32_t>(w.DeclaredSize < 0 ? w.DataBytes : w.DeclaredSize));
  for (uint32_t i = 0; i < w.DataBytes; ++i) s.push_back(static_cast<char>((i * 7) & 0xFF));
  const uint32_t riff = static_cast<uint32_t>(s.size() - 8);
  for (int i = 0; i < 4; ++i) s[4 + i] = static_cast<char>((riff >> (8 * i)) & 0xFF);
  return s;
}

inline std::string ListChunk() {
  std::string c = "LIST";
  PutU32(c, 14);
  c += "INFOISFT";
  PutU32(c, 2);
  c += "e5";
  return c;
}

}  // namespace e5test
