// Language captions, links, the tape decoder, defaults, interlocks and the version signal.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "common/paths.h"
#include "tests/launcher/launcher_fixture.h"

using launchertest::Choose;
using launchertest::World;

namespace {
// Turns UTF-8 literals into QString, so expected Cyrillic captions are compared as text, not as
// bytes.
QString U(const char* s) {
  return QString::fromUtf8(s);
}
}  // namespace

// The fixture's language files give entry n the text "Text n" or "Текст n", apart from a few link
// entries, so each expected caption also pins which entry number a control takes.
TEST(LauncherTexts, LanguageChangeRecaptionsTheForm) {
  // Route=2 is list index 1. Choosing index 0 below therefore makes the later return to 1 visible.
  World w(launchertest::Settings{{"Route", "2"}});
  auto& f = w.Form();
  EXPECT_EQ(f.PageControl1->tabText(0), U("Текст 6"));
  Choose(f.RouteComboBox, 0);
  Choose(f.ScenariesComboBox, "a_full.sc1");
  Choose(f.LangComboBox, "English.lng");
  EXPECT_EQ(f.PageControl1->tabText(2), "Text 8");
  EXPECT_EQ(f.SesonRadioGroup->itemCaption(1), "Text 40");
  EXPECT_EQ(f.ProfRadioGroup->title(), "Text 46");
  EXPECT_EQ(f.FreightWeightEditLabel->text(), "Text 50");
  EXPECT_EQ(f.NewVersionButton->text(), "Text 196");
  EXPECT_EQ(f.RouteComboBox->itemText(1), "Text 42");
  EXPECT_EQ(f.RouteComboBox->currentIndex(), 1);  // back to the direction read at start
  EXPECT_EQ(f.ScenariesComboBox->currentIndex(), 0);
  EXPECT_EQ(f.ScenariesComboBox->itemText(3), "Text 55");
  EXPECT_FALSE(f.HourEdit->isEnabled());  // a scenario's locks stay
  // No entry of the fixture's English file holds these two texts, so they cannot have come from
  // it.
  EXPECT_EQ(f.Label9->text(), U("№"));
  EXPECT_EQ(f.Label16->text(), "Hz");
}

TEST(LauncherTexts, MissingLanguageFileKeepsTheCaptions) {
  World w;
  auto& f = w.Form();
  // The name is put into the list by hand and has no file behind it, so choosing it makes the load
  // fail: one error is reported and the Russian captions stay.
  f.LangComboBox->addItem("Missing.lng");
  Choose(f.LangComboBox, "Missing.lng");
  EXPECT_EQ(w.rec.errors.size(), 1u);
  EXPECT_EQ(f.Button1->text(), U("Текст 28"));
}

// The link texts come from the language file: entry 57 is a document path with a backslash, 58 a
// command line and 59 a web address. The document is resolved against the program folder.
TEST(LauncherTexts, LinksOpenOnlyAddressesAndOwnDocuments) {
  World w;
  auto& f = w.Form();
  f.InstrButton->click();  // "docs\instr.txt"
  ASSERT_EQ(w.rec.opened.size(), 1u);
  EXPECT_EQ(w.rec.opened[0], QUrl::fromLocalFile(QString::fromStdString((w.Root() / "docs/instr.txt").string())));
  f.SoundButton->click();  // a command line: never handed on
  EXPECT_EQ(w.rec.opened.size(), 1u);
  f.NewVersionButton->click();
  // The picture and the label have no click() to call, so a left-button release is sent to each
  // directly.
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(f.Image1, &release);
  QCoreApplication::sendEvent(f.Label25, &release);
  // One document from before plus three openings of the web address, from the button, the picture
  // and the label.
  ASSERT_EQ(w.rec.opened.size(), 4u);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(w.rec.opened[i], QUrl("https://orvantis.example.org/"));
  // The refused command line is dropped silently: it neither reports an error nor starts a
  // program.
  EXPECT_TRUE(w.rec.errors.empty());
  EXPECT_TRUE(w.rec.started.empty());
}

