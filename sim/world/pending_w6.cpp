// Stand-in: the pause-menu drawing branch (w6) builds this value.
#include "sim/world/pending_w6.h"

std::int8_t MenuHoverItem = 0;
