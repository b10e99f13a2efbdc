// The lists: locomotives and numbers, routes, directions, stations, wagon sets, display modes.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "common/paths.h"
#include "launcher/loco_table.h"
#include "tests/launcher/launcher_fixture.h"

using launchertest::Choose;
using launchertest::World;

namespace {
// Drives the launcher form through its lists and checks the fields that depend on them: locomotive
// to logo, wheel and numbers, direction and route to stations and start ordinate, wagon count to
// axles. Every case builds its own World and takes the form from it, so no choice carries over to
// another case. Files or settings that start-up has to meet changed are changed before Form().
// After a deletion ForgetResolvedFolders() is called, so that an earlier path lookup is not
// reused.
QString U(const char* s) {
  return QString::fromUtf8(s);
}
}  // namespace

TEST(LauncherLists, ChoosingALocomotive) {
  struct Case {
    const char* name;
    int code;
    const char* wheel;
    QStringList numbers;
    const char* pressure;  // after the choice
  };
  const Case cases[] = {
      {"ED4m", 3154, "1000", {"101", "102"}, "4.6"},
      {"ED9m", 3159, "1000", {}, "4.6"},
      {"M62", 1462, "1000", {"0001"}, "5.19999980926514"},
      {"2TE10U", 21014, "1000", {}, "5.19999980926514"},
      {"CHS7", 822, "1200", {"001", "002"}, "5.19999980926514"},
      {"VL11m", 811, "1200", {}, "5.19999980926514"},
  };
  World w;
  auto& f = w.Form();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Put back before each choice, because ED4m and ED9m change the pressure to 4.6 and M62, right
    // after ED9m, would otherwise start from that value.
    f.TrainPressureEdit->setText("5.19999980926514");
    Choose(f.ComboBox1, c.name);
    EXPECT_EQ(f.LocomotiveType(), c.code);
    EXPECT_EQ(f.Image1->property("logoFile").toString().toStdString(),
              std::string(orvantis::FindLocoByCode(c.code)->logo));
    EXPECT_EQ(f.ActualSizeOfWheelEdit->text(), c.wheel);
    EXPECT_EQ(f.Label7->text(), U("Текст 14 ") + c.wheel);
    QStringList numbers;
    for (int i = 0; i < f.LocNumComboBox->count(); ++i) numbers << f.LocNumComboBox->itemText(i);
    EXPECT_EQ(numbers, c.numbers);
    // An empty combo box has index -1, as for ED9m; with numbers, as 101 and 102 for ED4m, the
    // first is selected.
    EXPECT_EQ(f.LocNumComboBox->currentIndex(), c.numbers.isEmpty() ? -1 : 0);
    EXPECT_EQ(f.TrainPressureEdit->text(), c.pressure);
  }
  EXPECT_TRUE(w.rec.errors.empty());
}

TEST(LauncherLists, UnknownOrMiscasedNameKeepsTheLocomotive) {
  World w;
  auto& f = w.Form();
  Choose(f.ComboBox1, "ED4m");
  launchertest::TypeLoco(f, "chs4");
  EXPECT_EQ(f.LocomotiveType(), 3154);
  EXPECT_EQ(f.LocNumComboBox->count(), 2);  // reloaded for the previous code
  Choose(f.ComboBox1, 16);                  // the empty last line of locos.ini
  EXPECT_EQ(f.LocomotiveType(), 3154);
}

TEST(LauncherLists, MissingLogoStopsTheChoice) {
  World w;
  auto& f = w.Form();
  std::filesystem::remove(w.Root() / "logo_m62.jpg");
  orv::ForgetResolvedFolders();
  // A marker: a complete choice of M62 would replace it with 1000. That it survives while the code
  // is already 1462 shows the order: code first, then logo, then wheel.
  f.ActualSizeOfWheelEdit->setText("1111");
  Choose(f.ComboBox1, "M62");
  ASSERT_EQ(w.rec.errors.size(), 1u);
  EXPECT_TRUE(w.rec.errors[0].contains("logo_m62.jpg"));
  EXPECT_EQ(f.LocomotiveType(), 1462);
  EXPECT_EQ(f.ActualSizeOfWheelEdit->text(), "1111");
}

TEST(LauncherLists, RouteDirectionAndStations) {
  World w;
  auto& f = w.Form();
  EXPECT_EQ(f.StationsComboBox->itemText(0), U("Москва 100 900 Moscow"));  // Russian: unchanged
  Choose(f.RouteComboBox, 1);
  EXPECT_EQ(f.StationsComboBox->currentIndex(), 3);
  EXPECT_EQ(f.StartKMEdit->text(), "100");  // third word: back ordinate
  Choose(f.RouteComboBox, 0);
  EXPECT_EQ(f.StationsComboBox->currentIndex(), 0);
  EXPECT_EQ(f.StartKMEdit->text(), "100");
  Choose(f.StationsComboBox, 1);
  EXPECT_EQ(f.StartKMEdit->text(), "500");
  // Set to something other than 0 so that the reset made by a station choice shows, even for an
  // empty line.
  f.ShuntingEdit->setText("7");
  Choose(f.StationsComboBox, 2);  // an empty line: the ordinate stays
  EXPECT_EQ(f.StartKMEdit->text(), "500");
  EXPECT_EQ(f.ShuntingEdit->text(), "0");

  Choose(f.ComboBox2, "second");
  EXPECT_EQ(f.RoutePath(), "second");
  EXPECT_EQ(f.StationsComboBox->count(), 1);
  EXPECT_EQ(f.StartKMEdit->text(), "1");
  EXPECT_EQ(f.ScenariesComboBox->count(), 4);
  EXPECT_EQ(f.ScenariesComboBox->itemText(0), U("Текст 52"));
}

