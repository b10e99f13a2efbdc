// The run's folder and the bench's side of the engine binding: the keyboard and mouse the
// program reads, and the sizes of the pictures it loads (the panel input finds what lies under
// the pointer by them).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>

#include "common/paths.h"
#include "sim/core/engine_binding.h"
#include "tests/locos/bench/bench_impl.h"
#include "tests/support/e2e.h"

namespace orvbench {
namespace {

namespace fs = std::filesystem;

// The synthetic line: segments of 100 m straight along +x, the second track 4.1 m beside the
// first, both rising by the grade.
constexpr int kLineSegments = 200;
constexpr double kSegmentLength = 100.0;
constexpr const char* kLineFolder = "bench";

std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// Writes one row per segment: start point, end point, the numbers of the segments before and
// after, the electrification and the start distance. With a grade of 12, row 2 runs from x 100 to
// 200 and z 1.2 to 2.4, with neighbours 1 and 3. The two ends of the line have no neighbour and
// carry -1 and -2 instead.
std::string TrackFile(double y, double gradePerMille, int electrification) {
  std::string text;
  for (int i = 1; i <= kLineSegments; ++i) {
    // Both ends are computed from the index instead of being summed up, so a segment's end prints
    // exactly as the next one's start.
    const double x1 = (i - 1) * kSegmentLength, x2 = i * kSegmentLength;
    const double z1 = x1 * gradePerMille / 1000.0, z2 = x2 * gradePerMille / 1000.0;
    text += Number(x1) + "," + Number(y) + "," + Number(z1) + "," + Number(x2) + "," + Number(y) + "," + Number(z2) +
            "," + std::to_string(i == 1 ? -1 : i - 1) + "," + std::to_string(i == kLineSegments ? -2 : i + 1) + ",0," +
            std::to_string(electrification) + "," + std::to_string(static_cast<int>(x1)) + ",\r\n";
  }
  return text;
}

// Binary mode keeps the "\r\n" of the track rows as written. A folder that cannot be made throws,
// which MakeRunFolder turns into its error text.
void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Makes `relative` inside `dir` a real folder, turning each linked folder on the way into a folder
// of links to its entries, so that something can be added there without writing into dist/.
void OwnFolder(const fs::path& dir, const fs::path& relative) {
  fs::path at = dir;
  for (const fs::path& part : relative) {
    at /= part;
    // The link test comes first because exists() follows links and would take a linked folder for
    // a real one. Opening one level leaves links below it, so for "data/sound" the second round
    // finds a link again and opens that too.
    if (fs::is_symlink(at)) {
      // The target is read before the link is removed, as its entries are listed from there;
      // remove() deletes the link and leaves the target alone.
      const fs::path target = fs::read_symlink(at);
      fs::remove(at);
      fs::create_directory(at);
      for (const auto& entry : fs::directory_iterator(target))
        fs::create_directory_symlink(entry.path(), at / entry.path().filename());
    } else if (!fs::exists(at)) {
      fs::create_directory(at);
    }
  }
}

// The segment the lead section starts at: far enough in for the train behind it.
int StartSegment(const TrainSetup& train) {
  // Six freight cars give 6 * 14 + 150 = 234 m, which rounds up to 3 segments, so the lead section
  // starts at segment 5.
  const double trainLength = train.Cars * (train.Freight ? 14.0 : 25.0) + 150.0;
  return 2 + static_cast<int>(std::ceil(trainLength / kSegmentLength));
}

// Goes from the highest byte down, so the bytes 80 02 (hex) give 0x0280 = 640. The cast stops
// bytes above 127 from being sign-extended. The caller checks that the bytes are there, and more
// than four do not fit the result.
std::uint32_t LittleEndian(std::string_view b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

// Walks the marker segments after the two-byte start marker until a frame header turns up. Data
// that runs out first, or a segment that does not begin with 0xff, gives 0 x 0.
PictureDims JpegSize(std::string_view b) {
  std::size_t at = 2;
  while (at + 9 < b.size()) {
    if (static_cast<unsigned char>(b[at]) != 0xff) return {};
    const unsigned marker = static_cast<unsigned char>(b[at + 1]);
    const std::size_t length = (static_cast<unsigned char>(b[at + 2]) << 8) | static_cast<unsigned char>(b[at + 3]);
    // The codes c0 to cf start a frame, except c4 (Huffman tables), c8 (reserved) and cc
    // (arithmetic coding conditions), whose contents would be misread as a size.
    const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    if (frame) {
      // A frame stores its height before its width, both with the high byte first, unlike the BMP
      // and TGA fields.
      const int h = (static_cast<unsigned char>(b[at + 5]) << 8) | static_cast<unsigned char>(b[at + 6]);
      const int w = (static_cast<unsigned char>(b[at + 7]) << 8) | static_cast<unsigned char>(b[at + 8]);
      return {w, h};
    }
    // The stored length counts its own two bytes but not the two of the marker.
    at += 2 + length;
  }
  return {};
}

// ---- The engine calls the bench answers ----

UnitBench::Impl* g_impl = nullptr;
VextrelApi g_fakeStubs;  // the fake engine's stubs, which record the calls

std::uint8_t KeyPressed(std::int32_t vk) {
  return g_impl && vk >= 0 && vk < 256 && g_impl->KeysHeld[static_cast<std::size_t>(vk)] ? 1 : 0;
}
std::uint8_t LeftButtonPressed() {
  return g_impl && g_impl->LeftButton ? 1 : 0;
}
std::uint8_t RightButtonPressed() {
  return 0;
}
TScreenPoint MousePos() {
  return g_impl ? g_impl->Mouse : TScreenPoint{};
}

// The handle is the index in Pictures. Index 0 is filled from the start, so the first picture gets
// 1 and 0 stays free to mean no texture. Each detail step halves the size, up to two: 1024 x 512
// becomes 512 x 256 at detail 1 and 256 x 128 at 2 or above.
TTextureHandle NewPicture(PictureDims size, std::uint8_t detail) {
  if (!g_impl) return 0;
  const int shift = detail <= 2 ? detail : 2;
  g_impl->Pictures.push_back({size.Width >> shift, size.Height >> shift});
  return static_cast<TTextureHandle>(g_impl->Pictures.size() - 1);
}

std::optional<std::string> FileBytes(const char* name) {
  if (!name || !*name) return std::nullopt;
  return orv::ReadWholeFile(name);
}

TTextureHandle LoadTextureFromFile(const char* fileName, std::uint8_t detail, std::int32_t transparentColor) {
  // The stub is called before the file is read, so a load that fails is recorded as well.
  g_fakeStubs.LoadTextureFromFile(fileName, detail, transparentColor);
  const auto bytes = FileBytes(fileName);
  if (!bytes) return 0;  // as the engine: a picture that cannot be read gives no texture
  return NewPicture(PictureSizeFromHeader(*bytes), detail);
}

std::uint8_t LoadTGATexture(const char* fileName, TTextureHandle* tex, TEngineStream* stream) {
  g_fakeStubs.LoadTGATexture(fileName, tex, stream);
  std::optional<std::string> bytes;
  // A stream is read from its current position, and the comparison keeps the remaining length from
  // going below zero. Without a usable stream the file name decides.
  if (stream && stream->Data && stream->Position <= stream->Size)
    bytes =
        std::string(reinterpret_cast<const char*>(stream->Data) + stream->Position, stream->Size - stream->Position);
  else
    bytes = FileBytes(fileName);
  if (tex) *tex = 0;
  if (!bytes) return 0;
  const TTextureHandle handle = NewPicture(PictureSizeFromHeader(*bytes), 0);
  if (tex) *tex = handle;
  return 1;
}

TTextureInfo GetTextureInfo(TTextureHandle tex) {
  g_fakeStubs.GetTextureInfo(tex);
  TTextureInfo info{};
  info.Index = tex;
  // An unknown handle, 0 included, gets a zeroed answer that carries just its index.
  if (g_impl && tex > 0 && tex < g_impl->Pictures.size()) {
    info.Width = g_impl->Pictures[tex].Width;
    info.Height = g_impl->Pictures[tex].Height;
    info.Kind = 3;
  }
  return info;
}

}  // namespace

bool MakeRunFolder(const BenchOptions& options, const fs::path& dir, std::string& error) {
  const fs::path dist = orvtest::DistDir();
  if (!fs::exists(dist / "Settings.ini")) {
    error = "the demo world is not built: " + (dist / "Settings.ini").string() + " is missing";
    return false;
  }
  const bool synthetic = options.Line.Kind != LineKind::Demo;
  std::vector<std::pair<std::string, std::string>> settings = {
      {"LocomotiveType", std::to_string(options.TypeCode)},
      {"Professional", options.Novice ? "0" : "1"},
      {"WagonsAmount", std::to_string(options.Train.Cars)},
      {"Freight", options.Train.Freight ? "1" : "0"},
      {"Route", "1"},
      {"scenery", "0"},
      {"IsWriteStrip", "0"},
      {"MultiPlayer", "0"},
      {"Shunting", "0"},
      {"Mirrors", "0"},
  };
  if (options.Train.Freight && options.Train.MassTonnes > 0)
    settings.emplace_back("FreightWeight", std::to_string(options.Train.MassTonnes));
  if (synthetic) {
    settings.emplace_back("RoutePath", kLineFolder);
    settings.emplace_back("StartMeter", std::to_string(StartSegment(options.Train)));
  }
  for (const auto& s : options.Settings) settings.push_back(s);
  try {
    orvtest::LinkDemoWorld(dir, settings, /*ownScenarios=*/true);
    if (synthetic) {
      // The grade counts for a Graded line alone; a Level line stays flat whatever GradePerMille
      // holds.
      const double grade = options.Line.Kind == LineKind::Graded ? options.Line.GradePerMille : 0.0;
      const fs::path route = dir / "routes" / kLineFolder;
      WriteFile(route / "route1.trk", TrackFile(0.0, grade, options.Line.Electrification));
      WriteFile(route / "route2.trk", TrackFile(4.1, grade, options.Line.Electrification));
      for (const char* empty : {"route1.map", "objects.ref", "svetofor1.dat", "svetofor2.dat"})
        WriteFile(route / empty, "");
    }
    // The test's files come after the demo links and the synthetic line, so a test can replace a
    // file of that line by giving the same name.
    for (const auto& [name, bytes] : options.Files) {
      OwnFolder(dir, fs::path(name).parent_path());
      WriteFile(dir / name, bytes);
    }
    for (const auto& [name, source] : options.Links) {
      if (!fs::exists(source)) {
        error = "nothing to link at " + source.string();
        return false;
      }
      OwnFolder(dir, fs::path(name).parent_path());
      // symlink_status looks at the link itself, so a link whose target is gone is found and
      // removed too; exists() on the plain path would miss it and the new link would then fail.
      if (fs::exists(fs::symlink_status(dir / name))) fs::remove(dir / name);
      fs::create_directory_symlink(source, dir / name);
    }
  } catch (const std::exception& e) {
    error = std::string("cannot make the run's folder: ") + e.what();
    return false;
  }
  return true;
}

// The formats with a signature are tried first, since the TGA test rests on a few header bytes
// that other data could match by chance.
PictureDims PictureSizeFromHeader(std::string_view b) {
  if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
    const auto w = static_cast<std::int32_t>(LittleEndian(b, 18, 4));
    const auto h = static_cast<std::int32_t>(LittleEndian(b, 22, 4));
    // A BMP stored from the top row down has a negative height.
    return {std::abs(w), std::abs(h)};
  }
  if (b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xff && static_cast<unsigned char>(b[1]) == 0xd8)
    return JpegSize(b);
  // TGA has no signature: a true-colour image type (2 or 10) without a colour map.
  if (b.size() >= 18 && (b[2] == 2 || b[2] == 10) && b[1] == 0)
    return {static_cast<int>(LittleEndian(b, 12, 2)), static_cast<int>(LittleEndian(b, 14, 2))};
  return {};
}

void InstallBenchInput(UnitBench::Impl* impl) {
  g_impl = impl;
  // The stubs must be saved before the entries below replace them: the picture functions call on
  // to them, and RemoveBenchInput puts them back. Installing twice without a removal between would
  // save the bench's own functions here, and they would then call themselves.
  g_fakeStubs = Vx;
  Vx.IsKeyPressed = &KeyPressed;
  Vx.IsLeftMouseButtonPressed = &LeftButtonPressed;
  Vx.IsRightMouseButtonPressed = &RightButtonPressed;
  Vx.GetMousePos = &MousePos;
  Vx.LoadTextureFromFile = &LoadTextureFromFile;
  Vx.LoadTGATexture = &LoadTGATexture;
  Vx.GetTextureInfo = &GetTextureInfo;
}

void RemoveBenchInput() {
  // Without an installed bench there is nothing saved to put back, so a second removal does
  // nothing.
  if (!g_impl) return;
  Vx = g_fakeStubs;
  g_impl = nullptr;
}

}  // namespace orvbench
