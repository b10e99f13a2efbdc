// dpcpack <package> <file | entry=file> ...
// Packs files into a DPC package; an entry is named after its file unless a name is given.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/paths.h"
#include "tools/dpcpack/dpcpack.h"

// Collects the entries in memory first and writes the package last, so an unreadable input ends
// the run before the target file is touched. Exit code 2 means wrong usage, 1 a failed read, build
// or write.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: dpcpack <package> <file | entry=file> ...\n");
    return 2;
  }
  try {
    std::vector<orvtools::DpcEntry> entries;
    for (int i = 2; i < argc; ++i) {
      std::string arg = argv[i];
      std::string name, path = arg;
      // The first '=' splits the argument: "a=b=c" stores file "b=c" as entry "a". A path that
      // itself contains '=' therefore needs an explicit entry name.
      if (auto eq = arg.find('='); eq != std::string::npos) {
        name = arg.substr(0, eq);
        path = arg.substr(eq + 1);
      } else {
        name = std::filesystem::path(path).filename().string();
      }
      std::ifstream f(path, std::ios::binary);
      if (!f) {
        std::fprintf(stderr, "dpcpack: cannot read %s\n", path.c_str());
        return 1;
      }
      std::ostringstream s;
      s << f.rdbuf();
      entries.push_back({name, s.str()});
    }
    if (!orv::WriteFileAtomically(argv[1], orvtools::BuildDpc(entries))) {
      std::fprintf(stderr, "dpcpack: cannot write %s\n", argv[1]);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dpcpack: %s\n", e.what());
    return 1;
  }
  return 0;
}
