#pragma once
// The floating origin: keeps the drawn world near the coordinate origin, where 32-bit floats
// are still fine-grained, by moving every stored world position back once the train has gone far.

// When the start point of CurrentSegment on the driven track lies farther than Threshold from
// the origin along x (or y), moves every x (or y) of the track, the world objects, the signals,
// locomotive section 1, both computer-driven trains, the own cars and the obstacle point by
// Threshold toward the origin. Both axes may move in one call. A point exactly at the threshold
// does not move. Window thread, before the world is drawn.
void ShiftWorldOrigin(float Threshold);
