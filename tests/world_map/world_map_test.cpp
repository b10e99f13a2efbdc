// The route's object map: its two-line records, the "sig" objects moved behind the others, the
// segment flags, and the errors that stop the world's load.
#include <gtest/gtest.h>

#include "tests/world_map/world_fixture.h"

namespace {

// The fixture sets up what the map tests share: two straight tracks of 30 segments of 100 m and an
// empty objects.ref. The map itself is left to each test, so a test that wants a load to succeed
// writes route1.map first.
class WorldMap : public WorldFixture {
 protected:
  // The track has to be loaded before a map is, because the 3000 m position limit and the flagged
  // segments these tests expect both follow from its 30 segments of 100 m.
  void SetUp() override {
    WorldFixture::SetUp();
    Write("route1.trk", Straight(30, 100.0));
    Write("route2.trk", Straight(30, 100.0, 4.1));
    Load();
    // LoadWorldMap fails without objects.ref, so an empty one stands by for the tests that look
    // only at the map.
    Write("objects.ref", "");
  }
};

TEST_F(WorldMap, ReadsNameSixNumbersAndTagFromEachPairOfLines) {
  // The five records mix comma and semicolon separators, CRLF and LF line ends and an exponent
  // (1e2 is read as 100). Names are cut to 20 characters and tags to 5, so "W15s and more" keeps
  // its space and becomes "W15s ".
  Write("route1.map",
        "stolbik,120.0,-3.5,0.25,1,2,90\r\n"
        "12\r\n"
        "light;300.0;-6.0;0.0;0;0;0\r\n"
        "80\r\n"
        "v_tree_with_a_long_name,1,2;3,4.5,-6.5,1e2\n"
        "W15s and more\n"
        "house,5,6,7,0,0,0\n"
        "\n"
        "time_el,95,6,3,0,0,0\n");
  LoadMap();
  ASSERT_EQ(WorldObjectCount, 5);
  ASSERT_EQ(WorldObjects.size(), 5u);
  const TWorldObject& post = WorldObjects[0];
  EXPECT_EQ(post.Name, "stolbik");
  EXPECT_DOUBLE_EQ(post.X, 120.0);
  EXPECT_DOUBLE_EQ(post.Y, -3.5);
  EXPECT_DOUBLE_EQ(post.Z, 0.25);
  EXPECT_DOUBLE_EQ(post.AngleX, 1);
  EXPECT_DOUBLE_EQ(post.AngleY, 2);
  EXPECT_DOUBLE_EQ(post.AngleZ, 90);
  EXPECT_EQ(post.Tag, "12");
  EXPECT_EQ(post.Model, 0u);
  EXPECT_EQ(post.ModelResolved, 0);
  EXPECT_EQ(WorldObjects[1].Name, "light");
  EXPECT_DOUBLE_EQ(WorldObjects[1].X, 300.0);
  EXPECT_EQ(WorldObjects[1].Tag, "80");
  EXPECT_EQ(WorldObjects[2].Name, "v_tree_with_a_long_n");  // cut to 20
  EXPECT_EQ(WorldObjects[2].Name.size(), 20u);
  EXPECT_DOUBLE_EQ(WorldObjects[2].AngleZ, 100.0);
  EXPECT_EQ(WorldObjects[2].Tag, "W15s ");
  EXPECT_EQ(WorldObjects[3].Tag, "");
  // The last record has no tag line.
  EXPECT_EQ(WorldObjects[4].Name, "time_el");
  EXPECT_EQ(WorldObjects[4].Tag, "");
}

TEST_F(WorldMap, EmptyMapAndEmptyRefFileGiveAnEmptyWorld) {
  for (const char* text : {"", "\r\n"}) {
    Write("route1.map", text);
    LoadMap();
    EXPECT_EQ(WorldObjectCount, 0) << '"' << text << '"';
    EXPECT_EQ(ObjRefCount, 0);
  }
}

TEST_F(WorldMap, SignalObjectsEndUpBehindAllOthers) {
  // The non-signal names keep their order in these cases, but the signals may not: sigA, sigB can
  // come out as sigB, sigA. The match is on a lower-case "sig", so "Sig" and "si" stay among the
  // others.
  const struct {
    std::vector<std::string> in, out;
  } cases[] = {
      {{"sigA", "tree", "sigB", "house"}, {"tree", "house", "sigB", "sigA"}},
      {{"sigA", "tree", "sigB", "house", "si"}, {"tree", "house", "si", "sigA", "sigB"}},
      {{"sig1", "sig2", "sig3", "a", "b"}, {"a", "b", "sig3", "sig1", "sig2"}},
      {{"a", "Sig", "sig", "b"}, {"a", "Sig", "b", "sig"}},
      {{"sig1", "sig2"}, {"sig1", "sig2"}},
  };
  for (const auto& c : cases) {
    std::string map;
    // Each object carries its own name as its tag, which lets the check after the load show that a
    // tag moved along with its record.
    for (const auto& name : c.in) map += name + ",0,0,0,0,0,0\r\n" + name + "\r\n";
    Write("route1.map", map);
    LoadMap();
    EXPECT_EQ(ObjectNames(), c.out) << c.in.front();
    // The whole records move: each tag still belongs to its object.
    for (const auto& o : WorldObjects) EXPECT_EQ(o.Tag, o.Name.substr(0, 5));
  }
}

TEST_F(WorldMap, SegmentFlagsNearPlatformsCrossingsAndBrakeSigns) {
  // Segment n of track 1 starts at x = (n - 1) * 100, y = 0.
  Write("route1.map",
        "my_platform,300,99.9,0,0,0,0\n\n"     // segment 4 (and not 3: dx = 100)
        "platform,1000,100,0,0,0,0\n\n"        // dy = 100: none
        "Platform,1500,0,0,0,0,0\n\n"          // case counts: none
        "x_road_cross,2000,-49.9,0,0,0,0\n\n"  // segment 21
        "road_cross,2500,50,0,0,0,0\n\n"       // none
        "znak_probaT,1220,0,0,0,0,0\n\n"       // segment 13 (dx 20), not 14 (dx 80 >= 50)
        "znak_probat,2600,0,0,0,0,0\n\n");     // lower-case t: none
  LoadMap();
  std::vector<int> platform, crossing, brake;
  // Segments are counted from 1, and the first index of TrackSegments picks the track.
  for (int j = 1; j <= TrackSegmentCount; ++j) {
    const TTrackSegment& s = TrackSegments[1][static_cast<std::size_t>(j)];
    if (s.PlatformNear) platform.push_back(j);
    if (s.CrossingNear) crossing.push_back(j);
    if (s.BrakeSignNear) brake.push_back(j);
    // Only the driven track gets flags.
    const TTrackSegment& other = TrackSegments[2][static_cast<std::size_t>(j)];
    EXPECT_EQ(other.PlatformNear + other.CrossingNear + other.BrakeSignNear, 0) << j;
  }
  EXPECT_EQ(platform, (std::vector<int>{4}));
  EXPECT_EQ(crossing, (std::vector<int>{21}));
  EXPECT_EQ(brake, (std::vector<int>{13}));
}

TEST_F(WorldMap, ANonNumberNamesTheFileLineAndField) {
  const struct {
    const char* map;
    const char* where;
  } cases[] = {
      {"tree,1,2,3,0,0,0\n\nhouse,1,2,x,0,0,0\n\n", "route1.map, line 3: field 4 (Z) is \"x\""},
      {"tree,1,2,3,0,0\n\n", "line 1: field 7 (AngleZ) is \"\""},
      {"tree,1,2,3,0,0,nan\n\n", "line 1: field 7"},
      {"tree,1.5.2,2,3,0,0,0\n\n", "line 1: field 2 (X)"},
      {"\n\ntree,1,2,3,0,0,0\n\n", "line 1: field 2 (X) is \"\""},
      // Finite, but beyond the route (3 km of track, so 3 km around it at most).
      {"tree,1,2,3,0,0,0\n\nhouse,1e300,2,3,0,0,0\n\n", "route1.map, line 3: the position 1e+300, 2, 3 is beyond"},
      {"tree,1,-3100,3,0,0,0\n\n", "line 1: the position 1, -3100, 3 is beyond the route's extent of 3000 m"},
      {"tree,1,2,-1e9,0,0,0\n\n", "line 1: the position"},
  };
  for (const auto& c : cases) {
    Write("route1.map", c.map);
    std::string error;
    EXPECT_FALSE(LoadWorldMap("routes\\t", error)) << c.map;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
    EXPECT_EQ(WorldObjectCount, 0);
    EXPECT_TRUE(WorldObjects.empty());
  }
}

TEST_F(WorldMap, MissingMapOrRefFileStopsTheLoad) {
  std::string error;
  EXPECT_FALSE(LoadWorldMap("routes\\t", error));
  EXPECT_NE(error.find("routes\\t\\route1.map"), std::string::npos) << error;

  Write("route1.map", "tree,1,2,3,0,0,0\n\n");
  // SetUp wrote this file. It is deleted directly on disk, so the resolved folders are forgotten
  // by hand, as File does after it writes.
  std::filesystem::remove(dir_ / "routes/t/objects.ref");
  orv::ForgetResolvedFolders();
  EXPECT_FALSE(LoadWorldMap("routes\\t", error));
  EXPECT_NE(error.find("routes\\t\\objects.ref"), std::string::npos) << error;
  EXPECT_EQ(WorldObjectCount, 0);
}

TEST_F(WorldMap, AddWorldObjectAppendsWithEmptyTagAndHandles) {
  Write("route1.map", "tree,1,2,3,4,5,6\nab\n");
  LoadMap();
  // The five numbers fill X, Y, Z, AngleX and AngleZ in that order. AngleY has no argument and is
  // expected to be 0.
  AddWorldObject("a_name_longer_than_twenty", 7, 8, 9, 10, 11);
  ASSERT_EQ(WorldObjectCount, 2);
  const TWorldObject& o = WorldObjects[1];
  EXPECT_EQ(o.Name, "a_name_longer_than_t");
  EXPECT_EQ(o.X, 7);
  EXPECT_EQ(o.Y, 8);
  EXPECT_EQ(o.Z, 9);
  EXPECT_EQ(o.AngleX, 10);
  EXPECT_EQ(o.AngleY, 0);
  EXPECT_EQ(o.AngleZ, 11);
  EXPECT_EQ(o.Tag, "");
  RemoveLastWorldObject();
  EXPECT_EQ(WorldObjectCount, 1);
  EXPECT_EQ(WorldObjects.size(), 1u);
}

}  // namespace
