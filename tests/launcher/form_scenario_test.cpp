// Scenario choice: the list, the header fields and their locks, saved runs.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/paths.h"
#include "tests/launcher/launcher_fixture.h"

using launchertest::Choose;
using launchertest::World;

// Chooses rows of the scenario list and checks what a file's header line does to the form. The
// direction picks the file suffix, and the chosen file's tab-separated fields go to their
// controls: a value is entered and usually locks its control, a star leaves the control as it was,
// and an empty or missing field blanks a text field or is passed over, depending on the field. A
// saved run takes its header from a base scenario. Choosing the first row lifts the locks again,
// and a file that cannot be used is reported and leaves the station list unlocked.
TEST(LauncherScenario, ListHoldsTheFixedRowsAndTheDirectionsFiles) {
  World w;
  auto& f = w.Form();
  QStringList names;
  for (int i = 4; i < f.ScenariesComboBox->count(); ++i) names << f.ScenariesComboBox->itemText(i);
  EXPECT_EQ(names, QStringList({"a_full.sc1", "b_stars.sc1", "c_saved.sc1", "d_badsaved.sc1"}));
  Choose(f.RouteComboBox, 1);
  EXPECT_EQ(f.ScenariesComboBox->count(), 5);
  EXPECT_EQ(f.ScenariesComboBox->itemText(4), "e_back.sc2");
  EXPECT_EQ(f.ScenariesComboBox->currentIndex(), 0);
}

TEST(LauncherScenario, NoDirectionSearchesSc0) {
  // Settings hold the direction as its row plus one, so row 1 is written as 2 and 0 selects no
  // row; the suffix searched for is then .sc0.
  World w(launchertest::Settings{{"Route", "0"}});
  w.WriteUtf8("routes/demo/scenaries/z.sc0", "*\n");
  auto& f = w.Form();
  ASSERT_EQ(f.ScenariesComboBox->count(), 5);
  EXPECT_EQ(f.ScenariesComboBox->itemText(4), "z.sc0");
}

TEST(LauncherScenario, HeaderFieldsAreAppliedAndLocked) {
  World w;
  auto& f = w.Form();
  Choose(f.ScenariesComboBox, "a_full.sc1");
  ASSERT_TRUE(w.rec.errors.empty()) << w.rec.errors.front().toStdString();
  EXPECT_EQ(f.LocomotiveType(), 3154);
  EXPECT_EQ(f.ComboBox1->currentText(), "ED4m");
  EXPECT_FALSE(f.ComboBox1->isEnabled());
  const std::pair<QLineEdit*, const char*> edits[] = {{f.NumberOfWagsEdit, "20"},
                                                      {f.NumberOfWagsWithConditionEdit, "4"},
                                                      {f.BrakePressureOn100Edit, "70"},
                                                      {f.AdhesionParamAEdit, "0.3"},
                                                      {f.CompoundPercentEdit, "0.1"},
                                                      {f.ActualSizeOfWheelEdit, "950"},
                                                      {f.SkorostemerWearFactorEdit, "2"},
                                                      {f.StartKMEdit, "333"},
                                                      {f.TrainPressureEdit, "4.9"},
                                                      {f.Edit1, "0.4"},
                                                      {f.HourEdit, "13"},
                                                      {f.MinEdit, "30"}};
  for (auto [edit, text] : edits) {
    EXPECT_EQ(edit->text(), text) << edit->objectName().toStdString();
    EXPECT_FALSE(edit->isEnabled()) << edit->objectName().toStdString();
  }
  EXPECT_TRUE(f.NoAirCheckBox->isChecked());
  EXPECT_FALSE(f.NoAirCheckBox->isEnabled());
  EXPECT_EQ(f.LocNumComboBox->currentText(), "102");
  // Unlike the locked fields above, the number is only preselected and may still be changed.
  EXPECT_TRUE(f.LocNumComboBox->isEnabled());
  EXPECT_EQ(f.WagsComboBox->currentText(), "setB");
  EXPECT_TRUE(f.PassRadioButton->isChecked());
  EXPECT_FALSE(f.PassRadioButton->isEnabled());
  EXPECT_FALSE(f.FreightRadioButton->isEnabled());
  EXPECT_EQ(f.FreightWeightEdit->text(), "2500");  // empty field 18 leaves it
  EXPECT_EQ(f.ShuntingEdit->text(), "5");
  EXPECT_FALSE(f.ShuntingEdit->isEnabled());
  EXPECT_FALSE(f.StationsComboBox->isEnabled());

  f.Button1->click();
  // The row number is written, and the first file follows four fixed rows, so a_full.sc1 is 4.
  EXPECT_EQ(w.SettingsValue("scenery"), "4");
  EXPECT_EQ(w.SettingsValue("SceneryName"), "a_full.sc1");
  EXPECT_EQ(w.SettingsValue("Shunting"), "0");  // multiple unit

  // Choosing no scenario lifts the locks.
  Choose(f.ScenariesComboBox, 0);
  EXPECT_TRUE(f.ComboBox1->isEnabled());
  EXPECT_TRUE(f.HourEdit->isEnabled());
  EXPECT_TRUE(f.StationsComboBox->isEnabled());
  EXPECT_FALSE(f.FreightWeightEdit->isEnabled());  // passenger train
}

