// The ChS4 KVR on the simulation thread: the family's steps with the KVR's figures. Quieter
// switch and transformer sounds, compressors that charge faster, the rectifier fans of bogie 1
// at 12 kV, the auxiliary contact 61112 of the main switch, its own protection hint, the
// integrated safety device where it is fitted, the end lamps, and the random faults of the grille
// and the breakers only for a professional.
#include "sim/locos/chs4kvr/chs4kvr.h"
#include "sim/locos/shared/chs4_family_steps.h"

namespace {

const Chs4FamilySteps& Steps() {
  static const Chs4FamilySteps steps = [] {
    Chs4FamilySteps s;
    s.Drum = {&Chs4kvrDrumPhase, &Chs4kvrLastDrumPhase, &Chs4kvrServoPressure1, &Chs4kvrServoPressure2};
    s.TransformerHumBase = 0.15;
    s.DrumPuffGain = 0.25;
    s.MainSwitchContact61112 = true;
    s.MainSwitchOnGain = 0.15;
    s.MainSwitchOffGain = 0.4;
    s.AuxCompressorGain = 0.075;
    s.CompressorCharge = 0.004f;
    s.Compressor2Gain = 0.2;
    s.Compressor1Gain = 0.4;
    s.IntegratedSafetyDevice = true;
    s.ProtectionHintText = 181;
    s.LoadNeedle = &Chs4kvrLoadNeedle;
    s.LoadNeedleOnlyWhileCharging = false;
    s.FanGain1 = 0.05;
    s.FanGain2 = 0.07;
    s.InstrumentLight = {1.17f, 8.57f, 3.29f};
    s.EndLamps = true;
    s.ArcingNeedsFrameRate = true;
    s.Voltmeter = &Chs4kvrVoltmeterValue;
    s.FanThresholds = {12, 12, 12, 12, 12, 12, 19, 19};
    s.GrilleOnlyProfessional = true;
    s.EarthFaultSetpoint = 750;
    s.BreakerTripOdds = 1000;
    return s;
  }();
  return steps;
}

}  // namespace

void Chs4kvrBuildHintLine() {
  Chs4FamilyBuildHintLine(Steps());
}

void Chs4kvrStepEquipment() {
  Chs4FamilyStepEquipment(Steps());
}

void Chs4kvrStepOutputs() {
  Chs4FamilyStepOutputs(Steps());
}

void Chs4kvrStepEverySecond() {
  Chs4FamilyStepEverySecond(Steps());
}

void Chs4kvrResetLogicVariables() {
  Chs4kvrDrumPhase = 15;
  Chs4kvrLastDrumPhase = 15;
  Chs4kvrServoPressure1 = 0;
  Chs4kvrServoPressure2 = 0;
  Chs4kvrLoadNeedle = 0;
  Chs4kvrVoltmeterValue = 0;
  Chs4kvrPositionNeedle = 0;
}
