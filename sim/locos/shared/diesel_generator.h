#pragma once
// The main generator and traction motors of the diesel-electric units with a direct generator
// model (the M62 and both sections of the 2TE10U): the voltage regulator, the field-weakening
// stages and the motor current, flux and force of one wheelset. Each call is one pass of the
// equipment step.
#include <cstdint>

#include "sim/core/running_gear.h"

// The voltage regulator's step in volts: the smaller of the power error and the current error,
// each divided by 40; 0 when both are equal; limited to 0 .. 10.
float M62GetRegulatorStep(float powerError, float currentError);

// One pass of the regulator: U rises by the step while the current, the voltage and the power
// (I x U / 1000, kW) are all below their limits, and falls by it otherwise; never below 0.
void StepGeneratorVoltage(float& voltage, float current, float powerTarget, float currentLimit, float voltageLimit);

// The field-weakening stages of one generator, for a pass in which weakening is allowed (switch
// on and notch 4 or higher): with r = I / U, and only while U and I are both above 100,
// full field (1.0) weakens to 0.6 below r 5.6, 0.6 to 0.36 below r 4.7, and the field returns to
// 0.6 above r 9.8 and to full above r 10.5; at most one stage per pass. When weakening is not
// allowed the caller sets the field to 1.0.
void StepFieldWeakening(float& fieldFactor, float voltage, float current);

// One pass of a wheelset's traction motor fed with the generator voltage U at the field factor
// FW: the flux from the last field current, the current toward its target (at most 1100 A, 0 when
// the back EMF exceeds U) with a lag that is quicker at low train speed, then the field current,
// the force (kN, signed by the reverser `direction`) and the power (kW). An open contactor
// (`contactorClosed` false) holds the current at 0.
void StepDieselTractionMotor(TWheelset& w, float voltage, float fieldFactor, std::int8_t direction,
                             bool contactorClosed = true);
