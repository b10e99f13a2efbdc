#pragma once
// The program's start-up: number formats, settings, the engine library and its loop.
#include <string>
#include <string_view>

// Vertical field of view in degrees: the target the mouse wheel sets and the current value
// that the input step eases toward it.
extern double ViewAngleTarget;
extern double ViewAngle;
// File name of the engine library in the working folder.
extern std::string EngineLibraryFile;
// Set by the init callback: StartEngine returning without it means the engine never started.
extern bool EngineInitRan;
// Set by the init callback when a step of the start-up failed and the run was not built; the
// program then ends with a failure code.
extern bool StartUpStopped;

// The program's entry: never returns (the process ends when the engine's loop does).
[[noreturn]] void RunSimulator();

// Everything RunSimulator does before it ends the process; the exit code to end it with.
// The loader is replaceable so tests can run the start-up against a fake engine.
using EngineLibraryLoader = bool (*)(std::string_view fileName);
int RunStartUp(EngineLibraryLoader loadEngine);
