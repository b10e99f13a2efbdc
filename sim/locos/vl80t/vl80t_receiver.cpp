// The VL80T's side of the receiver link: not built yet. Until it is, the locomotive neither
// takes a desk's positions from a received text nor composes a reply.
#include "sim/locos/vl80t/vl80t.h"

void Vl80tApplyKzText() {}

void Vl80tExchangeReceiverText() {}
