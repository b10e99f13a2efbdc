#pragma once
// Train drawing that the mirror view calls (built on its own branch).

// The own train's cars and the second section's body.
void DrawTrainCars();
