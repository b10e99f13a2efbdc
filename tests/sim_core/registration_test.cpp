// Side effects of the registration procedures beyond storing their arguments.
#include <functional>
#include <string>
#include <thread>

#include "tests/sim_core/registration_fixture.h"

namespace {

// Runs the registration procedures against empty tables and checks what else they change: clamped
// values, id maps, other records and refusals. The table kCases drives one parameterised test, in
// which Register makes the calls and Check then reads the global tables. The TEST_F cases below
// cover longer sequences, threads, placeholders and capacity limits. The fixture resets the tables
// around each test, so expected record numbers count from 1, with record 0 as the placeholder for
// unknown ids.
struct SideEffectCase {
  std::string Name;
  std::function<void()> Register;
  std::function<void()> Check;
};

class RegistrationSideEffect : public RegistrationTest, public ::testing::WithParamInterface<SideEffectCase> {};

TEST_P(RegistrationSideEffect, Holds) {
  GetParam().Register();
  GetParam().Check();
}

const SideEffectCase kCases[] = {
    {"ContactAboveOneStoredAsOne", [] { RegisterCircuitElement(10, 10, 0, 5, 0, 0, 0, 0); },
     [] {
       // The count is asserted first, so that a refused registration ends the check before record
       // 1 is read.
       ASSERT_EQ(CircuitElementCount, 1);
       EXPECT_EQ(CircuitElements[1].Contact, 1);
       EXPECT_EQ(CircuitElements[1].Potential, 0);
       EXPECT_EQ(CircuitElementIndex[10], 1);
     }},
    {"NegativeParentKeptForRelayOutputs", [] { RegisterCircuitElement(8, -15, 0, 0, 0, 0, 0, 0); },
     [] { EXPECT_EQ(ElementById(8).ParentId, -15); }},
    {"RedeclaredIdRepointsMapAndKeepsFirstRecord",
     [] {
       RegisterCircuitElement(100, 100, 0, 1, 0, 0, 0, 0);
       RegisterCircuitElement(999, 999, 0, 1, 0, 0, 0, 0);
       RegisterCircuitElement(100, 100, 0, 0, 0, 0, 0, 0);
     },
     [] {
       // Three registrations make three records. The map follows the latest one for id 100, while
       // record 1 stays in the table under the same id.
       EXPECT_EQ(CircuitElementIndex[100], 3);
       EXPECT_EQ(CircuitElements[1].Id, 100u);
     }},
    {"LinkToReturnNodeIsOneWay",
     [] {
       AddCircuitLink(12, 999, 0);
       AddCircuitLink(12, 13, 0);
     },
     [] {
       ASSERT_EQ(CircuitLinkCount, 2);
       // 999 is treated as the return node: the link from 12 to it gets Flag 1, while the ordinary
       // link from 12 to 13 gets 0.
       EXPECT_EQ(CircuitLinks[1].Flag, 1);
       EXPECT_EQ(CircuitLinks[2].Flag, 0);
     }},
    {"KindWrappersStoreTheirKind",
     [] {
       AddSchemeLineKind0(1, 1, 0, 0, 1, 1);
       AddSchemeLineKind1(1, 1, 0, 0, 1, 1);
       AddSchemeLineKind3(1, 1, 0, 0, 1, 1);
       // This is the one call whose second argument is 2, read back below as Sheet, so a wrapper
       // that swapped its first two arguments would be noticed.
       AddSchemeLineKind6(1, 2, 0, 0, 1, 1);
     },
     [] {
       ASSERT_EQ(SchemeLineCount, 4);
       EXPECT_EQ(SchemeLines[1].Kind, 0);
       EXPECT_EQ(SchemeLines[2].Kind, 1);
       EXPECT_EQ(SchemeLines[3].Kind, 3);
       EXPECT_EQ(SchemeLines[4].Kind, 6);
       EXPECT_EQ(SchemeLines[4].Sheet, 2);
     }},
    {"FirstSheetWithoutFileHasNoTexture", [] { RegisterSchemeSheet("", "1 section with a long name over 25"); },
     [] {
       ASSERT_EQ(SchemeSheetCount, 1);
       // No earlier sheet exists whose picture could be shared, so texture and width stay 0.
       EXPECT_EQ(SchemeSheets[1].Texture, 0);
       EXPECT_EQ(SchemeSheets[1].Width, 0);
       EXPECT_FLOAT_EQ(SchemeSheets[1].Zoom, 1.0f);
       // The name is cut to 25 characters, which ends it inside the word "name".
       EXPECT_EQ(SchemeSheets[1].Name, "1 section with a long nam");
     }},
    {"ControlAbovePositiveMaximumClamped", [] { RegisterCabControl(340, 5, 0, 3, 0, 0, 0, 1.0f); },
     [] {
       // Position 5 with a maximum of 3 is brought down to 3. The next two cases show that a
       // maximum of 0 or -3 sets no upper limit.
       EXPECT_EQ(CabControls[1].Position, 3);
       EXPECT_EQ(CabControlIndex[340], 1);
     }},
    {"ControlWithZeroMaximumKeepsPosition", [] { RegisterCabControl(341, 5, 0, 0, 0, 0, 0, 1.0f); },
     [] { EXPECT_EQ(CabControls[1].Position, 5); }},
    {"ControlWithNegativeMaximumKeepsPosition", [] { RegisterCabControl(342, 5, 0, -3, 0, 0, 0, 1.0f); },
     [] {
       EXPECT_EQ(CabControls[1].Position, 5);
       EXPECT_EQ(CabControls[1].MaxPosition, -3);
     }},
    {"BreakerOnElementTakesItOver",
     [] {
       RegisterCircuitElement(2101, 2101, 0, 1, 0, 0, 0, 0);
       RegisterBreaker(2101, 10, 20, 5, 1, 2, 1.0f);
     },
     [] {
       // The element was registered with contact 1 and load 0, and the breaker changes both in the
       // element's own record. The element therefore has to be registered first; a breaker whose
       // id has no element changes none, as the next case shows.
       EXPECT_EQ(ElementById(2101).Load, 100);
       EXPECT_EQ(ElementById(2101).Contact, 0);
       EXPECT_EQ(Breakers[1].State, 1);
       EXPECT_EQ(Breakers[1].Armed, 1);
       EXPECT_EQ(BreakerIndex[2101], 1);
     }},
    {"BreakerOnNoElementTouchesNoElement",
     [] {
       RegisterCircuitElement(2101, 2101, 0, 1, 0, 0, 0, 0);
       RegisterBreaker(2102, 10, 20, 0, 1, 1, 1.0f);
     },
     [] {
       EXPECT_EQ(ElementById(2101).Load, 0);
       EXPECT_EQ(ElementById(2101).Contact, 1);
       // An unknown id resolves to record 0, so an unguarded write would land there and be seen by
       // later lookups of other unknown ids.
       EXPECT_EQ(CircuitElements[0].Contact, 0);
       EXPECT_EQ(CircuitElements[0].Load, 0);
     }},
    {"NegativePanelSwitchIsInverted",
     [] {
       RegisterPanelSwitch(-4711, 1, 1, 0, 0, 0, 0, 1.0f);
       // INT32_MIN has no positive counterpart in signed 32 bits; its magnitude, 2147483648, fits
       // only when the id is kept unsigned.
       RegisterPanelSwitch(INT32_MIN, 1, 1, 0, 0, 0, 0, 1.0f);
     },
     [] {
       EXPECT_EQ(PanelSwitches[1].Id, 4711u);
       EXPECT_EQ(PanelSwitches[1].Inverted, 1);
       EXPECT_EQ(PanelSwitches[2].Id, 2147483648u);
       EXPECT_EQ(PanelSwitches[2].Inverted, 1);
     }},
    {"OpenDoorOpensItsInterlock",
     [] {
       RegisterCircuitElement(512, 512, 0, 1, 0, 0, 0, 0);
       RegisterDoor(0, 2, 0, 0, 10, 10, 512, 0);
       RegisterDoor(7, 2, 0, 0, 10, 10, 0, 1);
     },
     [] {
       // The element began with contact 1, and registering the door that names it clears that to
       // 0.
       EXPECT_EQ(ElementById(512).Contact, 0);
       EXPECT_EQ(Doors[2].Closed, 1);
     }},
    {"SolenoidValveCreatesItsAirVolume", [] { RegisterSolenoidValve(-4711, 902, 3, 1, 5, 6, 180, 0.5); },
     [] {
       EXPECT_EQ(SolenoidValves[1].Id, -4711);
       EXPECT_EQ(SolenoidValves[1].Open, 0);
       // The valve keeps its signed id, but its air volume is filed under the absolute value,
       // -4711 giving 4711, since the volume map takes no negative ids.
       ASSERT_EQ(AirVolumeIndexOf(4711), 1);
       EXPECT_FLOAT_EQ(AirVolumes[1].Volume, 1.0f);
       EXPECT_FLOAT_EQ(AirVolumes[1].Pressure, 0.0f);
     }},
    {"SecondAirVolumeWithSameIdRepointsMap",
     [] {
       RegisterAirVolume(902, 1000.0f, 9.0f);
       RegisterAirVolume(902, 500.0f, 8.0f);
     },
     [] {
       EXPECT_EQ(AirVolumeIndexOf(902), 2);
       EXPECT_FLOAT_EQ(AirVolumes[2].Volume, 500.0f);
     }},
    {"HandbrakeAppliedUnlessNegative",
     [] {
       RegisterHandbrake(0, 1, 0, 0, 1.0f, 3);
       // No picture is loaded here, so the handles are set by hand; the second registration has to
       // copy them from record 1.
       Handbrakes[1].TextureOff = 41;
       Handbrakes[1].TextureOn = 42;
       RegisterHandbrake(-1, 18, 0, 0, 1.0f, 3);
     },
     [] {
       EXPECT_EQ(Handbrakes[1].Applied, 1);
       EXPECT_EQ(Handbrakes[2].Applied, 0);
       EXPECT_EQ(Handbrakes[2].TextureOff, 41);
       EXPECT_EQ(Handbrakes[2].TextureOn, 42);
       EXPECT_EQ(HandbrakeIndex[18], 2);
     }},
    {"NamesCutToTheirLength",
     [] {
       AddTriggerEvent("an event name over twenty", 0, 0);
       RegisterCabPage(0, 0, 0, 0, 0, "", std::string(60, 'x'));
     },
     [] {
       // Event names are kept to 20 characters and page captions to 50, so the 60-character
       // caption loses its last 10.
       EXPECT_EQ(TriggerEvents[1].Name, "an event name over t");
       EXPECT_EQ(CabPages[1].Caption.size(), 50u);
       EXPECT_EQ(CabPages[1].Texture, 0);
     }},
    {"ThermalElementMapsItsElement",
     [] {
       RegisterCircuitElement(2390, 2390, 1, 1, 0, 0, 0, 0);
       RegisterThermalElement(1, 0, 0, 5, 5, 2.0f, 1.0f, 2390,
                              reinterpret_cast<std::uint8_t*>(&ElementById(2390).Potential));
     },
     [] {
       EXPECT_EQ(ThermalElementIndex[2390], 1);
       // Fan has to be the address of the live element field, so that later changes of Potential
       // are seen through it.
       EXPECT_EQ(ThermalElements[1].Fan, reinterpret_cast<std::uint8_t*>(&CircuitElements[1].Potential));
     }},
};

// The case name becomes part of the test name, where gtest accepts letters, digits and underscores
// and requires each name to be unique.
INSTANTIATE_TEST_SUITE_P(Cases, RegistrationSideEffect, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.Name; });

