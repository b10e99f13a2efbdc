// Rail vehicles of the demo world: the wagon sets of the own train (passenger sets under
// data/pass_wags, a freight set under data/freight_wags) and the traffic trains' cars with their
// REF file in data/traffic (the open-plan car and the five-car "er9" electric unit).
//
// A car is a box with a pitched roof, an underframe, two bogies with wheels and painted windows,
// centred on its placement point at rail level, length along y, height along z. Its picture is
// 256 x 128: the upper half the side, the lower half the ends, the roof and the running gear.
#include <string>

#include "tools/demoworld/demoworld.h"
#include "tools/demoworld/dmd_writer.h"
#include "tools/demoworld/mesh_builder.h"
#include "tools/demoworld/picture.h"

namespace demoworld {
namespace {

// Regions of the car picture.
const Uv kSide{0, 0.5f, 1, 1};
const Uv kCabEnd{0, 0, 0.25f, 0.5f};
const Uv kPlainEnd{0.25f, 0, 0.5f, 0.5f};
const Uv kRoof{0.5f, 0, 0.75f, 0.5f};
const Uv kGear{0.75f, 0, 1, 0.5f};

struct CarShape {
  float length;  // body length
  float width = 3.1f;
  float floor = 1.25f;  // underside of the body
  float top = 4.05f;    // eaves
  float rise = 0.35f;   // roof above the eaves
  float bogieSpan;      // distance between the bogie centres
  float wheel = 0.475f;
  bool cabFront = false, cabBack = false;
};

DmdModel Car(const CarShape& s) {
  MeshBuilder b;
  const float x0 = -s.width / 2, x1 = s.width / 2, y0 = -s.length / 2, y1 = s.length / 2;
  const float z0 = s.floor, z1 = s.top;
  b.Quad({x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, kSide);
  b.Quad({x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, kSide);
  b.Quad({x1, y1, z0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, s.cabFront ? kCabEnd : kPlainEnd);
  b.Quad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, s.cabBack ? kCabEnd : kPlainEnd);
  b.Quad({x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {x0, y0, z0}, kGear);  // floor
  b.Roof(x0, x1, y0, y1, z1, s.rise, kRoof, kRoof);
  // Underframe with the equipment boxes, then the bogies with two wheelsets each.
  b.Box({x0 + 0.3f, y0 + 0.4f, z0 - 0.3f}, {x1 - 0.3f, y1 - 0.4f, z0}, kGear);
  for (float c : {-s.bogieSpan / 2, s.bogieSpan / 2}) {
    b.Box({-1.25f, c - 1.4f, s.wheel - 0.15f}, {1.25f, c + 1.4f, s.wheel + 0.45f}, kGear);
    for (float a : {c - 1.2f, c + 1.2f}) {
      b.CylinderX(-0.83f, -0.69f, a, s.wheel, s.wheel, 12, kGear, kGear);
      b.CylinderX(0.69f, 0.83f, a, s.wheel, s.wheel, 12, kGear, kGear);
    }
  }
  return b.Model();
}

struct Livery {
  std::uint32_t body, stripe, roof, window, frame;
  bool compartment;  // windows in pairs with piers between the compartments
};

// The car picture by day or by night (lit windows, darker body).
Picture CarPicture(const Livery& l, bool night, bool cab, int doors) {
  auto dim = [&](std::uint32_t c) { return night ? ((c >> 2) & 0x3F3F3F) : c; };
  Picture p(256, 128, dim(l.body));
  // Side (upper half of the picture, rows 0..63): windows band, stripe, doors near both ends.
  p.Fill(0, 50, 256, 4, dim(l.stripe));
  const std::uint32_t glass = night ? 0xF8E8A0 : l.window;
  if (l.compartment) {
    for (int x = 24; x + 18 <= 232; x += 26) {
      p.Fill(x, 18, 18, 22, dim(l.frame));
      p.Fill(x + 2, 20, 14, 18, glass);
    }
  } else {
    for (int x = 22; x + 12 <= 234; x += 15) {
      p.Fill(x, 18, 12, 22, dim(l.frame));
      p.Fill(x + 1, 19, 10, 20, glass);
    }
  }
  for (int d = 0; d < doors; ++d) {
    const int x = d == 0 ? 4 : 238;
    p.Fill(x, 10, 14, 52, dim(l.frame));
    p.Fill(x + 3, 16, 8, 14, glass);
  }
  // Lower half: cab or gangway end, plain end, roof, running gear.
  if (cab) {
    p.Fill(0, 64, 64, 64, dim(l.stripe));
    p.Fill(6, 72, 24, 20, glass);
    p.Fill(34, 72, 24, 20, glass);
    p.Disc(12, 112, 4, night ? 0xFFFFF0 : 0xE0E0D0);
    p.Disc(52, 112, 4, night ? 0xFFFFF0 : 0xE0E0D0);
    p.Fill(20, 100, 24, 6, dim(0xD0C020));
  } else {
    p.Fill(18, 70, 28, 56, dim(l.frame));
    p.Fill(22, 76, 20, 16, glass);
  }
  p.Fill(64, 64, 64, 64, dim(l.body));
  p.Fill(82, 70, 28, 56, dim(l.frame));  // gangway door
  p.Fill(128, 64, 64, 64, dim(l.roof));
  for (int x = 128; x < 192; x += 8) p.Fill(x, 64, 1, 64, dim(l.roof & 0xE0E0E0));
  p.Fill(192, 64, 64, 64, 0x282828);
  return p;
}

void PassengerSet(Out& out, const std::string& set, const Livery& open, const Livery& compartment) {
  const std::string dir = "data/pass_wags/" + set + "/";
  const CarShape shape{24.5f, 3.1f, 1.25f, 4.05f, 0.35f, 17.0f};
  out.Text(dir + "plac_wagon.dmd", WriteDmd(Car(shape)));
  out.Text(dir + "cup_wagon.dmd", WriteDmd(Car(shape)));
  out.Bytes(dir + "plac_wagon.bmp", CarPicture(open, false, false, 2).Bmp());
  out.Bytes(dir + "plac_wagon_night.bmp", CarPicture(open, true, false, 2).Bmp());
  out.Bytes(dir + "cup_wagon.bmp", CarPicture(compartment, false, false, 2).Bmp());
  out.Bytes(dir + "cup_wagon_night.bmp", CarPicture(compartment, true, false, 2).Bmp());
}

// A covered goods wagon: planked sides with a sliding door, no windows.
Picture BoxcarPicture(std::uint32_t body) {
  Picture p(256, 128, body, 255);
  for (int x = 0; x < 256; x += 16) p.Fill(x, 0, 2, 64, (body >> 1) & 0x7F7F7F);  // ribs
  p.Fill(100, 6, 56, 56, (body >> 1) & 0x7F7F7F);
  p.Frame(100, 6, 56, 56, 0x202020, 2);
  p.Text(10, 40, "ORV 24", 0xF0F0F0);
  p.Fill(0, 64, 128, 64, body);
  p.Fill(128, 64, 64, 64, 0x5A5A5A);
  p.Fill(192, 64, 64, 64, 0x282828);
  return p;
}

void FreightSet(Out& out, const std::string& set, std::uint32_t body) {
  const std::string dir = "data/freight_wags/" + set + "/";
  const CarShape shape{13.8f, 3.2f, 1.2f, 4.2f, 0.25f, 8.7f};
  out.Text(dir + "wag.dmd", WriteDmd(Car(shape)));
  out.Bytes(dir + "wag.tga", BoxcarPicture(body).Tga());
}

const Livery kGreen{0x2E6B3A, 0xD8C860, 0x6A6A6A, 0x9CB8C8, 0x1E4A28, false};
const Livery kGreenCup{0x2E6B3A, 0xC03030, 0x6A6A6A, 0x9CB8C8, 0x1E4A28, true};
const Livery kBlue{0x2A4C8C, 0xE0E0E0, 0x707070, 0xA8C0D0, 0x1A3060, false};
const Livery kBlueCup{0x2A4C8C, 0xD8A030, 0x707070, 0xA8C0D0, 0x1A3060, true};
const Livery kEr9{0x3C7A44, 0xC83C30, 0x707070, 0xA0BCCC, 0x23502A, false};

}  // namespace
}  // namespace demoworld

using namespace demoworld;

DEMOWORLD_STEP(44, WagonSets) {
  PassengerSet(out, "green", kGreen, kGreenCup);
  PassengerSet(out, "blue", kBlue, kBlueCup);
  FreightSet(out, "boxcar", 0x7A3A24);
}

DEMOWORLD_STEP(45, TrafficCars) {
  const std::string dir = "data/traffic/";
  const CarShape coach{24.5f, 3.1f, 1.25f, 4.05f, 0.35f, 17.0f};
  out.Text(dir + "plac_wagon.dmd", WriteDmd(Car(coach)));
  out.Bytes(dir + "plac_wagon.bmp", CarPicture(kBlue, false, false, 2).Bmp());
  out.Bytes(dir + "plac_wagon_night.bmp", CarPicture(kBlue, true, false, 2).Bmp());
  out.Text(dir + "cup_wagon.dmd", WriteDmd(Car(coach)));
  out.Bytes(dir + "cup_wagon.bmp", CarPicture(kBlueCup, false, false, 2).Bmp());
  out.Bytes(dir + "cup_wagon_night.bmp", CarPicture(kBlueCup, true, false, 2).Bmp());

  // The electric unit: head car with its cab ahead, three intermediate cars, tail car with its
  // cab behind; 21 m each.
  CarShape er9{20.6f, 3.48f, 1.3f, 4.0f, 0.35f, 14.5f};
  out.Text(dir + "er9_pric.dmd", WriteDmd(Car(er9)));
  er9.cabFront = true;
  out.Text(dir + "er9_gol.dmd", WriteDmd(Car(er9)));
  er9.cabFront = false;
  er9.cabBack = true;
  out.Text(dir + "er9_hv.dmd", WriteDmd(Car(er9)));
  out.Bytes(dir + "er9.bmp", CarPicture(kEr9, false, true, 2).Bmp());
  out.Bytes(dir + "er9_night.bmp", CarPicture(kEr9, true, true, 2).Bmp());

  const CarShape box{13.8f, 3.2f, 1.2f, 4.2f, 0.25f, 8.7f};
  out.Text(dir + "boxcar.dmd", WriteDmd(Car(box)));
  out.Bytes(dir + "boxcar.tga", BoxcarPicture(0x7A3A24).Tga());

  out.Text(dir + "traffic.ref",
           "; Cars of the traffic trains: name, model, day picture, night picture\n"
           "[smooth]\n"
           "plac_wagon\tplac_wagon.dmd\tplac_wagon.bmp\tplac_wagon_night.bmp\n"
           "cup_wagon\tcup_wagon.dmd\tcup_wagon.bmp\tcup_wagon_night.bmp\n"
           "er9_gol\ter9_gol.dmd\ter9.bmp\ter9_night.bmp\n"
           "er9_pric\ter9_pric.dmd\ter9.bmp\ter9_night.bmp\n"
           "er9_hv\ter9_hv.dmd\ter9.bmp\ter9_night.bmp\n"
           "boxcar\tboxcar.dmd\tboxcar.tga\n");
}
