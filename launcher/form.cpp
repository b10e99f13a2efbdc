// The form: its controls, the set-up order, writing the settings back and starting the
// simulator.
#include "launcher/form.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <charconv>

#include "common/numtext.h"
#include "launcher/loco_table.h"
#include "launcher/settings_link.h"
#include "launcher/settings_writer.h"
#include "launcher/text.h"

namespace orvantis {

namespace {

// General number format with up to 15 significant digits, always with ".".
QString General15(double v) {
  char buf[64];
  // to_chars ignores the locale, so the decimal point cannot turn into a comma. Trailing zeros are
  // dropped: 5.0 gives "5" and 0.25 gives "0.25". It writes no terminating zero, which is why the
  // length is taken from r.ptr. Fifteen digits with sign, point and exponent fit well within 64
  // bytes.
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  return QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
}

QString Int(long long v) {
  return QString::number(v);
}

// "1" and "0" are the form in which check boxes go to the settings; FormCreate reads such values
// back as numbers and treats non-zero as checked.
QString Box(const QCheckBox* b) {
  return b->isChecked() ? "1" : "0";
}

// Shown until a locomotive's logo replaces it.
QPixmap BuiltInPicture() {
  QPixmap pix(433, 129);
  QPainter p(&pix);
  QLinearGradient sky(0, 0, 0, 129);
  sky.setColorAt(0, QColor(0x24, 0x34, 0x52));
  sky.setColorAt(1, QColor(0x5a, 0x7a, 0xa8));
  p.fillRect(pix.rect(), sky);
  // Painted over the sky from y 112 down to the bottom edge (112 + 17 = 129); the grey line and
  // the text follow, because later drawing covers earlier drawing.
  p.fillRect(0, 112, 433, 17, QColor(0x3a, 0x44, 0x30));
  p.fillRect(0, 113, 433, 3, QColor(0x90, 0x90, 0x90));
  p.setFont(QFont("Sans Serif", 28, QFont::Bold));
  p.setPen(Qt::white);
  p.drawText(QRect(0, 20, 433, 80), Qt::AlignCenter, "Orvantis");
  return pix;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
RadioGroup::RadioGroup(const QString& name, const QString& caption, const QStringList& items, int columns,
                       QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
  // The items' object names are derived from this name, so the second item of "ProfRadioGroup" is
  // "ProfRadioGroupItem1".
  setObjectName(name);
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(6, 2, 6, 2);
  grid->setVerticalSpacing(0);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    b->setObjectName(name + "Item" + QString::number(i));
    // The button's id is its item index, and itemIndex, setItemIndex and the caption methods all
    // rely on that.
    group_->addButton(b, i);
    // Items fill the grid row by row: with 2 columns item 1 lands in row 0, column 1, and with 1
    // column it lands in row 1, column 0. columns must be at least 1, as it is the divisor.
    grid->addWidget(b, i / columns, i % columns);
  }
  // Changing the choice toggles two buttons, the old one off and the new one on; passing on only
  // the latter gives one clicked() per change. It also fires when setItemIndex changes the choice
  // from code, but not when the choice is cleared.
  connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) emit clicked();
  });
}

// Gives -1 while no item is chosen, the same value that setItemIndex takes to clear the group.
int RadioGroup::itemIndex() const {
  return group_->checkedId();
}

void RadioGroup::setItemIndex(int index) {
  // Out-of-range indexes go to the nearest end, as with the classic radio group.
  index = std::clamp(index, -1, static_cast<int>(group_->buttons().size()) - 1);
  // With two items, 5 has become 1 and -7 has become -1 by now. No button has the id -1, so that
  // index, which is also the only one left for an empty group, falls through to the clearing
  // below.
  if (QAbstractButton* b = group_->button(index)) {
    b->setChecked(true);
    return;
  }
  // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
  // every button is cleared and put back afterwards.
  group_->setExclusive(false);
  for (QAbstractButton* b : group_->buttons()) b->setChecked(false);
  group_->setExclusive(true);
}

void RadioGroup::setItemCaption(int index, const QString& text) {
  if (QAbstractButton* b = group_->button(index)) b->setText(text);
}

QString RadioGroup::itemCaption(int index) const {
  QAbstractButton* b = group_->button(index);
  return b ? b->text() : QString();
}

