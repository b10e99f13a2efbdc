// Empty stand-ins for the parallel-port desk, not built yet; see sim/main/pending.h.
#include "sim/main/pending.h"

std::int32_t PanelScanEnabled = 0;
void ScanPanel() {}