TEST_F(RegistrationTest, ClearFaultsClosesKindZeroEmptiesListAndUntripsThermals) {
  RegisterCircuitElement(700, 700, 0, 0, 0, 0, 0, 0);
  RegisterCircuitElement(701, 701, 0, 0, 0, 0, 0, 0);
  RegisterThermalElement(1, 0, 0, 1, 1, 1.0f, 1.0f, 700, nullptr);
  RegisterThermalElement(1, 0, 0, 1, 1, 1.0f, 1.0f, 701, nullptr);
  // Both non-zero states have to return to 0, while the temperature is kept: clearing faults does
  // not cool the element.
  ThermalElements[1].State = 1;
  ThermalElements[1].Temperature = 104.5f;
  ThermalElements[2].State = 2;
  // The second argument is the fault kind. Kind 0 has its contact set back to 1 on clearing; kind
  // 1 does not.
  ScheduleFault(700, 0, 30);
  ScheduleFault(701, 1, 30);
  ASSERT_EQ(PendingFaultCount, 2);

  ClearFaults();

  EXPECT_EQ(PendingFaultCount, 0);
  // Clearing also drops the unused element 0, so the next ScheduleFault has to add it again before
  // it can store fault 1.
  EXPECT_TRUE(PendingFaults.empty());
  EXPECT_EQ(ElementById(700).Contact, 1);
  EXPECT_EQ(ElementById(701).Contact, 0);  // other kinds leave the contact alone
  EXPECT_EQ(ThermalElements[1].State, 0);
  EXPECT_FLOAT_EQ(ThermalElements[1].Temperature, 104.5f);
  EXPECT_EQ(ThermalElements[2].State, 0);

  ScheduleFault(701, 2, 5);  // the list grows again after being emptied
  EXPECT_EQ(PendingFaultCount, 1);
  EXPECT_EQ(PendingFaults[1].ElementId, 701u);
}