// ---------------------------------------------------------------------------------------------
TForm1::TForm1(LauncherServices services, QWidget* parent) : QWidget(parent), services_(std::move(services)) {
  setObjectName("Form1");
  // The order matters: ConnectHandlers needs the controls to exist, and FormCreate sets values
  // with the handlers already connected, so some of its assignments run them. If FormCreate throws
  // a std::exception, the form still comes up, but formFilled_ stays false and blocks later
  // writing of the settings.
  BuildControls();
  ConnectHandlers();
  Guard([this] { FormCreate(); });
}

TForm1::~TForm1() = default;

// Handlers run through here so that a std::exception ends in reportError instead of travelling
// through Qt's event loop; other exception types are not caught. Calls can nest: a handler that
// fails on a signal raised by FormCreate is caught by its own inner Guard, and the set-up carries
// on after the assignment that raised it.
void TForm1::Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& e) {
    if (services_.reportError) services_.reportError(QString::fromUtf8(e.what()));
  }
}

void TForm1::BuildControls() {
  // The height is used up from top to bottom: the picture ends at y 129, the pages span 131 to
  // 431, the rows shared by all pages start at 436, and the main buttons end at 572 of 575. A
  // taller control in one band therefore runs into the next.
  setFixedSize(428, 575);
  // The layout is measured in pixels for an 8-point face of Arial's metrics.
  QFont f;
  f.setFamilies({"Liberation Sans", "Arial", "Sans Serif"});
  f.setPointSize(8);
  setFont(f);

  // These small makers give each control its parent, object name and fixed geometry in one call.
  // The parent owns the control, so the form's member pointers are plain references that must not
  // be deleted separately.
  auto label = [](QWidget* parent, const char* name, const QString& text, int x, int y, int w = 120, int h = 16) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    return l;
  };
  auto edit = [](QWidget* parent, const char* name, const QString& text, int x, int y, int w = 60) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setGeometry(x, y, w, 20);
    return e;
  };
  auto combo = [](QWidget* parent, const char* name, int x, int y, int w, bool typing = false) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(typing);
    // Text typed into an editable list and confirmed with Enter is not added to it as a new entry.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setGeometry(x, y, w, 22);
    return c;
  };
  auto check = [](QWidget* parent, const char* name, const QString& text, int x, int y, int w = 200) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    c->setGeometry(x, y, w, 18);
    return c;
  };
  auto button = [](QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h = 25) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setGeometry(x, y, w, h);
    return b;
  };

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setGeometry(0, 0, 428, 129);
  // The built-in picture is 433 pixels wide and the label 428, so the picture is scaled to the
  // label rather than cropped.
  Image1->setScaledContents(true);
  Image1->setStyleSheet("background: #30405a;");
  // A QLabel has no clicked signal, so its mouse releases are picked up in eventFilter; Label25 is
  // handled the same way.
  Image1->installEventFilter(this);
  Image1->setPixmap(BuiltInPicture());
  Image1->setCursor(Qt::PointingHandCursor);

  // It lies over the lower part of the picture (y 96 to 124). Being created after Image1 under the
  // same parent, it is stacked above it when shown.
  NewVersionButton = button(this, "NewVersionButton", "NewVersionButton", 8, 96, 412, 28);
  QFont bold = f;
  bold.setBold(true);
  NewVersionButton->setFont(bold);
  NewVersionButton->hide();

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName("PageControl1");
  PageControl1->setGeometry(2, 131, 424, 300);
  // The pages are created without a parent; addTab below hands them to the tab widget, which then
  // owns them.
  TabSheet1 = new QWidget;
  TabSheet1->setObjectName("TabSheet1");
  TabSheet2 = new QWidget;
  TabSheet2->setObjectName("TabSheet2");
  TabSheet3 = new QWidget;
  TabSheet3->setObjectName("TabSheet3");
  PageControl1->addTab(TabSheet1, QString::fromUtf8("Основные настройки"));
  PageControl1->addTab(TabSheet2, QString::fromUtf8("Дополнительные"));
  PageControl1->addTab(TabSheet3, QString::fromUtf8("Графика"));

  // Page 1: locomotive, train, time, route.
  QWidget* p = TabSheet1;
  // This list has to be editable: ConnectHandlers connects to its lineEdit(), which is null for a
  // list without typing.
  ComboBox1 = combo(p, "ComboBox1", 6, 6, 150, true);
  Label9 = label(p, "Label9", QString::fromUtf8("№"), 162, 9, 12);
  LocNumComboBox = combo(p, "LocNumComboBox", 176, 6, 80);
  SesonRadioGroup = new RadioGroup("SesonRadioGroup", QString::fromUtf8(" Сезон "),
                                   {QString::fromUtf8("Лето"), QString::fromUtf8("Зима")}, 2, p);
  SesonRadioGroup->setGeometry(262, 0, 152, 44);
  SesonRadioGroup->setItemIndex(0);
  PassRadioButton = new QRadioButton(QString::fromUtf8("Пассажирский"), p);
  PassRadioButton->setObjectName("PassRadioButton");
  PassRadioButton->setGeometry(6, 48, 104, 18);
  FreightRadioButton = new QRadioButton(QString::fromUtf8("Грузовой"), p);
  FreightRadioButton->setObjectName("FreightRadioButton");
  FreightRadioButton->setGeometry(110, 48, 88, 18);
  FreightWeightEdit = edit(p, "FreightWeightEdit", "3000", 200, 47, 50);
  FreightWeightEditLabel = label(p, "FreightWeightEditLabel", QString::fromUtf8("тонн"), 254, 50, 34);
  AxesEdit = edit(p, "AxesEdit", "0", 290, 47, 44);
  AxesEdit->setReadOnly(true);
  AxesEditLabel = label(p, "AxesEditLabel", QString::fromUtf8("осей"), 338, 50, 76);
  Label11 = label(p, "Label11", QString::fromUtf8("Время старта:"), 316, 76, 100);
  NumberOfWagsEdit = edit(p, "NumberOfWagsEdit", "0", 6, 74, 40);
  Label1 = label(p, "Label1", QString::fromUtf8("количество вагонов"), 50, 77, 150);
  WagsComboBox = combo(p, "WagsComboBox", 200, 73, 110);
  HourEdit = edit(p, "HourEdit", "", 316, 94, 30);
  Label12 = label(p, "Label12", QString::fromUtf8("час"), 350, 97, 60);
  MinEdit = edit(p, "MinEdit", "", 316, 118, 30);
  Label13 = label(p, "Label13", QString::fromUtf8("мин"), 350, 121, 60);
  NumberOfWagsWithConditionEdit = edit(p, "NumberOfWagsWithConditionEdit", "0", 6, 100, 40);
  Label2 = label(p, "Label2", QString::fromUtf8("количество вагонов с кондиционерами"), 50, 103, 260);
  BrakePressureOn100Edit = edit(p, "BrakePressureOn100Edit", "0", 6, 126, 40);
  Label3 = label(p, "Label3", QString::fromUtf8("тормозное нажатие на 100т веса"), 50, 129, 250);
  ProfRadioGroup = new RadioGroup("ProfRadioGroup", QString::fromUtf8(" Уровень сложности "),
                                  {QString::fromUtf8("Новичок"), QString::fromUtf8("Машинист")}, 1, p);
  ProfRadioGroup->setGeometry(300, 146, 114, 60);
  ComboBox2 = combo(p, "ComboBox2", 6, 156, 150);
  RouteComboBox = combo(p, "RouteComboBox", 162, 156, 130);
  RouteComboBox->addItems({QString::fromUtf8("Туда"), QString::fromUtf8("Обратно")});
  // Adding items to an empty list selects the first one; -1 undoes that, so no direction is chosen
  // until FormCreate sets the stored one.
  RouteComboBox->setCurrentIndex(-1);
  StartKMEdit = edit(p, "StartKMEdit", "0", 6, 186, 60);
  Label19 = label(p, "Label19", QString::fromUtf8("ордината"), 70, 189, 90);
  StationsComboBox = combo(p, "StationsComboBox", 162, 185, 130);
  Label15 = label(p, "Label15", "Label15", 6, 219, 150);
  ShuntingEdit = edit(p, "ShuntingEdit", "", 162, 216, 60);
  LangComboBox = combo(p, "LangComboBox", 262, 240, 150);
  LangComboBox->setFont(bold);

  // Page 2: brakes, wheels, adhesion.
  p = TabSheet2;
  int y = 8;
  // Each call places an edit with its caption three pixels lower and moves y down by 26. From 8,
  // the seven rows start at 8, 34 and so on to 164, leaving y at 190 for the check box and the
  // last edit below. p and y are captured by reference, so the rows go to the page that p names at
  // the time of the call.
  auto row = [&](const char* editName, const char* labelName, const QString& caption, QLineEdit*& e, QLabel*& l) {
    e = edit(p, editName, "0", 6, y, 70);
    l = label(p, labelName, caption, 84, y + 3, 320);
    y += 26;
  };
  row("TrainPressureEdit", "Label20", QString::fromUtf8("Зарядное давление"), TrainPressureEdit, Label20);
  row("TMPressureEdit", "TMPressureLabel", QString::fromUtf8("Давление в поезде"), TMPressureEdit, TMPressureLabel);
  row("Edit1", "Label4", QString::fromUtf8("Плотность ТМ"), Edit1, Label4);
  row("SkorostemerWearFactorEdit", "Label8", QString::fromUtf8("износ привода скоростемера"), SkorostemerWearFactorEdit,
      Label8);
  row("ActualSizeOfWheelEdit", "Label7", QString::fromUtf8("диаметр бандажа"), ActualSizeOfWheelEdit, Label7);
  row("CompoundPercentEdit", "Label6", QString::fromUtf8("процент композиционных колодок"), CompoundPercentEdit,
      Label6);
  row("AdhesionParamAEdit", "Label5", QString::fromUtf8("коеффициент сцепления"), AdhesionParamAEdit, Label5);
  NoAirCheckBox = check(p, "NoAirCheckBox", QString::fromUtf8("Локомотив без воздуха"), 6, y + 4, 300);
  Label23 = label(p, "Label23", "Label23", 6, y + 34, 150);
  Edit2 = edit(p, "Edit2", "", 160, y + 31, 200);

  // Page 3: graphics.
  p = TabSheet3;
  Label17 = label(p, "Label17", QString::fromUtf8("Разрешение экрана"), 6, 10, 140);
  DispResComboBox = combo(p, "DispResComboBox", 150, 6, 150);
  ScreenDepthComboBox = combo(p, "ScreenDepthComboBox", 306, 6, 60);
  // The order matters: FormCreate selects index 1 for a depth of 32 and index 0 for anything else,
  // while StoreSettings writes the visible text.
  ScreenDepthComboBox->addItems({"16", "32"});
  ScreenDepthComboBox->setCurrentIndex(0);
  Label14 = label(p, "Label14", "bit", 370, 10, 30);
  ScrWidthEdit = edit(p, "ScrWidthEdit", "", 150, 34, 50);
  ScrHeightEdit = edit(p, "ScrHeightEdit", "", 206, 34, 50);
  ScrFreqEdit = edit(p, "ScrFreqEdit", "", 262, 34, 40);
  Label16 = label(p, "Label16", "Hz", 306, 37, 30);
  FullScreenCheckBox = check(p, "FullScreenCheckBox", QString::fromUtf8("На весь экран"), 6, 66);
  VsyncCheckBox = check(p, "VsyncCheckBox", "Vsync", 6, 88);
  MipMappingCheckBox = check(p, "MipMappingCheckBox", "Mip Mapping", 6, 110);
  MirrorsCheckBox = check(p, "MirrorsCheckBox", QString::fromUtf8("Зеркала заднего вида"), 6, 132);
  CullFaceCheckBox = check(p, "CullFaceCheckBox", "CullFace", 6, 154);

  // Below the pages: scenario and multiplayer row, help row, main buttons.
  Label21 = label(this, "Label21", "Label21", 6, 438, 110);
  ScenariesComboBox = combo(this, "ScenariesComboBox", 6, 454, 190);
  ScenariesComboBox->addItems({QString::fromUtf8("<Нет>"), QString::fromUtf8("Пассажирский"),
                               QString::fromUtf8("Скорый"), QString::fromUtf8("Скоростной")});
  ScenariesComboBox->setCurrentIndex(0);
  SceneryOpenButton = button(this, "SceneryOpenButton", QString::fromUtf8("Открыть сценарий"), 200, 453, 110, 24);
  MultiPlayerCheckBox = check(this, "MultiPlayerCheckBox", QString::fromUtf8("Мультиплеер"), 316, 436, 110);
  Label26 = label(this, "Label26", "IP", 316, 458, 16);
  IPEdit = edit(this, "IPEdit", "192.168.0.1", 332, 455, 92);
  IPEdit->setEnabled(false);
  Label27 = label(this, "Label27", QString::fromUtf8("Поезд №"), 316, 482, 50);
  TrainNumEdit = edit(this, "TrainNumEdit", "1", 372, 479, 52);
  TrainNumEdit->setEnabled(false);
  IsWriteStripCheckBox = check(this, "IsWriteStripCheckBox", QString::fromUtf8("Писать ленту"), 6, 482, 150);
  CompatibilityCheckBox = check(this, "CompatibilityCheckBox", QString::fromUtf8("Режим совместимости"), 160, 482, 150);
  TextureComprCheckBox = check(this, "TextureComprCheckBox", "TextureCompCheckBox", 160, 502, 150);
  Button4 = button(this, "Button4", QString::fromUtf8("Если не запускается"), 6, 502, 150, 22);
  SoundButton = button(this, "SoundButton", QString::fromUtf8("Если нет звука"), 316, 502, 108, 22);
  Label25 = label(this, "Label25", "orvantis.example.org", 6, 528, 200);
  QFont linkFont = f;
  linkFont.setBold(true);
  Label25->setFont(linkFont);
  Label25->setCursor(Qt::PointingHandCursor);
  Label25->installEventFilter(this);
  Label22 = label(this, "Label22", "Vextrel engine", 216, 528, 208);
  Button1 = button(this, "Button1", QString::fromUtf8("Запуск тренажера"), 6, 546, 130, 26);
  Button1->setFont(bold);
  Button1->setDefault(true);
  Button2 = button(this, "Button2", QString::fromUtf8("Расшифровка лент"), 140, 546, 112, 26);
  Button3 = button(this, "Button3", QString::fromUtf8("По умолчанию"), 256, 546, 86, 26);
  InstrButton = button(this, "InstrButton", QString::fromUtf8("Инструкция"), 346, 546, 78, 26);

  Timer1 = new QTimer(this);
  Timer1->setObjectName("Timer1");
  Timer1->setInterval(500);
  // Timeouts are delivered by an event loop, so starting the timer before the handlers are
  // connected loses no tick.
  Timer1->start();
}

