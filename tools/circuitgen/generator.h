#pragma once
// The whole run of the generator: read, check, lay out, fit, write.
#include <string>
#include <vector>

#include "tools/circuitgen/model.h"

namespace circuitgen {

struct Options {
  std::string Topo, Bind;  // source files
  std::string OutDir;      // where the description, pins and pictures go
  std::string Report;      // the report file; empty: none
  bool Pictures = true;
};

struct Result {
  int Status = 0;  // 0 written, 1 a check failed, 2 a source could not be read or parsed
  std::vector<std::string> Errors, Warnings;
  std::vector<std::string> Written;  // files written
  std::string Text() const;          // errors then warnings, one per line
};

Result Generate(const Options& options);

// The parts, for tests and the benchmark: from source texts to a checked, laid-out model.
Result Build(const std::string& topoText, const std::string& topoName, const std::string& bindText,
             const std::string& bindName, Model& model);

// Text of the files (Windows-1251, CR LF).
std::vector<std::pair<std::string, std::string>> DescriptionFiles(const Model& m, Diagnostics& diag);
std::string PinFile(const Model& m);
std::string ReportText(const Model& m, const Result& r);

}  // namespace circuitgen
