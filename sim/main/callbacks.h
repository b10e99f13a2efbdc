#pragma once
// The four procedures the program registers with the engine. All run on the window thread.

void EngineDrawProc();     // every frame
void EngineProcessProc();  // every process tick (25 ms)
void EngineInitProc();     // once, after the window exists
void EngineFreeProc();     // once, at shutdown (also after a failed engine start)
