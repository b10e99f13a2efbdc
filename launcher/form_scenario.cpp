// Scenario choice: the route's scenario files and saved runs, and the header fields that fix
// the form's values.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>

#include "common/paths.h"
#include "launcher/folders.h"
#include "launcher/form.h"
#include "launcher/link_policy.h"
#include "launcher/loco_table.h"
#include "launcher/settings_link.h"
#include "launcher/text.h"
#include "sim/core/settings.h"

namespace orvantis {

namespace {

// The result ends in a backslash, so callers append the file name or list the folder directly.
std::string ScenarioFolder(const std::string& routePath) {
  return "routes\\" + routePath + "\\scenaries\\";
}

// The header line of a scenario file; a file that cannot be read raises the error.
std::string FirstLine(const std::string& cp1251Name, const QString& shownName) {
  auto lines = ReadTextLines(cp1251Name);
  if (!lines) throw LauncherError("Cannot open scenario file \"" + shownName.toStdString() + "\".");
  // An empty file is no error: its header is an empty string.
  return lines->empty() ? std::string() : lines->front();
}

// Selects the last entry with that text; the list's change handler does not run.
void SelectComboItem(QComboBox* box, const QString& text) {
  // Without a match the present selection stays.
  for (int i = box->count() - 1; i >= 0; --i)
    if (box->itemText(i) == text) {
      box->setCurrentIndex(i);
      return;
    }
}

}  // namespace

// Puts four built-in entries first and the files of the chosen direction after them. The other
// methods rely on this order: index 0 to 3 means no scenario file, 4 and up means a file.
void TForm1::BuildScenarioList(bool builtInCaptions) {
  ScenariesComboBox->clear();
  if (builtInCaptions) {
    ScenariesComboBox->addItems({QString::fromUtf8("<Нет>"), QString::fromUtf8("Пассажирский"),
                                 QString::fromUtf8("Скорый"), QString::fromUtf8("Скоростной")});
  } else {
    for (int entry = 52; entry <= 55; ++entry) ScenariesComboBox->addItem(ToQ(LangEntry(entry)));
  }
  // Direction index 0 lists the .sc1 files and index 1 the .sc2 files.
  const std::string suffix = ".sc" + std::to_string(RouteComboBox->currentIndex() + 1);
  ScenariesComboBox->addItems(ListFilesWithSuffix(ScenarioFolder(routePath_), suffix));
  ScenariesComboBox->setCurrentIndex(0);
  ScenariesComboBoxChange();
}

// Undoes the locks of a scenario chosen earlier. The freight weight is the exception: it is
// enabled only while freight is selected, in line with the two radio button handlers.
void TForm1::EnableScenarioControls() {
  for (QWidget* w : std::initializer_list<QWidget*>{
           ComboBox1, NumberOfWagsEdit, NumberOfWagsWithConditionEdit, BrakePressureOn100Edit, AdhesionParamAEdit,
           CompoundPercentEdit, ActualSizeOfWheelEdit, SkorostemerWearFactorEdit, StartKMEdit, TrainPressureEdit, Edit1,
           NoAirCheckBox, HourEdit, MinEdit, StationsComboBox, PassRadioButton, FreightRadioButton, ShuntingEdit})
    w->setEnabled(true);
  if (FreightRadioButton->isChecked()) FreightWeightEdit->setEnabled(true);
}

// Unlocks all fields first, then lets the header of the chosen file fix some of them again. A
// built-in entry ends after the unlocking. Each header field that is given is written to its
// control, and most of those controls are then disabled so the user cannot depart from the
// scenario.
void TForm1::ScenariesComboBoxChange() {
  EnableScenarioControls();
  if (ScenariesComboBox->currentIndex() <= 3) return;

  const std::string folder = ScenarioFolder(routePath_);
  QString file = ScenariesComboBox->currentText();
  if (file.contains("saved")) {
    // A saved run names the scenario it continues; only a file beside it is accepted.
    QString base = ToQ(FirstLine(folder + FromQ(file), file));
    if (!IsPlainFileName(base))
      throw LauncherError("The saved run \"" + file.toStdString() + "\" names no scenario file of this route.");
    file = base;
  }
  const std::string header = FirstLine(folder + FromQ(file), file);
  std::int32_t index = 1;
  std::string fields[20];
  // Fields are separated by tabs and numbered from 1; element 0 stays unused so that the index
  // equals the field number.
  for (int i = 1; i <= 19; ++i) fields[i] = NextField(header, '\t', index);
  // An asterisk leaves the value to the user. In fields 1 to 14 an empty text still counts as
  // given, while fields 15 to 19 are skipped when empty.
  auto given = [&](int i) { return fields[i] != "*"; };
  auto givenNonEmpty = [&](int i) { return fields[i] != "*" && !fields[i].empty(); };

  if (given(1)) {
    for (const LocoRow& row : LocoNameTable) {
      // The code is compared as text, so a field that is not a number matches no row and the name
      // shown stays.
      if (std::to_string(row.code) == fields[1]) {
        LoadLogo(row.logo);
        ComboBox1->setEditText(ToQ(row.name));
        break;
      }
    }
    if (const LocoRow* row = FindLocoByName(FromQ(ComboBox1->currentText()))) locomotiveType_ = row->code;
    ComboBox1->setEnabled(false);
  }
  // Has to run before the fields below are applied: it overwrites the wheel size, may overwrite
  // the train pressure, and refills the number list from which field 15 selects.
  ComboBox1Change();

  // Indexed by header field number. Field 1 was handled above and 12 is a check box, so the loop
  // never reaches a null entry.
  QLineEdit* edits[15] = {nullptr,
                          nullptr,
                          NumberOfWagsEdit,
                          NumberOfWagsWithConditionEdit,
                          BrakePressureOn100Edit,
                          AdhesionParamAEdit,
                          CompoundPercentEdit,
                          ActualSizeOfWheelEdit,
                          SkorostemerWearFactorEdit,
                          StartKMEdit,
                          TrainPressureEdit,
                          Edit1,
                          nullptr,
                          HourEdit,
                          MinEdit};
  for (int i = 2; i <= 14; ++i) {
    if (!given(i)) continue;
    if (i == 12) {
      NoAirCheckBox->setChecked(fields[12] == "1");
      NoAirCheckBox->setEnabled(false);
      continue;
    }
    edits[i]->setText(ToQ(fields[i]));
    edits[i]->setEnabled(false);
  }
  if (givenNonEmpty(15)) SelectComboItem(LocNumComboBox, ToQ(fields[15]));
  if (givenNonEmpty(16)) SelectComboItem(WagsComboBox, ToQ(fields[16]));
  // 1 selects freight and 0 passenger. Any other text keeps the present choice, yet both buttons
  // are locked.
  if (givenNonEmpty(17)) {
    if (fields[17] == "1") FreightRadioButton->setChecked(true);
    if (fields[17] == "0") PassRadioButton->setChecked(true);
    FreightRadioButton->setEnabled(false);
    PassRadioButton->setEnabled(false);
  }
  // FreightRadioButtonClick enables the weight field, so this lock comes after the choice of train
  // kind.
  if (givenNonEmpty(18)) {
    FreightWeightEdit->setText(ToQ(fields[18]));
    FreightWeightEdit->setEnabled(false);
  }
  if (givenNonEmpty(19)) {
    ShuntingEdit->setText(ToQ(fields[19]));
    ShuntingEdit->setEnabled(false);
  }
  // Locked for every scenario file, whichever fields it gives, because choosing a station would
  // overwrite StartKMEdit.
  StationsComboBox->setEnabled(false);
}

// Hands the selected scenario file to the desktop as a local file URL. Built-in entries have no
// file, and a name that cannot be resolved is passed over silently.
void TForm1::SceneryOpenButtonClick() {
  if (ScenariesComboBox->currentIndex() < 4) return;
  const QString file = ScenariesComboBox->currentText();
  if (!IsPlainFileName(file)) return;
  auto path = orv::ResolvePath(ScenarioFolder(routePath_) + FromQ(file));
  if (!path || !services_.openUrl) return;
  services_.openUrl(QUrl::fromLocalFile(QFileInfo(QString::fromStdString(path->string())).absoluteFilePath()));
}

}  // namespace orvantis
