/*
 * Builds a launcher folder in a temporary directory, makes it the working folder and opens the
 * form on it with services that only record what they are asked to do. The settings, the working
 * folder and the remembered folder lookups belong to the whole process, so the constructor resets
 * them and the destructor leaves the folder again. The form is created at the first call of
 * Form(), which lets a test add files or change the recorder before the form reads them. The
 * helpers at the end imitate user input by emitting the signals that Qt keeps for real
 * interaction.
 */
#include "tests/launcher/launcher_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <cstdlib>

#include "common/cp1251.h"
#include "common/paths.h"
#include "launcher/loco_table.h"
#include "launcher/settings_link.h"

namespace launchertest {

void EnsureApp() {
  static QApplication* app = [] {
    // Must be set before the application object exists, because Qt picks its platform plugin while
    // constructing it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv for its whole life, so they are static rather
    // than locals of the lambda.
    static int argc = 1;
    static char name[] = "test_launcher";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)app;
}

// Besides the ordinary keys the list holds a comment line, a second Hour and an unknown key, so
// tests also meet lines that are not plain single settings.
std::vector<std::string> DefaultSettingsLines() {
  return {"WagonsAmount=10",
          "WagonsWithCondition=2",
          "BrakePressureOn100=55",
          "Adhesion=0.25",
          "CompoundPercent=0.5",
          "WheelDiametr=1150",
          "SpeedometerWearFactor=3",
          "Hour=7",
          "Minute=45",
          "ScreenWidth=1280",
          "ScreenHeight=1024",
          "ScreenFrequency=75",
          "StartMeter=120",
          "ChargingPressure=5.2",
          "LocomotiveType=822",
          "Route=1",
          "WeakComputer=0",
          "RoutePath=demo",
          "TMdensity=0.3",
          "TMPressure=4.8",
          "scenery=0",
          "student=Иванов",
          "FullScreen=1",
          "MipMapping=1",
          "NoAir=1",
          "IsWriteStrip=0",
          "SceneryName=x",
          "LocNum=002",
          "WagsName=x",
          "MultiPlayer=1",
          "IP=10.0.0.5",
          "TrainNum=7",
          "Winter=1",
          "Freight=0",
          "FreightWeight=2500",
          "Professional=1",
          "Mirrors=1",
          "CullFace=0",
          "Lang=Russian.lng",
          "Vsync=1",
          "ScreenDepth=32",
          "Shunting=3",
          "TextureCompr=1",
          "; a line of our own",
          "Hour=7",
          "Unknown=5"};
}

namespace {

// Produces lines such as "8.Text 8", a tab and "comment". The prefix tells the languages apart,
// and the numbers stay the same in both files.
std::string LangFile(const std::string& prefix) {
  std::string text;
  for (int i = 1; i <= 200; ++i) {
    std::string entry = prefix + " " + std::to_string(i);
    if (i == 36) entry = "https://help.example.org/start";
    if (i == 57) entry = "docs\\instr.txt";
    if (i == 58) entry = "xterm -e touch /tmp/orv-owned";
    if (i == 59) entry = "https://orvantis.example.org/";
    text += std::to_string(i) + "." + entry + "\t" + "comment\n";
    if (i == 3) text += "\n;\n";  // skipped lines
  }
  return text;
}

}  // namespace

World::World(const std::map<std::string, std::string>& overrides, bool withLocos) {
  EnsureApp();
  orvantis::ResetSettingsForTests();
  auto lines = DefaultSettingsLines();
  std::map<std::string, std::string> rest = overrides;
  for (std::string& line : lines) {
    // A line without "=" is taken whole as its key, so the comment line matches no ordinary
    // override.
    std::string key = line.substr(0, line.find('='));
    if (auto it = rest.find(key); it != rest.end()) {
      line = key + "=" + it->second;
    }
  }
  // Keys are erased only after all lines were replaced; erasing at the first match would leave the
  // second Hour line at 7. What remains is new, such as VersionServer, and is appended at the end.
  for (std::string& line : lines) {  // duplicates get the override too
    std::string key = line.substr(0, line.find('='));
    rest.erase(key);
  }
  for (auto& [k, v] : rest) lines.push_back(k + "=" + v);
  std::string settings;
  for (auto& l : lines) settings += l + "\n";
  WriteUtf8("Settings.ini", settings);

  WriteUtf8("lang/Russian.lng", LangFile("Текст"));
  WriteUtf8("lang/English.lng", LangFile("Text"));
  WriteUtf8("docs/instr.txt", "instructions\n");
  if (withLocos) {
    std::string locos;
    for (const auto& row : orvantis::LocoNameTable) locos += std::string(row.name) + "\n";
    locos += "\n";
    WriteUtf8("locos.ini", locos);
  }
  int hue = 0;
  for (const auto& row : orvantis::LocoNameTable) {
    // Each logo is a plain colour, with the hue moved on by 20 degrees, so neighbouring rows of
    // the table get different pictures.
    QImage img(433, 129, QImage::Format_RGB32);
    img.fill(QColor::fromHsv(hue, 200, 200));
    hue = (hue + 20) % 360;
    // The format is given explicitly, so the extension in the table does not decide how the
    // picture is encoded.
    img.save(QString::fromStdString((dir_.Path() / std::string(row.logo)).string()), "JPG");
  }
  for (const char* f :
       {"data/chs7/002", "data/chs7/001", "data/ed4m/101", "data/ed4m/102", "data/m62/0001", "data/pass_wags/setA",
        "data/pass_wags/setB", "data/freight_wags/cargo1", "routes/demo/scenaries", "routes/second"})
    std::filesystem::create_directories(dir_.Path() / f);
  // The station lists mix lines with and without a fourth field, an empty line, equal numbers and
  // falling numbers.
  WriteUtf8("routes/demo/start_kilometers.dat", "Москва 100 900 Moscow\nТверь 500 500\n\nКлин 900 100 Klin\n");
  WriteUtf8("routes/second/start_kilometers.dat", "Один 1 2\n");
  WriteUtf8("routes/demo/scenaries/a_full.sc1",
            "3154\t20\t4\t70\t0.3\t0.1\t950\t2\t333\t4.9\t0.4\t1\t13\t30\t102\tsetB\t0\t\t5\nrest\n");
  WriteUtf8("routes/demo/scenaries/b_stars.sc1", "*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\t*\n");
  WriteUtf8("routes/demo/scenaries/c_saved.sc1", "a_full.sc1\n");
  // From the scenario folder this path climbs three levels to the world's own Settings.ini, a file
  // that does exist.
  WriteUtf8("routes/demo/scenaries/d_badsaved.sc1", "../../../Settings.ini\n");
  WriteUtf8("routes/demo/scenaries/e_back.sc2", "*\t5\n");
  cwd_ = std::make_unique<orvtest::ScopedCwd>(dir_.Path());
  // Lookups remembered from an earlier working folder would point into another test's world.
  orv::ForgetResolvedFolders();
  // The modes are unsorted, with 1024x768 at 32 bits and 60 listed three times and one 24-bit mode
  // among them.
  rec.modes = {{1280, 1024, 32, 75}, {800, 600, 32, 60},   {1024, 768, 32, 60},
               {1024, 768, 32, 60},  {1280, 1024, 24, 60}, {1024, 768, 32, 60}};
}

// The form goes first, while its folder is still the working folder, and the working folder is
// left before dir_ is destroyed. Doing this by hand lets the lookups be forgotten after both
// steps.
World::~World() {
  form_.reset();
  cwd_.reset();
  orv::ForgetResolvedFolders();
}

void World::WriteUtf8(const std::string& rel, const std::string& utf8Text) {
  std::string crlf;
  for (char c : utf8Text) {
    // Callers pass bare line feeds; text that already had CR LF would end up with two carriage
    // returns.
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  dir_.Write(rel, orv::Utf8ToCp1251(crlf));
  orv::ForgetResolvedFolders();
}

std::string World::SettingsBytes() const {
  return orvtest::ReadFileBytes(dir_.Path() / "Settings.ini");
}

std::string World::SettingsValue(const std::string& key) const {
  std::string text = orv::Cp1251ToUtf8(SettingsBytes());
  std::string value;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(pos, end - pos);
    // Including "=" in the comparison keeps Route from matching RoutePath. A later line overwrites
    // an earlier one, and a missing key gives the same empty text as an empty value.
    if (line.rfind(key + "=", 0) == 0) value = line.substr(key.size() + 1);
    pos = end + 2;
  }
  return value;
}

// The recorders capture this world, so the form that holds them must not outlive it.
orvantis::LauncherServices World::Services() {
  orvantis::LauncherServices s;
  s.startProgram = [this](const QString& p, const QString& w) { rec.started.emplace_back(p, w); };
  s.openUrl = [this](const QUrl& u) { rec.opened.push_back(u); };
  s.reportError = [this](const QString& t) { rec.errors.push_back(t); };
  s.displayModes = [this] { return rec.modes; };
  s.checkVersion = [this](const QString& server, std::function<void(bool)> done) {
    rec.versionServers.push_back(server);
    // Only the latest callback is kept, and it does not run until a test calls it.
    rec.pendingVersionAnswer = std::move(done);
  };
  s.programFolder = QString::fromStdString(dir_.Path().string());
  return s;
}

orvantis::TForm1& World::Form() {
  if (!form_) form_ = std::make_unique<orvantis::TForm1>(Services());
  return *form_;
}

void Choose(QComboBox* box, int index) {
  box->setCurrentIndex(index);
  // setCurrentIndex does not emit activated, which Qt reserves for choices by the user.
  emit box->activated(index);
}

void Choose(QComboBox* box, const QString& text) {
  int i = box->findText(text);
  // A missing entry throws, so a wrong name fails the test instead of choosing nothing.
  if (i < 0) throw std::runtime_error("no entry " + text.toStdString());
  Choose(box, i);
}

void TypeLoco(orvantis::TForm1& f, const QString& text) {
  f.ComboBox1->lineEdit()->setText(text);
  // setText does not emit textEdited, so the signal of real typing is sent by hand.
  emit f.ComboBox1->lineEdit()->textEdited(text);
}

}  // namespace launchertest
