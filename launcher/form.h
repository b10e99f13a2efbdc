#pragma once
// The launcher's one form. Controls carry the object names the rest of the system (and the
// tests) know them by; handlers keep the names of the events they stand for.
#include <QGroupBox>
#include <QWidget>
#include <functional>
#include <string>

#include "launcher/services.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace orvantis {

// A captioned group of exclusive radio buttons with an item index (-1: none selected).
// Selecting an item, by the user or from code, runs the click handler.
class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const QString& name, const QString& caption, const QStringList& items, int columns, QWidget* parent);
  int itemIndex() const;
  void setItemIndex(int index);
  void setItemCaption(int index, const QString& text);
  QString itemCaption(int index) const;
 signals:
  void clicked();

 private:
  QButtonGroup* group_;
};

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm1(LauncherServices services, QWidget* parent = nullptr);
  ~TForm1() override;

  // True once the set-up ran to its end: only then are the form's values worth writing back.
  bool FormFilled() const { return formFilled_; }
  int LocomotiveType() const { return locomotiveType_; }
  const std::string& RoutePath() const { return routePath_; }

  // Handlers (also called by tests).
  void FormCreate();
  void FormDestroy();
  void Button1Click();
  void StoreSettings();
  void ComboBox1Change();
  void ComboBox2Change();
  void RouteComboBoxChange();
  void StationsComboBoxChange();
  void FreightRadioButtonClick();
  void PassRadioButtonClick();
  void NumberOfWagsEditChange();
  void DispResComboBoxChange();
  void LangComboBoxChange();
  void ScenariesComboBoxChange();
  void SceneryOpenButtonClick();
  void ApplyLanguage();
  void ProfRadioGroupClick();
  void MultiPlayerCheckBoxClick();
  void CompatibilityCheckBoxClick();
  void CullFaceCheckBoxClick();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void InstrButtonClick();
  void SoundButtonClick();
  void Image1Click();
  void Label24Click();
  void NewVersionButtonClick();
  void Timer1Timer();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ConnectHandlers();
  // Runs a handler; an error it raises is shown and ends that handler only.
  void Guard(const std::function<void()>& handler);

  // Lists (form_lists.cpp)
  void LoadLogo(std::string_view cp1251File);
  void FillRouteList();
  void FillWagonList(bool freight);
  void FillLocoList();
  void FillStationListAtStart();
  void FillDisplayModes();
  void FillLanguageList();
  void SelectStationForDirection();

  // Scenarios (form_scenario.cpp)
  void BuildScenarioList(bool builtInCaptions);
  void EnableScenarioControls();
  void OpenLink(int entry);

  LauncherServices services_;
  bool formFilled_ = false;
  bool destroyed_ = false;
  bool versionChecked_ = false;
  int locomotiveType_ = 0;
  std::string routePath_;  // Windows-1251
  QString wheelLabelPrefix_;
  int settingsRoute_ = 0;  // "Route" as read at start

 public:
  // Controls, named as the form knows them.
  QLabel* Image1 = nullptr;
  QPushButton* NewVersionButton = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget *TabSheet1 = nullptr, *TabSheet2 = nullptr, *TabSheet3 = nullptr;
  QLabel* Label21 = nullptr;
  QComboBox* ScenariesComboBox = nullptr;
  QPushButton* SceneryOpenButton = nullptr;
  QCheckBox* MultiPlayerCheckBox = nullptr;
  QLabel* Label26 = nullptr;
  QLineEdit* IPEdit = nullptr;
  QLabel* Label27 = nullptr;
  QLineEdit* TrainNumEdit = nullptr;
  QCheckBox* IsWriteStripCheckBox = nullptr;
  QCheckBox* CompatibilityCheckBox = nullptr;
  QCheckBox* TextureComprCheckBox = nullptr;
  QPushButton* Button4 = nullptr;
  QPushButton* SoundButton = nullptr;
  QLabel* Label25 = nullptr;
  QLabel* Label22 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* InstrButton = nullptr;
  QTimer* Timer1 = nullptr;
  // Page 1
  QComboBox* ComboBox1 = nullptr;
  QLabel* Label9 = nullptr;
  QComboBox* LocNumComboBox = nullptr;
  RadioGroup* SesonRadioGroup = nullptr;
  QRadioButton* PassRadioButton = nullptr;
  QRadioButton* FreightRadioButton = nullptr;
  QLineEdit* FreightWeightEdit = nullptr;
  QLabel* FreightWeightEditLabel = nullptr;
  QLineEdit* AxesEdit = nullptr;
  QLabel* AxesEditLabel = nullptr;
  QLabel *Label11 = nullptr, *Label12 = nullptr, *Label13 = nullptr;
  QLineEdit* HourEdit = nullptr;
  QLineEdit* MinEdit = nullptr;
  QLineEdit* NumberOfWagsEdit = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* WagsComboBox = nullptr;
  QLineEdit* NumberOfWagsWithConditionEdit = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* BrakePressureOn100Edit = nullptr;
  QLabel* Label3 = nullptr;
  RadioGroup* ProfRadioGroup = nullptr;
  QComboBox* ComboBox2 = nullptr;
  QComboBox* RouteComboBox = nullptr;
  QLineEdit* StartKMEdit = nullptr;
  QLabel* Label19 = nullptr;
  QComboBox* StationsComboBox = nullptr;
  QLabel* Label15 = nullptr;
  QLineEdit* ShuntingEdit = nullptr;
  QComboBox* LangComboBox = nullptr;
  // Page 2
  QLineEdit* TrainPressureEdit = nullptr;
  QLabel* Label20 = nullptr;
  QLineEdit* TMPressureEdit = nullptr;
  QLabel* TMPressureLabel = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* SkorostemerWearFactorEdit = nullptr;
  QLabel* Label8 = nullptr;
  QLineEdit* ActualSizeOfWheelEdit = nullptr;
  QLabel* Label7 = nullptr;
  QLineEdit* CompoundPercentEdit = nullptr;
  QLabel* Label6 = nullptr;
  QLineEdit* AdhesionParamAEdit = nullptr;
  QLabel* Label5 = nullptr;
  QCheckBox* NoAirCheckBox = nullptr;
  QLabel* Label23 = nullptr;
  QLineEdit* Edit2 = nullptr;
  // Page 3
  QLabel* Label17 = nullptr;
  QComboBox* DispResComboBox = nullptr;
  QComboBox* ScreenDepthComboBox = nullptr;
  QLabel* Label14 = nullptr;
  QLineEdit *ScrWidthEdit = nullptr, *ScrHeightEdit = nullptr, *ScrFreqEdit = nullptr;
  QLabel* Label16 = nullptr;
  QCheckBox* FullScreenCheckBox = nullptr;
  QCheckBox* VsyncCheckBox = nullptr;
  QCheckBox* MipMappingCheckBox = nullptr;
  QCheckBox* MirrorsCheckBox = nullptr;
  QCheckBox* CullFaceCheckBox = nullptr;
};

}  // namespace orvantis
