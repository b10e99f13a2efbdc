// The safety-device keypad picture: a grey panel with the 20 keys at the rectangles the keypad
// logic hit-tests (white-lamp, mode and frequency keys, the entry keys, Enter, the digits, clear).
#include <string>

#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/klub_keypad.h"
#include "tools/demoworld/picture.h"

namespace {

struct Key {
  int x, y, w, h;
  const char* label;
  std::uint32_t face;
};

constexpr std::uint32_t kGrey = 0x6A7078, kDigit = 0x505860, kYellow = 0xB89A30, kWhite = 0xC8C8C8;

// Keys 1..20 in order.
const Key kKeys[] = {
    {21, 109, 31, 23, "B", kWhite}, {61, 109, 31, 23, "PM", kGrey},  {102, 109, 31, 23, "F", kGrey},
    {95, 37, 25, 25, "P", kGrey},   {64, 6, 25, 25, "T", kGrey},     {64, 67, 25, 25, "K", kGrey},
    {33, 37, 25, 25, "+", kGrey},   {146, 6, 25, 25, "OK", kYellow}, {146, 36, 25, 25, "", kGrey},
    {187, 67, 25, 25, "0", kDigit}, {228, 67, 25, 25, "1", kDigit},  {268, 66, 25, 25, "2", kDigit},
    {309, 66, 25, 25, "3", kDigit}, {228, 36, 25, 25, "4", kDigit},  {268, 36, 25, 25, "5", kDigit},
    {309, 36, 25, 25, "6", kDigit}, {227, 5, 25, 25, "7", kDigit},   {268, 5, 25, 25, "8", kDigit},
    {309, 5, 25, 25, "9", kDigit},  {146, 67, 25, 25, "C", kYellow},
};

}  // namespace

namespace demoworld {

Picture KlubKeypadPicture() {
  Picture p(344, 140, 0x2A2E34);
  p.Frame(0, 0, 344, 140, 0x50565E, 3);
  for (const Key& k : kKeys) {
    p.Fill(k.x - 1, k.y - 1, k.w + 2, k.h + 2, 0x101214);
    p.Bevel(k.x, k.y, k.w, k.h, k.face);
    const std::string label = k.label;
    const int scale = label.size() == 1 && k.face == kDigit ? 2 : 1;
    const std::uint32_t ink = k.face == kWhite ? 0x202020 : 0xFFFFFF;
    p.Text(k.x + (k.w - Picture::TextWidth(label, scale)) / 2, k.y + (k.h - 7 * scale) / 2, label, ink, scale);
  }
  return p;
}

}  // namespace demoworld

DEMOWORLD_STEP(43, KlubKeypad) {
  out.Bytes("data/loc/klub_buttons.bmp", demoworld::KlubKeypadPicture().Bmp());
}
