// Filling the form from Settings.ini, writing it back and starting the simulator.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <functional>

#include "common/cp1251.h"
#include "common/paths.h"
#include "tests/launcher/launcher_fixture.h"

using launchertest::World;

namespace {

// Follows the form through its life: Settings.ini fills it, edits change it, and the start button
// or closing writes it back, the button also starting the simulator. World supplies a folder with
// default settings and records errors and started programs in rec, which the cases read
// afterwards. Files are removed before Form() when set-up has to meet the gap, and after it when
// saving has to. When locos.ini is missing, FormFilled() is false and neither the button nor
// closing writes the file, so half-filled values cannot replace the player's settings.
QString U(const char* s) {
  return QString::fromUtf8(s);
}

}  // namespace

TEST(LauncherStart, FormShowsTheSettings) {
  World w;
  auto& f = w.Form();
  // front() runs only when the check fails, as the macro evaluates the streamed message only then;
  // on an empty list the call would be invalid.
  EXPECT_TRUE(w.rec.errors.empty()) << w.rec.errors.front().toStdString();
  EXPECT_TRUE(f.FormFilled());
  EXPECT_EQ(f.windowTitle(), "Orvantis52.005");
  EXPECT_EQ(f.ComboBox1->currentText(), "CHS7");
  EXPECT_EQ(f.LocomotiveType(), 822);
  EXPECT_EQ(f.Image1->property("logoFile").toString(), "logo_chs7.jpg");
  EXPECT_EQ(f.LocNumComboBox->currentText(), "001");   // the number is not restored
  EXPECT_EQ(f.ActualSizeOfWheelEdit->text(), "1200");  // the locomotive's default, not the file's
  EXPECT_EQ(f.NumberOfWagsEdit->text(), "10");
  EXPECT_EQ(f.AxesEdit->text(), "40");
  EXPECT_EQ(f.NumberOfWagsWithConditionEdit->text(), "2");
  EXPECT_EQ(f.BrakePressureOn100Edit->text(), "55");
  EXPECT_EQ(f.AdhesionParamAEdit->text(), "0.25");
  EXPECT_EQ(f.CompoundPercentEdit->text(), "0.5");
  EXPECT_EQ(f.SkorostemerWearFactorEdit->text(), "3");
  EXPECT_EQ(f.HourEdit->text(), "7");
  EXPECT_EQ(f.MinEdit->text(), "45");
  EXPECT_EQ(f.ScrWidthEdit->text(), "1280");
  EXPECT_EQ(f.StartKMEdit->text(), "120");
  EXPECT_EQ(f.TrainPressureEdit->text(), "5.19999980926514");
  EXPECT_EQ(f.TMPressureEdit->text(), "4.8");
  EXPECT_EQ(f.Edit1->text(), "0.3");
  EXPECT_EQ(f.RouteComboBox->currentIndex(), 0);
  EXPECT_EQ(f.ComboBox2->currentText(), "demo");
  EXPECT_EQ(f.Edit2->text(), U("Иванов"));
  EXPECT_TRUE(f.FullScreenCheckBox->isChecked());
  EXPECT_TRUE(f.NoAirCheckBox->isChecked());
  EXPECT_FALSE(f.MultiPlayerCheckBox->isChecked());  // never restored
  EXPECT_EQ(f.IPEdit->text(), "10.0.0.5");
  EXPECT_FALSE(f.IPEdit->isEnabled());
  EXPECT_EQ(f.SesonRadioGroup->itemIndex(), 1);
  EXPECT_TRUE(f.PassRadioButton->isChecked());
  EXPECT_EQ(f.WagsComboBox->currentText(), "setA");
  EXPECT_FALSE(f.FreightWeightEdit->isEnabled());
  EXPECT_EQ(f.ProfRadioGroup->itemIndex(), 1);
  EXPECT_EQ(f.ScreenDepthComboBox->currentText(), "32");
  EXPECT_EQ(f.ShuntingEdit->text(), "0");
  EXPECT_TRUE(f.TextureComprCheckBox->isChecked());
  EXPECT_EQ(f.LangComboBox->currentText(), "Russian.lng");
  EXPECT_EQ(f.DispResComboBox->itemText(0), "1280 x 1024 x 75");
  EXPECT_EQ(f.Button1->text(), U("Текст 28"));
  EXPECT_EQ(f.ScenariesComboBox->currentIndex(), 0);
  EXPECT_EQ(f.ScenariesComboBox->itemText(0), U("Текст 52"));
  // One of the four lines is empty and still keeps its row, so row numbers match the lines of the
  // file.
  EXPECT_EQ(f.StationsComboBox->count(), 4);
  EXPECT_EQ(f.ComboBox1->count(), 17);  // sixteen names and the empty last line
}

