// The simulator program: start-up and the engine callbacks.
