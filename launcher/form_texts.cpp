// Captions from the language file, help links, the tape decoder, defaults, option interlocks
// and the newer-version signal.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "common/paths.h"
#include "launcher/caption_fit.h"
#include "launcher/form.h"
#include "launcher/link_policy.h"
#include "launcher/settings_link.h"
#include "launcher/text.h"

namespace orvantis {

// Loads the chosen language file and then copies its entries to the controls by fixed number. The
// reading must come first, since LangEntry supplies the texts for all the lines below. An entry
// number here has to agree with its place in every language file.
void TForm1::ApplyLanguage() {
  ReadLanguageFile("lang\\" + FromQ(LangComboBox->currentText()));
  auto t = [](int entry) { return ToQ(LangEntry(entry)); };
  PageControl1->setTabText(0, t(6));
  PageControl1->setTabText(1, t(7));
  PageControl1->setTabText(2, t(8));
  Label1->setText(t(9));
  Label2->setText(t(10));
  Label3->setText(t(11));
  Label5->setText(t(12));
  Label6->setText(t(13));
  Label7->setText(t(14));
  // Kept apart from the label so that ComboBox1Change can set the wheel diameter behind the
  // caption in the new language.
  wheelLabelPrefix_ = t(14);
  Label8->setText(t(15));
  Label11->setText(t(16));
  Label12->setText(t(17));
  Label13->setText(t(18));
  Label17->setText(t(19));
  Label19->setText(t(20));
  Label20->setText(t(21));
  CompatibilityCheckBox->setText(t(22));
  NoAirCheckBox->setText(t(23));
  Label4->setText(t(24));
  Label21->setText(t(25));
  Label23->setText(t(26));
  TMPressureLabel->setText(t(27));
  Button1->setText(t(28));
  Button2->setText(t(29));
  Button3->setText(t(30));
  IsWriteStripCheckBox->setText(t(31));
  MultiPlayerCheckBox->setText(t(32));
  Label27->setText(t(33));
  InstrButton->setText(t(34));
  Button4->setText(t(35));
  FullScreenCheckBox->setText(t(37));
  SesonRadioGroup->setTitle(t(38));
  SesonRadioGroup->setItemCaption(0, t(39));
  SesonRadioGroup->setItemCaption(1, t(40));
  RouteComboBox->setItemText(0, t(41));
  RouteComboBox->setItemText(1, t(42));
  // The setting counts directions from 1 and the list from 0: 1 selects item 0, 2 selects item 1,
  // and any other value leaves no direction selected.
  RouteComboBox->setCurrentIndex(settingsRoute_ == 1 || settingsRoute_ == 2 ? settingsRoute_ - 1 : -1);
  PassRadioButton->setText(t(43));
  FreightRadioButton->setText(t(44));
  SceneryOpenButton->setText(t(45));
  ProfRadioGroup->setTitle(t(46));
  ProfRadioGroup->setItemCaption(0, t(47));
  ProfRadioGroup->setItemCaption(1, t(48));
  SoundButton->setText(t(49));
  FreightWeightEditLabel->setText(t(50));
  AxesEditLabel->setText(t(51));
  // Only the first four items are captions; the scenario file names after them must not be
  // overwritten. The count check covers a list that is not filled yet.
  for (int i = 0; i < 4 && i < ScenariesComboBox->count(); ++i) ScenariesComboBox->setItemText(i, t(52 + i));
  ScenariesComboBox->setCurrentIndex(0);
  MirrorsCheckBox->setText(t(56));
  Label15->setText(t(63));
  TextureComprCheckBox->setText(t(64));
  NewVersionButton->setText(t(196));
  // Comes last because the captions can only be fitted once their new texts are in place.
  FitCaptions(this);
}

// Link texts come from a data file: only a web address or a document of our own is opened,
// and always as a URL, so a text can never run a command.
void TForm1::OpenLink(int entry) {
  if (auto url = SafeLinkUrl(ToQ(LangEntry(entry)), services_.programFolder); url && services_.openUrl)
    services_.openUrl(*url);
}

// Besides opening its help link, this switches to the compatible display options: compatibility
// mode and texture compression on, and the first screen depth.
void TForm1::Button4Click() {
  OpenLink(36);
  CompatibilityCheckBox->setChecked(true);
  TextureComprCheckBox->setChecked(true);
  ScreenDepthComboBox->setCurrentIndex(0);
}
void TForm1::InstrButtonClick() {
  OpenLink(57);
}
void TForm1::SoundButtonClick() {
  OpenLink(58);
}
// The picture, Label24 and the new-version button all open the same language file entry, 59.
void TForm1::Image1Click() {
  OpenLink(59);
}
void TForm1::Label24Click() {
  OpenLink(59);
}
void TForm1::NewVersionButtonClick() {
  OpenLink(59);
}

void TForm1::Button2Click() {
  // The tape decoder is an outside program; without it the button does nothing.
  auto path = orv::ResolvePath("strips\\project1");
  if (!path || !services_.startProgram) return;
  QFileInfo info(QString::fromStdString(path->string()));
  // A folder or a file without execute permission is passed over just like a missing one.
  if (!info.isFile() || !info.isExecutable()) return;
  services_.startProgram(info.absoluteFilePath(), QDir::currentPath());
}

// Restores default values. The train fields are reset only for a built-in scenario entry, because
// a scenario file may have fixed them; the screen fields are reset in either case.
void TForm1::Button3Click() {
  if (ScenariesComboBox->currentIndex() <= 3) {
    NumberOfWagsEdit->setText("15");
    NumberOfWagsWithConditionEdit->setText("1");
    BrakePressureOn100Edit->setText("60");
    AdhesionParamAEdit->setText("0.28");
    CompoundPercentEdit->setText("0");
    ActualSizeOfWheelEdit->setText("1200");
    SkorostemerWearFactorEdit->setText("4");
    TrainPressureEdit->setText("5");
    Edit1->setText("0.2");
  }
  ScrWidthEdit->setText("1024");
  ScrHeightEdit->setText("768");
  ScrFreqEdit->setText("60");
  ScreenDepthComboBox->setCurrentIndex(0);
}

// Item 0 excludes multiplayer and the no-air option, so both are unchecked as well as disabled; a
// disabled box would otherwise keep its tick. Any other item makes them available again, still
// unchecked.
void TForm1::ProfRadioGroupClick() {
  if (ProfRadioGroup->itemIndex() != 0) {
    MultiPlayerCheckBox->setEnabled(true);
    NoAirCheckBox->setEnabled(true);
    return;
  }
  MultiPlayerCheckBox->setEnabled(false);
  MultiPlayerCheckBox->setChecked(false);
  NoAirCheckBox->setChecked(false);
  NoAirCheckBox->setEnabled(false);
}

// Multiplayer and the local choice of time and scenario exclude each other: turning one on locks
// the other. Either way the scenario returns to entry 0, and strip writing follows the multiplayer
// box.
void TForm1::MultiPlayerCheckBoxClick() {
  const bool multi = MultiPlayerCheckBox->isChecked();
  IPEdit->setEnabled(multi);
  TrainNumEdit->setEnabled(multi);
  HourEdit->setEnabled(!multi);
  MinEdit->setEnabled(!multi);
  ScenariesComboBox->setCurrentIndex(0);
  ScenariesComboBox->setEnabled(!multi);
  IsWriteStripCheckBox->setChecked(multi);
}

// Compatibility mode and face culling cannot both be on. Each handler acts only when its own box
// is checked, so clearing the other box sets off no further change. Both may be off.
void TForm1::CompatibilityCheckBoxClick() {
  if (CompatibilityCheckBox->isChecked()) CullFaceCheckBox->setChecked(false);
}

void TForm1::CullFaceCheckBoxClick() {
  if (CullFaceCheckBox->isChecked()) CompatibilityCheckBox->setChecked(false);
}

// Makes the new-version button pulse by switching its font between 8 and 10 points on every tick;
// a font of another size is left alone. The first tick also starts the version check.
void TForm1::Timer1Timer() {
  QFont font = NewVersionButton->font();
  if (font.pointSize() == 8) {
    font.setPointSize(10);
  } else if (font.pointSize() == 10) {
    font.setPointSize(8);
  }
  NewVersionButton->setFont(font);

  if (versionChecked_) return;
  // Set before the check begins, so later ticks only pulse the button, whether or not an answer
  // has come.
  versionChecked_ = true;
  // The check runs once per start; without a server setting there is nothing to ask.
  const QString server = ToQ(SettingText("VersionServer"));
  // The URL is built here only to test the setting; the service receives the server text itself.
  if (!services_.checkVersion || !VersionSignalUrl(server)) {
    NewVersionButton->hide();
    return;
  }
  // The answer may arrive after the form is gone. The guarded pointer is null by then, and the
  // answer is dropped.
  QPointer<TForm1> self(this);
  services_.checkVersion(server, [self](bool newer) {
    if (self) self->NewVersionButton->setVisible(newer);
  });
}

}  // namespace orvantis