void TForm1::ConnectHandlers() {
  // Wraps a member function in a slot that ignores the signal's arguments and runs under Guard. h
  // has to be captured by value, because the parameter is gone by the time the signal fires.
  auto on = [this](void (TForm1::*h)()) { return [this, h] { Guard([this, h] { (this->*h)(); }); }; };
  // For radio buttons: switching from one to the other toggles both, and only the one that became
  // checked runs its handler.
  auto onChecked = [this](void (TForm1::*h)()) {
    return [this, h](bool checked) {
      if (checked) Guard([this, h] { (this->*h)(); });
    };
  };
  auto onToggled = [this](void (TForm1::*h)()) { return [this, h](bool) { Guard([this, h] { (this->*h)(); }); }; };
  // Lists answer the user's choice only; a selection made from code runs nothing.
  connect(ComboBox1, &QComboBox::activated, this, on(&TForm1::ComboBox1Change));
  // textEdited reports typing only, unlike textChanged, so the setEditText in FormCreate does not
  // run ComboBox1Change.
  connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, on(&TForm1::ComboBox1Change));
  connect(ComboBox2, &QComboBox::activated, this, on(&TForm1::ComboBox2Change));
  connect(RouteComboBox, &QComboBox::activated, this, on(&TForm1::RouteComboBoxChange));
  connect(StationsComboBox, &QComboBox::activated, this, on(&TForm1::StationsComboBoxChange));
  connect(DispResComboBox, &QComboBox::activated, this, on(&TForm1::DispResComboBoxChange));
  connect(LangComboBox, &QComboBox::activated, this, on(&TForm1::LangComboBoxChange));
  connect(ScenariesComboBox, &QComboBox::activated, this, on(&TForm1::ScenariesComboBoxChange));
  // Check boxes, radio buttons and edits answer code changes too.
  connect(FreightRadioButton, &QRadioButton::toggled, this, onChecked(&TForm1::FreightRadioButtonClick));
  connect(PassRadioButton, &QRadioButton::toggled, this, onChecked(&TForm1::PassRadioButtonClick));
  // textChanged also fires for setText, but only when the text differs: storing "0" over the
  // initial "0" runs nothing.
  connect(NumberOfWagsEdit, &QLineEdit::textChanged, this, on(&TForm1::NumberOfWagsEditChange));
  connect(ProfRadioGroup, &RadioGroup::clicked, this, on(&TForm1::ProfRadioGroupClick));
  connect(MultiPlayerCheckBox, &QCheckBox::toggled, this, onToggled(&TForm1::MultiPlayerCheckBoxClick));
  connect(CompatibilityCheckBox, &QCheckBox::toggled, this, onToggled(&TForm1::CompatibilityCheckBoxClick));
  connect(CullFaceCheckBox, &QCheckBox::toggled, this, onToggled(&TForm1::CullFaceCheckBoxClick));
  connect(SceneryOpenButton, &QPushButton::clicked, this, on(&TForm1::SceneryOpenButtonClick));
  connect(Button1, &QPushButton::clicked, this, on(&TForm1::Button1Click));
  connect(Button2, &QPushButton::clicked, this, on(&TForm1::Button2Click));
  connect(Button3, &QPushButton::clicked, this, on(&TForm1::Button3Click));
  connect(Button4, &QPushButton::clicked, this, on(&TForm1::Button4Click));
  connect(InstrButton, &QPushButton::clicked, this, on(&TForm1::InstrButtonClick));
  connect(SoundButton, &QPushButton::clicked, this, on(&TForm1::SoundButtonClick));
  connect(NewVersionButton, &QPushButton::clicked, this, on(&TForm1::NewVersionButtonClick));
  connect(Timer1, &QTimer::timeout, this, on(&TForm1::Timer1Timer));
}

