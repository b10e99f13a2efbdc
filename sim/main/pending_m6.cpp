// Empty stand-in; the 2D cab pages are built by m6.
#include "sim/main/pending_m6.h"

void DrawPanelPage() {}
