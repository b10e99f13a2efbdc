// Scenario events and station times: passing, arrival and departure times, the service types'
// traffic speeds and timers, the scenario's traffic entries, event rates, troubles and the start
// signal's release.
#include <mutex>

#include "sim/core/random.h"
#include "sim/core/sound.h"
#include "sim/main/onscreen.h"
#include "sim/main/traffic.h"
#include "sim/main/trigger_events.h"
#include "tests/events/events_fixture.h"

namespace {

using eventstest::EventsFixture;

// Windows virtual-key codes, the form in which Hold takes its keys.
constexpr int kCtrl = 17, kUp = 38;

// Gives a clock time as a fraction of a day, the unit of the station times: 10:30 is 630 / 1440 =
// 0.4375. The 60.0 keeps the division out of integers, where the result would be cut to 0.
// Midnight comes out as exactly 0, which also stands for "no time".
double DayFraction(int h, int m) {
  return (h * 60.0 + m) / 1440.0;
}

// The simulation state is global, so a test sets the globals it needs, calls ProcessTriggerEvents
// once per pass and reads the same globals back. The helpers fill lists that count from 1, with
// slot 0 as a filler. They have to run before the first pass that is meant to see their entries.
class ScenarioEvents : public EventsFixture {
 protected:
  void SetUp() override {
    EventsFixture::SetUp();
    // Segments are 100 m long and segment n begins at (n - 1) * 100, so segment 60 begins at X
    // 5900. The traffic tests below rely on these numbers.
    BuildTracks(300, 100.0);
    Hour = 10;
    Minute = 30;
  }
  // An arrival of 0 means that no stop is planned. The count is the list size less one, so slot 0
  // must already be there when the first station is added; that station then becomes Stations[1].
  // NextStationIndex moves from 0, no station, to 1 with the first station only.
  static void AddStation(int position, double arrival = 0, double departure = 0) {
    TStation s;
    s.Position = position;
    s.ArrivalTime = arrival;
    s.DepartureTime = departure;
    Stations.push_back(s);
    StationCount = static_cast<std::int32_t>(Stations.size() - 1);
    if (NextStationIndex == 0) NextStationIndex = 1;
  }
  // The casts match the narrow fields of the entry: position must fit 16 signed bits, code 0 to
  // 255 and status -128 to 127. The sign of the position matters, see
  // TroublePositionsByRouteAndCoupling.
  static void AddTrouble(int position, int code, int status, int delay, const std::string& text = "") {
    if (SceneryTroubles.empty()) SceneryTroubles.emplace_back();
    TSceneryTrouble t;
    t.Segment = static_cast<std::int16_t>(position);
    t.EventIndex = static_cast<std::uint8_t>(code);
    t.EventValue = static_cast<std::int8_t>(status);
    t.Delay = delay;
    t.Message = text;
    SceneryTroubles.push_back(t);
    ++SceneryTroubleCount;
  }
  // The count is raised before the vehicle is stored, so the first vehicle lands in slot 1 and
  // VehicleCount is also the index of the last one. Start time, speed and distance keep their
  // defaults.
  static TSceneryTraffic Entry(std::initializer_list<std::pair<const char*, float>> vehicles) {
    TSceneryTraffic e;
    for (auto [name, length] : vehicles) {
      ++e.VehicleCount;
      e.Vehicles[e.VehicleCount] = name;
      e.VehicleLengths[e.VehicleCount] = length;
    }
    return e;
  }
  // An entry is spread over three parallel lists, which must grow together or segments and speeds
  // would belong to the wrong vehicles. A speed above 0 is in km/h; a negative one is a number of
  // passes to wait, so -3 stands for three passes.
  static void AddRemoval(int segment, int speed, const TSceneryTraffic& e) {
    if (RemovalTraffic.empty()) {
      RemovalTraffic.emplace_back();
      RemovalTrafficSegment.push_back(0);
      RemovalTrafficParam.push_back(0);
    }
    RemovalTraffic.push_back(e);
    RemovalTrafficSegment.push_back(static_cast<std::int16_t>(segment));
    RemovalTrafficParam.push_back(static_cast<std::int16_t>(speed));
    ++RemovalTrafficCount;
    // This is the index of the entry in use. Each call sets it back to the first entry, so all
    // entries are added before the first pass.
    RemovalTrafficState = 1;
  }
};

// ---- Station times ----

TEST_F(ScenarioEvents, FreeRunRecordsPassingTimes) {
  AddStation(10);
  AddStation(20);
  CurrentSegment = 11;
  SpeedKmh = 3.0;
  ProcessTriggerEvents();
  EXPECT_EQ(Stations[1].ActualDeparture, 0.0) << "3 km/h is not yet running";
  SpeedKmh = 50.0;
  ProcessTriggerEvents();
  EXPECT_DOUBLE_EQ(Stations[1].ActualDeparture, DayFraction(10, 30));
  EXPECT_EQ(NextStationIndex, 2);
  // The last station has no successor, so the index stays at 2 and a later pass writes the time
  // again: 10:41 is replaced by 10:42.
  CurrentSegment = 25;
  Minute = 41;
  ProcessTriggerEvents();
  Minute = 42;
  ProcessTriggerEvents();
  EXPECT_DOUBLE_EQ(Stations[2].ActualDeparture, DayFraction(10, 42)) << "the last station is rewritten";
  EXPECT_EQ(NextStationIndex, 2);
}

TEST_F(ScenarioEvents, FreeRunOnRoute2PassesDownward) {
  // On route 2 segment numbers fall along the way, so 199 already lies beyond the station at 200.
  Route = 2;
  AddStation(200);
  CurrentSegment = 199;
  SpeedKmh = 60.0;
  ProcessTriggerEvents();
  EXPECT_DOUBLE_EQ(Stations[1].ActualDeparture, DayFraction(10, 30));
}

TEST_F(ScenarioEvents, WithoutStationsNothingHappens) {
  // With no station added the index stays 0. A pass must neither advance it nor use slot 0 as a
  // station, whichever of these modes is set.
  for (int s : {0, 1, 4}) {
    scenery = static_cast<std::uint8_t>(s);
    CurrentSegment = 50;
    SpeedKmh = 60.0;
    ProcessTriggerEvents();
    EXPECT_EQ(NextStationIndex, 0);
  }
}

TEST_F(ScenarioEvents, ScenarioRecordsArrivalAndDeparture) {
  scenery = 4;
  AddStation(10, DayFraction(10, 30), DayFraction(10, 32));
  AddStation(40, 0, DayFraction(10, 40));
  // The train stands, but five segments short of the station; two segments short, at 8, is near
  // enough for an arrival.
  CurrentSegment = 5;
  SpeedKmh = 0.0;
  ProcessTriggerEvents();
  EXPECT_EQ(Stations[1].ActualArrival, 0.0) << "too far from the station";
  // Near enough, but 20 km/h is too fast to count as a stop. In a free run this speed would let a
  // station be passed; here the planned arrival prevents it.
  CurrentSegment = 8;
  SpeedKmh = 20.0;
  ProcessTriggerEvents();
  EXPECT_EQ(Stations[1].ActualDeparture, 0.0) << "a planned stop is not passed";
  SpeedKmh = 1.0;
  ProcessTriggerEvents();
  EXPECT_DOUBLE_EQ(Stations[1].ActualArrival, DayFraction(10, 30));
  // The recorded departure is the clock's 10:33, not the planned 10:32. It needs the arrival
  // recorded above, and it moves the index on to the next station.
  Minute = 33;
  SpeedKmh = 5.0;
  ProcessTriggerEvents();
  EXPECT_DOUBLE_EQ(Stations[1].ActualDeparture, DayFraction(10, 33));
  EXPECT_EQ(NextStationIndex, 2);
  // A station without a planned arrival is passed.
  CurrentSegment = 41;
  SpeedKmh = 60.0;
  ProcessTriggerEvents();
  EXPECT_DOUBLE_EQ(Stations[2].ActualDeparture, DayFraction(10, 33));
  EXPECT_EQ(Stations[2].ActualArrival, 0.0);
}

TEST_F(ScenarioEvents, MultipleUnitWithOpenDoorSwitchesRecordsNoArrivalNorAnUncoupledTrain) {
  scenery = 4;
  AddStation(10, DayFraction(10, 30));
  CurrentSegment = 10;
  EmuDoorSwitch1 = EmuDoorSwitch2 = 1;
  ProcessTriggerEvents();
  EXPECT_EQ(Stations[1].ActualArrival, 0.0);
  EmuDoorSwitch2 = 0;
  // From here only the coupling differs between the two passes: with ten wagons, TrainCoupled 0
  // records nothing and 1 records the arrival.
  WagonsAmount = 10;
  TrainCoupled = 0;
  ProcessTriggerEvents();
  EXPECT_EQ(Stations[1].ActualArrival, 0.0);
  TrainCoupled = 1;
  ProcessTriggerEvents();
  EXPECT_NE(Stations[1].ActualArrival, 0.0);
}

TEST_F(ScenarioEvents, ClockHour24CountsAsMidnight) {
  AddStation(10);
  AddStation(20);
  // Taken as it stands, 24:01 would be 1441 / 1440, more than a whole day; the expected value is 1
  // / 1440.
  Hour = 24;
  Minute = 1;
  CurrentSegment = 11;
  SpeedKmh = 50.0;
  ProcessTriggerEvents();
  EXPECT_DOUBLE_EQ(Stations[1].ActualDeparture, DayFraction(0, 1));
  EXPECT_EQ(NextStationIndex, 2);
}

TEST_F(ScenarioEvents, AStopAtMidnightIsRecordedAndLeft) {
  scenery = 4;
  AddStation(10, DayFraction(23, 58), DayFraction(0, 0));
  AddStation(40, DayFraction(0, 10), DayFraction(0, 11));
  // Midnight may show as hour 0 or as hour 24, and both have to give the same result.
  for (int hour : {0, 24}) {
    SCOPED_TRACE(hour);
    // The stations outlive a turn of the loop, so the recorded times and the index are put back;
    // otherwise the second hour would start with the station already left.
    Stations[1].ActualArrival = Stations[1].ActualDeparture = 0;
    NextStationIndex = 1;
    Hour = hour;
    Minute = 0;
    CurrentSegment = 10;
    SpeedKmh = 0.0;
    ProcessTriggerEvents();
    EXPECT_GT(Stations[1].ActualArrival, 0.0) << "a time of 0 would read as no arrival";
    // The stored value lies slightly above 0, so the comparison goes through TimetableTime rather
    // than against 0 itself.
    EXPECT_EQ(TimetableTime(Stations[1].ActualArrival), TimetableTime(DayFraction(0, 0)));
    SpeedKmh = 10.0;
    ProcessTriggerEvents();
    EXPECT_GT(Stations[1].ActualDeparture, 0.0);
    EXPECT_EQ(NextStationIndex, 2) << "the station is left";
  }
}

// ---- Service types ----

TEST_F(ScenarioEvents, FreeRunSwitchesNoEvents) {
  SetTriggerEventActive(EventNoCode, 1);
  RainTarget = 80;
  FogTarget = 1000.0;
  // Ten passes give a timer or a reset time to show itself; the values set above and the nine
  // timers must all stay as they were.
  for (int i = 0; i < 10; ++i) ProcessTriggerEvents();
  EXPECT_EQ(TriggerEventActive(EventNoCode), 1);
  EXPECT_EQ(RainTarget, 80);
  EXPECT_EQ(FogTarget, 1000.0);
  EXPECT_EQ(EventTimers, (std::array<std::int16_t, 9>{}));
}

TEST_F(ScenarioEvents, ServiceTypeHoldsOffEventsWhoseTimerIsNotRunning) {
  scenery = 2;
  CurrentSegment = 50;
  SpeedKmh = 5.0;
  SetTriggerEventActive(EventNoCode, 1);
  SetTriggerEventActive(EventStartExitSignal, 1);
  SetTriggerEventActive(EventEnterSignal, 1);
  RainTarget = 80;
  FogTarget = 1000.0;
  ProcessTriggerEvents();
  EXPECT_EQ(TriggerEventActive(EventNoCode), 0);
  EXPECT_EQ(TriggerEventActive(EventStartExitSignal), 0);
  EXPECT_EQ(TriggerEventActive(EventEnterSignal), 0);
  EXPECT_EQ(RainTarget, 0);
  EXPECT_EQ(FogTarget, 2000.0);
  // The fog is put back in every pass, not just in the first one after the service type is set.
  FogTarget = 100.0;
  ProcessTriggerEvents();
  EXPECT_EQ(FogTarget, 2000.0);
}

TEST_F(ScenarioEvents, ServiceTypeTrafficSpeeds) {
  scenery = 2;
  CurrentSegment = 50;
  SpeedKmh = 60.0;
  ProcessTriggerEvents();
  // Speed is in m/s, hence the factor 3.6. With the own train at 60 km/h the traffic runs at 100
  // km/h, with it at 10 km/h at 20 km/h.
  EXPECT_NEAR(TrafficTrain.Speed * 3.6, 100.0, 1e-9);
  SpeedKmh = 10.0;
  ProcessTriggerEvents();
  EXPECT_NEAR(TrafficTrain.Speed * 3.6, 20.0, 1e-9);
  // A slow-down in progress keeps the speed it set.
  EventTimers[0] = 3;
  // 70 km/h is neither of the two usual speeds, so a pass that overwrote it would show. The timer
  // of 3 covers three passes; the fourth sets 100 again.
  TrafficTrain.Speed = 70.0 / 3.6;
  SpeedKmh = 60.0;
  for (int i = 0; i < 3; ++i) ProcessTriggerEvents();
  EXPECT_NEAR(TrafficTrain.Speed * 3.6, 70.0, 1e-9);
  ProcessTriggerEvents();
  EXPECT_NEAR(TrafficTrain.Speed * 3.6, 100.0, 1e-9);
}

TEST_F(ScenarioEvents, LineVoltageReturnsAtARailJoint) {
  scenery = 1;
  CurrentSegment = 50;
  CatenaryVoltage = 24.0;
  ProcessTriggerEvents();
  EXPECT_EQ(CatenaryVoltage, 24.0);
  // The voltage is only set anew while a rail joint is reported; without one the 24.0 above stays.
  // The value then follows the segment's Electrification: 3 gives 3.3 in place of 27.5.
  RailJointsOn = 1;
  ProcessTriggerEvents();
  EXPECT_EQ(CatenaryVoltage, 27.5);
  TrackSegments[1][50].Electrification = 3;
  ProcessTriggerEvents();
  EXPECT_EQ(CatenaryVoltage, 3.3);
  RailJointsOn = 0;
}

// ---- Scenario: event rates ----

TEST(EventRates, TestValuesStepThroughTheThousands) {
  // Rate 1 is tested against 10000 and rate k from 2 to 10 against (k - 1) * 1000, so rate 6 meets
  // 5000 and rate 8 meets 7000.
  const std::int32_t expected[] = {10000, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000};
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(EventRateTestValue(k), expected[k - 1]) << k;
}

TEST_F(ScenarioEvents, ARateAboveItsTestValueActsEveryPass) {
  scenery = 4;
  CurrentSegment = 50;
  StartMeter = 50;
  // The rain's timer is drawn at random; a draw of 0 would end the rain within the same pass.
  // Draw the largest value so the timers stay running through the test.
  SetRandomStub({[](std::int32_t n) { return n - 1; }, {}});
  // A destructor takes the stub away even when the ASSERT below leaves the test early, so later
  // tests draw real random numbers.
  struct Unstub {
    ~Unstub() { SetRandomStub({}); }
  } unstub;
  // Rate k is stored at index k - 1. A value equal to the test value does not act; 5001 is the
  // first that does.
  ScenarioEventValues[5] = 5000;  // rate 6: rain and fog, compared with 5000
  ProcessTriggerEvents();
  EXPECT_EQ(RainTarget, 0);
  ScenarioEventValues[5] = 5001;
  for (int i = 0; i < 3; ++i) {
    // Cleared before each pass, so that the 180 read afterwards was set by that very pass.
    RainTarget = 0;
    ProcessTriggerEvents();
    EXPECT_EQ(RainTarget, 180) << i;
    EXPECT_EQ(FogTarget, 1000.0);
  }
  ScenarioEventValues[5] = 0;

  AddFaultCandidate(550, 2);
  ScenarioEventValues[0] = 10000;  // rate 1, compared with 10000
  ProcessTriggerEvents();
  {
    std::lock_guard lock(PendingFaultsMutex);
    EXPECT_EQ(PendingFaultCount, 0);
  }
  ScenarioEventValues[0] = 10001;
  ProcessTriggerEvents();
  std::lock_guard lock(PendingFaultsMutex);
  ASSERT_EQ(PendingFaultCount, 1);
  EXPECT_EQ(PendingFaults[1].ElementId, 550u);
  EXPECT_EQ(PendingFaults[1].Kind, 2);
}

TEST_F(ScenarioEvents, TimedRatesCountDownOnlyWhenAbove0) {
  scenery = 4;
  CurrentSegment = 50;
  StartMeter = 50;
  FogTarget = 100.0;
  ProcessTriggerEvents();
  EXPECT_EQ(FogTarget, 100.0) << "rate 8 is 0: its timer is not looked at";
  ScenarioEventValues[7] = 1;  // takes part, never passes its test (7000)
  // A rate of 1 never exceeds 7000, but being above 0 it has its timer looked at. The timer is not
  // running, so the fog goes back to 2000.
  ProcessTriggerEvents();
  EXPECT_EQ(FogTarget, 2000.0);
}

// ---- Scenario: troubles ----

TEST_F(ScenarioEvents, TroubleFiresWhenItsDelayHasRunOut) {
  scenery = 4;
  AddTrouble(100, EventTrackWorker, 1, 10, "Track workers ahead");
  CurrentSegment = 99;
  for (int i = 0; i < 5; ++i) ProcessTriggerEvents();
  EXPECT_EQ(SceneryTroubles[1].Delay, 10) << "not yet due";
  CurrentSegment = 100;
  // The delay falls by one per due pass, 10 to 0 in ten passes; the trouble fires in the pass that
  // finds it at 0.
  for (int pass = 1; pass <= 10; ++pass) ProcessTriggerEvents();
  EXPECT_EQ(TriggerEventActive(EventTrackWorker), 0);
  ProcessTriggerEvents();
  EXPECT_EQ(TriggerEventActive(EventTrackWorker), 1) << "fires in the eleventh due pass";
  EXPECT_EQ(SceneryTroubles[1].Done, 1);
  EXPECT_EQ(MessageText.Get(), "Track workers ahead");
  EXPECT_EQ(MessageTimer, 255);
  // Switched off by hand, so that a second firing would show as 1 again.
  SetTriggerEventActive(EventTrackWorker, 0);
  ProcessTriggerEvents();
  EXPECT_EQ(TriggerEventActive(EventTrackWorker), 0) << "a trouble fires once";
}

TEST_F(ScenarioEvents, CtrlUpRunsTroubleDelaysAtDoubleSpeed) {
  scenery = 4;
  AddTrouble(100, EventTrackWorker, 1, 10);
  CurrentSegment = 120;
  // With the keys held the delay falls by two per pass: 10 reaches 0 after five. Segment 120 also
  // shows that a trouble is due beyond its position, not just on it.
  Hold({kCtrl, kUp});
  for (int pass = 1; pass <= 5; ++pass) ProcessTriggerEvents();
  EXPECT_EQ(TriggerEventActive(EventTrackWorker), 0);
  ProcessTriggerEvents();
  EXPECT_EQ(TriggerEventActive(EventTrackWorker), 1) << "fires in the sixth";
}

TEST_F(ScenarioEvents, VoiceMessageTrouble) {
  scenery = 4;
  // For this event the text is a sound file name, so it goes to the voice file and not to the
  // message on the screen. The status -1 is stored as given.
  AddTrouble(100, EventVoiceMessage, -1, 0, "voice_1.wav");
  CurrentSegment = 100;
  ProcessTriggerEvents();
  EXPECT_EQ(ScenarioVoiceFile(), "voice_1.wav");
  EXPECT_TRUE(MessageText.Empty());
  EXPECT_EQ(TriggerEventActive(EventVoiceMessage), -1);
}

TEST_F(ScenarioEvents, TroublePositionsByRouteAndCoupling) {
  scenery = 4;
  // A positive position is due only while no wagons are uncoupled, a negative one only while they
  // are, with its size as the segment; 0 is not due. Route 1 must have come up to the segment and
  // route 2 down to it, so -120 on route 2 is not yet due at 121.
  struct Case {
    int route, position, segment, uncoupled;
    bool due;
  } cases[] = {
      {1, 500, 499, 0, false},  {1, 500, 501, 0, true},   {2, 500, 501, 0, false},
      {2, 500, 500, 0, true},   {1, -120, 120, 0, false}, {1, -120, 120, 1, true},
      {2, -120, 121, 1, false}, {1, 500, 600, 1, false},  {1, 0, 600, 0, false},
  };
  // The cases reach segment 600, beyond the 300 segments of the set-up.
  BuildTracks(1000);
  for (const Case& c : cases) {
    SceneryTroubles.clear();
    SceneryTroubleCount = 0;
    SetTriggerEventActive(EventTrackWorker, 0);
    AddTrouble(c.position, EventTrackWorker, 1, 0);
    Route = c.route;
    CurrentSegment = c.segment;
    WagonsUncoupled = static_cast<std::uint8_t>(c.uncoupled);
    ProcessTriggerEvents();
    EXPECT_EQ(TriggerEventActive(EventTrackWorker) == 1, c.due)
        << "route " << c.route << " position " << c.position << " segment " << c.segment;
  }
}

TEST_F(ScenarioEvents, TroubleNamingNoRowStoresNothing) {
  scenery = 4;
  // Neither code may write to the table: 200 names no row and 0 would hit the filler slot. Both
  // entries are due at once, and the first is still marked done, so it is not tried again.
  AddTrouble(10, 200, 1, 0, "");
  AddTrouble(10, 0, 1, 0, "");
  CurrentSegment = 10;
  ProcessTriggerEvents();
  EXPECT_EQ(SceneryTroubles[1].Done, 1);
  EXPECT_EQ(TriggerEvents[0].Active, 0);
  for (int row = 1; row <= EventTableRowCount; ++row) EXPECT_EQ(TriggerEventActive(row), 0) << row;
}

// ---- Scenario: the start signal ----

TEST_F(ScenarioEvents, StartSignalIsReleasedAtTheDepartureTime) {
  scenery = 4;
  ScenarioDepartureTime = 10 * 3600.0 + 32 * 60.0;
  StartMeter = 100;
  CurrentSegment = 103;
  SetTriggerEventActive(EventStartExitSignal, 1);
  // The clock equal to the departure time does not release the signal yet; one second later does,
  // if the train is still near its start.
  SimClock = ScenarioDepartureTime;
  ProcessTriggerEvents();
  EXPECT_EQ(TriggerEventActive(EventStartExitSignal), 1);
  SimClock += 1.0;
  CurrentSegment = 104;
  ProcessTriggerEvents();
  EXPECT_EQ(TriggerEventActive(EventStartExitSignal), 1) << "a train that has left keeps it";
  // Three segments from the start at 100 still counts as standing there, while 104, four away, did
  // not.
  CurrentSegment = 97;
  ProcessTriggerEvents();
  EXPECT_EQ(TriggerEventActive(EventStartExitSignal), 0);
}

// ---- Scenario: traffic entries ----

TEST_F(ScenarioEvents, RemovalTrafficWaitsGathersAndHandsOver) {
  scenery = 4;
  StartMeter = CurrentSegment = 50;
  TailSegment = 45;
  AddRemoval(60, -3, Entry({{"plac_wagon", 24.5f}, {"cup_wagon_with_a_long_name", 24.5f}}));
  AddRemoval(200, 36, Entry({{"gondola", 14.0f}}));
  TrafficTrain.Segment = 60;
  TrafficTrain.Vehicles[1].Object.X = TrackSegments[3][60].X1;
  // Leftovers of an earlier vehicle: loading the entry must clear them, or the new name would be
  // drawn with the old model.
  TrafficTrain.Vehicles[2].Object.Model = 9;
  TrafficTrain.Vehicles[2].Object.ModelResolved = 1;

  for (int pass = 1; pass <= 3; ++pass) {
    ProcessTriggerEvents();
    // Forty calls make one second of movement, so each pass is followed by the travel of one
    // second.
    for (int t = 0; t < 40; ++t) MoveTrafficTrains();
    EXPECT_EQ(TrafficTrain.Speed, 0.0) << pass;
    EXPECT_EQ(TrafficTrain.Vehicles[1].Object.X, 5900.0) << "stands while it waits";
  }
  EXPECT_EQ(TrafficTrain.VehicleCount, 2);
  EXPECT_EQ(TrafficTrain.Vehicles[2].Object.Name, "cup_wagon_with_a_lon") << "cut to 20 characters";
  EXPECT_EQ(TrafficTrain.Vehicles[2].Object.Name.size(), 20u);
  EXPECT_EQ(TrafficTrain.Vehicles[2].Object.Model, 0u);
  ProcessTriggerEvents();
  EXPECT_DOUBLE_EQ(TrafficTrain.Speed, 0.1) << "then gathers speed";

  // Gathering ends at the cruising speed, which it keeps.
  TrafficTrain.Speed = 10.95;
  ProcessTriggerEvents();
  EXPECT_NEAR(TrafficTrain.Speed, 11.05, 1e-9);
  for (int i = 0; i < 3; ++i) {
    ProcessTriggerEvents();
    EXPECT_EQ(TrafficTrain.Speed, RemovalCruiseSpeed);
  }

  // At the next entry's segment the next entry takes over, with its own vehicles and speed.
  TrafficTrain.Vehicles[1].Object.Model = 4;
  TrafficTrain.Vehicles[1].Object.TextureResolved = 1;
  TrafficTrain.Segment = 200;
  // The handover takes two passes: this one moves the index and empties the train, the next one
  // loads the gondola and sets 36 km/h, which is 10 m/s.
  ProcessTriggerEvents();
  EXPECT_EQ(RemovalTrafficState, 2);
  EXPECT_EQ(TrafficTrain.VehicleCount, 0);
  ProcessTriggerEvents();
  EXPECT_DOUBLE_EQ(TrafficTrain.Speed, 10.0);
  ASSERT_EQ(TrafficTrain.VehicleCount, 1);
  EXPECT_EQ(TrafficTrain.Vehicles[1].Object.Name, "gondola");
  EXPECT_EQ(TrafficTrain.Vehicles[1].Length, 14.0);
  EXPECT_EQ(TrafficTrain.Vehicles[1].Object.Model, 0u) << "a new entry's models are loaded";
  EXPECT_EQ(TrafficTrain.Vehicles[1].Object.TextureResolved, 0);
}

TEST_F(ScenarioEvents, RemovalTrainRunsAndStopsByItsEntriesSpeeds) {
  scenery = 4;
  StartMeter = CurrentSegment = 250;  // far ahead: the traffic train runs freely
  TailSegment = 245;
  AddRemoval(60, 36, Entry({{"plac_wagon", 24.5f}}));
  AddRemoval(100, -3, TSceneryTraffic{});  // no vehicles: the running train goes on as this entry
  TrafficTrain.Segment = 99;
  // Segment 99 ends at 9900, so 10 m from 9895 carries the lead into segment 100, where the second
  // entry takes over.
  TrafficTrain.Vehicles[1].Object.X = 9895.0;
  const auto second = [] {
    for (int t = 0; t < 40; ++t) MoveTrafficTrains();
  };

  ProcessTriggerEvents();
  second();
  EXPECT_NEAR(TrafficTrain.Vehicles[1].Object.X, 9905.0, 1e-6) << "36 km/h: 10 m in a second";
  ProcessTriggerEvents();
  ASSERT_EQ(RemovalTrafficState, 2) << "segment 100 reached";
  EXPECT_EQ(TrafficTrain.VehicleCount, 1) << "the same train goes on";
  for (int pass = 1; pass <= 3; ++pass) {
    ProcessTriggerEvents();
    // Read after the pass and before the movement, so the comparison covers the movement alone.
    const double x = TrafficTrain.Vehicles[1].Object.X;
    second();
    EXPECT_EQ(TrafficTrain.Speed, 0.0) << pass;
    EXPECT_EQ(TrafficTrain.Vehicles[1].Object.X, x) << pass << ": it stands while it waits";
  }
  ProcessTriggerEvents();
  EXPECT_DOUBLE_EQ(TrafficTrain.Speed, 0.1) << "then it sets off from rest";
}

TEST_F(ScenarioEvents, RemovalEntryBehindTheRunningTrainTakesItsLeadThere) {
  scenery = 4;
  StartMeter = CurrentSegment = 250;
  TailSegment = 245;
  AddRemoval(150, 36, Entry({{"plac_wagon", 24.5f}}));
  AddRemoval(100, 36, Entry({{"gondola", 14.0f}}));
  // The train is already beyond segment 100, so the second entry takes over in the first pass and
  // the lead goes back to the start of that segment, 9900. One movement call at 10 m/s then adds
  // 10 / 40 = 0.25 m.
  TrafficTrain.Segment = 150;
  TrafficTrain.Vehicles[1].Object.X = 14900.0;
  ProcessTriggerEvents();
  EXPECT_EQ(RemovalTrafficState, 2);
  EXPECT_EQ(TrafficTrain.Segment, 100);
  EXPECT_EQ(TrafficTrain.Vehicles[1].Object.X, 9900.0);
  MoveTrafficTrains();
  EXPECT_NEAR(TrafficTrain.Vehicles[1].Object.X, 9900.25, 1e-6) << "it runs on from segment 100";
  EXPECT_EQ(TrafficTrain.Segment, 100);
}

TEST_F(ScenarioEvents, RemovalEntryBelow0IsSetBehindTheOwnTrain) {
  scenery = 4;
  StartMeter = CurrentSegment = 150;
  TailSegment = 140;
  AddRemoval(100, 40, Entry({{"plac_wagon", 24.5f}}));
  AddRemoval(-120, 40, Entry({{"gondola", 14.0f}}));
  // Segment 125 is beyond 120, the size of the negative position, so the entry is due. The train
  // is then set to 130, ten segments behind the tail at 140, and not to 120; 12900 is where
  // segment 130 begins.
  TrafficTrain.Segment = 125;
  ProcessTriggerEvents();
  EXPECT_EQ(RemovalTrafficState, 2);
  EXPECT_EQ(TrafficTrain.Segment, 130);
  EXPECT_EQ(TrafficTrain.Vehicles[1].Object.X, 12900.0);
}

TEST_F(ScenarioEvents, OncomingEntryStartsWhenTheTrainsMeetAfterItsStartTime) {
  scenery = 4;
  CurrentSegment = StartMeter = 50;
  TSceneryTraffic e = Entry({{"er9_gol", 20.6f}, {"er9_hv", 20.6f}});
  e.StartTime = 10 * 3600.0 + 36 * 60.0;
  // In m/s, unlike the removal entries' km/h: the train's speed is later expected to be the same
  // 20.
  e.Speed = 20.0f;
  e.Distance = 3000;
  OncomingTraffic = {TSceneryTraffic{}, e};
  OncomingTrafficCount = 1;
  TrafficPathIndex = 1;
  SecondTrain.Vehicles[1].Object.Model = 3;
  // The path of 5000 is already beyond the distance of 3000, so only the start time holds the
  // train back here.
  SimClock = e.StartTime;
  PathCoordinate = 5000.0;
  ProcessTriggerEvents();
  EXPECT_EQ(TriggerEventActive(EventOncomingTrain), 0) << "not before its start time";
  // Ten seconds at 20 m/s put the oncoming train 200 m along. With the own 2700 that makes 2900,
  // with 2801 it makes 3001, and the trains meet.
  SimClock += 10.0;
  PathCoordinate = 2700.0;
  ProcessTriggerEvents();
  EXPECT_EQ(TriggerEventActive(EventOncomingTrain), 0) << "200 + 2700 is not yet 3000";
  PathCoordinate = 2801.0;
  ProcessTriggerEvents();
  EXPECT_EQ(TriggerEventActive(EventOncomingTrain), 1);
  EXPECT_EQ(SecondTrain.VehicleCount, 2);
  EXPECT_EQ(SecondTrain.Vehicles[1].Object.Name, "er9_gol");
  EXPECT_EQ(SecondTrain.Vehicles[1].Object.Model, 0u);
  EXPECT_EQ(SecondTrain.Speed, 20.0);
  EXPECT_EQ(TrafficPathIndex, 0) << "no entry left";
}

}  // namespace