// Sees events of the two labels it was installed on. The release of any mouse button counts as a
// click, and the event is then passed on through the base class, so the label still receives it.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == Image1) Guard([this] { Image1Click(); });
    if (watched == Label25) Guard([this] { Label24Click(); });
  }
  return QWidget::eventFilter(watched, event);
}

// The settings are written before the window goes. Guard reports a std::exception from writing
// without passing it on, so the event is accepted and the window closes even then.
void TForm1::closeEvent(QCloseEvent* event) {
  Guard([this] { FormDestroy(); });
  event->accept();
}

// ---------------------------------------------------------------------------------------------
void TForm1::FormCreate() {
  setWindowTitle("Orvantis52.005");
  ReadSettingsFile();
  // The values below come from two sources: v holds the typed values, while settings fetched by
  // name with SettingText or SettingInt are read directly. Both need ReadSettingsFile to have run
  // first.
  const ReaderValues v = CurrentReaderValues();
  locomotiveType_ = v.LocomotiveType;
  routePath_ = v.RoutePath;
  settingsRoute_ = v.Route;

  // For a code with no matching row, picture and name are left as they were. ComboBox1Change is
  // called either way, since setting the text from code does not trigger it.
  if (const LocoRow* row = FindLocoByCode(locomotiveType_)) {
    LoadLogo(row->logo);
    ComboBox1->setEditText(ToQ(row->name));
  }
  ComboBox1Change();

  NumberOfWagsEdit->setText(Int(v.WagonsAmount));
  NumberOfWagsWithConditionEdit->setText(Int(v.WagonsWithCondition));
  BrakePressureOn100Edit->setText(Int(v.BrakePressureOn100));
  SkorostemerWearFactorEdit->setText(Int(v.SpeedometerWearFactor));
  HourEdit->setText(Int(v.Hour));
  MinEdit->setText(Int(v.Minute));
  ScrWidthEdit->setText(Int(v.ScreenWidth));
  ScrHeightEdit->setText(Int(v.ScreenHeight));
  ScrFreqEdit->setText(Int(v.ScreenFrequency));
  StartKMEdit->setText(Int(v.StartMeter));
  AdhesionParamAEdit->setText(General15(v.Adhesion));
  CompoundPercentEdit->setText(General15(v.CompoundPercent));

  // A charging pressure below 5 is shown as 5, so 4.5 or 0 appears as "5" while 5.5 stays "5.5".
  // StoreSettings saves what the box shows, so the raised value also replaces the stored one.
  TrainPressureEdit->setText(v.ChargingPressure < 5.0f ? QString("5") : General15(v.ChargingPressure));
  TMPressureEdit->setText(ToQ(SettingText("TMPressure")));
  Edit1->setText(QString::fromStdString(orv::FormatFixed(v.TMdensity, 1)));
  // Route 1 selects index 0 and route 2 index 1; any other number selects nothing. StoreSettings
  // reverses this with index + 1, so no selection is written as route 0.
  RouteComboBox->setCurrentIndex(v.Route == 1 || v.Route == 2 ? v.Route - 1 : -1);

  CompatibilityCheckBox->setChecked(v.WeakComputer);
  MipMappingCheckBox->setChecked(SettingInt("MipMapping") != 0);
  Edit2->setText(ToQ(v.student));
  FullScreenCheckBox->setChecked(v.FullScreen != 0);
  NoAirCheckBox->setChecked(v.NoAir != 0);
  MultiPlayerCheckBox->setChecked(false);
  IPEdit->setText(ToQ(SettingText("IP")));
  TrainNumEdit->setText(ToQ(SettingText("TrainNum")));
  SesonRadioGroup->setItemIndex(v.Winter);

  // With 1 only the first test below passes and with 0 only the second. Any other number passes
  // both; as the two buttons share a parent and exclude each other, the one checked last,
  // PassRadioButton, stays checked.
  const int freight = SettingInt("Freight");
  if (freight != 0) FreightRadioButton->setChecked(true);
  if (freight != 1) PassRadioButton->setChecked(true);
  FreightWeightEdit->setText(ToQ(SettingText("FreightWeight")));
  FreightWeightEdit->setEnabled(freight != 0);
  ProfRadioGroup->setItemIndex(v.Professional ? 1 : 0);
  MirrorsCheckBox->setChecked(SettingInt("Mirrors") != 0);
  CullFaceCheckBox->setChecked(SettingInt("CullFace") != 0);
  VsyncCheckBox->setChecked(SettingInt("Vsync") != 0);
  ScreenDepthComboBox->setCurrentIndex(v.ScreenDepth == 32 ? 1 : 0);
  // The stored shunting value is not loaded: the box starts at 0 in each session, and
  // StoreSettings writes whatever it holds by then.
  ShuntingEdit->setText("0");
  TextureComprCheckBox->setChecked(SettingInt("TextureCompr") != 0);

  FillRouteList();
  FillWagonList(freight == 1);
  FillLocoList();
  FillStationListAtStart();
  BuildScenarioList(true);
  // Called directly because the box was already unchecked when FormCreate cleared it, and toggled
  // fires only on a real change.
  MultiPlayerCheckBoxClick();
  FillDisplayModes();
  FillLanguageList();
  ProfRadioGroupClick();
  ApplyLanguage();
  // This stays the last step: an exception anywhere above skips it, and both Button1Click and
  // FormDestroy refuse to write the settings while it is false.
  formFilled_ = true;
}

