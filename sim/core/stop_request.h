#pragma once
// SIGTERM and SIGINT ask the simulator to end. The handler only notes the signal in a lock-free
// atomic (all a handler may safely do); the start-up's steps and its long loops look at the note
// and stop, and once the window loop runs the draw callback turns it into the engine's quit.

// Installs the handlers; called once before the engine starts, so that they hold from then on.
// A second signal ends the program at once, should nothing look at the first.
void InstallStopSignalHandlers();

// The signal that asked the program to end (SIGTERM or SIGINT), 0 while none did. Any thread.
int StopSignal();
inline bool StopRequested() {
  return StopSignal() != 0;
}

// Notes a signal as the handler does (tests), or forgets it with 0.
void NoteStopSignal(int signal);
