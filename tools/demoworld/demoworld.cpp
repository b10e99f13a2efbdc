// The step registry and the file writer of the demo-world generator.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <vector>

#include "common/cp1251.h"
#include "tools/demoworld/demoworld.h"

namespace demoworld {
namespace {

struct Step {
  int order;
  const char* name;
  StepFn fn;
};

std::vector<Step>& Steps() {
  static std::vector<Step> steps;
  return steps;
}

}  // namespace

std::vector<std::string> LocoNumbers(std::string_view series) {
  std::vector<std::string> numbers{"001", "002"};
  if (series == "vl82") numbers.push_back("042");
  // The ChS8 from number 33 to 72: the integrated safety device.
  if (series == "chs8") numbers.push_back("040");
  // The ChS4 KVR number 7: the integrated safety device.
  if (series == "chs4kvr") numbers.push_back("007");
  // The ChS7 without the integrated safety device (its speed recorder and lamp box).
  if (series == "chs7") numbers.push_back("120");
  // The TEP70's number with the integrated safety device.
  if (series == "tep70") numbers.push_back("034");
  // The ChS4T from number 396 on: the second form of its circuits.
  if (series == "chs4t") numbers.push_back("478");
  // The VL80T's number with the integrated safety device and an equipped one.
  if (series == "vl80t") numbers.insert(numbers.end(), {"1155", "1422"});
  // The 2ES5K's number with the second safety device (57 to 71).
  if (series == "2es5k") numbers.push_back("060");
  // The ED4M from number 164 on: the second cab layout.
  if (series == "ed4m") numbers.push_back("200");
  return numbers;
}

bool RunSteps(Out& out, const std::vector<std::string>& only) {
  auto steps = Steps();
  for (const auto& name : only) {
    if (std::none_of(steps.begin(), steps.end(), [&](const Step& s) { return name == s.name; })) {
      std::fprintf(stderr, "demoworld: no step named %s\n", name.c_str());
      return false;
    }
  }
  std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
  for (const auto& s : steps) {
    if (!only.empty() && std::find(only.begin(), only.end(), s.name) == only.end()) continue;
    try {
      s.fn(out);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "demoworld: step %s failed: %s\n", s.name, e.what());
      return false;
    }
  }
  return true;
}

StepRegistration::StepRegistration(int order, const char* name, StepFn fn) {
  Steps().push_back({order, name, fn});
}

std::filesystem::path Out::Path(std::string_view rel) const {
  return root_ / std::filesystem::path(std::string(rel));
}

void Out::Folder(std::string_view rel) {
  std::filesystem::create_directories(Path(rel));
}

std::string Out::Key(std::string_view rel) {
  std::string key(rel);
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  std::replace(key.begin(), key.end(), '\\', '/');
  return key;
}

void Out::Bytes(std::string_view rel, std::string_view data) {
  const std::string key = Key(rel);
  if (shared_.count(key) != 0 || !written_.insert(key).second)
    throw std::runtime_error("written twice: " + std::string(rel));
  Write(rel, data);
}

void Out::Shared(std::string_view rel, std::string_view data) {
  const std::string key = Key(rel);
  const std::size_t hash = std::hash<std::string_view>{}(data);
  if (written_.count(key) != 0) throw std::runtime_error("written twice: " + std::string(rel));
  const auto [it, first] = shared_.emplace(key, hash);
  if (!first) {
    if (it->second != hash) throw std::runtime_error("shared file written with other bytes: " + std::string(rel));
    return;
  }
  Write(rel, data);
}

void Out::Redraw(std::string_view rel, std::string_view data) {
  if (!Written(rel)) throw std::runtime_error("drawn again but never written: " + std::string(rel));
  Write(rel, data);
}

void Out::Write(std::string_view rel, std::string_view data) {
  auto p = Path(rel);
  std::filesystem::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(data.data(), static_cast<std::streamsize>(data.size()));
  if (!f) throw std::runtime_error("cannot write " + p.string());
}

void Out::Text(std::string_view rel, std::string_view utf8) {
  std::string crlf;
  crlf.reserve(utf8.size() + utf8.size() / 16);
  for (char c : utf8) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  std::string bytes = orv::Utf8ToCp1251(crlf);
  // A character the code page lacks would silently become '?' in the file.
  if (orv::Cp1251ToUtf8(bytes) != crlf)
    throw std::runtime_error(std::string(rel) + ": text has characters outside Windows-1251");
  Bytes(rel, bytes);
}

}  // namespace demoworld

DEMOWORLD_STEP(0, Folders) {
  for (const char* f : {"routes/demo", "data", "data/sound", "lang", "strips"}) out.Folder(f);
}