// Copies the form into the settings through SetSetting; both callers follow it with SaveSettings.
// The edits' texts are handed over as typed, with no check here except for the wagon counts.
void TForm1::StoreSettings() {
  auto text = [](const QLineEdit* e) { return FromQ(e->text()); };
  std::string wagons = text(NumberOfWagsEdit), withCondition = text(NumberOfWagsWithConditionEdit);
  // Both counts are adjusted together, for the current locomotive type, before either is stored.
  // They are local copies, so the boxes go on showing what the user typed.
  ClampWagonTexts(locomotiveType_, wagons, withCondition);
  SetSetting("WagonsAmount", wagons);
  SetSetting("WagonsWithCondition", withCondition);
  SetSetting("BrakePressureOn100", text(BrakePressureOn100Edit));
  SetSetting("Adhesion", text(AdhesionParamAEdit));
  SetSetting("CompoundPercent", text(CompoundPercentEdit));
  SetSetting("WheelDiametr", text(ActualSizeOfWheelEdit));
  SetSetting("SpeedometerWearFactor", text(SkorostemerWearFactorEdit));
  SetSetting("Hour", text(HourEdit));
  SetSetting("Minute", text(MinEdit));
  SetSetting("ScreenWidth", text(ScrWidthEdit));
  SetSetting("ScreenHeight", text(ScrHeightEdit));
  SetSetting("ScreenFrequency", text(ScrFreqEdit));
  SetSetting("StartMeter", text(StartKMEdit));
  SetSetting("ChargingPressure", text(TrainPressureEdit));
  SetSetting("LocomotiveType", std::to_string(locomotiveType_));
  SetSetting("Route", std::to_string(RouteComboBox->currentIndex() + 1));
  SetSetting("WeakComputer", FromQ(Box(CompatibilityCheckBox)));
  // The list entry is cut at a space and only its first field becomes the path, so an entry has to
  // start with the folder name and that name cannot contain a space.
  SetSetting("RoutePath", FirstField(FromQ(ComboBox2->currentText()), ' '));
  SetSetting("TMdensity", text(Edit1));
  SetSetting("TMPressure", text(TMPressureEdit));
  // The scenario is stored twice, here by its position in the list and further down, as
  // SceneryName, by its visible text.
  SetSetting("scenery", std::to_string(ScenariesComboBox->currentIndex()));
  SetSetting("student", text(Edit2));
  SetSetting("FullScreen", FromQ(Box(FullScreenCheckBox)));
  SetSetting("MipMapping", FromQ(Box(MipMappingCheckBox)));
  SetSetting("NoAir", FromQ(Box(NoAirCheckBox)));
  SetSetting("IsWriteStrip", FromQ(Box(IsWriteStripCheckBox)));
  SetSetting("SceneryName", FromQ(ScenariesComboBox->currentText()));
  SetSetting("LocNum", FromQ(LocNumComboBox->currentText()));
  SetSetting("WagsName", FromQ(WagsComboBox->currentText()));
  SetSetting("MultiPlayer", FromQ(Box(MultiPlayerCheckBox)));
  SetSetting("IP", text(IPEdit));
  SetSetting("TrainNum", text(TrainNumEdit));
  SetSetting("Winter", std::to_string(SesonRadioGroup->itemIndex()));
  SetSetting("Freight", FreightRadioButton->isChecked() ? "1" : "0");
  SetSetting("FreightWeight", text(FreightWeightEdit));
  SetSetting("Professional", std::to_string(ProfRadioGroup->itemIndex()));
  SetSetting("Mirrors", FromQ(Box(MirrorsCheckBox)));
  SetSetting("CullFace", FromQ(Box(CullFaceCheckBox)));
  SetSetting("Lang", FromQ(LangComboBox->currentText()));
  SetSetting("Vsync", FromQ(Box(VsyncCheckBox)));
  SetSetting("ScreenDepth", FromQ(ScreenDepthComboBox->currentText()));
  SetSetting("Shunting", text(ShuntingEdit));
  // Has to follow the line above, which it overrides: for a multiple unit the shunting value is 0
  // whatever the box says.
  if (IsMultipleUnit(locomotiveType_)) SetSetting("Shunting", "0");
  SetSetting("TextureCompr", FromQ(Box(TextureComprCheckBox)));
}

void TForm1::Button1Click() {
  // A form whose set-up stopped early holds built-in or empty values; writing those would
  // spoil Settings.ini for both programs.
  if (!formFilled_)
    throw LauncherError(
        "The settings could not be read completely, so they are not written and the "
        "simulator is not started.");
  // The simulator starts only after the settings are saved, so it finds the current choices. If
  // storing or saving throws, it is not started at all.
  StoreSettings();
  SaveSettings();
  if (services_.startProgram)
    services_.startProgram(QDir(services_.programFolder).filePath("Kestrun"), QDir::currentPath());
}

void TForm1::FormDestroy() {
  if (destroyed_) return;
  // Set before the writing, so a second close does not write again, even when the first attempt
  // failed halfway.
  destroyed_ = true;
  if (!formFilled_) return;  // nothing trustworthy to write back
  StoreSettings();
  SaveSettings();
}

}  // namespace orvantis
