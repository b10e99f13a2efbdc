#pragma once
// Procedures of w5's area (rear-view mirrors in sim/world/sky_mirrors*, cab-part helpers in
// sim/world/cab_parts*) that others call before they land; each is defined EMPTY in
// pending_w5.cpp until its own module takes its place.

// Renders the rear view into MirrorTexture; only while MirrorTexture is not 0.
void RenderMirrorView();

// A diamond pantograph at (x, y, z) in the caller's frame, turned by angle degrees about z,
// its head lifted by raise, the whole scaled by scale.
void DrawPantograph(float x, float y, float z, float angle, float raise, float scale);
