#pragma once
// The pieces of the ChS4 family's load that its members register alike: the rows of the ChS4's
// page tables (chs4_family_panels.h), each member taking the files from its own folder, and the
// air system. Window thread, at load.
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>

#include "sim/locos/shared/panel_rows.h"

// A member's files: the ChS4's names under "data\chs4\" taken from the member's folder, with the
// same file name; the fuse pictures and the files of other folders stay as they are. The names
// live as long as the object (the registration keeps none of them).
class Chs4FamilyFiles {
 public:
  explicit Chs4FamilyFiles(std::string_view folder) : folder_(folder) {}
  std::string_view Map(std::string_view file);
  PanelControlRow Map(const PanelControlRow& row);
  PanelSwitchRow Map(const PanelSwitchRow& row);
  PanelDoorRow Map(const PanelDoorRow& row);
  PanelPageRow Map(const PanelPageRow& row);
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
  std::deque<std::string> names_;
};

// A cab control at its start: the high-voltage chamber's switches take Random(20) itself (clamped
// by the registration), the pantograph isolators start on and are then drawn (off in one load of
// twenty), 8193 and 1503 are drawn after the registration.
void Chs4FamilyRegisterControl(const PanelControlRow& row);
// The emergency-notching switch 330 found at 1 in one load of forty.
void Chs4FamilyDrawEmergencyNotchingSwitch();
// The 11 indicator lamps (the auxiliary compressor's shows its current, the others a voltage).
void Chs4FamilyRegisterLamps(Chs4FamilyFiles& files);
// The locomotive section: battery 809, charger 80312, pantograph volumes 3980 and 3990,
// controller at 0.25, the brake chambers.
void Chs4FamilyAddSection();
// The two bogies and the six wheelsets with their overload relays and brake cylinders.
void Chs4FamilyRegisterRunningGear(Chs4FamilyFiles& files);
// The two handbrakes, each applied at random.
void Chs4FamilyRegisterHandbrakes(Chs4FamilyFiles& files);
// The 19 thermal elements of the plan.
void Chs4FamilyRegisterThermalElements();

// The air system: 37 cocks, 18 volumes with their pressure switches, 14 solenoid valves and 10
// gauges (their order fixes the gauge numbers the cab drawing reads); the tenth gauge shows
// `voltmeter`.
void Chs4FamilyBuildPneumatics(float* voltmeter);
