// The form's lists: locomotives and their numbers, routes, directions, stations, wagon sets,
// display modes and languages.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>

#include "common/numtext.h"
#include "common/paths.h"
#include "launcher/caption_fit.h"
#include "launcher/folders.h"
#include "launcher/form.h"
#include "launcher/loco_table.h"
#include "launcher/settings_link.h"
#include "launcher/text.h"
#include "sim/core/settings.h"

namespace orvantis {

// Resolves and loads the picture before touching Image1, so a missing file raises LauncherError
// while the old logo and its logoFile property stay as they were.
void TForm1::LoadLogo(std::string_view cp1251File) {
  QPixmap pix;
  auto path = orv::ResolvePath(cp1251File);
  if (!path || !pix.load(QString::fromStdString(path->string())))
    throw LauncherError("Cannot open picture \"" + orv::Cp1251ToUtf8(cp1251File) + "\".");
  Image1->setPixmap(pix);
  Image1->setProperty("logoFile", QString::fromStdString(orv::Cp1251ToUtf8(cp1251File)));
}

// Refreshes everything that hangs on the locomotive type. A name that is not in the table keeps
// the previous locomotiveType_, so the logo, wheel size and numbers are then rebuilt for that
// earlier type. A code without a table row leaves the number list empty.
void TForm1::ComboBox1Change() {
  if (const LocoRow* row = FindLocoByName(FromQ(ComboBox1->currentText()))) locomotiveType_ = row->code;
  LocNumComboBox->clear();
  if (const LocoRow* row = FindLocoByCode(locomotiveType_)) {
    LoadLogo(row->logo);
    ActualSizeOfWheelEdit->setText(QString::number(row->wheelDiameter));
    // The caption is built from the stored prefix, not from the label's present text; otherwise
    // each change would append one more diameter.
    Label7->setText(wheelLabelPrefix_ + " " + QString::number(row->wheelDiameter));
    FitCaptions(TabSheet2);
    QStringList numbers;
    ListSubfolders(row->numbersFolder, numbers);
    LocNumComboBox->addItems(numbers);
    // These two types bring their own train pressure. ScenariesComboBoxChange calls this method
    // before it writes the header fields, so a pressure given by a scenario still wins.
    if (row->code == 3154 || row->code == 3159) TrainPressureEdit->setText("4.6");
  }
  LocNumComboBox->setCurrentIndex(LocNumComboBox->count() > 0 ? 0 : -1);
}

void TForm1::FillLocoList() {
  auto lines = ReadTextLines("locos.ini");
  if (!lines) throw LauncherError("Cannot open file \"locos.ini\".");
  // Filling an editable list would replace the name shown; keep it.
  const QString shown = ComboBox1->currentText();
  // The file has been read by now, so a failed read leaves the old list in place.
  ComboBox1->clear();
  for (const std::string& line : *lines) ComboBox1->addItem(ToQ(line));
  // Dropping the selection also empties the edit line of an editable box, so the kept name has to
  // be put back after this step and not before.
  ComboBox1->setCurrentIndex(-1);
  ComboBox1->setEditText(shown);
}

// Selects the first route folder, then moves to the one whose name equals routePath_ exactly,
// letter case included. Without a match the first folder stays selected; without folders the index
// is -1.
void TForm1::FillRouteList() {
  ComboBox2->clear();
  QStringList routes;
  ListSubfolders("routes", routes);
  ComboBox2->addItems(routes);
  ComboBox2->setCurrentIndex(routes.isEmpty() ? -1 : 0);
  const QString wanted = ToQ(routePath_);
  for (int i = 0; i < ComboBox2->count(); ++i)
    if (ComboBox2->itemText(i) == wanted) ComboBox2->setCurrentIndex(i);
}

static std::string StationListName(const std::string& routePath) {
  return "routes\\" + routePath + "\\start_kilometers.dat";
}

// Fills the list from the route's station file, and leaves it empty when the file cannot be read.
// The language is taken from the "Lang" setting, not from LangComboBox.
void TForm1::FillStationListAtStart() {
  StationsComboBox->clear();
  auto lines = ReadTextLines(StationListName(routePath_));
  if (!lines) return;
  const bool russian = SettingText("Lang") == "Russian.lng";
  for (const std::string& line : *lines) {
    std::string entry = line;
    if (!russian) {
      std::int32_t index = 1;
      NextField(line, ' ', index);  // the name in the file's own language
      std::string w2 = NextField(line, ' ', index);
      std::string w3 = NextField(line, ' ', index);
      std::string w4 = NextField(line, ' ', index);
      // The fourth field replaces the first as the name, and the two numbers keep places two and
      // three, where StationsComboBoxChange looks for them: "Name 12 34 Title" becomes "Title 12
      // 34". A line without a fourth field is shown unchanged.
      if (!w4.empty()) entry = w4 + " " + w2 + " " + w3;
    }
    StationsComboBox->addItem(ToQ(entry));
  }
  StationsComboBox->setCurrentIndex(-1);
}

// Direction 0 starts from the first station of the list and direction 1 from the last; with no
// direction chosen the selection stays. The station handler is then called directly so that
// StartKMEdit follows.
void TForm1::SelectStationForDirection() {
  if (ComboBox2->currentIndex() < 0) return;
  const int n = StationsComboBox->count();
  if (RouteComboBox->currentIndex() == 0 && n > 0) StationsComboBox->setCurrentIndex(0);
  if (RouteComboBox->currentIndex() == 1 && n > 0) StationsComboBox->setCurrentIndex(n - 1);
  StationsComboBoxChange();
}

void TForm1::ComboBox2Change() {
  StationsComboBox->clear();
  // Must be set before the rest: the station file name here and the scenario folder in
  // BuildScenarioList are both built from it.
  routePath_ = FromQ(ComboBox2->currentText());
  if (auto lines = ReadTextLines(StationListName(routePath_)))
    for (const std::string& line : *lines) StationsComboBox->addItem(ToQ(line));
  StationsComboBox->setCurrentIndex(-1);
  RouteComboBoxChange();
}

// The direction decides both the starting station and the scenario suffix, so both are redone.
// Rebuilding the scenario list ends on its first entry, which also unlocks fields that an earlier
// scenario had fixed.
void TForm1::RouteComboBoxChange() {
  SelectStationForDirection();
  BuildScenarioList(false);
  ShuntingEdit->setText("0");
}

// Takes the start kilometre for the chosen direction. For "Name 12 34" direction 0 gives 12 and
// direction 1 gives 34. With no station selected StartKMEdit is left alone, but the shunting value
// still returns to 0.
void TForm1::StationsComboBoxChange() {
  const std::string entry = StationsComboBox->currentIndex() >= 0 ? FromQ(StationsComboBox->currentText()) : "";
  if (!entry.empty()) {
    std::int32_t index = PosFrom(entry, ' ', 1) + 1;
    std::string second = NextField(entry, ' ', index);
    if (RouteComboBox->currentIndex() == 0) StartKMEdit->setText(ToQ(second));
    // NextField moves index on, so this second call yields the third field of the entry.
    if (RouteComboBox->currentIndex() == 1) StartKMEdit->setText(ToQ(NextField(entry, ' ', index)));
  }
  ShuntingEdit->setText("0");
}

void TForm1::FillWagonList(bool freight) {
  WagsComboBox->clear();
  QStringList sets;
  ListSubfolders(freight ? "data\\freight_wags" : "data\\pass_wags", sets);
  WagsComboBox->addItems(sets);
  WagsComboBox->setCurrentIndex(sets.isEmpty() ? -1 : 0);
}

// Freight and passenger sets share WagsComboBox, so the list is emptied and refilled from the
// matching folder. The weight field belongs to freight only: it is enabled here and disabled in
// PassRadioButtonClick.
void TForm1::FreightRadioButtonClick() {
  WagsComboBox->clear();
  if (!FreightRadioButton->isChecked()) return;
  FillWagonList(true);
  PassRadioButton->setChecked(false);
  FreightWeightEdit->setEnabled(true);
}

void TForm1::PassRadioButtonClick() {
  WagsComboBox->clear();
  if (!PassRadioButton->isChecked()) return;
  FillWagonList(false);
  FreightRadioButton->setChecked(false);
  FreightWeightEdit->setEnabled(false);
}

// Counts four axes per wagon, so 15 wagons give 60. Leading spaces are skipped, and an empty or
// blank field counts as 0.
void TForm1::NumberOfWagsEditChange() {
  std::string text = FromQ(NumberOfWagsEdit->text());
  std::size_t first = text.find_first_not_of(' ');
  long long wagons = first == std::string::npos ? 0 : orv::LeadingInt(std::string_view(text).substr(first));
  AxesEdit->setText(QString::number(wagons * 4));
}

void TForm1::FillDisplayModes() {
  DispResComboBox->clear();
  // The mode held in the edits comes first and is selected, so it can be chosen even if the
  // display does not report it.
  DispResComboBox->addItem(ScrWidthEdit->text() + " x " + ScrHeightEdit->text() + " x " + ScrFreqEdit->text());
  DispResComboBox->setCurrentIndex(0);
  if (!services_.displayModes) return;
  // Desktops here offer 24- and 32-bit modes only, so every depth the display offers is listed.
  QString previous;
  for (const DisplayMode& m : services_.displayModes()) {
    if (m.width < 1024) continue;
    QString entry = QString("%1 x %2 x %3").arg(m.width).arg(m.height).arg(m.refreshRate);
    // Modes that differ only in depth give the same text. Just neighbouring repeats are dropped,
    // which relies on equal modes being reported one after another.
    if (entry == previous) continue;
    DispResComboBox->addItem(entry);
    previous = entry;
  }
}

void TForm1::DispResComboBoxChange() {
  const QString text = DispResComboBox->currentText();
  if (text.isEmpty()) return;
  // "1024 x 768 x 60" splits into five words, with the numbers at 0, 2 and 4 and the separators at
  // 1 and 3. The text must keep the form FillDisplayModes gives it; a word that is absent empties
  // its edit.
  const QStringList words = text.split(' ');
  auto word = [&](int i) { return i < words.size() ? words[i] : QString(); };
  ScrWidthEdit->setText(word(0));
  ScrHeightEdit->setText(word(2));
  ScrFreqEdit->setText(word(4));
}

void TForm1::FillLanguageList() {
  LangComboBox->clear();
  const QStringList files = ListFilesWithSuffix("lang", ".lng");
  LangComboBox->addItems(files);
  LangComboBox->setCurrentIndex(files.isEmpty() ? -1 : 0);
  const QString wanted = ToQ(SettingText("Lang"));
  for (int i = 0; i < LangComboBox->count(); ++i)
    if (LangComboBox->itemText(i) == wanted) LangComboBox->setCurrentIndex(i);
}

void TForm1::LangComboBoxChange() {
  ApplyLanguage();
}

}  // namespace orvantis
