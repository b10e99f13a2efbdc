/*
 * Runs a built program as a child process and reports how it ended, what it printed and which
 * files it wrote. RunProgram forks, polls the child until it ends, the condition holds or the time
 * is up, then takes the screenshot, ends the child and fills in the result. LinkDemoWorld prepares
 * a folder for such a run; RunKestrunAfterStart calls RunProgram with a condition read from the
 * engine log.
 */
#include "tests/support/e2e.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "tests/support/tempdir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace orvtest {
namespace {

std::map<fs::path, fs::file_time_type> Snapshot(const fs::path& dir) {
  std::map<fs::path, fs::file_time_type> m;
  std::error_code ec;
  // The error_code forms keep a vanished file or an unreadable folder from throwing. An error in
  // the walk ends it, so the map may be partial; a missing folder gives an empty one.
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) m[it->path()] = it->last_write_time(ec);
  }
  return m;
}

// False while the child still runs, with r untouched. After a true result the pid is used up, so
// RunProgram keeps the answer in `ended` and does not ask again.
bool Reap(pid_t pid, RunResult& r, bool block) {
  int status = 0;
  pid_t w = ::waitpid(pid, &status, block ? 0 : WNOHANG);
  if (w != pid) return false;
  if (WIFEXITED(status)) {
    r.exited = true;
    r.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    r.signal = WTERMSIG(status);
  }
  return true;
}

}  // namespace

fs::path DistDir() {
  const char* d = std::getenv("ORV_DIST");
  return d ? fs::path(d) : fs::current_path() / "dist";
}

fs::path SourceDir() {
  const char* d = std::getenv("ORV_SOURCE");
  return d ? fs::path(d) : fs::current_path();
}

RunResult RunProgram(const RunOptions& o) {
  RunResult r;
  fs::path workdir = o.workdir.empty() ? DistDir() : o.workdir;
  fs::path program = o.program.is_absolute() ? o.program : DistDir() / o.program;
  TempDir logs;
  // Files instead of pipes: a program that prints a lot cannot block on a full pipe that nobody
  // reads.
  fs::path outPath = logs / "stdout", errPath = logs / "stderr";
  // Kestrun appends a line to its frame record every frame: the first one says its loop runs.
  const bool waitForFrames = o.terminate && o.terminateOnceDrawing && program.filename() == "Kestrun";
  const fs::path framesPath = logs / "frames";
  auto before = Snapshot(workdir);
  auto started = fs::file_time_type::clock::now();

  pid_t pid = ::fork();
  if (pid < 0) return r;
  if (pid == 0) {
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int in = ::open("/dev/null", O_RDONLY);
    // The child leaves through _exit, which neither flushes stdio buffers copied from the test nor
    // runs its exit handlers. 126 means the set-up failed, 127 below that execv did.
    if (out < 0 || err < 0 || in < 0) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (::chdir(workdir.c_str()) != 0) ::_exit(126);
    if (waitForFrames) ::setenv("KESTRUN_FRAME_LOG", framesPath.c_str(), 1);
    for (const auto& [k, v] : o.env) ::setenv(k.c_str(), v.c_str(), 1);
    std::vector<std::string> args{program.string()};
    args.insert(args.end(), o.args.begin(), o.args.end());
    // argv points into the strings of args, so args must be complete first: a later insertion
    // could move them.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  r.started = true;

  bool ended = false;
  auto deadline = std::chrono::steady_clock::now() + o.timeout;
  while (true) {
    if (Reap(pid, r, false)) {
      ended = true;
      break;
    }
    // Asked after Reap: a program that has already ended leaves conditionMet false, even if the
    // condition would hold by now.
    if (o.until && o.until()) {
      r.conditionMet = true;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      // Without a condition the time-out is the planned length of the run, not a failure.
      r.timedOut = !o.until ? false : true;
      break;
    }
    std::this_thread::sleep_for(50ms);
  }
  if (!ended && waitForFrames) {
    // On a slow machine the start-up may still be loading when the condition holds.
    const auto drawDeadline = std::max(deadline, std::chrono::steady_clock::now() + 60s);
    std::error_code ec;
    // For a missing file file_size returns the largest value, which is above 0, so ec has to be
    // checked as well.
    while (!(ended = Reap(pid, r, false)) && !(fs::file_size(framesPath, ec) > 0 && !ec) &&
           std::chrono::steady_clock::now() < drawDeadline)
      std::this_thread::sleep_for(50ms);
  }
  if (!ended && !o.screenshot.empty()) {
    std::string cmd = "import -window root '" + o.screenshot.string() + "' >/dev/null 2>&1";
    r.screenshotTaken = std::system(cmd.c_str()) == 0 && fs::exists(o.screenshot);
  }
  if (!ended) {
    const auto termAt = std::chrono::steady_clock::now();
    if (o.terminate) ::kill(pid, SIGTERM);
    // Give the program time to shut down cleanly (a busy machine may need long for a sanitized
    // program's exit), then make sure it is gone.
    auto killAt = std::chrono::steady_clock::now() + (o.terminate ? 60s : o.timeout);
    // Without terminate the program gets a second o.timeout to exit: with 10 s, up to about 20 s
    // in all.
    while (!(ended = Reap(pid, r, false)) && std::chrono::steady_clock::now() < killAt)
      std::this_thread::sleep_for(20ms);
    if (ended && o.terminate)
      r.endedAfterTerm =
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - termAt);
    if (!ended) {
      ::kill(pid, SIGKILL);
      // Blocking is fine here, since SIGKILL cannot be caught; collecting the child leaves no
      // zombie behind.
      Reap(pid, r, true);
      r.timedOut = true;
    }
  }
  r.out = ReadFileBytes(outPath);
  r.err = ReadFileBytes(errPath);
  for (const auto& [p, t] : Snapshot(workdir)) {
    auto it = before.find(p);
    if (it == before.end() || it->second != t || t >= started) r.writtenFiles.push_back(p);
  }
  return r;
}

