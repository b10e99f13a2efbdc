#pragma once
// Saved runs: built by m8 (sim/main/saved_run*); this stand-in keeps the start-up linking.

// Reads the saved run named by SceneryName: its base scenario, then the saved values.
void LoadSavedScenario();
