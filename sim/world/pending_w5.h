#pragma once
// Sky and mirror drawing, built by w5 (sim/world/sky_mirrors*); empty stand-ins until then
// (pending_w5.cpp) keep the start-up and the frame linking.

// The sky dome centred at the eye.
void DrawSky(float x, float y, float z);
// Renders the rear view into MirrorTexture; only while MirrorTexture is not 0. Ending a render
// to texture clears the screen: the frame calls it before it draws anything.
void RenderMirrorView();
