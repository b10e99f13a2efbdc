// The VL82M's steps: the air system (one pass of the equipment step).
#include <algorithm>
#include <cstdint>

#include "sim/core/Pneumatic.h"
#include "sim/core/cab_state.h"
#include "sim/core/cab_tables.h"
#include "sim/core/circuits.h"
#include "sim/core/running_gear.h"
#include "sim/core/shared_value.h"
#include "sim/core/sim_state.h"
#include "sim/core/sound.h"
#include "sim/locos/shared/electric_air.h"
#include "sim/locos/shared/unit_tables.h"
#include "sim/locos/vl82/vl82.h"

using orv::SetShared;
using orv::Shared;

namespace {

// Losses of the main reservoir through an opening of the given size; the formula's measure is
// the square of the orifice that the venting takes.
void LoseAir(TAirVolume& v, double opening) {
  VentAirVolume(v, opening);
}

// One section's auxiliary reservoir, the feed of its three-way cock and its pantograph supply.
void SectionFeeds(std::uint32_t reservoirCock, TAirVolume& aux, std::uint32_t feedCock, std::uint32_t threeWayCock,
                  TAirVolume& fed, std::uint32_t pantographBlock, TAirVolume& pantographSupply) {
  TAirVolume& main = AirVolumeById(8);
  if (CockIsOpen(reservoirCock) && VolumePressure(main) > VolumePressure(aux) && VolumePressure(aux) < 5.0f)
    FlowBetweenAirVolumes(main, aux, 20.0);
  if (CockIsOpen(feedCock)) {
    const std::uint8_t way = AirCockOpen(threeWayCock);
    if (way == 0) FlowBetweenAirVolumes(aux, fed, 10.0);
    if (way == 2) FlowBetweenAirVolumes(main, fed, 10.0);
  }
  SetShared(pantographSupply.Pressure, CabControlPosition(pantographBlock) == 1 ? VolumePressure(aux) : 0.0f);
}

void MainSwitchReservoir(std::uint32_t cock, TAirVolume& reservoir, TAirVolume& aux) {
  if (!CockIsOpen(cock)) return;
  TAirVolume& main = AirVolumeById(8);
  if (VolumePressure(main) > VolumePressure(reservoir)) FlowBetweenAirVolumes(main, reservoir, 10.0);
  if (VolumePressure(aux) > VolumePressure(reservoir)) FlowBetweenAirVolumes(aux, reservoir, 10.0);
}

void StepDistributor(std::uint32_t cock, TWagon& brake) {
  if (CockIsOpen(cock)) StepSectionDistributor(brake, EptEquipped == 1);
}

}  // namespace

void Vl82StepPneumatics() {
  TLocoSection& s1 = LocoSections[1];
  TLocoSection& s2 = LocoSections[2];
  TAirVolume& main = AirVolumeById(8);

  // The brake valves (the independent valve's release position empties section 1's distributor
  // cylinder faster without the electro-pneumatic equipment), one brake pipe for both sections.
  StepTwoSectionBrakeValves(EptEquipped == 1 ? 4.0 : 10.0);

  StepDistributor(111, s1.Brake);
  StepDistributor(112, s2.Brake);

  // The compressor governor: on below 7.5, off above 9.0.
  if (VolumePressure(main) < 7.5f) ElementById(23012).Contact = 1;
  if (VolumePressure(main) > 9.0f) ElementById(23012).Contact = 0;

  SectionFeeds(851, AirVolumeById(3), 881, Vl82ThreeWayCock1, AirVolumeById(5), 1101, AirVolumeById(33));
  SectionFeeds(852, AirVolumeById(4), 882, Vl82ThreeWayCock2, AirVolumeById(6), 1102, AirVolumeById(44));
  MainSwitchReservoir(871, AirVolumeById(71), AirVolumeById(3));
  MainSwitchReservoir(872, AirVolumeById(72), AirVolumeById(4));

  // The drains of the main reservoir and its constant leak.
  if (CockIsOpen(9993)) LoseAir(main, 10.0);
  if (CockIsOpen(9994)) LoseAir(main, 10.0);
  VentMainReservoir();
}
