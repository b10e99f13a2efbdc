#pragma once
// The demo-world generator: every file of the demo world is written by a step registered
// with DEMOWORLD_STEP from the file that owns its topic. Steps run in order of their number.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace demoworld {

class Out {
 public:
  explicit Out(std::filesystem::path root) : root_(std::move(root)) {}
  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path Path(std::string_view rel) const;
  void Folder(std::string_view rel);
  // Text given in UTF-8 with "\n" line ends is written as Windows-1251 with CR LF; a character
  // the code page lacks is an error, not a silent '?'.
  void Text(std::string_view rel, std::string_view utf8);
  // Bytes written as they are. Every file has one owner: a second write of a file (names
  // compared without case, as the simulator finds them) is an error.
  void Bytes(std::string_view rel, std::string_view data);
  // A file that several steps may need (a sound two locomotive units use): the first call writes
  // it, later calls with the same bytes leave it be; other bytes, or a file also written with
  // Bytes(), are an error.
  void Shared(std::string_view rel, std::string_view data);
  // A file an earlier step wrote, written again by a later step that draws it from what the
  // earlier ones made (the panel pages, from the units' registered layouts and device pictures);
  // a file not written before is an error.
  void Redraw(std::string_view rel, std::string_view data);
  // Whether a file of this name (without case) has been written.
  bool Written(std::string_view rel) const { return written_.count(Key(rel)) != 0 || shared_.count(Key(rel)) != 0; }

 private:
  static std::string Key(std::string_view rel);
  void Write(std::string_view rel, std::string_view data);

  std::filesystem::path root_;
  std::set<std::string> written_;
  std::map<std::string, std::size_t> shared_;  // key → hash of the bytes
};

// The locomotive number folders of a series (data/<series>/<number>/), which the launcher offers
// and every per-locomotive file goes into: "001" and "002", and the numbers a unit's Load treats
// apart (the VL82M's 042, built without the electro-pneumatic brake).
std::vector<std::string> LocoNumbers(std::string_view series);

using StepFn = void (*)(Out&);

// Runs the registered steps in order, all of them or only those named in `only` (a name no
// step has is an error). A failing step is reported on standard error and stops the run; the
// result says whether all succeeded.
bool RunSteps(Out& out, const std::vector<std::string>& only = {});

// The folder of the units' page layouts (the pagelayout tool's files); empty: the panel pages'
// step draws nothing.
extern std::filesystem::path PanelLayoutFolder;

struct StepRegistration {
  StepRegistration(int order, const char* name, StepFn fn);
};

}  // namespace demoworld

#define DEMOWORLD_STEP(order, name)                                                   \
  static void name(::demoworld::Out&);                                                \
  static const ::demoworld::StepRegistration name##_registration(order, #name, name); \
  static void name(::demoworld::Out& out)
