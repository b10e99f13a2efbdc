#pragma once
// The frame's internal procedures that other engine modules may call.
#include <cstdint>
#include <string>

#include "engine/include/vextrel_exports.h"

namespace vx {

// Viewport and perspective projection for a client size (a height of 0 counts as 1); modelview current after.
void ResizeViewport(int32_t width, int32_t height);

// The window procedure: one window message, from the engine's window or a panel-mode host.
void EngineWindowProc(const TEngineMessage& msg);

// One fixed process interval: logo countdown, client process procedure, plugins, client timers.
void ProcessTick();

// Sets the window caption (Windows-1251 text) when there is a window.
void SetWindowCaption(const std::string& cp1251);

// Frees the input state's per-run parts and clears the key table (focus loss, shutdown).
void ClearKeyTable();

// The end of a process tick for the key table: keys tapped before it read as released from now on, and keys
// held now count as seen by a tick.
void EndTickKeyLatches();

// The start-up log banner (step 1): the recreated log's first lines.
void LogStartBanner();
// The mode line of step 14.
std::string ModeLine(bool panelMode, bool fullscreen, int32_t resX, int32_t resY, int32_t pixelDepth,
                     int32_t displayFrequency, bool vsync);

// The start-up logo: picks and loads the picture (step 16).
void LoadLogo();
// A logo picture as 128 x 128 RGB pixels, rows top first: 0 and 1 the two everyday pictures, 2 the birthday one.
std::string MakeLogoPicture(int which);

}  // namespace vx
