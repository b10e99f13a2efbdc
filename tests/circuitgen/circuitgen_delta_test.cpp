// A variant's topology written as changes to its base: each change applied where it names, and a
// change that names nothing refused with the reason.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/tempdir.h"
#include "tools/circuitgen/delta.h"

namespace {

// Expands each change text in a table with ExpandDelta and compares the result with the expected
// text, or checks that it was refused with a reason. The cases share this base, written once to a
// temporary directory; the change texts stay in memory. The expected texts are spelled out from
// these lines, so an edit here must be carried into them.
constexpr const char* kBase =
    "unit base\n"
    "wires 100 sheet=1 n=2\n"
    "group \"g\" sheet=1 positions=1..4\n"
    "e 1 <100 open zone=\"A\"\n"
    "line 1 10,10 20,10 kind=2\n"
    "e 2 <1 load=1 ret\n"
    "e 3 <1 link=2 click=5\n"
    "e 4 <3\n"
    "expect index 4 = 6\n"
    "page 4\n"
    "pin 3 page=4 at=1,1\n";

struct Case {
  const char* what;
  const char* delta;
  const char* expanded;  // empty: refused
};

TEST(CircuitgenDelta, ChangesApplyToTheBaseWhereTheyName) {
  orvtest::TempDir dir;
  dir.Write("base.topo", kBase);
  // With nopins the page and pin lines go; nopositions also takes positions=1..4 and the "expect
  // index" line, which the edit case keeps. Dropping 1 removes its "line" too, yet "e 2 <1" stays:
  // parents are not checked here.
  const Case cases[] = {
      {"no base: the text itself", "unit x\ne 1 <100\n", "unit x\ne 1 <100\n"},
      {"unit, drop with its lines, options",
       "base \"base.topo\" nopins nopositions\nunit variant\ndrop 1\nedit 3 <100\n",
       "unit variant\nwires 100 sheet=1 n=2\ngroup \"g\" sheet=1\ne 2 <1 load=1 ret\ne 3 <100 link=2 click=5\n"
       "e 4 <3\n\n"},
      {"edit: replace, remove, add",
       "base \"base.topo\" nopins\nedit 3 -link click=1 nodraw\nedit 1 zone=\"B\" zone=\"C\" -open\n",
       "unit base\nwires 100 sheet=1 n=2\ngroup \"g\" sheet=1 positions=1..4\ne 1 <100 zone=\"B\" zone=\"C\"\n"
       "line 1 10,10 20,10 kind=2\ne 2 <1 load=1 ret\ne 3 <1 nodraw click=1\ne 4 <3\nexpect index 4 = 6\n\n"},
      {"after, before, replace, restate, append",
       "base \"base.topo\" nopins nopositions\nafter 1\ne 10 <1\nend\nbefore 4\ne 11 <3\nend\n"
       "replace 2\ne 12 <1 load=1\nend\nrestate wires 100 sheet=1 n=2\nline 1 1,1 2,1 kind=2 owner=100\nend\n"
       "append\npin 4 page=4 at=2,2\nend\n",
       "unit base\nline 1 1,1 2,1 kind=2 owner=100\ngroup \"g\" sheet=1\ne 1 <100 open zone=\"A\"\n"
       "line 1 10,10 20,10 kind=2\ne 10 <1\ne 12 <1 load=1\ne 3 <1 link=2 click=5\ne 11 <3\ne 4 <3\n\n"
       "pin 4 page=4 at=2,2\n"},
      {"an element the base lacks", "base \"base.topo\"\ndrop 99\n", ""},
      {"a block without end", "base \"base.topo\"\nafter 1\ne 10 <1\n", ""},
      {"a statement the base lacks", "base \"base.topo\"\nrestate wires 7\nend\n", ""},
      {"a base that cannot be read", "base \"missing.topo\"\n", ""},
      {"an unknown change", "base \"base.topo\"\nrename 1 2\n", ""},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a reason left by an earlier refusal cannot satisfy the check below.
    std::string out, why;
    std::vector<std::string> files;
    // variant.topo is never written; its path places the change text beside base.topo, which is
    // named without a directory.
    const bool ok = circuitgen::ExpandDelta(c.delta, (dir / "variant.topo").string(), out, files, why);
    if (std::string(c.expanded).empty()) {
      EXPECT_FALSE(ok) << c.what;
      EXPECT_FALSE(why.empty()) << c.what;
    } else {
      // A failed expansion ends the whole test here, leaving later cases unrun.
      ASSERT_TRUE(ok) << c.what << ": " << why;
      // An exact match: option order and blank lines count.
      EXPECT_EQ(out, c.expanded) << c.what;
    }
  }
}

}  // namespace
