// The sources are built in floors, each reading only the floors below it:
//   common < engine < sim/core < sim/world < sim/main < sim/locos
// An include that runs up a floor ties a lower library to a higher one (and, in time, into a
// circle of libraries); a circle of files within sim/main leaves no order to read or test them in.
// These tests read the include lines of the sources and name each offence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kFloors = {"common", "engine", "sim/core", "sim/world", "sim/main", "sim/locos"};

// The floor of a path relative to the source root; -1 outside the floors.
int FloorOf(const std::string& path) {
  for (int i = static_cast<int>(kFloors.size()) - 1; i >= 0; --i) {
    if (path.rfind(kFloors[static_cast<std::size_t>(i)] + "/", 0) == 0) return i;
  }
  return -1;
}

fs::path SourceRoot() {
  const char* src = std::getenv("ORV_SOURCE");
  return src ? fs::path(src) : fs::path(ORV_SOURCE_DIR);
}

struct Include {
  std::string From;  // relative to the source root
  int Line = 0;
  std::string To;  // as written between the quotes
};

// The quoted includes of every header and source under the floors.
std::vector<Include> ReadIncludes() {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  const fs::path root = SourceRoot();
  std::vector<Include> found;
  for (const std::string& floor : kFloors) {
    if (!fs::is_directory(root / floor)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / floor)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inc")) continue;
      std::ifstream in(entry.path());
      std::string text;
      int line = 0;
      const std::string from = entry.path().lexically_relative(root).generic_string();
      while (std::getline(in, text)) {
        ++line;
        std::smatch m;
        if (std::regex_search(text, m, kInclude)) found.push_back({from, line, m[1].str()});
      }
    }
  }
  return found;
}

// sim/main/x.h and sim/main/x.cpp make one unit "x".
std::string UnitOf(const std::string& path) {
  return fs::path(path).stem().string();
}

}  // namespace

TEST(Floors, SourcesAreFound) {
  // A wrong root would let every other test pass on nothing.
  EXPECT_GT(ReadIncludes().size(), 1000u);
}

TEST(Floors, NoIncludeRunsUpAFloor) {
  for (const Include& inc : ReadIncludes()) {
    const int to = FloorOf(inc.To);
    if (to < 0) continue;
    EXPECT_LE(to, FloorOf(inc.From)) << inc.From << ":" << inc.Line << " includes " << inc.To << " of a higher floor";
  }
}

TEST(Floors, SimMainUnitsHaveNoCircle) {
  // Edges from unit to unit of sim/main, with the include that makes each one.
  std::map<std::string, std::map<std::string, std::string>> edges;
  for (const Include& inc : ReadIncludes()) {
    if (inc.From.rfind("sim/main/", 0) != 0 || inc.To.rfind("sim/main/", 0) != 0) continue;
    const std::string from = UnitOf(inc.From), to = UnitOf(inc.To);
    if (from != to) edges[from].emplace(to, inc.From + ":" + std::to_string(inc.Line));
  }
  // Depth-first search; a unit met again while still on the path closes a circle.
  std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
  std::vector<std::string> path;
  std::set<std::string> reported;
  std::function<void(const std::string&)> visit = [&](const std::string& unit) {
    state[unit] = 1;
    path.push_back(unit);
    for (const auto& [next, where] : edges[unit]) {
      if (state[next] == 1) {
        std::string circle;
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) circle += *it + " -> ";
        circle += next;
        if (reported.insert(circle).second)
          ADD_FAILURE() << "circle in sim/main: " << circle << " (closed at " << where << ")";
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    path.pop_back();
    state[unit] = 2;
  };
  for (const auto& [unit, _] : edges) {
    if (state[unit] == 0) visit(unit);
  }
}
