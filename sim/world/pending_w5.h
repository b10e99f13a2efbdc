#pragma once
// Sky and mirror drawing that the frame calls, built on branch w5; empty stand-ins until then
// (pending_w5.cpp).

// The sky dome centred at the eye.
void DrawSky(float x, float y, float z);
// The rear view rendered into MirrorTexture (clears the screen: called before the frame draws).
void RenderMirrorView();
