// The driver's brake valve (equalising reservoir, relay part, sounds) and the independent valve.
#include "tests/air/air_fixture.h"

namespace orvtest {
namespace {

// The three volumes are members, so successive Run calls in one test continue from the pressures
// the last call left. A case that needs a known start has to set them again, and an expected
// result has to be copied from them before Run changes them.
class BrakeValves : public AirTest {
 protected:
  void SetUp() override {
    AirTest::SetUp();
    AddEventRows();
    LocoSectionCount = 1;
  }

  // Runs the valve on the test's volumes and returns the valve state it set.
  std::uint8_t Run(std::uint8_t position, std::uint8_t pipeCock = 1, std::uint8_t supply = 1) {
    // No test expects state 77, so a position that fails to write the state is caught by the
    // comparison with 0, 1 or 2.
    std::uint8_t state = 77;
    UpdateDriverBrakeValve(position, pipeCock, supply, state, pipe_, main_, equalising_);
    return state;
  }
  float Gain(int slot) { return sink_->Slots[static_cast<std::size_t>(slot)].Gain; }

  TAirVolume pipe_ = Volume(40, 5.0f);
  TAirVolume main_ = Volume(1800, 8.0f);
  TAirVolume equalising_ = Volume(20, 5.0f);
};

TEST_F(BrakeValves, TrainPositionOverchargesThePipeByTheShortfall) {
  // Charging 5.0 and E 4.8: the pipe follows 5.0 + 0.2; at 5.0 it is 0.2 below, orifice 4.
  equalising_.Pressure = 4.8f;
  EXPECT_EQ(Run(ValveTrain, 1, 0), 0);
  // The gap of 0.2 gives orifice 0.2 * 8 / 0.4 = 4 and a gain of 0.1. The sound follows the
  // orifice asked for, so it is heard although the shut supply lets no air in.
  EXPECT_NEAR(Gain(15), (4.0 - 1) / 30, 1e-5);  // inlet sound at x = 4
  EXPECT_EQ(pipe_.Pressure, 5.0f);              // no supply: nothing to fill from
  EXPECT_FLOAT_EQ(equalising_.Pressure, 4.8f - 0.0002f);

  // With the supply open the equalising reservoir is refilled first (shortfall above 0.1: 2.13).
  equalising_.Pressure = 4.8f;
  TAirVolume m = main_, e = equalising_;
  FlowBetweenAirVolumes(m, e, 2.13);
  // The target uses the equalising pressure after its refill, so the overcharge is a little under
  // 0.2. Working from the old 4.8 would give too large an orifice.
  const double target = 5.0 + (5.0 - e.Pressure);
  // The relay part draws on a main reservoir that has already fed the equalising one, so this copy
  // is made from m and not from main_.
  TAirVolume m2 = m, p = pipe_;
  FlowBetweenAirVolumes(m2, p, (target - 5.0) * 8 / 0.4);
  Run(ValveTrain);
  EXPECT_FLOAT_EQ(equalising_.Pressure, e.Pressure - 0.0002f);
  EXPECT_FLOAT_EQ(pipe_.Pressure, p.Pressure);

  // A small shortfall refills through 1.0.
  equalising_.Pressure = 4.95f;
  e = equalising_;
  TAirVolume m3 = main_;
  FlowBetweenAirVolumes(m3, e, 1.0);
  Run(ValveTrain, 0, 1);
  EXPECT_FLOAT_EQ(equalising_.Pressure, e.Pressure - 0.0002f);
}

TEST_F(BrakeValves, TrainPositionWithALowMainReservoirFollowsIt) {
  main_.Pressure = 4.5f;
  equalising_.Pressure = 5.0f;
  pipe_.Pressure = 4.5f;
  // Main reservoir and pipe both stand at 4.5, so no air can pass between them. The gain of about
  // 0.233 still appears because the orifice comes from the gap to the target.
  Run(ValveTrain, 1, 1);
  // Target max(M, E) = 5.0: the pipe is 0.5 below, full inlet 8.
  EXPECT_NEAR(Gain(15), (8.0 - 1) / 30, 1e-5);
}

// At most one of fill and vent is nonzero in a case, because the relay part either feeds the pipe
// or blows it off.
struct FollowCase {
  const char* name;
  float pipe;
  double fill;  // orifice from the main reservoir, 0 none
  double vent;  // orifice of the vent, 0 none
  double inletGain, outletGain;
};

// The inlet orifice is 20 times the gap, held between 1 and 8: 0.2 gives 4, 0.5 would give 10 and
// is cut to 8, 0.02 would give 0.4 and is raised to 1. The vent is 12.5 times the excess, held
// between 0.4 and 5: 0.3 gives 3.75. At the lower limits the gain formulas reach 0 or less, hence
// no sound.
TEST_F(BrakeValves, RelayFollowUpOrifices) {
  // Lap with feed: the pipe follows the equalising reservoir at 5.0.
  const FollowCase cases[] = {
      {"0.2 below: 4", 4.8f, 4.0, 0, (4.0 - 1) / 30, 0},
      {"0.5 below: the full 8", 4.5f, 8.0, 0, (8.0 - 1) / 30, 0},
      {"0.02 below: at least 1, no sound", 4.98f, 1.0, 0, 0, 0},
      {"0.3 above: vent 3.75", 5.3f, 0, 3.75, 0, (3.75 - 0.5) / 7},
      {"1.0 above: vent 5", 6.0f, 0, 5.0, 0, (5.0 - 0.5) / 7},
      {"0.02 above: at least 0.4, no sound", 5.02f, 0, 0.4, 0, 0},
      {"equal: nothing", 5.0f, 0, 0, 0, 0},
  };
  for (const FollowCase& c : cases) {
    pipe_.Pressure = c.pipe;
    TAirVolume m = main_, p = pipe_;
    if (c.fill > 0) FlowBetweenAirVolumes(m, p, c.fill);
    if (c.vent > 0) VentAirVolume(p, c.vent);
    EXPECT_EQ(Run(ValveLapWithFeed), 1) << c.name;
    EXPECT_NEAR(pipe_.Pressure, p.Pressure, 1e-6) << c.name;
    EXPECT_NEAR(Gain(15), c.inletGain, 2e-4) << c.name;
    EXPECT_NEAR(Gain(16), c.outletGain, 2e-4) << c.name;
    // A fill draws on the main reservoir, so it is put back to 8.0 for the next case. The
    // equalising reservoir is not reset: the cases rely on this position leaving it at 5.0.
    main_.Pressure = 8.0f;
  }
}

// The pipe is 1.0 below the equalising reservoir and the supply is open, a gap that does move air
// once the cock is open. The comparisons are exact, so even the small leak of the train position
// would fail here.
TEST_F(BrakeValves, LapWithoutThePipeCockMovesNoAir) {
  pipe_.Pressure = 4.0f;
  equalising_.Pressure = 5.0f;
  EXPECT_EQ(Run(ValveLap, 0, 1), 1);
  EXPECT_EQ(pipe_.Pressure, 4.0f);
  EXPECT_EQ(equalising_.Pressure, 5.0f);
  EXPECT_EQ(main_.Pressure, 8.0f);
}

TEST_F(BrakeValves, LapFeedsThePipeFromTheEqualisingReservoir) {
  struct Case {
    float pipe;
    double orifice;
  };
  // The feed orifice depends on the gap: 1.0 below gives 4.0, and 0.1 below gives 1.5.
  for (const Case c : {Case{4.0f, 4.0}, Case{4.9f, 1.5}}) {
    pipe_.Pressure = c.pipe;
    // The previous case fed the pipe from this reservoir, so it has to be refilled before the
    // copies are taken.
    equalising_.Pressure = 5.0f;
    TAirVolume e = equalising_, p = pipe_, m = main_;
    FlowBetweenAirVolumes(e, p, c.orifice);
    Run(ValveLap, 1, 0);  // without supply the relay part cannot add more
    EXPECT_FLOAT_EQ(equalising_.Pressure, e.Pressure) << c.pipe;
    EXPECT_FLOAT_EQ(pipe_.Pressure, p.Pressure) << c.pipe;
    EXPECT_EQ(main_.Pressure, m.Pressure);
  }
}

TEST_F(BrakeValves, BrakingPositionsVentTheEqualisingReservoir) {
  struct Case {
    std::uint8_t position;
    double orifice;
  };
  // A vent lowers a pressure p by sqrt(6e-06 * p) * orifice squared * 20 / volume. From 5.0 in a
  // volume of 20, service takes about 0.029 a call and slow service about 0.003. The 0.0002 leak
  // of the train position is not added here.
  for (const Case c : {Case{ValveSlowService, 0.75}, Case{ValveService, 2.3}, Case{ValveEmergency, 4.0}}) {
    equalising_.Pressure = 5.0f;
    TAirVolume e = equalising_;
    VentAirVolume(e, c.orifice);
    EXPECT_EQ(Run(c.position, 0, 1), 2);
    EXPECT_FLOAT_EQ(equalising_.Pressure, e.Pressure) << int(c.position);
  }
}

TEST_F(BrakeValves, ServiceBrakingLowersThePipeWithTheEqualisingReservoir) {
  // At orifice 2.3, a hundred calls bring the equalising reservoir from 5.0 to about 2.5, well
  // past the limit of 4.0.
  for (int call = 0; call < 100; ++call) Run(ValveService);
  EXPECT_LT(equalising_.Pressure, 4.0f);
  EXPECT_NEAR(pipe_.Pressure, equalising_.Pressure, 0.4);  // the relay part lags while E falls
  // Lap with feed stops venting the equalising reservoir, so the pipe can catch up and the
  // tolerance shrinks from 0.4 to 0.05.
  for (int call = 0; call < 100; ++call) Run(ValveLapWithFeed);
  EXPECT_NEAR(pipe_.Pressure, equalising_.Pressure, 0.05);
}

TEST_F(BrakeValves, EmergencyEmptiesThePipeLoudly) {
  // Word 2 would stay set in lap with feed, so finding 0 afterwards shows that the emergency
  // position clears the fault.
  SetEvent(EventKranOverZolotnik, 2);
  EpkSoundGain = 0.05f;
  pipe_.Pressure = 0.8f;
  EXPECT_EQ(Run(ValveEmergency), 2);
  EXPECT_EQ(TriggerEvents[EventKranOverZolotnik].Active, 0);
  // The orifice in the gain is 4 * p + 1, with p the pipe pressure after this call's vent, and
  // EpkSoundGain is added on top. Using the starting 0.8 would give too loud a value.
  EXPECT_NEAR(Gain(16), (4.0 * pipe_.Pressure + 1 - 0.5) / 7 + 0.05, 1e-5);

  pipe_.Pressure = 5.0f;
  int calls = 0;
  while (pipe_.Pressure > 0 && calls < 100) {
    Run(ValveEmergency);
    ++calls;
  }
  EXPECT_EQ(pipe_.Pressure, 0.0f);
  EXPECT_LT(calls, 60);
  Run(ValveEmergency);  // an empty pipe has nothing left to blow off
  EXPECT_NEAR(Gain(16), 0.05, 1e-6);
}

TEST_F(BrakeValves, ReleasePositionFillsFromTheMainReservoir) {
  pipe_.Pressure = 3.0f;
  equalising_.Pressure = 3.0f;
  TAirVolume m = main_, p = pipe_, e = equalising_;
  // The pipe is filled first and the equalising reservoir second, both from the same main
  // reservoir copy. The train position works the other way round, refilling the equalising
  // reservoir first.
  FlowBetweenAirVolumes(m, p, 10);
  FlowBetweenAirVolumes(m, e, 2.13);
  EXPECT_EQ(Run(ValveRelease), 0);
  EXPECT_FLOAT_EQ(pipe_.Pressure, p.Pressure);
  EXPECT_FLOAT_EQ(equalising_.Pressure, e.Pressure - 0.0002f);
  EXPECT_FLOAT_EQ(main_.Pressure, m.Pressure);

  // Without the pipe cock only the equalising reservoir fills; without supply nothing does.
  pipe_.Pressure = 3.0f;
  Run(ValveRelease, 0, 1);
  EXPECT_EQ(pipe_.Pressure, 3.0f);
  const float e2 = equalising_.Pressure;
  Run(ValveRelease, 1, 0);
  EXPECT_EQ(pipe_.Pressure, 3.0f);
  EXPECT_FLOAT_EQ(equalising_.Pressure, e2 - 0.0002f);
}

TEST_F(BrakeValves, EqualisingLeakStopsAtZero) {
  equalising_.Pressure = 0.0001f;
  // The leak of 0.0002 is more than the 0.0001 left, so a plain subtraction would end at -0.0001.
  Run(ValveTrain, 0, 0);
  EXPECT_EQ(equalising_.Pressure, 0.0f);
  Run(ValveSlowService, 0, 0);  // venting an empty reservoir stays a number
  EXPECT_EQ(equalising_.Pressure, 0.0f);
}

TEST_F(BrakeValves, PositionSoundIndexes) {
  struct Case {
    std::uint8_t position;
    float index;  // -1: no position sound
  };
  const Case cases[] = {{ValveRelease, 0},     {ValveTrain, 1},   {ValveLap, 2},       {ValveLapWithFeed, 3},
                        {ValveSlowService, 4}, {ValveService, 5}, {ValveEmergency, 6}, {9, -1}};
  for (const Case c : cases) {
    // Slot state 1 receives the index of the position sound. No position uses 99, so finding it
    // afterwards means that nothing was written.
    SlotStates[1].store(99);
    Run(c.position);
    EXPECT_EQ(SlotStates[1].load(), c.index < 0 ? 99 : c.index) << int(c.position);
  }
  // Release without the pipe cock plays nothing.
  SlotStates[1].store(99);
  Run(ValveRelease, 0, 1);
  EXPECT_EQ(SlotStates[1].load(), 99);
}

TEST_F(BrakeValves, UnknownPositionLeavesStateAndAirAlone) {
  // The valve is called directly because Run starts from 77; here a real state, 1, has to survive
  // the call.
  std::uint8_t state = 1;
  pipe_.Pressure = 4.0f;
  UpdateDriverBrakeValve(7, 1, 1, state, pipe_, main_, equalising_);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(pipe_.Pressure, 4.0f);
  EXPECT_EQ(equalising_.Pressure, 5.0f);
  EXPECT_EQ(sink_->Slots[15].Plays, 1);  // the inlet and outlet requests still go out
  EXPECT_EQ(Gain(15), 0.0f);
}

TEST_F(BrakeValves, CylinderReleaseSoundRampsTowardHalfTheReleases) {
  struct Case {
    float valveFlow;
    double locoRelease, groupRelease;
    bool groups;
    double target;
  };
  // In the first case the flow of 0.8 and the group's 1.0 add 0.1 each and the locomotive 0.3, so
  // the target is 0.5 / 2 = 0.25. Calls then give 0.1, 0.2, 0.25 and stay there. A flow of -0.5
  // counts in full, while 0.05 either way counts as nothing.
  const Case cases[] = {
      {0.8f, 0.3, 1.0, true, (0.1 + 0.3 + 0.1) / 2},
      {-0.5f, 0, 0, false, 0.5 / 2},
      {0.05f, 0, 0, false, 0},
      {-0.05f, 0.2, 3.0, false, 0.2 / 2},  // no groups: the group's release is not counted
  };
  for (const Case c : cases) {
    SlotStates[14].store(0);
    IndependentValveFlow = c.valveFlow;
    LocoSections[1].Brake.ReleaseAmount = c.locoRelease;
    Wagons.Resize(1);
    WagonCount = 0;
    if (c.groups) SetGroups({MakeGroup(5, false, 5.0f, false)});
    // Groups are numbered from 1. Without groups Wagons holds just element 0, so an unguarded
    // write to element 1 would be out of range.
    if (Wagons.size() > 1) Wagons[1].ReleaseAmount = c.groupRelease;
    for (int call = 0; call < 10; ++call) {
      Run(ValveLapWithFeed, 0, 0);
      EXPECT_NEAR(SlotStates[14].load(), std::min(0.1 * (call + 1), c.target), 1e-6) << c.valveFlow << " call " << call;
    }
  }
}

TEST_F(BrakeValves, InstructorFaultsOverchargeTheEqualisingReservoir) {
  equalising_.Pressure = 5.0f;
  SetEvent(EventKranOverReduktor, 1);
  TAirVolume m = main_, e = equalising_;
  FlowBetweenAirVolumes(m, e, 0.5);
  Run(ValveLapWithFeed, 0, 0);  // lap: the reducer fault does not act
  EXPECT_EQ(equalising_.Pressure, 5.0f);
  // In the train position the fault feeds the reservoir through 0.5 even with the supply shut and
  // no shortfall, and the usual leak comes off afterwards.
  Run(ValveTrain, 0, 0);
  EXPECT_FLOAT_EQ(equalising_.Pressure, e.Pressure - 0.0002f);
  // Cleared so that a rise in the cases below can come from the other fault alone.
  SetEvent(EventKranOverReduktor, 0);

  struct Case {
    std::int16_t word;
    bool flows;
    std::int16_t after;
  };
  // Word 2 feeds the reservoir and stays set, 4 feeds it and is cleared by the same call, while 0
  // and -1 do nothing and are kept.
  for (const Case c : {Case{2, true, 2}, Case{4, true, 0}, Case{0, false, 0}, Case{-1, false, -1}}) {
    equalising_.Pressure = 5.0f;
    SetEvent(EventKranOverZolotnik, c.word);
    Run(ValveLapWithFeed, 0, 0);
    EXPECT_EQ(equalising_.Pressure > 5.0f, c.flows) << c.word;
    EXPECT_EQ(TriggerEvents[EventKranOverZolotnik].Active, c.after) << c.word;
  }
}

struct IndependentCase {
  const char* name;
  std::uint16_t valve;
  std::uint8_t enabled, feed;
  float target, pressure;
  double vent, fill;  // orifices, 0 none
};

TEST_F(BrakeValves, IndependentValveOrifices) {
  // A negative target means release, through a fixed orifice of 6 for valve 254 and 7 for 215.
  // Filling needs a gap beyond 0.2: 1.85 is 0.15 below the target and holds, 1.7 is 0.3 below and
  // fills.
  const IndependentCase cases[] = {
      {"254 release position: fixed 6", 254, 1, 1, -1.0f, 3.0f, 6, 0},
      {"254 target 0: 6", 254, 1, 1, 0.0f, 3.0f, 6, 0},
      {"254 target 3 at 3.5: 3", 254, 1, 1, 3.0f, 3.5f, 3, 0},
      {"215 target -1: 7", 215, 1, 1, -1.0f, 3.0f, 7, 0},
      {"target 2.0 at 1.85: within 0.2", 254, 1, 1, 2.0f, 1.85f, 0, 0},
      {"target 2.0 at 1.7: fills through 3", 254, 1, 1, 2.0f, 1.7f, 0, 3},
      {"no feed", 254, 1, 0, 2.0f, 1.0f, 0, 0},
      {"not enabled", 254, 0, 1, -1.0f, 3.0f, 0, 0},
  };
  for (const IndependentCase& c : cases) {
    TAirVolume supply = Volume(100, 6.0f);
    TAirVolume cylinder = Volume(20, c.pressure);
    TAirVolume s = supply, cyl = cylinder;
    if (c.vent > 0) VentAirVolume(cyl, c.vent);
    if (c.fill > 0) FlowBetweenAirVolumes(s, cyl, c.fill);
    // Starts at 9 so that a valve which is not enabled has to write 0 rather than leave the old
    // flow standing.
    IndependentValveFlow = 9;
    UpdateIndependentBrakeValve(c.valve, c.enabled, c.feed, c.target, supply, cylinder);
    EXPECT_FLOAT_EQ(cylinder.Pressure, cyl.Pressure) << c.name;
    EXPECT_FLOAT_EQ(supply.Pressure, s.Pressure) << c.name;
    // The flow is taken from the cylinder pressure after the step. It is a difference, not air
    // moved: with no feed and a target of 2.0 at 1.0 it is still 1.0. In release it is -1.2 times
    // the pressure, so about -3.6 near 3.0.
    const double flow = c.enabled != 1 ? 0 : c.target >= 0 ? c.target - cyl.Pressure : -1.2 * cyl.Pressure;
    EXPECT_NEAR(IndependentValveFlow, flow, 1e-5) << c.name;
  }
}

}  // namespace
}  // namespace orvtest
