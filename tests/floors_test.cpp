// The sources are built in floors, each reading only the floors below it:
//   common < engine < sim/core < sim/world < sim/main < sim/locos
// An include that runs up a floor ties a lower library to a higher one (and, in time, into a
// circle of libraries); a circle of files within sim/main leaves no order to read or test them in.
// These tests read the include lines of the sources and name each offence. An include the check
// cannot place (a path relative to the including file, or one naming no file of the tree) would
// slip past it, so the tree's includes name every file by its path from the source root.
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
#include <vector>

#include "tests/support/tempdir.h"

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
  std::string To;       // as written, made lexically normal ("a/../b" is "b")
  bool Quoted = false;  // "..." rather than <...>
  std::string Where() const { return From + ":" + std::to_string(Line); }
};

struct Tree {
  std::size_t Files = 0;  // sources read
  std::vector<Include> Includes;
};

// The includes of every header and source under the floors of the tree at root.
Tree ReadTree(const fs::path& root) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*(["<])([^">]+)[">])re");
  Tree tree;
  for (const std::string& floor : kFloors) {
    if (!fs::is_directory(root / floor)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / floor)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inc")) continue;
      ++tree.Files;
      std::ifstream in(entry.path());
      std::string text;
      int line = 0;
      const std::string from = entry.path().lexically_relative(root).generic_string();
      while (std::getline(in, text)) {
        ++line;
        std::smatch m;
        if (text.find("include") == std::string::npos || !std::regex_search(text, m, kInclude)) continue;
        tree.Includes.push_back(
            {from, line, fs::path(m[2].str()).lexically_normal().generic_string(), m[1].str() == "\""});
      }
    }
  }
  return tree;
}

// Quoted includes that do not name a file of the tree by its path from the root.
std::vector<std::string> UnplacedIncludes(const fs::path& root, const Tree& tree) {
  std::vector<std::string> found;
  for (const Include& inc : tree.Includes) {
    if (inc.Quoted && (FloorOf(inc.To) < 0 || !fs::is_regular_file(root / inc.To)))
      found.push_back(inc.Where() + " includes \"" + inc.To + "\", which names no file of the floors from the root");
  }
  return found;
}

std::vector<std::string> UpwardIncludes(const Tree& tree) {
  std::vector<std::string> found;
  for (const Include& inc : tree.Includes) {
    const int to = FloorOf(inc.To);
    if (to > FloorOf(inc.From)) found.push_back(inc.Where() + " includes " + inc.To + " of a higher floor");
  }
  return found;
}

// sim/main/x.h and sim/main/x.cpp make one unit "sim/main/x".
std::string UnitOf(const std::string& path) {
  return (fs::path(path).parent_path() / fs::path(path).stem()).generic_string();
}

std::vector<std::string> SimMainCircles(const Tree& tree) {
  // Edges from unit to unit of sim/main, with the include that makes each one.
  std::map<std::string, std::map<std::string, std::string>> edges;
  for (const Include& inc : tree.Includes) {
    if (inc.From.rfind("sim/main/", 0) != 0 || inc.To.rfind("sim/main/", 0) != 0) continue;
    const std::string from = UnitOf(inc.From), to = UnitOf(inc.To);
    if (from != to) edges[from].emplace(to, inc.Where());
  }
  // Depth-first search; a unit met again while still on the path closes a circle.
  std::map<std::string, int> state;  // 0 new, 1 on the path, 2 done
  std::vector<std::string> path;
  std::set<std::string> reported;
  std::vector<std::string> found;
  std::function<void(const std::string&)> visit = [&](const std::string& unit) {
    state[unit] = 1;
    path.push_back(unit);
    for (const auto& [next, where] : edges[unit]) {
      if (state[next] == 1) {
        std::string circle;
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) circle += *it + " -> ";
        circle += next;
        if (reported.insert(circle).second)
          found.push_back("circle in sim/main: " + circle + " (closed at " + where + ")");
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
  return found;
}

// The source tree's includes, read once for the tests of this program.
const Tree& SourceTree() {
  static const Tree tree = ReadTree(SourceRoot());
  return tree;
}

void ExpectNone(const std::vector<std::string>& offences) {
  for (const std::string& o : offences) ADD_FAILURE() << o;
}

}  // namespace

TEST(Floors, SourcesAreFound) {
  // A wrong root would let every other test pass on nothing: each floor holds sources, and the
  // count read is the count on disk.
  const fs::path root = SourceRoot();
  std::size_t onDisk = 0;
  for (const std::string& floor : kFloors) {
    std::size_t here = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / floor)) {
      const std::string ext = entry.path().extension().string();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp" || ext == ".inc")) ++here;
    }
    EXPECT_GT(here, 0u) << floor;
    onDisk += here;
  }
  const Tree& tree = SourceTree();
  EXPECT_EQ(tree.Files, onDisk);
  EXPECT_GT(tree.Includes.size(), 1000u);
}

