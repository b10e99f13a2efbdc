// Writes the complete demo world into the folder given on the command line.
#include <cstdio>

#include "tools/demoworld/demoworld.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: demoworld <output folder>\n");
    return 2;
  }
  demoworld::Out out(argv[1]);
  return demoworld::RunSteps(out) ? 0 : 1;
}
