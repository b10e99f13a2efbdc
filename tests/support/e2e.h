#pragma once
// Running the built programs end to end: start a program in a working folder under the
// virtual display, wait for a condition or a time-out, take a screenshot, end it with
// SIGTERM and hand back what it did.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orvtest {

// dist/ of the build under test (the programs and the demo world) and the source tree.
std::filesystem::path DistDir();
std::filesystem::path SourceDir();

struct RunOptions {
  std::filesystem::path program;  // absolute, or relative to DistDir()
  std::vector<std::string> args;
  std::filesystem::path workdir;  // default: DistDir()
  std::chrono::milliseconds timeout{10000};
  std::function<bool()> until;                           // polled every 50 ms; empty: run until the time-out
  std::filesystem::path screenshot;                      // taken once the condition holds, when not empty
  std::vector<std::pair<std::string, std::string>> env;  // added to the test's environment
  bool terminate = true;                                 // send SIGTERM at the end (else wait for exit)
  // Kestrun: the SIGTERM at the end waits until its window loop draws frames (its start-up is
  // over), so that it takes the usual quit path whatever the machine's speed; a SIGTERM during the
  // start-up ends the program at once with 128 + 15. Off for a test of that very case.
  bool terminateOnceDrawing = true;
};

struct RunResult {
  bool started = false;
  bool exited = false;  // ended by itself or after SIGTERM, with an exit code
  int exitCode = -1;
  int signal = 0;  // the signal that ended it, if any
  bool conditionMet = false;
  bool timedOut = false;
  bool screenshotTaken = false;
  std::chrono::milliseconds endedAfterTerm{-1};  // from the SIGTERM at the end to the program's end; -1 none sent
  std::string out, err;
  std::vector<std::filesystem::path> writtenFiles;  // under workdir, new or changed during the run
};

RunResult RunProgram(const RunOptions& options);

// Makes `dir` hold the demo world of dist/ by links, with settings of its own (dist's
// Settings.ini with `changes` set, keys not there added) and an empty strips folder, so that a run
// leaves only its own files there. With `ownScenarios` every route's scenario folder is a folder
// of links of its own, so that a run may write there without touching dist/.
void LinkDemoWorld(const std::filesystem::path& dir, const std::vector<std::pair<std::string, std::string>>& changes,
                   bool ownScenarios = false);

// Runs dist/'s Kestrun in `workdir` until `afterCreated` has passed since the engine logged
// "Engine created." (its window is up), then ends it with SIGTERM once its loop draws (unless
// `duringStartUp`: then at once, whether or not the start-up is over); gives up after two minutes.
// The run's engine log is `workdir`/Vextrel_Log.txt.
RunResult RunKestrunAfterStart(const std::filesystem::path& workdir, std::chrono::milliseconds afterCreated,
                               const std::filesystem::path& screenshot = {}, bool duringStartUp = false);

// The lines of an engine log that report a file it could not read ("not found", "loaded with
// errors", "cannot"), each with its newline; empty when it read every file.
std::string EngineLogFileComplaints(const std::string& log);

}  // namespace orvtest