TEST(LauncherScenario, StarsLeaveEverythingButRunTheLocomotiveChoice) {
  World w;
  auto& f = w.Form();
  // Markers to tell two rules apart: the wheel must change to CHS7's default 1200, since a star
  // still reruns the choice of the shown locomotive, while the hour must stay.
  f.ActualSizeOfWheelEdit->setText("1111");
  f.HourEdit->setText("3");
  Choose(f.ScenariesComboBox, "b_stars.sc1");
  EXPECT_TRUE(w.rec.errors.empty());
  EXPECT_EQ(f.ActualSizeOfWheelEdit->text(), "1200");  // the locomotive choice ran
  EXPECT_EQ(f.HourEdit->text(), "3");
  EXPECT_TRUE(f.HourEdit->isEnabled());
  EXPECT_TRUE(f.ComboBox1->isEnabled());
  EXPECT_TRUE(f.PassRadioButton->isEnabled());
  // The station list is locked by the choice of a file itself, not by a header field.
  EXPECT_FALSE(f.StationsComboBox->isEnabled());
}

TEST(LauncherScenario, ShortHeaderEmptiesTheRemainingFields) {
  World w;
  auto& f = w.Form();
  Choose(f.RouteComboBox, 1);
  Choose(f.ScenariesComboBox, "e_back.sc2");
  EXPECT_EQ(f.NumberOfWagsEdit->text(), "5");
  // Fields past the end of the header count as empty, and an empty hour is entered and locked like
  // a value.
  EXPECT_EQ(f.HourEdit->text(), "");
  EXPECT_FALSE(f.HourEdit->isEnabled());
  EXPECT_TRUE(f.PassRadioButton->isEnabled());  // field 17 empty: not applied
}

TEST(LauncherScenario, SavedRunUsesItsBaseScenario) {
  World w;
  auto& f = w.Form();
  Choose(f.ScenariesComboBox, "c_saved.sc1");
  EXPECT_TRUE(w.rec.errors.empty());
  // The form started with 822 and 10 wagons; 3154 and 20, which a_full.sc1 gives as well, come in
  // through the base scenario.
  EXPECT_EQ(f.LocomotiveType(), 3154);
  EXPECT_EQ(f.NumberOfWagsEdit->text(), "20");
}

TEST(LauncherScenario, SavedRunNamingAPathOutsideIsMissing) {
  World w;
  auto& f = w.Form();
  f.HourEdit->setText("3");
  Choose(f.ScenariesComboBox, "d_badsaved.sc1");
  ASSERT_EQ(w.rec.errors.size(), 1u);
  // The base is refused before the fields are filled, so the typed hour survives and neither it
  // nor the station list is locked.
  EXPECT_EQ(f.HourEdit->text(), "3");
  EXPECT_TRUE(f.HourEdit->isEnabled());
  EXPECT_TRUE(f.StationsComboBox->isEnabled());
}

TEST(LauncherScenario, MissingScenarioFileIsReported) {
  World w;
  auto& f = w.Form();
  // Removed after the form has listed it, so the row can still be chosen though its file is gone.
  std::filesystem::remove(w.Root() / "routes/demo/scenaries/b_stars.sc1");
  orv::ForgetResolvedFolders();
  Choose(f.ScenariesComboBox, "b_stars.sc1");
  EXPECT_EQ(w.rec.errors.size(), 1u);
  EXPECT_TRUE(f.StationsComboBox->isEnabled());
}

TEST(LauncherScenario, TrainKindInTheHeaderRefillsTheWagonSets) {
  World w;
  // setB is a passenger set and the 1 after it asks for a freight train, so refilling the list for
  // freight drops setB and cargo1 ends up selected.
  w.WriteUtf8("routes/demo/scenaries/f_freight.sc1", "*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\tsetB\t1\t5000\t*\n");
  auto& f = w.Form();
  Choose(f.ScenariesComboBox, "f_freight.sc1");
  EXPECT_TRUE(f.FreightRadioButton->isChecked());
  EXPECT_EQ(f.WagsComboBox->currentText(), "cargo1");  // the new kind's first set
  EXPECT_EQ(f.FreightWeightEdit->text(), "5000");
  EXPECT_FALSE(f.FreightWeightEdit->isEnabled());
}

TEST(LauncherScenario, UnknownLocomotiveCodeLocksTheShownOne) {
  World w;
  w.WriteUtf8("routes/demo/scenaries/g_unknown.sc1", "4242\n");
  auto& f = w.Form();
  Choose(f.ScenariesComboBox, "g_unknown.sc1");
  // Code 4242 matches no locomotive, so CHS7 with 822 stays; the list is still locked because the
  // field holds a value and not a star.
  EXPECT_EQ(f.LocomotiveType(), 822);
  EXPECT_EQ(f.ComboBox1->currentText(), "CHS7");
  EXPECT_FALSE(f.ComboBox1->isEnabled());
}

TEST(LauncherScenario, OpenButtonOpensOnlyAChosenFile) {
  World w;
  auto& f = w.Form();
  f.SceneryOpenButton->click();
  EXPECT_TRUE(w.rec.opened.empty());
  Choose(f.ScenariesComboBox, "b_stars.sc1");
  f.SceneryOpenButton->click();
  ASSERT_EQ(w.rec.opened.size(), 1u);
  EXPECT_TRUE(w.rec.opened[0].isLocalFile());
  // toLocalFile() gives forward slashes on every platform, so this comparison holds on Windows
  // too.
  EXPECT_TRUE(w.rec.opened[0].toLocalFile().endsWith("routes/demo/scenaries/b_stars.sc1"));
}
