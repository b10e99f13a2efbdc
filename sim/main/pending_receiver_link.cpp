// Empty stand-ins for the receiver link, not built yet; see sim/main/pending.h.
#include "sim/main/pending.h"

void UpdateReceiverLink() {}
