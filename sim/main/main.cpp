// Kestrun: the simulator program. It takes no command-line arguments.
#include "sim/main/Kestrun.h"

int main() {
  RunSimulator();
}
