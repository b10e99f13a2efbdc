#pragma once
// Windows-1251 is the text encoding inside the engine and the simulator: files, fonts and
// most strings hold these bytes. UTF-8 is only used for file names on disk, source literals
// and the launcher's Qt boundary.
#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// Unicode code point of a Windows-1251 byte. Byte 0x98 has no character and maps to U+0098.
char32_t Cp1251ToCodePoint(unsigned char b);
// Windows-1251 byte of a code point, or -1 when the code page has none.
int CodePointToCp1251(char32_t cp);

std::string Cp1251ToUtf8(std::string_view text);
// Characters the code page lacks become '?'. Malformed UTF-8 bytes become '?' too.
std::string Utf8ToCp1251(std::string_view text);

// Case folding over the whole code page (Latin and Cyrillic, Ё/ё included).
unsigned char Cp1251Lower(unsigned char b);
unsigned char Cp1251Upper(unsigned char b);
std::string Cp1251ToLower(std::string_view text);
bool Cp1251EqualNoCase(std::string_view a, std::string_view b);

}  // namespace orv

// A Russian literal written in UTF-8 in the source, converted once to Windows-1251.
#define ORV_CP1251(utf8literal)                                                    \
  ([]() -> const std::string& {                                                    \
    static const std::string orv_lit_ = ::orv::Utf8ToCp1251(utf8literal);          \
    return orv_lit_;                                                               \
  }())
