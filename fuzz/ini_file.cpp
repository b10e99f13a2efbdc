// The engine's ini files: sections, keys and values, read back and written out again.
#include "engine/IniFile.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vx::TiniFile ini;
  ini.ParseText(orvfuzz::Text(data, size));
  for (const char* section : {"Screen Mode", "screen mode", ""}) {
    (void)ini.SectionExists(section);
    for (const char* key : {"ResX", "Fullscreen", ""}) (void)ini.ReadString(section, key);
  }
  ini.WriteString("Screen Mode", "ResX", "640");
  (void)ini.SavedText();
  return 0;
}
