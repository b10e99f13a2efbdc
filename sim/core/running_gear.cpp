/*
 * Fills the tables of the locomotive's sections, bogies, wheelsets, air volumes and valves.
 * Sections, bogies and wheelsets go into fixed arrays, the other two into growing tables; all are
 * 1-based and refuse entries past their limit. AirVolumeIndex maps an air volume's id to its table
 * index, and registering a valve also registers a volume under the valve's absolute id.
 * Registration order matters for pictures, because an empty file name reuses the preceding entry's
 * texture.
 */
#include "sim/core/running_gear.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "sim/core/resources.h"
#include "sim/core/settings.h"

// Static storage starts zeroed, so an id resolves to placeholder element 0 until it is registered.
std::int32_t AirVolumeIndex[MaxAirVolumeId + 1];

namespace {

// Looked up at each call, so the settings must be loaded before sections are added.
float ChargedPipePressure() {
  return static_cast<float>(GetSetting("TMPressure").FloatValue);
}

void SetVolume(TAirVolume& v, float volume) {
  v.Volume = volume;
}

}  // namespace

void AddLocoSection(std::uint8_t SectionParam1, std::uint32_t SectionParam2, std::uint32_t ChargeElementId,
                    std::int32_t ChargeCapacity, std::uint32_t SectionParam5, std::uint32_t SectionParam6) {
  if (!RoomForOneMore(LocoSectionCount, MaxLocoSections, "LocoSections")) return;
  ++LocoSectionCount;
  TLocoSection& s = LocoSections[static_cast<std::size_t>(LocoSectionCount)];
  s = {};
  s.SectionParam1 = SectionParam1;
  s.SectionParam2 = SectionParam2;
  s.ChargeElementId = ChargeElementId;
  s.ChargeCapacity = static_cast<float>(ChargeCapacity);
  s.SectionParam5 = SectionParam5;
  s.SectionParam6 = SectionParam6;

  // The section's own brake equipment: one passenger car.
  TWagon& b = s.Brake;
  b.CarCount = 1;
  b.CarCountRoot = 1.0f;
  b.DistributorState = 2;
  b.CylinderControl = 1;
  SetVolume(b.BrakePipe, 15.0f);
  SetVolume(b.AuxReservoir, 78.0f);
  SetVolume(b.DischargeChamber, 1.0f);
  SetVolume(b.AccelerationChamber, 0.5f);
  SetVolume(b.EptChamber, 1.5f);
  SetVolume(b.BrakeCylinder, 23.0f);
  SetVolume(b.WorkingChamber, 6.0f);
  SetVolume(b.ReferenceChamber, 6.0f);
  // Only these five volumes start charged. The discharge chamber, the EPT chamber and the brake
  // cylinder keep the zero pressure left by s = {}.
  b.BrakePipe.Pressure = ChargedPipePressure();
  b.AuxReservoir.Pressure = ChargedPipePressure();
  b.AccelerationChamber.Pressure = ChargedPipePressure();
  b.WorkingChamber.Pressure = ChargedPipePressure();
  b.ReferenceChamber.Pressure = ChargedPipePressure();
}

void RegisterBogie(std::uint16_t X, std::uint16_t Y, std::uint8_t AxlesPerBogie, std::uint8_t Section,
                   std::string_view FileName, float Scale) {
  if (!RoomForOneMore(BogieCount, MaxBogies, "Bogies")) return;
  std::uint16_t texture = 0;
  if (!FileName.empty()) {
    texture = LoadTableTexture(FileName, BlueColorKey);
  } else if (BogieCount >= 1) {
    // Read before the count goes up, while BogieCount still names the preceding bogie: with two
    // registered, the third copies Bogies[2]. A first bogie without a name gets 0.
    texture = Bogies[static_cast<std::size_t>(BogieCount)].Texture;
  }
  ++BogieCount;
  TBogie& b = Bogies[static_cast<std::size_t>(BogieCount)];
  b = {};
  b.X = X;
  b.Y = Y;
  b.Scale = Scale;
  b.Texture = texture;
  b.Direction = 1;
  b.AxlesPerBogie = AxlesPerBogie;
  b.Section = Section;
}

