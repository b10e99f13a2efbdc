#pragma once
// Rear-view mirrors: built by w5 (sim/world/sky_mirrors*); this stand-in keeps the start-up linking.

// Renders the rear view into MirrorTexture; only while MirrorTexture is not 0.
void RenderMirrorView();
