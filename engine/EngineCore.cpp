// Window, loop, settings, input, timers and plugins of the engine library.