TEST_F(RegistrationTest, FaultsScheduledFromTwoThreadsAreAllKept) {
  auto schedule = [](std::uint32_t id) {
    // Each thread appends 500 faults. Without locking inside ScheduleFault, appends could
    // overwrite one another and the total fall short of 1000.
    for (int i = 0; i < 500; ++i) ScheduleFault(id, 1, static_cast<std::uint16_t>(i));
  };
  std::thread a(schedule, 1);
  std::thread b(schedule, 2);
  a.join();
  b.join();
  std::lock_guard<std::mutex> lock(PendingFaultsMutex);
  EXPECT_EQ(PendingFaultCount, 1000);
  // The 1000 faults plus the unused element 0.
  EXPECT_EQ(PendingFaults.size(), 1001u);
}

TEST_F(RegistrationTest, UnregisteredIdsResolveToThePlaceholder) {
  EXPECT_EQ(CircuitElements.size(), 1u);  // record 0 exists before any registration
  RegisterCircuitElement(5, 5, 0, 1, 0, 0, 0, 0);
  // Addresses are compared, not values, to show that the lookup returns record 0 itself. Id 6 was
  // not registered, and the two ids after it lie outside the map.
  EXPECT_EQ(&ElementById(6), &CircuitElements[0]);
  EXPECT_EQ(&ElementById(-1), &CircuitElements[0]);
  EXPECT_EQ(&ElementById(10'000'000), &CircuitElements[0]);
  EXPECT_EQ(ControlIndexOf(10'000'000), 0);
  EXPECT_EQ(AirVolumeIndexOf(200'001), 0);
}

TEST_F(RegistrationTest, AResetForgetsWhatWasWrittenIntoThePlaceholder) {
  // A write through an unregistered id lands in record 0; the next load must not find it there.
  CabControls[static_cast<std::size_t>(ControlIndexOf(340))].Position = 1;
  Breakers[0].State = 1;
  AirVolumes[static_cast<std::size_t>(AirVolumeIndexOf(200'001))].Pressure = 5.0f;
  ElementById(6).Contact = 1;
  ResetAll();
  EXPECT_EQ(CabControls[0].Position, 0);
  EXPECT_EQ(Breakers[0].State, 0);
  EXPECT_EQ(AirVolumes[0].Pressure, 0.0f);
  EXPECT_EQ(CircuitElements[0].Contact, 0);
}

TEST_F(RegistrationTest, PointersIntoTablesSurviveLaterRegistrations) {
  RegisterCircuitElement(1, 1, 0, 1, 0, 0, 0, 0);
  RegisterAirVolume(1, 1.0f, 5.0f);
  RegisterIndicatorLamp(reinterpret_cast<std::uint8_t*>(&ElementById(1).Potential), 0, 0, 1, "", 1.0f, 255);
  RegisterGauge(&AirVolumes[1].Pressure, 2, 1, 0, 0, 1.0f, 1.0f);
  // Growing by almost 3000 records would make a plain vector move its contents. The lamp and the
  // gauge hold raw pointers into these tables, so records must stay where they are.
  for (std::uint32_t id = 2; id < 3000; ++id) {
    RegisterCircuitElement(id, 1, 0, 1, 0, 0, 0, 0);
    RegisterAirVolume(static_cast<std::int32_t>(id), 1.0f, 0.0f);
  }
  // Values written through the tables and read back through the stored pointers prove that both
  // still refer to the same memory.
  ElementById(1).Potential = 1;
  AirVolumes[1].Pressure = 6.5f;
  EXPECT_EQ(*IndicatorLamps[1].State, 1);
  EXPECT_FLOAT_EQ(*Gauges[1].Value, 6.5f);
  EXPECT_EQ(IndicatorLamps[1].Phase, 10);
}

// Fixed arrays and id maps refuse what does not fit instead of writing past their end.
TEST_F(RegistrationTest, RegistrationsPastFixedEndsAreRefused) {
  struct Limit {
    const char* Table;
    int Capacity;
    std::function<void()> RegisterOne;
    std::function<int()> Count;
  };
  const Limit limits[] = {
      {"IndicatorLamps", MaxIndicatorLamps, [] { RegisterIndicatorLamp(nullptr, 0, 0, 1, "", 1.0f, 255); },
       [] { return static_cast<int>(IndicatorLampCount); }},
      {"Handbrakes", MaxHandbrakes, [] { RegisterHandbrake(0, 1, 0, 0, 1.0f, 1); },
       [] { return static_cast<int>(HandbrakeCount); }},
      {"LocoSections", MaxLocoSections, [] { AddLocoSection(2, 0, 0, 5760000, 0, 0); },
       [] { return static_cast<int>(LocoSectionCount); }},
      {"Bogies", MaxBogies, [] { RegisterBogie(0, 0, 2, 1, "", 1.0f); }, [] { return static_cast<int>(BogieCount); }},
      {"Wheelsets", MaxWheelsets, [] { RegisterWheelset(0, 0, 202, 0, 1, 0, 0, 1, "", 1.0); },
       [] { return static_cast<int>(WheelsetCount); }},
  };
  for (const Limit& l : limits) {
    SCOPED_TRACE(l.Table);
    ::testing::internal::CaptureStderr();
    // Two calls more than fit: the extra ones must leave the count at Capacity and put the table's
    // name in the captured error output.
    for (int i = 0; i < l.Capacity + 2; ++i) l.RegisterOne();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(l.Count(), l.Capacity);
    EXPECT_NE(err.find(l.Table), std::string::npos) << err;
  }

  ::testing::internal::CaptureStderr();
  // The loop above left its tables full, so they are emptied first; the zero counts expected below
  // then speak for these calls alone.
  ResetAll();
  RegisterHandbrake(0, 19, 0, 0, 1.0f, 1);
  RegisterAirVolume(200'001, 1.0f, 0.0f);
  RegisterAirVolume(-3, 1.0f, 0.0f);
  // The valve's volume would need id 200'001, one past the highest, so the valve is refused
  // together with its volume.
  RegisterSolenoidValve(-200'001, 1, 2, 1, 0, 0, 0, 1.0);
  RegisterCircuitElement(9'900'001, 1, 0, 1, 0, 0, 0, 0);
  RegisterCabControl(9'900'001, 0, 0, 3, 0, 0, 0, 1.0f);
  RegisterBreaker(9'900'001, 0, 0, 1, 1, 1, 1.0f);
  RegisterThermalElement(1, 0, 0, 1, 1, 1.0f, 1.0f, 2'000'001, nullptr);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(HandbrakeCount, 0);
  EXPECT_EQ(AirVolumeCount, 0);
  EXPECT_EQ(SolenoidValveCount, 0);
  EXPECT_EQ(CircuitElementCount, 0);
  EXPECT_EQ(CabControlCount, 0);
  EXPECT_EQ(BreakerCount, 0);
  EXPECT_EQ(ThermalElementCount, 0);
  EXPECT_NE(err.find("9900001"), std::string::npos) << err;

  // The highest ids of each map are still taken.
  RegisterCircuitElement(9'900'000, 9'900'000, 0, 1, 0, 0, 0, 0);
  RegisterAirVolume(200'000, 1.0f, 0.0f);
  EXPECT_EQ(ElementIndexOf(9'900'000), 1);
  EXPECT_EQ(AirVolumeIndexOf(200'000), 1);
}

TEST_F(RegistrationTest, ElementIndexesStopAtTheSigned16BitRange) {
  ::testing::internal::CaptureStderr();
  // One registration more than a signed 16-bit index can count: id 32'767 gets the last record,
  // and id 32'768 is refused and looks up as 0.
  for (std::uint32_t id = 1; id <= 32'768; ++id) RegisterCircuitElement(id, 1, 0, 1, 0, 0, 0, 0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(CircuitElementCount, 32'767);
  EXPECT_EQ(ElementIndexOf(32'767), 32'767);
  EXPECT_EQ(ElementIndexOf(32'768), 0);
  EXPECT_NE(err.find("CircuitElements"), std::string::npos);
}

}  // namespace
