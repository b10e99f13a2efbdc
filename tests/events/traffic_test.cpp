// The traffic train, the runaway wagons, the oncoming multiple unit and the other player's train.
#include <cstring>
#include <limits>
#include <mutex>

#include "sim/main/traffic.h"
#include "tests/events/events_fixture.h"

namespace {

using eventstest::EventsFixture;

// Drives MoveTrafficTrains and UpdateRemoteTrain one tick per call and checks where the trains end
// up. At 40 ticks a second a speed of 20 m/s is 0.5 m a call, and most expected positions follow
// from that. TrafficTrain runs on the driven track's copy and SecondTrain on the other main track;
// the event rows start and end their runs. Tests place the own train first, because both are
// started, held or ended by their distance from it. RemoteTrain feeds SecondTrain from network
// bytes instead.
constexpr int kCtrl = 17, kUp = 38;

class Traffic : public EventsFixture {
 protected:
  void SetUp() override {
    EventsFixture::SetUp();
    // 300 segments of 100 m leave room for the runaway wagons, which are put up to 15 km ahead.
    BuildTracks(300, 100.0);
  }
  // Puts the traffic train's lead at the start of `segment` of the driven track's copy.
  static void PlaceTraffic(int segment, double speed, int vehicles = 1, double length = 20.0) {
    TTrainConsist& t = TrafficTrain;
    t.Segment = segment;
    t.Speed = speed;
    t.VehicleCount = static_cast<std::uint8_t>(vehicles);
    for (int i = 1; i <= vehicles; ++i) t.Vehicles[static_cast<std::size_t>(i)].Length = length;
    // Only the lead gets a position; the vehicles behind it keep their old ones until
    // MoveTrafficTrains lays them out.
    t.Vehicles[1].Object.X = TrackSegments[3][static_cast<std::size_t>(segment)].X1;
    t.Vehicles[1].Object.Y = TrackSegments[3][static_cast<std::size_t>(segment)].Y1;
  }
  static void OwnTrainAt(int segment, int tail) {
    CurrentSegment = segment;
    TailSegment = tail;
    // Segment s starts at (s - 1) * 100 m, so segment 20 puts the locomotive at 1900.
    LocoSections[1].X = TrackSegments[1][static_cast<std::size_t>(segment)].X1;
    LocoSections[1].Y = TrackSegments[1][static_cast<std::size_t>(segment)].Y1;
  }
  static double LeadX(const TTrainConsist& t) { return t.Vehicles[1].Object.X; }
};

TEST_F(Traffic, SpeedStepsOf20Kmh) {
  TrafficTrain.Speed = 40.0 / 3.6;
  for (int i = 0; i < 2; ++i) {
    SetTriggerEventActive(EventTrafficFaster, 1);
    MoveTrafficTrains();
    EXPECT_EQ(TriggerEventActive(EventTrafficFaster), 0);
  }
  EXPECT_NEAR(TrafficTrain.Speed * 3.6, 80.0, 1e-9);
  TrafficTrain.Speed = 10.0 / 3.6;
  // Slower may go through zero into reverse, from 10 to -10 km/h. From a negative speed the next
  // step gives exactly 0, not -30.
  SetTriggerEventActive(EventTrafficSlower, 1);
  MoveTrafficTrains();
  EXPECT_NEAR(TrafficTrain.Speed * 3.6, -10.0, 1e-9);
  SetTriggerEventActive(EventTrafficSlower, 1);
  MoveTrafficTrains();
  EXPECT_EQ(TrafficTrain.Speed, 0.0);
}

TEST_F(Traffic, MovesByItsSpeedAndFastForwardsWithCtrlUp) {
  OwnTrainAt(200, 195);
  PlaceTraffic(10, 20.0);
  MoveTrafficTrains();
  EXPECT_NEAR(LeadX(TrafficTrain), 900.0 + 0.5, 1e-9);
  Hold({kCtrl, kUp});
  MoveTrafficTrains();
  // With Ctrl+Up one tick makes 401 steps of 0.5 m: 900.5 + 200.5 = 1101, just inside segment 12,
  // which starts at 1100.
  EXPECT_NEAR(LeadX(TrafficTrain), 900.5 + 401 * 0.5, 1e-9);
  EXPECT_EQ(TrafficTrain.Segment, 12);
}

TEST_F(Traffic, WaitsCloseBehindTheOwnTrainUnlessThatStandsOnASideTrack) {
  OwnTrainAt(50, 45);
  PlaceTraffic(35, 20.0);  // ten segments behind the tail
  MoveTrafficTrains();
  EXPECT_EQ(LeadX(TrafficTrain), 3400.0);
  // The shift is set under the tail, on the track itself and not on the copy the traffic runs on.
  // It frees the traffic train from the next tick.
  TrackSegments[1][45].SideShift = 7.5f;
  MoveTrafficTrains();
  EXPECT_NEAR(LeadX(TrafficTrain), 3400.5, 1e-9);
}

TEST_F(Traffic, ConsistIsLaidOutBehindItsLeadNearTheOwnTrain) {
  OwnTrainAt(100, 95);
  PlaceTraffic(120, 0.0, 3, 25.0);
  MoveTrafficTrains();
  // Segment 120 starts at 11900 and each vehicle follows 25 m behind the one before it.
  EXPECT_NEAR(TrafficTrain.Vehicles[2].Object.X, 11900.0 - 25.0, 1e-6);
  EXPECT_NEAR(TrafficTrain.Vehicles[3].Object.X, 11900.0 - 50.0, 1e-6);

  // Far away only the last vehicle goes with the lead (for the collision test).
  PlaceTraffic(200, 0.0, 3, 25.0);
  MoveTrafficTrains();
  EXPECT_EQ(TrafficTrain.Vehicles[3].Object.X, 19900.0);
  // Still 11875, its place from the first layout, although the lead has moved to 19900.
  EXPECT_NEAR(TrafficTrain.Vehicles[2].Object.X, 11900.0 - 25.0, 1e-6) << "the middle vehicle is left";
}

TEST_F(Traffic, RunawayWagonsRollBackUntilAnImpact) {
  OwnTrainAt(5, 1);
  PlaceTraffic(150, 10.0);
  SetTriggerEventActive(EventRunawayWagons, 1);
  MoveTrafficTrains();
  EXPECT_EQ(TriggerEventActive(EventRunawayWagons), 2);
  // Placed 10000 m ahead of the own locomotive at 400. The starting tick only places the wagons;
  // rolling begins with the next one.
  EXPECT_NEAR(LeadX(TrafficTrain), 400.0 + 10000.0, 1e-6);
  MoveTrafficTrains();
  EXPECT_NEAR(LeadX(TrafficTrain), 10400.0 - 0.5, 1e-6) << "20 m/s toward the own train";
  // Any shock left standing holds the wagons where they are.
  ImpactShock = 1.0f;
  MoveTrafficTrains();
  EXPECT_NEAR(LeadX(TrafficTrain), 10400.0 - 0.5, 1e-6);

  SetTriggerEventActive(EventTrafficAway, 1);
  MoveTrafficTrains();
  EXPECT_EQ(TriggerEventActive(EventRunawayWagons), 0);
  EXPECT_EQ(TriggerEventActive(EventTrafficAway), 1) << "stays on; the train is kept away every tick";
  // 15000 m ahead of the own locomotive at 400, even with the shock still set.
  EXPECT_NEAR(LeadX(TrafficTrain), 400.0 + 15000.0, 1e-6);
}

TEST_F(Traffic, OncomingTrainStartsOnlyWhereTheMainTracksAreApart) {
  OwnTrainAt(20, 15);
  SecondTrain.Speed = 22.0;
  SecondTrain.VehicleCount = 2;
  SecondTrain.Vehicles[1].Length = 21.0;
  // A whistle state left from an earlier run has to be cleared by the start, or the new train
  // would pass in silence.
  SecondTrain.WhistleState = 1.0f;
  SetTriggerEventActive(EventOncomingTrain, 1);
  MoveTrafficTrains();
  ASSERT_EQ(TriggerEventActive(EventOncomingTrain), 2);
  EXPECT_EQ(SecondTrain.WhistleState, 0.0f);
  const TWorldObject& lead = SecondTrain.Vehicles[1].Object;
  // The own train stands at 1900, so the start is 2800; 22 m/s makes 0.55 m a tick, and the train
  // steps in the tick that starts it.
  EXPECT_NEAR(lead.X, 1900.0 + 900.0 - 0.55, 1e-6) << "900 m ahead on the other track, then its first step";
  EXPECT_EQ(lead.Y, 4.0);
  EXPECT_NEAR(SecondTrain.Vehicles[2].Object.X, lead.X + 21.0, 1e-6) << "laid out behind, against its travel";

  BuildTracks(300, 100.0, 0.0);  // a single track: the two main tracks meet
  // Asks for a new start; where the tracks meet the row goes straight back to 0 instead of 2.
  SetTriggerEventActive(EventOncomingTrain, 1);
  MoveTrafficTrains();
  EXPECT_EQ(TriggerEventActive(EventOncomingTrain), 0);
}

TEST_F(Traffic, OncomingTrainBrakesBeforeACrossoverUnlessTheOwnTrainIsOnASideTrack) {
  OwnTrainAt(20, 15);
  SecondTrain.Speed = 22.0;
  SecondTrain.VehicleCount = 1;
  SetTriggerEventActive(EventOncomingTrain, 1);
  MoveTrafficTrains();
  const int at = SecondTrain.Segment;
  // The crossover is marked on track 1, the own train's track, though the oncoming train runs on
  // track 2.
  TrackSegments[1][static_cast<std::size_t>(at)].Code = "1+2";
  MoveTrafficTrains();
  // Braking takes 0.5 m/s each tick.
  EXPECT_DOUBLE_EQ(SecondTrain.Speed, 21.5);
  // 22 / 0.5 = 44 ticks to a stand, so 60 leave a margin. The way covered is about 12 m, well
  // within the 100 m segment.
  for (int i = 0; i < 60; ++i) MoveTrafficTrains();
  EXPECT_LE(SecondTrain.Speed, 0.0);
  EXPECT_EQ(SecondTrain.Segment, at) << "it stopped before leaving the crossover's segment";

  // With the own train on a side track the crossover no longer matters, and the train has its full
  // speed again in one tick.
  TrackSegments[1][20].SideShift = 7.5f;
  MoveTrafficTrains();
  EXPECT_EQ(SecondTrain.Speed, 22.0);
}

TEST_F(Traffic, OncomingTrainFromAScenarioStandsAtACrossoverInsteadOfBackingAway) {
  OwnTrainAt(20, 15);
  // Crossovers all around the point 900 m ahead where the train is put.
  for (int s = 25; s <= 32; ++s) TrackSegments[1][static_cast<std::size_t>(s)].Code = "1+2";
  SecondTrain.Speed = 80.0 / 3.6;  // a scenario's entry: no multiple of the braking step
  SecondTrain.VehicleCount = 1;
  SetTriggerEventActive(EventOncomingTrain, 1);
  // 22.22 m/s leaves 0.22 after 44 steps of 0.5. The 45th must stop at 0, since taking the full
  // step would give -0.28 and send the train backwards.
  for (int i = 0; i < 50; ++i) MoveTrafficTrains();
  ASSERT_EQ(TriggerEventActive(EventOncomingTrain), 2);
  EXPECT_EQ(SecondTrain.Speed, 0.0);
  const double stoodAt = SecondTrain.Vehicles[1].Object.X;
  // At -0.28 m/s these 200 ticks would move it about 1.4 m, enough for the exact comparison to
  // notice.
  for (int i = 0; i < 200; ++i) MoveTrafficTrains();
  EXPECT_EQ(SecondTrain.Speed, 0.0);
  EXPECT_EQ(SecondTrain.Vehicles[1].Object.X, stoodAt) << "it stands; it does not roll back";
}

TEST_F(Traffic, OncomingTrainWhistlesOnceWhenItPassesAndEndsBehindTheOwnTrain) {
  OwnTrainAt(20, 15);
  SecondTrain.Speed = 22.0;
  SecondTrain.VehicleCount = 1;
  SetTriggerEventActive(EventOncomingTrain, 1);
  MoveTrafficTrains();
  EXPECT_EQ(SecondTrain.WhistleState, 0.0f);
  // Bring the own train up to the oncoming one.
  LocoSections[1].X = SecondTrain.Vehicles[1].Object.X - 20.0;
  MoveTrafficTrains();
  EXPECT_EQ(SecondTrain.WhistleState, 1.0f);
  EXPECT_FLOAT_EQ(SlotStates[17].load(), 0.98f) << "sounded, and fading from the same tick";
  // The first tick took 0.02 from the full 1.0. At that rate 49 more reach zero, so 60 are enough,
  // and the level must stop at exactly 0.
  for (int i = 0; i < 60; ++i) MoveTrafficTrains();
  EXPECT_EQ(SlotStates[17].load(), 0.0f);
  // Level with the train once more, but the whistle state is already 1 and blocks a second sound.
  LocoSections[1].X = SecondTrain.Vehicles[1].Object.X;
  MoveTrafficTrains();
  EXPECT_EQ(SlotStates[17].load(), 0.0f) << "only once per run of the oncoming train";
  // With the own train 31 segments past it, the oncoming train's run ends and its row is cleared.
  OwnTrainAt(SecondTrain.Segment + 31, SecondTrain.Segment + 26);
  MoveTrafficTrains();
  EXPECT_EQ(TriggerEventActive(EventOncomingTrain), 0);
}

TEST_F(Traffic, ResetTrafficSetsBothTrainsUpAgain) {
  OwnTrainAt(20, 15);
  // A count the reset does not produce, so the 1 below proves that the train was set up anew.
  TrafficTrain.VehicleCount = 7;
  SetTriggerEventActive(EventResetTraffic, 1);
  MoveTrafficTrains();
  EXPECT_EQ(TriggerEventActive(EventResetTraffic), 0);
  EXPECT_EQ(TrafficTrain.VehicleCount, 1);
  EXPECT_EQ(SecondTrain.VehicleCount, 5);
}

// ---- The other player's train ----

class RemoteTrain : public Traffic {
 protected:
  void SetUp() override {
    Traffic::SetUp();
    // Must follow the base SetUp, which switches multiplayer off.
    MultiPlayer = true;
  }
  static void Status(std::uint16_t number, std::uint16_t type, std::uint8_t freight, std::uint16_t segment, float speed,
                     std::uint8_t wagons) {
    TNetPeerData d{};
    // Two-byte values go low byte first: 1234 is 0x04D2, so d[0] is 0xD2 and d[1] is 0x04. Byte 5
    // is not filled and stays 0.
    d[0] = number & 0xff;
    d[1] = number >> 8;
    d[2] = type & 0xff;
    d[3] = type >> 8;
    d[4] = freight;
    d[6] = segment & 0xff;
    d[7] = segment >> 8;
    std::memcpy(&d[8], &speed, 4);  // the machines this runs on are little-endian like the wire
    d[12] = wagons;
    std::lock_guard lock(NetPeerMutex);
    NetPeerData = d;
  }
  static std::string Name(int i) { return SecondTrain.Vehicles[static_cast<std::size_t>(i)].Object.Name; }
  static double Length(int i) { return SecondTrain.Vehicles[static_cast<std::size_t>(i)].Length; }
};

TEST_F(RemoteTrain, FreightTrainBehindATwoSectionLocomotive) {
  // Leftovers of an earlier consist. Setting up the new train must clear them, or car 5 would keep
  // the old model.
  SecondTrain.Vehicles[5].Object.Model = 12;
  SecondTrain.Vehicles[5].Object.ModelResolved = 1;
  SecondTrain.Vehicles[5].Object.TextureResolved = 1;
  Status(1234, 882, 1, 50, 0.0f, 40);
  UpdateRemoteTrain();
  EXPECT_EQ(SecondTrain.TrainNumber, 1234);
  // The wagon count leaves out the locomotive: 2 sections + 40 wagons = 42 vehicles.
  ASSERT_EQ(SecondTrain.VehicleCount, 42);
  EXPECT_EQ(Name(1), "vl82a");
  EXPECT_EQ(Length(1), 16.0);
  EXPECT_EQ(Name(2), "vl82b");
  EXPECT_EQ(Length(2), 20.5);
  for (int i = 3; i <= 42; ++i) {
    EXPECT_EQ(Name(i), "gondola") << i;
    EXPECT_EQ(Length(i), 14.0) << i;
  }
  EXPECT_EQ(SecondTrain.Vehicles[5].Object.Model, 0u) << "the drawing loads the new models";
  EXPECT_EQ(SecondTrain.Vehicles[5].Object.ModelResolved, 0);
  EXPECT_EQ(SecondTrain.Vehicles[5].Object.TextureResolved, 0);
  EXPECT_EQ(TriggerEventActive(EventOncomingTrain), 2);
  // Segment 50 starts at 4900, and at speed 0 the train is not moved on from there.
  EXPECT_EQ(SecondTrain.Vehicles[1].Object.X, 4900.0);
  EXPECT_EQ(SecondTrain.Vehicles[1].Object.Y, 4.0) << "on the other main track";
  EXPECT_NEAR(SecondTrain.Vehicles[3].Object.X, 4900.0 + 16.0 + 20.5, 1e-6) << "laid out against its travel";
}

TEST_F(RemoteTrain, MultipleUnitAndOneSectionLocomotive) {
  Status(7, 3159, 0, 50, 0.0f, 4);
  UpdateRemoteTrain();
  // For a multiple unit the number sent is the whole train, its ends included, so 4 stays 4.
  ASSERT_EQ(SecondTrain.VehicleCount, 4);
  EXPECT_EQ(Name(1), "ed4m_gol");
  EXPECT_EQ(Name(2), "ed4m_mot");
  EXPECT_EQ(Name(3), "ed4m_mot");
  EXPECT_EQ(Name(4), "ed4m_hvost");

  Status(8, 523, 0, 50, 0.0f, 2);
  UpdateRemoteTrain();
  // One locomotive section plus two wagons.
  ASSERT_EQ(SecondTrain.VehicleCount, 3);
  EXPECT_EQ(Name(1), "chs4kvr");
  EXPECT_EQ(Name(2), "plac_wagon");
  EXPECT_EQ(Length(2), 25.0);

  Status(9, 811, 0, 50, 0.0f, 255);
  UpdateRemoteTrain();
  EXPECT_EQ(SecondTrain.VehicleCount, 50) << "capped";
  EXPECT_EQ(Name(1), "plac_wagon") << "a type without models shows only cars";
}

TEST_F(RemoteTrain, SameTrainIsMovedByItsSpeedNotByANewSegment) {
  Status(5, 523, 0, 50, 4.0f, 0);
  UpdateRemoteTrain();
  const double x = SecondTrain.Vehicles[1].Object.X;
  // The first status both places the train and moves it by 4 / 40 = 0.1 m toward the own train.
  EXPECT_NEAR(x, 4900.0 - 0.1, 1e-6);
  Status(5, 523, 0, 120, 4.0f, 0);
  UpdateRemoteTrain();
  // Segment 120 would put it at 11900. While the number and type stay the same, the new segment is
  // not used and only another 0.1 m is added.
  EXPECT_NEAR(SecondTrain.Vehicles[1].Object.X, x - 0.1, 1e-6);
}

TEST_F(RemoteTrain, NoOtherTrainHidesIt) {
  Status(5, 523, 0, 50, 4.0f, 0);
  UpdateRemoteTrain();
  // Train number 0 means that there is no other train.
  Status(0, 0, 0, 0, 0.0f, 0);
  UpdateRemoteTrain();
  EXPECT_EQ(SecondTrain.TrainNumber, 0);
  EXPECT_EQ(TriggerEventActive(EventOncomingTrain), 0);
}

TEST_F(RemoteTrain, PositionOutsideTheTrackIsIgnored) {
  // 301 is one past the last segment and 65535 the largest the two bytes can hold.
  for (std::uint16_t segment : {0, 301, 65535}) {
    Status(5, 523, 0, segment, 4.0f, 3);
    UpdateRemoteTrain();
    EXPECT_EQ(SecondTrain.TrainNumber, 0) << segment;
    EXPECT_EQ(SecondTrain.VehicleCount, 0) << segment;
    EXPECT_EQ(TriggerEventActive(EventOncomingTrain), 0) << segment;
  }
  // A speed no train has is garbage from the network (it would walk the track far every tick).
  for (float speed : {151.0f, -1e30f, std::numeric_limits<float>::infinity()}) {
    // The segment is valid here, so a refusal can only come from the speed.
    Status(5, 523, 0, 150, speed, 3);
    UpdateRemoteTrain();
    EXPECT_EQ(SecondTrain.TrainNumber, 0) << speed;
  }
  // A track shorter on the other side than the count says: the segment is checked against it.
  TrackSegments[2].resize(100);
  // The other track now ends at index 99 while TrackSegmentCount still says 300, so a check
  // against the count alone would read past the vector's end.
  Status(5, 523, 0, 150, 4.0f, 3);
  UpdateRemoteTrain();
  EXPECT_EQ(SecondTrain.TrainNumber, 0);
}

TEST(SegmentsShareEnd, StartsOrEndsWithin2Metres) {
  TTrackSegment a, b;
  a.X1 = 0, a.Y1 = 0, a.X2 = 100, a.Y2 = 0;
  b = a;
  b.Y1 = b.Y2 = 1.9f;
  EXPECT_TRUE(SegmentsShareEnd(a, b));
  b.Y1 = b.Y2 = 2.0f;
  EXPECT_FALSE(SegmentsShareEnd(a, b));
  // The starts are still 2 m apart; only the far ends coincide.
  b.Y2 = 0.0f;
  EXPECT_TRUE(SegmentsShareEnd(a, b)) << "the ends meet";
}

}  // namespace