void RegisterWheelset(std::uint16_t X, std::uint16_t Y, std::uint16_t MotorCode, std::uint16_t MotorParameter,
                      std::uint32_t Id, std::int32_t MotorElementId, std::uint32_t BrakeVolumeId, std::uint8_t Bogie,
                      std::string_view FileName, double Scale) {
  if (!RoomForOneMore(WheelsetCount, MaxWheelsets, "Wheelsets")) return;
  std::uint16_t texture = 0;
  if (!FileName.empty()) {
    texture = LoadTableTexture(FileName, BlueColorKey);
  } else if (WheelsetCount >= 1) {
    texture = Wheelsets[static_cast<std::size_t>(WheelsetCount)].Texture;
  }
  ++WheelsetCount;
  TWheelset& w = Wheelsets[static_cast<std::size_t>(WheelsetCount)];
  w = {};
  w.X = X;
  w.Y = Y;
  w.MotorCode = MotorCode;
  w.MotorParameter = MotorParameter;
  w.Id = Id;
  w.MotorElementId = MotorElementId;
  w.BrakeVolumeId = BrakeVolumeId;
  w.Bogie = Bogie;
  w.Texture = texture;
  w.Scale = static_cast<float>(Scale);
  // Uses the stored float scale, so the radius matches the drawn picture: a 128-pixel texture at
  // scale 0.5 gives 128 * 0.5 / 2 = 32. Without a texture the width is 0, and so is the radius.
  const double radius = std::nearbyint(GetTableTextureSize(texture).Width * static_cast<double>(w.Scale) / 2.0);
  w.Radius = radius <= 0 ? 0 : radius >= UINT16_MAX ? UINT16_MAX : static_cast<std::uint16_t>(radius);
}

void RegisterAirVolume(std::int32_t Id, float Volume, float Pressure) {
  // Id indexes AirVolumeIndex directly below, so both bounds must hold before anything is
  // appended.
  if (Id < 0 || Id > MaxAirVolumeId) {
    ReportRefusedRegistration("air volume " + std::to_string(Id) + " is outside the ids 0.." +
                              std::to_string(MaxAirVolumeId));
    return;
  }
  if (!RoomForOneMore(AirVolumeCount, INT32_MAX, "AirVolumes")) return;
  ++AirVolumeCount;
  TAirVolume& v = AirVolumes.Append();
  v.Id = Id;
  v.Volume = Volume;
  v.Pressure = Pressure;
  // Registering an id again appends another record and moves the map to it; the earlier record
  // stays in the table but is no longer found by id.
  AirVolumeIndex[Id] = AirVolumeCount;
}

void RegisterSolenoidValve(std::int32_t Id, std::uint32_t FromVolumeId, std::uint32_t ToVolumeId, std::uint8_t Page,
                           std::uint16_t X, std::uint16_t Y, std::int16_t Angle, double Scale) {
  // Widened to 64 bits first, because the lowest 32-bit value has no 32-bit absolute value.
  const std::int64_t volumeId = std::llabs(static_cast<std::int64_t>(Id));
  // The valve's own air volume shares its id; refuse both together so no valve lacks its volume.
  if (volumeId > MaxAirVolumeId) {
    ReportRefusedRegistration("solenoid valve " + std::to_string(Id) + ": air volume " + std::to_string(volumeId) +
                              " is beyond the highest id " + std::to_string(MaxAirVolumeId));
    return;
  }
  if (!RoomForOneMore(SolenoidValveCount, INT32_MAX, "SolenoidValves")) return;
  ++SolenoidValveCount;
  TSolenoidValve& s = SolenoidValves.Append();
  s.Open = 0;
  s.Id = Id;
  s.FromVolumeId = FromVolumeId;
  s.ToVolumeId = ToVolumeId;
  s.Page = Page;
  s.X = X;
  s.Y = Y;
  s.Angle = Angle;
  s.Scale = static_cast<float>(Scale);
  // The range check above makes this narrowing exact. Valve -7 gets volume 7, with volume 1 and no
  // pressure.
  RegisterAirVolume(static_cast<std::int32_t>(volumeId), 1.0f, 0.0f);
}

void ResetRunningGear() {
  // Must run before AirVolumes.Clear(), since the ids to unmap are read from the records. Only
  // entries that were set are visited, not the whole map.
  for (std::size_t i = 1; i < AirVolumes.size(); ++i) AirVolumeIndex[AirVolumes[i].Id] = 0;
  AirVolumes.Clear();
  AirVolumeCount = 0;
  SolenoidValves.Clear();
  SolenoidValveCount = 0;
  LocoSections = {};
  LocoSectionCount = 0;
  Bogies = {};
  BogieCount = 0;
  Wheelsets = {};
  WheelsetCount = 0;
}
