#pragma once
// What the units' receiver-link end-to-end runs share: Kestrun from dist/ in a folder of the demo
// world with the stand-in receiver program started beside it once the engine is up, the replies
// the receiver took, and the fields of a reply.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/e2e.h"
#include "tests/support/receiver_process.h"
#include "tests/support/tempdir.h"

namespace orvtest {

struct ReceiverRun {
  RunResult run;
  std::vector<std::string> replies;  // the texts the receiver printed after "reply: ", in order
};

// Kestrun in `dir` until the receiver `program`, started once the engine logged "Engine created."
// and handing over `messages` in turn, has exited; 150 s at most.
inline ReceiverRun RunWithReceiver(const std::filesystem::path& dir, const char* program,
                                   const std::vector<std::string>& messages) {
  using namespace std::chrono_literals;
  const std::filesystem::path log = dir / "Vextrel_Log.txt";
  std::unique_ptr<ReceiverProcess> receiver;
  ReceiverRun out;
  RunOptions o;
  o.program = DistDir() / "Kestrun";
  o.workdir = dir;
  o.timeout = 150s;
  o.until = [&] {
    if (!receiver) {
      if (ReadFileBytes(log).find("Engine created.") == std::string::npos) return false;
      receiver = std::make_unique<ReceiverProcess>(program, messages, 120);
      return false;
    }
    out.replies.clear();
    for (const std::string& line : receiver->Lines())
      if (line.rfind("reply: ", 0) == 0) out.replies.push_back(line.substr(7));
    return receiver->Exited();
  };
  out.run = RunProgram(o);
  return out;
}

// The fields of a "zs=" reply, split at "_".
inline std::vector<std::string> ReplyFields(const std::string& reply) {
  std::vector<std::string> out;
  std::size_t start = 3;  // after "zs="
  for (std::size_t end; (end = reply.find('_', start)) != std::string::npos; start = end + 1)
    out.push_back(reply.substr(start, end - start));
  out.push_back(reply.substr(start));
  return out;
}

}  // namespace orvtest
