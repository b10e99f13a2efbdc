#pragma once
// Where a unit's cab drawing draws a model: moved to (X, Y, Z) in the cab frame (metres), then
// turned by RX about X, RY about Y and RZ about Z (degrees, in that order, as the units' part
// drawers call them); a moving part's animated turn adds to the one of its axis. A unit keeps its
// places in one table that its drawing and the demo world's cab builder both read, so a model
// always stands where the drawing moves it.
struct CabPose {
  double X = 0, Y = 0, Z = 0;
  double RX = 0, RY = 0, RZ = 0;
};
