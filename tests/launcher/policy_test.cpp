// What data texts may open, which saved-run names are accepted, and the wagon limits.
#include <gtest/gtest.h>

#include <filesystem>

#include "launcher/link_policy.h"
#include "launcher/settings_writer.h"
#include "tests/launcher/launcher_fixture.h"

TEST(LauncherPolicy, SafeLinks) {
  launchertest::World w;
  w.WriteUtf8("docs/Help.pdf", "x");
  // The file is really written beside the world folder, so its refusal below is due to where it
  // lies, not to its absence.
  w.WriteUtf8("../outside.txt", "x");
  w.WriteUtf8("strips/project1", "#!/bin/sh\n");
  // The execute permission makes this file a program, which is refused although it lies inside the
  // folder.
  std::filesystem::permissions(w.Root() / "strips/project1", std::filesystem::perms::owner_all);
  const QString folder = QString::fromStdString(w.Root().string());
  struct Case {
    const char* text;
    bool opens;
  };
  const Case cases[] = {
      {"https://orvantis.example.org/help", true},
      {"HTTP://orvantis.example.org", true},
      {"docs\\help.pdf", true},  // case-insensitive, "\" separators
      {"docs/Help.pdf", true},
      {"docs", false},             // a folder
      {"strips/project1", false},  // a program
      {"docs/none.pdf", false},
      {"../outside.txt", false},
      {"/etc/passwd", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"xterm -e rm -rf /", false},
      {"C:\\Windows\\notepad.exe", false},
      {"https://", false},
      {"", false},
  };
  for (const Case& c : cases) {
    auto url = orvantis::SafeLinkUrl(QString::fromUtf8(c.text), folder);
    EXPECT_EQ(url.has_value(), c.opens) << c.text;
    // An accepted text that is not a web address must have become a local file URL; no third kind
    // may come back.
    if (url && !url->scheme().startsWith("http", Qt::CaseInsensitive)) {
      EXPECT_TRUE(url->isLocalFile()) << c.text;
    }
  }
}

// Spaces and Cyrillic letters are fine, while both kinds of slash, a drive colon, the dot names
// and an empty name are refused.
TEST(LauncherPolicy, PlainFileNames) {
  const std::pair<const char*, bool> cases[] = {
      {"a.sc1", true},     {"имя сценария.sc1", true}, {"", false},         {".", false},      {"..", false},
      {"../a.sc1", false}, {"sub\\a.sc1", false},      {"/abs.sc1", false}, {"c:a.sc1", false}};
  for (auto [name, ok] : cases) EXPECT_EQ(orvantis::IsPlainFileName(QString::fromUtf8(name)), ok) << name;
}

TEST(LauncherPolicy, WagonCountsStayWithinTheSimulatorsTables) {
  struct Case {
    int type;
    const char *wagons, *motor, *wantWagons, *wantMotor;
  };
  // Type 822 allows 0 to 100 wagons and leaves the motor count and non-numeric text as they are.
  // For 3154 and 3159 there is at least one wagon, and the motor count is held between 0 and 10
  // and never above the wagons: 5 with 11 gives 5 and 5, 40 with 12 gives 40 and 10.
  const Case cases[] = {
      {822, "15", "2", "15", "2"},       {822, "101", "2", "100", "2"},  {822, "-3", "500", "0", "500"},
      {822, "12abc", "1", "12abc", "1"}, {3154, "0", "0", "1", "0"},     {3154, "150", "3", "100", "3"},
      {3154, "5", "11", "5", "5"},       {3159, "40", "12", "40", "10"}, {3159, "8", "-1", "8", "0"},
      {3154, "abc", "2", "1", "1"},
  };
  for (const Case& c : cases) {
    // ClampWagonTexts changes its arguments in place, so it works on copies and the case stays
    // intact for the messages.
    std::string wagons = c.wagons, motor = c.motor;
    orvantis::ClampWagonTexts(c.type, wagons, motor);
    EXPECT_EQ(wagons, c.wantWagons) << c.type << " " << c.wagons << " " << c.motor;
    EXPECT_EQ(motor, c.wantMotor) << c.type << " " << c.wagons << " " << c.motor;
  }
}

// A bare host gets https, while an explicit http is kept. Another scheme, a path or a user name
// makes the whole address refused.
TEST(LauncherPolicy, VersionSignalAddress) {
  const std::pair<const char*, const char*> cases[] = {
      {"updates.example.org", "https://updates.example.org/versions/53.txt"},
      {"127.0.0.1:8080", "https://127.0.0.1:8080/versions/53.txt"},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080/versions/53.txt"},
      {"", ""},
      {"ftp://x.org", ""},
      {"http://x.org/other", ""},
      {"http://user:pw@x.org", ""},
  };
  for (auto [server, url] : cases) {
    auto got = orvantis::VersionSignalUrl(server);
    // A refused address has no value and is compared as empty text, which is what "" means in the
    // table.
    EXPECT_EQ(got ? got->toString().toStdString() : std::string(), url) << server;
  }
}

TEST(LauncherPolicy, ValuesNeverAddLines) {
  launchertest::World w;
  w.Form();
  // Values are cut at the first line break of either kind. SettingsValue returns the last line of
  // a key, and RoutePath stands after LocomotiveType in the fixture's settings, so an extra line
  // written there would show up as 1 instead of 822.
  orvantis::SetSetting("RoutePath", "bad\nLocomotiveType=1");
  orvantis::SetSetting("student", "a\rb");
  orvantis::SaveSettings();
  EXPECT_EQ(w.SettingsValue("RoutePath"), "bad");
  EXPECT_EQ(w.SettingsValue("student"), "a");
  EXPECT_EQ(w.SettingsValue("LocomotiveType"), "822");
}