TEST(LauncherStart, SetUpEdgeCases) {
  struct Case {
    std::map<std::string, std::string> settings;
    std::function<void(orvantis::TForm1&)> check;
  };
  // The first rows give values the form does not take as they stand: a pressure of 4.0 becomes 5,
  // Route 3 matches neither direction and selects nothing, Winter 7 ends as item 1.
  const Case cases[] = {
      {{{"ChargingPressure", "4.0"}}, [](auto& f) { EXPECT_EQ(f.TrainPressureEdit->text(), "5"); }},
      {{{"Route", "3"}}, [](auto& f) { EXPECT_EQ(f.RouteComboBox->currentIndex(), -1); }},
      {{{"Winter", "7"}}, [](auto& f) { EXPECT_EQ(f.SesonRadioGroup->itemIndex(), 1); }},
      {{{"WeakComputer", "1"}, {"CullFace", "1"}},
       [](auto& f) {
         // CullFace from the same file is taken over, which shows that the file was read and that
         // the other box stays clear by rule.
         EXPECT_TRUE(f.CullFaceCheckBox->isChecked());
         EXPECT_FALSE(f.CompatibilityCheckBox->isChecked());
       }},
      {{{"LocomotiveType", "9999"}},
       [](auto& f) {
         EXPECT_EQ(f.ComboBox1->currentText(), "");
         // No logo file was loaded, so the property holds no value. The unknown code 9999 is not
         // reported either, as the loop below checks for errors after each row.
         EXPECT_FALSE(f.Image1->property("logoFile").isValid());  // the built-in picture
       }},
      {{{"Professional", "0"}},
       [](auto& f) {
         // The default settings tick this box, as the case above shows, so Professional 0 both
         // clears and disables it.
         EXPECT_FALSE(f.NoAirCheckBox->isChecked());
         EXPECT_FALSE(f.NoAirCheckBox->isEnabled());
         EXPECT_FALSE(f.MultiPlayerCheckBox->isEnabled());
       }},
      {{{"Freight", "1"}},
       [](auto& f) {
         EXPECT_TRUE(f.FreightRadioButton->isChecked());
         EXPECT_EQ(f.WagsComboBox->currentText(), "cargo1");
         EXPECT_TRUE(f.FreightWeightEdit->isEnabled());
         // The weight comes from the file for both train kinds; freight only unlocks the field.
         EXPECT_EQ(f.FreightWeightEdit->text(), "2500");
       }},
      {{{"LocomotiveType", "3154"}, {"ChargingPressure", "4.0"}},
       [](auto& f) {
         EXPECT_EQ(f.TrainPressureEdit->text(), "5");  // the file's value wins over the unit's 4.6
         EXPECT_EQ(f.ActualSizeOfWheelEdit->text(), "1000");
       }},
  };
  for (const Case& c : cases) {
    // A World for each row, so that settings and recorded errors of one row do not reach the next.
    World w(c.settings);
    c.check(w.Form());
    EXPECT_TRUE(w.rec.errors.empty());
  }
}

