/*
 * Tests how LoadStationList turns a station file into the global station table. The result depends
 * on globals as well as on the text: Route picks the position field and the order, the "Lang"
 * setting picks the name field, and CurrentSegment decides which station is next. Each test
 * therefore sets these first and calls Load afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/cp1251.h"
#include "common/paths.h"
#include "sim/core/Track.h"
#include "sim/core/settings.h"
#include "tests/support/tempdir.h"

namespace {

// Gives each test its own working folder and puts the track and station globals back afterwards,
// since they outlive the test.
class StationList : public ::testing::Test {
 protected:
  void SetUp() override { cwd_ = std::make_unique<orvtest::ScopedCwd>(dir_.Path()); }
  void TearDown() override {
    // Leaves the temporary folder before dir_ is destroyed and removes it.
    cwd_.reset();
    orv::ForgetResolvedFolders();
    SetLang("");
    Route = 0;
    CurrentSegment = 1;
    Stations.assign(1, TStation{});
    StationCount = 0;
    NextStationIndex = 0;
  }
  // GetSetting reads the settings table: give it one "Lang" line.
  static void SetLang(const std::string& value) {
    // Element 0 is a filler because items count from 1, so the count is 1 although the vector
    // holds two.
    SettingsItems.assign(1, TSettingsItem{});
    TSettingsItem item;
    item.Key = "Lang";
    item.Value = value;
    SettingsItems.push_back(item);
    SettingsItemCount = 1;
  }
  void Load(const std::string& text) {
    dir_.Write("routes/t/start_kilometers.dat", text);
    orv::ForgetResolvedFolders();
    LoadStationList("routes\\t\\start_kilometers.dat");
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> n;
    for (int i = 1; i <= StationCount; ++i) n.push_back(Stations[i].Name);
    return n;
  }
  std::vector<int> Positions() const {
    std::vector<int> p;
    for (int i = 1; i <= StationCount; ++i) p.push_back(Stations[i].Position);
    return p;
  }

  orvtest::TempDir dir_;
  std::unique_ptr<orvtest::ScopedCwd> cwd_;
};

// Fields are the name, the segment for route 1, the segment for route 2 and the name for other
// languages. The heading and the empty line give no station.
const std::string kFile =
    "[stations]\r\n"
    "Alpha 10 12 Alfa\r\n"
    "\r\n"
    "Beta 50 52 Bet\r\n"
    "Gamma 90 92 Gama\r\n";

}  // namespace

TEST_F(StationList, NextStationIndexByPosition) {
  // Route 1 takes the first station at or beyond the train: from 60, Gamma at 90 is number 3.
  // Route 2 runs towards lower segments over 92, 52, 12, so from 60 it takes 52, number 2. With
  // all of them behind, the last station stays selected.
  struct {
    const char* name;
    int route, current, next;
  } cases[] = {
      {"route 1, all ahead", 1, 5, 1},     {"route 1, between", 1, 60, 3},    {"route 1, all behind", 1, 200, 3},
      {"route 1, on a station", 1, 50, 2}, {"route 2, all ahead", 2, 200, 1}, {"route 2, between", 2, 60, 2},
      {"route 2, all behind", 2, 5, 3},
  };
  SetLang("Russian.lng");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Route = c.route;
    CurrentSegment = c.current;
    Load(kFile);
    EXPECT_EQ(StationCount, 3);
    EXPECT_EQ(NextStationIndex, c.next);
  }
}

TEST_F(StationList, NamesAndPositionsByLanguageAndRoute) {
  struct {
    const char* name;
    const char* lang;
    int route;
    std::vector<std::string> names;
    std::vector<int> positions;
  } cases[] = {
      {"Russian, route 1", "Russian.lng", 1, {"Alpha", "Beta", "Gamma"}, {10, 50, 90}},
      {"English, route 1", "English.lng", 1, {"Alfa", "Bet", "Gama"}, {10, 50, 90}},
      {"other language, any other value", "russian.lng", 1, {"Alfa", "Bet", "Gama"}, {10, 50, 90}},
      {"route 2 reversed, field 3", "Russian.lng", 2, {"Gamma", "Beta", "Alpha"}, {92, 52, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetLang(c.lang);
    Route = c.route;
    Load(kFile);
    EXPECT_EQ(Names(), c.names);
    EXPECT_EQ(Positions(), c.positions);
  }
}

TEST_F(StationList, EdgeFiles) {
  Route = 1;
  SetLang("English.lng");
  Load("");
  EXPECT_EQ(StationCount, 0);
  EXPECT_EQ(NextStationIndex, 0);

  // The "[stations]" heading is not required; these lines count from the first.
  Load("Alpha 10 12\r\nBeta x 52 Bet\r\n");
  ASSERT_EQ(StationCount, 2);
  EXPECT_EQ(Stations[1].Name, "") << "another language and three fields: empty name";
  EXPECT_EQ(Stations[2].Position, 0) << "a field that is not a number reads 0";

  SetLang("Russian.lng");
  // The first name has 30 characters and loses its last five, "Z0123". The second is in CP1251,
  // the encoding that the table keeps.
  Load("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123 7 7\n" + orv::Utf8ToCp1251("Озёрная 3 4 Ozernaya") + "\n");
  ASSERT_EQ(StationCount, 2);
  EXPECT_EQ(Stations[1].Name, "ABCDEFGHIJKLMNOPQRSTUVWXY") << "names are cut to 25 characters";
  EXPECT_EQ(Stations[2].Name, orv::Utf8ToCp1251("Озёрная"));
}

TEST_F(StationList, MissingFileChangesNothing) {
  Route = 1;
  SetLang("Russian.lng");
  Load(kFile);
  ASSERT_EQ(StationCount, 3);
  // The failed read must leave the list from the earlier load as it was.
  LoadStationList("routes\\t\\none.dat");
  EXPECT_EQ(StationCount, 3);
  EXPECT_EQ(Stations[3].Name, "Gamma");
}