TEST(LauncherLists, OtherLanguageShowsTheSecondNameAtStart) {
  World w(launchertest::Settings{{"Lang", "English.lng"}});
  auto& f = w.Form();
  EXPECT_EQ(f.StationsComboBox->itemText(0), "Moscow 100 900");
  // This line has no fourth word, so the Russian name stays, while the line above turns "Москва
  // 100 900 Moscow" into "Moscow 100 900".
  EXPECT_EQ(f.StationsComboBox->itemText(1), U("Тверь 500 500"));
  EXPECT_EQ(f.StationsComboBox->itemText(2), "");
  Choose(f.ComboBox2, "demo");  // a route change lists the lines unchanged
  EXPECT_EQ(f.StationsComboBox->itemText(0), U("Москва 100 900 Moscow"));
}

TEST(LauncherLists, StationWithoutBlankGivesTheWholeLine) {
  World w;
  w.WriteUtf8("routes/second/start_kilometers.dat", "Solo\n");
  auto& f = w.Form();
  Choose(f.ComboBox2, "second");
  EXPECT_EQ(f.StartKMEdit->text(), "Solo");
}

TEST(LauncherLists, TrainKindRefillsTheWagonSets) {
  World w;
  auto& f = w.Form();
  // The form starts with a passenger train, so this is a real change; checking a button that is
  // already checked sends no toggle signal.
  f.FreightRadioButton->setChecked(true);
  EXPECT_EQ(f.WagsComboBox->count(), 1);
  EXPECT_EQ(f.WagsComboBox->currentText(), "cargo1");
  EXPECT_TRUE(f.FreightWeightEdit->isEnabled());
  f.PassRadioButton->setChecked(true);
  EXPECT_EQ(f.WagsComboBox->count(), 2);
  EXPECT_FALSE(f.FreightWeightEdit->isEnabled());
}

TEST(LauncherLists, AxleCountFollowsTheWagonCount) {
  World w;
  auto& f = w.Form();
  // Four axles a wagon, counted from the leading integer of the text: 12abc gives 12 and so 48,
  // text without one gives 0. The last value is held at 2147483647, and four times that is
  // 8589934588, which needs more than 32 bits.
  const std::pair<const char*, const char*> cases[] = {{"12abc", "48"}, {"  3", "12"}, {"-2", "-8"},
                                                       {"abc", "0"},    {"", "0"},     {"99999999999", "8589934588"}};
  for (auto [typed, axles] : cases) {
    f.NumberOfWagsEdit->setText(typed);
    EXPECT_EQ(f.AxesEdit->text(), axles) << typed;
  }
}

TEST(LauncherLists, DisplayModes) {
  World w;
  auto& f = w.Form();
  QStringList modes;
  for (int i = 0; i < f.DispResComboBox->count(); ++i) modes << f.DispResComboBox->itemText(i);
  EXPECT_EQ(modes, QStringList({"1280 x 1024 x 75", "1280 x 1024 x 75", "1024 x 768 x 60", "1280 x 1024 x 60",
                                "1024 x 768 x 60"}));
  EXPECT_EQ(f.DispResComboBox->currentIndex(), 0);
  // Chosen by row because texts repeat: rows 2 and 4 read the same, as the text leaves out the
  // colour depth checked below.
  Choose(f.DispResComboBox, 2);
  EXPECT_EQ(f.ScrWidthEdit->text(), "1024");
  EXPECT_EQ(f.ScrHeightEdit->text(), "768");
  EXPECT_EQ(f.ScrFreqEdit->text(), "60");
  EXPECT_EQ(f.ScreenDepthComboBox->currentText(), "32");
}

TEST(LauncherLists, MissingFoldersGiveEmptyLists) {
  World w;
  std::filesystem::remove_all(w.Root() / "routes");
  std::filesystem::remove_all(w.Root() / "data");
  orv::ForgetResolvedFolders();
  auto& f = w.Form();
  EXPECT_TRUE(w.rec.errors.empty());
  EXPECT_EQ(f.ComboBox2->count(), 0);
  EXPECT_EQ(f.StationsComboBox->count(), 0);
  EXPECT_EQ(f.WagsComboBox->count(), 0);
  EXPECT_EQ(f.LocNumComboBox->count(), 0);
  // Missing folders still count as a complete set-up, unlike a missing locos.ini.
  EXPECT_TRUE(f.FormFilled());
}