void LinkDemoWorld(const fs::path& dir, const std::vector<std::pair<std::string, std::string>>& changes,
                   bool ownScenarios) {
  const fs::path dist = DistDir();
  for (const auto& entry : fs::directory_iterator(dist)) {
    const std::string name = entry.path().filename().string();
    // Left out because a link would lead the run's writes, or the settings written below, into
    // dist/. Without the old log, a run in a fresh folder cannot take an earlier start for its
    // own.
    if (name == "Settings.ini" || name == "strips" || name == "errors.log" || name == "Vextrel_Log.txt") continue;
    if (ownScenarios && name == "routes") continue;
    fs::create_directory_symlink(entry.path(), dir / name);
  }
  fs::create_directory(dir / "strips");
  if (ownScenarios) {
    for (const auto& route : fs::directory_iterator(dist / "routes")) {
      // The scenario folder is a real one filled with links, so a new file stays in `dir`; the
      // route's other entries are linked whole.
      const fs::path mine = dir / "routes" / route.path().filename();
      fs::create_directories(mine / "scenaries");
      for (const auto& entry : fs::directory_iterator(route.path())) {
        if (entry.path().filename() == "scenaries") {
          for (const auto& file : fs::directory_iterator(entry.path()))
            fs::create_symlink(file.path(), mine / "scenaries" / file.path().filename());
        } else {
          fs::create_directory_symlink(entry.path(), mine / entry.path().filename());
        }
      }
    }
  }
  std::istringstream in(ReadFileBytes(dist / "Settings.ini"));
  std::string settings, line;
  std::set<std::string> done;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A line without '=' is its own key. The key is not recomputed after a replacement, so with
    // A=1 and then A=2 in `changes`, the line A=0 becomes A=2.
    const std::string key = line.substr(0, line.find('='));
    for (const auto& [k, v] : changes) {
      if (k == key) {
        line = k + "=" + v;
        done.insert(k);
      }
    }
    settings += line + "\r\n";
  }
  for (const auto& [k, v] : changes) {
    if (!done.contains(k)) settings += k + "=" + v + "\r\n";
  }
  std::ofstream(dir / "Settings.ini", std::ios::binary) << settings;
}

RunResult RunKestrunAfterStart(const fs::path& workdir, std::chrono::milliseconds afterCreated,
                               const fs::path& screenshot, bool duringStartUp) {
  const fs::path log = workdir / "Vextrel_Log.txt";
  RunOptions o;
  o.program = DistDir() / "Kestrun";
  o.workdir = workdir;
  o.timeout = std::chrono::seconds(120);
  o.screenshot = screenshot;
  o.terminateOnceDrawing = !duringStartUp;
  // The epoch value stands for "not seen yet". The clock starts at the first poll that finds the
  // text: found at 5 s with afterCreated 2 s, the condition holds from 7 s on.
  std::chrono::steady_clock::time_point createdAt{};
  o.until = [&] {
    if (ReadFileBytes(log).find("Engine created.") == std::string::npos) return false;
    const auto now = std::chrono::steady_clock::now();
    if (createdAt == std::chrono::steady_clock::time_point{}) createdAt = now;
    return now - createdAt >= afterCreated;
  };
  return RunProgram(o);
}

std::string EngineLogFileComplaints(const std::string& log) {
  std::istringstream lines(log);
  std::string line, found;
  while (std::getline(lines, line))
    if (line.find("not found") != std::string::npos || line.find("loaded with errors") != std::string::npos ||
        line.find("cannot") != std::string::npos)
      found += line + "\n";
  return found;
}

}  // namespace orvtest
