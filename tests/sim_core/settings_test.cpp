// Settings.ini and the language file, read the way the simulator and the launcher read them.
#include <gtest/gtest.h>

#include <string>

#include "common/paths.h"
#include "sim/core/settings.h"
#include "tests/support/tempdir.h"

namespace {

// A working folder holding Settings.ini and an empty language file it names.
class SettingsFile : public ::testing::Test {
 protected:
  // Each test works in its own temporary folder, so folders resolved for another test have to be
  // forgotten before and after it.
  void SetUp() override { orv::ForgetResolvedFolders(); }
  void TearDown() override { orv::ForgetResolvedFolders(); }

  // Writes "Lang=t.lng" (item 1) and the text as Settings.ini and loads it: the items of the
  // text start at 2.
  void Load(const std::string& text) {
    dir_.Write("Settings.ini", "Lang=t.lng\n" + text);
    dir_.Write("lang/t.lng", "");
    // A test may call Load several times, so earlier lookups are dropped once the files are
    // written and before LoadSettings searches for them.
    orv::ForgetResolvedFolders();
    orvtest::ScopedCwd cwd(dir_.Path());
    LoadSettings();
  }

  orvtest::TempDir dir_;
};

TEST_F(SettingsFile, ItemsKeepEveryLineInOrder) {
  // Lang is item 1, so these four lines become items 2 to 5; the empty element 0 brings the size
  // to 6.
  Load("A=1\n\nB\nA=2");
  // Empty line and key without "=" are items too; element 0 stays empty.
  ASSERT_EQ(SettingsItemCount, 5);
  ASSERT_EQ(SettingsItems.size(), 6u);
  EXPECT_EQ(SettingsItems[0].Key, "");
  EXPECT_EQ(SettingsItems[2].Key, "A");
  EXPECT_EQ(SettingsItems[3].Key, "");
  EXPECT_EQ(SettingsItems[4].Key, "B");
  EXPECT_EQ(SettingsItems[4].Value, "");
  EXPECT_EQ(GetSetting("A").IntValue, 2);
}

struct ItemCase {
  const char* line;
  const char* key;
  const char* value;
  int intValue;
  double floatValue;
};

TEST_F(SettingsFile, ItemTable) {
  // The two numbers are parsed separately. "12abc" gives the integer 12 from its leading digits,
  // but 0.0 as a float, which needs the whole text to be a number; "2,5" gives 2 and 0.0 for the
  // same reason.
  const ItemCase cases[] = {
      {"K=Val rest", "K", "Val", 0, 0.0},  // value up to the first blank
      {"K=", "K", "", 0, 0.0},             // nothing after "="
      {"K", "K", "", 0, 0.0},              // no "=" at all
      {"K =5", "K ", "5", 5, 5.0},         // blanks are not trimmed
      {"K= 5", "K", "", 0, 0.0},
      {"K=2.5", "K", "2.5", 2, 2.5},
      {"K=12abc", "K", "12abc", 12, 0.0},
      {"K=-7", "K", "-7", -7, -7.0},
      {"K=abc", "K", "abc", 0, 0.0},
      {"K=2,5", "K", "2,5", 2, 0.0},  // only "." is a decimal separator
      {"K=a=b", "K", "a=b", 0, 0.0},  // only the first "=" splits
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123=1", "ABCDEFGHIJKLMNOPQRSTUVWXY", "1", 1, 1.0},  // key cut to 25
  };
  for (const ItemCase& c : cases) {
    SCOPED_TRACE(c.line);
    Load(c.line);
    // Item 1 is Lang and item 2 is the line under test.
    ASSERT_EQ(SettingsItemCount, 2);
    const TSettingsItem& it = SettingsItems[2];
    EXPECT_EQ(it.Key, c.key);
    EXPECT_EQ(it.Value, c.value);
    EXPECT_EQ(it.IntValue, c.intValue);
    EXPECT_DOUBLE_EQ(it.FloatValue, c.floatValue);
  }
}

TEST_F(SettingsFile, ValueIsCutToFiftyCharacters) {
  Load("K=" + std::string(60, 'x'));
  EXPECT_EQ(SettingsItems[2].Value, std::string(50, 'x'));
}

TEST_F(SettingsFile, LookupTakesTheLastOfDuplicateKeysExactly) {
  Load("Route=1\nRoute=2\nroute=3");
  EXPECT_EQ(GetSetting("Route").IntValue, 2);
  EXPECT_EQ(GetSetting("route").IntValue, 3);
  EXPECT_EQ(Route, 2);
  // A missing key gives a blank item instead of an error, so callers see empty text and zeros as
  // the default.
  const TSettingsItem none = GetSetting("Missing");
  EXPECT_EQ(none.Key, "");
  EXPECT_EQ(none.Value, "");
  EXPECT_EQ(none.IntValue, 0);
  EXPECT_EQ(none.FloatValue, 0.0);
}

struct WheelCase {
  const char* text;
  int diameter;
  double factor;
};

TEST_F(SettingsFile, WheelDiameterAndFactorByLocomotiveType) {
  // For type 523 a diameter that is absent, zero or negative falls back to 1200. The factor is a
  // reference size over the diameter, chosen by type: 1000 / 1050 for 1462, 1200 / 1250 for 882,
  // while 3154 and 3159 keep 1.0.
  const WheelCase cases[] = {
      {"WheelDiametr=0\nLocomotiveType=523", 1200, 1.0},
      {"LocomotiveType=523", 1200, 1.0},
      {"WheelDiametr=-5\nLocomotiveType=523", 1200, 1.0},
      {"WheelDiametr=1050\nLocomotiveType=1462", 1050, 1000.0 / 1050},
      {"WheelDiametr=1250\nLocomotiveType=21014", 1250, 1000.0 / 1250},
      {"WheelDiametr=1050\nLocomotiveType=3154", 1050, 1.0},
      {"WheelDiametr=950\nLocomotiveType=3159", 950, 1.0},
      {"WheelDiametr=1250\nLocomotiveType=882", 1250, 1200.0 / 1250},
  };
  for (const WheelCase& c : cases) {
    SCOPED_TRACE(c.text);
    Load(c.text);
    EXPECT_EQ(WheelDiametr, c.diameter);
    EXPECT_DOUBLE_EQ(WheelFactor, c.factor);
  }
}

struct DerivedCase {
  const char* text;
  double shoeShare;
  double clock;
  int depth;
  int noAir;
  int wear;
};

TEST_F(SettingsFile, DerivedValues) {
  // Each row sets one or two keys and expects the other values at their defaults. CompoundPercent
  // 0.3 leaves a share of 1 - 0.3 = 0.7, and 25:30 becomes 91800 seconds. A depth of 24 falls back
  // to 16, NoAir needs Professional=1 to take effect, and a wear factor of 0 becomes 1.
  const DerivedCase cases[] = {
      {"CompoundPercent=0.3", 0.7, 0, 16, 0, 1},
      {"Hour=25\nMinute=30", 1.0, 25 * 3600 + 30 * 60, 16, 0, 1},  // an hour of 25 is accepted
      {"Hour=12", 1.0, 12 * 3600, 16, 0, 1},
      {"ScreenDepth=24", 1.0, 0, 16, 0, 1},
      {"ScreenDepth=32", 1.0, 0, 32, 0, 1},
      {"ScreenDepth=16", 1.0, 0, 16, 0, 1},
      {"NoAir=1\nProfessional=0", 1.0, 0, 16, 0, 1},
      {"NoAir=1", 1.0, 0, 16, 0, 1},
      {"NoAir=1\nProfessional=1", 1.0, 0, 16, 1, 1},
      {"SpeedometerWearFactor=0", 1.0, 0, 16, 0, 1},
      {"SpeedometerWearFactor=3", 1.0, 0, 16, 0, 3},
  };
  for (const DerivedCase& c : cases) {
    SCOPED_TRACE(c.text);
    Load(c.text);
    EXPECT_DOUBLE_EQ(CastIronShoeShare, c.shoeShare);
    EXPECT_DOUBLE_EQ(SimClock, c.clock);
    EXPECT_EQ(ScreenDepth, c.depth);
    EXPECT_EQ(NoAir, c.noAir);
    EXPECT_EQ(SpeedometerWearFactor, c.wear);
  }
}

TEST_F(SettingsFile, GlobalsTakeTheirKeysWithTheirWidths) {
  // Some inputs are too large for their globals on purpose: 70000 in 16 bits leaves 4464, and 260
  // in 8 bits leaves 4.
  Load(
      "WagonsAmount=40\nWagonsWithCondition=3\nBrakePressureOn100=33\nAdhesion=0.25\n"
      "ScreenWidth=1024\nScreenHeight=70000\nScreenFrequency=60\nStartMeter=120\n"
      "ChargingPressure=5.2\nLocomotiveType=523\nRoute=2\nRoutePath=demo\nWeakComputer=-1\n"
      "TMdensity=0.5\nscenery=260\nstudent=Ivanov Ivan\nFullScreen=2\nSceneryName=s1.sc\n"
      "MultiPlayer=1\nProfessional=1\nCullFace=1\nWinter=1");
  EXPECT_EQ(WagonsAmount, 40);
  EXPECT_EQ(WagonsWithCondition, 3);
  EXPECT_EQ(BrakePressureOn100, 33);
  EXPECT_DOUBLE_EQ(Adhesion, 0.25);
  EXPECT_EQ(ScreenWidth, 1024);
  EXPECT_EQ(ScreenHeight, 70000 - 65536);  // low 16 bits
  EXPECT_EQ(ScreenFrequency, 60);
  EXPECT_EQ(StartMeter, 120);
  EXPECT_FLOAT_EQ(ChargingPressure, 5.2f);
  EXPECT_EQ(LocomotiveType, 523);
  EXPECT_EQ(Route, 2);
  EXPECT_EQ(RoutePath, "demo");
  // The flag counts as set for -1, just as the flags below do for 1.
  EXPECT_TRUE(WeakComputer);
  EXPECT_FLOAT_EQ(TMdensity, 0.5f);
  EXPECT_EQ(scenery, 4);  // low 8 bits
  // A value ends at its first blank, so the second word of the line is lost.
  EXPECT_EQ(student, "Ivanov");
  EXPECT_EQ(FullScreen, 2);
  EXPECT_EQ(SceneryName, "s1.sc");
  EXPECT_TRUE(MultiPlayer);
  EXPECT_TRUE(Professional);
  EXPECT_TRUE(CullFaceEnabled);
  EXPECT_EQ(Winter, 1);
}

TEST_F(SettingsFile, CrLfFileReadsAsLfFile) {
  const std::string lf = "Route=2\nRoutePath=demo\n\nstudent=Petrov\nLang=t.lng\n";
  std::string crlf;
  for (char c : lf) {
    // Puts "\r" before each "\n". If the reader kept it, RoutePath would end in "\r" and the empty
    // line would no longer have an empty key.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  Load(lf);
  // This has to be a copy, because the next Load refills the global list.
  const auto lfItems = SettingsItems;
  Load(crlf);
  ASSERT_EQ(SettingsItems.size(), lfItems.size());
  for (size_t i = 0; i < lfItems.size(); ++i) {
    EXPECT_EQ(SettingsItems[i].Key, lfItems[i].Key) << i;
    EXPECT_EQ(SettingsItems[i].Value, lfItems[i].Value) << i;
  }
  EXPECT_EQ(RoutePath, "demo");
}

TEST_F(SettingsFile, MissingSettingsFileIsAnError) {
  orvtest::ScopedCwd cwd(dir_.Path());
  try {
    LoadSettings();
    // Reached only when nothing was thrown. An exception of another type passes the handler and is
    // reported by gtest as a failure.
    FAIL() << "no error";
  } catch (const SettingsFileError& e) {
    EXPECT_EQ(e.FileName(), "Settings.ini");
  }
}

TEST_F(SettingsFile, MissingLanguageFileIsAnError) {
  dir_.Write("Settings.ini", "Lang=Nowhere.lng\r\n");
  orvtest::ScopedCwd cwd(dir_.Path());
  try {
    LoadSettings();
    FAIL() << "no error";
  } catch (const SettingsFileError& e) {
    // The name is reported in its backslash form with the folder in front, and without the "\r"
    // that ended the line in Settings.ini.
    EXPECT_EQ(e.FileName(), "lang\\Nowhere.lng");
  }
}

TEST_F(SettingsFile, LanguageFileComesFromTheLangFolderWithItsNameCut) {
  // "lang\" + value is cut to 55 characters: the tail of a long name is lost.
  const std::string name(60, 'n');
  // "lang\" takes 5 of the 55 characters, so 50 of the 60 letters remain, and the file on disk
  // carries that shortened name.
  dir_.Write("lang/" + name.substr(0, 50), "1.cut\n");
  dir_.Write("Settings.ini", "Lang=" + name + "\n");
  orvtest::ScopedCwd cwd(dir_.Path());
  LoadSettings();
  EXPECT_EQ(LangTextCount, 1);
  EXPECT_EQ(LangText[1], "cut");
}

class LanguageFile : public ::testing::Test {
 protected:
  void SetUp() override {
    orv::ForgetResolvedFolders();
    // LangText is global and a load overwrites only the entries its file has, so texts from an
    // earlier test would otherwise show through.
    LangText.fill("");
  }
  void Load(const std::string& text) {
    dir_.Write("x.lng", text);
    orv::ForgetResolvedFolders();
    LoadLanguageFile((dir_ / "x.lng").string());
  }
  orvtest::TempDir dir_;
};

TEST_F(LanguageFile, EntriesAreNumberedByOrder) {
  // Six lines give four entries: the lone ";" and the empty line are skipped. The leading numbers
  // do not matter, so "7.second" becomes entry 2, and a tab ends the text.
  Load("1.first\tcomment\n;\n\n7.second\r\n; not a comment\nno dot\there\n");
  ASSERT_EQ(LangTextCount, 4);
  EXPECT_EQ(LangText[1], "first");
  EXPECT_EQ(LangText[2], "second");
  EXPECT_EQ(LangText[3], "; not a comment");  // only ";" alone is a comment
  EXPECT_EQ(LangText[4], "no dot");           // no ".": the line from its start
}

TEST_F(LanguageFile, TextRules) {
  // The text runs from just after the first dot to the first tab. Later dots are kept, and a line
  // with nothing in that span still counts as an entry with empty text.
  Load("12.a.b.c\n3.\n4.\ttab first\n.x\n");
  ASSERT_EQ(LangTextCount, 4);
  EXPECT_EQ(LangText[1], "a.b.c");
  EXPECT_EQ(LangText[2], "");
  EXPECT_EQ(LangText[3], "");
  EXPECT_EQ(LangText[4], "x");
}

TEST_F(LanguageFile, MoreThanTwoHundredEntriesAreCounted200) {
  std::string text;
  // Writes fifty entries more than are kept; 201 to 250 are dropped, and the first 200 keep their
  // places.
  for (int i = 1; i <= 250; ++i) text += std::to_string(i) + ".text " + std::to_string(i) + "\r\n";
  Load(text);
  EXPECT_EQ(LangTextCount, 200);
  EXPECT_EQ(LangText[200], "text 200");
  EXPECT_EQ(LangText[1], "text 1");
}

TEST_F(LanguageFile, EntriesBeyondTheFileKeepTheirTexts) {
  Load("1.one\n2.two\n3.three\n");
  Load("1.uno\n");
  // The count, not the texts left in the array, tells how many entries the current file gave.
  EXPECT_EQ(LangTextCount, 1);
  EXPECT_EQ(LangText[1], "uno");
  EXPECT_EQ(LangText[2], "two");
}

TEST_F(SettingsFile, AFileBeyondTheItemCountKeepsWhatFits) {
  std::string text;
  for (int i = 0; i < 70000; ++i) text += "K=" + std::to_string(i) + "\n";
  Load(text);
  // The count stops at 65535, the largest unsigned 16-bit value, and the last 4466 lines are
  // dropped.
  EXPECT_EQ(SettingsItemCount, 65535);
  EXPECT_EQ(SettingsItems.size(), 65536u);
  EXPECT_EQ(GetSetting("K").IntValue, 65533);  // item 1 is "Lang", then K=0 ...
}

}  // namespace
