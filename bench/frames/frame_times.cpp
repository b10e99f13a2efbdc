// Frame by frame timing of Kestrun from dist/ on the demo world: starts its own virtual display
// (Xvfb -displayfd), runs the program in a folder of links to dist/ with the unit chosen in its own
// Settings.ini, and reads the frame record the program writes when KESTRUN_FRAME_LOG names a file.
// Prints the first frame, the median, the 99th percentile and the longest of the later frames, the
// frames over 100 ms, and the time until the loading reaches 100 %.
//
//   bench/frame_times <LocomotiveType> [LocNum] [StartMeter] [seconds after loading] [time limit]
//
// FRAME_TIMES_PERF=<file> runs it under perf record (with CLOCK_MONOTONIC times, to match the
// frame record); FRAME_TIMES_SETTINGS adds settings (see below); FRAME_TIMES_KEEP=<file> keeps the frame record.
// Run from the build folder (or with ORV_DIST naming dist/). Not a test: the figures depend on the
// machine, so compare runs made side by side.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/e2e.h"
#include "tests/support/tempdir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

struct Frame {
  double at = 0;  // steady clock, ms
  int percent = 0;
};

std::vector<Frame> ReadFrames(const fs::path& file) {
  std::vector<Frame> frames;
  std::ifstream in(file);
  Frame f;
  while (in >> f.at >> f.percent) frames.push_back(f);
  return frames;
}

// Xvfb on a free display number of its own choosing; the number comes back through a pipe.
struct VirtualDisplay {
  pid_t pid = -1;
  std::string name;

  VirtualDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      const int devnull = ::open("/dev/null", O_RDWR);
      ::dup2(devnull, 1);
      ::dup2(devnull, 2);
      const std::string fd = std::to_string(fds[1]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "+extension", "GLX",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) name = ":" + number;
  }
  ~VirtualDisplay() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }
};

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const auto at = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(at, v.size() - 1)];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s LocomotiveType [LocNum] [StartMeter] [seconds after loading] [time limit]\n",
                 argv[0]);
    return 2;
  }
  const std::string type = argv[1];
  const std::string number = argc > 2 ? argv[2] : "001";
  const std::string startMeter = argc > 3 ? argv[3] : "20";
  const auto after = std::chrono::milliseconds(static_cast<long>(1000 * std::atof(argc > 4 ? argv[4] : "5")));
  const auto limit = std::chrono::seconds(std::atol(argc > 5 ? argv[5] : "400"));

  VirtualDisplay display;
  if (display.name.empty()) {
    std::fprintf(stderr, "Xvfb did not start\n");
    return 1;
  }
  orvtest::TempDir dir;
  std::vector<std::pair<std::string, std::string>> settings{
      {"LocomotiveType", type}, {"LocNum", number},  {"StartMeter", startMeter}, {"ScreenWidth", "1024"},
      {"ScreenHeight", "768"},  {"FullScreen", "0"}, {"WeakComputer", "0"}};
  // FRAME_TIMES_SETTINGS="Key=Value Key=Value": more settings, e.g. WeakComputer=1 to see the
  // frames without the far loading (the loading then never reaches 100 %: give a time limit).
  if (const char* more = std::getenv("FRAME_TIMES_SETTINGS")) {
    std::istringstream words(more);
    for (std::string word; words >> word;)
      if (const auto eq = word.find('='); eq != std::string::npos)
        settings.emplace_back(word.substr(0, eq), word.substr(eq + 1));
  }
  orvtest::LinkDemoWorld(dir.Path(), settings);
  const fs::path record = dir.Path() / "frames.txt";
  orvtest::RunOptions o;
  o.program = orvtest::DistDir() / "Kestrun";
  o.workdir = dir.Path();
  o.timeout = limit;
  // FRAME_TIMES_PERF=<file>: the run under perf record, to see where the long frames go.
  if (const char* perf = std::getenv("FRAME_TIMES_PERF")) {
    // The samples show the work, the context switches the waits (a long frame may be mostly off the processor).
    o.args = {"record", "--call-graph", "dwarf", "-k", "CLOCK_MONOTONIC", "-F", "200"};
    o.args.insert(o.args.end(), {"-e", "cpu-clock", "-e", "sched:sched_switch"});
    o.args.insert(o.args.end(), {"-o", perf, "--", o.program.string()});
    o.program = "/usr/bin/perf";
  }
  o.env = {{"DISPLAY", display.name},
           {"KESTRUN_FRAME_LOG", record.string()},
           {"VEXTREL_NO_DIALOGS", "1"},
           {"ALSOFT_DRIVERS", "null"},
           // The program's own libraries from the dist/ under test, not the build's one it was linked
           // against (ORV_DIST may name a copy kept from an earlier build, to compare side by side).
           {"LD_LIBRARY_PATH", orvtest::DistDir().string()}};
  const auto started = std::chrono::steady_clock::now();
  const double startedMs = std::chrono::duration<double, std::milli>(started.time_since_epoch()).count();
  std::chrono::steady_clock::time_point loadedAt{};
  o.until = [&] {
    if (loadedAt == std::chrono::steady_clock::time_point{}) {
      const std::vector<Frame> frames = ReadFrames(record);
      if (frames.empty() || frames.back().percent < 100) return false;
      loadedAt = std::chrono::steady_clock::now();
    }
    return std::chrono::steady_clock::now() - loadedAt >= after;
  };
  const orvtest::RunResult r = orvtest::RunProgram(o);
  const std::vector<Frame> frames = ReadFrames(record);
  if (frames.size() < 3) {
    std::fprintf(stderr, "no frames recorded\n%s\n", r.err.c_str());
    return 1;
  }
  // The first frame loads every model; the stalls that matter come after it.
  std::vector<double> loading, cab;
  double longest = 0;
  int over100 = 0;
  std::size_t loadedFrame = frames.size();
  for (std::size_t i = 1; i < frames.size(); ++i)
    if (frames[i].percent >= 100) {
      loadedFrame = i;
      break;
    }
  std::vector<double> later;
  for (std::size_t i = 2; i < frames.size(); ++i) {
    const double d = frames[i].at - frames[i - 1].at;
    later.push_back(d);
    (i <= loadedFrame ? loading : cab).push_back(d);
    longest = std::max(longest, d);
    if (d > 100) ++over100;
  }
  std::printf("unit %s/%s: %zu frames%s\n", type.c_str(), number.c_str(), frames.size(),
              r.conditionMet ? "" : " (loading did not end within the time limit)");
  std::printf("  start to first frame   %8.0f ms\n", frames[0].at - startedMs);
  std::printf("  first frame            %8.0f ms\n", frames[1].at - frames[0].at);
  std::printf("  later frames: median %.1f ms, 99th percentile %.1f ms, longest %.0f ms, over 100 ms: %d\n",
              Percentile(later, 0.5), Percentile(later, 0.99), longest, over100);
  std::printf("  while loading: median %.1f ms (%zu frames); after: median %.1f ms (%zu frames)\n",
              Percentile(loading, 0.5), loading.size(), Percentile(cab, 0.5), cab.size());
  if (loadedFrame < frames.size())
    std::printf("  loading 100 %%          %8.0f ms after the first frame\n", frames[loadedFrame].at - frames[0].at);
  if (const char* keep = std::getenv("FRAME_TIMES_KEEP"))
    fs::copy_file(record, keep, fs::copy_options::overwrite_existing);
  return 0;
}
