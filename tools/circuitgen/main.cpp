// circuitgen <unit>.topo <unit>.bind <output dir> [--report <file>] [--no-pictures]
#include <cstdio>
#include <string>

#include "tools/circuitgen/generator.h"

// Turns the command line into an Options value, runs Generate with it, writes the result's text to
// stderr and returns its status as the exit code; a bad command line returns 2 before anything is
// generated.
int main(int argc, char** argv) {
  circuitgen::Options o;
  int positional = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--report" && i + 1 < argc) {
      o.Report = argv[++i];
    } else if (a == "--no-pictures") {
      o.Pictures = false;
    } else if (!a.empty() && a[0] != '-' && positional < 3) {
      (positional == 0 ? o.Topo : positional == 1 ? o.Bind : o.OutDir) = a;
      ++positional;
    } else {
      // -1 can't equal 3, so one unusable word is enough to end in the usage text.
      positional = -1;
      break;
    }
  }
  if (positional != 3) {
    std::fprintf(stderr, "usage: circuitgen <unit>.topo <unit>.bind <output dir> [--report <file>] [--no-pictures]\n");
    return 2;
  }
  const circuitgen::Result r = circuitgen::Generate(o);
  std::fputs(r.Text().c_str(), stderr);
  if (r.Status != 0 && !o.Report.empty()) std::fprintf(stderr, "circuitgen: the report is in %s\n", o.Report.c_str());
  return r.Status;
}
