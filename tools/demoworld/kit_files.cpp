// Writing a unit's demo files into its series folder, its locomotive number folders and the
// sound folder.
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "tools/demoworld/unit_kit.h"

namespace demoworld::kit {
namespace {

// Encodes pictures, models and sounds and hands the bytes to one Out under paths below data/.
// UnitFiles keeps the series folder and the number folders: a model or texture is copied into each
// number folder, a picture goes into the series folder itself, and data pictures and sounds bring
// their own path. File names pass through Slashed, which turns backslashes round before it strips
// leading slashes, and throws on an empty name or one with ".." in it. The free functions build
// fixed picture sets on top of UnitFiles.
std::string Slashed(std::string_view rel) {
  std::string s(rel);
  std::replace(s.begin(), s.end(), '\\', '/');
  while (!s.empty() && s.front() == '/') s.erase(s.begin());
  if (s.empty() || s.find("..") != std::string::npos) throw std::invalid_argument("bad file name: " + std::string(rel));
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

// DMD text with CR LF line ends, as the other demo models are written.
std::string DmdBytes(const DmdModel& model) {
  const std::string text = WriteDmd(model);
  std::string crlf;
  crlf.reserve(text.size() + text.size() / 16);
  // A CR goes in before each LF whatever stands in front of it, so the text must come with bare LF
  // line ends; CR LF would turn into CR CR LF.
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

}  // namespace

std::string Encoded(std::string_view name, const demoworld::Picture& picture) {
  // The extension alone picks the format, in either case: "A.BMP" and "a.bmp" both give BMP bytes.
  const std::string n = Lower(name);
  if (n.ends_with(".bmp")) return picture.Bmp();
  if (n.ends_with(".tga")) return picture.TgaTopFirst();
  if (n.ends_with(".jpg") || n.ends_with(".jpeg")) return picture.Jpeg();
  throw std::invalid_argument("a picture must be .bmp, .tga or .jpg: " + std::string(name));
}

UnitFiles::UnitFiles(Out& out, std::string series, std::vector<std::string> numbers)
    : out_(out), series_(Slashed(series)), numbers_(std::move(numbers)) {
  // An empty string is a valid entry and puts the files straight into the series folder; an empty
  // list would make the loops below write nothing.
  if (numbers_.empty()) throw std::invalid_argument("a unit needs at least one number folder");
}

void UnitFiles::Model(std::string_view name, const Shape& shape) {
  if (shape.Empty()) throw std::invalid_argument("model " + std::string(name) + " has no faces");
  Model(name, shape.Model());
}

void UnitFiles::Model(std::string_view name, const DmdModel& model) {
  const std::string bytes = DmdBytes(model);
  for (const auto& number : numbers_)
    out_.Shared("data/" + series_ + "/" + (number.empty() ? "" : number + "/") + Slashed(name), bytes);
}

void UnitFiles::Texture(std::string_view name, const kit::Texture& texture) {
  // Drawn and encoded once before the loop, so the copies in the number folders are identical.
  const std::string bytes = Encoded(name, texture.Draw());
  for (const auto& number : numbers_)
    out_.Shared("data/" + series_ + "/" + (number.empty() ? "" : number + "/") + Slashed(name), bytes);
}

void UnitFiles::Picture(std::string_view name, const demoworld::Picture& picture) {
  out_.Shared("data/" + series_ + "/" + Slashed(name), Encoded(name, picture));
}

void UnitFiles::DataPicture(std::string_view rel, const demoworld::Picture& picture) {
  out_.Shared("data/" + Slashed(rel), Encoded(rel, picture));
}

void UnitFiles::PanelPage(std::string_view name, int width, int height) {
  Picture(name, demoworld::Picture(width, height, 0x4e5e56));
}

void UnitFiles::Sound(std::string_view rel, const std::string& wav) {
  out_.Shared("data/sound/" + Slashed(rel), wav);
}

void WriteVl82HandbrakePictures(UnitFiles& files) {
  for (const char* handbrake : {"vl82/handbrake1", "vl82/handbrake2"}) {
    files.DataPicture(std::string(handbrake) + "_0.bmp", HandbrakePicture(false));
    files.DataPicture(std::string(handbrake) + "_1.bmp", HandbrakePicture(true));
  }
}

void WriteChs4tHandbrakePictures(UnitFiles& files) {
  for (const char* handbrake : {"chs4t/handbrake1", "chs4t/handbrake2"}) {
    files.DataPicture(std::string(handbrake) + "_0.bmp", HandbrakePicture(false));
    files.DataPicture(std::string(handbrake) + "_1.bmp", HandbrakePicture(true));
  }
}

void WriteGovernorPictures(UnitFiles& files) {
  for (const bool closed : {true, false}) {
    demoworld::Picture p(48, 64, 0x0000FF);  // the keyed blue
    p.Fill(6, 4, 36, 56, 0x6a7078);
    p.Frame(6, 4, 36, 56, 0x202020, 2);
    p.Disc(24, 22, 10, 0xf0f0e8);
    // The arm's free end lies right of the pivot at x 30 when closed and left of it at x 16 when
    // open.
    p.Line(24, 22, closed ? 30 : 16, 14, 0x101010, 2);
    p.Fill(12, 44, 24, 8, closed ? 0x40c040 : 0x604040);
    files.DataPicture(closed ? "loc/ak11b_1.bmp" : "loc/ak11b_0.bmp", p);
  }
}

void WriteIndicatorLampPictures(UnitFiles& files, std::string_view stem, std::uint32_t lit, int size) {
  const std::array<demoworld::Picture, 3> pictures = IndicatorLampPictures(lit, size);
  // File numbers start at 1: the stem "lamp" gives lamp1.bmp dark, lamp2.bmp lit and lamp3.bmp
  // brighter still.
  for (std::size_t k = 0; k < pictures.size(); ++k)
    files.Picture(std::string(stem) + std::to_string(k + 1) + ".bmp", pictures[k]);
}

std::string DataRelative(std::string_view loadName) {
  std::string s(loadName);
  std::replace(s.begin(), s.end(), '\\', '/');
  // The prefix is tested on a lower-case copy of equal length, so "Data\Loc\A.bmp" gives
  // "Loc/A.bmp" with its case kept.
  std::string lower = s;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.starts_with("data/")) s.erase(0, 5);
  return s;
}

std::string FileStem(std::string_view file) {
  const std::size_t slash = file.find_last_of("\\/");
  std::string base(slash == std::string_view::npos ? file : file.substr(slash + 1));
  // Folders are already gone, so a dot in a folder name has no effect; the last dot counts, and
  // "a.b.bmp" gives "a.b".
  if (const std::size_t dot = base.rfind('.'); dot != std::string::npos) base.resize(dot);
  return base;
}

}  // namespace demoworld::kit