TEST(Floors, EveryIncludeNamesItsFileFromTheRoot) {
  const fs::path root = SourceRoot();
  ExpectNone(UnplacedIncludes(root, SourceTree()));
}

TEST(Floors, NoIncludeRunsUpAFloor) {
  ExpectNone(UpwardIncludes(SourceTree()));
}

TEST(Floors, SimMainUnitsHaveNoCircle) {
  ExpectNone(SimMainCircles(SourceTree()));
}

TEST(Floors, AMadeUpTreeShowsEveryKindOfOffence) {
  orvtest::TempDir dir;
  dir.Write("common/a.h", "#pragma once\n");
  dir.Write("sim/core/up.h", "#include \"sim/world/w.h\"\n");                // up a floor
  dir.Write("sim/core/angled.cpp", "#include <sim/main/m1.h>\n");            // up, in angle brackets
  dir.Write("sim/core/dotted.cpp", "#include \"sim/core/../main/m1.h\"\n");  // up, through ".."
  dir.Write("sim/world/w.h", "#include \"common/a.h\"\n");
  dir.Write("sim/world/relative.cpp", "#include \"w.h\"\n");  // relative to its folder
  dir.Write("sim/world/missing.cpp", "#include \"sim/world/gone.h\"\n");
  dir.Write("sim/main/m1.h", "#include \"sim/main/m2.h\"\n");
  dir.Write("sim/main/m2.h", "#pragma once\n");
  dir.Write("sim/main/m2.cpp", "  #  include \"sim/main/m1.h\"\n");  // closes m1 -> m2 -> m1
  dir.Write("sim/main/sub/m2.h", "#include \"sim/main/m1.h\"\n");    // another unit m2: no circle of its own
  dir.Write("sim/locos/u.cpp", "#include \"sim/main/m1.h\"\n");      // down: allowed

  const Tree tree = ReadTree(dir.Path());
  EXPECT_EQ(tree.Files, 12u);

  std::vector<std::string> up = UpwardIncludes(tree);
  std::sort(up.begin(), up.end());
  ASSERT_EQ(up.size(), 3u);
  EXPECT_EQ(up[0].rfind("sim/core/angled.cpp:1 includes sim/main/m1.h", 0), 0u) << up[0];
  EXPECT_EQ(up[1].rfind("sim/core/dotted.cpp:1 includes sim/main/m1.h", 0), 0u) << up[1];
  EXPECT_EQ(up[2].rfind("sim/core/up.h:1 includes sim/world/w.h", 0), 0u) << up[2];

  const std::vector<std::string> unplaced = UnplacedIncludes(dir.Path(), tree);
  ASSERT_EQ(unplaced.size(), 2u);
  const std::string both = unplaced[0] + unplaced[1];
  EXPECT_NE(both.find("sim/world/relative.cpp:1"), std::string::npos);
  EXPECT_NE(both.find("sim/world/missing.cpp:1"), std::string::npos);

  const std::vector<std::string> circles = SimMainCircles(tree);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_NE(circles[0].find("sim/main/m1 -> sim/main/m2 -> sim/main/m1"), std::string::npos) << circles[0];
}
