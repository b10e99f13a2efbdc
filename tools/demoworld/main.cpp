// Writes the complete demo world into the folder given on the command line; with a second folder,
// the units' panel pages are drawn from the page layouts in it (the pagelayout tool's); steps named
// after it run alone.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/demoworld/demoworld.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: demoworld <output folder> [<page layout folder> [<step> ...]]\n");
    return 2;
  }
  if (argc >= 3) demoworld::PanelLayoutFolder = argv[2];
  demoworld::Out out(argv[1]);
  return demoworld::RunSteps(out, std::vector<std::string>(argv + std::min(argc, 3), argv + argc)) ? 0 : 1;
}
