/*
 * Starts a child program with its standard output on a pipe and lets a test poll it without
 * blocking. The constructor spawns the child and keeps the read end, Lines() and Exited() may then
 * be called in turn, and the destructor ends a child still running.
 */
#pragma once
// The stand-in receiver program run beside the simulator in the receiver link's tests.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace orvtest {

// The stand-in receiver program (tools/orvsreceiver) with the messages to hand over in turn,
// its standard output on a pipe.
class ReceiverProcess {
 public:
  ReceiverProcess(const ReceiverProcess&) = delete;
  ReceiverProcess& operator=(const ReceiverProcess&) = delete;
  ReceiverProcess(const char* program, const std::vector<std::string>& messages, int timeoutSeconds = 90) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<std::string> args{program, "--timeout", std::to_string(timeoutSeconds)};
    args.insert(args.end(), messages.begin(), messages.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, the pipe reaches its end once the child side has closed
    // its own.
    close(fds[1]);
    out_ = fds[0];
    // An empty pipe makes read() fail at once, which ends the loop in Lines() instead of stalling
    // the test.
    fcntl(out_, F_SETFL, O_NONBLOCK);
  }
  ~ReceiverProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  bool Started() const { return pid_ > 0; }
  // Complete lines printed so far.
  std::vector<std::string> Lines() {
    char buffer[4096];
    ssize_t n;
    while ((n = read(out_, buffer, sizeof buffer)) > 0) text_.append(buffer, static_cast<std::size_t>(n));
    // Each call splits the whole text again, so earlier lines come back too; an unfinished last
    // line waits for its newline.
    std::vector<std::string> lines;
    std::size_t start = 0, end;
    while ((end = text_.find('\n', start)) != std::string::npos) {
      lines.push_back(text_.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }
  bool Exited() {
    if (pid_ <= 0) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // The child is reaped by now, and its id may be reused, so the destructor must not signal
      // it.
      pid_ = -1;
      return true;
    }
    return false;
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string text_;
};

}  // namespace orvtest
