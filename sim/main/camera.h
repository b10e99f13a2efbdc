#pragma once
// The view of the frame: where the locomotive is drawn this frame (a drawing position that may
// lag behind the simulated one), the refresh of the rear-view mirrors, and the look-at camera of
// the three view modes (CameraMode 0 the driver's eye, 1 an orbit around the locomotive, 2 an
// orbit around the last car). Window thread, inside the frame.
#include <cstdint>

struct TCameraLook {
  float EyeX = 0, EyeY = 0, EyeZ = 0;
  float TargetX = 0, TargetY = 0, TargetZ = 0;
};
// The current frame's camera, written before it is applied.
inline TCameraLook CameraLook;
// 1 the cab interior is drawn; 0 it is hidden and the world sways in its place (input, F6).
inline std::uint8_t CabShown = 1;

// True while the eye sits in the cab of the cab view (-1 < CabViewX < 2.2).
bool EyeInCab();

// One per-frame step of a drawing coordinate toward its target at rate 10 per second of ticks.
void FollowPerFrame(double& current, double target);

// Step 2: the drawing position of section 1 (and, through PlaceTrainOnTrack, of the rest).
void UpdateDrawingPosition();

// Step 4: renders the mirrors when the driver looks toward them and every fourth second.
void RefreshMirrors();

// The camera of the current view mode from the shared state.
TCameraLook ComputeCameraLook();

// Step 7: stores the camera in CameraLook and ViewPoint and applies it with z up.
void ApplyCamera();
