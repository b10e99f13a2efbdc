// Empty stand-ins for the train motion, not built yet; see sim/main/pending.h.
#include "sim/main/pending.h"

void MoveTrainAlongTrack() {}
void CheckTrainCollisions() {}
void ApplySpeedingShake() {}
void UpdateTrainSpeed() {}
void ApplyImpactConsequences() {}
