#pragma once
// The ChS4's page tables are the family's (the KVR registers the same rows from its own folder).
#include "sim/locos/shared/chs4_family_panels.h"
