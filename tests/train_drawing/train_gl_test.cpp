// The own train's cars and the traffic train drawn by the real engine on the demo world: cars
// from the shared wagon slots placed behind a point of track 1, the traffic train set up 1000 m
// ahead; each is looked at from beside the track and must cover part of the picture. The frames
// run first and the tests check what they captured.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <fstream>
#include <string>
#include <vector>

#include "sim/core/Track.h"
#include "sim/core/direct_gl.h"
#include "sim/core/engine_binding.h"
#include "sim/core/running_gear.h"
#include "sim/core/settings.h"
#include "sim/core/sim_state.h"
#include "sim/world/ref_files.h"
#include "sim/world/shared_resources.h"
#include "sim/world/train_drawing.h"
#include "sim/world/vehicles.h"
#include "sim/world/world_drawing.h"
#include "tests/support/e2e.h"
#include "tests/support/world_view.h"
#include "tests/support/screenshot.h"

namespace {

constexpr int kWidth = 480, kHeight = 360;
constexpr double kPi = 3.14159265358979323846;
constexpr int kStartSegment = 40;

struct Picture {
  double covered = 0;  // share of pixels not left at the clear colour
  int colours = 0;
};
struct Captured {
  std::string loadError;
  bool loaded = false;
  bool carsHaveModels = false;
  bool trafficResolved = false;
  Picture cars, traffic;
};
Captured Got;

// The frame as drawn; with ORV_TRAIN_GL_DUMP set also written as a BMP to that path plus the
// given suffix, for a look at the picture.
Picture Capture(const char* suffix) {
  std::vector<unsigned char> px(static_cast<std::size_t>(kWidth) * kHeight * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  if (const char* dump = std::getenv("ORV_TRAIN_GL_DUMP"))
    std::ofstream(std::string(dump) + suffix, std::ios::binary) << orvtest::Bmp24(kWidth, kHeight, px.data(), 4, false);
  const orvtest::FrameCoverage c = orvtest::CoverageOf(px);
  return {c.covered, c.colours};
}

// Looks at (x, y, z) from 25 m to the side of a track heading and 4 m above.
void LookFromBeside(double x, double y, double z, double headingDegrees) {
  const double h = headingDegrees * kPi / 180;
  orv::Gl.LookAt(x - 25 * std::sin(h), y + 25 * std::cos(h), z + 4, x, y, z + 2, 0, 0, 1);
}

// Cars 1..3 one car length apart behind the start of segment kStartSegment of track 1.
void PlaceCars() {
  const TTrackSegment& s = TrackSegments[DrivenTrackCopy][kStartSegment];
  LocoSections[1].X = LocoSections[1].DrawX = s.X1;
  LocoSections[1].Y = LocoSections[1].DrawY = s.Y1;
  LocoSections[1].Z = s.Z1;
  for (int i = 1; i <= WagonsAmount; ++i) {
    double x = s.X1, y = s.Y1, z = s.Z1, heading = 0, pitch = 0;
    std::int32_t seg = kStartSegment;
    MoveAlongTrack(x, y, z, -25.0 * i, heading, pitch, seg, DrivenTrackCopy);
    TVehicle& car = TrainCars[static_cast<std::size_t>(i)];
    car.PlaceX = car.Object.X = x;
    car.PlaceY = car.Object.Y = y;
    car.Object.Z = z;
    car.Object.AngleX = pitch;
    car.Object.AngleZ = heading;
  }
}

void Init() {
  std::string error;
  if (!orvtest::LoadDemoRouteForDrawing(error) || !LoadRefFile("data\\traffic", "traffic.ref", error)) {
    Got.loadError = error;
    Vx.QuitEngine();
    return;
  }
  if (TrackSegmentCount <= kStartSegment) {
    Got.loadError = "the demo track is too short";
    Vx.QuitEngine();
    return;
  }
  Got.loaded = true;
  WagonsAmount = 3;
  AssignTrainCarModels();
  Got.carsHaveModels = TrainCars[1].Object.Model != 0;
  CurrentSegment = kStartSegment;
  RouteDirection = 1;
  PlaceCars();
  SetupTrafficTrains();
}

void Draw() {
  if (!Got.loaded) return;
  static int frame = 0;
  ++frame;
  if (frame <= 3) {
    const TVehicle& car = TrainCars[2];
    LookFromBeside(car.PlaceX, car.PlaceY, car.Object.Z, car.Object.AngleZ);
    DrawTrainCars();
    if (frame == 3) Got.cars = Capture("_cars.bmp");
    return;
  }
  // The traffic train's models are looked up while it is drawn: a few frames until they arrive.
  double x = 0, y = 0, z = 0, heading = 0;
  {
    const std::lock_guard lock(TrafficTrainsMutex);
    const TWorldObject& o = TrafficTrain.Vehicles[1].Object;
    x = o.X;
    y = o.Y;
    z = o.Z;
    heading = o.AngleZ;
    Got.trafficResolved = o.ModelResolved == 1 && o.TextureResolved == 1 && o.Model != 0;
  }
  LookFromBeside(x, y, z, heading);
  DrawTrafficTrains();
  if (Got.trafficResolved || frame > 60) {
    Got.traffic = Capture("_traffic.bmp");
    Vx.QuitEngine();
  }
}

}  // namespace

TEST(TrainGl, OwnCarsAreDrawnFromTheSharedWagonModels) {
  ASSERT_TRUE(Got.loaded) << Got.loadError;
  EXPECT_TRUE(Got.carsHaveModels);
  EXPECT_GT(Got.cars.covered, 0.05) << "the cars cover nothing";
  EXPECT_GT(Got.cars.colours, 20);
}

TEST(TrainGl, TrafficTrainIsLookedUpAndDrawn) {
  ASSERT_TRUE(Got.loaded) << Got.loadError;
  EXPECT_TRUE(Got.trafficResolved);
  EXPECT_GT(Got.traffic.covered, 0.05) << "the traffic train covers nothing";
  EXPECT_GT(Got.traffic.colours, 20);
}

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (test discovery) needs no window.
  if (!::testing::GTEST_FLAG(list_tests)) {
    if (!orvtest::RunEngineInDist(kWidth, kHeight, &Init, &Draw)) return 1;
  }
  return RUN_ALL_TESTS();
}
