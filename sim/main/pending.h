#pragma once
// Procedures that the simulation thread and the process tick call but whose own modules are not
// built yet. Each is declared here with its real name and signature and defined EMPTY in the
// pending_<area>.cpp file of its owning area; the module that builds it deletes that file and
// its lines here, and includes its own header where this one was included.
#include <cstdint>




