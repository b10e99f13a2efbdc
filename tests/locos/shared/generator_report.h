#pragma once
// The circuit generator's result for a unit's committed sources, as the build's own run wrote it
// (build/report/<unit>.layout.txt, rewritten whenever the sources or the generator change; the
// unit's test programs depend on that run). Reading it spares a second run of the whole
// generator, the slowest work of the unit tests under the sanitizers; the build's generator is of
// the same build, and a source with errors stops the build itself.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/e2e.h"

namespace orvtest {

struct GeneratorReport {
  bool Read = false;
  std::filesystem::path Path;
  std::vector<std::string> Errors, Warnings;  // each without the report's indent
  std::string Text;                           // errors then warnings, one per line (for messages)
};

inline GeneratorReport ReadGeneratorReport(const std::string& unit) {
  GeneratorReport r;
  r.Path = DistDir().parent_path() / "report" / (unit + ".layout.txt");
  std::ifstream in(r.Path);
  if (!in) return r;
  r.Read = true;
  std::vector<std::string>* section = nullptr;
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("ERRORS (")) {
      section = &r.Errors;
    } else if (line.starts_with("warnings (")) {
      section = &r.Warnings;
    } else if (section && line.starts_with("  ")) {
      section->push_back(line.substr(2));
      r.Text += section->back() + "\n";
    } else {
      section = nullptr;  // a blank line ends a section; the figures follow the two
    }
  }
  return r;
}

}  // namespace orvtest