TEST(LauncherStart, StartButtonWritesEveryKeyInPlaceAndStartsTheSimulator) {
  World w;
  auto& f = w.Form();
  // The scenario name written below is the caption of row 0, so this choice is why it reads Text
  // 52 and not its Russian form.
  launchertest::Choose(f.LangComboBox, "English.lng");
  // Must come before StartKMEdit and ShuntingEdit are filled: a direction change selects a
  // station, which overwrites the start ordinate and sets shunting to 0, so 777 and 4 would be
  // lost.
  launchertest::Choose(f.RouteComboBox, 1);
  f.NumberOfWagsEdit->setText("12");
  f.NumberOfWagsWithConditionEdit->setText("3");
  f.BrakePressureOn100Edit->setText("61");
  f.AdhesionParamAEdit->setText("0.31");
  f.CompoundPercentEdit->setText("0.7");
  f.ActualSizeOfWheelEdit->setText("1180");
  f.SkorostemerWearFactorEdit->setText("6");
  f.HourEdit->setText("9");
  f.MinEdit->setText("05");
  f.ScrWidthEdit->setText("1600");
  f.ScrHeightEdit->setText("900");
  f.ScrFreqEdit->setText("59");
  f.TrainPressureEdit->setText("5.1");
  f.StartKMEdit->setText("777");
  f.CompatibilityCheckBox->setChecked(true);
  f.Edit1->setText("0.4");
  f.TMPressureEdit->setText("4.9");
  f.Edit2->setText(U("Пётр Петров"));
  f.FullScreenCheckBox->setChecked(false);
  f.MipMappingCheckBox->setChecked(false);
  f.NoAirCheckBox->setChecked(false);
  // CHS7 has the numbers 001 and 002, so row 1 is written as 002.
  f.LocNumComboBox->setCurrentIndex(1);
  f.MultiPlayerCheckBox->setChecked(true);  // also ticks the tape box
  f.IPEdit->setText("10.1.1.1");
  f.TrainNumEdit->setText("22");
  f.SesonRadioGroup->setItemIndex(0);
  // Refills the wagon list for freight, which is why WagsName is expected as cargo1; it also
  // unlocks the weight typed next.
  f.FreightRadioButton->setChecked(true);
  f.FreightWeightEdit->setText("4000");
  f.MirrorsCheckBox->setChecked(false);
  f.CullFaceCheckBox->setChecked(true);
  f.VsyncCheckBox->setChecked(false);
  f.ScreenDepthComboBox->setCurrentIndex(0);
  // Written as typed because CHS7 is no multiple unit; for ED4m the file gets 0 in place of the
  // typed value.
  f.ShuntingEdit->setText("4");
  f.TextureComprCheckBox->setChecked(false);
  f.Button1->click();
  ASSERT_TRUE(w.rec.errors.empty()) << w.rec.errors.front().toStdString();

  const std::vector<std::pair<std::string, std::string>> expected = {{"WagonsAmount", "12"},
                                                                     {"WagonsWithCondition", "3"},
                                                                     {"BrakePressureOn100", "61"},
                                                                     {"Adhesion", "0.31"},
                                                                     {"CompoundPercent", "0.7"},
                                                                     {"WheelDiametr", "1180"},
                                                                     {"SpeedometerWearFactor", "6"},
                                                                     {"Hour", "9"},
                                                                     {"Minute", "05"},
                                                                     {"ScreenWidth", "1600"},
                                                                     {"ScreenHeight", "900"},
                                                                     {"ScreenFrequency", "59"},
                                                                     {"StartMeter", "777"},
                                                                     {"ChargingPressure", "5.1"},
                                                                     {"LocomotiveType", "822"},
                                                                     {"Route", "2"},
                                                                     {"WeakComputer", "0"},
                                                                     {"RoutePath", "demo"},
                                                                     {"TMdensity", "0.4"},
                                                                     {"TMPressure", "4.9"},
                                                                     {"scenery", "0"},
                                                                     {"student", "Пётр Петров"},
                                                                     {"FullScreen", "0"},
                                                                     {"MipMapping", "0"},
                                                                     {"NoAir", "0"},
                                                                     {"IsWriteStrip", "1"},
                                                                     {"SceneryName", "Text 52"},
                                                                     {"LocNum", "002"},
                                                                     {"WagsName", "cargo1"},
                                                                     {"MultiPlayer", "1"},
                                                                     {"IP", "10.1.1.1"},
                                                                     {"TrainNum", "22"},
                                                                     {"Winter", "0"},
                                                                     {"Freight", "1"},
                                                                     {"FreightWeight", "4000"},
                                                                     {"Professional", "1"},
                                                                     {"Mirrors", "0"},
                                                                     {"CullFace", "1"},
                                                                     {"Lang", "English.lng"},
                                                                     {"Vsync", "0"},
                                                                     {"ScreenDepth", "16"},
                                                                     {"Shunting", "4"},
                                                                     {"TextureCompr", "0"}};
  // Guards the table itself: a pair lost from it would make the loop below expect the default
  // value for that key instead of the edited one.
  ASSERT_EQ(expected.size(), 43u);

  // The expected file is built from the default lines in their own order, with the new values put
  // in. Keys that the table lacks keep their old value, so a line that the form drops or moves
  // shows up as a difference.
  std::vector<std::string> lines = launchertest::DefaultSettingsLines();
  std::string want;
  for (const std::string& line : lines) {
    std::string key = line.substr(0, line.find('='));
    // A line without an equals sign is all key and has an empty value: a line Abc is expected back
    // as Abc=.
    std::string value = line.find('=') == std::string::npos ? "" : line.substr(line.find('=') + 1);
    for (auto& [k, v] : expected)
      if (k == key) value = v;
    want += key + "=" + value;  // every item is written as name=value
    want += "\r\n";
  }
  // Compared as raw bytes, so line order, CRLF line ends and the code page are all checked at
  // once.
  EXPECT_EQ(w.SettingsBytes(), orv::Utf8ToCp1251(want));

  ASSERT_EQ(w.rec.started.size(), 1u);
  EXPECT_EQ(w.rec.started[0].first, QString::fromStdString((w.Root() / "Kestrun").string()));
  EXPECT_EQ(w.rec.started[0].second, QString::fromStdString(w.Root().string()));
}