TEST(LauncherTexts, StartProblemsButtonSetsTheSafeOptions) {
  // CullFace starts at 1 and the fixture's ScreenDepth is 32, so the unticked box and the depth of
  // 16 below are real changes made by the button.
  World w(launchertest::Settings{{"CullFace", "1"}});
  auto& f = w.Form();
  f.Button4->click();
  ASSERT_EQ(w.rec.opened.size(), 1u);
  EXPECT_EQ(w.rec.opened[0], QUrl("https://help.example.org/start"));
  EXPECT_TRUE(f.CompatibilityCheckBox->isChecked());
  EXPECT_FALSE(f.CullFaceCheckBox->isChecked());
  EXPECT_TRUE(f.TextureComprCheckBox->isChecked());
  EXPECT_EQ(f.ScreenDepthComboBox->currentText(), "16");
}

TEST(LauncherTexts, TapeDecoderStartsOnlyWhenPresent) {
  World w;
  auto& f = w.Form();
  // With no decoder file yet, the click does nothing; the check of errors at the end covers this
  // click too.
  f.Button2->click();
  EXPECT_TRUE(w.rec.started.empty());
  w.WriteUtf8("strips/project1", "#!/bin/sh\n");
  // The decoder must be on disk and executable before the second click. The file is looked for at
  // each click, so the same form finds it without being rebuilt.
  std::filesystem::permissions(w.Root() / "strips/project1", std::filesystem::perms::owner_all);
  f.Button2->click();
  ASSERT_EQ(w.rec.started.size(), 1u);
  EXPECT_EQ(w.rec.started[0].first, QString::fromStdString((w.Root() / "strips/project1").string()));
  EXPECT_TRUE(w.rec.errors.empty());
}

TEST(LauncherTexts, DefaultsButton) {
  World w;
  auto& f = w.Form();
  // The fixture's settings differ from these defaults, for example 10 wagons against 15 and
  // adhesion 0.25 against 0.28, so the values can only come from the button.
  f.Button3->click();
  EXPECT_EQ(f.NumberOfWagsEdit->text(), "15");
  EXPECT_EQ(f.AxesEdit->text(), "60");
  EXPECT_EQ(f.AdhesionParamAEdit->text(), "0.28");
  EXPECT_EQ(f.ActualSizeOfWheelEdit->text(), "1200");
  EXPECT_EQ(f.TrainPressureEdit->text(), "5");
  EXPECT_EQ(f.Edit1->text(), "0.2");
  EXPECT_EQ(f.ScrWidthEdit->text(), "1024");
  EXPECT_EQ(f.ScreenDepthComboBox->currentText(), "16");

  Choose(f.ScenariesComboBox, "a_full.sc1");
  // The first click already left 1024 here; another width is needed to show that the button still
  // resets the screen values while a scenario is chosen.
  f.ScrWidthEdit->setText("1600");
  f.Button3->click();
  EXPECT_EQ(f.NumberOfWagsEdit->text(), "20");  // a scenario file keeps the train values
  EXPECT_EQ(f.ScrWidthEdit->text(), "1024");
}