TEST(LauncherStart, WrittenValuesFollowTheTableRules) {
  // ED4m is a multiple unit, so the shunting value 9 is written as 0.
  World w(launchertest::Settings{{"LocomotiveType", "3154"}});
  auto& f = w.Form();
  f.ShuntingEdit->setText("9");
  f.ScenariesComboBox->setCurrentIndex(-1);
  f.Edit2->setText(QString(60, 'x'));
  // Above the limits that apply on writing: 250 comes out as 100, and the 40 below as 10.
  f.NumberOfWagsEdit->setText("250");
  f.NumberOfWagsWithConditionEdit->setText("40");
  f.Button1->click();
  EXPECT_EQ(w.SettingsValue("Shunting"), "0");
  EXPECT_EQ(w.SettingsValue("scenery"), "-1");
  EXPECT_EQ(w.SettingsValue("student"), std::string(50, 'x'));
  EXPECT_EQ(w.SettingsValue("WagonsAmount"), "100");
  EXPECT_EQ(w.SettingsValue("WagonsWithCondition"), "10");
}

TEST(LauncherStart, ClosingKeepsTheFormValues) {
  World w;
  auto& f = w.Form();
  f.HourEdit->setText("23");
  f.close();
  EXPECT_EQ(w.SettingsValue("Hour"), "23");
  EXPECT_TRUE(w.rec.started.empty());
}

TEST(LauncherStart, IncompleteSetUpNeverOverwritesSettings) {
  World w({}, /*withLocos=*/false);
  // Read before the form exists, so that a write during set-up would be noticed as well.
  const std::string before = w.SettingsBytes();
  auto& f = w.Form();
  ASSERT_EQ(w.rec.errors.size(), 1u);
  EXPECT_TRUE(w.rec.errors[0].contains("locos.ini"));
  EXPECT_FALSE(f.FormFilled());
  // On a form that is not filled the button reports a second error instead of saving and starting.
  f.Button1->click();
  EXPECT_TRUE(w.rec.started.empty());
  EXPECT_EQ(w.rec.errors.size(), 2u);
  f.close();
  EXPECT_EQ(w.SettingsBytes(), before);
}

TEST(LauncherStart, MissingSettingsLeavesBuiltInValuesAndWritesNothing) {
  World w;
  std::filesystem::remove(w.Root() / "Settings.ini");
  auto& f = w.Form();
  ASSERT_EQ(w.rec.errors.size(), 1u);
  // 3000 is the form's own value; the default file would have given 2500.
  EXPECT_EQ(f.FreightWeightEdit->text(), "3000");
  // Saving now would create a file from values the player did not set, so closing must leave none
  // behind.
  f.close();
  EXPECT_FALSE(std::filesystem::exists(w.Root() / "Settings.ini"));
}

TEST(LauncherStart, FailedWriteKeepsTheOldFileAndStartsNothing) {
  World w;
  auto& f = w.Form();
  // Settings.ini turns into a folder that cannot be replaced: the write must fail cleanly.
  std::filesystem::remove(w.Root() / "Settings.ini");
  // The inner folder keeps Settings.ini from being empty, so it can neither be removed like an
  // empty folder nor have a file renamed over it.
  std::filesystem::create_directories(w.Root() / "Settings.ini" / "keep");
  orv::ForgetResolvedFolders();
  f.Button1->click();
  EXPECT_EQ(w.rec.errors.size(), 1u);
  EXPECT_TRUE(w.rec.started.empty());
  EXPECT_TRUE(std::filesystem::is_directory(w.Root() / "Settings.ini" / "keep"));
  // A temporary file named after the target must not stay behind. The dot at the end of the search
  // text keeps the folder Settings.ini itself from matching.
  for (auto& e : std::filesystem::directory_iterator(w.Root()))
    EXPECT_EQ(e.path().filename().string().find("Settings.ini."), std::string::npos) << e.path();
}