// The steps build on each other: multiplayer is switched on first so that the novice level has
// something to undo, and the level is then raised to show that the boxes can be used again.
TEST(LauncherTexts, Interlocks) {
  World w;
  auto& f = w.Form();
  f.MultiPlayerCheckBox->setChecked(true);
  EXPECT_TRUE(f.IPEdit->isEnabled());
  EXPECT_TRUE(f.TrainNumEdit->isEnabled());
  EXPECT_FALSE(f.HourEdit->isEnabled());
  EXPECT_FALSE(f.ScenariesComboBox->isEnabled());
  EXPECT_TRUE(f.IsWriteStripCheckBox->isChecked());

  f.ProfRadioGroup->setItemIndex(0);  // novice
  EXPECT_FALSE(f.MultiPlayerCheckBox->isChecked());
  EXPECT_FALSE(f.MultiPlayerCheckBox->isEnabled());
  EXPECT_FALSE(f.IPEdit->isEnabled());
  EXPECT_TRUE(f.HourEdit->isEnabled());
  EXPECT_TRUE(f.ScenariesComboBox->isEnabled());
  EXPECT_EQ(f.ScenariesComboBox->currentIndex(), 0);
  EXPECT_FALSE(f.IsWriteStripCheckBox->isChecked());
  EXPECT_FALSE(f.NoAirCheckBox->isChecked());
  EXPECT_FALSE(f.NoAirCheckBox->isEnabled());

  f.ProfRadioGroup->setItemIndex(1);
  EXPECT_TRUE(f.MultiPlayerCheckBox->isEnabled());
  EXPECT_TRUE(f.NoAirCheckBox->isEnabled());

  // The two options exclude each other and the one ticked last wins, which is checked in both
  // directions.
  f.CompatibilityCheckBox->setChecked(true);
  f.CullFaceCheckBox->setChecked(true);
  EXPECT_FALSE(f.CompatibilityCheckBox->isChecked());
  f.CompatibilityCheckBox->setChecked(true);
  EXPECT_FALSE(f.CullFaceCheckBox->isChecked());
}

// Multiplayer alone locks the hour, as the Interlocks test shows; choosing a route afterwards
// unlocks it.
TEST(LauncherTexts, RouteChangeUnderMultiplayerEnablesTheStartTime) {
  World w;
  auto& f = w.Form();
  f.MultiPlayerCheckBox->setChecked(true);
  Choose(f.RouteComboBox, 1);
  EXPECT_TRUE(f.HourEdit->isEnabled());
}

TEST(LauncherTexts, VersionSignalIsAskedOnceAndBlinks) {
  World w(launchertest::Settings{{"VersionServer", "127.0.0.1:9"}});
  auto& f = w.Form();
  // isVisibleTo tells whether the button would show if the form did, so the form need not be on
  // screen.
  EXPECT_FALSE(f.NewVersionButton->isVisibleTo(&f));
  // With the timer stopped, ticks happen just where the test calls them, which keeps the count of
  // questions and the blink phase predictable.
  f.Timer1->stop();
  f.Timer1Timer();
  ASSERT_EQ(w.rec.versionServers.size(), 1u);
  EXPECT_EQ(w.rec.versionServers[0], "127.0.0.1:9");
  // Plays the server's part: the recorder kept the callback, and true means that a newer version
  // exists.
  w.rec.pendingVersionAnswer(true);
  EXPECT_TRUE(f.NewVersionButton->isVisibleTo(&f));
  EXPECT_EQ(f.NewVersionButton->font().pointSize(), 10);
  // The next tick only changes the font size from 10 to 8; the server is not asked again.
  f.Timer1Timer();
  EXPECT_EQ(f.NewVersionButton->font().pointSize(), 8);
  EXPECT_EQ(w.rec.versionServers.size(), 1u);
}

TEST(LauncherTexts, NoVersionServerNoQuestion) {
  // The default settings have no VersionServer key, so even repeated ticks ask nothing and the
  // button stays hidden.
  World w;
  auto& f = w.Form();
  f.Timer1->stop();
  f.Timer1Timer();
  f.Timer1Timer();
  EXPECT_TRUE(w.rec.versionServers.empty());
  EXPECT_FALSE(f.NewVersionButton->isVisibleTo(&f));
}

TEST(LauncherTexts, LateVersionAnswerAfterTheFormIsGone) {
  std::function<void(bool)> answer;
  {
    World w(launchertest::Settings{{"VersionServer", "updates.example.org"}});
    auto& f = w.Form();
    f.Timer1Timer();
    // The callback is copied out because the recorder is destroyed together with the world. There
    // is nothing to compare afterwards: the test passes if the late call returns without a crash.
    answer = w.rec.pendingVersionAnswer;
  }
  answer(true);  // must not touch the destroyed form
}
